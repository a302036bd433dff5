/*
 * Tests the META, document information, link and document tree dialogs on a page set up by the
 * DesignPageTest fixture. The tests build a page, construct the dialog on its document, call Fill
 * to load the widgets, change fields found by object name, then call Apply and read the document
 * back through the DOM. Fill has to come before any field is read, and Apply is what writes to the
 * page. MetaList and AllNodes flatten the document's METAs and the tree widget's items into lists,
 * so a whole order can be checked in one expectation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "DesignPage.h"
#include "dialogs/UnitDOMInformation.h"
#include "dialogs/UnitDOMLinks.h"
#include "dialogs/UnitDOMMeta.h"
#include "dialogs/UnitDOMTreeView.h"
#include "dom/QelDOMTools.h"
#include "platform/Application.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// The head's META elements in order, each as its key ("name" or "http-equiv") and content.
QStringList MetaList(const DomRef& document) {
    QStringList metas;
    const DomRef list = document.Call("getElementsByTagName", {"meta"}).ToRef();
    for (int i = 0; i < list.Get("length").ToInt(); ++i) {
        const DomRef meta = list.Call("item", {i}).ToRef();
        // A name attribute wins; http-equiv is read only when name comes back empty, so a META
        // carrying both is listed under its name.
        QString key = meta.Call("getAttribute", {"name", 2}).ToString();
        if (key.isEmpty()) key = meta.Call("getAttribute", {"http-equiv", 2}).ToString();
        // Only the key is lowered, so "KEYWORDS" and "Content-Type" compare as "keywords" and
        // "content-type", while the content keeps its case. For example, http-equiv="Content-Type"
        // content="text/html" becomes "content-type=text/html".
        metas << key.toLower() + "=" + meta.Call("getAttribute", {"content", 2}).ToString();
    }
    return metas;
}

// Finds a dialog widget by object name. A missing widget records a non-fatal failure that names
// it, and the null pointer is still returned to the caller.
template <typename T>
T* Field(const QWidget& dialog, const char* name) {
    T* field = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

class MetaDialogTest : public test::DesignPageTest {};

// Fill merges both keywords METAs whatever the case of their name and trims blanks, so " one, two"
// plus "three" gives one, two, three. The two author METAs join as "a1,a2", and a missing
// description gets the default text.
TEST_F(MetaDialogTest, MergesKeywordsRemovesClearedFieldsAndWritesInItsOrder) {
    const DomRef doc = SetBody(
        "<p>x</p>",
        "<title>Home</title><meta name=keywords content=\" one, two\"><meta name=KEYWORDS content=three>"
        "<meta name=author content=a1><meta name=author content=a2>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
        "<meta name=rating content=General>");
    TFormDOMMeta dialog(doc);
    dialog.Fill();
    EXPECT_EQ(dialog.Keywords(), QStringList({"one", "two", "three"}));
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditTitle")->text(), "Home");
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditAuthor")->text(), "a1,a2");
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditHttpEquiv")->text(), "text/html; charset=iso-8859-1");
    EXPECT_EQ(Field<QPlainTextEdit>(dialog, "MemoDescription")->toPlainText(),
              "Created with " + ApplicationTitle());

    // An emptied author field removes both author METAs rather than writing an empty one: the
    // expected list has no author entry.
    Field<QLineEdit>(dialog, "EditAuthor")->clear();
    Field<QLineEdit>(dialog, "EditHttpEquiv")->setText("text/html; charset=utf-8");
    // Content-type comes first because it is changed in place. Keywords, title, rating and
    // description follow in the dialog's order, and generator comes last.
    dialog.Apply();
    // The content-type META keeps its place (first), changed rather than doubled; the others are
    // appended in the dialog's order, the generator last.
    EXPECT_EQ(MetaList(doc),
              QStringList({"content-type=text/html; charset=utf-8", "keywords=one,two,three", "title=Home",
                           "rating=General", "description=Created with " + ApplicationTitle(),
                           "generator=" + ApplicationTitle()}));
}

// Accepting an unchanged dialog adds title, description and generator METAs the first time. The
// second run must find them and write the same list again, with no duplicates.
TEST_F(MetaDialogTest, OKWithoutChangeWritesTheDefaultsOnceAndThenNothingNew) {
    const DomRef doc = SetBody("<p>x</p>", "<title>Plain</title>");
    // Each run builds a fresh dialog, so the second Fill reads what the first Apply wrote.
    const auto okWithoutChange = [&] {
        TFormDOMMeta dialog(doc);
        dialog.Fill();
        dialog.Apply();
    };
    okWithoutChange();
    const QStringList first = MetaList(doc);
    EXPECT_EQ(first, QStringList({"title=Plain", "description=Created with " + ApplicationTitle(),
                                  "generator=" + ApplicationTitle()}));
    okWithoutChange();
    EXPECT_EQ(MetaList(doc), first);
    // The title META is written from the title element, and writing it must leave that element's
    // text as it was.
    EXPECT_EQ(doc.Text("title"), "Plain");
}

TEST_F(MetaDialogTest, ANewContentTypeGoesFirstInTheHead) {
    const DomRef doc = SetBody("<p>x</p>", "<title>T</title><meta name=author content=me>");
    TFormDOMMeta dialog(doc);
    dialog.Fill();
    Field<QLineEdit>(dialog, "EditHttpEquiv")->setText("text/html; charset=utf-8");
    dialog.Apply();
    // Head() is compared case-insensitively, so the check does not depend on the case the
    // serializer gives the tag and attribute names. The new META must come before the existing
    // title and author.
    EXPECT_TRUE(Head().startsWith("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">",
                                  Qt::CaseInsensitive))
        << Head().toStdString();
}

TEST_F(MetaDialogTest, KeywordEditsTrimAndEnterEndsTheEditNotTheDialog) {
    const DomRef doc = SetBody("<p>x</p>", "<meta name=keywords content=\"a,b,c\">");
    TFormDOMMeta dialog(doc);
    dialog.Fill();
    // The dialog is shown on tab 1 and waited for, because the inline keyword editor can only take
    // focus in an exposed window.
    dialog.show();
    dialog.Tabs()->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // NewKeyword adds a "New Keyword" item and opens its editor. While it edits, OK stops being
    // the default button, so Return reaches the editor.
    dialog.NewKeyword();
    EXPECT_FALSE(dialog.OKButton()->isDefault());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "New Keyword");
    editor->setText("  fresh  ");
    // Return ends the edit, which trims "  fresh  " to "fresh". The dialog stays open and OK is
    // the default button again.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the edit ends through a queued call
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.OKButton()->isDefault());
    EXPECT_EQ(dialog.Keywords(), QStringList({"a", "b", "c", "fresh"}));

    auto* list = Field<QTreeWidget>(dialog, "ListViewKeywords");
    list->clearSelection();
    // Rows 0 and 2 are "a" and "c", so removing the selection leaves "b" and "fresh".
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    dialog.RemoveKeywords();
    EXPECT_EQ(dialog.Keywords(), QStringList({"b", "fresh"}));
    dialog.hide();
    dialog.Apply();
    // Apply writes the remaining keywords as one comma-joined content.
    EXPECT_TRUE(MetaList(doc).contains("keywords=b,fresh"));
}

class DocumentInformationTest : public test::DesignPageTest {};

TEST_F(DocumentInformationTest, ShowsTheLocalPathCountersAndLocalPictureBytes) {
    // The picture is saved as a real file, and its size is read back from disk because the PNG
    // encoder decides the byte count.
    const test::TempFolder folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.Path("pic.png")));
    const qint64 pictureBytes = QFileInfo(folder.Path("pic.png")).size();
    // '+' and a blank in the name: the path must show them as they are.
    const QString page = folder.Write(
        "my page+1 (a).htm",
        "<html><head><title>Info</title><script>var x;</script></head><body>"
        "<p>One two three. Four five.</p><img src=\"pic.png\"><img src=\"http://127.0.0.1:9/far.png\">"
        "<a href=\"a.htm\"></a><a href=\"b.htm\"></a><a name=\"c\"></a>"
        "<form><input></form></body></html>");
    // The page is loaded from a file, so the dialog has a local path to show and can find the
    // local picture.
    DesignLoadFile(Edit.get(), page);
    WaitUntilReady(Edit.get());

    TFormDOMInformation dialog(Document());
    dialog.Fill();
    const auto value = [&](const char* name) { return Field<QLineEdit>(dialog, name)->text(); };
    // The path is shown with native separators, and the '+', blanks and parentheses appear
    // unencoded.
    EXPECT_EQ(value("EditPathName"), QDir::toNativeSeparators(page));
    EXPECT_EQ(value("EditTitle"), "Info");
    // Both img elements count, the remote one included. Only the two anchors with href count as
    // links; the name anchor does not.
    EXPECT_EQ(value("EditImages"), "2");
    EXPECT_EQ(value("EditLinks"), "2");
    EXPECT_EQ(value("EditForms"), "1");
    EXPECT_EQ(value("EditScripts"), "1");
    EXPECT_EQ(value("EditApplets"), "0");
    // "One two three. Four five." gives 5 words and 2 sentences.
    EXPECT_EQ(value("EditWordCount"), "5");
    EXPECT_EQ(value("EditSentenceCount"), "2");
    // The total covers only the local pic.png; the remote image adds no bytes.
    EXPECT_EQ(value("EditTotalImageSize"), QString::number(pictureBytes) + " bytes");
    // The information dialog shows no Cancel button.
    EXPECT_TRUE(dialog.CancelButton()->isHidden());
}

class LinkEditorTest : public test::DesignPageTest {};

// Column 0 numbers rows from "1" and column 1 shows each href exactly as written, with no
// resolving. The name anchor gets no row.
TEST_F(LinkEditorTest, ShowsAddressesAsWrittenAndWritesEveryRow) {
    SetBody(
        "<a id=a href=\"rel/a.htm\">first</a> <a id=b href=\"http://example.org/\">second</a> "
        "<a name=anchor>no link</a>");
    TFormDOMLinks dialog(Document());
    dialog.Fill();
    QTableWidget* grid = dialog.Grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "1");
    EXPECT_EQ(grid->item(0, 1)->text(), "rel/a.htm");
    EXPECT_EQ(grid->item(1, 1)->text(), "http://example.org/");

    // Making a row current selects that link's text in the page, which is checked through the
    // selection's range.
    grid->setCurrentCell(1, 1);  // shows the link in the page
    EXPECT_EQ(Document().Ref("selection").Call("createRange").ToRef().Text("text"), "second");

    grid->item(0, 1)->setText("other.htm");
    grid->item(1, 1)->setText("");
    dialog.Apply();
    EXPECT_EQ(Outer("a"), "<a id=\"a\" href=\"other.htm\">first</a>");
    // An emptied address still writes href="", so the element stays a link.
    EXPECT_EQ(Outer("b"), "<a id=\"b\" href=\"\">second</a>");  // still a link
}

// With no links the grid keeps one blank row, and text typed into it changes nothing in the page.
TEST_F(LinkEditorTest, APageWithoutLinksShowsOneEmptyRowAndWritesNothing) {
    const DomRef doc = SetBody("<p>no links <a name=x>here</a></p>");
    const QString before = DesignGetHTML(Edit.get());
    TFormDOMLinks dialog(doc);
    dialog.Fill();
    ASSERT_EQ(dialog.Grid()->rowCount(), 1);
    EXPECT_EQ(dialog.Grid()->item(0, 1)->text(), "");
    dialog.Grid()->item(0, 1)->setText("typed.htm");
    dialog.Apply();
    EXPECT_EQ(DesignGetHTML(Edit.get()), before);
}

class DocumentTreeTest : public test::DesignPageTest {};

// Breadth-first walk from top-level item 0 only: each node is taken from the front and its
// children are queued at the back. This gives the order HTML, HEAD, BODY, TITLE, P, DIV, B, SPAN.
QList<QTreeWidgetItem*> AllNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    QList<QTreeWidgetItem*> todo = {tree->topLevelItem(0)};
    while (!todo.isEmpty()) {
        QTreeWidgetItem* node = todo.takeFirst();
        nodes << node;
        for (int i = 0; i < node->childCount(); ++i) todo << node->child(i);
    }
    return nodes;
}

// The comments before html and inside body get no nodes, so the tree has the single root HTML.
// Each node's UserRole data holds its element's sourceIndex, and ElementOf must return that
// element.
TEST_F(DocumentTreeTest, EveryNodeLeadsToItsOwnElementWithACommentBeforeHtml) {
    Set("<!-- before --><html><head><title>t</title></head><body><p id=p>Para <b>bold</b></p>"
        "<!-- inside --><div><span>s</span></div></body></html>");
    TFormDOMTreeView& window = DocumentTreeWindow();
    // DocumentTreeWindow returns the same window on every call.
    EXPECT_EQ(&window, &DocumentTreeWindow());  // one window, reused
    window.Load(Document());
    QTreeWidget* tree = window.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "HTML");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    QStringList tags;
    QTreeWidgetItem* bold = nullptr;
    for (QTreeWidgetItem* node : AllNodes(tree)) {
        const DomRef element = window.ElementOf(node);
        tags << node->text(0);
        // Every node that has children is loaded expanded.
        EXPECT_TRUE(node->isExpanded() || node->childCount() == 0) << node->text(0).toStdString();
        EXPECT_EQ(element.Text("tagName"), node->text(0));
        EXPECT_EQ(element.Get("sourceIndex").ToInt(), node->data(0, Qt::UserRole).toInt());
        if (node->text(0) == "B") bold = node;
    }
    EXPECT_EQ(tags, QStringList({"HTML", "HEAD", "BODY", "TITLE", "P", "DIV", "B", "SPAN"}));

    ASSERT_NE(bold, nullptr);
    // Making a node current fills the OuterHTML and InnerText boxes and selects its element in the
    // page.
    tree->setCurrentItem(bold);
    EXPECT_EQ(window.TextBox(TFormDOMTreeView::OuterHTML)->toPlainText(), "<b>bold</b>");
    EXPECT_EQ(window.TextBox(TFormDOMTreeView::InnerText)->toPlainText(), "bold");
    EXPECT_EQ(Document().Ref("selection").Call("createRange").ToRef().Text("text"), "bold");

    // Child 1 of HTML is BODY, since HEAD is child 0.
    QTreeWidgetItem* body = tree->topLevelItem(0)->child(1);
    tree->collapseItem(body);  // refused: the node is selected instead
    EXPECT_TRUE(body->isExpanded());
    EXPECT_EQ(tree->currentItem(), body);
    // Release lets go of the document and empties the tree.
    window.Release();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace plovane
