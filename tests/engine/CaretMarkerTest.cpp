// The caret marker: the serializer writes a marker where the design view's selection starts, so the
// source view can open at the same place, without touching the document.
#include "EngineFixture.h"
#include "engine/QelDHTMLLib.h"

namespace plovane::test {

namespace {

struct MarkerCase {
    const char* text;
    const char* marker;
};

class CaretMarkerTextTest : public ::testing::TestWithParam<MarkerCase> {};

// CaretMarker gives "{n}" with the smallest n from 1 that does not appear literally in the text.
// "{2}{1}{3}" gives {4}. "{2} {11}" gives {1}, because "{11}" does not contain the text "{1}".
// Likewise "{ 1}" and "{01}" do not count as {1}.
TEST_P(CaretMarkerTextTest, IsTheSmallestNumberTheTextDoesNotContain) {
    EXPECT_EQ(CaretMarker(GetParam().text), GetParam().marker) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, CaretMarkerTextTest,
                         ::testing::Values(MarkerCase{"", "{1}"}, MarkerCase{"a{1}b", "{2}"},
                                           MarkerCase{"{2}{1}{3}", "{4}"}, MarkerCase{"{2} {11}", "{1}"},
                                           MarkerCase{"{ 1}{01}", "{1}"}));

// Where the selection starts: the element with the id, or its child number `child` (-1: the element
// itself), offsets from..to there (from == to: a caret).
struct PlaceCase {
    const char* name;
    const char* body;
    const char* id;
    int child;
    int from;
    int to;
    const char* expected;  // the part of the text around the marker
};

class CaretPlaceTest : public EngineTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // Builds a DOM range in the page, on the element or its child node, from offset from to offset
    // to. It then makes that range the only selection.
    void Select(const PlaceCase& c) {
        Js(QString("(function () { const el = document.getElementById('%1');"
                   " const n = %2 < 0 ? el : el.childNodes[%2]; const r = document.createRange();"
                   " r.setStart(n, %3); r.setEnd(n, %4);"
                   " const s = getSelection(); s.removeAllRanges(); s.addRange(r); return ''; })()")
               .arg(c.id)
               .arg(c.child)
               .arg(c.from)
               .arg(c.to));
    }
};

// The marker is chosen so it does not already occur in the plain HTML. It must appear exactly
// once, at the selection start, and removing it must give back the plain text.
TEST_P(CaretPlaceTest, MarkerStandsAtTheSelectionStartAndNothingElseChanges) {
    const PlaceCase& c = GetParam();
    Load(QString("<html><head><title>t</title></head><body>%1</body></html>").arg(c.body));
    Select(c);
    // The dirty flag is cleared first, so any later dirty state could only come from writing the
    // marker.
    Js("PlovaneEngine.setDirty(false)");
    const QString plain = Edit().DocumentHTML();
    const QString marker = CaretMarker(plain);
    bool placed = false;
    const QString text = Edit().DocumentHTMLWithCaretMarker(marker, &placed);
    EXPECT_TRUE(placed);
    EXPECT_TRUE(text.contains(QString(c.expected).replace("{m}", marker))) << qPrintable(text);
    EXPECT_EQ(text.count(marker), 1);
    EXPECT_EQ(QString(text).remove(marker), plain) << "the marker is the only difference";
    // A change to the document would reach the dirty flag through the mutation observer, a task later.
    WaitFor([] { return false; }, 50);
    EXPECT_FALSE(Edit().IsDirty());
    EXPECT_EQ(Edit().DocumentHTML(), plain);
    // Undo must stay disabled: writing the marker adds no undo step.
    EXPECT_EQ(Edit().QueryStatus(DECMD_UNDO) & DECMDF_ENABLED, DECMDF_DISABLED);
}

// Offsets count characters in a text node and child nodes in an element. In
// "TextHoldingTheMarkerDigits" the text already holds {1} and {2}, so the marker becomes {3}.
// "AmongEscapedText" puts the marker after the 4 characters "a & " and keeps the entities escaped.
// A range only gets the marker at its start.
INSTANTIATE_TEST_SUITE_P(
    Places, CaretPlaceTest,
    ::testing::Values(
        PlaceCase{"InText", "<p id=p>Hello world</p>", "p", 0, 5, 5, "<p id=\"p\">Hello{m} world</p>"},
        PlaceCase{"AtTextStart", "<p id=p>Hello</p>", "p", 0, 0, 0, "<p id=\"p\">{m}Hello</p>"},
        PlaceCase{"BetweenElements", "<p id=p><b>bold</b><i>it</i></p>", "p", -1, 1, 1,
                  "<b>bold</b>{m}<i>it</i>"},
        PlaceCase{"AfterLastChild", "<p id=p>x<br></p>", "p", -1, 2, 2, "<p id=\"p\">x<br>{m}</p>"},
        PlaceCase{"EmptyParagraph", "<p>a</p><p id=p></p>", "p", -1, 0, 0, "<p id=\"p\">{m}</p>"},
        PlaceCase{"ParagraphWithBreak", "<p id=p><br></p>", "p", -1, 0, 0, "<p id=\"p\">{m}<br></p>"},
        PlaceCase{"TableCell", "<table><tr><td>a</td><td id=p>cell</td></tr></table>", "p", 0, 2, 2,
                  "<td id=\"p\">ce{m}ll</td>"},
        PlaceCase{"TextSelection", "<p id=p>Hello world</p>", "p", 0, 2, 7, "He{m}llo world"},
        PlaceCase{"SelectionOverElements", "<p id=p>ab<b>cd</b>ef</p>", "p", -1, 1, 3, "ab{m}<b>cd</b>ef"},
        PlaceCase{"AmongEscapedText", "<p id=p>a &amp; &lt;b&gt;&nbsp;c&#13;d</p>", "p", 0, 4, 4,
                  "a &amp; {m}&lt;b&gt;&nbsp;c&#13;d"},
        PlaceCase{"TextHoldingTheMarkerDigits", "<p id=p>Costs {1} and {2}</p>", "p", 0, 6, 6,
                  "Costs {m}{1} and {2}"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

using CaretMarkerTest = EngineTest;

// With no selection, or with a control selection made by pressing on the image, the text equals
// the plain HTML and placed is set to false.
TEST_F(CaretMarkerTest, ControlSelectionOrNoSelectionHasNoMarker) {
    Load("<body><p id=p>text <img id=i src=x.gif width=20 height=20></p></body>");
    Js("getSelection().removeAllRanges()");
    bool placed = true;
    const QString plain = Edit().DocumentHTML();
    EXPECT_EQ(Edit().DocumentHTMLWithCaretMarker("{1}", &placed), plain);
    EXPECT_FALSE(placed);

    Js("document.getElementById('i').dispatchEvent(new MouseEvent('mousedown', {bubbles: true}))");
    ASSERT_EQ(Doc().Ref("selection").Text("type"), "Control");
    placed = true;
    EXPECT_EQ(Edit().DocumentHTMLWithCaretMarker("{1}", &placed), plain);
    EXPECT_FALSE(placed);
}

// Writing the marker after a bold command leaves the page dirty and redo disabled. One undo still
// removes the bold, so the marker added no undo step.
TEST_F(CaretMarkerTest, LeavesTheUndoHistoryAndTheDirtyFlagAsTheyWere) {
    Load("<body><p id=p>one two</p></body>");
    SelectText("p", 0, 3);
    Edit().ExecCommand(DECMD_BOLD);
    const QString edited = Edit().DocumentHTML();
    ASSERT_TRUE(edited.contains("<b>one</b>"));
    PlaceCaret("p", 0);
    bool placed = false;
    const QString text = Edit().DocumentHTMLWithCaretMarker("{1}", &placed);
    EXPECT_TRUE(placed);
    // The caret at the start of the bold text may land either inside or before the <b> element.
    EXPECT_TRUE(text.contains("<b>{1}one</b>") || text.contains("{1}<b>one</b>")) << qPrintable(text);
    EXPECT_TRUE(Edit().IsDirty());
    EXPECT_EQ(Edit().QueryStatus(DECMD_REDO) & DECMDF_ENABLED, DECMDF_DISABLED);
    Edit().ExecCommand(DECMD_UNDO);
    EXPECT_FALSE(Edit().DocumentHTML().contains("<b>")) << "the one undo step is still the bold";
}

TEST_F(CaretMarkerTest, MarkerIsWrittenAsGiven) {
    Load("<body><p id=p>x</p></body>");
    PlaceCaret("p", 1);
    bool placed = false;
    // The marker is inserted as raw text, without entity escaping.
    EXPECT_TRUE(Edit().DocumentHTMLWithCaretMarker("<&\">", &placed).contains("x<&\"></p>"));
    EXPECT_TRUE(placed);
}

}  // namespace

}  // namespace plovane::test
