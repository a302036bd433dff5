/*
 * Tests TFormDOMBody, the body-properties dialog, on a live page from PageFixture. The tests check
 * that fields are filled from the body's attributes as written and that Apply writes them in a
 * fixed order, where an empty field removes its attribute. They also cover OK, Cancel and Apply
 * when the dialog is opened from the menu or by EditBodyProperties, and how a failing write is
 * reported. The rest covers colour fields, which upper-case their input, and the picture picker,
 * which writes paths relative to the page. WatchWrites and Writes record each attribute mutation
 * through a MutationObserver injected with Js.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UnitDOMBody.h"
#include "dom/QelDOMTools.h"
#include "page/ElementDialogs.h"
#include "platform/Errors.h"
#include "support/ScopedState.h"
#include "tests/dialogs/PageFixture.h"

namespace plovane {
namespace {

using test::PageFixture;

// kFields and kAttributes are parallel: the field at index i edits the attribute at index i.
const char* const kFields[] = {"EditBackground",  "EditBgColor",     "EditText",       "EditLink",
                               "EditVLink",       "EditALink",       "EditLeftMargin", "EditTopMargin",
                               "EditRightMargin", "EditBottomMargin"};
const char* const kAttributes[] = {"background", "bgColor",    "text",      "link",        "vLink",
                                   "aLink",      "leftMargin", "topMargin", "rightMargin", "bottomMargin"};

class BodyDialogTest : public PageFixture {
protected:
    QLineEdit* Field(TFormDOMBody& dialog, const char* name) {
        auto* field = dialog.findChild<QLineEdit*>(name);
        // A missing field is reported with its object name.
        EXPECT_TRUE(field) << name;
        return field;
    }
    // The attribute names the page saw change, in order, since WatchWrites.
    void WatchWrites() {
        // The script ends with '' so that it evaluates to a plain string rather than the observer.
        Js("window.writes = []; window.watch = new MutationObserver(function (list) {"
           " for (const r of list) window.writes.push(r.attributeName); });"
           " window.watch.observe(document.body, {attributes: true}); ''");
    }
    QStringList Writes() {
        // Observer callbacks run later, so takeRecords collects the mutations still pending from a
        // synchronous Apply before the names are joined; SkipEmptyParts turns an empty join into
        // an empty list.
        return Js("for (const r of window.watch.takeRecords()) window.writes.push(r.attributeName);"
                  " window.writes.join(',')")
            .toString()
            .split(',', Qt::SkipEmptyParts);
    }
};

TEST_F(BodyDialogTest, FillsEachFieldFromItsAttributeAsWritten) {
    Load("<p>x</p>",
         "background='pics/back.gif' bgcolor='#ffffff' text=red link=#0000FF vlink=800080 "
         "leftmargin=10 topmargin=0 bottommargin=3");
    TFormDOMBody dialog(Body());
    dialog.Fill();
    // Values are kept as the page wrote them ("#ffffff", "800080"); absent attributes (aLink,
    // rightMargin) give empty fields.
    const char* const expected[] = {
        "pics/back.gif", "#ffffff", "red", "#0000FF", "800080", "", "10", "0", "", "3"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Field(dialog, kFields[i])->text(), expected[i]) << kFields[i];
    EXPECT_EQ(dialog.windowTitle(), "Body Properties");
}

TEST_F(BodyDialogTest, ApplyWritesEveryFieldInItsOrderAndAnEmptyFieldRemovesTheAttribute) {
    Load("<p>x</p>", "bgcolor=#ffffff alink=red");
    TFormDOMBody dialog(Body());
    dialog.Fill();
    const char* const values[] = {"a.gif", "", "00FF00", "0000FF", "800080", "FF0000", "1", "2", "3", "4"};
    for (int i = 0; i < 10; ++i) Field(dialog, kFields[i])->setText(values[i]);
    WatchWrites();
    dialog.Apply();
    // The empty bgColor field must remove the attribute instead of setting it to empty text.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetAttr(Body(), kAttributes[i]), values[i]) << kAttributes[i];
    EXPECT_FALSE(Js("document.body.hasAttribute('bgcolor')").toBool());
    // The expected order writes alink before vlink, unlike the field order, and the bgcolor
    // removal counts as a write.
    EXPECT_EQ(Writes(), QStringList({"background", "bgcolor", "text", "link", "alink", "vlink", "leftmargin",
                                     "topmargin", "rightmargin", "bottommargin"}));
}

TEST_F(BodyDialogTest, OKWritesAfterClosingCancelWritesNothingAndAnEarlierApplyStays) {
    struct Case {
        const char* name;
        const char* finalButton;
        bool applyFirst;
        bool expectOK;
        const char* expectedColour;
    };
    const Case cases[] = {
        {"OK", "ButtonOK", false, true, "00FF00"},
        {"Cancel", "ButtonCancel", false, false, "#ffffff"},
        {"Apply then Cancel", "ButtonCancel", true, false, "00FF00"},
    };
    for (const Case& c : cases) {
        Load("<p>x</p>", "bgcolor=#ffffff");
        // ok starts as the opposite of the expectation, so the check fails unless the run sets it.
        bool ok = !c.expectOK;
        WithDialog<TFormDOMBody>(
            [&](TFormDOMBody& dialog) {
                Field(dialog, "EditBgColor")->setText("00FF00");
                if (c.applyFirst) dialog.ApplyButton()->click();
                dialog.findChild<QPushButton*>(c.finalButton)->click();
            },
            [&] {
                if (c.applyFirst) {
                    // Apply followed by Cancel must report false yet keep the applied colour.
                    ok = EditBodyProperties(Body());
                } else {  // the Edit menu's item
                    // The menu command returns nothing, so success is read from whether the colour
                    // changed.
                    Run("MIHTMLBodyProperties");
                    ok = GetAttr(Body(), "bgColor") != "#ffffff";
                }
            });
        EXPECT_EQ(ok, c.expectOK) << c.name;
        EXPECT_EQ(GetAttr(Body(), "bgColor"), c.expectedColour) << c.name;
    }
}

TEST_F(BodyDialogTest, AFailingWriteKeepsTheFieldsWrittenBeforeItAndShowsTheMessage) {
    Load("<p>x</p>");
    QStringList shown;
    const test::ScopedErrorHandler handler([&](const QString& text) { shown << text; });
    // The page's setAttribute throws for "link" in any letter case and passes every other name
    // through.
    Js("document.body.setAttribute = function (name, value) {"
       " if (name.toLowerCase() === 'link') throw new Error('The link colour is refused.');"
       " return Element.prototype.setAttribute.call(this, name, value); }; ''");
    WithDialog<TFormDOMBody>(
        [&](TFormDOMBody& dialog) {
            for (const char* name : kFields) Field(dialog, name)->setText("5");
            dialog.ApplyButton()->click();
        },
        [&] {
            // The Element menu runs the registered dialog as the Properties command does.
            RunCommand([&] { FindElementDialog("BODY")(*Page, Body()); });
        });
    // Exactly one message is expected; attributes before link keep "5", while link and the later
    // aLink stay unwritten, so the write stops at the first failure.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("The link colour is refused.")) << shown.first().toStdString();
    EXPECT_EQ(GetAttr(Body(), "background"), "5");
    EXPECT_EQ(GetAttr(Body(), "bgColor"), "5");
    EXPECT_EQ(GetAttr(Body(), "text"), "5");
    EXPECT_EQ(GetAttr(Body(), "link"), "");
    EXPECT_EQ(GetAttr(Body(), "aLink"), "");
}

TEST_F(BodyDialogTest, ColourFieldsShowTypedAndPickedColoursInUpperCase) {
    Load("<p>x</p>", "text=#ff0000");
    TFormDOMBody dialog(Body());
    dialog.show();
    dialog.Fill();
    QLineEdit* text = Field(dialog, "EditText");
    EXPECT_EQ(text->text(), "#ff0000");  // as the page has it
    // Picks are queued: the first returns orange and the second is cancelled.
    Prompter->Colors = {QColor(255, 128, 0), std::nullopt};
    dialog.findChild<QPushButton*>("ButtonText")->click();
    // A picked colour is shown as six upper-case hex digits without "#": 255, 128, 0 becomes
    // FF8000.
    EXPECT_EQ(text->text(), "FF8000");
    dialog.findChild<QPushButton*>("ButtonText")->click();  // cancelled
    EXPECT_EQ(text->text(), "FF8000");
    QLineEdit* link = Field(dialog, "EditLink");
    link->setFocus();
    // Typed lower-case hex is shown in upper case.
    QTest::keyClicks(link, "a0b0c0");
    EXPECT_EQ(link->text(), "A0B0C0");
}

struct PictureCase {
    const char* name;
    const char* page;      // relative to the temporary folder; "" for a page without a file
    const char* picture;   // relative to the temporary folder
    const char* expected;  // "ABS:" + the picture's absolute path, encoded
};

// A page without a file gets the absolute picture path with spaces written as %20. A page with a
// file gets a path relative to its folder, URL-encoded, so "a b#1.png" becomes "a%20b%231.png".
TEST_F(BodyDialogTest, APickedPictureIsWrittenRelativeToThePageFolder) {
    const PictureCase cases[] = {
        {"page without a file", "", "pics/back.png", "ABS:pics/back.png"},
        {"own folder", "site/page.htm", "site/back.png", "back.png"},
        {"sub-folder", "site/page.htm", "site/pics/back.png", "pics/back.png"},
        {"odd folder name", "site (1)+b/page.htm", "site (1)+b/img/a b#1.png", "img/a%20b%231.png"},
    };
    for (const PictureCase& c : cases) {  // the page without a file first: a loaded page keeps its file
        if (*c.page)
            LoadFile(c.page, "<p>x</p>");
        else
            Load("<p>x</p>");
        const QString picture = Places.Folder().Write(c.picture, "not read");
        TFormDOMBody dialog(Body());
        dialog.Fill();
        Prompter->Files = {picture};
        dialog.findChild<QPushButton*>("ButtonBackground")->click();
        QString expected = c.expected;
        // Only spaces are encoded in the expected absolute path.
        if (expected.startsWith("ABS:")) expected = Places.Folder().Path(expected.mid(4)).replace(" ", "%20");
        EXPECT_EQ(Field(dialog, "EditBackground")->text(), expected) << c.name;
        // Opened again, the dialog starts at the file the field names.
        Prompter->Files = {std::nullopt};
        // The second pick is cancelled; its request must start at the folder and file that the
        // field names.
        dialog.findChild<QPushButton*>("ButtonBackground")->click();
        ASSERT_FALSE(Prompter->FileRequests.empty());
        const FileDialogRequest& request = Prompter->FileRequests.back();
        EXPECT_EQ(QDir(request.folder).filePath(request.fileName), picture) << c.name;
        // The first filter lists the picture types, and the last one accepts all files.
        EXPECT_TRUE(request.filters.first().startsWith("All Pictures (")) << c.name;
        EXPECT_EQ(request.filters.last(), "All Files (*)") << c.name;
        Prompter->FileRequests.clear();
    }
}

}  // namespace
}  // namespace plovane
