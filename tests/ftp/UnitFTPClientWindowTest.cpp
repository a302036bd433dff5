/*
 * Tests the FTP client window and its parts: the file list's sort rule over a fixed set of
 * entries, the protected parent entry, the one shared client window and the transfer dialog. A
 * fixture then starts a pyftpdlib server with a file, a dot file and a subfolder, fills a
 * temporary local folder, and shows a window pointed at it. Tests drive the window through its
 * click handlers, simulated drag events and in-place edits, and check both panes, the message log,
 * the files on each side and the scripted prompter's recorded texts. A throttled server keeps a
 * download running long enough to inspect the window mid-transfer and cancel it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "TestFtpServer.h"
#include "ftp/UnitFTPClientWindow.h"
#include "ftp/UnitFTPTransfer.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// ---- the sort rule -------------------------------------------------------------------------------

struct SortCase {
    const char* name;
    // Zero entries are skipped, so {2, 2} clicks the size column twice.
    int clicks[2];  // columns clicked in turn (0: none)
    QStringList expected;
};

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, FoldersFirstColumnThenNameAndParentAlwaysOnTop) {
    // A fixed UTC base keeps the Modified order independent of the clock; entries differ by whole
    // days.
    const QDateTime t = QDateTime(QDate(2020, 1, 1), QTime(10, 0), Qt::UTC);
    TFtpFileList list(PaneSide::Remote);
    // Two folders and three files: sizes 10, 10 and 5 000 000 000, types that sort as GIF, HTML,
    // plain text, and names in mixed case.
    list.SetEntries({{"b.htm", 10, false, t.addDays(2), "HTML document", false},
                     {"A.txt", 10, false, t.addDays(1), "plain text document", false},
                     {"c.gif", 5'000'000'000, false, t, "GIF image", false},
                     {"zdir", 0, true, t.addDays(3), "folder", false},
                     {"-dir", 0, true, t, "folder", false}});
    // A second click on the same column reverses the order, as SizeTwice shows.
    for (const int column : GetParam().clicks)
        if (column) list.ColumnClick(column);
    EXPECT_EQ(list.Names(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortTest,
    ::testing::Values(SortCase{"Name", {0, 0}, {"..", "-dir", "zdir", "A.txt", "b.htm", "c.gif"}},
                      SortCase{"NameDescending", {1, 0}, {"..", "c.gif", "b.htm", "A.txt", "zdir", "-dir"}},
                      // Equal sizes fall back to the name; 64-bit sizes order as numbers.
                      SortCase{"Size", {2, 0}, {"..", "-dir", "zdir", "A.txt", "b.htm", "c.gif"}},
                      SortCase{"SizeTwice", {2, 2}, {"..", "c.gif", "b.htm", "A.txt", "zdir", "-dir"}},
                      SortCase{"Type", {3, 0}, {"..", "-dir", "zdir", "c.gif", "b.htm", "A.txt"}},
                      SortCase{"Modified", {4, 0}, {"..", "-dir", "zdir", "c.gif", "A.txt", "b.htm"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileListTest, ParentEntryAloneIsNeverEditableNorSelectedForOperations) {
    TFtpFileList list(PaneSide::Local);
    // With no entries only ".." remains, and sorting twice does not move it.
    list.SetEntries({});
    list.ColumnClick(2);
    list.ColumnClick(2);
    EXPECT_EQ(list.Names(), QStringList{".."});
    EXPECT_FALSE(list.topLevelItem(0)->flags() & Qt::ItemIsEditable);
    list.selectAll();
    // Select all does select "..", but SelectedEntries leaves it out, so operations never see it.
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_TRUE(list.SelectedEntries().isEmpty());
}

// The frame and the source editor both open the client: they share the one window.
TEST(FtpClientWindowOwnerTest, EveryWindowShowsTheSameClientWindow) {
    QWidget frame;
    QWidget sourceEditor;
    // Both calls return the same window whatever its parent.
    TFormFTPClient* first = ShowFtpClient(&frame);
    TFormFTPClient* second = ShowFtpClient(&sourceEditor);
    EXPECT_EQ(first, second);
    first->hide();
}

TEST(TransferDialogTest, ShowsSixtyFourBitProgressAndEscTerminates) {
    TFormFTPTransfer dialog;
    dialog.show();
    // Values above 32 bits must show unchanged in the status text.
    dialog.SetMaximum(5'000'000'000);
    dialog.SetProgress(4'000'000'000);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Transfered 4000000000 of 5000000000 bytes"));
    EXPECT_TRUE(dialog.ButtonTerminate->isEnabled());
    // Esc only requests termination: the button goes disabled and the title changes, but the
    // dialog stays open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.TerminateRequested);
    EXPECT_FALSE(dialog.ButtonTerminate->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Terminating Transfer"));
    EXPECT_TRUE(dialog.isVisible());  // only the transfer's end hides it
}

// ---- the window against a real server ------------------------------------------------------------

class FtpClientWindowTest : public ::testing::Test {
protected:
    // Options reach the server script, so a derived fixture can throttle it.
    explicit FtpClientWindowTest(const QStringList& serverOptions = {}) : Server(serverOptions) {}

    void SetUp() override {
        // The server reports a port only when its script printed one; without it nothing here can
        // run.
        ASSERT_TRUE(Server.Started());
        Server.Write(QStringLiteral("a.txt"), "hello");
        // Dot files on both sides check that only the local pane hides them.
        Server.Write(QStringLiteral(".hidden"), "dot");
        Server.Write(QStringLiteral("sub/inner.htm"), "<p>inner</p>");
        Local.Write(QStringLiteral("up.txt"), "upload me");
        Local.Write(QStringLiteral(".profile"), "dot");
        QDir().mkpath(Local.Path(QStringLiteral("folder")));
        Window = std::make_unique<TFormFTPClient>();
        Window->show();
        ASSERT_TRUE(Window->SetLocalFolder(Local.Root()));
    }

    bool Connect() {
        // Host and port, user and password; the protocol is not given.
        return Window->Session().ConnectToSite({Server.HostName(), test::TestFtpServer::User(),
                                                test::TestFtpServer::Password(), QString(), QString()});
    }
    TFtpFileList* List(PaneSide side) { return Window->PaneOf(side).List; }
    void Select(PaneSide side, const QStringList& names) {
        List(side)->clearSelection();
        for (const QString& name : names) {
            QTreeWidgetItem* item = List(side)->ItemNamed(name);
            ASSERT_TRUE(item) << name.toStdString();
            item->setSelected(true);
        }
    }
    // Tests compare line counts of this before and after an action.
    QStringList Log() const { return Window->MessageLog->toPlainText().split('\n'); }
    // Drops mime data as a drag from `source` would carry it onto `target` in the list of `side`
    // (empty: empty space); true when the list accepted the drag.
    bool Drop(PaneSide side, PaneSide source, const QString& target = QString()) {
        TFtpFileList* list = List(side);
        // Without a target the point is near the bottom left of the viewport, below the few listed
        // items.
        QPoint at(5, list->viewport()->height() - 3);
        if (!target.isEmpty()) at = list->visualItemRect(list->ItemNamed(target)).center();
        // The carried names are a placeholder; the selection made before the drop decides what is
        // transferred or moved.
        const std::unique_ptr<QMimeData> data(TFtpFileList::NewDragData(source, {"x"}));
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        // A drag the list refuses to enter is never dropped, as in a real drag.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        QTest::qWait(20);  // the drop's operation runs once the drag has ended
        return drop.isAccepted();
    }

    // Server comes first so it is running before SetUp; Window is last and so destroyed before the
    // prompter and places it uses.
    test::TestFtpServer Server;
    test::TempFolder Local;
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    std::unique_ptr<TFormFTPClient> Window;
};

TEST_F(FtpClientWindowTest, ConnectedWindowListsBothPanesAndKeepsTheProcessFolder) {
    const QString processFolder = QDir::currentPath();
    // The title ends with the fixed suffix, and the remote pane and Download stay disabled until
    // connected.
    EXPECT_EQ(Window->windowTitle().right(13), QStringLiteral(" [FTP Client]"));
    EXPECT_FALSE(List(PaneSide::Remote)->isEnabled());
    EXPECT_FALSE(Window->ButtonDownload->isEnabled());
    // Dot files are not listed locally, but are remotely.
    EXPECT_EQ(List(PaneSide::Local)->Names(), QStringList({"..", "folder", "up.txt"}));
    ASSERT_TRUE(Connect());
    // Remote order: "..", the folder, then files with the dot file first.
    EXPECT_EQ(List(PaneSide::Remote)->Names(), QStringList({"..", "sub", ".hidden", "a.txt"}));
    EXPECT_TRUE(List(PaneSide::Remote)->isEnabled());
    EXPECT_EQ(Window->Remote.History->currentText(), QStringLiteral("/"));

    // Opening a folder in each pane.
    List(PaneSide::Remote)->itemDoubleClicked(List(PaneSide::Remote)->ItemNamed("sub"), 0);
    EXPECT_EQ(List(PaneSide::Remote)->Names(), QStringList({"..", "inner.htm"}));
    // The newest path sits at the top of the history.
    EXPECT_EQ(Window->Remote.History->itemText(0), QStringLiteral("/sub"));
    List(PaneSide::Local)->itemDoubleClicked(List(PaneSide::Local)->ItemNamed("folder"), 0);
    // The window's local folder changes, but the process's current folder stays as it was, as
    // checked below.
    EXPECT_EQ(Window->LocalFolder(), QDir(Local.Path("folder")).absolutePath());
    EXPECT_EQ(List(PaneSide::Local)->Names(), QStringList{".."});
    QTest::mouseClick(Window->Local.Up, Qt::LeftButton);
    QTest::mouseClick(Window->Remote.Up, Qt::LeftButton);
    EXPECT_EQ(List(PaneSide::Local)->Names(), QStringList({"..", "folder", "up.txt"}));
    EXPECT_EQ(Window->Session().RemoteDirectory(), QStringLiteral("/"));
    EXPECT_EQ(QDir::currentPath(), processFolder);

    // The window cannot close while connected.
    EXPECT_FALSE(Window->close());
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList{"Please disconnect before closing this application."});
    Window->DisconnectClick();
    EXPECT_EQ(List(PaneSide::Remote)->topLevelItemCount(), 0);
    EXPECT_FALSE(List(PaneSide::Remote)->isEnabled());
    EXPECT_TRUE(List(PaneSide::Local)->isEnabled());
}

TEST_F(FtpClientWindowTest, DownloadAndUploadReportFoldersAndTransferFilesIntoThePaneFolders) {
    ASSERT_TRUE(Connect());
    // With nothing selected, each button reports instead of transferring.
    Window->DownloadClick();
    Window->UploadClick();
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList({"There are no files are selected for downloading.",
                           "There are no files are selected for uploading."}));

    Select(PaneSide::Remote, {"sub", "a.txt"});
    QTest::mouseClick(Window->ButtonDownload, Qt::LeftButton);
    // A folder in the selection is reported, yet the selected file still transfers and appears in
    // the other pane.
    EXPECT_EQ(
        Prompter->Texts("information").last(),
        QStringLiteral("Error while downloading \"sub\". Downloading folders is not currently supported."));
    EXPECT_EQ(Local.Read("a.txt"), QByteArray("hello"));
    EXPECT_TRUE(List(PaneSide::Local)->ItemNamed("a.txt"));

    Select(PaneSide::Local, {"folder", "up.txt"});
    QTest::mouseClick(Window->ButtonUpload, Qt::LeftButton);
    EXPECT_EQ(
        Prompter->Texts("information").last(),
        QStringLiteral("Error while uploading \"folder\". Uploading folders is not currently supported."));
    EXPECT_EQ(Server.Read("up.txt"), QByteArray("upload me"));
    EXPECT_TRUE(List(PaneSide::Remote)->ItemNamed("up.txt"));
}

TEST_F(FtpClientWindowTest, DropsBetweenPanesTransferAndARemoteDropOnAFolderMoves) {
    ASSERT_TRUE(Connect());
    // The local pane takes only remote entries.
    EXPECT_FALSE(Drop(PaneSide::Local, PaneSide::Local));

    Select(PaneSide::Remote, {"a.txt"});
    EXPECT_TRUE(Drop(PaneSide::Local, PaneSide::Remote));
    EXPECT_EQ(Local.Read("a.txt"), QByteArray("hello"));

    Select(PaneSide::Local, {"up.txt"});
    EXPECT_TRUE(Drop(PaneSide::Remote, PaneSide::Local));
    EXPECT_EQ(Server.Read("up.txt"), QByteArray("upload me"));

    // Onto a file or empty space: nothing. Onto a folder: one rename each, then one refresh.
    Select(PaneSide::Remote, {"a.txt", "up.txt"});
    // Log size before the remote-to-remote drops, to spot any command they send.
    const int logged = int(Log().size());
    EXPECT_TRUE(Drop(PaneSide::Remote, PaneSide::Remote, "a.txt"));
    EXPECT_TRUE(Drop(PaneSide::Remote, PaneSide::Remote));
    // Drops onto a file or empty space are accepted but send no command.
    EXPECT_EQ(Log().size(), logged);
    // ".." in the selection is ignored; each file is renamed into "sub", with a single refresh
    // after all.
    Select(PaneSide::Remote, {"..", "a.txt", "up.txt"});
    EXPECT_TRUE(Drop(PaneSide::Remote, PaneSide::Remote, "sub"));
    const QStringList after = Log().mid(logged);
    EXPECT_EQ(after.filter("Renaming").join('|'),
              QStringLiteral("Renaming \"a.txt\" to \"sub/a.txt\"|Renaming \"up.txt\" to \"sub/up.txt\""));
    EXPECT_EQ(after.filter("Refreshing Directory").size(), 1);
    EXPECT_EQ(Server.Read("sub/up.txt"), QByteArray("upload me"));
    EXPECT_EQ(List(PaneSide::Remote)->Names(), QStringList({"..", "sub", ".hidden"}));
}

TEST_F(FtpClientWindowTest, SelectAllAndDeleteNeverTouchTheParentEntry) {
    ASSERT_TRUE(Connect());
    for (const PaneSide side : {PaneSide::Local, PaneSide::Remote}) {
        List(side)->setFocus();
        // With everything selected, Select All and Rename go disabled; each delete is confirmed
        // with the queued yes.
        Window->SelectAllClick(side);
        Window->UpdateMenu(side);
        EXPECT_FALSE(Window->PaneOf(side).MISelectAll->isEnabled());
        EXPECT_FALSE(Window->PaneOf(side).MIRename->isEnabled());
        Prompter->YesNo.push_back(true);
        Window->DeleteClick(side);
    }
    EXPECT_EQ(Prompter->Texts("yesno"),
              QStringList(2, "Are you sure you want to delete the selected files?"));
    EXPECT_EQ(List(PaneSide::Local)->Names(), QStringList{".."});
    // The local folder itself survives, leaving only "..".
    EXPECT_TRUE(QDir(Local.Root()).exists());
    // The remote folder is not empty, so only the files go.
    EXPECT_EQ(List(PaneSide::Remote)->Names(), QStringList({"..", "sub"}));
    EXPECT_TRUE(Log().filter("\"..\"").isEmpty());
}

// One refused name: the pane, rename or new folder, the typed text and the expected error message.
struct RefusedNameCase {
    const char* name;
    PaneSide side;
    bool rename;  // else New Folder
    QString typed;
    QString message;
};

class RefusedNameTest : public FtpClientWindowTest, public ::testing::WithParamInterface<RefusedNameCase> {};

TEST_P(RefusedNameTest, TypedNamesThatWouldLeadElsewhereAreRefused) {
    const RefusedNameCase& c = GetParam();
    ASSERT_TRUE(Connect());
    // Snapshots to prove that a refused name changes nothing on either side.
    const QStringList localBefore = QDir(Local.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList remoteBefore = List(PaneSide::Remote)->Names();
    // A file is selected so that rename has a target.
    Select(c.side, {c.side == PaneSide::Local ? "up.txt" : "a.txt"});
    Prompter->Inputs.push_back(c.typed);
    EXPECT_FALSE(
        RunCommand([&] { c.rename ? Window->RenameClick(c.side) : Window->NewFolderClick(c.side); }));
    EXPECT_EQ(Prompter->Texts("error"), QStringList{c.message});
    EXPECT_EQ(QDir(Local.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), localBefore);
    // Refreshing compares against the server's current state, not the pane's old listing.
    Window->RefreshClick(PaneSide::Remote);
    EXPECT_EQ(List(PaneSide::Remote)->Names(), remoteBefore);
    EXPECT_EQ(Server.Read("a.txt"), QByteArray("hello"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    ::testing::Values(
        RefusedNameCase{"LocalRenameWithSlash", PaneSide::Local, true, "folder/up.txt", "Illegal File name."},
        RefusedNameCase{"LocalRenameUpward", PaneSide::Local, true, "../up.txt", "Illegal File name."},
        RefusedNameCase{"LocalRenameLineBreak", PaneSide::Local, true, "a\nb", "Illegal File name."},
        RefusedNameCase{"LocalFolderNul", PaneSide::Local, false, QString("a") + QChar(0) + "b",
                        "Illegal Folder Name"},
        RefusedNameCase{"RemoteRenameEmpty", PaneSide::Remote, true, "", "Illegal File name."},
        RefusedNameCase{"RemoteRenameCommand", PaneSide::Remote, true, "x\r\nDELE a.txt",
                        "Illegal File name."},
        RefusedNameCase{"RemoteFolderEmpty", PaneSide::Remote, false, "", "Illegal Folder Name"},
        RefusedNameCase{"RemoteFolderCommand", PaneSide::Remote, false, "x\rRMD sub", "Illegal Folder Name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpClientWindowTest, InPlaceRenameRenamesOrPutsTheOldNameBack) {
    ASSERT_TRUE(Connect());
    // Editing the item's text starts the rename; the wait lets it finish and the list refresh.
    List(PaneSide::Remote)->ItemNamed("a.txt")->setText(0, "b.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return List(PaneSide::Remote)->ItemNamed("b.txt") != nullptr; }));
    EXPECT_EQ(Server.Read("b.txt"), QByteArray("hello"));

    List(PaneSide::Local)->ItemNamed("up.txt")->setText(0, "folder/up.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Prompter->Texts("information").isEmpty(); }));
    // A name with a slash is refused: the message shows, the old text returns and the file is
    // unchanged.
    EXPECT_EQ(Prompter->Texts("information"), QStringList{"Unable to rename file"});
    EXPECT_EQ(List(PaneSide::Local)->ItemNamed("up.txt")->text(0), QStringLiteral("up.txt"));
    EXPECT_EQ(Local.Read("up.txt"), QByteArray("upload me"));
}

class ThrottledFtpClientWindowTest : public FtpClientWindowTest {
protected:
    ThrottledFtpClientWindowTest()
        : FtpClientWindowTest({QStringLiteral("--throttle"), QStringLiteral("262144")}) {}
};

TEST_F(ThrottledFtpClientWindowTest, ControlsWaitWhileATransferRunsAndTerminateKeepsTheOldFile) {
    Server.Write(QStringLiteral("large.bin"), QByteArray(3 * 1024 * 1024, 'x'));
    Local.Write(QStringLiteral("large.bin"), "old");
    ASSERT_TRUE(Connect());
    Window->RefreshLocal();
    Select(PaneSide::Remote, {"large.bin"});
    bool disabledMeanwhile = false;
    TFormFTPTransfer& transfer = Window->TransferDialog();
    QTimer probe;
    // The timer fires while DownloadClick runs its transfer; at the first progress it checks which
    // controls are disabled, with Disconnect still enabled, then presses Terminate.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!transfer.isVisible() || transfer.Progress() == 0) return;
        probe.stop();
        disabledMeanwhile = !List(PaneSide::Local)->isEnabled() && !List(PaneSide::Remote)->isEnabled() &&
                            !Window->ButtonUpload->isEnabled() && !Window->Local.History->isEnabled() &&
                            Window->MIDisconnect->isEnabled();
        EXPECT_EQ(transfer.windowTitle(), QStringLiteral("Downloading \"large.bin\""));
        EXPECT_EQ(transfer.Maximum(), 3 * 1024 * 1024);
        QTest::mouseClick(transfer.ButtonTerminate, Qt::LeftButton);
    });
    probe.start(20);
    // Returns only after the cancelled transfer has ended.
    Window->DownloadClick();
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_FALSE(transfer.isVisible());
    EXPECT_TRUE(Log().contains("ERROR! Operation Cancelled"));
    // The cancelled download leaves the old local file as it was.
    EXPECT_EQ(Local.Read("large.bin"), QByteArray("old"));
    EXPECT_TRUE(List(PaneSide::Local)->isEnabled());
    EXPECT_TRUE(List(PaneSide::Remote)->isEnabled());
}

}  // namespace
}  // namespace plovane
