// sourceeditor/UnitNotavel.h — TFormNotavel, the source editor window "Quenlock Notavel": a
// highlighting text editor with tag templates, search, Tidy, a quick preview and export, that the
// page windows also use as their modal HTML editor (EditModal). One window lives for the program's
// run (NotavelWindow()).
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>

#include "components/SynEdit.h"

class QComboBox;
class QDockWidget;
class QEventLoop;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QTabBar;
class QTabWidget;
class QToolBar;
class QTreeView;

namespace plovane {

class TFindDialog;
class TReplaceDialog;
struct FindSettings;

// Replaces the whole text as one undoable change.
void ReplaceTextUndoable(TSynEdit& editor, const QString& text);

// A file's text and the encoding it was read in (its byte-order mark, else the charset its META
// element declares when it is one Qt knows, else UTF-8).
struct LoadedText {
    QString text;
    QByteArray encoding;  // "UTF-8", "UTF-16LE", "ISO-8859-1", ...
    bool byteOrderMark = false;
};
LoadedText DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const QString& text, const QByteArray& encoding, bool byteOrderMark);

// The quick preview's browser and the help window live in libraries above this one: the program
// registers how to make the browser, how to show a text in it and how to show a help page.
struct QuickPreviewHooks {
    std::function<QWidget*(QWidget* parent)> makeBrowser;
    std::function<void(QWidget* browser, const QString& text, const QString& base)> show;
    std::function<bool(const QString& file)> showHelpPage;
};
void SetQuickPreviewHooks(QuickPreviewHooks hooks);

// The Insert menu's "Table..." and "ActiveX Control..." borrow their dialogs from the dialog
// library above this one; the program registers them. An unregistered one leaves its item disabled.
struct SourceInsertDialogs {
    std::function<std::optional<QString>()> tableWizard;           // the table's HTML
    std::function<std::optional<QString>()> chooseActiveXClassId;  // without braces
};
void SetSourceInsertDialogs(SourceInsertDialogs dialogs);

class TFormNotavel : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormNotavel(QWidget* parent = nullptr);
    ~TFormNotavel() override;

    // The modal edit: the edited text after OK, nothing after Cancel, Exit or the close box.
    std::optional<QString> EditModal(const QString& text);
    // Its two halves, for callers that drive the window themselves.
    void BeginModalEdit(const QString& text);
    std::optional<QString> EndModalEdit(bool accepted);
    bool InModalEdit() const { return Modal; }

    void OpenInEditor(const QString& name, bool follow);
    void SaveFromEditor(const QString& name);
    void NewText();
    void Activation();  // scheme by file name, the HTML-only commands shown or hidden
    // Inserts a tag template; "%s"/"%d" already filled.
    void InsertTemplate(const QString& templ);
    bool ShowMessageLines(const QString& text);
    void MessageClick(int row);
    void ValidateHTML();
    void TidyHTML();
    void GoToLine();
    void QuickPreview();
    void ExportAsHtml(const QString& file);
    // Selects the folder in the Explorer's folder box and tree and scrolls the tree to it.
    void SelectExplorerFolder(const QString& folder);

    TSynEdit* Editor() const { return SynEdit; }
    QString CurrentFileName() const { return FileName; }
    QStringList RecentFiles() const { return Recent; }
    QListWidget* MessagesList() const { return ListMessages; }
    QAction* Action(const QString& name) const { return Actions.value(name); }
    QMenu* InsertMenu() const { return MenuInsert; }
    QWidget* OKBar() const { return PanelOKCancel; }

    // The frame's commands, run without showing the window.
    void MIHTMLReferenceClick();
    void MICascadingStyleSheetsClick();
    void MISetAsDefaultHTMLEditorClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAction* Add(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                 const QKeySequence& shortcut = QKeySequence());
    QAction* AddTemplate(QMenu* menu, const char* name, const QString& caption, const QString& templ,
                         const QKeySequence& shortcut = QKeySequence());
    void CreateMenus();
    void CreateToolBar();
    void CreateToolWindows();
    void ReadRecentFiles();
    void WriteRecentFiles() const;
    void PutRecent(const QString& name);
    void RebuildRecentMenu();
    void UpdateStatus();
    void UpdateEditMenu();
    void MISaveClick();
    void MISaveAsClick();
    void MIOpenClick();
    void MIPreviewInBrowserClick();
    void MIExportClick();
    void MIPrintClick();
    void FindNextClick();
    void Search(const FindSettings& settings);
    void InsertChosenFile(const QString& templ, const QString& filter, bool withName);
    void InsertImage();
    void InsertAnchor();
    void InsertColor();
    void InsertTable();
    void InsertActiveX();
    void ShowReference(const QString& folder);

    TSynEdit* SynEdit;
    QTabBar* TabFiles;
    QWidget* PanelOKCancel;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QToolBar* ToolBarMain;
    QDockWidget* DockExplorer;
    QComboBox* ComboFolder;
    QTreeView* TreeFolders;
    QFileSystemModel* FolderModel;
    QDockWidget* DockPreview;
    QTabWidget* TabsPreview;
    QWidget* TabBrowser;
    QWidget* Browser = nullptr;
    QListWidget* ListMessages;
    QMenu* MenuInsert = nullptr;
    QMenu* MenuRecent = nullptr;
    QComboBox* ComboStyle = nullptr;
    QComboBox* ComboSize = nullptr;
    QList<QAction*> HtmlOnlyCommands;
    QHash<QString, QAction*> Actions;
    TFindDialog* FindDialog;
    TReplaceDialog* ReplaceDialog;
    QString FileName = QStringLiteral("Untitled.htm");
    QByteArray FileEncoding = "UTF-8";
    bool FileByteOrderMark = false;
    QStringList Recent;
    bool Modal = false;
    QEventLoop* ModalLoop = nullptr;
    bool ModalAccepted = false;
};

// The program's one source editor window, made on first use.
TFormNotavel& NotavelWindow();

}  // namespace plovane
