/*
 * Builds the Find and Replace dialogs and turns their settings into editor searches. Each button
 * emits FindNext, Replace or ReplaceAll with a FindSettings snapshot read from the fields at click
 * time; RunSearch converts that snapshot into TSynEdit::SearchOptions, calls SearchReplace, and
 * tells the user through the Prompter when nothing matched. TReplaceDialog uses the protected
 * constructor with withReplace set, so the replacement field and the shared button column exist
 * before it inserts its own buttons. UpdateButtons is virtual, so both dialogs keep their action
 * buttons disabled while the search text is empty.
 */
#include "components/SearchDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plovane {

TSynEdit::SearchOptions ToSearchOptions(const FindSettings& settings) {
    TSynEdit::SearchOptions options;
    // The dialog keeps a "down" flag and the editor a "backwards" one, so each is the negation of
    // the other.
    options.backwards = !settings.down;
    options.matchCase = settings.matchCase;
    options.wholeWord = settings.wholeWord;
    // Find Next carries Action::Find, so both replace flags stay false and SearchReplace only
    // selects the hit.
    options.replace = settings.action == FindSettings::Action::Replace;
    options.replaceAll = settings.action == FindSettings::Action::ReplaceAll;
    return options;
}

bool RunSearch(TSynEdit& editor, const FindSettings& settings, Prompter& prompter) {
    // A plain find passes an empty replacement; the replacement text matters only for Replace and
    // Replace All.
    const QString replacement =
        settings.action == FindSettings::Action::Find ? QString() : settings.replacement;
    // SearchReplace returns the number of hits it handled; 0 means none found, an empty search
    // text, or a replacement on a read-only editor.
    if (editor.SearchReplace(settings.text, replacement, ToSearchOptions(settings)) > 0) return true;
    prompter.Message(QStringLiteral("Cannot find \"%1\"").arg(settings.text), MessageKind::Information);
    return false;
}

// The public constructor makes the find-only variant, so EditReplace stays null.
TFindDialog::TFindDialog(QWidget* parent) : TFindDialog(false, parent) {}

TFindDialog::TFindDialog(bool withReplace, QWidget* parent) : QDialog(parent) {
    setWindowTitle(withReplace ? tr("Replace") : tr("Find"));
    setModal(false);

    EditFind = new QLineEdit(this);
    EditFind->setObjectName("EditFind");
    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(EditFind);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(EditFind, 0, 1);
    // Grid row 1 exists only in the replace dialog, which is why Fill and Settings test
    // EditReplace before using it.
    if (withReplace) {
        EditReplace = new QLineEdit(this);
        EditReplace->setObjectName("EditReplace");
        auto* replaceLabel = new QLabel(tr("Re&place with:"), this);
        replaceLabel->setBuddy(EditReplace);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(EditReplace, 1, 1);
    }

    CheckWholeWord = new QCheckBox(tr("Match &whole word only"), this);
    CheckWholeWord->setObjectName("CheckWholeWord");
    CheckMatchCase = new QCheckBox(tr("Match &case"), this);
    CheckMatchCase->setObjectName("CheckMatchCase");
    auto* direction = new QGroupBox(tr("Direction"), this);
    RadioUp = new QRadioButton(tr("&Up"), direction);
    RadioUp->setObjectName("RadioUp");
    RadioDown = new QRadioButton(tr("&Down"), direction);
    RadioDown->setObjectName("RadioDown");
    // Down is the default direction, matching the default of FindSettings::down.
    RadioDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(RadioUp);
    directionLayout->addWidget(RadioDown);
    auto* checks = new QVBoxLayout;
    checks->addWidget(CheckWholeWord);
    checks->addWidget(CheckMatchCase);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(checks);
    optionsRow->addWidget(direction);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionsRow);
    left->addStretch();

    ButtonFindNext = new QPushButton(tr("&Find Next"), this);
    ButtonFindNext->setObjectName("ButtonFindNext");
    // As the default button, Find Next is triggered by Enter in either text field.
    ButtonFindNext->setDefault(true);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName("ButtonCancel");
    // The replace dialog adds its buttons between Find Next and Cancel.
    ButtonColumn = new QVBoxLayout;
    ButtonColumn->addWidget(ButtonFindNext);
    ButtonColumn->addWidget(ButtonCancel);
    ButtonColumn->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(ButtonColumn);

    // The settings are read when the button is clicked, so the signal carries whatever the fields
    // hold then, with action Find.
    connect(ButtonFindNext, &QPushButton::clicked, this, [this] { emit FindNext(Settings()); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditFind, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    // Starts disabled because the find field starts empty; the textChanged connection enables it
    // once text is typed.
    ButtonFindNext->setEnabled(false);
}

void TFindDialog::UpdateButtons() { ButtonFindNext->setEnabled(!EditFind->text().isEmpty()); }

void TFindDialog::Fill(const FindSettings& settings) {
    EditFind->setText(settings.text);
    if (EditReplace) EditReplace->setText(settings.replacement);
    (settings.down ? RadioDown : RadioUp)->setChecked(true);
    CheckMatchCase->setChecked(settings.matchCase);
    CheckWholeWord->setChecked(settings.wholeWord);
    // Called here so the buttons match the filled search text, including when it is empty.
    UpdateButtons();
}

// The action is left at its default Find; the replace dialog's slots overwrite it.
FindSettings TFindDialog::Settings() const {
    FindSettings settings;
    settings.text = EditFind->text();
    if (EditReplace) settings.replacement = EditReplace->text();
    settings.down = RadioDown->isChecked();
    settings.matchCase = CheckMatchCase->isChecked();
    settings.wholeWord = CheckWholeWord->isChecked();
    return settings;
}

void TFindDialog::ShowDialog() {
    // The dialog is modeless, so show returns at once; raise and activateWindow bring an already
    // open dialog to the front, and selecting the old text lets typing replace it.
    show();
    raise();
    activateWindow();
    EditFind->setFocus();
    EditFind->selectAll();
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TFindDialog(true, parent) {
    ButtonReplace = new QPushButton(tr("&Replace"), this);
    ButtonReplace->setObjectName("ButtonReplace");
    ButtonReplaceAll = new QPushButton(tr("Replace &All"), this);
    ButtonReplaceAll->setObjectName("ButtonReplaceAll");
    // Indices 1 and 2 place the new buttons between Find Next at 0 and Cancel, which moves to 3.
    ButtonColumn->insertWidget(1, ButtonReplace);
    ButtonColumn->insertWidget(2, ButtonReplaceAll);

    // Each click takes a fresh snapshot of the fields and stamps the clicked button's action on
    // it.
    const auto settingsFor = [this](FindSettings::Action action) {
        FindSettings settings = Settings();
        settings.action = action;
        return settings;
    };
    connect(ButtonReplace, &QPushButton::clicked, this,
            [this, settingsFor] { emit Replace(settingsFor(FindSettings::Action::Replace)); });
    connect(ButtonReplaceAll, &QPushButton::clicked, this,
            [this, settingsFor] { emit ReplaceAll(settingsFor(FindSettings::Action::ReplaceAll)); });
    // The base constructor disabled only Find Next; this call brings the two new buttons into the
    // same state.
    UpdateButtons();
}

void TReplaceDialog::UpdateButtons() {
    TFindDialog::UpdateButtons();
    // The replace buttons follow Find Next, so all three need a non-empty search text.
    const bool enabled = ButtonFindNext->isEnabled();
    if (ButtonReplace) ButtonReplace->setEnabled(enabled);
    if (ButtonReplaceAll) ButtonReplaceAll->setEnabled(enabled);
}

}  // namespace plovane
