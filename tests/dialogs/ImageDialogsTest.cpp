/*
 * Tests for the image dialog, the image-map editor and the address editor, and for the pure
 * helpers beneath them. The helper tests call the helper functions directly with tables of inputs
 * and expected outputs. The dialog tests load a page through PageFixture and run a dialog, either
 * directly or through WithDialog. WithDialog drives the dialog from a callback while a second
 * callback runs the command that opens it. Map-editor tests share one editor from
 * ImageMapEditor(), so each test checks or forces that it ends empty and hidden. Image-dialog
 * tests rely on a 40 x 20 picture that SetUp writes under site/pics.
 */
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <optional>

#include "dialogs/UnitDOMImage.h"
#include "dialogs/UnitDOMMap.h"
#include "dialogs/UnitEditURL.h"
#include "platform/Errors.h"
#include "tests/dialogs/PageFixture.h"

namespace plovane {
namespace {

using test::PageFixture;

// ---- plain operations ------------------------------------------------------------------------

TEST(AddressEditorTest, ChoosingASchemeRewritesTheAddress) {
    // Each row is address, chosen scheme, expected address. "(other)" drops the scheme entirely,
    // "mailto:" and "news:" take no "//", and only the leading scheme is replaced, so "news:a:b"
    // keeps its inner colon.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://host/path", "ftp:", "ftp://host/path"}, {"http://host/path", "mailto:", "mailto:host/path"},
        {"http://host/path", "(other)", "host/path"},    {"mailto:me@host", "https:", "https://me@host"},
        {"file:/c/x.htm", "http:", "http://c/x.htm"},    {"host/path", "news:", "news:host/path"},
        {"news:a:b", "telnet:", "telnet:a:b"},
    };
    for (const auto& [address, scheme, rewritten] : cases)
        EXPECT_EQ(RewriteScheme(address, scheme), rewritten) << address << " " << scheme;
    // SchemeOfAddress ignores case and returns the lower-case scheme with its colon, or "(other)"
    // when the address starts with no known scheme.
    const std::pair<const char*, const char*> schemes[] = {
        {"HTTPS://x", "https:"}, {"http://x", "http:"}, {"Mailto:x", "mailto:"}, {"www.x.org", "(other)"}};
    for (const auto& [address, scheme] : schemes) EXPECT_EQ(SchemeOfAddress(address), scheme) << address;
}

// ReadMapArea turns an area's shape and coords into bounds, or into nothing for shapes it does not
// edit, and throws AbortCommand on coordinates it cannot read.
TEST(MapAreaTest, CoordinatesAreReadLeniently) {
    struct Case {
        const char* shape;
        const char* coords;
        std::optional<QRect> bounds;
    };
    // A rectangle's corner pair 10,10 and 60,40 gives QRect(10, 10, 50, 30) in either order. Runs
    // of spaces and commas count as one separator. A circle of centre 50,50 and radius 20 gives
    // the box from 30,30 of size 40. "poly" and "default" yield no area.
    const Case cases[] = {
        {"rect", "10, 10, 60, 40", QRect(10, 10, 50, 30)},
        {"RECT", " 10 10,,60 ,40 ", QRect(10, 10, 50, 30)},
        {"Rect", "60,40,10,10", QRect(10, 10, 50, 30)},
        {"circle", "50,50,20", QRect(30, 30, 40, 40)},
        {"poly", "1,1,5,5,1,5", std::nullopt},
        {"default", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto area = ReadMapArea(c.shape, c.coords, "a.htm");
        ASSERT_EQ(area.has_value(), c.bounds.has_value()) << c.coords;
        if (area) {
            EXPECT_EQ(area->Bounds, *c.bounds) << c.coords;
            EXPECT_EQ(area->Shape, QString(c.shape).toUpper());
        }
    }
    // Too few numbers, a non-number, no numbers, or a number beyond int range each abort instead
    // of producing an area.
    for (const auto& [shape, coords] : {std::pair{"rect", "10,10,60"}, std::pair{"rect", "10,x,60,40"},
                                        std::pair{"circle", ""}, std::pair{"circle", "1,2,99999999999"}})
        EXPECT_THROW(ReadMapArea(shape, coords, ""), AbortCommand) << coords;
}

TEST(ImagePreviewTest, ThePictureIsFittedAndCentredInThePanel) {
    // A 200 x 100 picture in a 150 x 150 panel scales by 0.75 to 150 x 75 and is centred at y =
    // (150 - 75) / 2 = 37, rounded down. The 100 x 300 case scales by 0.5 to 50 x 150 at x = 50.
    EXPECT_EQ(FitPreviewBox(QSize(200, 100), QSize(150, 150)), QRect(0, 37, 150, 75));
    EXPECT_EQ(FitPreviewBox(QSize(100, 300), QSize(150, 150)), QRect(50, 0, 50, 150));
    // A picture smaller than the panel is enlarged to fill it, and an empty picture gives an empty
    // box.
    EXPECT_EQ(FitPreviewBox(QSize(7, 7), QSize(150, 150)), QRect(0, 0, 150, 150));
    EXPECT_TRUE(FitPreviewBox(QSize(0, 0), QSize(150, 150)).isEmpty());
    // The map name is everything after the first '#', or the whole text when there is none.
    EXPECT_EQ(MapNameOfUseMap("#nav"), "nav");
    EXPECT_EQ(MapNameOfUseMap("nav"), "nav");
    EXPECT_EQ(MapNameOfUseMap("page.htm#a#b"), "a#b");
}

// ---- the map editor --------------------------------------------------------------------------

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    // A move carries no triggering button, while press and release report the left button. The
    // held argument is the button state after the event, so a release passes NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A left-button drag in surface coordinates, delivered to whatever lies under the press.
void Drag(TFormDOMMap& editor, QPoint from, QPoint to) {
    QWidget* surface = editor.Surface();
    // A press on an existing shape must reach that shape's widget to move or resize it. A press on
    // empty surface goes to the surface, which starts a new shape.
    QWidget* target = surface->childAt(from);
    if (!target) target = surface;
    // Each point is given in surface coordinates and converted to the target's own coordinates, so
    // the move and release stay relative to the same origin.
    SendMouse(target, QEvent::MouseButtonPress, target->mapFrom(surface, from), Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, target->mapFrom(surface, to), Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, target->mapFrom(surface, to), Qt::NoButton);
}

// A solid picture whose size is what matters: the editor sizes its drawing surface to it, as the
// 120 x 80 check below shows.
QImage Picture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    return picture;
}

class MapEditorTest : public PageFixture {
protected:
    // Looks the map up afresh on each call, so a test that replaces the document gets a handle to
    // whatever the new page holds.
    DomRef Map() { return Document().Call("getElementById", {"m"}).ToRef(); }
    // Serialises the map's children so a whole map can be compared before and after an edit.
    QString AreasHtml() {
        return Js("Array.from(document.getElementById('m').children).map(a => a.outerHTML).join('')")
            .toString();
    }
    TFormDOMMap& Editor() { return ImageMapEditor(); }
};

TEST_F(MapEditorTest, LoadsRectanglesAndCirclesAndWritesThemBackOnOkOnly) {
    Load(
        "<map id=m name=m><area shape=rect coords=\"10, 10, 60, 40\" href=\"a.htm\" alt=x>"
        "<area shape=circle coords=50,50,20 href=b.htm><area shape=poly coords=1,1,5,5,1,5 "
        "href=c.htm></map>");
    const QString before = AreasHtml();
    // Cancel runs first and OK second on the same page. The shape checks in the callback therefore
    // also prove that a cancelled edit left the areas readable as before.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Starts at the opposite of the expected result, so the check below fails if EditImageMap
        // never assigns it.
        bool result = !ok;
        WithDialog<TFormDOMMap>(
            [&](TFormDOMMap& editor) {
                // The poly area is skipped, leaving two shapes, and the list holds the circle at
                // index 0 even though it comes second in the document.
                ASSERT_EQ(editor.Shapes().size(), 2);
                EXPECT_EQ(editor.Shapes().at(0)->ShapeText, "CIRCLE");
                EXPECT_EQ(editor.Shapes().at(0)->geometry(), QRect(30, 30, 40, 40));
                EXPECT_EQ(editor.Shapes().at(1)->geometry(), QRect(10, 10, 50, 30));
                EXPECT_EQ(editor.SelectedShape(), editor.Shapes().at(1));  // the document's first area
                EXPECT_EQ(editor.EditHRef->text(), "a.htm");
                EXPECT_EQ(editor.Surface()->size(), QSize(120, 80));
                (ok ? editor.ButtonOK : editor.ButtonCancel)->click();
            },
            [&] { result = EditImageMap(Map(), Picture(120, 80)); });
        EXPECT_EQ(result, ok);
        // After both OK and Cancel, the shared editor must be emptied once EditImageMap returns.
        EXPECT_TRUE(Editor().Shapes().isEmpty());
    }
    EXPECT_NE(before, AreasHtml());
    // OK rewrites the map from the editor's shapes: the poly area and the alt attribute are gone,
    // shapes are upper-case and coords lose their spaces.
    EXPECT_EQ(AreasHtml(),
              "<area shape=\"RECT\" coords=\"10,10,60,40\" href=\"a.htm\">"
              "<area shape=\"CIRCLE\" coords=\"50,50,20\" href=\"b.htm\">");
}

// Unlike OK, Cancel leaves even the areas the editor could not show, such as the poly.
TEST_F(MapEditorTest, CancelKeepsEveryArea) {
    Load(
        "<map id=m name=m><area shape=poly coords=1,1,5,5,1,5 href=c.htm><area shape=rect "
        "coords=1,1,30,30></map>");
    const QString before = AreasHtml();
    WithDialog<TFormDOMMap>([](TFormDOMMap& editor) { editor.ButtonCancel->click(); },
                            [&] { EditImageMap(Map(), Picture(50, 50)); });
    EXPECT_EQ(AreasHtml(), before);
}

TEST_F(MapEditorTest, DrawMoveResizeAndDeleteWithTheMouse) {
    Load("<map id=m name=m></map>");
    TFormDOMMap& editor = Editor();
    editor.Load(Map(), Picture(200, 100));
    editor.show();
    // The editor is shown directly rather than through WithDialog. The guard clears and hides the
    // shared editor even when an ASSERT ends the test early.
    const auto closeEditor = qScopeGuard([&] {
        editor.Clear();
        editor.hide();
    });

    // A drag must reach MinimumAreaSize to make a shape. This 20-wide drag is rejected, while the
    // 21 x 21 circle below is accepted.
    Drag(editor, {10, 10}, {30, 50});  // 20 wide: too small
    EXPECT_TRUE(editor.Shapes().isEmpty());
    Drag(editor, {10, 10}, {60, 40});
    ASSERT_EQ(editor.Shapes().size(), 1);
    TDOMMapRect* rect = editor.Shapes().at(0);
    EXPECT_EQ(rect->geometry(), QRect(10, 10, 50, 30));
    EXPECT_EQ(rect->Address, DefaultAreaAddress);
    EXPECT_TRUE(editor.EditHRef->isEnabled());
    editor.EditHRef->setText("nav.htm");  // copied into the selected shape at once
    EXPECT_EQ(rect->Address, "nav.htm");

    // Switches the tool so the next drag draws a circle instead of a rectangle.
    editor.ToolButton2->click();
    // The drag is normalised, so the box starts at the smaller corner (129, 59).
    Drag(editor, {150, 80}, {129, 59});  // drawn up and to the left, 21 x 21
    ASSERT_EQ(editor.Shapes().size(), 2);
    EXPECT_EQ(editor.Shapes().at(1)->ShapeText, "CIRCLE");
    EXPECT_EQ(editor.Shapes().at(1)->geometry(), QRect(129, 59, 21, 21));
    EXPECT_EQ(editor.EditHRef->text(), DefaultAreaAddress);

    // The press at (20, 20) lies inside the rectangle at (10, 10). Moving by (5, 10) shifts it to
    // (15, 20) and selects it, which loads its address back into the field.
    Drag(editor, {20, 20}, {25, 30});  // inside the rectangle: moves it
    EXPECT_EQ(editor.SelectedShape(), rect);
    EXPECT_EQ(editor.EditHRef->text(), "nav.htm");
    EXPECT_EQ(rect->geometry(), QRect(15, 20, 50, 30));

    // The press lands on grip 0 at the top-left corner. The right edge stays at 15 + 50 = 65 while
    // the left edge is pushed right until the width shrinks to MinimumAreaSize.
    Drag(editor, {16, 21}, {190, 21});  // grip 0 past the right edge stops at the minimum
    EXPECT_EQ(rect->geometry(), QRect(65 - MinimumAreaSize, 20, MinimumAreaSize, 30));
    Drag(editor, rect->geometry().bottomRight() - QPoint(1, 1), {500, 500});  // grip 2 beyond the picture
    EXPECT_EQ(rect->geometry().bottomRight(), QPoint(200, 100));              // the pointer held at (199, 99)

    // Delete, sent to the editor's key receiver, removes the selected rectangle and leaves nothing
    // selected, so the address field is disabled and blank.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(editor.KeyReceiver, &del);
    EXPECT_EQ(editor.Shapes().size(), 1);
    EXPECT_EQ(editor.SelectedShape(), nullptr);
    EXPECT_FALSE(editor.EditHRef->isEnabled());
    EXPECT_TRUE(editor.EditHRef->text().isEmpty());

    editor.Store(Map());
    // The circle box (129, 59, 21, 21) is stored as centre 129 + 21 / 2 = 139, 59 + 10 = 69 and
    // radius 21 / 2 = 10, all in integer division.
    EXPECT_EQ(AreasHtml(), "<area shape=\"CIRCLE\" coords=\"139,69,10\" href=\"http://\">");
}

TEST_F(MapEditorTest, AQuoteInAnAddressStaysInsideTheHref) {
    Load("<map id=m name=m></map>");
    TFormDOMMap& editor = Editor();
    editor.Load(Map(), Picture(100, 100));
    // The address holds a quote, a closing bracket, a tag and a second area.
    const QString hostile = "x\" onmouseover=\"alert(1)\"><b>bold</b><area href=\"y";
    // Store must write this address as an attribute value. The map then keeps one child, gains no
    // <b> and no onmouseover, and returns the address unchanged from getAttribute.
    editor.AddShape({"RECT", hostile, QRect(1, 2, 30, 40)});
    editor.Store(Map());
    editor.Clear();
    EXPECT_EQ(Js("document.getElementById('m').children.length").toInt(), 1);
    EXPECT_EQ(Js("document.querySelectorAll('b').length").toInt(), 0);
    EXPECT_EQ(Js("document.querySelector('area').getAttribute('href')").toString(), hostile);
    EXPECT_FALSE(Js("document.querySelector('area').hasAttribute('onmouseover')").toBool());
}

TEST_F(MapEditorTest, BadCoordinatesFailBeforeTheWindowShowsAndChangeNothing) {
    // The second area's coords cannot be read, so EditImageMap aborts while loading. The editor
    // must not appear or keep the first area's shape, and the page must stay as it was.
    Load("<map id=m name=m><area shape=rect coords=1,2,3,4><area shape=rect coords=1,x,3,4></map>");
    const QString before = AreasHtml();
    EXPECT_THROW(EditImageMap(Map(), Picture(10, 10)), AbortCommand);
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_TRUE(Editor().Shapes().isEmpty());
    EXPECT_EQ(AreasHtml(), before);
}

TEST_F(MapEditorTest, TheEditorIsEmptiedWhenOkCannotWrite) {
    Load("<map id=m name=m><area shape=rect coords=1,2,30,40></map>");
    bool threw = false;
    WithDialog<TFormDOMMap>(
        [&](TFormDOMMap& editor) {
            // Loading another page leaves Map()'s handle pointing at a document that is gone, so
            // Store on OK fails with an EngineError.
            LoadFile("other.htm", "<p>another page</p>");  // the map's handle dies with its document
            editor.ButtonOK->click();
        },
        [&] {
            try {
                EditImageMap(Map(), Picture(50, 50));
            } catch (const EngineError&) {
                threw = true;
            }
        });
    EXPECT_TRUE(threw);
    // Even when writing fails and the error escapes EditImageMap, the shared editor is emptied.
    EXPECT_TRUE(Editor().Shapes().isEmpty());
}

TEST_F(MapEditorTest, TheAddressButtonRunsTheAddressEditor) {
    Load("<map id=m name=m><area shape=rect coords=1,2,30,40 href=\"http://host/x\"></map>");
    TFormDOMMap& editor = Editor();
    editor.Load(Map(), Picture(50, 50));
    // ButtonHRef opens the address editor on the selected shape's address, here the page's only
    // area.
    WithDialog<TFormEditURL>(
        [](TFormEditURL& url) {
            EXPECT_EQ(url.ComboBoxScheme->currentText(), "http:");
            // Index 2 is the item that rewrites the address to ftp:. The signal is emitted by hand
            // because Qt raises activated only for user interaction, not for setCurrentIndex.
            url.ComboBoxScheme->setCurrentIndex(2);
            emit url.ComboBoxScheme->activated(2);
            EXPECT_EQ(url.EditURL->text(), "ftp://host/x");
            url.EditURL->setText("  " + url.EditURL->text() + " ");
            url.ButtonOK->click();
        },
        [&] { editor.ButtonHRef->click(); });
    EXPECT_EQ(editor.SelectedShape()->Address, "ftp://host/x");
    editor.Clear();
}

// ---- the image dialog ------------------------------------------------------------------------

class ImageDialogTest : public PageFixture {
protected:
    // The picture's file name holds a space, so the pages below refer to it as "pics/a%20b.png"
    // from site/page.htm.
    void SetUp() override {
        PageFixture::SetUp();
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QDir().mkpath(Places.Folder().Path("site/pics"));
        ASSERT_TRUE(picture.save(Places.Folder().Path("site/pics/a b.png")));
    }
    DomRef Image() { return Document().Call("getElementById", {"i"}).ToRef(); }
    QString Attribute(const QString& name) {
        return Js(QString("document.getElementById('i').getAttribute('%1')").arg(name)).toString();
    }
};

// Fill reads the img attributes and the picture file. The source size and the 40 in the width
// field both come from the 40 x 20 file, and the align value comes back capitalised.
TEST_F(ImageDialogTest, FillsFromTheImageAndItsPicture) {
    LoadFile("site/page.htm",
             "<img id=i src=\"pics/a%20b.png\" alt=\"the alt\" usemap=nav hspace=3 align=absmiddle>"
             "<map name=nav></map><map name=other></map>");
    TFormDOMImage dialog(Image());
    dialog.Fill();
    EXPECT_EQ(dialog.EditSource->text(), "pics/a%20b.png");
    EXPECT_EQ(dialog.EditAlt->text(), "the alt");
    EXPECT_EQ(dialog.EditSourceWidth->text(), "40");
    EXPECT_EQ(dialog.EditSourceHeight->text(), "20");
    EXPECT_EQ(dialog.EditWidth->text(), "40");
    EXPECT_EQ(dialog.EditHSpace->text(), "3");
    EXPECT_EQ(dialog.ComboBoxAlign->currentText(), "Absmiddle");
    EXPECT_EQ(dialog.ComboBoxUseMap->currentText(), "nav");
    // The use-map box lists the page's two maps by name and selects "nav" from usemap=nav, which
    // has no '#'.
    EXPECT_EQ(dialog.ComboBoxUseMap->count(), 2);
    EXPECT_TRUE(dialog.ButtonDeleteMap->isEnabled());
    EXPECT_EQ(dialog.ButtonEditMap->text(), "Edit");
    // The preview keeps the picture's 2:1 shape.
    EXPECT_EQ(dialog.PreviewBox()->width(), 2 * dialog.PreviewBox()->height());
    EXPECT_TRUE(dialog.PreviewBox()->isVisibleTo(&dialog));

    // A name that matches no map turns Edit into Create and disables Delete. A name of only blanks
    // disables the button.
    dialog.ComboBoxUseMap->setEditText("new");
    EXPECT_FALSE(dialog.ButtonDeleteMap->isEnabled());
    EXPECT_EQ(dialog.ButtonEditMap->text(), "Create");
    dialog.ComboBoxUseMap->setEditText("  ");
    EXPECT_FALSE(dialog.ButtonEditMap->isEnabled());

    // A missing picture reads as 0 x 0 with an empty preview, and no message is shown.
    LoadFile("site/page.htm", "<img id=i src=\"pics/missing.png\" width=10 height=10>");
    TFormDOMImage missing(Image());
    missing.Fill();
    EXPECT_EQ(missing.EditSourceWidth->text(), "0");
    EXPECT_EQ(missing.EditSourceHeight->text(), "0");
    EXPECT_TRUE(missing.PreviewBox()->size().isEmpty());
    EXPECT_TRUE(Prompter->Log.empty());
}

// OK without changes writes every field, including hspace, vspace and border as 0 although the img
// had none, and align as "Left".
TEST_F(ImageDialogTest, OkWithoutChangesWritesWhatTheEngineReported) {
    LoadFile("site/page.htm", "<img id=i src=\"pics/a%20b.png\" usemap=\"#nav\" align=left>");
    WithDialog<TFormDOMImage>([](TFormDOMImage& dialog) { dialog.OKButton()->click(); },
                              [&] { EXPECT_TRUE(EditImageProperties(Image())); });
    const std::pair<const char*, const char*> written[] = {
        {"src", "pics/a%20b.png"}, {"width", "40"}, {"height", "20"},   {"hspace", "0"},
        {"vspace", "0"},           {"border", "0"}, {"usemap", "#nav"}, {"align", "Left"}};
    for (const auto& [name, value] : written) EXPECT_EQ(Attribute(name), value) << name;

    TFormDOMImage dialog(Image());
    dialog.Fill();
    // An empty map name and the first align item remove usemap and align. ButtonResetSizeClick
    // copies the typed source width of 7 into the width.
    dialog.ComboBoxUseMap->setEditText("");
    dialog.ComboBoxAlign->setCurrentIndex(0);
    dialog.EditSourceWidth->setText("7");
    dialog.ButtonResetSizeClick();
    dialog.Apply();
    EXPECT_FALSE(Js("document.getElementById('i').hasAttribute('usemap')").toBool());
    EXPECT_FALSE(Js("document.getElementById('i').hasAttribute('align')").toBool());
    EXPECT_EQ(Attribute("width"), "7");
}

// Create opens the map editor sized to the 40 x 20 picture. On OK, a new map holding the drawn
// area is appended as the body's last element.
TEST_F(ImageDialogTest, CreateDrawsANewMapAtTheEndOfTheBodyAndDeleteRemovesIt) {
    LoadFile("site/page.htm", "<p><img id=i src=\"pics/a%20b.png\"></p><p id=last>end</p>");
    TFormDOMImage dialog(Image());
    dialog.Fill();
    dialog.show();
    dialog.ComboBoxUseMap->setEditText("nav");
    EXPECT_EQ(dialog.ButtonEditMap->text(), "Create");
    WithDialog<TFormDOMMap>(
        [](TFormDOMMap& editor) {
            EXPECT_EQ(editor.Surface()->size(), QSize(40, 20));
            editor.AddShape({"RECT", DefaultAreaAddress, QRect(10, 10, 50, 30)});
            editor.ButtonOK->click();
        },
        [&] { dialog.ButtonEditMap->click(); });
    EXPECT_EQ(Js("document.body.lastElementChild.outerHTML").toString(),
              "<map name=\"nav\"><area shape=\"RECT\" coords=\"10,10,60,40\" href=\"http://\"></map>");
    // The new map joins the list, so the button reads Edit again, and Apply writes usemap with a
    // leading '#'.
    EXPECT_EQ(dialog.ComboBoxUseMap->count(), 1);
    EXPECT_EQ(dialog.ButtonEditMap->text(), "Edit");
    dialog.Apply();
    EXPECT_EQ(Attribute("usemap"), "#nav");

    // The answers are used in order: No keeps the map, Yes deletes it, and the third Yes confirms
    // deleting "ghost".
    Prompter->YesNo = {false, true, true};
    dialog.ButtonDeleteMap->click();  // No
    EXPECT_EQ(Js("document.getElementsByTagName('map').length").toInt(), 1);
    dialog.ButtonDeleteMap->click();
    EXPECT_EQ(Js("document.getElementsByTagName('map').length").toInt(), 0);
    EXPECT_EQ(dialog.ComboBoxUseMap->currentText(), "");
    EXPECT_EQ(dialog.ComboBoxUseMap->count(), 0);
    dialog.ComboBoxUseMap->setEditText("ghost");
    dialog.ButtonDeleteMapClick();
    // Deleting a name that matches no map still asks first, then reports one error.
    EXPECT_EQ(Prompter->Texts("yesno").last(), "Are you sure you want to delete the map \"ghost\"?");
    EXPECT_EQ(Prompter->Texts("error"), QStringList({"Could not find map."}));
}

TEST_F(ImageDialogTest, AMapNameWithAQuoteStaysTheName) {
    LoadFile("site/page.htm", "<img id=i src=\"pics/a%20b.png\">");
    TFormDOMImage dialog(Image());
    dialog.Fill();
    // The name holds a quote and a tag; it must be stored as the map's name attribute without
    // creating an <i> element.
    dialog.ComboBoxUseMap->setEditText("a\"b><i>");
    WithDialog<TFormDOMMap>([](TFormDOMMap& editor) { editor.ButtonOK->click(); },
                            [&] { dialog.ButtonEditMapClick(); });
    EXPECT_EQ(Js("document.querySelector('map').getAttribute('name')").toString(), "a\"b><i>");
    EXPECT_EQ(Js("document.getElementsByTagName('i').length").toInt(), 0);
}

}  // namespace
}  // namespace plovane
