// The document's text survives the trips a page makes: file -> design view -> text -> design view
// -> file, without a character lost or reshaped on the way.
#include <QFile>

#include "EngineFixture.h"
#include "engine/QelDHTMLLib.h"
#include "support/TestPlaces.h"

namespace plovane::test {

namespace {

struct KeptCase {
    const char* name;
    const char* source;
    const char* kept;  // the part of DocumentHTML that must read as in the source
};

class KeptAsWrittenTest : public EngineTest, public ::testing::WithParamInterface<KeptCase> {};

// Both ways in: the file loaded from disk, and the same text assigned.
TEST_P(KeptAsWrittenTest, FromAFileAndFromText) {
    const KeptCase& c = GetParam();
    TempFolder folder;
    const QString file = folder.Write("page.htm", c.source);
    DesignLoadFile(&Edit(), file);
    const QString loaded = DesignGetHTML(&Edit());
    EXPECT_TRUE(loaded.contains(c.kept)) << qPrintable(loaded);

    DesignSetHTML(&Edit(), c.source, false);
    const QString assigned = DesignGetHTML(&Edit());
    EXPECT_EQ(assigned, loaded);
    DesignSetHTML(&Edit(), assigned, false);
    EXPECT_EQ(DesignGetHTML(&Edit()), assigned);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KeptAsWrittenTest,
    ::testing::Values(
        KeptCase{
            "XmlDeclaration",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
            "Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html "
            "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>x</p></body></"
            "html>",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE html PUBLIC"},
        KeptCase{"XmlDeclarationWithoutDoctype",
                 "\xEF\xBB\xBF<?xml version='1.0'?><html><body>x</body></html>",
                 "<?xml version='1.0'?>\r\n<html>"},
        KeptCase{"CommentLikeADeclarationStaysAComment", "<!--?xml x?--><html><body>x</body></html>",
                 "<!--?xml x?-->\r\n<html>"},
        KeptCase{"CarriageReturnInText", "<html><body><p>a&#13;b&#13;&#10;c</p></body></html>",
                 "<p>a&#13;b&#13;\nc</p>"},
        KeptCase{"CarriageReturnInAttribute", "<html><body><p title=\"a&#13;b\">x</p></body></html>",
                 "<p title=\"a&#13;b\">x</p>"},
        KeptCase{"LineFeedOpeningPre", "<html><body><pre>\n\nx</pre><textarea>\n\ny</textarea></body></html>",
                 "<pre>\n\nx</pre><textarea>\n\ny</textarea>"},
        KeptCase{"CarriageReturnInTextarea", "<html><body><textarea>a&#13;b</textarea></body></html>",
                 "<textarea>a&#13;b</textarea>"}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// Pages shaped like the ones people keep: each must come back from every trip unchanged.
class FixedPointTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FixedPointTest, EveryTripGivesTheSameText) {
    const QString file = SourceFile(QString("tests/engine/data/") + GetParam());
    ASSERT_TRUE(QFile::exists(file)) << qPrintable(file);
    DesignLoadFile(&Edit(), file);
    const QString loaded = DesignGetHTML(&Edit());

    // Design -> source -> design without typing, and DocumentHTML set to its own value.
    DesignSetHTML(&Edit(), loaded, false);
    const QString again = DesignGetHTML(&Edit());
    EXPECT_EQ(again, loaded);
    DesignSetHTML(&Edit(), again, false);
    EXPECT_EQ(DesignGetHTML(&Edit()), loaded);

    // The way to a caret deep in the page is written by the serializer itself: the same text.
    Js("(function () { const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
       " let last = null; for (let n = w.nextNode(); n; n = w.nextNode()) if (n.data.trim()) last = n;"
       " const r = document.createRange(); r.setStart(last, last.data.length >> 1); r.collapse(true);"
       " getSelection().removeAllRanges(); getSelection().addRange(r); return ''; })()");
    bool placed = false;
    const QString marked = Edit().DocumentHTMLWithCaretMarker(CaretMarker(loaded), &placed);
    EXPECT_TRUE(placed);
    EXPECT_EQ(QString(marked).remove(CaretMarker(loaded)), loaded);

    // Saved in its own charset and loaded again.
    TempFolder folder;
    const QString copy = folder.Path("copy.htm");
    DesignSaveFile(&Edit(), copy);
    DesignLoadFile(&Edit(), copy);
    EXPECT_EQ(DesignGetHTML(&Edit()), loaded);
}

INSTANTIATE_TEST_SUITE_P(Pages, FixedPointTest,
                         ::testing::Values("xhtml-declaration.htm", "html4-uppercase.htm", "tables.htm",
                                           "scripts-styles-comments.htm", "entities.htm", "latin1.htm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

}  // namespace plovane::test
