/*
 * Edits the rectangle and circle AREAs of a MAP element as widgets laid over its picture inside a
 * scroll area. Load parses each area with ReadMapArea and makes a TDOMMapRect child of the drawing
 * surface for it. Presses on the bare surface drive StartBand, MoveBand and EndBand, which draw a
 * rubber band and turn it into a new shape. Shapes are dragged directly or resized through their
 * TSizeHandle grips, and the selected shape's address follows the HRef edit. Store replaces the
 * map's AREAs with markup from AreaMarkup. ImageMapEditor keeps a single window, and EditImageMap
 * clears its shapes after every run.
 */
#include "dialogs/UnitDOMMap.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "dialogs/UnitEditURL.h"
#include "page/PageFiles.h"
#include "platform/Errors.h"

namespace plovane {

const char* const DefaultAreaAddress = "http://";

namespace {

// Coordinates far outside any picture are held here, so that sizes and sums stay in range.
constexpr int kCoordinateLimit = 1 << 20;

// This relies on RaiseMessage not returning, since the lines after each check index and convert
// the item. For example, "10,20" asked for index 2 fails with "List index out of bounds (2)". A
// value of 5000000 is clamped to 1048576.
int ReadCoordinate(const QStringList& items, int index) {
    if (index >= items.size()) RaiseMessage(QStringLiteral("List index out of bounds (%1)").arg(index));
    bool ok = false;
    const int value = items.at(index).toInt(&ok);
    if (!ok) RaiseMessage(QStringLiteral("'%1' is not a valid integer value").arg(items.at(index)));
    return qBound(-kCoordinateLimit, value, kCoordinateLimit);
}

DomRef Areas(const DomRef& map) {
    return map.Ref(QStringLiteral("all")).Call(QStringLiteral("tags"), {QStringLiteral("AREA")}).ToRef();
}

int Length(const DomRef& collection) { return int(collection.Get(QStringLiteral("length")).ToInt()); }

DomRef Item(const DomRef& collection, int index) {
    return collection.Call(QStringLiteral("item"), {index}).ToRef();
}

// Paints a one-pixel dotted outline by inverting what lies beneath it.
void PaintInvertedOutline(QWidget& widget, bool circle) {
    // XOR with white inverts every pixel under the pen, so the dotted outline stays visible on any
    // picture colour.
    QPainter painter(&widget);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // The rectangle is shrunk by one because a one-pixel outline of a QRect covers one pixel
    // beyond its width and height. Without this, the right and bottom edges would fall outside the
    // widget.
    const QRect bounds = widget.rect().adjusted(0, 0, -1, -1);
    if (!circle) {
        painter.drawRect(bounds);
        return;
    }
    // The circle uses the largest centred square that fits. For a 100 x 60 widget the diameter is
    // 59 and the square starts at x = 20.
    const int diameter = qMin(widget.width(), widget.height()) - 1;
    QRect square(0, 0, diameter, diameter);
    square.moveCenter(bounds.center());
    painter.drawEllipse(square);
}

// The picture, at the top left of a surface exactly its size; a press on it starts a rubber band.
class MapSurface : public QWidget {
public:
    MapSurface(TFormDOMMap& editor, const QImage& picture, QWidget* parent)
        : QWidget(parent), Editor(editor), Picture(picture) {}
    void SetPicture(const QImage& picture) {
        Picture = picture;
        // Only this fixes the surface size that Confine keeps points inside. A null picture gives
        // 0 x 0, which pins every point to 0,0.
        setFixedSize(picture.isNull() ? QSize(0, 0) : picture.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Presses on a shape or grip reach those child widgets instead, so only presses on the
        // bare picture start a band.
        if (event->button() == Qt::LeftButton) Editor.StartBand(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // MoveBand ignores moves when no band was started.
        if (event->buttons() & Qt::LeftButton) Editor.MoveBand(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) Editor.EndBand();
    }

private:
    TFormDOMMap& Editor;
    QImage Picture;
};

class RubberBand : public QWidget {
public:
    explicit RubberBand(QWidget* parent) : QWidget(parent) {
        // The band lets clicks pass through, so a visible band never takes presses meant for the
        // surface or a shape.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // Set by StartBand from the circle tool. It chooses whether the band paints a box or the
    // inscribed circle.
    bool Circle = false;

protected:
    void paintEvent(QPaintEvent*) override { PaintInvertedOutline(*this, Circle); }
};

// Takes the keyboard focus for the Delete key without being seen.
class MapKeyReceiver : public QWidget {
public:
    MapKeyReceiver(TFormDOMMap& editor, QWidget* parent) : QWidget(parent), Editor(editor) {
        setObjectName(QStringLiteral("KeyReceiver"));
        setFocusPolicy(Qt::StrongFocus);
        // SelectShape gives this widget the focus after every selection. Clicking into the HRef
        // edit moves the focus there, and Delete then edits text instead of removing the shape.
        setFixedSize(1, 1);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Other keys go to the base handler, which passes them on to the dialog, so Escape still
        // cancels.
        if (event->key() == Qt::Key_Delete)
            Editor.DeleteSelected();
        else
            QWidget::keyPressEvent(event);
    }

private:
    TFormDOMMap& Editor;
};

}  // namespace

// ---- areas as text ---------------------------------------------------------------------------

std::optional<MapArea> ReadMapArea(const QString& shape, const QString& coords, const QString& address) {
    // The pattern is static, so it is compiled once. Runs of commas and blanks count as one
    // separator, and empty items are dropped, so " 1, 2 ,3,4 " gives 1, 2, 3 and 4.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList items = coords.split(separators, Qt::SkipEmptyParts);
    if (shape.compare(QLatin1String("RECT"), Qt::CaseInsensitive) == 0) {
        const QPoint a(ReadCoordinate(items, 0), ReadCoordinate(items, 1));
        const QPoint b(ReadCoordinate(items, 2), ReadCoordinate(items, 3));
        // The corners are normalised: "50,40,10,20" gives left 10, top 20 and a size of 40 x 20.
        // Because the width is the coordinate difference, AreaMarkup's right = left + width
        // restores 50.
        const QRect bounds(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                           QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
        // The shape is stored upper case whatever the attribute's case, since painting and
        // AreaMarkup compare against "CIRCLE" exactly.
        return MapArea{QStringLiteral("RECT"), address, bounds};
    }
    if (shape.compare(QLatin1String("CIRCLE"), Qt::CaseInsensitive) == 0) {
        const int x = ReadCoordinate(items, 0);
        const int y = ReadCoordinate(items, 1);
        // A negative radius counts as positive. Centre 100,80 with radius 30 becomes the box at
        // 70,50 sized 60 x 60.
        const int r = qAbs(ReadCoordinate(items, 2));
        return MapArea{QStringLiteral("CIRCLE"), address, QRect(x - r, y - r, 2 * r, 2 * r)};
    }
    // Any other shape, such as POLY, gives nothing. Load makes no shape for it, and Store, which
    // removes every AREA, does not write it back.
    return std::nullopt;
}

QString AreaMarkup(const MapArea& area) {
    const QRect& b = area.Bounds;
    QString coords;
    // A circle goes back as centre and radius, so the 70,50 60 x 60 box gives coords=100,80,30.
    // When the box is not square, the smaller side sets the radius.
    if (area.Shape == QLatin1String("CIRCLE"))
        coords = QStringLiteral(" coords=%1,%2,%3")
                     .arg(b.left() + b.width() / 2)
                     .arg(b.top() + b.height() / 2)
                     .arg(qMin(b.width(), b.height()) / 2);
    else
        coords = QStringLiteral(" coords=%1,%2,%3,%4")
                     .arg(b.left())
                     .arg(b.top())
                     .arg(b.left() + b.width())
                     .arg(b.top() + b.height());
    // SHAPE is written unquoted from area.Shape, which is RECT or CIRCLE for every shape made by
    // ReadMapArea or EndBand.
    return QStringLiteral("<AREA SHAPE=") + area.Shape + coords + QStringLiteral(" href=\"") +
           MarkupText(area.Address) + QStringLiteral("\">");
}

// ---- grips -----------------------------------------------------------------------------------

TSizeHandle::TSizeHandle(int index, TDOMMapRect* shape) : QWidget(shape), Shape(shape), GripIndex(index) {
    setObjectName(QStringLiteral("SizeHandle%1").arg(index));
    setFixedSize(7, 7);
    // Entries are indexed by grip: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top,
    // 5 bottom, 6 left, 7 right. This matches PositionOn and DragGrip's tables, and it is why an
    // index must be 0 to 7.
    static const Qt::CursorShape cursors[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                              Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeVerCursor,
                                              Qt::SizeHorCursor,   Qt::SizeHorCursor};
    setCursor(cursors[index]);
    // Grips stay hidden until SetSelected shows those of the selected shape.
    hide();
}

QPoint TSizeHandle::PositionOn(const QSize& size) const {
    const int r = size.width(), b = size.height();
    switch (GripIndex) {
        case 0:
            return {0, 0};
        case 1:
            return {r - 7, 0};
        case 2:
            return {r - 7, b - 7};
        case 3:
            return {0, b - 7};
        case 4:
            // Grips sit inside the shape, flush with its edges, and side grips are centred. On a
            // 60-wide shape, grip 4 is at x = 27, covering 27 to 33 around the middle at 30.
            return {r / 2 - 3, 0};
        case 5:
            return {r / 2 - 3, b - 7};
        case 6:
            return {0, b / 2 - 3};
        default:
            return {r - 7, b / 2 - 3};
    }
}

void TSizeHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSizeHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Remembers where in the 7 x 7 grip the press fell, so the dragged edge keeps that distance
    // from the pointer instead of jumping to it.
    PressOffset = event->position().toPoint();
}

void TSizeHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    QWidget* surface = Shape->Editor().Surface();
    // The pointer is mapped to surface coordinates, in which the shape's geometry is kept, and
    // then confined to the picture.
    Shape->DragGrip(GripIndex, Shape->Editor().Confine(mapTo(surface, event->position().toPoint())),
                    PressOffset);
}

void TSizeHandle::mouseReleaseEvent(QMouseEvent*) {}

// ---- shapes ----------------------------------------------------------------------------------

TDOMMapRect::TDOMMapRect(const MapArea& area, TFormDOMMap& editor, QWidget* surface)
    : QWidget(surface), ShapeText(area.Shape), Address(area.Address), Owner(editor) {
    setObjectName(QStringLiteral("DOMMapRect"));
    // The grips exist before SetBounds places them. As children of the shape, they move with it
    // and are deleted with it.
    for (int i = 0; i < 8; ++i) Handles[i] = new TSizeHandle(i, this);
    SetBounds(area.Bounds);
    // Shown explicitly because a child added to a surface that is already visible stays hidden
    // otherwise.
    show();
}

void TDOMMapRect::SetSelected(bool selected) {
    IsSelected = selected;
    for (TSizeHandle* grip : Handles) grip->setVisible(selected);
}

void TDOMMapRect::SetBounds(const QRect& bounds) {
    setGeometry(bounds);
    // Each grip is placed after the resize, since its position depends on the new size.
    for (TSizeHandle* grip : Handles) grip->move(grip->PositionOn(bounds.size()));
    update();
}

void TDOMMapRect::DragGrip(int index, QPoint p, QPoint offset) {
    static const bool movesLeft[] = {true, false, false, true, false, false, true, false};
    static const bool movesTop[] = {true, true, false, false, true, false, false, false};
    static const bool movesRight[] = {false, true, true, false, false, false, false, true};
    static const bool movesBottom[] = {false, false, true, true, false, true, false, false};
    const QRect g = geometry();
    int l = g.left(), t = g.top(), r = g.left() + g.width(), b = g.top() + g.height();
    // For the right grip (7) of a shape with r = 50, a press 3 pixels into the grip and a pointer
    // at x = 80 give r = 80 + 7 - 3 = 84, so the grip's outer edge follows the pointer. The qMin
    // and qMax keep each moved edge at least MinimumAreaSize from the opposite one, so the left
    // grip dragged past the right edge stops at r - 21.
    if (movesLeft[index]) l = qMin(p.x() - offset.x(), r - MinimumAreaSize);
    if (movesTop[index]) t = qMin(p.y() - offset.y(), b - MinimumAreaSize);
    if (movesRight[index]) r = qMax(p.x() + 7 - offset.x(), l + MinimumAreaSize);
    if (movesBottom[index]) b = qMax(p.y() + 7 - offset.y(), t + MinimumAreaSize);
    SetBounds(QRect(l, t, r - l, b - t));
}

void TDOMMapRect::paintEvent(QPaintEvent*) {
    // A circle paints only the inscribed outline, but the whole box still takes mouse presses.
    PaintInvertedOutline(*this, ShapeText == QLatin1String("CIRCLE"));
}

void TDOMMapRect::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    PressOffset = event->position().toPoint();
    // Selecting raises the shape and moves the focus to KeyReceiver, so Delete then removes this
    // shape.
    Owner.SelectShape(this);
    Dragging = true;
    setCursor(Qt::SizeAllCursor);
}

void TDOMMapRect::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint p = Owner.Confine(mapTo(Owner.Surface(), event->position().toPoint()));
    // The press offset is kept, so the spot first grabbed stays under the pointer. Confine limits
    // the pointer, not the shape's edges.
    SetBounds(QRect(p - PressOffset, size()));
}

void TDOMMapRect::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Dragging = false;
    unsetCursor();
}

// ---- the editor ------------------------------------------------------------------------------

TFormDOMMap::TFormDOMMap(QWidget* parent)
    : QDialog(parent),
      ToolButton1(new QToolButton(this)),
      ToolButton2(new QToolButton(this)),
      ToolButton3(new QToolButton(this)),
      ScrollBox(new QScrollArea(this)),
      EditHRef(new QLineEdit(this)),
      ButtonHRef(new QPushButton(QStringLiteral("..."), this)),
      ButtonOK(new QPushButton(QStringLiteral("OK"), this)),
      ButtonCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      KeyReceiver(new MapKeyReceiver(*this, this)),
      DrawingSurface(new MapSurface(*this, QImage(), nullptr)),
      Band(new RubberBand(DrawingSurface)) {
    setObjectName(QStringLiteral("FormDOMMap"));
    setWindowTitle(QStringLiteral("Image Map Editor"));
    setModal(true);
    resize(560, 440);

    const std::pair<QToolButton*, const char*> tools[] = {
        {ToolButton1, "ToolButton1"}, {ToolButton2, "ToolButton2"}, {ToolButton3, "ToolButton3"}};
    auto* group = new QButtonGroup(this);
    for (const auto& [button, name] : tools) {
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // The three buttons share one exclusive group, so checking a tool unchecks the others.
        // ToolButton3 belongs to the group but is hidden.
        group->addButton(button);
    }
    ToolButton1->setText(QStringLiteral("Rectangle"));
    ToolButton1->setToolTip(QStringLiteral("Rectangle"));
    ToolButton2->setText(QStringLiteral("Circle"));
    ToolButton2->setToolTip(QStringLiteral("Circle"));
    ToolButton3->hide();
    // StartBand and EndBand test only ToolButton2, so any tool but the circle draws rectangles.
    ToolButton1->setChecked(true);

    DrawingSurface->setObjectName(QStringLiteral("DrawingSurface"));
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAlignment(Qt::AlignCenter);  // centred while smaller than the area
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setWidget(DrawingSurface);
    EditHRef->setObjectName(QStringLiteral("EditHRef"));
    ButtonHRef->setObjectName(QStringLiteral("ButtonHRef"));
    ButtonHRef->setAutoDefault(false);
    // Just wide enough for the three dots plus 16 pixels of padding.
    ButtonHRef->setFixedWidth(ButtonHRef->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // With auto-default off on every push button, Enter typed in the HRef edit does not press OK
    // and close the dialog.
    ButtonOK->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(ToolButton1);
    toolbar->addWidget(ToolButton2);
    toolbar->addWidget(ToolButton3);
    toolbar->addStretch();
    toolbar->addWidget(KeyReceiver);
    auto* href = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("HRef:"), this);
    label->setBuddy(EditHRef);
    href->addWidget(label);
    href->addWidget(EditHRef, 1);
    href->addWidget(ButtonHRef);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(ScrollBox, 1);
    layout->addLayout(href);
    layout->addLayout(buttons);

    // textChanged also fires for changes made in code. The Filling flag set around those changes
    // keeps them out of the shape.
    connect(EditHRef, &QLineEdit::textChanged, this, &TFormDOMMap::EditHRefChange);
    connect(ButtonHRef, &QPushButton::clicked, this, [this] { ButtonHRefClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The editor starts with the address controls empty and disabled, as nothing is selected.
    ClearHRef();
}

void TFormDOMMap::ClearHRef() {
    Filling = true;
    // The edit is emptied under Filling, so the cleared text is never written into a shape, and
    // only then disabled.
    EditHRef->clear();
    Filling = false;
    EditHRef->setEnabled(false);
    ButtonHRef->setEnabled(false);
}

void TFormDOMMap::Load(const DomRef& map, const QImage& picture) {
    Clear();
    // Every area is read before any shape is made, so bad coordinates leave the editor empty.
    const DomRef areas = Areas(map);
    QList<MapArea> loaded;
    // Areas are read from last to first, and AddShape selects each one, so index 0 ends up
    // selected and last in ShapeList. Store inserts each shape at the front in list order, which
    // restores the order: areas A, B, C load as C, B, A and are stored as A, B, C.
    for (int i = Length(areas) - 1; i >= 0; --i) {
        const DomRef area = Item(areas, i);
        const auto read =
            ReadMapArea(area.Text(QStringLiteral("shape")), area.Text(QStringLiteral("coords")),
                        area.Call(QStringLiteral("getAttribute"), {QStringLiteral("href"), 2}).ToString());
        if (read) loaded << *read;
    }
    Picture = picture;
    // The cast relies on DrawingSurface being the MapSurface made in the constructor.
    static_cast<MapSurface*>(DrawingSurface)->SetPicture(picture);
    // Scrolls back to the top left, undoing any scroll position left from an earlier run.
    ScrollBox->ensureVisible(0, 0);
    for (const MapArea& area : loaded) AddShape(area);
}

void TFormDOMMap::Store(const DomRef& map) const {
    const DomRef areas = Areas(map);
    // Removing from the last index down keeps the lower indices valid, even if the collection
    // shrinks as nodes go.
    for (int i = Length(areas) - 1; i >= 0; --i) Item(areas, i).Call(QStringLiteral("removeNode"));
    // Shapes drawn in this run sit at the end of ShapeList, so they come first in the map.
    for (const TDOMMapRect* shape : ShapeList)
        map.Call(QStringLiteral("insertAdjacentHTML"),
                 {QStringLiteral("AfterBegin"), AreaMarkup(shape->Area())});
}

void TFormDOMMap::Clear() {
    BandStart.reset();
    Band->hide();
    CurrentShape = nullptr;
    // ShapeList is emptied before the deletes, and deleting a shape also deletes its grips.
    for (TDOMMapRect* shape : std::exchange(ShapeList, {})) delete shape;
    ClearHRef();
}

TDOMMapRect* TFormDOMMap::AddShape(const MapArea& area) {
    auto* shape = new TDOMMapRect(area, *this, DrawingSurface);
    ShapeList << shape;
    // The band is raised above the new shape, so a later band is drawn over every shape.
    Band->raise();
    SelectShape(shape);
    return shape;
}

void TFormDOMMap::SelectShape(TDOMMapRect* shape) {
    // Every other shape loses its grips, so at most one shape shows them. The shape passed in must
    // not be null.
    for (TDOMMapRect* other : ShapeList) other->SetSelected(false);
    CurrentShape = shape;
    shape->SetSelected(true);
    shape->raise();
    EditHRef->setEnabled(true);
    ButtonHRef->setEnabled(true);
    Filling = true;
    EditHRef->setText(shape->Address);
    Filling = false;
    KeyReceiver->setFocus();
}

void TFormDOMMap::DeleteSelected() {
    if (!CurrentShape) return;
    ShapeList.removeOne(CurrentShape);
    // The shape leaves ShapeList and CurrentShape before it is deleted, so Store and later
    // selections never reach it.
    delete std::exchange(CurrentShape, nullptr);
    ClearHRef();
}

QPoint TFormDOMMap::Confine(QPoint point) const {
    const QSize size = DrawingSurface->size();
    // A point is pinned to the surface's last pixel: on a 200 x 100 picture, (250, -5) becomes
    // (199, 0).
    return {qBound(0, point.x(), qMax(0, size.width() - 1)),
            qBound(0, point.y(), qMax(0, size.height() - 1))};
}

void TFormDOMMap::StartBand(QPoint point) {
    BandStart = Confine(point);
    auto* band = static_cast<RubberBand*>(Band);
    band->Circle = ToolButton2->isChecked();
    band->setGeometry(QRect(*BandStart, QSize(0, 0)));
    band->show();
    band->raise();
}

void TFormDOMMap::MoveBand(QPoint point) {
    if (!BandStart) return;
    const QPoint p = Confine(point);
    // The band spans from the start to the confined pointer in any direction. Start 50,50 with
    // pointer 20,80 gives the box at 20,50 sized 30 x 30.
    Band->setGeometry(QRect(QPoint(qMin(p.x(), BandStart->x()), qMin(p.y(), BandStart->y())),
                            QSize(qAbs(p.x() - BandStart->x()), qAbs(p.y() - BandStart->y()))));
    Band->update();
}

void TFormDOMMap::EndBand() {
    if (!BandStart) return;
    BandStart.reset();
    Band->hide();
    const QRect bounds = Band->geometry();
    // Both sides must exceed MinimumBandSize, so a 20 x 40 band, or a click without a drag, makes
    // no shape.
    if (bounds.width() <= MinimumBandSize || bounds.height() <= MinimumBandSize) return;
    AddShape({ToolButton2->isChecked() ? QStringLiteral("CIRCLE") : QStringLiteral("RECT"),
              QString::fromLatin1(DefaultAreaAddress), bounds});
}

void TFormDOMMap::EditHRefChange(const QString& text) {
    if (!Filling && CurrentShape) CurrentShape->Address = text;
}

void TFormDOMMap::ButtonHRefClick() {
    QString address = EditHRef->text();
    // The button is enabled only while a shape is selected. setText goes through EditHRefChange,
    // so an address accepted in EditAddress reaches that shape.
    if (EditAddress(address)) EditHRef->setText(address);
}

TFormDOMMap& ImageMapEditor() {
    static QPointer<TFormDOMMap> editor;
    // QPointer becomes null if the window is ever deleted, so the next call makes a new one. The
    // post routine deletes the window when the application object is destroyed.
    if (!editor) {
        editor = new TFormDOMMap;
        qAddPostRoutine([] { delete editor.data(); });
    }
    return *editor;
}

bool EditImageMap(const DomRef& map, const QImage& picture) {
    TFormDOMMap& editor = ImageMapEditor();
    // The guard clears the shapes on every exit, including a failure in Load or Store. The picture
    // is not cleared.
    const auto empty = qScopeGuard([&editor] { editor.Clear(); });
    editor.Load(map, picture);
    // Cancel or closing the window returns false without touching the map.
    if (editor.exec() != QDialog::Accepted) return false;
    editor.Store(map);
    return true;
}

}  // namespace plovane
