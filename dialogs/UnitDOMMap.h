// dialogs/UnitDOMMap.h — TFormDOMMap, the "Image Map Editor": the rectangles and circles of a MAP
// element drawn over its picture. Shapes are drawn with a rubber band, moved by dragging, resized
// by their eight grips (QelDOMSizeHandle: TSizeHandle) and given their address in "HRef:". OK
// writes the shapes back as the map's AREA elements; Cancel leaves the map alone. One window serves
// the whole program and is emptied after each run.
#pragma once
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QToolButton>
#include <array>
#include <optional>

#include "engine/DomRef.h"

namespace plovane {

// A shape never becomes smaller than this through a grip.
constexpr int MinimumAreaSize = 21;
// A rubber band must be wider and higher than this to make a shape.
constexpr int MinimumBandSize = 20;
// The address a newly drawn area starts with.
extern const char* const DefaultAreaAddress;

// One area as the editor holds it: "RECT" or "CIRCLE", its link and its bounds in picture pixels.
struct MapArea {
    QString Shape;
    QString Address;
    QRect Bounds;
};

// The area of an AREA element's shape, coords and href. The coords are items at commas and
// blanks (empty items skipped); a rectangle's corners may come in either order. Shapes other than
// rectangles and circles give nothing. Items that are not whole numbers, or too few of them,
// abandon the command with the conversion or list index message.
std::optional<MapArea> ReadMapArea(const QString& shape, const QString& coords, const QString& address);

// "<AREA SHAPE=RECT coords=l,t,r,b href=\"...\">" or the circle's centre and radius; the address
// is escaped so that it stays one attribute value.
QString AreaMarkup(const MapArea& area);

class TDOMMapRect;
class TFormDOMMap;

// One grip of a shape: a 7 x 7 white square with a black outline.
class TSizeHandle : public QWidget {
    Q_OBJECT
public:
    TSizeHandle(int index, TDOMMapRect* shape);
    int Index() const { return GripIndex; }
    // Where the grip sits on a shape of this size.
    QPoint PositionOn(const QSize& shapeSize) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDOMMapRect* Shape;
    const int GripIndex;
    QPoint PressOffset;
};

// One area on the drawing surface: a dotted outline painted by inverting the pixels under it.
class TDOMMapRect : public QWidget {
    Q_OBJECT
public:
    TDOMMapRect(const MapArea& area, TFormDOMMap& editor, QWidget* surface);
    MapArea Area() const { return {ShapeText, Address, geometry()}; }
    QString ShapeText;
    QString Address;
    bool Selected() const { return IsSelected; }
    void SetSelected(bool selected);
    void SetBounds(const QRect& bounds);
    const std::array<TSizeHandle*, 8>& Grips() const { return Handles; }
    // A grip drag: the pointer in surface coordinates and its offset inside the grip.
    void DragGrip(int index, QPoint pointer, QPoint offset);
    TFormDOMMap& Editor() const { return Owner; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFormDOMMap& Owner;
    std::array<TSizeHandle*, 8> Handles{};
    bool IsSelected = false;
    bool Dragging = false;
    QPoint PressOffset;
};

class TFormDOMMap : public QDialog {
    Q_OBJECT
public:
    explicit TFormDOMMap(QWidget* parent = nullptr);

    // Opening: the picture on the surface and the map's rectangle and circle areas as shapes, the
    // document's first area selected. Abandons on bad coordinates before any shape is made.
    void Load(const DomRef& map, const QImage& picture);
    // OK: the map's AREAs replaced by the shapes, in the order they were made.
    void Store(const DomRef& map) const;
    // Destroys every shape; nothing is selected.
    void Clear();

    QList<TDOMMapRect*> Shapes() const { return ShapeList; }
    TDOMMapRect* SelectedShape() const { return CurrentShape; }
    // Makes a shape and selects it.
    TDOMMapRect* AddShape(const MapArea& area);
    void SelectShape(TDOMMapRect* shape);
    void DeleteSelected();
    // The drawing surface, the picture at its top left; pointer positions are taken on it.
    QWidget* Surface() const { return DrawingSurface; }
    // A surface point kept inside the surface, as a confined pointer would be.
    QPoint Confine(QPoint point) const;

    // Rubber band drawing on the bare picture.
    void StartBand(QPoint point);
    void MoveBand(QPoint point);
    void EndBand();

    QToolButton* ToolButton1;  // rectangle
    QToolButton* ToolButton2;  // circle
    QToolButton* ToolButton3;  // hidden
    QScrollArea* ScrollBox;
    QLineEdit* EditHRef;
    QPushButton* ButtonHRef;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QWidget* KeyReceiver;

private:
    void EditHRefChange(const QString& text);
    void ButtonHRefClick();
    void ClearHRef();

    QWidget* DrawingSurface;
    QWidget* Band;
    QImage Picture;
    QList<TDOMMapRect*> ShapeList;
    TDOMMapRect* CurrentShape = nullptr;
    std::optional<QPoint> BandStart;
    bool Filling = false;
};

// The one map editor window, made on first use and kept until the program ends.
TFormDOMMap& ImageMapEditor();

// Runs the map editor on the map (detached or in the document) over the picture; true for OK. The
// editor is empty again afterwards, whatever happened.
bool EditImageMap(const DomRef& map, const QImage& picture);

}  // namespace plovane
