// The page's commands reaching the META, tree and form field windows, as a user reaches them.
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/UnitDOMMeta.h"
#include "dialogs/UnitDOMTreeView.h"
#include "platform/Application.h"
#include "tests/dialogs/PageFixture.h"

namespace plovane {
namespace {

using test::PageFixture;

class MetaFormCommandsTest : public PageFixture {};

// The META editor is opened through its menu action and accepted. The doctype and the comment
// before html must survive the write, the author META must be added, and the generator META must
// close the head.
TEST_F(MetaFormCommandsTest, TheMetaEditorWritesOnOKAndTheDocumentKeepsItsDoctype) {
    Page->LoadPage(
        Places.Folder().Write("page.htm",
                              "<!DOCTYPE html>\r\n<!-- by hand "
                              "-->\r\n<html><head><title>D</title></head><body><p>x</p></body></html>"));
    WaitUntilReady(Page->Design());
    // WithDialog runs the first lambda on the modal dialog once it shows; the second lambda is
    // what opens it.
    WithDialog<TFormDOMMeta>(
        [](TFormDOMMeta& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Meta Properties");
            // The Apply button is hidden when the editor runs from the command.
            EXPECT_TRUE(dialog.ApplyButton()->isHidden());
            dialog.findChild<QLineEdit*>("EditAuthor")->setText("someone");
            dialog.OKButton()->click();
        },
        [&] { Run("MIMETAEditor"); });
    const QString html = Page->Design()->DocumentHTML();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<!-- by hand -->"));
    EXPECT_TRUE(html.contains("<meta name=\"author\" content=\"someone\">"));
    EXPECT_TRUE(html.contains("<meta name=\"generator\" content=\"" + ApplicationTitle() + "\"></head>"));
}

// Cancel writes nothing at all: not the typed author, and not the generator META that OK adds.
TEST_F(MetaFormCommandsTest, CancelInTheMetaEditorWritesNothing) {
    Load("<p>x</p>");
    WithDialog<TFormDOMMeta>(
        [](TFormDOMMeta& dialog) {
            dialog.findChild<QLineEdit*>("EditAuthor")->setText("someone");
            dialog.CancelButton()->click();
        },
        [&] { Run("MIMETAEditor"); });
    EXPECT_FALSE(Page->Design()->DocumentHTML().contains("<meta", Qt::CaseInsensitive));
}

// The tree window opens on the current page. Its OK button releases the document, so the shared
// window's tree is empty afterwards.
TEST_F(MetaFormCommandsTest, TheTreeWindowShowsThePageAndClosesWithOK) {
    Load("<p id=p>x</p>");
    WithDialog<TFormDOMTreeView>(
        [](TFormDOMTreeView& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Document Tree");
            EXPECT_EQ(dialog.Tree()->topLevelItem(0)->text(0), "HTML");
            EXPECT_TRUE(dialog.TextBox(TFormDOMTreeView::OuterHTML)->toPlainText().startsWith("<html>"));
            dialog.findChild<QPushButton*>("ButtonOK")->click();
        },
        [&] { Run("MIDOMTreeExplorer"); });
    EXPECT_EQ(DocumentTreeWindow().Tree()->topLevelItemCount(), 0);  // the page is let go
}

// Element Properties from the selection, walking up to the form when the text inside it is selected.
TEST_F(MetaFormCommandsTest, ElementPropertiesOpensEachFormFieldDialog) {
    Load(
        "<form id=f><p id=p>text</p><input id=text type=text><input id=pass type=password>"
        "<input id=box type=checkbox><input id=sub type=submit><textarea id=area>t</textarea>"
        "<select id=list><option>o</option></select></form>");
    // control tells whether the element is selected as a control by mouse clicks or by a text
    // range inside it.
    struct Case {
        const char* id;
        bool control;
        const char* caption;
    };
    // Selecting text in the paragraph walks up to the form. A checkbox and a submit button both
    // open the generic input dialog.
    const Case cases[] = {{"p", false, "Form Properties"},       {"text", true, "Text Properties"},
                          {"pass", true, "Password Properties"}, {"box", true, "Input Properties"},
                          {"sub", true, "Input Properties"},     {"area", true, "Text Area Properties"},
                          {"list", true, "Selection Properties"}};
    // Each case selects its element, runs Element Properties, checks the caption and cancels, so
    // the next case starts with no dialog open.
    for (const Case& c : cases) {
        if (c.control)
            SelectControl(c.id);
        else
            SelectText(c.id, 1, 2);
        WithDialog<TPropertyDialog>(
            [&c](TPropertyDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), c.caption) << c.id;
                dialog.CancelButton()->click();
            },
            [&] { Run("MenuItemElementProperties"); });
    }
}

}  // namespace
}  // namespace plovane
