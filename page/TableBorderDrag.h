// page/TableBorderDrag.h — dragging a table's cell borders in the active page's design view. Over a
// border between rows or columns the view shows a resize cursor; a left press there is kept from
// the engine, the table's cells are fixed at their present sizes and follow the mouse until the
// button comes up (or Escape, or the view loses the focus or the mouse), when they are fixed again.
// Every step is one call into the engine, also on a large table.
#pragma once
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>

#include "dom/QelDOMTools.h"
#include "engine/DomRef.h"

class QWidget;

namespace plovane {

class TFormChild;

class TableBorderDrag : public QObject {
    Q_OBJECT
public:
    // Watches every event of the application while it lives; only the page `activePage` names
    // can be dragged in.
    TableBorderDrag(std::function<TFormChild*()> activePage, QObject* parent);
    ~TableBorderDrag() override;

    // The border under the mouse at the last move (the cursor shown), and whether a drag runs.
    TableBorder Cursor() const { return Kind; }
    bool Dragging() const { return IsDragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* DesignSurface(TFormChild* page) const;
    void HitTest(TFormChild& page, QPoint point);
    bool Press(TFormChild& page, QWidget* surface, QPoint point);
    void Follow(QPoint point);
    void Finish();
    void ShowCursor(TableBorder kind);

    std::function<TFormChild*()> ActivePage;
    QPointer<TFormChild> DragPage;
    QPointer<QWidget> Grabber;
    DomRef Table;
    QList<QPoint> Directions;
    QList<QSize> StartSizes;
    QPoint Start;
    TableBorder Kind = TableBorder::NoBorder;
    bool IsDragging = false;
    bool CursorShown = false;
};

}  // namespace plovane
