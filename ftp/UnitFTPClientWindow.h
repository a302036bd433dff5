// ftp/UnitFTPClientWindow.h — the FTP client window: a local and a remote pane side by side, files
// moved between them by buttons or by dragging, the message log, the status bar and the transfer
// dialog. The remote side is the FtpSession; each pane keeps its own folder, and the process's
// current folder never changes.
#pragma once
#include <QMainWindow>
#include <QString>
#include <QVector>

#include "ftp/FtpFileList.h"
#include "ftp/UnitFTPClient.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace plovane {

class TFormFTPSite;
class TFormFTPTransfer;

class TFormFTPClient : public QMainWindow, public FtpSessionObserver {
    Q_OBJECT
public:
    explicit TFormFTPClient(QWidget* parent = nullptr);
    ~TFormFTPClient() override;

    FtpSession& Session() { return *FtpConnection; }
    TFormFTPSite& SiteDialog() { return *Site; }
    TFormFTPTransfer& TransferDialog() { return *Transfer; }
    QString LocalFolder() const { return LocalPath; }
    // Makes `folder` the local pane's folder and lists it; false when it cannot be entered.
    bool SetLocalFolder(const QString& folder);

    // Commands of the menus, the toolbar and the centre buttons.
    void ConnectClick();
    void DisconnectClick();
    void InternetPropertiesClick();
    void DownloadClick();
    void UploadClick();

    // Pane commands (the context menu items), for the pane `side`.
    void OpenClick(PaneSide side);
    void RefreshClick(PaneSide side);
    void RenameClick(PaneSide side);
    void DeleteClick(PaneSide side);
    void SelectAllClick(PaneSide side);
    void NewFolderClick(PaneSide side);
    void UpClick(PaneSide side);
    void HistoryChosen(PaneSide side, const QString& folder);

    void RefreshLocal();
    // In-place rename of an entry: false (after "Unable to rename file") when it did not happen.
    bool RenameInPlace(PaneSide side, const QString& oldName, const QString& newName);
    // A drop of entries dragged from `source` onto the pane `side`, onto `target` or empty space.
    void DropOn(PaneSide side, PaneSide source, const FileListEntry* target);
    // Sets the enabled state of the context menu's items for the pane, as when it opens.
    void UpdateMenu(PaneSide side);

    // FtpSessionObserver
    void ShowStatus(const QString& text) override;
    void AppendLog(const QString& line) override;
    void ShowBytePanels(const QString& sent, const QString& received) override;
    void EnableControls(bool local, bool remote) override;
    void ShowTransfer(const QString& caption, qint64 maximum) override;
    void SetTransferProgress(qint64 position) override;
    void HideTransfer() override;
    void RemoteListChanged(const QString& directory, const QVector<FtpEntry>& entries) override;
    void LocalFolderChanged() override;

    struct Pane {
        QLabel* Header = nullptr;
        QComboBox* History = nullptr;
        QToolButton* Up = nullptr;
        TFtpFileList* List = nullptr;
        QMenu* Menu = nullptr;
        QAction* MIOpen = nullptr;
        QAction* MIRefresh = nullptr;
        QAction* MIRename = nullptr;
        QAction* MIDelete = nullptr;
        QAction* MISelectAll = nullptr;
        QAction* MINewFolder = nullptr;
    };
    Pane& PaneOf(PaneSide side) { return side == PaneSide::Local ? Local : Remote; }

    Pane Local;
    Pane Remote;
    QToolButton* ButtonDownload;
    QToolButton* ButtonUpload;
    QAction* MIConnect;
    QAction* MIDisconnect;
    QAction* MIInternetProperties;
    QAction* MIExit;
    QAction* MIMessageLog;
    QDockWidget* MessageLogWindow;
    QPlainTextEdit* MessageLog;
    QLabel* StatusPanels[3];

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* NewPane(PaneSide side, const QString& title);
    void CreateMenus();
    void PutInHistory(QComboBox* history, const QString& folder);
    void RemoteOpen(const FileListEntry& entry);
    void LocalOpen(const FileListEntry& entry);
    void MoveRemote(const FileListEntry& target);
    void RestorePlacement();
    void SavePlacement() const;

    TFormFTPSite* Site;
    TFormFTPTransfer* Transfer;
    FtpSession* FtpConnection;
    QString LocalPath;
};

// Shows the program's one FTP client window (made at the first call, as a window of `owner`), modal to
// the application; later calls from any window show the same one.
TFormFTPClient* ShowFtpClient(QWidget* owner);

}  // namespace plovane
