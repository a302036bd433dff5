/*
 * Builds the Source tab around a highlighting editor: a tag toolbar, an Edit and a Search menu, a
 * context menu mirroring part of Edit, and find and replace dialogs that run their searches in the
 * editor. Menu items carry enabling rules kept in Rules; these are applied when a menu opens and
 * checked again when an item fires, because a closed menu leaves its items enabled so their
 * shortcuts still arrive. Open copies the design document's text and caret into the editor, and
 * the editor's modified flag then serves as the pending-edits state the page document reads and
 * clears.
 */
#include "page/SourceView.h"

#include <Qsci/qscilexer.h>

#include <QDate>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

#include "components/HtmlReference.h"
#include "components/TagTemplate.h"
#include "components/ToolbarIcons.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "page/HtmlEditorHook.h"
#include "page/UnitHelp.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

// One tag toolbar button: object name, tooltip text, icon name and the template it inserts.
struct TagButton {
    const char* Name;
    const char* Hint;
    const char* Icon;  // the toolbar picture's name
    const char* Template;
};

// This order sets both the toolbar's button order and the order TagTemplates gives.
const TagButton kTagButtons[] = {
    {"TBSourceBold", "Bold", "TBBold", "<B>?</B>"},
    {"TBSourceItalic", "Italic", "TBItalic", "<I>?</I>"},
    {"TBSourceUnderline", "Underline", "TBUnderline", "<U>?</U>"},
    {"TBSourceStrike", "Strike-through", "TBStrike", "<STRIKE>?</STRIKE>"},
    {"TBSourceLeft", "Align Left", "TBLeft", "<P align=left>?</P>"},
    {"TBSourceCenter", "Align Center", "TBCenter", "<P align=center>?</P>"},
    {"TBSourceRight", "Align Right", "TBRight", "<P align=right>?</P>"},
};

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// The line break a text uses first: CR LF, LF or CR; LF for a text without one.
QsciScintilla::EolMode LineBreakOf(const QString& text) {
    // Index of the first CR or LF, or the text's length when there is none.
    const qsizetype at = std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin();
    // Example: "abc" has no break, so at is 3 and Unix is chosen; "a\nb" finds LF first and is
    // Unix too.
    if (at >= text.size() || text.at(at) == QLatin1Char('\n')) return QsciScintilla::EolUnix;
    // A CR followed by LF, as in "a\r\nb", is Windows; a CR alone, as in "a\rb", is Mac.
    return at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n') ? QsciScintilla::EolWindows
                                                                        : QsciScintilla::EolMac;
}

QString LineBreakText(QsciScintilla::EolMode mode) {
    switch (mode) {
        case QsciScintilla::EolWindows:
            return QStringLiteral("\r\n");
        case QsciScintilla::EolMac:
            return QStringLiteral("\r");
        // Unix and any other mode give LF.
        default:
            return QStringLiteral("\n");
    }
}

}  // namespace

QStringList SourceView::TagTemplates() {
    QStringList templates;
    for (const TagButton& button : kTagButtons) templates << QString::fromLatin1(button.Template);
    return templates;
}

SourceView::SourceView(QWidget* parent)
    : QWidget(parent),
      SynEdit(new TSynEdit(this)),
      ToolBarSource(new QToolBar(this)),
      FindDialogSource(new TFindDialog(this)),
      ReplaceDialogSource(new TReplaceDialog(this)) {
    setObjectName(QStringLiteral("SourceView"));
    SynEdit->setObjectName(QStringLiteral("SynEdit"));
    FindDialogSource->setObjectName(QStringLiteral("FindDialog"));
    ReplaceDialogSource->setObjectName(QStringLiteral("ReplaceDialog"));
    // Every signal of both dialogs runs RunSearch with the settings it carries.
    const auto search = [this](const FindSettings& settings) {
        RunCommand([&] { RunSearch(*SynEdit, settings); });
    };
    connect(FindDialogSource, &TFindDialog::FindNext, this, search);
    connect(ReplaceDialogSource, &TFindDialog::FindNext, this, search);
    connect(ReplaceDialogSource, &TReplaceDialog::Replace, this, search);
    connect(ReplaceDialogSource, &TReplaceDialog::ReplaceAll, this, search);
    ToolBarSource->setObjectName(QStringLiteral("ToolBarSource"));
    ApplyHtmlHighlighting(*SynEdit);
    // The filter sees Shift+Enter and F1 before the editor handles them.
    SynEdit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBarSource);
    layout->addWidget(SynEdit, 1);

    // The Edit menu is built before the popup menu, which looks up Edit's actions by name and
    // takes their rules.
    CreateEditMenu();
    CreateSearchMenu();
    CreatePopupMenu();
    CreateTagToolBar();
    SynEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The popup has no aboutToShow hook; its rules are applied here just before it opens.
        ApplyRules(PopupMenuSource);
        PopupMenuSource->popup(SynEdit->mapToGlobal(at));
    });
    // Forwarded unchanged so listeners can refresh StatusTexts.
    connect(SynEdit, &TSynEdit::StatusChanged, this, &SourceView::StatusChanged);
}

// Adds a named item whose rule, when given, is stored in Rules and also guards the handler.
QAction* SourceView::Add(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                         Rule enabled, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    // Items without a rule stay out of Rules, so ApplyRules and EnableAll never touch them and
    // they stay enabled.
    if (enabled) Rules.insert(action, enabled);
    connect(action, &QAction::triggered, this, [handler, enabled] {
        // The handler and rule are copied into the slot, so they live as long as the action.
        RunCommand([&] {
            if (enabled && !enabled()) return;  // a shortcut finds the item as the open menu would show it
            handler();
        });
    });
    return action;
}

void SourceView::ApplyRules(QMenu* menu) {
    // Rules.value gives an empty function for an unknown action, which tests false and leaves that
    // action as it is.
    for (QAction* action : menu->actions())
        if (const Rule rule = Rules.value(action)) action->setEnabled(rule());
}

// A closed menu leaves its items enabled, so that their shortcuts reach the item's own check.
void SourceView::EnableAll(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (Rules.contains(action)) action->setEnabled(true);
}

void SourceView::CreateEditMenu() {
    MenuSourceEdit = new QMenu(QStringLiteral("&Edit"), this);
    MenuSourceEdit->setObjectName(QStringLiteral("MISourceEdit"));
    QMenu* m = MenuSourceEdit;
    TSynEdit* e = SynEdit;
    // Undo and Redo also need editor focus, so their shortcuts do nothing while another widget has
    // it.
    Add(
        m, "MISourceUndo", QStringLiteral("&Undo"), [e] { e->Undo(); },
        [e] { return e->CanUndo() && e->Focused(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    Add(
        m, "MISourceRedo", QStringLiteral("&Redo"), [e] { e->Redo(); },
        [e] { return e->CanRedo() && e->Focused(); }, QKeySequence(Qt::CTRL | Qt::Key_Y));
    m->addSeparator();
    // Cut, Copy and Delete share this rule: a selection in the focused editor.
    const Rule selection = [e] { return e->SelAvail() && e->Focused(); };
    Add(
        m, "MISourceCut", QStringLiteral("Cu&t"), [e] { e->CutToClipboard(); }, selection);
    Add(
        m, "MISourceCopy", QStringLiteral("&Copy"), [e] { e->CopyToClipboard(); }, selection);
    Add(
        m, "MISourcePaste", QStringLiteral("&Paste"), [e] { e->PasteFromClipboard(); },
        [e] { return e->CanPaste() && e->Focused(); });
    Add(
        m, "MISourceDelete", QStringLiteral("&Delete"), [e] { e->SetSelText(QString()); }, selection);
    m->addSeparator();
    // Select All and Time/Date have no rule and are never disabled by the rule hooks.
    Add(
        m, "MISourceSelectAll", QStringLiteral("Select &All"), [e] { e->SelectAll(); }, {},
        QKeySequence(Qt::CTRL | Qt::Key_A));
    Add(
        m, "MISourceTimeDate", QStringLiteral("Time/&Date"), [this] { InsertTimeDate(); }, {},
        QKeySequence(Qt::Key_F5));
    m->addSeparator();
    Add(
        m, "MIEditHighlighting", QStringLiteral("Edit Highlighting..."), [e] { EditHighlighting(*e); },
        [] { return HasHighlightingEditor(); });
    Add(m, "MISourceSetFont", QStringLiteral("&Font..."), [this] { ChooseEditorFont(); });
    // Rules are applied as the menu opens and lifted again when it closes.
    connect(m, &QMenu::aboutToShow, this, [this, m] { ApplyRules(m); });
    connect(m, &QMenu::aboutToHide, this, [this, m] { EnableAll(m); });
}

void SourceView::CreateSearchMenu() {
    MenuSourceSearch = new QMenu(QStringLiteral("&Search"), this);
    MenuSourceSearch->setObjectName(QStringLiteral("MISourceSearch"));
    QMenu* m = MenuSourceSearch;
    // Search items carry no rules and the menu has no rule hooks, so they are enabled whenever the
    // menu is.
    Add(
        m, "MISourceFind", QStringLiteral("&Find"), [this] { FindDialogSource->ShowDialog(); }, {},
        QKeySequence(Qt::CTRL | Qt::Key_F));
    Add(
        m, "MISourceFindNext", QStringLiteral("Find &Next"), [this] { FindNext(); }, {},
        QKeySequence(Qt::Key_F3));
    Add(
        m, "MISourceReplace", QStringLiteral("&Replace..."), [this] { ReplaceDialogSource->ShowDialog(); },
        {}, QKeySequence(Qt::CTRL | Qt::Key_R));
}

void SourceView::FindNext() {
    const FindSettings settings = FindDialogSource->Settings();
    // An empty search text opens the dialog instead of searching for nothing.
    if (settings.text.isEmpty())
        FindDialogSource->ShowDialog();
    else
        RunSearch(*SynEdit, settings);
}

void SourceView::CreatePopupMenu() {
    PopupMenuSource = new QMenu(this);
    PopupMenuSource->setObjectName(QStringLiteral("PopupMenuSource"));
    // The same commands as the Edit menu's, with the same rules.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Item;
    } items[] = {
        {"PMSourceUndo", "Undo", "MISourceUndo"},
        {"PMSourceRedo", "Redo", "MISourceRedo"},
        {nullptr, nullptr, nullptr},
        {"PMSourceCut", "Cut", "MISourceCut"},
        {"PMSourceCopy", "Copy", "MISourceCopy"},
        {"PMSourcePaste", "Paste", "MISourcePaste"},
        {"PMSourceDelete", "Delete", "MISourceDelete"},
        {nullptr, nullptr, nullptr},
        {"PMSourceSelectAll", "Select All", "MISourceSelectAll"},
    };
    for (const auto& item : items) {
        if (!item.Name) {
            PopupMenuSource->addSeparator();
            continue;
        }
        // Found by the object name Add set on the Edit menu's action, which the menu created as
        // its child.
        QAction* source = MenuSourceEdit->findChild<QAction*>(QString::fromLatin1(item.Item));
        Add(
            PopupMenuSource, item.Name, QString::fromLatin1(item.Caption), [source] { source->trigger(); },
            Rules.value(source));
    }
    // Only the hide hook is needed: the context-menu handler in the constructor applies the rules
    // before opening.
    connect(PopupMenuSource, &QMenu::aboutToHide, this, [this] { EnableAll(PopupMenuSource); });
}

void SourceView::CreateTagToolBar() {
    ToolBarSource->setIconSize(QSize(16, 16));
    for (const TagButton& button : kTagButtons) {
        QAction* action = ToolBarSource->addAction(ToolbarIcon(QString::fromLatin1(button.Icon)),
                                                   QString::fromLatin1(button.Hint));
        action->setObjectName(QString::fromLatin1(button.Name));
        action->setToolTip(QString::fromLatin1(button.Hint));
        // Copied into the slot, so each button inserts its own template.
        const QString templ = QString::fromLatin1(button.Template);
        connect(action, &QAction::triggered, this, [this, templ] {
            RunCommand([&] {
                InsertTagTemplate(*SynEdit, templ);
                // Focus returns to the editor so typing goes on there after a toolbar click.
                SynEdit->setFocus();
            });
        });
    }
}

void SourceView::Open(PageDocument& document) {
    TDHTMLEdit* design = document.Engine();
    // Waits for the engine before its document and caret are read.
    WaitUntilReady(design);
    // "{1}" is the marker unless the document holds "{1}" itself, which the text then shows more
    // than once; then the document's own marker is found, at the cost of one more serialization.
    // The one "{1}" of a text is always the marker, even where it split a "{1}" of the document.
    QString marker = CaretMarker(QString());
    bool placed = false;
    QString text = design->DocumentHTMLWithCaretMarker(marker, &placed);
    if (placed && text.count(marker) > 1) {
        marker = CaretMarker(design->DocumentHTML());
        text = design->DocumentHTMLWithCaretMarker(marker, &placed);
    }
    // Without a placed marker, as for a control selection, the caret goes to the start.
    int caret = placed ? int(text.indexOf(marker)) : -1;
    if (caret >= 0)
        text.remove(caret, marker.size());
    else
        caret = 0;
    // The mode follows the text's first line break, so line breaks the editor adds match the ones
    // already there.
    SynEdit->setEolMode(LineBreakOf(text));
    SynEdit->SetText(text);
    PlaceCaret(text, caret);
    // Cleared undo and a false modified flag mean a fresh Open reports no pending edits, so the
    // page document stays unchanged.
    SynEdit->ClearUndo();
    SynEdit->SetModified(false);
}

// The caret at a position of the text, as a row and a column of the editor.
void SourceView::PlaceCaret(const QString& text, int offset) {
    // Rows and columns count from 1.
    int row = 1;
    int lineStart = 0;
    for (int i = 0; i < offset; ++i) {
        const QChar c = text.at(i);
        // A CR LF pair ends one line: its CR is not counted, its LF is. Example: in "ab\r\ncd",
        // offset 5 (before "d") gives row 2 and column 5 - 4 + 1 = 2.
        if (c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))) {
            ++row;
            lineStart = i + 1;
        }
    }
    SynEdit->SetCaretXY(offset - lineStart + 1, row);
}

QStringList SourceView::StatusTexts() const {
    // "%3.3d" pads to at least three digits with zeros, so column 7 shows "Col: 007".
    return {QString::asprintf("Col: %3.3d", SynEdit->CaretX()),
            QString::asprintf("Row: %3.3d", SynEdit->CaretY()),
            QString::asprintf("%d Bytes", int(SynEdit->Text().size()))};
}

void SourceView::LookUpWordAtCaret() {
    SynEdit->SelectWordAtCaret();
    const QString page =
        FindReferencePage(ProgramFolderFile(QStringLiteral("reference")), SynEdit->SelText());
    // When the reference holds no page for the word, nothing is shown.
    if (!page.isEmpty()) HelpWindow().ShowPage(page);
}

void SourceView::InsertTimeDate() {
    const QLocale locale = QLocale::system();
    SynEdit->SetSelText(locale.toString(QTime::currentTime(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        locale.toString(QDate::currentDate(), QLocale::ShortFormat));
}

void SourceView::ChooseEditorFont() {
    const auto chosen = CurrentPrompter().ChooseFont(SynEdit->EditorFont());
    // A cancelled font dialog leaves the editor font as it was.
    if (!chosen) return;
    // The editor's own font: the highlighting scheme is shared by every editor and stays as it is.
    SynEdit->SetEditorFont(*chosen);
}

bool SourceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SynEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Shift alone counts; Ctrl+Shift+Enter and plain Enter reach the editor untouched.
        if (enter && key->modifiers() == Qt::ShiftModifier) {
            // "<BR>" and a line break go in first; the key then makes its own line break.
            RunCommand(
                [this] { SynEdit->SetSelText(QStringLiteral("<BR>") + LineBreakText(SynEdit->eolMode())); });
        } else if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            RunCommand([this] { LookUpWordAtCaret(); });
            // F1 is consumed so the editor does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace plovane
