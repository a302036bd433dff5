/*
 * Holds what the element property dialogs share and the base dialog they derive from. FillFields
 * passes each row's attribute, property or style value to SetFieldText, and StoreFields writes
 * FieldText back in the same way. Derived constructors build tabs with AddPage, groups with
 * AddSection and rows with the Add* field methods. AddSection records each grid in Sections, which
 * AlignSections reads to line up the labels. Execute runs Fill, the modal loop and, on OK, Apply,
 * and it rethrows any error that the Apply button or a picture button stored in Failure.
 */
#include "dialogs/PropertyDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "dom/QelColorText.h"
#include "dom/QelDOMTools.h"
#include "page/PageFiles.h"
#include "platform/Prompter.h"

namespace plovane {

// ---- shared operations -------------------------------------------------------------------------

void MakeColorField(QLineEdit* field) {
    // The colorField property marks a field that is already connected. Calling this again, as
    // PickColorForEdit does, therefore adds no second handler.
    if (field->property("colorField").toBool()) return;
    field->setProperty("colorField", true);
    // textEdited fires for typing but not for setText, so only typed text is raised to upper case.
    // The cursor is saved first because setText moves it to the end.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(cursor);
    });
}

void PickColorForEdit(QLineEdit* field) {
    const auto chosen = CurrentPrompter().ChooseColor(HtmlTextToColor(field->text()));
    if (!chosen) return;
    MakeColorField(field);
    field->setText(ColorToHtmlText(*chosen).toUpper());
}

void PickPictureForField(QLineEdit* field, const DomRef& document) {
    const QString documentPath = DocumentFilePath(document);
    // The field's address is resolved against the document's path to preset the dialog. The chosen
    // file is then made relative to the same path.
    const auto chosen = ExecuteOpenPictureDialog(AddressToPath(documentPath, field->text()));
    if (!chosen) return;
    field->setText(RelativeAddress(documentPath, *chosen));
}

void PaintSectionHeading(QPainter& painter, const QRect& strip, const QString& title,
                         const QPalette& palette) {
    const QColor left = palette.color(QPalette::Dark);
    const QColor right = palette.color(QPalette::Button);
    const int bands = 32;
    for (int i = 0; i < bands; ++i) {
        // Band edges come from integer division, so bands of unequal width meet without gaps and
        // the last band ends at the strip's right edge. For example, width 100 gives edges 0, 3,
        // 6, 9 and so on up to 100.
        const int x0 = strip.left() + strip.width() * i / bands;
        const int x1 = strip.left() + strip.width() * (i + 1) / bands;
        // Dividing by bands - 1 makes band 0 exactly the left colour and band 31 exactly the right
        // one.
        const auto mix = [i](int a, int b) { return a + (b - a) * i / (bands - 1); };
        painter.fillRect(QRect(x0, strip.top(), x1 - x0, strip.height()),
                         QColor(mix(left.red(), right.red()), mix(left.green(), right.green()),
                                mix(left.blue(), right.blue())));
    }
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawText(strip.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}

// ---- field tables ------------------------------------------------------------------------------

namespace {

bool ReadsAsTrue(const QString& text) {
    const QString value = text.trimmed();
    // "TRUE" and "-1" read as true. "0", "yes" and empty text read as false, because each is
    // either the number zero or not a number at all.
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double n = value.toDouble(&number);
    return number && n != 0;
}

}  // namespace

QString FieldText(const QWidget* field) {
    // The types are tried in this order; any other widget, or null, gives empty text.
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(field)) return box->currentText();
    if (const auto* check = qobject_cast<const QCheckBox*>(field))
        return check->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field)) return text->toPlainText();
    return QString();
}

void SetFieldText(QWidget* field, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(text);
        // The cursor goes to the start so that a long value shows its beginning.
        edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QComboBox*>(field)) {
        if (box->isEditable()) {
            // An editable box keeps the text as given, even when no item matches it.
            box->setEditText(text);
        } else {
            const int index = box->findText(text, Qt::MatchFixedString);  // letter case ignored
            box->setCurrentIndex(index >= 0 ? index : 0);
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(field)) {
        check->setChecked(ReadsAsTrue(text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(text);
    }
}

void FillFields(const DomRef& element, const QList<FieldFill>& table) {
    for (const FieldFill& row : table) {
        QString value;
        switch (row.Read) {
            case FieldRead::Attribute:
                value = GetAttr(element, row.Name);
                break;
            case FieldRead::Property:
                value = element.Text(row.Name);
                break;
            case FieldRead::StyleOrAttribute:
                value = GetStyleOrAttr(element, row.Name, row.StyleName);
                break;
        }
        SetFieldText(row.Field, value);
    }
}

void StoreFields(const DomRef& element, const QList<FieldStore>& table) {
    for (const FieldStore& row : table) {
        const QString value = FieldText(row.Field);
        // Any write kind other than Attribute goes to the element's property through Put.
        if (row.Write == FieldWrite::Attribute)
            SetAttr(element, row.Name, value);
        else
            element.Put(row.Name, value);
    }
}

// ---- the dialog --------------------------------------------------------------------------------

SectionHeading::SectionHeading(const QString& title, QWidget* parent) : QWidget(parent), Heading(title) {
    // A fixed 16-pixel strip that stretches across the page; its width hint is the title plus 24
    // pixels.
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SectionHeading::sizeHint() const { return QSize(fontMetrics().horizontalAdvance(Heading) + 24, 16); }

void SectionHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSectionHeading(painter, rect(), Heading, palette());
}

// All three buttons are always created and connected. With Buttons::OKCancel the Apply button only
// stays hidden.
TPropertyDialog::TPropertyDialog(const QString& caption, Buttons buttons, QWidget* parent)
    : QDialog(parent),
      PageControl(new QTabWidget(this)),
      ButtonOK(new QPushButton(QStringLiteral("OK"), this)),
      ButtonCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      ButtonApply(new QPushButton(QStringLiteral("Apply"), this)) {
    setWindowTitle(caption);
    setModal(true);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    // OK is the default button, so pressing Enter in a field accepts the dialog. Field buttons
    // turn autoDefault off so they do not take Enter over.
    ButtonOK->setDefault(true);
    ButtonApply->setVisible(buttons == Buttons::OKCancelApply);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ButtonOK);
    row->addWidget(ButtonCancel);
    row->addWidget(ButtonApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window cannot be resized

    connect(ButtonOK, &QPushButton::clicked, this, &TPropertyDialog::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape too
    connect(ButtonApply, &QPushButton::clicked, this, &TPropertyDialog::ButtonApplyClick);
}

bool TPropertyDialog::Execute() {
    // Fill runs before the window is shown, so an error from it leaves through Execute with
    // nothing on screen.
    Fill();
    PageControl->setCurrentIndex(0);
    // Aligning before adjustSize lets the fixed size include the widened label column. The move
    // then centres the window on the primary screen's available area.
    AlignSections();
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const bool ok = exec() == QDialog::Accepted;
    // A stored failure is thrown before the closing Apply runs. exchange clears it, so a later
    // Execute does not throw it again.
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
    if (ok) Apply();
    return ok;
}

void TPropertyDialog::showEvent(QShowEvent* event) {
    AlignSections();
    QDialog::showEvent(event);
}

// The widest label of any section becomes the minimum width of column 0 in every section. Fields
// on different tabs and in different sections therefore start at the same x.
void TPropertyDialog::AlignSections() {
    int labels = 0;
    for (const QGridLayout* grid : std::as_const(Sections))
        for (int row = 0; row < grid->rowCount(); ++row)
            if (const QLayoutItem* item = grid->itemAtPosition(row, 0))
                labels = qMax(labels, item->sizeHint().width());
    for (QGridLayout* grid : std::as_const(Sections)) grid->setColumnMinimumWidth(0, labels);
}

void TPropertyDialog::ButtonOKClick() { accept(); }

// The error cannot cross the dialog's event loop: it closes the dialog and Execute throws it on.
void TPropertyDialog::ButtonApplyClick() {
    try {
        Apply();
    } catch (...) {
        Failure = std::current_exception();
        reject();
    }
}

// Each page's layout starts with only a stretch. AddSection keeps the stretch last, so sections
// gather at the top.
QWidget* TPropertyDialog::AddPage(const char* name, const QString& caption) {
    auto* page = new QWidget(PageControl);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    PageControl->addTab(page, caption);
    return page;
}

QGridLayout* TPropertyDialog::AddSection(QWidget* page, const QString& title) {
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    // The heading goes at the stretch's index and the grid right after it, which pushes the
    // stretch one place further down.
    const int at = layout->count() - 1;  // above the closing stretch
    layout->insertWidget(at, new SectionHeading(title, page));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 2, 0, 6);
    grid->setColumnMinimumWidth(1, 180);
    layout->insertLayout(at + 1, grid);
    Sections << grid;
    return grid;
}

int TPropertyDialog::AddRow(QGridLayout* section, const QString& label, QWidget* field) {
    const int row = section->rowCount();
    // An empty label leaves column 0 of this row empty. A label becomes the field's buddy, so its
    // shortcut focuses the field.
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        section->addWidget(caption, row, 0);
    }
    section->addWidget(field, row, 1);
    return row;
}

QLineEdit* TPropertyDialog::AddEdit(QGridLayout* section, const char* name, const QString& label) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    AddRow(section, label, edit);
    return edit;
}

QPushButton* TPropertyDialog::AddFieldButton(QGridLayout* section, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    // The button goes in column 2 of the last row, so it must be added right after the field it
    // belongs to.
    section->addWidget(button, section->rowCount() - 1, 2);
    return button;
}

QLineEdit* TPropertyDialog::AddColorEdit(QGridLayout* section, const char* name, const QString& label) {
    QLineEdit* edit = AddEdit(section, name, label);
    MakeColorField(edit);
    // The first four characters of name are dropped, whatever they are.
    const QByteArray button = "Button" + QByteArray(name).mid(4);  // EditBgColor -> ButtonBgColor
    connect(AddFieldButton(section, button.constData(), QStringLiteral("...")), &QPushButton::clicked, edit,
            [edit] { PickColorForEdit(edit); });
    return edit;
}

QLineEdit* TPropertyDialog::AddPictureEdit(QGridLayout* section, const char* name, const QString& label,
                                           const DomRef& document) {
    QLineEdit* edit = AddEdit(section, name, label);
    const QByteArray button = "Button" + QByteArray(name).mid(4);
    connect(AddFieldButton(section, button.constData(), QStringLiteral("...")), &QPushButton::clicked, edit,
            [this, edit, document] {
                try {
                    PickPictureForField(edit, document);
                } catch (...) {
                    Failure = std::current_exception();
                    reject();
                }
            });
    return edit;
}

QComboBox* TPropertyDialog::AddComboBox(QGridLayout* section, const char* name, const QString& label,
                                        const QStringList& items, bool editable) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    AddRow(section, label, box);
    return box;
}

}  // namespace plovane
