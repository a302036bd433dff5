/*
 * Draws the 16 palette colours as a 4×4 grid that carries a foreground mark and a background mark,
 * and uses it in a dialog that edits a highlighting scheme in place. Each mark is an index from 0
 * to 15, or -1 for no mark. A mark changes on a left or right click or from code; every real
 * change repaints the grid and emits Changed while ClickEnabled is true. Fill saves the scheme to
 * the store and lists its elements. Picking a row loads that element into the check boxes and the
 * grid. Each user click copies the element, changes it and writes it back with SetElement. reject
 * reads back what Fill saved.
 */
#include "sourceeditor/UnitSynCustomHighlighter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/SynEdit.h"
#include "components/SynHighlighters.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {
// Each cell is 26 pixels square, so the 4 cells across fill 104 pixels.
constexpr int CellSize = 26;
}

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ColorGrid"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

const std::array<QColor, 16>& TColorGrid::Palette() {
    // A function-local static built on first use. Index i sits in column i % 4 and row i / 4.
    static const std::array<QColor, 16> colours{
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
    return colours;
}

int TColorGrid::IndexOf(const QColor& colour) {
    // An invalid colour (the "use default" value that ColorGridChange writes) has no cell.
    if (!colour.isValid()) return -1;
    const auto& colours = Palette();
    // Colours are compared through rgb(), which reports every colour as opaque, so alpha is
    // ignored. A colour off the palette, e.g. (1, 2, 3), gets -1, the same result as an invalid
    // one.
    for (int i = 0; i < 16; ++i)
        if (colours[i].rgb() == colour.rgb()) return i;
    return -1;
}

void TColorGrid::SetForegroundIndex(int index) {
    // An unchanged index returns here, so clicking a cell that already holds the mark neither
    // repaints nor emits Changed.
    if (index == foreground) return;
    foreground = index;
    update();
    // ShowElement turns this off while it loads an element, so loading never writes the element
    // back.
    if (ClickEnabled) emit Changed();
}

void TColorGrid::SetBackgroundIndex(int index) {
    if (index == background) return;
    background = index;
    update();
    if (ClickEnabled) emit Changed();
}

// 4 × 26 + 1 = 105 pixels, which leaves one pixel for the grey outline on the right and bottom
// edges.
QSize TColorGrid::sizeHint() const { return QSize(4 * CellSize + 1, 4 * CellSize + 1); }

// Example: index 6 lies in column 2 and row 1, giving the rectangle (52, 26, 26, 26).
QRect TColorGrid::CellRect(int index) const {
    return QRect((index % 4) * CellSize, (index / 4) * CellSize, CellSize, CellSize);
}

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont small = font();
    small.setPointSize(7);
    painter.setFont(small);
    for (int i = 0; i < 16; ++i) {
        const QRect cell = CellRect(i);
        painter.fillRect(cell, Palette()[i]);
        painter.setPen(Qt::gray);
        // The rectangle shrinks by one pixel so the one-pixel outline stays inside its own cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        // The label ink is picked by lightness. Navy (0, 0, 128) has lightness 64 and gets white
        // labels; silver (192, 192, 192) gets black ones.
        const QColor ink = Palette()[i].lightness() < 128 ? Qt::white : Qt::black;
        painter.setPen(ink);
        // One cell can hold both marks: FG sits in the top-left corner and BG in the bottom-right.
        if (i == foreground) painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("FG"));
        if (i == background) painter.drawText(cell, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("BG"));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Clicks outside the 104×104 grid are ignored, including the extra outline pixel from
    // sizeHint.
    if (at.x() < 0 || at.y() < 0 || at.x() >= 4 * CellSize || at.y() >= 4 * CellSize) return;
    // Example: a click at (60, 30) falls in row 1 and column 2, which is index 6.
    const int index = (at.y() / CellSize) * 4 + at.x() / CellSize;
    // Only the left and right buttons set a mark. Other buttons do nothing.
    if (event->button() == Qt::LeftButton) SetForegroundIndex(index);
    if (event->button() == Qt::RightButton) SetBackgroundIndex(index);
}

TFormSynCustomHighlighter::TFormSynCustomHighlighter(QWidget* parent, RegistryStore store)
    : QDialog(parent), Store(std::move(store)) {
    setObjectName(QStringLiteral("FormSynCustomHighlighter"));
    auto* pages = new QTabWidget(this);
    auto* settings = new QWidget;
    pages->addTab(settings, tr("Settings"));

    auto* elementsGroup = new QGroupBox(QStringLiteral(" Syntax elements "), settings);
    ListElements = new QListWidget(elementsGroup);
    ListElements->setObjectName(QStringLiteral("ListElements"));
    (new QVBoxLayout(elementsGroup))->addWidget(ListElements);

    auto* attributes = new QGroupBox(QStringLiteral(" Text attributes "), settings);
    auto* attributesLayout = new QVBoxLayout(attributes);
    const auto addBox = [](QWidget* group, QVBoxLayout* layout, const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, group);
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box);
        return box;
    };
    CheckBold = addBox(attributes, attributesLayout, "CheckBold", QStringLiteral("&Bold"));
    CheckItalic = addBox(attributes, attributesLayout, "CheckItalic", QStringLiteral("&Italic"));
    CheckUnderline = addBox(attributes, attributesLayout, "CheckUnderline", QStringLiteral("&Underline"));

    auto* defaults = new QGroupBox(QStringLiteral(" Use defaults for "), settings);
    auto* defaultsLayout = new QVBoxLayout(defaults);
    CheckForeground = addBox(defaults, defaultsLayout, "CheckForeground", QStringLiteral("&Foreground"));
    CheckBackground = addBox(defaults, defaultsLayout, "CheckBackground", QStringLiteral("Back&ground"));

    auto* colourGroup = new QGroupBox(QStringLiteral(" Color "), settings);
    ColorGrid = new TColorGrid(colourGroup);
    ColorGrid->setToolTip(tr("Left click: foreground. Right click: background."));
    (new QVBoxLayout(colourGroup))->addWidget(ColorGrid);

    auto* right = new QVBoxLayout;
    right->addWidget(attributes);
    right->addWidget(defaults);
    right->addWidget(colourGroup);
    right->addStretch();
    auto* settingsLayout = new QHBoxLayout(settings);
    settingsLayout->addWidget(elementsGroup, 1);
    settingsLayout->addLayout(right);

    auto* buttons = new QDialogButtonBox(this);
    ButtonOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ButtonCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ButtonDefault = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDefault, &QPushButton::clicked, this, [this] { ButtonDefaultClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    // A new row only loads the element into the controls. It does not change the scheme.
    connect(ListElements, &QListWidget::currentRowChanged, this, [this](int row) { ShowElement(row); });
    // The handlers use clicked, which setChecked never emits. That keeps ShowElement's setChecked
    // calls from writing the element back.
    connect(CheckBold, &QCheckBox::clicked, this, [this] { CheckStyleClick(CheckBold, StyleBold); });
    connect(CheckItalic, &QCheckBox::clicked, this, [this] { CheckStyleClick(CheckItalic, StyleItalic); });
    connect(CheckUnderline, &QCheckBox::clicked, this,
            [this] { CheckStyleClick(CheckUnderline, StyleUnderline); });
    connect(CheckForeground, &QCheckBox::clicked, this, [this] { CheckForegroundClick(); });
    connect(CheckBackground, &QCheckBox::clicked, this, [this] { CheckBackgroundClick(); });
    connect(ColorGrid, &TColorGrid::Changed, this, [this] { ColorGridChange(); });
}

void TFormSynCustomHighlighter::Fill(THighlightScheme& scheme) {
    // The dialog holds this pointer without owning it, so the scheme must outlive the dialog.
    Scheme = &scheme;
    // The scheme is saved before any change is made, so reject can bring back exactly this state.
    SaveScheme(scheme, Store);
    setWindowTitle(scheme.Filter());
    // The blocker stops clear and setCurrentRow from calling ShowElement halfway through the
    // rebuild. ShowElement(0) then runs once, and returns early when the scheme has no elements.
    const QSignalBlocker blocker(ListElements);
    ListElements->clear();
    for (const SyntaxElement& element : scheme.Elements()) ListElements->addItem(element.name);
    ListElements->setCurrentRow(0);
    ShowElement(0);
}

int TFormSynCustomHighlighter::Current() const {
    if (!Scheme) return -1;
    const int row = ListElements->currentRow();
    // Returns -1 when there is no scheme, no selected row, or a row past the element count.
    return row >= 0 && row < Scheme->Elements().size() ? row : -1;
}

void TFormSynCustomHighlighter::SyncUseDefaults() {
    // A "use default" box shows as checked whenever the grid has no mark. That includes a colour
    // outside the palette, not only an invalid one.
    CheckForeground->setChecked(ColorGrid->ForegroundIndex() < 0);
    CheckBackground->setChecked(ColorGrid->BackgroundIndex() < 0);
}

void TFormSynCustomHighlighter::ShowElement(int index) {
    if (!Scheme || index < 0 || index >= Scheme->Elements().size()) return;
    const SyntaxElement& element = Scheme->Elements()[index];
    // With notification on, setting the marks would run ColorGridChange. That would turn a colour
    // outside the palette into an invalid one.
    ColorGrid->ClickEnabled = false;
    ColorGrid->SetForegroundIndex(TColorGrid::IndexOf(element.foreground));
    ColorGrid->SetBackgroundIndex(TColorGrid::IndexOf(element.background));
    ColorGrid->ClickEnabled = true;
    CheckBold->setChecked(element.style & StyleBold);
    CheckItalic->setChecked(element.style & StyleItalic);
    CheckUnderline->setChecked(element.style & StyleUnderline);
    SyncUseDefaults();
}

void TFormSynCustomHighlighter::CheckStyleClick(QCheckBox* box, int bit) {
    const int index = Current();
    if (index < 0) return;
    // Works on a copy and hands it back through SetElement instead of editing the list in place.
    SyntaxElement element = Scheme->Elements()[index];
    // Sets or clears only this style bit. The other style bits stay as they were.
    element.style = box->isChecked() ? (element.style | bit) : (element.style & ~bit);
    Scheme->SetElement(index, element);
}

void TFormSynCustomHighlighter::CheckForegroundClick() {
    const int index = Current();
    if (index < 0) return;
    // Checking the box clears the mark, and Changed then makes ColorGridChange store an invalid
    // colour. Unchecking restores the mark from the stored colour. If the stored colour has no
    // cell, the index stays at -1, nothing is emitted, and SyncUseDefaults checks the box again.
    ColorGrid->SetForegroundIndex(
        CheckForeground->isChecked() ? -1 : TColorGrid::IndexOf(Scheme->Elements()[index].foreground));
    SyncUseDefaults();
}

void TFormSynCustomHighlighter::CheckBackgroundClick() {
    const int index = Current();
    if (index < 0) return;
    ColorGrid->SetBackgroundIndex(
        CheckBackground->isChecked() ? -1 : TColorGrid::IndexOf(Scheme->Elements()[index].background));
    SyncUseDefaults();
}

void TFormSynCustomHighlighter::ColorGridChange() {
    // The boxes are synced first, so they follow the grid even when no element is selected.
    SyncUseDefaults();
    const int index = Current();
    if (index < 0) return;
    SyntaxElement element = Scheme->Elements()[index];
    // Mark -1 becomes an invalid colour, meaning "use default". Mark 9 becomes (255, 0, 0).
    const auto colourAt = [](int mark) { return mark < 0 ? QColor() : TColorGrid::Palette()[mark]; };
    // Both colours are rewritten from the grid. The untouched one keeps its value because
    // ShowElement set both marks from this element.
    element.foreground = colourAt(ColorGrid->ForegroundIndex());
    element.background = colourAt(ColorGrid->BackgroundIndex());
    Scheme->SetElement(index, element);
}

void TFormSynCustomHighlighter::ButtonDefaultClick() {
    // Does nothing without a scheme or when the user answers No.
    if (!Scheme || !ConfirmYesNo(QStringLiteral("Do you want to restore the default highlighting for the "
                                                "current file type?")))
        return;
    LoadSchemeDefaults(*Scheme, Store);
    // ShowElement is called directly because setCurrentRow(0) emits nothing when row 0 is already
    // current.
    const QSignalBlocker blocker(ListElements);
    ListElements->setCurrentRow(0);
    ShowElement(0);
}

void TFormSynCustomHighlighter::reject() {
    // Cancel, Escape and the close box all come here. The scheme is read back from the store as
    // Fill saved it, while accept leaves the live edits in place.
    if (Scheme) LoadScheme(*Scheme, Store);
    QDialog::reject();
}

bool EditScheme(TSynEdit& editor) {
    THighlightScheme* scheme = editor.Scheme();
    // Returns false without showing the dialog when the editor has no scheme or the scheme is
    // disabled.
    if (!scheme || !scheme->Enabled()) return false;
    // A stack dialog owned by the editor's top-level window, run modally by exec.
    TFormSynCustomHighlighter dialog(editor.window());
    dialog.Fill(*scheme);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace plovane
