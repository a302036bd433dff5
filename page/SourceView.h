// page/SourceView.h — the page window's Source tab: the page's text in a highlighting text editor
// below the tag toolbar, with the source menus ("&Edit", "&Search"), the context menu and the keys
// of the source text. It opens as a fresh copy of the design document with the caret where the
// design caret was, and holds its edits as pending edits of the page document until they are
// committed.
#pragma once
#include <QList>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <QWidget>
#include <functional>

#include "components/SearchDialogs.h"
#include "components/SynEdit.h"
#include "page/PageDocument.h"

namespace plovane {

class SourceView : public QWidget, public PageDocument::PendingEdits {
    Q_OBJECT
public:
    // The seven tag templates of the tag toolbar, in button order.
    static QStringList TagTemplates();

    explicit SourceView(QWidget* parent = nullptr);

    // The editor's text := the document's text, the caret at the design view's caret (at the start
    // for a control selection); empty undo lists, not modified. The design document, its undo
    // history and its modified state stay as they were.
    void Open(PageDocument& document);

    // "&Edit", "&Search", in menu-bar order.
    QList<QMenu*> Menus() const { return {MenuSourceEdit, MenuSourceSearch}; }
    QMenu* PopupMenu() const { return PopupMenuSource; }
    TSynEdit* Editor() const { return SynEdit; }
    QToolBar* TagToolBar() const { return ToolBarSource; }

    // "Col: 007", "Row: 012", "1234 Bytes" for status panels 0 to 2.
    QStringList StatusTexts() const;

    // The search dialogs; each search of theirs that finds nothing shows "Cannot find "%s"".
    TFindDialog* FindDialog() const { return FindDialogSource; }
    TReplaceDialog* ReplaceDialog() const { return ReplaceDialogSource; }
    // Find Next: the find dialog when its text is empty, else a search again with its settings.
    void FindNext();

    // PageDocument::PendingEdits: the editor's own modified flag.
    bool HasPendingEdits() const override { return SynEdit->Modified(); }
    QString PendingText() const override { return SynEdit->Text(); }
    void ForgetPendingEdits() override { SynEdit->SetModified(false); }

    // The word at the caret is selected and its page of the HTML reference shown in the help window.
    void LookUpWordAtCaret();
    // Time/Date: short time, a blank, short date, in the user's locale, in place of the selection.
    void InsertTimeDate();
    void ChooseEditorFont();

signals:
    // Caret, selection, text or modified state changed.
    void StatusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Rule = std::function<bool()>;
    QAction* Add(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                 Rule enabled = {}, const QKeySequence& shortcut = QKeySequence());
    void CreateEditMenu();
    void CreateSearchMenu();
    void CreatePopupMenu();
    void CreateTagToolBar();
    void ApplyRules(QMenu* menu);
    void EnableAll(QMenu* menu);
    void PlaceCaret(const QString& text, int offset);

    TSynEdit* SynEdit;
    QToolBar* ToolBarSource;
    TFindDialog* FindDialogSource;
    TReplaceDialog* ReplaceDialogSource;
    QMenu* MenuSourceEdit = nullptr;
    QMenu* MenuSourceSearch = nullptr;
    QMenu* PopupMenuSource = nullptr;
    QHash<QAction*, Rule> Rules;
};

}  // namespace plovane
