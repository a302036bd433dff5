/*
 * A paint dialog that edits a PaintDocument (Doc) through a zoomable image area, tool buttons, two
 * colour swatches, a palette, a pen width list and Edit/Effects menus. Mouse events on
 * PaintImageArea go through its callbacks to ImageMouseDown, ImageMouseMove and ImageMouseUp.
 * These pass positions to Doc and then refresh the view, the undo item and the swatches. An
 * application-wide event filter turns the space bar into panning, which DragScroller reads through
 * PanningOn. ExecuteBitmapPaint uses the dialog embedded, copying the picture in and out.
 * RunPaintProgram runs it on its own, with a File menu and saving on OK. The window geometry is
 * kept in Settings.ini between runs.
 */
#include "imaging/UnitPaint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

#include "imaging/QelBitmap.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/SharedDialogs.h"
#include "platform/WindowOperations.h"

namespace plovane {
namespace {

// Pairs of caption and patterns, each part ending in "|". The open filter lists more extensions
// than its caption shows.
const char* const OpenPictureFilter =
    "Pictures (*.bmp;*.gif;*.jpg;*.png;*.pcx;*.ico)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.pcx;*.ico|"
    "All Files (*.*)|*.*|";
const char* const SavePictureFilter =
    "PNG Picture (*.png)|*.png|GIF Picture (*.gif)|*.gif|JPEG Picture (*.jpg)|*.jpg;*.jpeg;*.jpe|"
    "PCX Picture (*.pcx)|*.pcx|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*|";

QPoint PointerPosition(const QMouseEvent* event) {
    // Floor rather than truncation, so positions just left of or above the area map to -1, not 0.
    // For example, -0.5 gives -1, where int(-0.5) would give 0. The point is in the image area's
    // own coordinates.
    return QPoint(int(std::floor(event->position().x())), int(std::floor(event->position().y())));
}

// The tool icons, drawn rather than shipped as files.
QIcon ToolIcon(PaintTool tool) {
    // Each icon is a 20 x 20 transparent pixmap. PaintTool::None draws nothing and yields an empty
    // icon.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    switch (tool) {
        case PaintTool::Pencil: {
            painter.setBrush(QColor(230, 180, 60));
            QPolygonF body;
            body << QPointF(4, 16) << QPointF(6, 11) << QPointF(15, 2) << QPointF(18, 5) << QPointF(9, 14);
            painter.drawPolygon(body);
            break;
        }
        case PaintTool::Line:
            painter.drawLine(QPointF(3, 17), QPointF(17, 3));
            break;
        case PaintTool::Ellipse:
            painter.drawEllipse(QRectF(2, 5, 16, 10));
            break;
        case PaintTool::FilledEllipse:
            painter.setBrush(Qt::gray);
            painter.drawEllipse(QRectF(2, 5, 16, 10));
            break;
        case PaintTool::Rectangle:
            painter.drawRect(QRectF(3, 5, 14, 10));
            break;
        case PaintTool::FilledRectangle:
            painter.setBrush(Qt::gray);
            painter.drawRect(QRectF(3, 5, 14, 10));
            break;
        case PaintTool::Fill: {
            painter.setBrush(Qt::white);
            QPolygonF bucket;
            bucket << QPointF(3, 8) << QPointF(10, 2) << QPointF(17, 9) << QPointF(10, 16);
            painter.drawPolygon(bucket);
            painter.setBrush(QColor(40, 90, 220));
            painter.drawEllipse(QRectF(14, 12, 4, 6));
            break;
        }
        case PaintTool::ColorPicker: {
            painter.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(4, 16), QPointF(13, 7));
            painter.setBrush(Qt::black);
            painter.drawEllipse(QRectF(12, 2, 6, 6));
            break;
        }
        case PaintTool::None:
            break;
    }
    return QIcon(pixmap);
}

QIcon ZoomIcon(bool in) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(QRectF(2, 2, 11, 11));
    painter.drawLine(QPointF(11.5, 11.5), QPointF(18, 18));
    painter.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (in) painter.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    return QIcon(pixmap);
}

// Each pen width is shown as a horizontal line of that width; entry i is i + 5 pixels high.
class PenWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // Row r draws a bar r + 1 pixels thick, matching the pen width the row selects.
        const int width = index.row() + 1;
        // The bar is centred vertically: for row 3 (width 4), the top is centre - 1, so it covers
        // centre - 1 to centre + 2.
        const QRect line(option.rect.left() + 4, option.rect.center().y() - (width - 1) / 2,
                         option.rect.width() - 8, width);
        painter->fillRect(line, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Row heights grow with the width: row 0 is 6 pixels and row 6 is 12, which is what the
        // list's fixed height is computed from.
        return QSize(48, index.row() + 1 + 5);
    }
};

struct ToolDefinition {
    PaintTool Tool;
    // Name becomes the button's object name and Hint its tooltip.
    const char* Name;
    const char* Hint;
};
// The order sets the grid: two per row, so rows 0 to 3 hold the tools and row 4 holds the zoom
// buttons. Index i here matches ToolButtons[i].
constexpr std::array<ToolDefinition, 8> Tools = {{
    {PaintTool::Pencil, "ToolButtonPencil", "Pencil"},
    {PaintTool::Line, "ToolButtonLine", "Line"},
    {PaintTool::Ellipse, "ToolButtonEllipse", "Ellipse"},
    {PaintTool::FilledEllipse, "ToolButtonFilledEllipse", "Filled Ellipse"},
    {PaintTool::Rectangle, "ToolButtonRectangle", "Rectangle"},
    {PaintTool::FilledRectangle, "ToolButtonFilledRectangle", "Filled Rectangle"},
    {PaintTool::Fill, "ToolButtonFill", "Fill"},
    {PaintTool::ColorPicker, "ToolButtonColorPicker", "Color Picker"},
}};

// The settings section for the window geometry, shared by LoadPlacement and SavePlacement.
const QString PlacementSection = QStringLiteral("TFormBitmapPaint");

}  // namespace

ColorSwatch::ColorSwatch(const QColor& colour, QWidget* parent) : QFrame(parent), Colour(colour) {
    // A plain dark border, so that white and light colours show against the panel too.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette border = palette();
    border.setColor(QPalette::WindowText, QColor(64, 64, 64));
    setPalette(border);
    setFixedSize(18, 18);
}

void ColorSwatch::SetColor(const QColor& colour) {
    Colour = colour;
    // update() schedules a repaint, so the new colour shows without any other call.
    update();
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    // Any mouse button is forwarded; each handler decides which buttons matter.
    if (OnPressed) OnPressed(event->button());
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    {
        // The painter lives in its own scope so it is destroyed before QFrame::paintEvent opens a
        // painter on the same widget. Qt does not allow two active painters on one widget.
        QPainter painter(this);
        painter.fillRect(contentsRect(), Colour);
    }
    QFrame::paintEvent(event);
}

PaintImageArea::PaintImageArea(const PaintDocument& document, QWidget* parent)
    : ZoomedImageView(parent), Document(document) {
    setCursor(Qt::CrossCursor);
}

void PaintImageArea::mousePressEvent(QMouseEvent* event) {
    // These three handlers only forward events when a callback is set; all drawing logic lives in
    // the dialog.
    if (OnPress) OnPress(event);
}

void PaintImageArea::mouseMoveEvent(QMouseEvent* event) {
    if (OnMove) OnMove(event);
}

void PaintImageArea::mouseReleaseEvent(QMouseEvent* event) {
    if (OnRelease) OnRelease(event);
}

TFormBitmapPaint::TFormBitmapPaint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBitmapPaint"));
    setWindowTitle(QStringLiteral("Quenlock Paint"));
    setSizeGripEnabled(true);

    MainMenu = new QMenuBar(this);
    BuildMenus();

    ScrollBoxImage = MakeDarkScrollArea(this);
    ScrollBoxImage->setObjectName(QStringLiteral("ScrollBoxImage"));
    // Created without a parent; setWidget then makes the scroll area its owner.
    ImageArea = new PaintImageArea(Doc);
    ImageArea->setObjectName(QStringLiteral("ImageArea"));
    ScrollBoxImage->setWidget(ImageArea);
    ImageArea->OnPress = [this](QMouseEvent* event) { ImageMouseDown(event); };
    ImageArea->OnMove = [this](QMouseEvent* event) { ImageMouseMove(event); };
    ImageArea->OnRelease = [this](QMouseEvent* event) { ImageMouseUp(event); };
    // The predicate is read on each drag, so panning follows the space bar without rebuilding the
    // scroller.
    Scroller = new DragScroller(
        ScrollBoxImage, ImageArea, [this] { return PanningOn; }, false);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* body = new QHBoxLayout;
    // BuildToolPanel needs the zoom actions created by BuildMenus above, because the zoom buttons
    // trigger them.
    body->addWidget(BuildToolPanel());
    body->addWidget(ScrollBoxImage, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // The space bar switches to panning wherever the focus is, and never presses a button.
    qApp->installEventFilter(this);
    // The default size comes first so that LoadPlacement can override it with stored geometry.
    resize(760, 560);
    LoadPlacement();
    UpdateUndo();
}

// Removed here so the application never calls the filter of a destroyed dialog.
TFormBitmapPaint::~TFormBitmapPaint() { qApp->removeEventFilter(this); }

void TFormBitmapPaint::BuildMenus() {
    MIEdit = MainMenu->addMenu(QStringLiteral("&Edit"));
    MIEdit->setObjectName(QStringLiteral("MIEdit"));
    MIUndo = MIEdit->addAction(QStringLiteral("&Undo"));
    MIUndo->setObjectName(QStringLiteral("MIUndo"));
    MIUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    MIEdit->addSeparator();
    MIZoomIn = MIEdit->addAction(QStringLiteral("Zoom In"));
    MIZoomIn->setObjectName(QStringLiteral("MIZoomIn"));
    MIZoomOut = MIEdit->addAction(QStringLiteral("Zoom Out"));
    MIZoomOut->setObjectName(QStringLiteral("MIZoomOut"));
    MIActualSize = MIEdit->addAction(QStringLiteral("Actual Size"));
    MIActualSize->setObjectName(QStringLiteral("MIActualSize"));
    // The undo item is re-enabled or disabled each time the menu opens, covering changes made by
    // mouse strokes.
    connect(MIEdit, &QMenu::aboutToShow, this, [this] { UpdateUndo(); });
    connect(MIUndo, &QAction::triggered, this, [this] {
        Doc.Undo();
        RefreshImage();
    });
    // Zoom works by exponent steps; Doc turns the exponent into the scale that ZoomChange passes
    // to the area.
    connect(MIZoomIn, &QAction::triggered, this, [this] { ZoomChange(Doc.ZoomExponent() + 1); });
    connect(MIZoomOut, &QAction::triggered, this, [this] { ZoomChange(Doc.ZoomExponent() - 1); });
    connect(MIActualSize, &QAction::triggered, this, [this] { ZoomChange(0); });

    MIEffects = MainMenu->addMenu(QStringLiteral("&Effects"));
    MIEffects->setObjectName(QStringLiteral("MIEffects"));
    for (const PaintEffect& effect : PaintEffects()) {
        // Separators between the kinds: geometry, colour, then the kernel families.
        if (effect.Caption == QLatin1String("Grayscale") ||
            effect.Caption == QLatin1String("Glowing Edges") ||
            effect.Caption == QLatin1String("Blur High") || effect.Caption == QLatin1String("Sharpen High") ||
            effect.Caption == QLatin1String("Emboss High") ||
            effect.Caption == QLatin1String("Edge Detect 1"))
            MIEffects->addSeparator();
        QAction* action = MIEffects->addAction(effect.Caption);
        // The object name is "MI" plus the caption without spaces, so "Blur High" becomes
        // "MIBlurHigh".
        action->setObjectName(QStringLiteral("MI") + QString(effect.Caption).remove(QLatin1Char(' ')));
        connect(action, &QAction::triggered, this, [this, &effect] {
            // The view is refreshed after the command whatever RunCommand reports.
            RunCommand([&] { Doc.ApplyEffect(effect); });
            RefreshImage();
        });
        EffectActions.push_back(action);
    }
}

QWidget* TFormBitmapPaint::BuildToolPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelTools"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* toolGrid = new QGridLayout;
    toolGrid->setSpacing(2);
    // The group is exclusive by default, so checking one tool unchecks the others. Only the newly
    // checked button sends toggled(true), which sets Doc.Tool.
    auto* group = new QButtonGroup(panel);
    for (std::size_t i = 0; i < Tools.size(); ++i) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(Tools[i].Name));
        button->setToolTip(QLatin1String(Tools[i].Hint));
        button->setIcon(ToolIcon(Tools[i].Tool));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setFixedSize(28, 28);
        group->addButton(button);
        toolGrid->addWidget(button, int(i) / 2, int(i) % 2);
        const PaintTool tool = Tools[i].Tool;
        connect(button, &QToolButton::toggled, this, [this, tool](bool on) {
            if (on) Doc.Tool = tool;
        });
        ToolButtons[i] = button;
    }
    ButtonZoomIn = new QToolButton(panel);
    ButtonZoomIn->setObjectName(QStringLiteral("ButtonZoomIn"));
    ButtonZoomIn->setToolTip(QStringLiteral("Zoom In"));
    ButtonZoomIn->setIcon(ZoomIcon(true));
    ButtonZoomIn->setFixedSize(28, 28);
    ButtonZoomOut = new QToolButton(panel);
    ButtonZoomOut->setObjectName(QStringLiteral("ButtonZoomOut"));
    ButtonZoomOut->setToolTip(QStringLiteral("Zoom Out"));
    ButtonZoomOut->setIcon(ZoomIcon(false));
    ButtonZoomOut->setFixedSize(28, 28);
    toolGrid->addWidget(ButtonZoomIn, 4, 0);
    toolGrid->addWidget(ButtonZoomOut, 4, 1);
    // The buttons trigger the menu actions, so both paths share one zoom handler.
    connect(ButtonZoomIn, &QToolButton::clicked, MIZoomIn, &QAction::trigger);
    connect(ButtonZoomOut, &QToolButton::clicked, MIZoomOut, &QAction::trigger);
    layout->addLayout(toolGrid);

    // The two colours overlap like cards: the primary in front.
    auto* colours = new QWidget(panel);
    colours->setFixedSize(44, 40);
    // The secondary swatch is created first. As the later sibling, the primary is drawn over it:
    // primary at (4,2) and secondary at (16,14), both 24 x 24 inside 44 x 40.
    PanelSecondary = new ColorSwatch(Doc.SecondaryColor, colours);
    PanelSecondary->setObjectName(QStringLiteral("PanelSecondary"));
    PanelSecondary->setFixedSize(24, 24);
    PanelSecondary->move(16, 14);
    PanelPrimary = new ColorSwatch(Doc.PrimaryColor, colours);
    PanelPrimary->setObjectName(QStringLiteral("PanelPrimary"));
    PanelPrimary->setFixedSize(24, 24);
    PanelPrimary->move(4, 2);
    PanelPrimary->setToolTip(QStringLiteral("Left button colour"));
    PanelSecondary->setToolTip(QStringLiteral("Right button colour"));
    // Either mouse button opens the chooser for the swatch pressed.
    PanelPrimary->OnPressed = [this](Qt::MouseButton) {
        RunCommand([this] { PickColorForPanel(PanelPrimary); });
    };
    PanelSecondary->OnPressed = [this](Qt::MouseButton) {
        RunCommand([this] { PickColorForPanel(PanelSecondary); });
    };
    layout->addWidget(colours, 0, Qt::AlignHCenter);

    auto* palette = new QGridLayout;
    palette->setSpacing(1);
    const std::vector<QColor>& paletteColours = PaletteColors();
    for (std::size_t i = 0; i < paletteColours.size(); ++i) {
        auto* swatch = new ColorSwatch(paletteColours[i], panel);
        swatch->setObjectName(QStringLiteral("PanelColor%1").arg(i));
        palette->addWidget(swatch, int(i) / 2, int(i) % 2);
        // Left sets the primary colour and right sets the secondary. Other buttons change nothing,
        // but the swatches are resynced anyway.
        swatch->OnPressed = [this, swatch](Qt::MouseButton button) {
            if (button == Qt::LeftButton) Doc.PrimaryColor = swatch->Color();
            if (button == Qt::RightButton) Doc.SecondaryColor = swatch->Color();
            SyncColours();
        };
        PaletteSwatches.push_back(swatch);
    }
    layout->addLayout(palette);

    ListBoxPenWidth = new QListWidget(panel);
    ListBoxPenWidth->setObjectName(QStringLiteral("ListBoxPenWidth"));
    ListBoxPenWidth->setItemDelegate(new PenWidthDelegate(ListBoxPenWidth));
    for (int width = 1; width <= PaintDocument::MaxPenWidth; ++width)
        ListBoxPenWidth->addItem(QString::number(width));
    // Set before the connection below, so this first selection is not passed to Doc, which keeps
    // its own starting pen width.
    ListBoxPenWidth->setCurrentRow(0);
    // Tall enough for all seven entries (6 to 12 pixels high) without scrolling.
    ListBoxPenWidth->setFixedSize(60, (6 + 12) * 7 / 2 + 2 * ListBoxPenWidth->frameWidth() + 4);
    ListBoxPenWidth->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ListBoxPenWidth, &QListWidget::currentRowChanged, this,
            [this](int row) { Doc.SetPenWidth(row + 1); });
    layout->addWidget(ListBoxPenWidth, 0, Qt::AlignHCenter);
    layout->addStretch();
    return panel;
}

void TFormBitmapPaint::Load(const QImage& picture) {
    Doc.SetImage(picture);
    // Reapplying the current exponent pushes Doc's scale to the area for the new picture.
    ZoomChange(Doc.ZoomExponent());
    UpdateUndo();
}

void TFormBitmapPaint::SelectTool(PaintTool tool) {
    for (std::size_t i = 0; i < Tools.size(); ++i)
        if (Tools[i].Tool == tool) ToolButtons[i]->setChecked(true);
    Doc.Tool = tool;
}

void TFormBitmapPaint::ZoomChange(int exponent) {
    Doc.SetZoomExponent(exponent);
    // The scale is read back from Doc after setting, so the area shows whatever exponent Doc kept.
    ImageArea->SetScale(Doc.Scale());
}

void TFormBitmapPaint::SetPanning(bool panning) {
    PanningOn = panning;
    if (panning)
        ImageArea->setCursor(Qt::SizeAllCursor);
    else
        ImageArea->setCursor(Qt::CrossCursor);
}

void TFormBitmapPaint::RefreshImage() {
    // The view is redrawn and the undo item updated together after every change to the picture.
    ImageArea->ImageChanged();
    UpdateUndo();
}

void TFormBitmapPaint::UpdateUndo() { MIUndo->setEnabled(Doc.CanUndo()); }

void TFormBitmapPaint::SyncColours() {
    PanelPrimary->SetColor(Doc.PrimaryColor);
    PanelSecondary->SetColor(Doc.SecondaryColor);
}

void TFormBitmapPaint::PickColorForPanel(ColorSwatch* panel) {
    const auto chosen = CurrentPrompter().ChooseColor(panel->Color());
    if (!chosen) return;
    (panel == PanelPrimary ? Doc.PrimaryColor : Doc.SecondaryColor) = *chosen;
    SyncColours();
}

void TFormBitmapPaint::ImageMouseDown(QMouseEvent* event) {
    // Only left and right presses draw; the document receives the button to tell the primary from
    // the secondary colour.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    Doc.ButtonDown(PointerPosition(event), event->button());
    RefreshImage();
    // The swatches are re-read from the document after each press and move, so any colour the
    // document changed is shown.
    SyncColours();
}

void TFormBitmapPaint::ImageMouseMove(QMouseEvent* event) {
    // Moves without a press-started drag are ignored, so hovering never draws.
    if (!Doc.Dragging()) return;
    Doc.MoveTo(PointerPosition(event));
    RefreshImage();
    SyncColours();
}

void TFormBitmapPaint::ImageMouseUp(QMouseEvent* event) {
    // Only the drawing button ends the drag; another button let go meanwhile changes nothing.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) return;
    Doc.ButtonUp();
}

bool TFormBitmapPaint::eventFilter(QObject* watched, QEvent* event) {
    // Only while this dialog is the active window; space keys in other windows pass through.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isActiveWindow()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            // Press turns panning on and release turns it off. Auto-repeated presses are swallowed
            // without toggling.
            if (!key->isAutoRepeat()) SetPanning(event->type() == QEvent::KeyPress);
            return true;
        }
    }
    // Other events continue to their target.
    return QDialog::eventFilter(watched, event);
}

void TFormBitmapPaint::done(int result) {
    // Only a standalone OK saves. If there is no file, Save As runs; if it fails or is cancelled,
    // leaving no name, the dialog stays open.
    if (result == QDialog::Accepted && Standalone) {
        if (CurrentFile.isEmpty()) {
            if (!RunCommand([this] { MISaveAsClick(); }) || CurrentFile.isEmpty()) return;
        } else if (!RunCommand([this] { SaveFile(CurrentFile); })) {
            return;
        }
    }
    // The geometry is stored on every close, whether by OK or Cancel.
    SavePlacement();
    QDialog::done(result);
}

void TFormBitmapPaint::LoadPlacement() {
    const TIniFile settings = TIniFile::ProgramFile(QStringLiteral("Settings.ini"));
    // The presence of Width marks a stored placement; without it, the default size from the
    // constructor stays.
    if (!settings.ValueExists(PlacementSection, QStringLiteral("Width"))) return;
    const QRect stored(settings.ReadInteger(PlacementSection, QStringLiteral("Left")),
                       settings.ReadInteger(PlacementSection, QStringLiteral("Top")),
                       settings.ReadInteger(PlacementSection, QStringLiteral("Width")),
                       settings.ReadInteger(PlacementSection, QStringLiteral("Height")));
    // Stored sizes below 200 x 150 are ignored, and PlaceOnScreens fits the rest onto the
    // available screens.
    if (stored.width() < 200 || stored.height() < 150) return;
    setGeometry(PlaceOnScreens(stored, AvailableScreens()));
}

void TFormBitmapPaint::SavePlacement() const {
    const QRect place = geometry();
    TIniFile settings = TIniFile::ProgramFile(QStringLiteral("Settings.ini"));
    settings.Update([&](IniDocument& document) {
        document.SetValue(PlacementSection, QStringLiteral("Left"), QString::number(place.left()));
        document.SetValue(PlacementSection, QStringLiteral("Top"), QString::number(place.top()));
        document.SetValue(PlacementSection, QStringLiteral("Width"), QString::number(place.width()));
        document.SetValue(PlacementSection, QStringLiteral("Height"), QString::number(place.height()));
        return true;
    });
}

void TFormBitmapPaint::RunOnItsOwn(const QString& fileName) {
    Standalone = true;
    // The File menu is inserted before Edit and exists only in this mode.
    QMenu* file = new QMenu(QStringLiteral("&File"), MainMenu);
    file->setObjectName(QStringLiteral("MIFile"));
    MainMenu->insertMenu(MIEdit->menuAction(), file);
    QAction* open = file->addAction(QStringLiteral("&Open..."));
    open->setObjectName(QStringLiteral("MIOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = file->addAction(QStringLiteral("&Save"));
    save->setObjectName(QStringLiteral("MISave"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAs = file->addAction(QStringLiteral("Save &As..."));
    saveAs->setObjectName(QStringLiteral("MISaveAs"));
    connect(open, &QAction::triggered, this, [this] { RunCommand([this] { MIOpenClick(); }); });
    connect(save, &QAction::triggered, this, [this] { RunCommand([this] { MISaveClick(); }); });
    connect(saveAs, &QAction::triggered, this, [this] { RunCommand([this] { MISaveAsClick(); }); });
    // A blank white 320 x 240 picture is loaded first, so the editor has a picture even with no
    // name or a failed open.
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::white);
    Load(blank);
    if (fileName.isEmpty()) return;
    if (!QFileInfo::exists(fileName)) {
        // A new picture that Save writes under the name given.
        CurrentFile = QFileInfo(fileName).absoluteFilePath();
        setWindowTitle(QStringLiteral("Quenlock Paint - ") + QFileInfo(fileName).fileName());
        return;
    }
    RunCommand([&] { OpenFile(fileName); });
}

void TFormBitmapPaint::OpenFile(const QString& fileName) {
    QImage picture;
    LoadImageFile(picture, fileName);
    // The size is checked before Load touches the document. CurrentFile and the title change only
    // after Load returns.
    CheckPictureDimensions(picture.width(), picture.height());
    Load(picture);
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    setWindowTitle(QStringLiteral("Quenlock Paint - ") + QFileInfo(fileName).fileName());
}

void TFormBitmapPaint::SaveFile(const QString& fileName) {
    SaveImageFile(Doc.Image(), fileName, 0);
    // After a save, the name becomes the target of later Save commands and of saving on OK.
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    setWindowTitle(QStringLiteral("Quenlock Paint - ") + QFileInfo(fileName).fileName());
}

void TFormBitmapPaint::MIOpenClick() {
    const auto chosen = ExecuteOpenDialog(CurrentFile, QLatin1String(OpenPictureFilter));
    // A cancelled dialog returns no value and changes nothing.
    if (chosen) OpenFile(*chosen);
}

void TFormBitmapPaint::MISaveClick() {
    if (CurrentFile.isEmpty())
        MISaveAsClick();
    else
        SaveFile(CurrentFile);
}

void TFormBitmapPaint::MISaveAsClick() {
    const auto chosen =
        ExecuteSaveDialog(CurrentFile, QLatin1String(SavePictureFilter), QStringLiteral("png"));
    if (chosen) SaveFile(*chosen);
}

bool ExecuteBitmapPaint(QImage& bitmap) {
    CheckPictureDimensions(bitmap.width(), bitmap.height());
    TFormBitmapPaint form;
    form.Load(bitmap);
    const bool ok = form.exec() == QDialog::Accepted;
    // The picture is copied back only on OK.
    if (ok) bitmap = form.Document().Image();
    // The document is cleared whether or not the dialog was accepted, after the picture has been
    // taken.
    form.Document().Clear();
    return ok;
}

int RunPaintProgram(const QString& fileName) {
    TFormBitmapPaint form;
    form.RunOnItsOwn(fileName);
    form.exec();
    // The exit code is always 0, whatever way the dialog was closed.
    return 0;
}

}  // namespace plovane
