/*
 * Resizes table cells by dragging their borders in the active page's design view, working as an
 * application-wide event filter. Idle mouse moves on the design surface hit-test the DOM and set
 * an override cursor; a left press on a border freezes the cells, records their sizes and grabs
 * the mouse. Each move sets every cell to its start size plus the mouse offset times that cell's
 * direction. Finish releases the grab, freezes the cells again when the engine can be called, and
 * restores the cursor.
 */
#include "page/TableBorderDrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWidget>

#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"

namespace plovane {

TableBorderDrag::TableBorderDrag(std::function<TFormChild*()> activePage, QObject* parent)
    : QObject(parent), ActivePage(std::move(activePage)) {
    setObjectName(QStringLiteral("TableBorderDrag"));
    qApp->installEventFilter(this);
}

TableBorderDrag::~TableBorderDrag() {
    // A drag still running must not leave the grab or the override cursor behind.
    if (Grabber) Grabber->releaseMouse();
    ShowCursor(TableBorder::NoBorder);
}

// The widget of the design view that gets the mouse (the engine view's focus proxy), while the
// page shows its design view and the engine can be called.
QWidget* TableBorderDrag::DesignSurface(TFormChild* page) const {
    if (!page || page->CurrentTab() != TFormChild::TabEdit) return nullptr;
    TDHTMLEdit* design = page->Design();
    // No DOM call is made while the engine loads, has failed to load or is answering a call.
    if (design->Busy() || design->LoadFailed() || design->Bridge().Answering()) return nullptr;
    return design->View()->focusProxy();
}

void TableBorderDrag::ShowCursor(TableBorder kind) {
    Kind = kind;
    if (kind == TableBorder::NoBorder) {
        // CursorShown pairs each restore with one earlier set, and changeOverrideCursor below
        // replaces instead of pushing, so the override stack holds at most one level from here.
        if (CursorShown) QGuiApplication::restoreOverrideCursor();
        CursorShown = false;
        return;
    }
    // Chromium sets its own cursor on the view at every move, so the frame's cursor overrides it.
    const QCursor cursor(kind == TableBorder::RowBorder ? Qt::SplitVCursor : Qt::SplitHCursor);
    if (CursorShown)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    CursorShown = true;
}

void TableBorderDrag::HitTest(TFormChild& page, QPoint point) {
    try {
        const TableBorderHit hit = TableBorderAt(page.Design()->DOM(), point);
        Directions = hit.directions;
        ShowCursor(hit.kind);
    } catch (const EngineError&) {
        ShowCursor(TableBorder::NoBorder);
    }
}

bool TableBorderDrag::Press(TFormChild& page, QWidget* surface, QPoint point) {
    bool started = false;
    RunCommand([&] {
        const TableBorderHit hit = TableBorderAt(page.Design()->DOM(), point);
        // Kind from the last hover decides, not hit.kind: a press just off the border still
        // starts, using the hover's Directions.
        if (!hit.table || Kind == TableBorder::NoBorder) return;
        Table = hit.table;
        if (hit.kind != TableBorder::NoBorder) Directions = hit.directions;
        // Order matters: the cells are frozen and the table's size set empty before CellSizes
        // reads the start sizes that Follow builds on.
        FreezeCellSizes(Table);
        SetSize(Table, QString(), QString());
        StartSizes = CellSizes(Table);
        started = true;
    });
    if (!started) {
        // started is set only at the lambda's end; otherwise any table it took is dropped and the
        // press goes on to the engine.
        Table = DomRef();
        return false;
    }
    DragPage = &page;
    Grabber = surface;
    Grabber->grabMouse();
    Start = point;
    IsDragging = true;
    return true;
}

void TableBorderDrag::Follow(QPoint point) {
    const QPoint delta = point - Start;
    QList<QSize> sizes;
    for (int i = 0; i < StartSizes.size(); ++i) {
        // A missing direction is a null point, leaving that cell unchanged. Example: start 100x40,
        // direction (1,0), mouse moved by (15,7): the cell becomes 115x40.
        const QPoint direction = Directions.value(i);
        sizes << QSize(StartSizes.at(i).width() + direction.x() * delta.x(),
                       StartSizes.at(i).height() + direction.y() * delta.y());
    }
    try {
        SetCellSizes(Table, sizes);
    } catch (const EngineError&) {
        Finish();  // the table went away under the drag
    }
}

void TableBorderDrag::Finish() {
    // Every trigger in eventFilter and Follow's error path may call this; the flag makes repeated
    // calls do nothing.
    if (!IsDragging) return;
    IsDragging = false;
    if (Grabber) Grabber->releaseMouse();
    Grabber = nullptr;
    const DomRef table = Table;
    Table = DomRef();
    StartSizes.clear();
    // DragPage is a QPointer, so a page deleted during the drag skips the freeze.
    if (DragPage && !DragPage->Design()->Busy() && !DragPage->Design()->Bridge().Answering()) {
        try {
            FreezeCellSizes(table);
        } catch (const EngineError&) {
            // The table left the document: nothing to fix.
        }
    }
    DragPage = nullptr;
    ShowCursor(TableBorder::NoBorder);
}

bool TableBorderDrag::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (IsDragging) {
        switch (type) {
            case QEvent::MouseMove: {
                if (watched != Grabber) return false;
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (!(mouse->buttons() & Qt::LeftButton))  // the release went elsewhere
                    Finish();
                else if (DragPage && !DragPage->Design()->Bridge().Answering())
                    Follow(mouse->position().toPoint());
                return false;  // the engine sees the move too
            }
            case QEvent::MouseButtonRelease:
                if (watched != Grabber) return false;
                // Releases of other buttons on the grabber are kept from the engine.
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
                Finish();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return watched == Grabber;
            case QEvent::KeyPress:
                // Escape ends the drag from any widget, keeping the last sizes, and is consumed.
                if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
                Finish();
                return true;
            case QEvent::FocusOut:
            case QEvent::Hide:
                if (watched == Grabber) Finish();
                return false;
            case QEvent::ApplicationDeactivate:
            case QEvent::WindowDeactivate:
                Finish();
                return false;
            default:
                return false;
        }
    }
    // When idle, only moves, presses and leaves on the active page's design surface matter; the
    // surface is looked up again for each event.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::Leave) return false;
    TFormChild* page = ActivePage();
    QWidget* surface = DesignSurface(page);
    if (!surface || watched != surface) return false;
    if (type == QEvent::Leave) {
        ShowCursor(TableBorder::NoBorder);
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    if (type == QEvent::MouseMove) {
        // Moves with a button held, such as the engine's own drags, leave the border and cursor as
        // they are.
        if (mouse->buttons() == Qt::NoButton) HitTest(*page, point);
        return false;
    }
    if (mouse->button() != Qt::LeftButton || Kind == TableBorder::NoBorder) return false;
    return Press(*page, surface, point);
}

}  // namespace plovane
