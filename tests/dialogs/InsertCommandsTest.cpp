/*
 * Tests for the Insert menu commands, run by action name on a page loaded through PageFixture.
 * Each command is checked against a CSS selector for what it adds. The page starts with a caret, a
 * text selection or a selected image, which separates commands that replace the selection from
 * those that place an element after it. File choices, yes/no answers and typed input come from
 * queues on Prompter, and every message shown is logged there for the checks. Separate tests cover
 * escaping of file names, comment text, markup and map-free helpers such as CommentMarkup and
 * ClassIdText, plus the menus' captions and order.
 */
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <tuple>

#include "dialogs/UnitDOMComment.h"
#include "dialogs/UnitEditMarkup.h"
#include "dialogs/UnitSelectActiveX.h"
#include "page/ElementInsertion.h"
#include "tests/dialogs/PageFixture.h"

namespace plovane {
namespace {

using test::PageFixture;

// Paragraph p holds the text for caret and text selections, q holds image i for control selection,
// and r is spare text for the link test.
const char* const kPage =
    "<p id=p>some text here</p><p id=q><img id=i src=a.gif width=20 height=20></p><p id=r>end</p>";

// Paste replaces what is selected, while After leaves the selection in place.
enum class How { Paste, After };

struct InsertCase {
    const char* item;
    const char* selector;  // what the command puts in the body
    How how;
    const char* file = nullptr;  // the file chosen in the open dialog, relative to the page's folder
};

// Rows that name a file also queue that file in the open dialog. Applets, plug-ins and external
// scripts go After, and every other command pastes.
const InsertCase kInsertCases[] = {
    {"MIInsertImage", "img[src='pics/b.png']", How::Paste, "pics/b.png"},
    {"MIInsertLineBreak", "br", How::Paste},
    {"MIInsertFullLineBreak", "br[clear=all]", How::Paste},
    {"MIInsertHorizontalRule", "hr", How::Paste},
    {"MIInsertLinktoFile", "a[href='docs/c.txt']", How::Paste, "docs/c.txt"},
    {"MIInsertApplet", "applet[code='Clock.class'][width='100'][height='100'][align=bottom]", How::After,
     "Clock.class"},
    {"MIInsertPlugin", "embed[src='m.mid'][width='100'][height='100']", How::After, "m.mid"},
    {"MIInsertIFrame", "iframe", How::Paste},
    {"MIDIVElement", "div", How::Paste},
    {"MIInsertMarquee", "marquee", How::Paste},
    {"MIInsertExternalScript", "script[language=JavaScript][src$='/lib.js']", How::After, "lib.js"},
    {"MIInsertForm", "form[action='default.cgi'][method=POST] > br", How::Paste},
    {"MIInsertFieldset", "fieldset", How::Paste},
    {"MISubmitButton", "input[type=submit][value='Submit Query']", How::Paste},
    {"MIResetButton", "input[type=reset][value=Reset]", How::Paste},
    {"MIRadioButton", "input[type=radio]", How::Paste},
    {"MICheckBox", "input[type=checkbox]", How::Paste},
    {"MITextField", "input[value='Text Field']", How::Paste},
    {"MITextArea", "textarea", How::Paste},
    {"MIPasswordField", "input[type=password]", How::Paste},
    {"MISelectDropDown", "select:not([multiple]) > option[value='2']", How::Paste},
    {"MISelectListBox", "select[multiple] > option[value='2']", How::Paste},
    {"MIFileUploadField", "input[type=file]", How::Paste},
};

class InsertCommandsTest : public PageFixture {
protected:
    // The selector sits inside a double-quoted JavaScript string, so selectors passed here use
    // only single quotes.
    bool Has(const QString& selector) {
        return Js(QString("!!document.body.querySelector(\"%1\")").arg(selector)).toBool();
    }
    // "caret" collapses the selection at offset 4 of p, "text" selects its first four characters,
    // "some", and "image" selects img i as a control. Any other text leaves the selection as it
    // was.
    void Select(const QString& selection) {
        if (selection == "caret") SelectText("p", 4, 4);
        if (selection == "text") SelectText("p", 0, 4);
        if (selection == "image") SelectControl("i");
    }
};

// A paste goes in at the selection and replaces what is selected; an element put after the current
// element leaves the selection as it was.
TEST_F(InsertCommandsTest, EachInsertCommandOnACaretATextSelectionAndASelectedImage) {
    // Giving the page a file once means every later Load keeps it, so chosen files get addresses
    // relative to site/.
    LoadFile("site/page.htm", kPage);  // the page keeps its file when its text is replaced
    for (const char* selection : {"caret", "text", "image"}) {
        for (const InsertCase& c : kInsertCases) {
            SCOPED_TRACE(std::string(c.item) + " on " + selection);
            Load(kPage);
            Select(selection);
            if (c.file) Prompter->Files = {Places.Folder().Path(QString("site/") + c.file)};
            Run(c.item);
            EXPECT_TRUE(Has(c.selector)) << BodyHtml().toStdString();
            // Each command that asks for a file must use the one queued for it, and no command may
            // take a file it was not given.
            EXPECT_TRUE(Prompter->Files.empty());
            const bool pasted = c.how == How::Paste;
            // With "some" selected, a paste removes that text and an After insert keeps it. The
            // guard covers a p that is no longer found.
            if (QString(selection) == "text") {
                EXPECT_EQ(Js("document.getElementById('p') ? document.getElementById('p').textContent : ''")
                              .toString()
                              .contains("some"),
                          !pasted);
            }
            // A selected image is replaced by a paste but kept by an After insert.
            if (QString(selection) == "image") {
                EXPECT_EQ(Has("#i"), !pasted) << BodyHtml().toStdString();
            }
            // No information message may appear, since that is how a refused paste is reported.
            EXPECT_TRUE(Prompter->Texts("information").isEmpty())
                << Prompter->Texts().join('|').toStdString();
            Prompter->Log.clear();
        }
    }
}

TEST_F(InsertCommandsTest, CancellingTheFileDialogInsertsNothing) {
    for (const char* item : {"MIInsertImage", "MIInsertLinktoFile", "MIInsertApplet", "MIInsertPlugin",
                             "MIInsertExternalScript"}) {
        Load(kPage);
        const QString before = BodyHtml();
        SelectText("p", 4, 4);
        // A nullopt in the file queue acts as a cancelled open dialog.
        Prompter->Files = {std::nullopt};
        Run(item);
        EXPECT_EQ(BodyHtml(), before) << item;
    }
}

// Names that hold markup or address characters go in escaped and still name the file.
TEST_F(InsertCommandsTest, OddFileNamesInsertWorkingAddresses) {
    const QString name = "a \"b\" & <c> #1 50%.png";
    // Space, '#' and '%' are percent-escaped to %20, %23 and %25. The quotes, '&' and angle
    // brackets stay as they are in the attribute value, which getAttribute returns unescaped.
    const QString address = "pics/a%20\"b\"%20&%20<c>%20%231%2050%25.png";
    LoadFile("site/page.htm", kPage);
    SelectText("p", 4, 4);
    Prompter->Files = {Places.Folder().Write("site/pics/" + name, "x")};
    Run("MIInsertImage");
    EXPECT_EQ(Js("document.images.length").toInt(), 2);
    EXPECT_EQ(Js("document.querySelector('img:not(#i)').getAttribute('src')").toString(), address);
    // The escaped address must still resolve, after decoding, to the very file that was written.
    EXPECT_EQ(
        Js("decodeURIComponent(new URL(document.querySelector('img:not(#i)').src).pathname)").toString(),
        Places.Folder().Path("site/pics/" + name));
    SelectText("r", 1, 1);
    Prompter->Files = {Places.Folder().Path("site/pics/" + name)};
    Run("MIInsertLinktoFile");
    EXPECT_EQ(Js("document.links[0].getAttribute('href')").toString(), address);
    EXPECT_EQ(Js("document.links[0].textContent").toString(), name);
    // The link is pasted at offset 1 of "end", and its text is the plain file name.
    EXPECT_EQ(Js("document.getElementById('r').textContent").toString(), "e" + name + "nd");
}

TEST_F(InsertCommandsTest, APageWithoutAFileGetsAbsoluteAddresses) {
    Load(kPage);
    SelectText("p", 4, 4);
    const QString file = Places.Folder().Write("pics/b.png", "x");
    Prompter->Files = {file};
    Run("MIInsertImage");
    // Without a page file there is no folder to be relative to, so src is the full path as chosen.
    EXPECT_EQ(Js("document.querySelector('img:not(#i)').getAttribute('src')").toString(), file);
}

TEST_F(InsertCommandsTest, ACommentCannotEndEarlyAndAUsersTempTagStays) {
    Load("<p id=p>before<span id=TempTag>mine</span></p>");
    SelectText("p", 3, 3);
    WithDialog<TFormDOMComment>(
        [](TFormDOMComment& dialog) {
            dialog.findChild<QPlainTextEdit*>("MemoComment")->setPlainText("a -- b --> c ---");
            dialog.OKButton()->click();
        },
        [&] { Run("MIInsertComment"); });
    const QString html = Page->Design()->DocumentHTML();
    // Every pair of hyphens in the comment text is split by a space, so "-->" inside it cannot
    // close the comment early. The comment lands at offset 3 of "before".
    EXPECT_TRUE(html.contains("bef<!-- a - - b - -> c - - - -->ore")) << html.toStdString();
    EXPECT_EQ(Js("document.getElementById('TempTag').textContent").toString(), "mine");
    // The user's own span with id TempTag keeps its text, and it is the only span without
    // data-plovane-editor left in the page.
    EXPECT_EQ(Js("document.querySelectorAll('span:not([data-plovane-editor])').length").toInt(), 1);
    EXPECT_TRUE(Prompter->Texts().isEmpty()) << Prompter->Texts().join('|').toStdString();
}

TEST(CommentMarkupTest, NeverHoldsTwoHyphens) {
    // The text is wrapped in "<!-- " and " -->". Each hyphen that follows a hyphen is set off by a
    // space, so "--->" becomes "- - ->", while a lone hyphen as in "a-b" stays.
    const std::pair<const char*, const char*> cases[] = {{"plain", "<!-- plain -->"},
                                                         {"--", "<!-- - - -->"},
                                                         {"--->", "<!-- - - -> -->"},
                                                         {"a-b", "<!-- a-b -->"}};
    for (const auto& [text, markup] : cases) EXPECT_EQ(CommentMarkup(text), markup) << text;
}

TEST_F(InsertCommandsTest, AnAnchorProposesItsNameAndOnlyBlanksRemoveIt) {
    struct AnchorCase {
        const char* name;
        const char* body;
        const char* typed;  // nullptr: Cancel
        const char* proposed;
        const char* anchors;  // the names of the page's bookmarks afterwards
    };
    // InputValues records the name proposed in the prompt: empty in plain text, the anchor's name
    // inside an existing anchor. Input is trimmed, only blanks remove the anchor, and Cancel
    // changes nothing.
    const AnchorCase cases[] = {
        {"new", "<p id=p>some text</p>", "top", "", "top"},
        {"existing", "<p><a name=old id=p>anchor text</a></p>", "renamed", "old", "renamed"},
        {"blanks", "<p><a name=old id=p>anchor text</a></p>", "   ", "old", ""},
        {"trimmed", "<p id=p>some text</p>", "  mark ", "", "mark"},
        {"cancel", "<p><a name=old id=p>anchor text</a></p>", nullptr, "old", "old"},
    };
    for (const AnchorCase& c : cases) {
        Load(c.body);
        SelectText("p", 2, 2);
        Prompter->Inputs = {c.typed ? std::optional<QString>(c.typed) : std::nullopt};
        Prompter->InputValues.clear();
        Run("MIInsertAnchor");
        ASSERT_EQ(Prompter->InputValues.size(), 1) << c.name;
        EXPECT_EQ(Prompter->InputValues.first(), c.proposed) << c.name;
        EXPECT_EQ(Prompter->InputCaptions.last(), "Insert Anchor");
        EXPECT_EQ(
            Js("Array.from(document.querySelectorAll('a[name]')).map(a => a.name).join(',')").toString(),
            c.anchors)
            << c.name;
    }
}

// Running a list command twice creates a one-item list and then removes it, keeping the
// paragraph's text.
TEST_F(InsertCommandsTest, TheListItemsSwitchAListOnAndOff) {
    for (const auto& [item, tag] :
         {std::pair{"MIInsertBulletList", "UL"}, std::pair{"MIInsertNumberedList", "OL"}}) {
        Load("<p id=p>some text</p>");
        SelectText("p", 2, 2);
        Run(item);
        EXPECT_EQ(Js(QString("document.querySelectorAll('%1 > li').length").arg(tag)).toInt(), 1) << item;
        Run(item);
        EXPECT_EQ(Js(QString("document.querySelectorAll('%1').length").arg(tag)).toInt(), 0) << item;
        EXPECT_TRUE(BodyHtml().contains("some text")) << item;
    }
}

// A selected picture must survive a list toggle: the list forms around the text.
TEST_F(InsertCommandsTest, AListToggleKeepsASelectedImage) {
    Load(kPage);
    SelectControl("i");
    Run("MIInsertBulletList");
    EXPECT_TRUE(Js("!!document.getElementById('i')").toBool());
}

TEST_F(InsertCommandsTest, EachVisitorScriptIsASwitchAskingBeforeItGoes) {
    // Each visitor script is inserted as a script whose id is its Identifier and whose text is a
    // newline followed by its Code. A second run asks before removing it: No keeps it, Yes removes
    // it, and both runs give the same prompt.
    for (const VisitorScript& script : VisitorScripts()) {
        Load("<p id=p>text</p>");
        SelectText("p", 1, 1);
        const QString count =
            QString("document.querySelectorAll(\"script[id='%1']\").length").arg(script.Identifier);
        Run(script.Name);
        EXPECT_EQ(Js(count).toInt(), 1) << script.Name;
        EXPECT_EQ(Js(QString("document.getElementById('%1').text").arg(script.Identifier)).toString(),
                  "\n" + QString(script.Code))
            << script.Name;
        Prompter->YesNo = {false};
        Run(script.Name);
        EXPECT_EQ(Js(count).toInt(), 1) << script.Name;
        Prompter->YesNo = {true};
        Run(script.Name);
        EXPECT_EQ(Js(count).toInt(), 0) << script.Name;
        EXPECT_EQ(
            Prompter->Texts("yesno"),
            QStringList(2, "This script is already contained in the page. Would you like to remove it?"));
        Prompter->Log.clear();
    }
}

// Nothing runs an applet or a plug-in here: each shows as a box of its size that a click selects,
// and nothing of the box reaches the saved page.
TEST_F(InsertCommandsTest, AppletsAndPluginsShowAsSelectableBoxesOnlyInTheEditor) {
    Load(
        "<p>a<applet id=a code=Clock.class width=120 height=60></applet>"
        "<embed id=e src=m.mid width=80 height=40><object id=o classid='clsid:x' width=50 "
        "height=30></object></p>");
    // The boxes take their sizes from the width and height attributes, and a click on one selects
    // it as a control.
    const std::tuple<const char*, int, int> boxes[] = {{"a", 120, 60}, {"e", 80, 40}, {"o", 50, 30}};
    for (const auto& [id, width, height] : boxes) {
        const QString box = QString("document.getElementById('%1').getBoundingClientRect()").arg(id);
        EXPECT_EQ(Js(box + ".width").toInt(), width) << id;
        EXPECT_EQ(Js(box + ".height").toInt(), height) << id;
        SelectControl(id);
        EXPECT_EQ(Document().Ref("selection").Text("type"), "Control") << id;
    }
    // The box follows later changes to the attribute. The saved markup must hold no "dashed" and
    // no "style" from the editor-only display.
    Js("document.getElementById('a').setAttribute('width', '30'); ''");
    EXPECT_EQ(Js("document.getElementById('a').getBoundingClientRect().width").toInt(), 30);
    const QString html = Page->Design()->DocumentHTML();
    EXPECT_FALSE(html.contains("dashed") || html.contains("style")) << html.toStdString();
}

TEST_F(InsertCommandsTest, TheActiveXChooserTakesATypedClassIdentifier) {
    Load(kPage);
    SelectText("p", 4, 4);
    WithDialog<TFormSelectActiveX>(
        [](TFormSelectActiveX& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Insert ActiveX Control");
            // A text that is not a GUID disables OK. A lower-case GUID in braces is accepted and
            // stored upper-case after "clsid:", with a default size of 564 x 308.
            auto* id = dialog.findChild<QLineEdit*>("EditClassId");
            id->setText("not a guid");
            EXPECT_FALSE(dialog.OKButton()->isEnabled());
            id->setText("{d27cdb6e-ae6d-11cf-96b8-444553540000}");
            EXPECT_TRUE(dialog.OKButton()->isEnabled());
            dialog.OKButton()->click();
        },
        [&] { Run("MIInsertActiveX"); });
    EXPECT_TRUE(
        Has("object[classid='clsid:D27CDB6E-AE6D-11CF-96B8-444553540000'][width='564'][height='308']"))
        << BodyHtml().toStdString();
}

TEST(ClassIdTextTest, AcceptsOnlyGuids) {
    // ClassIdText trims the text, drops a matched pair of braces and upper-cases it. It returns an
    // empty string for a short GUID, missing hyphens, an unmatched brace, a non-hex digit or empty
    // input.
    const std::pair<const char*, const char*> cases[] = {
        {"D27CDB6E-AE6D-11CF-96B8-444553540000", "D27CDB6E-AE6D-11CF-96B8-444553540000"},
        {" {d27cdb6e-ae6d-11cf-96b8-444553540000} ", "D27CDB6E-AE6D-11CF-96B8-444553540000"},
        {"d27cdb6e-ae6d-11cf-96b8-44455354000", ""},
        {"d27cdb6eae6d11cf96b8444553540000", ""},
        {"{d27cdb6e-ae6d-11cf-96b8-444553540000", ""},
        {"x27cdb6e-ae6d-11cf-96b8-444553540000", ""},
        {"", ""}};
    for (const auto& [text, id] : cases) EXPECT_EQ(ClassIdText(text), id) << text;
}

TEST_F(InsertCommandsTest, HTMLMarkupIsPastedAsTypedOnlyOnOK) {
    for (const bool ok : {false, true}) {
        Load(kPage);
        SelectText("p", 4, 4);
        WithDialog<TFormEditMarkup>(
            [ok](TFormEditMarkup& dialog) {
                dialog.findChild<QPlainTextEdit*>("MemoMarkup")->setPlainText("<b id=typed>bold</b>");
                (ok ? dialog.OKButton() : dialog.CancelButton())->click();
            },
            [&] { Run("MIInsertHTMLMarkup"); });
        // The typed markup appears only after OK.
        EXPECT_EQ(Has("b#typed"), ok);
    }
}

TEST_F(InsertCommandsTest, TimeAndDatePastesTheLongDateAndTime) {
    Load(kPage);
    SelectText("p", 4, 4);
    Run("MITimeDate");
    const QString text = Js("document.getElementById('p').textContent").toString();
    // The long date of the current locale is pasted right after "some", followed by a space and
    // the time.
    EXPECT_TRUE(text.startsWith("some" + QLocale().toString(QDate::currentDate(), QLocale::LongFormat) + " "))
        << text.toStdString();
}

TEST_F(InsertCommandsTest, ARefusedPasteSaysSo) {
    // The paragraph cannot be edited, so the paste is refused and reported once as information.
    Load("<p id=p contenteditable=false>locked</p>");
    SelectText("p", 2, 2);
    Run("MIInsertHorizontalRule");
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList("Can not paste HTML code into the current location."));
    EXPECT_FALSE(Has("hr"));
}

TEST_F(InsertCommandsTest, TheMenusListTheirItemsInOrder) {
    const auto captions = [this](const char* menu) {
        QStringList texts;
        // Separators are skipped, so only captions are compared and counted.
        for (QAction* action : Page->findChild<QMenu*>(menu)->actions())
            if (!action->isSeparator()) texts << action->text();
        return texts;
    };
    EXPECT_EQ(
        captions("MIInsert"),
        QStringList({"&Image...", "Line Brea&k", "Full Line Break", "Horizontal &Rule", "&Bulleted List",
                     "&Numbered List", "&Anchor...", "Hyper&link...", "Link to File...", "Java &Applet...",
                     "Embedded &Plugin...", "Active&X Control...", "I&Frame", "DIV Element", "&Table...",
                     "&Marquee", "&Comment...", "&JavaScript", "&HTML Markup..."}));
    EXPECT_EQ(captions("MIJavaScript"),
              QStringList({"Internal &Script...", "External Scri&pt...", "Visitor Access"}));
    // "&&" in an action's text stands for a single displayed '&', not a mnemonic.
    EXPECT_EQ(captions("MIVisitorAccess"), QStringList({"Disable Right Clicking", "Disable HTML Selection",
                                                        "Disable Drag && Drop", "Disable Statusbar"}));
    EXPECT_EQ(captions("MIForm").size(), 12);
    EXPECT_EQ(Page->findChild<QAction*>("MIInsertHyperlink")->shortcut().toString(), "Ctrl+L");
}

}  // namespace
}  // namespace plovane
