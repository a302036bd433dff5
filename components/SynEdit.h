// components/SynEdit.h — the text editor widget of the source views: a QScintilla editor with the
// calls the page's source tab and the source editor window make on it.
//
// Text crosses this interface as QString and lives in the widget as UTF-8; every character,
// line break (LF, CR LF or a lone CR) and NUL survives SetText followed by Text unchanged.
// Columns and rows are 1-based; a column counts the UTF-16 units of its line before the caret, so
// it agrees with QString positions in the line's text.
#pragma once
#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "components/SynHighlighters.h"

namespace plovane {

class TSynEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit TSynEdit(QWidget* parent = nullptr);

    QString Text() const;
    // Replaces the whole text as one undoable step, also in a read-only editor; the caret goes to
    // the start. Callers that load a new text clear the undo lists and the modified flag after it.
    void SetText(const QString& text);

    QString SelText() const;
    // Replaces the selection (or inserts at the caret) as one undoable step; the caret ends after
    // the inserted text. Does nothing in a read-only editor.
    void SetSelText(const QString& text);
    bool SelAvail() const;

    int CaretX() const;
    int CaretY() const;
    // Places the caret (dropping the selection), clamped to the text: a row past the end is the
    // last row, a column past the end of its row is the row's end.
    void SetCaretXY(int x, int y);

    // The word (letters, digits, underscore and non-ASCII characters) the caret is in or touches.
    QString WordAtCaret() const;
    void SelectWordAtCaret();

    struct SearchOptions {
        bool backwards = false;
        bool matchCase = false;
        bool wholeWord = false;
        bool entireScope = false;  // from the start of the text (the end when backwards)
        bool replace = false;
        bool replaceAll = false;
    };
    // Searches from the selection (after it, or before it when backwards; with entireScope from
    // the text's end). Returns the number of hits handled; 0 when nothing was found.
    // - find: selects the first hit.
    // - replace: replaces the first hit, counting the selection itself when it is a hit, then
    //   selects the next hit if there is one.
    // - replaceAll: replaces every hit up to the text's end (start when backwards), each search
    //   going on after the previous replacement, so a replacement holding the search text ends.
    // All replacements of one call are one undoable step. An empty search text finds nothing.
    int SearchReplace(const QString& search, const QString& replacement, const SearchOptions& options);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool CanPaste() const;
    void SelectAll();
    // Empties both undo lists; the modified flag stays as it was.
    void ClearUndo();

    bool Modified() const;
    void SetModified(bool modified);
    bool Focused() const;

    // The text's font, also given to the line numbers and to every style of the highlighting.
    QFont EditorFont() const { return editorFont; }
    void SetEditorFont(const QFont& font);

    // The line numbers' font; without one they take the text's font.
    void SetGutterFont(const QFont& font);

    // Key bindings: Ctrl+0..9 jump to bookmark 0..9 and Ctrl+Shift+0..9 set it (setting it on the
    // line where it already is takes it away); Ctrl+Shift+B goes to the matching bracket;
    // Ctrl+Shift+I and Ctrl+Shift+U indent and unindent the lines of the selection (or the caret's
    // line); Ctrl+Shift+N, Ctrl+Shift+C and Ctrl+Shift+L choose normal, column and line selection.
    // In column and line selection moving the caret extends the selection in that shape.
    void SetBookmark(int number);
    void GotoBookmark(int number);
    int BookmarkRow(int number) const;  // 1-based; 0 when the bookmark is not set
    void IndentBlock(bool unindent);
    void SetSelectionMode(int mode);  // SC_SEL_STREAM, SC_SEL_RECTANGLE or SC_SEL_LINES

    // Off by default: trailing spaces and tabs of a line are taken away when a line break ends it.
    void SetTrimTrailingSpaces(bool trim) { trimTrailingSpaces = trim; }
    // Off by default: a right click outside the selection first puts the caret where it was made.
    void SetRightClickMovesCaret(bool moves) { rightClickMovesCaret = moves; }

    // Colours the text with the scheme and follows its changes; a disabled scheme or none colours
    // nothing.
    void SetScheme(THighlightScheme* scheme);
    THighlightScheme* Scheme() const { return scheme; }

signals:
    // Caret, selection, text or modified state changed.
    void StatusChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Runs the key binding of the key when it has one (only reports it when run is false).
    bool KeyBinding(const QKeyEvent& key, bool run);
    void TrimTrailingSpaces(int line);
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    QByteArray Bytes(long start, long end) const;
    long CaretPos() const;
    long PositionOfXY(int x, int y) const;
    int ColumnOf(long position) const;
    // Replaces [start, end) and returns the end of the inserted text.
    long ReplaceRange(long start, long end, const QByteArray& utf8);
    // Selects [start, end) of the text's UTF-8 form with the caret at the end, or at the start when
    // backwards.
    void SelectBytes(long start, long end, bool backwards);
    void ModifiedStateChanged();

    void ApplyScheme();

    QFont editorFont;
    std::optional<QFont> gutterFont;
    std::array<int, 10> bookmarkMarkers{};
    std::array<int, 10> bookmarkHandles{};
    std::array<int, 10> bookmarkColumns{};
    bool trimTrailingSpaces = false;
    bool rightClickMovesCaret = false;
    QPointer<THighlightScheme> scheme;
    QMetaObject::Connection schemeConnection;
    bool forcedModified = false;
    bool lastModified = false;
};

// The shared HTML scheme (tags and attributes without regard to case, embedded scripts and
// styles), with the user's stored colours: every editor given it follows changes made to it.
void ApplyHtmlHighlighting(TSynEdit& editor);

}  // namespace plovane
