/*
 * Checks the image commands of a design page. It tests the helpers that turn a file: URL into a
 * local path, add and strip '~' prefixes and swap extensions. It also runs the menu commands on a
 * real 4x2 PNG in a temporary site folder. Each command test loads site/page.htm with an img of a
 * given src, selects it with mouse events and triggers an action. It then reads back the img's src
 * and the files in site/pics, comparing the original's bytes to show it is left untouched. Dialog
 * commands are answered by WithDialog, which polls for the modal dialog, and the shell launcher is
 * replaced to capture external editor starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "imaging/UnitImageColor.h"
#include "imaging/UnitImageRotate.h"
#include "imaging/UnitPaint.h"
#include "imaging/UnitResample.h"
#include "page/ImageCommands.h"
#include "page/PageHost.h"
#include "page/UnitChild.h"
#include "platform/ShellOperations.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// ---- the operations on addresses and paths ----------------------------------------------------

TEST(ImageAddressTest, OnlyLocalFileAddressesNameAPictureFile) {
    // Only file: URLs give a path. Escapes are decoded ('%20' to a space, '%25' to '%') and query
    // and fragment are dropped. Other schemes, http on localhost, data: and empty addresses give
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///site/pics/a.png", "/site/pics/a.png"},
        {"file:///site/my%20pics/a%20b.png", "/site/my pics/a b.png"},
        {"file:///site/100%25.png", "/site/100%.png"},
        {"file:///site/a.png?v=2#top", "/site/a.png"},
        {"https://example.org/a.png", nullptr},
        {"http://localhost/site/a.png", nullptr},
        {"ftp://example.org/a.png", nullptr},
        {"data:image/png;base64,iVBORw0KGgo=", nullptr},
        {"", nullptr},
    };
    for (const auto& [address, file] : cases) {
        const auto found = LocalImageFile(QString::fromUtf8(address));
        if (file)
            EXPECT_EQ(found.value_or("(none)"), QString::fromUtf8(file)) << address;
        else
            EXPECT_FALSE(found) << address;
    }
}

TEST(ImageAddressTest, RestoreStripsTheTildesOfTheFileNameOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"pics/~a.png", "pics/a.png"},
        {"pics/~~~a%20b.png", "pics/a%20b.png"},
        {"~pics/~a.png", "~pics/a.png"},
        {"~a.png", "a.png"},
        {"pics/~a.png?v=~2#~x", "pics/a.png?v=~2#~x"},
        {"pics\\~a.png", "pics\\a.png"},
        {"pics/a.png", "pics/a.png"},
        {"~", ""},
    };
    for (const auto& [address, restored] : cases)
        EXPECT_EQ(OriginalImageAddress(address), QString::fromUtf8(restored)) << address;
}

TEST(ImageAddressTest, CopiesAndConversionsStayBesideThePicture) {
    // EditedCopyPath prefixes one '~' to the file name, even one that already starts with '~'.
    EXPECT_EQ(EditedCopyPath("/site/pics/a b.png"), "/site/pics/~a b.png");
    EXPECT_EQ(EditedCopyPath("/site/pics/~a.png"), "/site/pics/~~a.png");
    // ConvertedImagePath replaces only the last extension, or appends one when there is none;
    // '.hidden' counts as a name with no extension.
    EXPECT_EQ(ConvertedImagePath("/site/pics/a.b.png", "jpg"), "/site/pics/a.b.jpg");
    EXPECT_EQ(ConvertedImagePath("/site/pics/noext", "png"), "/site/pics/noext.png");
    EXPECT_EQ(ConvertedImagePath("/site/pics/.hidden", "bmp"), "/site/pics/.hidden.bmp");
}

// ---- the commands on a page with a real picture ---------------------------------------------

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

// Four columns red, green, blue, white over black, grey, yellow and a dark blue-grey.
QImage SamplePicture() {
    QImage picture(4, 2, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),     qRgb(0, 0, 255),   qRgb(255, 255, 255),
                           qRgb(0, 0, 0),   qRgb(100, 100, 100), qRgb(255, 255, 0), qRgb(10, 20, 30)};
    // Filled row by row: index i goes to column i % 4, row i / 4, so index 5 (grey 100) lands at
    // (1,1) and index 4 (black) at (0,1).
    for (int i = 0; i < 8; ++i) picture.setPixel(i % 4, i / 4, pixels[i]);
    return picture;
}

class ImageCommandsTest : public ::testing::Test {
protected:
    // Each test starts from a shown, ready page and a freshly written site/pics/'a b.png'. The
    // space in the name exercises the %20 handling in src.
    void SetUp() override {
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(640, 480);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
        // Creates the folder first, because QImage::save does not create missing folders.
        QDir().mkpath(Site("pics"));
        ASSERT_TRUE(SamplePicture().save(Site("pics/a b.png"), "PNG"));
    }

    QString Site(const QString& relative) const { return Places.Folder().Path("site/" + relative); }
    void LoadPage(const QString& src) {
        // The page file lives in site/, so a relative src such as 'pics/a%20b.png' resolves to the
        // picture.
        const QString page = Places.Folder().Write(
            "site/page.htm", QString("<html><body><p id=p>text</p><p><img id=i src=\"%1\"></p></body></html>")
                                 .arg(src)
                                 .toUtf8());
        Page->LoadPage(page);
        WaitUntilReady(Page->Design());
    }
    QVariant Js(const QString& script) { return Page->Design()->Bridge().Evaluate(script); }
    // getAttribute gives src as written in the markup, so checks see the relative, escaped form.
    QString Src() { return Js("document.getElementById('i').getAttribute('src')").toString(); }
    void SelectImage() {
        Js("(function () { const el = document.getElementById('i');"
           " el.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
           " el.dispatchEvent(new MouseEvent('mouseup', {bubbles: true})); return ''; })()");
    }
    QAction* Item(const char* name) const {
        QAction* action = Page->findChild<QAction*>(name);
        EXPECT_TRUE(action) << name;
        return action;
    }
    void Run(const char* name) {
        if (QAction* action = Item(name)) action->trigger();
    }
    // Converted to RGB32 so pixel comparisons do not depend on the format of the saved file.
    static QImage Picture(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }
    // Plain file names in name order, so lists compare in a fixed order.
    QStringList PictureFiles() const { return QDir(Site("pics")).entryList(QDir::Files, QDir::Name); }

    // Runs `step` on the modal dialog of type T once it shows, while `open` runs.
    template <typename T>
    static void WithDialog(const std::function<void(T&)>& step, const std::function<void()>& open) {
        bool reached = false;
        int looks = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<T*>(modal)) {
                poll.stop();
                reached = true;
                step(*dialog);
            } else if (++looks > 500) {
                poll.stop();
                if (modal) modal->close();
            }
        });
        poll.start();
        open();
        // Stopped again in case open returned without the dialog ever showing.
        poll.stop();
        EXPECT_TRUE(reached);
    }

    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    QuietHost Host;
    std::unique_ptr<TFormChild> Page;
};

struct PixelCase {
    const char* item;
    // A null check verifies only the copy's size, the new src and the untouched original.
    std::function<void(const QImage& before, const QImage& after)> check;
};

TEST_F(ImageCommandsTest, EachPixelCommandWritesATildeCopyAndPointsTheImageAtIt) {
    // Compares colour channels only, ignoring alpha.
    const auto same = [](QRgb a, QRgb b) {
        return qRed(a) == qRed(b) && qGreen(a) == qGreen(b) && qBlue(a) == qBlue(b);
    };
    const PixelCase cases[] = {
        {"MIImageFlip",
         [&](const QImage& b, const QImage& a) { EXPECT_TRUE(same(a.pixel(0, 0), b.pixel(0, 1))); }},
        {"MIImageMirror",
         [&](const QImage& b, const QImage& a) { EXPECT_TRUE(same(a.pixel(0, 0), b.pixel(3, 0))); }},
        {"MIGrayscale",
         [](const QImage&, const QImage& a) {
             for (int i = 0; i < 8; ++i) {
                 const QRgb p = a.pixel(i % 4, i / 4);
                 EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << i;
             }
             // Red (255,0,0) must become (77*255)>>8 = 19635>>8 = 76 in every channel.
             EXPECT_EQ(qRed(a.pixel(0, 0)), (77 * 255) >> 8);
         }},
        {"MIInvert",
         [&](const QImage&, const QImage& a) { EXPECT_TRUE(same(a.pixel(0, 0), qRgb(0, 255, 255))); }},
        {"MISolarize",
         [&](const QImage&, const QImage& a) { EXPECT_TRUE(same(a.pixel(1, 1), qRgb(55, 55, 55))); }},
        {"MIBlurLow", nullptr},
        {"MIBlurHigh", nullptr},
        {"MISharpenLow", nullptr},
        {"MISharpenHigh", nullptr},
        {"MIEmbossLow", nullptr},
        {"MIEmbossHigh", nullptr},
        {"MIEdgeDetectLow", nullptr},
        {"MIEdgeDetectHigh", nullptr},
        {"MIGlowingEdges", nullptr},
    };
    // Read once before the loop; every case must leave these bytes unchanged.
    const QByteArray original = Places.Folder().Read("site/pics/a b.png");
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The copy is removed and the page reloaded with the original src, so each command writes
        // '~a b.png' itself rather than '~~a b.png'.
        QFile::remove(Site("pics/~a b.png"));
        LoadPage("pics/a%20b.png");
        SelectImage();
        Run(c.item);
        EXPECT_EQ(Src(), "pics/~a%20b.png");
        const QImage after = Picture(Site("pics/~a b.png"));
        ASSERT_EQ(after.size(), QSize(4, 2));
        if (c.check) c.check(SamplePicture(), after);
        EXPECT_EQ(Places.Folder().Read("site/pics/a b.png"), original);
    }
    EXPECT_TRUE(Prompter->Log.empty()) << Prompter->Texts().join(" | ").toStdString();
}

struct DialogCase {
    const char* item;
    std::function<void(bool ok)> run;  // answers the command's dialog with OK or Cancel
};

TEST_F(ImageCommandsTest, DialogCommandsSaveOnOkAndLeaveEverythingOnCancel) {
    // Clicks OK when ok is true and Cancel otherwise.
    const auto click = [](bool ok, QPushButton* yes, QPushButton* no) { (ok ? yes : no)->click(); };
    const DialogCase cases[] = {
        {"MIImageEdit",
         [&](bool ok) {
             WithDialog<TFormBitmapPaint>([&](TFormBitmapPaint& d) { click(ok, d.ButtonOK, d.ButtonCancel); },
                                          [&] { Run("MIImageEdit"); });
         }},
        {"MIImageResample",
         [&](bool ok) {
             WithDialog<TFormResample>([&](TFormResample& d) { click(ok, d.ButtonOK, d.ButtonCancel); },
                                       [&] { Run("MIImageResample"); });
         }},
        {"MIBrightness",
         [&](bool ok) {
             WithDialog<TFormImageColor>([&](TFormImageColor& d) { click(ok, d.ButtonOK, d.ButtonCancel); },
                                         [&] { Run("MIBrightness"); });
         }},
        {"MIImageRotate",
         [&](bool ok) {
             WithDialog<TFormImageRotate>(
                 [&](TFormImageRotate& d) {
                     // A 90 degree turn makes the 4x2 picture 2x4, which is checked after the
                     // loop.
                     d.SpinEditAngle->setValue(90);
                     click(ok, d.ButtonOK, d.ButtonCancel);
                 },
                 [&] { Run("MIImageRotate"); });
         }},
    };
    for (const DialogCase& c : cases) {
        // Cancel runs before OK for each command. Cancel must leave no copy and the old src.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(std::string(c.item) + (ok ? " OK" : " Cancel"));
            QFile::remove(Site("pics/~a b.png"));
            LoadPage("pics/a%20b.png");
            SelectImage();
            c.run(ok);
            EXPECT_EQ(Src(), ok ? "pics/~a%20b.png" : "pics/a%20b.png");
            EXPECT_EQ(QFile::exists(Site("pics/~a b.png")), ok);
        }
    }
    // The rotated picture gives the image its size.
    EXPECT_EQ(Picture(Site("pics/~a b.png")).size(), QSize(2, 4));
    // The img's width and height attributes take the new 2x4 size.
    EXPECT_EQ(Js("document.getElementById('i').getAttribute('width') + 'x' +"
                 " document.getElementById('i').getAttribute('height')")
                  .toString(),
              "2x4");
}

TEST_F(ImageCommandsTest, EditingACopyMakesACopyOfTheCopyAndRestoreGoesBackToTheOriginal) {
    LoadPage("pics/a%20b.png");
    SelectImage();
    Run("MIInvert");
    // The second invert works on the copy, so it writes '~~a b.png' from '~a b.png'.
    SelectImage();
    Run("MIInvert");
    EXPECT_EQ(Src(), "pics/~~a%20b.png");
    EXPECT_EQ(PictureFiles(), QStringList({"a b.png", "~a b.png", "~~a b.png"}));
    // Two inversions bring pixel (0,0) back to the sample's red.
    EXPECT_EQ(Picture(Site("pics/~~a b.png")).pixel(0, 0), SamplePicture().pixel(0, 0));
    SelectImage();
    Run("MIImageRestore");
    // Restore strips every leading tilde and returns the src to the original file.
    EXPECT_EQ(Src(), "pics/a%20b.png");
}

TEST_F(ImageCommandsTest, PicturesThatAreNoLocalFilesAreNotAvailableOffline) {
    // For https, ftp and data addresses, each of these commands shows the same information message
    // and leaves src as it was.
    for (const char* src : {"https://example.invalid/a.png", "ftp://example.invalid/a.png",
                            "data:image/png;base64,iVBORw0KGgo="}) {
        for (const char* item : {"MIInvert", "MIImageRestore", "MIConvertJPEG"}) {
            SCOPED_TRACE(std::string(src) + " " + item);
            // Cleared so each address and command pair counts only its own message.
            Prompter->Log.clear();
            LoadPage(src);
            SelectImage();
            Run(item);
            EXPECT_EQ(Prompter->Texts("information"),
                      QStringList({"The selected Image is not avaliable offline."}));
            EXPECT_EQ(Src(), src);
        }
    }
    // No file was written into pics by any of these runs.
    EXPECT_EQ(PictureFiles(), QStringList({"a b.png"}));
}

TEST_F(ImageCommandsTest, AReadOnlyFolderGivesTheWriteMessageAndChangesNothing) {
    LoadPage("pics/a%20b.png");
    {
        // The folder is read-only for this block only; each command then shows exactly one write
        // error and keeps the src.
        const test::ScopedReadOnly readOnly(Site("pics"));
        for (const char* item : {"MIInvert", "MIConvertJPEG"}) {
            SCOPED_TRACE(item);
            Prompter->Log.clear();
            SelectImage();
            Run(item);
            const QStringList errors = Prompter->Texts("error");
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().contains("could not be written")) << errors.first().toStdString();
            EXPECT_EQ(Src(), "pics/a%20b.png");
        }
    }
    // After the block, pics still holds only the original file.
    EXPECT_EQ(PictureFiles(), QStringList({"a b.png"}));
}

TEST_F(ImageCommandsTest, ConvertWritesBesideTheOriginalAndNeverOverTheOriginal) {
    LoadPage("pics/a%20b.png");
    const QByteArray original = Places.Folder().Read("site/pics/a b.png");
    SelectImage();
    // The Convert submenu hangs off the MIImageConvert action. Its aboutToShow checks the
    // picture's current format (PNG) and disables GIF.
    emit Page->findChild<QMenu*>("MIImage")->findChild<QAction*>("MIImageConvert")->menu()->aboutToShow();
    EXPECT_FALSE(Item("MIConvertGIF")->isEnabled());
    EXPECT_TRUE(Item("MIConvertPNG")->isChecked());
    EXPECT_FALSE(Item("MIConvertJPEG")->isChecked());

    // Converting to its own format writes nothing and keeps the src.
    Run("MIConvertPNG");  // its own format
    EXPECT_EQ(Src(), "pics/a%20b.png");
    EXPECT_EQ(Places.Folder().Read("site/pics/a b.png"), original);

    Run("MIConvertJPEG");
    // Other formats write a new file beside the original, with only the extension changed, and
    // point src at it.
    EXPECT_EQ(Src(), "pics/a%20b.jpg");
    EXPECT_EQ(QImage(Site("pics/a b.jpg")).size(), QSize(4, 2));
    SelectImage();
    Run("MIConvertBMP");
    EXPECT_EQ(Src(), "pics/a%20b.bmp");
    // The original PNG stays beside both conversions with its bytes unchanged.
    EXPECT_EQ(PictureFiles(), QStringList({"a b.bmp", "a b.jpg", "a b.png"}));
    EXPECT_EQ(Places.Folder().Read("site/pics/a b.png"), original);
}

TEST_F(ImageCommandsTest, TheImageItemsFollowTheCurrentElement) {
    LoadPage("pics/a%20b.png");
    QMenu* menu = Page->findChild<QMenu*>("MIImage");
    ASSERT_TRUE(menu);
    // MIImage is among the design menus, and PopupImageEdit is the first popup item.
    EXPECT_TRUE(Page->DesignMenus().contains(menu));
    QMenu* popup = Page->DesignPopupMenu();
    EXPECT_EQ(popup->actions().first(), Item("PopupImageEdit"));

    Js("(function () { const r = document.createRange();"
       " r.selectNodeContents(document.getElementById('p')); getSelection().removeAllRanges();"
       " getSelection().addRange(r); return ''; })()");
    emit menu->aboutToShow();
    emit popup->aboutToShow();
    // With text selected, Insert Image stays enabled while the editing items are off and the popup
    // item is hidden.
    EXPECT_TRUE(Item("MIImageInsertImage")->isEnabled());
    for (const char* name :
         {"MIImageEdit", "MIImageRestore", "MIImageTransform", "MIImageConvert", "MIInvert"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    EXPECT_FALSE(Item("PopupImageEdit")->isVisible());

    SelectImage();
    emit menu->aboutToShow();
    emit popup->aboutToShow();
    for (const char* name :
         {"MIImageEdit", "MIImageRestore", "MIImageTransform", "MIImageConvert", "MIInvert"})
        EXPECT_TRUE(Item(name)->isEnabled()) << name;
    EXPECT_TRUE(Item("PopupImageEdit")->isVisible());
}

TEST_F(ImageCommandsTest, TheExternalEditorGetsThePictureFileOrTheUserIsTold) {
    QStringList started;
    // Captures verb and file instead of starting anything.
    SetShellLauncher([&](const ShellRequest& request) {
        started << request.verb + " " + request.file;
        return true;
    });
    LoadPage("pics/a%20b.png");
    Js("(function () { const r = document.createRange();"
       " r.selectNodeContents(document.getElementById('p')); getSelection().removeAllRanges();"
       " getSelection().addRange(r); return ''; })()");
    // Without a selected image, the user is told to select one and nothing is launched.
    Run("MIExternalImageEditor");
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList({"You must select an image before using this tool."}));
    SelectImage();
    Run("MIExternalImageEditor");
    // Reset before the check so that the lambda, which refers to the local list, is not left
    // installed.
    SetShellLauncher(nullptr);
    // The edit verb gets the decoded local path of the picture.
    EXPECT_EQ(started, QStringList({"edit " + Site("pics/a b.png")}));
}

}  // namespace
}  // namespace plovane
