// The Table menu's cell, row and column commands on tables of several shapes, each one step of the
// design view's undo history, and the border drag with real mouse events on the design view.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>
#include <QWindow>

#include "dom/QelDOMTools.h"
#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/PageHost.h"
#include "page/TableBorderDrag.h"
#include "page/UnitChild.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

struct QuietHost : PageHost {
    TFormChild* Active = nullptr;
    TFormChild* ActivePage() const override { return Active; }
    void PageActivated(TFormChild* page) override { Active = page; }
    void PageClosing(TFormChild* page) override {
        if (Active == page) Active = nullptr;
    }
    void ResetToolbars() override {}
    void UpdateToolbars() override {}
    void SetStatusText(const QString&) override {}
    void RunSave() override {}
};

class TablePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(700, 500);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
    }

    void Load(const QString& html) {
        DesignSetHTML(Page->Design(), html, false);
        WaitUntilReady(Page->Design());
    }
    QString Js(const QString& script) { return Page->Design()->Bridge().Evaluate(script).toString(); }
    DomRef ById(const QString& id) { return Page->ReadyDocument().Call("getElementById", {id}).ToRef(); }
    QString Body() { return Page->ReadyDocument().Ref("body").Text("innerHTML"); }

    // The caret at the start of the element's text, or a selection from the start of one element's
    // text to the end of another's.
    void Select(const QString& from, const QString& to = QString()) {
        Js(QString(
               "(function () { const a = document.getElementById('%1'), b = document.getElementById('%2');"
               " const r = document.createRange(); r.setStart(a.firstChild, 0);"
               " if (b) r.setEnd(b.firstChild, b.firstChild.length); else r.collapse(true);"
               " getSelection().removeAllRanges(); getSelection().addRange(r); return ''; })()")
               .arg(from, to));
    }

    // A table's rows as the user sees them: each cell by its id ("_" for a new cell), with "=text"
    // when its text is not its id, ">n" for a column span and "vn" for a row span; "^" marks a
    // header cell, and rows of a head or a foot start with "H:" or "F:".
    QString Grid(const QString& table) {
        return Js(QString("(function () { const t = document.getElementById('%1'); if (!t) return '(none)';"
                          " return Array.from(t.rows).map(function (r) {"
                          "  const g = {THEAD: 'H:', TFOOT: 'F:'}[r.parentNode.tagName] || '';"
                          "  return g + Array.from(r.cells).map(function (c) {"
                          "   const text = c.textContent.replace(/\\u00a0/g, '').trim();"
                          "   let s = (c.tagName === 'TH' ? '^' : '') + (c.id || '_');"
                          "   if (c.id && text !== c.id && !c.querySelector('table')) s += '=' + text;"
                          "   if (c.getAttribute('colspan')) s += '>' + c.getAttribute('colspan');"
                          "   if (c.getAttribute('rowspan')) s += 'v' + c.getAttribute('rowspan');"
                          "   return s; }).join(' '); }).join(' | '); })()")
                      .arg(table));
    }

    QAction* Item(const char* name) const { return Page->findChild<QAction*>(name); }
    // Runs a Table menu item the way the user does: the menu opens, then the item if enabled.
    bool Run(const char* name) {
        QMenu* menu = Page->findChild<QMenu*>("MITable");
        emit menu->aboutToShow();
        const bool enabled = Item(name)->isEnabled();
        if (enabled) Item(name)->trigger();
        emit menu->aboutToHide();
        return enabled;
    }
    void Undo() { Page->Design()->ExecCommand(DECMD_UNDO); }
    void Redo() { Page->Design()->ExecCommand(DECMD_REDO); }

    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    QuietHost Host;
    std::unique_ptr<TFormChild> Page;
};

const char* const Plain =
    "<table id=t border=1><tr><td id=a>a</td><td id=b>b</td><td id=c>c</td></tr>"
    "<tr><td id=d>d</td><td id=e>e</td><td id=f>f</td></tr>"
    "<tr><td id=g>g</td><td id=h>h</td><td id=i>i</td></tr></table>";
// Grid: a a c / d e f / d h i
const char* const Spans =
    "<table id=t border=1><tr><td id=a colspan=2>a</td><td id=c>c</td></tr>"
    "<tr><td id=d rowspan=2>d</td><td id=e>e</td><td id=f>f</td></tr>"
    "<tr><td id=h>h</td><td id=i>i</td></tr></table>";
const char* const HeaderRow =
    "<table id=t border=1><tr><th id=a>a</th><th id=b>b</th><th id=c>c</th></tr>"
    "<tr><td id=d>d</td><td id=e>e</td><td id=f>f</td></tr></table>";
const char* const Nested =
    "<table id=o border=1><tr><td id=x>x</td><td id=y><table id=t border=1>"
    "<tr><td id=p>p</td><td id=q>q</td></tr><tr><td id=r>r</td><td id=s>s</td></tr></table></td></tr>"
    "</table>";
// The row span of c reaches past its body's end: the body's end stops it.
const char* const Sections =
    "<table id=t border=1><thead><tr><th id=a>a</th><th id=b>b</th></tr></thead>"
    "<tbody><tr><td id=c rowspan=5>c</td><td id=d>d</td></tr><tr><td id=f>f</td></tr></tbody>"
    "<tfoot><tr><td id=g>g</td><td id=h>h</td></tr></tfoot></table>";

struct TableCase {
    const char* name;
    const char* shape;
    const char* from;  // caret at the start of this cell, or the selection's first cell
    const char* to;    // the selection's last cell, or nullptr
    const char* item;
    const char* grid;             // of the table "t" afterwards; nullptr: the item is disabled
    const char* outer = nullptr;  // the nested shape's outer table afterwards
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TableCommandTest : public TablePageTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableCommandTest, ChangesTheGridAsOneUndoStep) {
    const TableCase& c = GetParam();
    Load(QString("<html><body><p id=z>z</p>%1</body></html>").arg(c.shape));
    const QString before = Body();
    Select(c.from, c.to ? QString(c.to) : QString());
    const bool ran = Run(c.item);
    if (!c.grid) {
        EXPECT_FALSE(ran);
        EXPECT_EQ(Body(), before);
        return;
    }
    ASSERT_TRUE(ran);
    EXPECT_EQ(Grid("t"), QString(c.grid));
    if (c.outer) {
        EXPECT_EQ(Grid("o"), QString(c.outer));
    }
    const QString after = Body();
    Undo();
    EXPECT_EQ(Body(), before) << "undo";
    Redo();
    EXPECT_EQ(Body(), after) << "redo";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TableCommandTest,
    ::testing::Values(
        TableCase{"plain_insert_row", Plain, "e", nullptr, "MIInsertRow", "a b c | _ _ _ | d e f | g h i"},
        TableCase{"plain_insert_column", Plain, "e", nullptr, "MIInsertColumn",
                  "a _ b c | d _ e f | g _ h i"},
        TableCase{"plain_insert_cell", Plain, "e", nullptr, "MIInsertCell", "a b c | d _ e f | g h i"},
        TableCase{"plain_delete_row", Plain, "e", nullptr, "MIDeleteRow", "a b c | g h i"},
        TableCase{"plain_delete_column", Plain, "e", nullptr, "MIDeleteColumn", "a c | d f | g i"},
        TableCase{"plain_delete_cells", Plain, "d", "e", "MIDeleteCells", "a b c | f | g h i"},
        TableCase{"plain_merge", Plain, "d", "e", "MIMergeCells", "a b c | d=de>2 f | g h i"},
        TableCase{"plain_merge_not_a_rectangle", Plain, "b", "e", "MIMergeCells", nullptr},
        TableCase{"plain_split_nothing_to_split", Plain, "e", nullptr, "MISplitCell", nullptr},
        TableCase{"spans_insert_row_under_a_row_span", Spans, "h", nullptr, "MIInsertRow",
                  "a>2 c | dv3 e f | _ _ | h i"},
        TableCase{"spans_insert_row_above_a_column_span", Spans, "a", nullptr, "MIInsertRow",
                  "_>2 _ | a>2 c | dv2 e f | h i"},
        TableCase{"spans_insert_column_through_a_column_span", Spans, "e", nullptr, "MIInsertColumn",
                  "a>3 c | dv2 _ e f | _ h i"},
        TableCase{"spans_insert_column_before_a_row_span", Spans, "d", nullptr, "MIInsertColumn",
                  "_ a>2 c | _v2 dv2 e f | h i"},
        TableCase{"spans_delete_row_a_row_span_starts_in", Spans, "e", nullptr, "MIDeleteRow",
                  "a>2 c | d h i"},
        TableCase{"spans_delete_rows_of_a_row_span", Spans, "d", nullptr, "MIDeleteRow", "a>2 c"},
        TableCase{"spans_delete_column_through_a_column_span", Spans, "e", nullptr, "MIDeleteColumn",
                  "a c | dv2 f | i"},
        TableCase{"spans_delete_columns_of_a_column_span", Spans, "a", nullptr, "MIDeleteColumn",
                  "c | f | i"},
        TableCase{"spans_split_columns", Spans, "a", nullptr, "MISplitCell", "a _ c | dv2 e f | h i"},
        TableCase{"spans_split_rows", Spans, "d", nullptr, "MISplitCell", "a>2 c | d e f | _ h i"},
        TableCase{"spans_merge_a_block", Spans, "e", "i", "MIMergeCells", "a>2 c | d e=efhi>2"},
        TableCase{"spans_merge_not_a_rectangle", Spans, "f", "h", "MIMergeCells", nullptr},
        TableCase{"header_insert_row", HeaderRow, "b", nullptr, "MIInsertRow", "^_ ^_ ^_ | ^a ^b ^c | d e f"},
        TableCase{"header_insert_column", HeaderRow, "e", nullptr, "MIInsertColumn", "^a ^_ ^b ^c | d _ e f"},
        TableCase{"header_insert_cell", HeaderRow, "b", nullptr, "MIInsertCell", "^a ^_ ^b ^c | d e f"},
        TableCase{"header_delete_column", HeaderRow, "b", nullptr, "MIDeleteColumn", "^a ^c | d f"},
        TableCase{"header_merge", HeaderRow, "a", "b", "MIMergeCells", "^a=ab>2 ^c | d e f"},
        TableCase{"nested_insert_row", Nested, "q", nullptr, "MIInsertRow", "_ _ | p q | r s", "x y"},
        TableCase{"nested_delete_column", Nested, "p", nullptr, "MIDeleteColumn", "q | s", "x y"},
        TableCase{"nested_merge", Nested, "r", "s", "MIMergeCells", "p q | r=rs>2", "x y"},
        TableCase{"nested_outer_insert_column", Nested, "x", nullptr, "MIInsertColumn", "p q | r s", "_ x y"},
        TableCase{"sections_insert_row_in_the_body", Sections, "f", nullptr, "MIInsertRow",
                  "H:^a ^b | cv3 d | _ | f | F:g h"},
        TableCase{"sections_insert_row_in_the_foot", Sections, "g", nullptr, "MIInsertRow",
                  "H:^a ^b | cv5 d | f | F:_ _ | F:g h"},
        TableCase{"sections_delete_the_head_row", Sections, "a", nullptr, "MIDeleteRow", "cv5 d | f | F:g h"},
        TableCase{"sections_insert_column", Sections, "d", nullptr, "MIInsertColumn",
                  "H:^a ^_ ^b | cv5 _ d | _ f | F:g _ h"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST_F(TablePageTest, TableStepsAndTheBrowsersOwnStepsUndoInOneOrder) {
    Load("<html><body><table id=t border=1><tr><td id=a>a</td><td id=b>b</td></tr></table></body></html>");
    const QString start = Body();
    Select("a", "a");
    Page->Design()->ExecCommand(DECMD_BOLD);  // the browser's own step
    const QString bold = Body();
    Select("b");
    ASSERT_TRUE(Run("MIInsertRow"));  // a table step
    const QString row = Body();
    // Typing into the new row: a browser step on nodes the table step made.
    Js("(function () { const c = document.getElementById('t').rows[0].cells[0]; const r = "
       "document.createRange();"
       " r.selectNodeContents(c); getSelection().removeAllRanges(); getSelection().addRange(r);"
       " document.execCommand('insertText', false, 'typed'); return ''; })()");
    const QString typed = Body();
    ASSERT_NE(typed, row);

    const QString steps[] = {typed, row, bold, start};
    for (int i = 1; i < 4; ++i) {
        Undo();
        EXPECT_EQ(Body(), steps[i]) << "undo " << i;
    }
    for (int i = 2; i >= 0; --i) {
        Redo();
        EXPECT_EQ(Body(), steps[i]) << "redo to " << i;
    }
    EXPECT_TRUE(Page->Design()->DocumentHTML().contains("typed"));
    EXPECT_FALSE(Page->Design()->DocumentHTML().contains("data-plovane-editor"));
}

TEST_F(TablePageTest, DraggingAColumnBorderOnAScrolledPageResizesTheCells) {
    // A page in standards mode scrolls its document element, not its body.
    Load(
        "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"height:1500px\"></div>"
        "<table id=t cellspacing=4 cellpadding=0 border=0><tr><td id=a "
        "style=\"width:80px;height:30px\">a</td>"
        "<td id=b style=\"width:80px;height:30px\">b</td></tr><tr><td id=c>c</td><td id=d>d</td></tr></table>"
        "<div style=\"height:1500px\"></div></body></html>");
    TableBorderDrag drag([this] { return Page.get(); }, nullptr);
    Js("window.scrollTo(0, 1400); ''");
    QWidget* surface = Page->Design()->View()->focusProxy();
    ASSERT_TRUE(surface);
    // The mouse as the window system delivers it: to the window, then to the widget under it.
    QWindow* window = surface->window()->windowHandle();
    const auto at = [surface](QPoint point) { return surface->mapTo(surface->window(), point); };
    const ElementRectangle a = ElementRect(ById("a"));
    const int scroll = Js("String(document.scrollingElement.scrollTop)").toInt();
    ASSERT_GT(scroll, 1000);
    const QPoint border(a.right + 2, a.top - scroll + 10);  // between a and b, in the view
    const int widthA = ById("a").Get("offsetWidth").ToInt();

    QTest::mouseMove(window, at(QPoint(a.left + 20, a.top - scroll + 10)));
    EXPECT_EQ(drag.Cursor(), TableBorder::NoBorder);
    QTest::mouseMove(window, at(border));
    EXPECT_EQ(drag.Cursor(), TableBorder::ColumnBorder);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SplitHCursor);

    QTest::mousePress(window, Qt::LeftButton, {}, at(border));
    EXPECT_TRUE(drag.Dragging());
    QTest::mouseMove(window, at(border + QPoint(30, 0)));
    EXPECT_EQ(GetAttr(ById("a"), "width"), QString::number(widthA + 30)) << "live, while dragging";
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(border + QPoint(30, 0)));
    EXPECT_FALSE(drag.Dragging());

    // Every cell carries its size now, the table its final size; the press never reached the page.
    EXPECT_EQ(ById("a").Get("offsetWidth").ToInt(), widthA + 30);
    for (const char* id : {"a", "b", "c", "d"}) {
        EXPECT_FALSE(GetAttr(ById(id), "width").isEmpty()) << id;
        EXPECT_FALSE(GetAttr(ById(id), "height").isEmpty()) << id;
    }
    EXPECT_EQ(GetAttr(ById("t"), "width"), ById("t").Text("offsetWidth"));
    EXPECT_NE(Page->ReadyDocument().Ref("selection").Text("type"), "Control");

    // Escape ends a drag as the button's release does.
    QTest::mouseMove(window, at(border + QPoint(31, 0)));
    ASSERT_EQ(drag.Cursor(), TableBorder::ColumnBorder);
    QTest::mousePress(window, Qt::LeftButton, {}, at(border + QPoint(31, 0)));
    ASSERT_TRUE(drag.Dragging());
    QTest::keyClick(surface, Qt::Key_Escape);
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace plovane
