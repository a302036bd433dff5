/*
 * Wraps a QScintilla widget as a text editor whose API speaks in 1-based lines and UTF-16 columns,
 * while the widget itself counts UTF-8 bytes. Reads go through Bytes, which copies from the
 * widget's character buffer, and edits go through ReplaceRange on the target range, grouped into
 * single undo steps by UndoGroup. Search and replace match on a QString copy of the text and
 * convert hit offsets back to byte positions before selecting or editing. Key bindings for
 * bookmarks, brace matching, block indent and selection modes are checked on both shortcut
 * override and key press. Colouring comes from a THighlightScheme that builds the lexer and
 * restyles it whenever the scheme changes.
 */
#include "components/SynEdit.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "components/SynHighlighters.h"

namespace plovane {

namespace {

// Undo grouping that also closes the group when a call in between throws.
class UndoGroup {
public:
    // Begin and end are paired by scope, so every edit made while a group lives undoes as one
    // step.
    explicit UndoGroup(QsciScintilla& editor) : editor(editor) {
        editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    }
    ~UndoGroup() { editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    QsciScintilla& editor;
};

bool IsWordChar(QChar c) {
    // Surrogates count as word characters, so a character outside the Basic Multilingual Plane
    // next to a hit keeps it from being a whole word.
    return c == QLatin1Char('_') || c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

struct TextMatcher {
    QString needle;
    Qt::CaseSensitivity caseSensitivity;
    bool wholeWord;

    // A whole-word hit needs a non-word character or the text edge on both sides; "cat" in "a
    // cat." is a hit, in "cats" it is not.
    bool IsHit(const QString& text, qsizetype at) const {
        if (!wholeWord) return true;
        const qsizetype end = at + needle.size();
        return (at == 0 || !IsWordChar(text.at(at - 1))) && (end == text.size() || !IsWordChar(text.at(end)));
    }

    // The first hit starting at or after from, or when backwards the last one ending at or before
    // from; -1 when there is none.
    qsizetype Next(const QString& text, qsizetype from, bool backwards) const {
        if (!backwards) {
            // A rejected candidate resumes one character later, so overlapping candidates are
            // still tried.
            for (qsizetype at = text.indexOf(needle, from, caseSensitivity); at >= 0;
                 at = text.indexOf(needle, at + 1, caseSensitivity))
                if (IsHit(text, at)) return at;
            return -1;
        }
        // lastIndexOf reads a negative start as counted from the end, so stop at 0 by hand.
        for (qsizetype start = from - needle.size(); start >= 0; --start) {
            const qsizetype at = text.lastIndexOf(needle, start, caseSensitivity);
            if (at < 0) return -1;
            if (IsHit(text, at)) return at;
            // Together with the loop's --start, the next search begins one character before the
            // rejected hit.
            start = at;
        }
        return -1;
    }
};

// The digit of a digit key, also when Shift turned it into the symbol above it on a US keyboard;
// -1 for any other key.
int DigitOf(const QKeyEvent& key) {
    // A plain digit key maps directly, so Key_7 gives 7.
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) return key.key() - Qt::Key_0;
    static const std::array<int, 10> shifted = {
        Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
        Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    // A shifted symbol counts as a digit only while Shift is held.
    if (!(key.modifiers() & Qt::ShiftModifier)) return -1;
    const auto found = std::find(shifted.begin(), shifted.end(), key.key());
    return found == shifted.end() ? -1 : static_cast<int>(found - shifted.begin());
}

}  // namespace

TSynEdit::TSynEdit(QWidget* parent) : QsciScintilla(parent) {
    // UTF-8 mode makes every widget position a byte offset into UTF-8 text, which all the
    // character conversions in this class rely on.
    setUtf8(true);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    SetEditorFont(font);
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    // The line-number margin is sized to fit six digits.
    setMarginWidth(0, QStringLiteral("000000"));
    setTabWidth(2);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    // New line breaks are inserted as LF alone.
    setEolMode(EolUnix);
    // The horizontal scroll range grows to fit the longest line shown so far.
    Send(SCI_SETSCROLLWIDTHTRACKING, 1);

    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 12);
    int mask = 0;
    // Each bookmark gets a marker drawn as its own digit character; the mask lets margin 1 show
    // only these ten markers.
    for (int number = 0; number < 10; ++number) {
        bookmarkMarkers[number] = markerDefine(static_cast<char>('0' + number));
        // A handle of -1 marks a bookmark as unset.
        bookmarkHandles[number] = -1;
        mask |= 1 << bookmarkMarkers[number];
    }
    setMarginMarkerMask(1, mask);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int added) {
        // When the newline is reported the caret is already on the new line, so the line above it
        // (the caret line minus one) is the one trimmed.
        if (trimTrailingSpaces && (added == '\n' || added == '\r'))
            TrimTrailingSpaces(static_cast<int>(Send(SCI_LINEFROMPOSITION, CaretPos())) - 1);
    });

    connect(this, &QsciScintilla::cursorPositionChanged, this, &TSynEdit::StatusChanged);
    connect(this, &QsciScintilla::selectionChanged, this, &TSynEdit::StatusChanged);
    connect(this, &QsciScintilla::textChanged, this, &TSynEdit::StatusChanged);
    // This goes through ModifiedStateChanged, so StatusChanged fires only when Modified really
    // flips, including changes to the forced flag.
    connect(this, &QsciScintilla::modificationChanged, this, [this] { ModifiedStateChanged(); });
}

long TSynEdit::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return SendScintilla(message, wParam, lParam);
}

QByteArray TSynEdit::Bytes(long start, long end) const {
    const long length = Send(SCI_GETLENGTH);
    // Both ends are clamped to the document and end is kept at or after start, so Bytes(5, 2) or a
    // range past the end gives a shorter or empty copy.
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    // The character pointer exposes the whole document as one contiguous buffer; the constructed
    // QByteArray holds its own copy of the range.
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(text + start, end - start);
}

QString TSynEdit::Text() const { return QString::fromUtf8(Bytes(0, Send(SCI_GETLENGTH))); }

long TSynEdit::ReplaceRange(long start, long end, const QByteArray& utf8) {
    // The result is the byte position just after the inserted text; replacing bytes 10 to 14 with
    // 3 bytes returns 13.
    Send(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    return start + utf8.size();
}

void TSynEdit::SetText(const QString& text) {
    // Read-only is lifted for the replacement and then restored, so loading also works in a locked
    // editor; the whole replacement is a single undo step.
    const bool readOnly = Send(SCI_GETREADONLY) != 0;
    Send(SCI_SETREADONLY, 0);
    {
        const UndoGroup group(*this);
        ReplaceRange(0, Send(SCI_GETLENGTH), text.toUtf8());
    }
    Send(SCI_GOTOPOS, 0);
    Send(SCI_SETREADONLY, readOnly ? 1 : 0);
}

QString TSynEdit::SelText() const {
    return QString::fromUtf8(Bytes(Send(SCI_GETSELECTIONSTART), Send(SCI_GETSELECTIONEND)));
}

void TSynEdit::SetSelText(const QString& text) {
    // Unlike SetText, this leaves a read-only editor unchanged.
    if (Send(SCI_GETREADONLY)) return;
    long end = 0;
    {
        const UndoGroup group(*this);
        end = ReplaceRange(Send(SCI_GETSELECTIONSTART), Send(SCI_GETSELECTIONEND), text.toUtf8());
    }
    // The caret lands after the inserted text with nothing selected.
    Send(SCI_GOTOPOS, end);
}

bool TSynEdit::SelAvail() const { return Send(SCI_GETSELECTIONSTART) != Send(SCI_GETSELECTIONEND); }

long TSynEdit::CaretPos() const { return Send(SCI_GETCURRENTPOS); }

int TSynEdit::ColumnOf(long position) const {
    const long line = Send(SCI_LINEFROMPOSITION, position);
    const long lineStart = Send(SCI_POSITIONFROMLINE, line);
    // The bytes from the line start are decoded so the column counts UTF-16 units, 1-based; on the
    // line "éx", the position after "é" (byte 2) gives column 2.
    return static_cast<int>(QString::fromUtf8(Bytes(lineStart, position)).size()) + 1;
}

int TSynEdit::CaretX() const { return ColumnOf(CaretPos()); }

int TSynEdit::CaretY() const { return static_cast<int>(Send(SCI_LINEFROMPOSITION, CaretPos())) + 1; }

long TSynEdit::PositionOfXY(int x, int y) const {
    const long lines = Send(SCI_GETLINECOUNT);
    // Both coordinates are 1-based and clamped to the document and to the line; a column inside a
    // surrogate pair moves back to the pair's start, so the position falls on a character
    // boundary. For the line "aé b" and x 3, the column is 2, "aé" encodes to 3 bytes, and the
    // result is lineStart + 3.
    const long line = std::clamp(static_cast<long>(y) - 1, 0L, lines - 1);
    const long lineStart = Send(SCI_POSITIONFROMLINE, line);
    const QString lineText = QString::fromUtf8(Bytes(lineStart, Send(SCI_GETLINEENDPOSITION, line)));
    qsizetype column = std::clamp<qsizetype>(x - 1, 0, lineText.size());
    if (column > 0 && column < lineText.size() && lineText.at(column).isLowSurrogate()) --column;
    return lineStart + lineText.left(column).toUtf8().size();
}

void TSynEdit::SetCaretXY(int x, int y) { Send(SCI_GOTOPOS, PositionOfXY(x, y)); }

QString TSynEdit::WordAtCaret() const {
    const long caret = CaretPos();
    // The true flag limits both ends to word characters, so a caret between two spaces yields an
    // empty word.
    return QString::fromUtf8(
        Bytes(Send(SCI_WORDSTARTPOSITION, caret, 1), Send(SCI_WORDENDPOSITION, caret, 1)));
}

void TSynEdit::SelectWordAtCaret() {
    const long caret = CaretPos();
    const long start = Send(SCI_WORDSTARTPOSITION, caret, 1);
    const long end = Send(SCI_WORDENDPOSITION, caret, 1);
    Send(SCI_SETSEL, start, end);
}

// SETSEL takes the anchor first and the caret second, so a backwards selection leaves the caret at
// start, where the next backwards search begins.
void TSynEdit::SelectBytes(long start, long end, bool backwards) {
    if (backwards)
        Send(SCI_SETSEL, end, start);
    else
        Send(SCI_SETSEL, start, end);
}

// Returns the number of hits acted on: 1 for a find or a single replacement, the full count for
// Replace All, 0 when nothing matched.
int TSynEdit::SearchReplace(const QString& search, const QString& replacement, const SearchOptions& options) {
    if (search.isEmpty()) return 0;
    const bool replacing = options.replace || options.replaceAll;
    if (replacing && Send(SCI_GETREADONLY)) return 0;
    const bool back = options.backwards;
    const TextMatcher matcher{search, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive,
                              options.wholeWord};

    // Matching runs on the QString form (Qt's case folding covers all of Unicode; the widget's own
    // search folds ASCII only); edits run on the widget's UTF-8 positions.
    const QByteArray bytes = Bytes(0, Send(SCI_GETLENGTH));
    QString text = QString::fromUtf8(bytes);
    // Turns a byte position into a UTF-16 index by decoding the bytes before it.
    const auto charsBefore = [&bytes](long pos) { return QString::fromUtf8(bytes.left(pos)).size(); };

    // A plain find starts past the selection; a replacement counts a selected hit itself.
    qsizetype from = 0;
    // entireScope ignores the selection and starts from whichever end the search direction begins
    // at.
    if (options.entireScope)
        from = back ? text.size() : 0;
    else if (back)
        from = charsBefore(replacing ? Send(SCI_GETSELECTIONEND) : Send(SCI_GETSELECTIONSTART));
    else
        from = charsBefore(replacing ? Send(SCI_GETSELECTIONSTART) : Send(SCI_GETSELECTIONEND));

    const qsizetype first = matcher.Next(text, from, back);
    if (first < 0) return 0;
    const QByteArray with = replacement.toUtf8();
    // A UTF-16 span becomes a byte length by encoding it; "é" spans one unit but 2 bytes.
    const auto byteSpan = [](const QString& in, qsizetype start, qsizetype length) {
        return static_cast<long>(QStringView(in).mid(start, length).toUtf8().size());
    };

    if (!replacing) {
        const long start = byteSpan(text, 0, first);
        SelectBytes(start, start + byteSpan(text, first, search.size()), back);
        return 1;
    }

    if (!options.replaceAll) {
        const long start = byteSpan(text, 0, first);
        long end = 0;
        {
            const UndoGroup group(*this);
            // After the edit the text is read again and the next hit is searched just past the
            // replacement, or from the old hit's start when going back, so that hit is selected
            // for the next Replace.
            end = ReplaceRange(start, start + byteSpan(text, first, search.size()), with);
        }
        text = Text();
        const qsizetype next = matcher.Next(text, back ? first : first + replacement.size(), back);
        if (next < 0) {
            // With no further hit, the caret goes past the replacement, or to its start when
            // searching backwards.
            Send(SCI_GOTOPOS, back ? start : end);
        } else {
            const long nextStart = byteSpan(text, 0, next);
            SelectBytes(nextStart, nextStart + byteSpan(text, next, search.size()), back);
        }
        return 1;
    }

    // Every hit of the text as it stands, each search going on past the previous hit, so the
    // replacements are never searched again; then replaced from the last one, which keeps the
    // earlier positions valid.
    std::vector<qsizetype> hits;
    for (qsizetype hit = first; hit >= 0; hit = matcher.Next(text, back ? hit : hit + search.size(), back))
        hits.push_back(hit);
    // Backwards searches collect hits in descending order; reversing them leaves every list
    // ascending for the offset pass below.
    if (back) std::reverse(hits.begin(), hits.end());
    std::vector<std::pair<long, long>> spans;  // UTF-8 start and length of each hit
    long offset = 0;
    qsizetype previous = 0;
    for (const qsizetype hit : hits) {
        // Each hit's byte start is the previous start plus the encoded bytes between the two hits,
        // so the text is encoded once in pieces rather than from 0 for every hit; for hits at 2
        // and 7, the offsets are bytes(0..2), then that plus bytes(2..7).
        offset += byteSpan(text, previous, hit - previous);
        spans.emplace_back(offset, byteSpan(text, hit, search.size()));
        previous = hit;
    }
    {
        const UndoGroup group(*this);
        for (auto span = spans.rbegin(); span != spans.rend(); ++span)
            ReplaceRange(span->first, span->first + span->second, with);
    }
    // Going back, the caret ends at the first hit's start, which later edits leave in place; going
    // forward, it ends after the last replacement, shifted by the length change of every earlier
    // one. Two 3-byte hits at 0 and 10 replaced by 5 bytes give 10 + 5 + (5 - 3) = 17.
    long caret = spans.front().first;
    if (!back) {
        caret = spans.back().first + with.size();
        for (std::size_t i = 0; i + 1 < spans.size(); ++i) caret += with.size() - spans[i].second;
    }
    Send(SCI_GOTOPOS, caret);
    return static_cast<int>(hits.size());
}

void TSynEdit::Undo() { undo(); }
void TSynEdit::Redo() { redo(); }
bool TSynEdit::CanUndo() const { return isUndoAvailable(); }
bool TSynEdit::CanRedo() const { return isRedoAvailable(); }
void TSynEdit::CutToClipboard() { cut(); }
void TSynEdit::CopyToClipboard() { copy(); }
void TSynEdit::PasteFromClipboard() { paste(); }

bool TSynEdit::CanPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A paste needs both the widget's own consent and text on the clipboard.
    return Send(SCI_CANPASTE) != 0 && data && data->hasText();
}

void TSynEdit::SelectAll() { selectAll(true); }

void TSynEdit::ClearUndo() { Send(SCI_EMPTYUNDOBUFFER); }

// forcedModified lets SetModified(true) mark the text as changed without an edit; the widget's own
// flag covers edits made since the save point.
bool TSynEdit::Modified() const { return forcedModified || isModified(); }

void TSynEdit::SetModified(bool modified) {
    forcedModified = modified;
    // Clearing also sets the widget's save point, so undoing back to this state reads as
    // unmodified again.
    if (!modified) Send(SCI_SETSAVEPOINT);
    ModifiedStateChanged();
}

void TSynEdit::ModifiedStateChanged() {
    // lastModified holds the last reported state, so repeated calls emit StatusChanged only once
    // per real change.
    if (Modified() == lastModified) return;
    lastModified = Modified();
    emit StatusChanged();
}

bool TSynEdit::Focused() const { return hasFocus(); }

void TSynEdit::SetEditorFont(const QFont& font) {
    editorFont = font;
    setFont(font);
    // ApplyScheme hands the new font to the lexer's styles and to the margins as well.
    ApplyScheme();
}

void TSynEdit::SetGutterFont(const QFont& font) {
    gutterFont = font;
    setMarginsFont(font);
}

bool TSynEdit::event(QEvent* event) {
    // The bindings win over the window's shortcuts while the editor has the focus.
    if (event->type() == QEvent::ShortcutOverride && KeyBinding(*static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
    }
    return QsciScintilla::event(event);
}

void TSynEdit::keyPressEvent(QKeyEvent* event) {
    if (KeyBinding(*event, true)) {
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void TSynEdit::mousePressEvent(QMouseEvent* event) {
    // A right click outside the selection moves the caret there before the widget handles the
    // press; a click inside the selection keeps it.
    if (rightClickMovesCaret && event->button() == Qt::RightButton) {
        const QPoint point = event->position().toPoint();
        const long position = Send(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
        if (position < Send(SCI_GETSELECTIONSTART) || position > Send(SCI_GETSELECTIONEND))
            Send(SCI_GOTOPOS, static_cast<unsigned long>(position));
    }
    QsciScintilla::mousePressEvent(event);
}

bool TSynEdit::KeyBinding(const QKeyEvent& key, bool run) {
    // The keypad flag is dropped, so keypad digits bind like the main number row.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const int digit = DigitOf(key);
    // Ctrl+digit jumps to a bookmark and Ctrl+Shift+digit sets it; DigitOf turns the shifted
    // symbol back into its digit.
    if (digit >= 0 && (modifiers == Qt::ControlModifier || modifiers == controlShift)) {
        if (run) modifiers == controlShift ? SetBookmark(digit) : GotoBookmark(digit);
        return true;
    }
    // Every remaining binding is Ctrl+Shift plus a letter.
    if (modifiers != controlShift) return false;
    std::function<void()> action;
    switch (key.key()) {
        case Qt::Key_B:
            action = [this] { moveToMatchingBrace(); };
            break;
        case Qt::Key_I:
            action = [this] { IndentBlock(false); };
            break;
        case Qt::Key_U:
            action = [this] { IndentBlock(true); };
            break;
        case Qt::Key_N:
            action = [this] { SetSelectionMode(SC_SEL_STREAM); };
            break;
        case Qt::Key_C:
            action = [this] { SetSelectionMode(SC_SEL_RECTANGLE); };
            break;
        case Qt::Key_L:
            action = [this] { SetSelectionMode(SC_SEL_LINES); };
            break;
        default:
            return false;
    }
    // With run false the method only reports that the key is bound.
    if (run) action();
    return true;
}

void TSynEdit::SetBookmark(int number) {
    if (number < 0 || number > 9) return;
    const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, CaretPos()));
    // Setting a bookmark on the line it already marks removes it; on any other line the old marker
    // is deleted and a new one added, and the caret column is kept for GotoBookmark.
    const bool here = BookmarkRow(number) == line + 1;
    if (bookmarkHandles[number] >= 0) markerDeleteHandle(bookmarkHandles[number]);
    bookmarkHandles[number] = -1;
    if (here) return;
    bookmarkHandles[number] = markerAdd(line, bookmarkMarkers[number]);
    bookmarkColumns[number] = CaretX();
}

void TSynEdit::GotoBookmark(int number) {
    const int row = number >= 0 && number <= 9 ? BookmarkRow(number) : 0;
    if (row == 0) return;
    SetCaretXY(bookmarkColumns[number], row);
    ensureCursorVisible();
}

int TSynEdit::BookmarkRow(int number) const {
    if (number < 0 || number > 9 || bookmarkHandles[number] < 0) return 0;
    // The marker follows its line as text is edited above it; markerLine gives a negative line
    // when the handle is gone, which is reported as 0.
    const int line = markerLine(bookmarkHandles[number]);
    return line < 0 ? 0 : line + 1;
}

void TSynEdit::IndentBlock(bool unindent) {
    if (isReadOnly()) return;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    if (hasSelectedText()) {
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (lineTo > lineFrom && indexTo == 0) --lineTo;  // a selection ending at a line's start
    } else {
        getCursorPosition(&lineFrom, &indexFrom);
        lineTo = lineFrom;
    }
    // The whole block indents or unindents as one undo step.
    const UndoGroup group(*this);
    for (int line = lineFrom; line <= lineTo; ++line) unindent ? this->unindent(line) : indent(line);
}

void TSynEdit::SetSelectionMode(int mode) {
    // Choosing a mode switches "moving extends the selection" on or off; choosing it again flips it.
    Send(SCI_SETSELECTIONMODE, static_cast<unsigned long>(mode));
    const bool extend = mode != SC_SEL_STREAM;
    // Stream mode wants the move-extends flag off, while rectangle and line modes want it on; a
    // second identical call is sent when the first left the flag the other way.
    if ((Send(SCI_GETMOVEEXTENDSSELECTION) != 0) != extend)
        Send(SCI_SETSELECTIONMODE, static_cast<unsigned long>(mode));
}

void TSynEdit::TrimTrailingSpaces(int line) {
    if (line < 0 || isReadOnly()) return;
    const long start = Send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = Send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const QByteArray text = Bytes(start, end);
    qsizetype kept = text.size();
    while (kept > 0 && (text.at(kept - 1) == ' ' || text.at(kept - 1) == '\t')) --kept;
    if (kept < text.size())
        Send(SCI_DELETERANGE, static_cast<unsigned long>(start + kept),
             static_cast<long>(text.size() - kept));
}

void TSynEdit::SetScheme(THighlightScheme* newScheme) {
    // The method returns early only when nothing would change: the same scheme, and a lexer
    // present exactly when that scheme is enabled.
    if (newScheme == scheme && (lexer() != nullptr) == (newScheme && newScheme->Enabled())) return;
    // Dropping the old connection stops a previous scheme from restyling this editor.
    disconnect(schemeConnection);
    scheme = newScheme;
    QsciLexer* old = lexer();
    QsciLexer* made = scheme && scheme->Enabled() ? scheme->MakeLexer(this) : nullptr;
    if (made) scheme->ApplyTo(*made, editorFont);
    setLexer(made);
    if (!made) {
        // Without a lexer the widget keeps the last styles; plain text is drawn in one style.
        SendScintilla(SCI_STYLECLEARALL);
        setFont(editorFont);
        setPaper(Qt::white);
        setColor(Qt::black);
    }
    // The old lexer is deleted only after setLexer has replaced it in the widget.
    delete old;
    // A gutter font set through SetGutterFont takes precedence over the editor font for the
    // margins.
    setMarginsFont(gutterFont.value_or(editorFont));
    if (scheme) schemeConnection = connect(scheme, &THighlightScheme::Changed, this, &TSynEdit::ApplyScheme);
}

void TSynEdit::ApplyScheme() {
    if (QsciLexer* highlighter = lexer(); highlighter && scheme) scheme->ApplyTo(*highlighter, editorFont);
    setMarginsFont(gutterFont.value_or(editorFont));
}

void ApplyHtmlHighlighting(TSynEdit& editor) {
    THighlightScheme& scheme = HighlightScheme(SchemeKind::Html);
    // A scheme without stored defaults goes through MakeSchemeCurrent before the editor takes it
    // up.
    if (!scheme.DefaultsStored) MakeSchemeCurrent(scheme);
    editor.SetScheme(&scheme);
}

}  // namespace plovane
