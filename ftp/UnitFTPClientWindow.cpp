/*
 * Builds and drives the FTP client main window: two TFtpFileList panes, the local folder on the
 * left and the remote listing on the right, with download and upload buttons between them, a
 * docked message log, three status panels, and a File menu and toolbar. Every user command reaches
 * its handler through RunCommand. Local work goes straight to QDir, while remote work goes to the
 * FtpSession, which reports back through the observer overrides: status, log, byte counts, enabled
 * state, transfer progress, remote listing and local folder. The local folder lives in LocalPath
 * and is handed to the session whenever it changes, and window placement is kept in Settings.ini.
 */
#include "ftp/UnitFTPClientWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ftp/UnitFTPSite.h"
#include "ftp/UnitFTPTransfer.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/ShellOperations.h"
#include "platform/WindowOperations.h"

namespace plovane {

namespace {

const QString SettingsFileName = QStringLiteral("Settings.ini");
// Section of Settings.ini holding the window rectangle under the keys Left, Top, Width and Height.
const QString StateSection = QStringLiteral("TFormFTPClient");
// Fixed width in pixels of the column between the panes that holds the download and upload
// buttons.
constexpr int CentreWidth = 48;

// The entries of a local folder as the pane lists them: every kind of entry except those whose
// name begins with ".".
QVector<FileListEntry> LocalEntries(const QString& folder) {
    QVector<FileListEntry> entries;
    // Hidden and System are requested so that hidden or system entries whose names don't start
    // with a dot still appear; dot-names are then dropped by name below, and the result is left
    // unsorted here.
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    entries.reserve(infos.size());
    for (const QFileInfo& info : infos) {
        if (info.fileName().startsWith(QLatin1Char('.'))) continue;
        FileListEntry entry;
        entry.Name = info.fileName();
        entry.IsDirectory = info.isDir();
        // Folders show size 0 rather than whatever size the file system reports for them.
        entry.Size = entry.IsDirectory ? 0 : info.size();
        entry.Modified = info.lastModified();
        entry.TypeText = DesktopFileTypes().TypeText(entry.Name, entry.IsDirectory);
        entries << entry;
    }
    return entries;
}

// A name typed for a new local or remote entry: CR, LF and NUL never reach a file system or a
// server command.
bool IsTypableName(const QString& name) { return !name.isEmpty() && IsSendableName(name); }

// Makes a flat, auto-raised tool button with an object name, icon and tooltip, owned by parent.
QToolButton* NewToolButton(const char* name, const QIcon& icon, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Builds the window in dependency order. The log dock comes before CreateMenus, which takes the
// dock's toggle action. The session comes after the panes because EnableControls, called right
// after it, touches their widgets.
TFormFTPClient::TFormFTPClient(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TFormFTPClient"));
    // Keeps the form a separate top-level window even when it is created with a parent, as
    // ShowFtpClient does.
    setWindowFlag(Qt::Window);
    setWindowTitle(ApplicationTitle() + QStringLiteral(" [FTP Client]"));
    setMinimumWidth(320);
    Site = new TFormFTPSite(this);
    Transfer = new TFormFTPTransfer(this);
    // Set directly rather than through SetLocalFolder, which needs FtpConnection and that does not
    // exist yet; the session is given this folder once it is made.
    LocalPath = QDir::currentPath();

    auto* centre = new QWidget(this);
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    row->addWidget(NewPane(PaneSide::Local, QStringLiteral("Local Computer")), 1);
    auto* buttons = new QWidget(centre);
    buttons->setFixedWidth(CentreWidth);
    auto* column = new QVBoxLayout(buttons);
    ButtonDownload = NewToolButton("ButtonDownload", style()->standardIcon(QStyle::SP_ArrowLeft),
                                   QStringLiteral("Download"), buttons);
    ButtonUpload = NewToolButton("ButtonUpload", style()->standardIcon(QStyle::SP_ArrowRight),
                                 QStringLiteral("Upload"), buttons);
    column->addStretch(1);
    column->addWidget(ButtonDownload, 0, Qt::AlignHCenter);
    column->addWidget(ButtonUpload, 0, Qt::AlignHCenter);
    column->addStretch(1);
    row->addWidget(buttons);
    row->addWidget(NewPane(PaneSide::Remote, QStringLiteral("Remote Computer")), 1);
    setCentralWidget(centre);
    connect(ButtonDownload, &QToolButton::clicked, this, [this] { RunCommand([this] { DownloadClick(); }); });
    connect(ButtonUpload, &QToolButton::clicked, this, [this] { RunCommand([this] { UploadClick(); }); });

    MessageLogWindow = new QDockWidget(QStringLiteral("Message Log"), this);
    MessageLogWindow->setObjectName(QStringLiteral("MessageLogWindow"));
    MessageLogWindow->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    MessageLog = new QPlainTextEdit(MessageLogWindow);
    MessageLog->setObjectName(QStringLiteral("MessageLog"));
    MessageLog->setReadOnly(true);
    MessageLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MessageLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageLogWindow->setWidget(MessageLog);
    addDockWidget(Qt::BottomDockWidgetArea, MessageLogWindow);
    resizeDocks({MessageLogWindow}, {110}, Qt::Vertical);  // the panes take most of the height

    // Panel 0 carries ShowStatus text and is stretched in resizeEvent; panels 1 and 2 carry the
    // sent and received byte texts.
    const int widths[3] = {200, 110, 110};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(StatusPanels[i]);
    }
    CreateMenus();

    FtpConnection = new FtpSession(this, this);
    FtpConnection->SetLocalFolder(LocalPath);
    // Starts with only the local pane usable; the remote pane and both transfer buttons stay off
    // until the session enables them.
    EnableControls(true, false);
    AppendLog(QStringLiteral("Welcome to ") + ApplicationTitle());
    // Placement is restored last, once every widget exists, so the saved rectangle applies to the
    // finished window.
    RestorePlacement();
}

TFormFTPClient::~TFormFTPClient() {
    // The session reports to this window until it goes; it goes first.
    delete FtpConnection;
    FtpConnection = nullptr;
}

// Creates one pane (a header, a folder history with an Up button, and a file list with its context
// menu) and stores its widgets in Local or Remote through PaneOf. The returned box goes into the
// central row. Every handler captures side rather than the Pane and looks the pane up when it
// runs.
QWidget* TFormFTPClient::NewPane(PaneSide side, const QString& title) {
    Pane& pane = PaneOf(side);
    const QString prefix = side == PaneSide::Local ? QStringLiteral("Local") : QStringLiteral("Remote");
    auto* box = new QWidget(this);
    pane.Header = new QLabel(title, box);
    pane.Header->setObjectName(prefix + QStringLiteral("Header"));
    pane.Header->setAutoFillBackground(true);
    pane.Header->setBackgroundRole(QPalette::Dark);
    pane.Header->setForegroundRole(QPalette::BrightText);
    pane.Header->setMargin(3);
    QFont bold = pane.Header->font();
    bold.setBold(true);
    pane.Header->setFont(bold);
    pane.History = new QComboBox(box);
    pane.History->setObjectName(prefix + QStringLiteral("History"));
    pane.History->setEditable(false);
    pane.History->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pane.History->setMinimumContentsLength(8);
    pane.Up = NewToolButton(qPrintable(prefix + QStringLiteral("Up")),
                            style()->standardIcon(QStyle::SP_FileDialogToParent),
                            QStringLiteral("Up One Level"), box);
    pane.List = new TFtpFileList(side, box);
    pane.List->setObjectName(prefix + QStringLiteral("List"));

    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(pane.History, 1);
    historyRow->addWidget(pane.Up);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane.Header);
    layout->addLayout(historyRow);
    layout->addWidget(pane.List, 1);

    connect(pane.Up, &QToolButton::clicked, this, [this, side] { RunCommand([&] { UpClick(side); }); });
    connect(pane.History, &QComboBox::activated, this, [this, side](int index) {
        // The folder text is read now, at the index the user picked, and handed on by value.
        const QString folder = PaneOf(side).History->itemText(index);
        RunCommand([&] { HistoryChosen(side, folder); });
    });
    connect(pane.List, &QTreeWidget::itemDoubleClicked, this, [this, side](QTreeWidgetItem* item) {
        const FileListEntry* entry = PaneOf(side).List->EntryOf(item);
        if (!entry) return;
        // A copy, so the handler works on fixed values even though opening a local folder
        // refreshes this same list before LocalOpen returns.
        const FileListEntry chosen = *entry;
        RunCommand([&] { side == PaneSide::Local ? LocalOpen(chosen) : RemoteOpen(chosen); });
    });
    // The list calls this before renaming an item in place; the result of RenameInPlace is
    // returned to the list so it learns whether the rename happened.
    pane.List->OnRenamed = [this, side](const QString& oldName, const QString& newName) {
        bool renamed = false;
        RunCommand([&] { renamed = RenameInPlace(side, oldName, newName); });
        return renamed;
    };
    // target is the entry dropped on, or null for empty space; source is the pane the drag began
    // in.
    pane.List->OnDrop = [this, side](PaneSide source, const FileListEntry* target) {
        RunCommand([&] { DropOn(side, source, target); });
    };

    // The context menu: the same items for both lists.
    pane.Menu = new QMenu(pane.List);
    // Adds one menu action bound to a pane command. An action with a shortcut is also added to the
    // list with a widget-only context, so Delete and Ctrl+A act only while that list has focus and
    // never fire for the other pane.
    const auto item = [&](const char* name, const QString& caption, void (TFormFTPClient::*slot)(PaneSide),
                          const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = pane.Menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetShortcut);
            pane.List->addAction(action);
        }
        connect(action, &QAction::triggered, this,
                [this, side, slot] { RunCommand([&] { (this->*slot)(side); }); });
        return action;
    };
    pane.MIOpen = item("MIOpen", QStringLiteral("Open"), &TFormFTPClient::OpenClick);
    pane.MIRefresh = item("MIRefresh", QStringLiteral("Refresh"), &TFormFTPClient::RefreshClick);
    pane.MIRename = item("MIRename", QStringLiteral("Rename"), &TFormFTPClient::RenameClick);
    pane.MIDelete = item("MIDelete", QStringLiteral("Delete"), &TFormFTPClient::DeleteClick,
                         QKeySequence(Qt::Key_Delete));
    pane.MISelectAll = item("MISelectAll", QStringLiteral("Select All"), &TFormFTPClient::SelectAllClick,
                            QKeySequence(Qt::CTRL | Qt::Key_A));
    pane.Menu->addSeparator();
    pane.MINewFolder = item("MINewFolder", QStringLiteral("New Folder..."), &TFormFTPClient::NewFolderClick);
    pane.List->setContextMenuPolicy(Qt::CustomContextMenu);
    // Enabled states are recomputed just before each popup; at is in viewport coordinates, hence
    // the mapping through the viewport.
    connect(pane.List, &QWidget::customContextMenuRequested, this, [this, side](const QPoint& at) {
        Pane& shown = PaneOf(side);
        UpdateMenu(side);
        shown.Menu->popup(shown.List->viewport()->mapToGlobal(at));
    });
    // Shortcuts work with the state the menu would show.
    connect(pane.List, &QTreeWidget::itemSelectionChanged, this, [this, side] { UpdateMenu(side); });
    return box;
}

// Builds the File and View menus and the toolbar. Connect, Disconnect and Internet Properties are
// single actions shared by the menu and the toolbar, so enabling or disabling one changes both
// places. Exit only asks the window to close, which closeEvent refuses while connected.
void TFormFTPClient::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    MIConnect = file->addAction(QStringLiteral("&Open FTP Site... (Connect)"));
    MIConnect->setObjectName(QStringLiteral("MIConnect"));
    MIConnect->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    MIConnect->setToolTip(QStringLiteral("Open FTP Site (Connect)"));
    MIDisconnect = file->addAction(QStringLiteral("Close FTP Site (Disconnect)"));
    MIDisconnect->setObjectName(QStringLiteral("MIDisconnect"));
    MIDisconnect->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    MIDisconnect->setToolTip(QStringLiteral("Disconnect From Current FTP Site"));
    file->addSeparator();
    MIInternetProperties = file->addAction(QStringLiteral("Internet &Properties..."));
    MIInternetProperties->setObjectName(QStringLiteral("MIInternetProperties"));
    MIInternetProperties->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    MIInternetProperties->setToolTip(QStringLiteral("Internet Properties"));
    file->addSeparator();
    MIExit = file->addAction(QStringLiteral("E&xit"));
    MIExit->setObjectName(QStringLiteral("MIExit"));
    connect(MIConnect, &QAction::triggered, this, [this] { RunCommand([this] { ConnectClick(); }); });
    connect(MIDisconnect, &QAction::triggered, this, [this] { RunCommand([this] { DisconnectClick(); }); });
    connect(MIInternetProperties, &QAction::triggered, this,
            [this] { RunCommand([this] { InternetPropertiesClick(); }); });
    connect(MIExit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The dock's own toggle action is used, so the check mark follows the dock even when it is
    // closed from its title bar.
    MIMessageLog = MessageLogWindow->toggleViewAction();
    MIMessageLog->setText(QStringLiteral("&Message Log"));
    MIMessageLog->setObjectName(QStringLiteral("MIMessageLog"));
    view->addAction(MIMessageLog);

    QToolBar* tools = addToolBar(QStringLiteral("FTP"));
    tools->setObjectName(QStringLiteral("ToolbarFTP"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Gives the toolbar button a shorter caption than the menu text, leaving the action's own text
    // unchanged.
    const auto button = [tools](QAction* action, const QString& text) {
        tools->addAction(action);
        if (auto* shown = qobject_cast<QToolButton*>(tools->widgetForAction(action))) shown->setText(text);
    };
    button(MIConnect, QStringLiteral("Connect"));
    button(MIDisconnect, QStringLiteral("Disconnect"));
    button(MIInternetProperties, QStringLiteral("Properties"));
}

// A folder counts as enterable only when it exists as a directory with execute permission. The
// stored path is absolute and cleaned: "/home/u/docs/.." becomes "/home/u", which is how UpClick's
// ".." path turns into the parent. The session gets the same path before the pane is refreshed.
bool TFormFTPClient::SetLocalFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isExecutable()) return false;
    LocalPath = QDir::cleanPath(info.absoluteFilePath());
    FtpConnection->SetLocalFolder(LocalPath);
    RefreshLocal();
    return true;
}

void TFormFTPClient::RefreshLocal() {
    // The history shows native separators; HistoryChosen converts them back.
    PutInHistory(Local.History, QDir::toNativeSeparators(LocalPath));
    Local.List->SetEntries(LocalEntries(LocalPath));
}

// Moves folder to the top of the history without duplicates: with [B, A] and folder A, the list
// becomes [A, B]. The match is exact and case-sensitive, so two spellings that differ only in case
// stay as separate entries. Signals are blocked so these index changes don't reach connected
// handlers.
void TFormFTPClient::PutInHistory(QComboBox* history, const QString& folder) {
    const QSignalBlocker quiet(history);
    const int at = history->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) history->removeItem(at);
    history->insertItem(0, folder);
    history->setCurrentIndex(0);
}

void TFormFTPClient::ConnectClick() { FtpConnection->Connect(*Site); }

void TFormFTPClient::DisconnectClick() { FtpConnection->Disconnect(); }

void TFormFTPClient::InternetPropertiesClick() { RunControlPanel(QStringLiteral("Inetcpl.cpl")); }

// Hands each selected remote file to DownloadFile with its listed size. Each folder gets its own
// message and is skipped, and files after it are still downloaded. The local pane is refreshed
// afterwards whatever the outcome.
void TFormFTPClient::DownloadClick() {
    const QVector<FileListEntry> chosen = Remote.List->SelectedEntries();
    if (chosen.isEmpty()) {
        ShowMessageBox(QStringLiteral("There are no files are selected for downloading."));
        return;
    }
    for (const FileListEntry& entry : chosen) {
        if (entry.IsDirectory)
            ShowMessageBox(
                QStringLiteral("Error while downloading \"%1\". Downloading folders is not currently "
                               "supported.")
                    .arg(entry.Name));
        else
            FtpConnection->DownloadFile(entry.Name, entry.Size);
    }
    RefreshLocal();
}

// Mirrors DownloadClick for the local selection. The remote listing is refreshed only while the
// session reports a connection.
void TFormFTPClient::UploadClick() {
    const QVector<FileListEntry> chosen = Local.List->SelectedEntries();
    if (chosen.isEmpty()) {
        ShowMessageBox(QStringLiteral("There are no files are selected for uploading."));
        return;
    }
    for (const FileListEntry& entry : chosen) {
        if (entry.IsDirectory)
            ShowMessageBox(QStringLiteral("Error while uploading \"%1\". Uploading folders is not currently "
                                          "supported.")
                               .arg(entry.Name));
        else
            FtpConnection->UploadFile(entry.Name, entry.Size);
    }
    if (FtpConnection->Connected()) FtpConnection->RefreshRemoteList();
}

// Acts only when exactly one item is selected, the same rule UpdateMenu applies to MIOpen.
void TFormFTPClient::OpenClick(PaneSide side) {
    const QList<QTreeWidgetItem*> selected = PaneOf(side).List->selectedItems();
    if (selected.size() != 1) return;
    const FileListEntry entry = *PaneOf(side).List->EntryOf(selected.first());
    side == PaneSide::Local ? LocalOpen(entry) : RemoteOpen(entry);
}

void TFormFTPClient::LocalOpen(const FileListEntry& entry) {
    const QString path = QDir(LocalPath).absoluteFilePath(entry.Name);
    if (entry.IsDirectory)
        SetLocalFolder(path);
    else
        ShellOpen(path);
}

// A parent entry goes up a level, and a folder is entered with RefreshAfter::Always; a remote file
// is left alone.
void TFormFTPClient::RemoteOpen(const FileListEntry& entry) {
    if (entry.IsParent)
        FtpConnection->ChangeToParent();
    else if (entry.IsDirectory)
        FtpConnection->ChangeDirectory(entry.Name, FtpSession::RefreshAfter::Always);
}

void TFormFTPClient::RefreshClick(PaneSide side) {
    if (side == PaneSide::Local)
        RefreshLocal();
    else
        FtpConnection->RefreshRemoteList();
}

// Locally, the ".." path is cleaned by SetLocalFolder into the parent folder; if that can't be
// entered, the pane stays where it is.
void TFormFTPClient::UpClick(PaneSide side) {
    if (side == PaneSide::Local)
        SetLocalFolder(QDir(LocalPath).absoluteFilePath(QStringLiteral("..")));
    else
        FtpConnection->ChangeToParent();
}

// Remote history entries hold the directory exactly as the session reported it, so only local ones
// need separator conversion; remote changes ask for RefreshAfter::OnSuccess.
void TFormFTPClient::HistoryChosen(PaneSide side, const QString& folder) {
    if (side == PaneSide::Local)
        SetLocalFolder(QDir::fromNativeSeparators(folder));
    else
        FtpConnection->ChangeDirectory(folder, FtpSession::RefreshAfter::OnSuccess);
}

// Cancelling the input box leaves everything as it is. Remote names need only be typable, while
// local names must also pass IsPlainFileName. A local folder that mkdir can't create leaves the
// list unchanged without a message.
void TFormFTPClient::NewFolderClick(PaneSide side) {
    const std::optional<QString> name =
        InputBox(ApplicationTitle(), QStringLiteral("Enter new folder name:"), QString());
    if (!name) return;
    if (side == PaneSide::Remote) {
        if (!IsTypableName(*name)) RaiseMessage(QStringLiteral("Illegal Folder Name"));
        FtpConnection->MakeDirectory(*name);
        return;
    }
    if (!IsTypableName(*name) || !IsPlainFileName(*name)) RaiseMessage(QStringLiteral("Illegal Folder Name"));
    if (QDir(LocalPath).mkdir(*name)) RefreshLocal();
}

// Requires one selected item that SelectedEntries also returns, the same test UpdateMenu applies
// to MIRename; the box starts with the old name. A remote rename refreshes only when RenameEntry
// reports success, a local one only when QDir::rename does.
void TFormFTPClient::RenameClick(PaneSide side) {
    const QVector<FileListEntry> chosen = PaneOf(side).List->SelectedEntries();
    if (chosen.size() != 1 || PaneOf(side).List->SelectedCount() != 1) return;
    const QString oldName = chosen.first().Name;
    const std::optional<QString> name =
        InputBox(QStringLiteral("Rename File"), QStringLiteral("Enter New Name:"), oldName);
    if (!name) return;
    if (side == PaneSide::Remote) {
        if (!IsTypableName(*name)) RaiseMessage(QStringLiteral("Illegal File name."));
        if (FtpConnection->RenameEntry(oldName, *name)) FtpConnection->RefreshRemoteList();
        return;
    }
    if (!IsTypableName(*name) || !IsPlainFileName(*name)) RaiseMessage(QStringLiteral("Illegal File name."));
    if (QDir(LocalPath).rename(oldName, *name)) RefreshLocal();
}

// The name checks come first in each && chain, so an invalid name never reaches the server or the
// file system. Every kind of failure ends in the same message.
bool TFormFTPClient::RenameInPlace(PaneSide side, const QString& oldName, const QString& newName) {
    bool renamed = false;
    if (side == PaneSide::Remote) {
        renamed = IsTypableName(newName) && FtpConnection->RenameEntry(oldName, newName);
        if (renamed) FtpConnection->RefreshRemoteList();
    } else {
        renamed =
            IsTypableName(newName) && IsPlainFileName(newName) && QDir(LocalPath).rename(oldName, newName);
        if (renamed) RefreshLocal();
    }
    if (!renamed) ShowMessageBox(QStringLiteral("Unable to rename file"));
    return renamed;
}

// One confirmation covers the whole selection. Remote folders go through RemoveDirectory and files
// through DeleteFile. Locally, QDir::rmdir removes only empty folders, and local failures are
// silent; the refresh simply shows what remains.
void TFormFTPClient::DeleteClick(PaneSide side) {
    const QVector<FileListEntry> chosen = PaneOf(side).List->SelectedEntries();
    if (chosen.isEmpty()) return;
    if (!ConfirmYesNo(QStringLiteral("Are you sure you want to delete the selected files?"))) return;
    if (side == PaneSide::Remote) {
        for (const FileListEntry& entry : chosen) {
            if (entry.IsDirectory)
                FtpConnection->RemoveDirectory(entry.Name);
            else
                FtpConnection->DeleteFile(entry.Name);
        }
        if (FtpConnection->Connected()) FtpConnection->RefreshRemoteList();
        return;
    }
    QDir folder(LocalPath);
    for (const FileListEntry& entry : chosen) {
        if (entry.IsDirectory)
            folder.rmdir(entry.Name);
        else
            folder.remove(entry.Name);
    }
    RefreshLocal();
}

void TFormFTPClient::SelectAllClick(PaneSide side) { PaneOf(side).List->selectAll(); }

// selected counts every selected item, while movable counts only those SelectedEntries returns, so
// a selection holding an item it leaves out can still Open but not Rename. Delete also needs the
// list to have focus. Select All turns off once all top-level items are selected: with 3 items and
// 3 selected, it is disabled.
void TFormFTPClient::UpdateMenu(PaneSide side) {
    Pane& pane = PaneOf(side);
    const int selected = pane.List->SelectedCount();
    const int movable = int(pane.List->SelectedEntries().size());
    const bool enabled = pane.List->isEnabled();
    pane.MIOpen->setEnabled(enabled && selected == 1);
    pane.MIRename->setEnabled(enabled && selected == 1 && movable == 1);
    pane.MIDelete->setEnabled(enabled && movable >= 1 && pane.List->hasFocus());
    pane.MISelectAll->setEnabled(enabled && selected < pane.List->topLevelItemCount());
    pane.MIRefresh->setEnabled(enabled);
    pane.MINewFolder->setEnabled(enabled);
}

// A drop on the local pane downloads only when it came from the remote pane. A drop on the remote
// pane uploads when it came from the local pane, and a remote-to-remote drop onto a folder moves
// the remote selection into it. The transfers act on the current selection, not on target.
void TFormFTPClient::DropOn(PaneSide side, PaneSide source, const FileListEntry* target) {
    if (side == PaneSide::Local) {
        if (source == PaneSide::Remote) DownloadClick();
        return;
    }
    if (source == PaneSide::Local) {
        UploadClick();
        return;
    }
    if (target && target->IsDirectory) MoveRemote(*target);
}

// Each selected entry other than the target itself is renamed to "target/name": selecting a, b and
// folder x and dropping on x renames a to x/a and b to x/b. moved counts rename attempts whatever
// RenameEntry returns, and gates the single refresh at the end.
void TFormFTPClient::MoveRemote(const FileListEntry& target) {
    int moved = 0;
    for (const FileListEntry& entry : Remote.List->SelectedEntries()) {
        if (entry.Name == target.Name) continue;
        FtpConnection->RenameEntry(entry.Name, target.Name + QLatin1Char('/') + entry.Name);
        ++moved;
    }
    if (moved > 0 && FtpConnection->Connected()) FtpConnection->RefreshRemoteList();
}

void TFormFTPClient::ShowStatus(const QString& text) { StatusPanels[0]->setText(text); }

void TFormFTPClient::AppendLog(const QString& line) {
    // Scrolling to the maximum after each line keeps the newest message in view.
    MessageLog->appendPlainText(line);
    MessageLog->verticalScrollBar()->setValue(MessageLog->verticalScrollBar()->maximum());
}

void TFormFTPClient::ShowBytePanels(const QString& sent, const QString& received) {
    StatusPanels[1]->setText(sent);
    StatusPanels[2]->setText(received);
}

void TFormFTPClient::EnableControls(bool local, bool remote) {
    Local.Up->setEnabled(local);
    Local.History->setEnabled(local);
    Local.List->setEnabled(local);
    Remote.Up->setEnabled(remote);
    Remote.History->setEnabled(remote);
    Remote.List->setEnabled(remote);
    // The transfer buttons follow the remote flag alone.
    ButtonDownload->setEnabled(remote);
    ButtonUpload->setEnabled(remote);
}

void TFormFTPClient::ShowTransfer(const QString& caption, qint64 maximum) {
    Transfer->setWindowTitle(caption);
    Transfer->SetMaximum(maximum);
    Transfer->SetProgress(0);
    // Earlier Terminated connections are dropped before one new one is made, so a cancel calls
    // Terminate once, however many transfers this dialog has shown before.
    disconnect(Transfer, &TFormFTPTransfer::Terminated, nullptr, nullptr);
    connect(Transfer, &TFormFTPTransfer::Terminated, this, [this] { FtpConnection->Terminate(); });
    Transfer->show();
}

void TFormFTPClient::SetTransferProgress(qint64 position) { Transfer->SetProgress(position); }

void TFormFTPClient::HideTransfer() {
    // A minimized window is restored when a transfer ends, before the progress dialog is hidden.
    if (QWidget* main = window(); main->isMinimized()) main->showNormal();
    Transfer->hide();
}

void TFormFTPClient::RemoteListChanged(const QString& directory, const QVector<FtpEntry>& entries) {
    // An empty directory with no entries clears the pane without touching the history; otherwise
    // the directory goes to the top of the history and each entry gets its desktop type text.
    if (directory.isEmpty() && entries.isEmpty()) {
        Remote.List->ClearEntries();
        return;
    }
    PutInHistory(Remote.History, directory);
    QVector<FileListEntry> shown;
    shown.reserve(entries.size());
    FileTypeNames& types = DesktopFileTypes();
    for (const FtpEntry& entry : entries)
        shown << FileListEntry{entry.Name,
                               entry.Size,
                               entry.IsDirectory,
                               entry.Modified,
                               types.TypeText(entry.Name, entry.IsDirectory),
                               false};
    Remote.List->SetEntries(shown);
}

void TFormFTPClient::LocalFolderChanged() {
    // Takes the folder the session now reports and lists it, keeping LocalPath and the session in
    // step.
    LocalPath = FtpConnection->LocalFolder();
    RefreshLocal();
}

void TFormFTPClient::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Relists the local folder on every show, so a window reopened by ShowFtpClient shows current
    // contents.
    RefreshLocal();
}

void TFormFTPClient::closeEvent(QCloseEvent* event) {
    // Closing is refused while connected, and placement is saved only for a close that goes ahead.
    if (FtpConnection->Connected()) {
        event->ignore();
        ShowMessageBox(QStringLiteral("Please disconnect before closing this application."));
        return;
    }
    SavePlacement();
    QMainWindow::closeEvent(event);
}

void TFormFTPClient::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Panel 0 takes the width left over by the two fixed byte panels.
    StretchStatusPanel(statusBar(), 0);
}

void TFormFTPClient::RestorePlacement() {
    // Missing keys give a 960 by 640 window at 100, 100. normalized() turns a negative width or
    // height positive before PlaceOnScreens is given the rectangle and the available screens, and
    // its result becomes the geometry.
    const TIniFile settings = TIniFile::ProgramFile(SettingsFileName);
    const QRect stored(settings.ReadInteger(StateSection, QStringLiteral("Left"), 100),
                       settings.ReadInteger(StateSection, QStringLiteral("Top"), 100),
                       settings.ReadInteger(StateSection, QStringLiteral("Width"), 960),
                       settings.ReadInteger(StateSection, QStringLiteral("Height"), 640));
    setGeometry(PlaceOnScreens(stored.normalized(), AvailableScreens()));
}

void TFormFTPClient::SavePlacement() const {
    TIniFile settings = TIniFile::ProgramFile(SettingsFileName);
    // normalGeometry gives the restored rectangle, so a maximized or minimized window still saves
    // its normal size and position.
    const QRect shown = normalGeometry();
    settings.WriteInteger(StateSection, QStringLiteral("Left"), shown.left());
    settings.WriteInteger(StateSection, QStringLiteral("Top"), shown.top());
    settings.WriteInteger(StateSection, QStringLiteral("Width"), shown.width());
    settings.WriteInteger(StateSection, QStringLiteral("Height"), shown.height());
}

}  // namespace plovane

namespace plovane {

TFormFTPClient* ShowFtpClient(QWidget* owner) {
    // One client window serves the whole program, whichever window asks for it first.
    TFormFTPClient* window = nullptr;
    // Searches the top-level widgets for a client already made. Modality is set only when a window
    // is created, and every call brings the window forward and activates it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* client = qobject_cast<TFormFTPClient*>(widget)) window = client;
    if (!window) {
        window = new TFormFTPClient(owner);
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace plovane
