#include "components/SynEdit.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <utility>
#include <vector>

#include "components/SynHighlighters.h"

namespace plovane {

namespace {

// Undo grouping that also closes the group when a call in between throws.
class UndoGroup {
public:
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
    return c == QLatin1Char('_') || c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

struct TextMatcher {
    QString needle;
    Qt::CaseSensitivity caseSensitivity;
    bool wholeWord;

    bool IsHit(const QString& text, qsizetype at) const {
        if (!wholeWord) return true;
        const qsizetype end = at + needle.size();
        return (at == 0 || !IsWordChar(text.at(at - 1))) && (end == text.size() || !IsWordChar(text.at(end)));
    }

    // The first hit starting at or after from, or when backwards the last one ending at or before
    // from; -1 when there is none.
    qsizetype Next(const QString& text, qsizetype from, bool backwards) const {
        if (!backwards) {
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
            start = at;
        }
        return -1;
    }
};

}  // namespace

TSynEdit::TSynEdit(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    SetEditorFont(font);
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("000000"));
    setTabWidth(2);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    setEolMode(EolUnix);
    Send(SCI_SETSCROLLWIDTHTRACKING, 1);

    connect(this, &QsciScintilla::cursorPositionChanged, this, &TSynEdit::StatusChanged);
    connect(this, &QsciScintilla::selectionChanged, this, &TSynEdit::StatusChanged);
    connect(this, &QsciScintilla::textChanged, this, &TSynEdit::StatusChanged);
    connect(this, &QsciScintilla::modificationChanged, this, [this] { ModifiedStateChanged(); });
}

long TSynEdit::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return SendScintilla(message, wParam, lParam);
}

QByteArray TSynEdit::Bytes(long start, long end) const {
    const long length = Send(SCI_GETLENGTH);
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(text + start, end - start);
}

QString TSynEdit::Text() const { return QString::fromUtf8(Bytes(0, Send(SCI_GETLENGTH))); }

long TSynEdit::ReplaceRange(long start, long end, const QByteArray& utf8) {
    Send(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    return start + utf8.size();
}

void TSynEdit::SetText(const QString& text) {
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
    if (Send(SCI_GETREADONLY)) return;
    long end = 0;
    {
        const UndoGroup group(*this);
        end = ReplaceRange(Send(SCI_GETSELECTIONSTART), Send(SCI_GETSELECTIONEND), text.toUtf8());
    }
    Send(SCI_GOTOPOS, end);
}

bool TSynEdit::SelAvail() const { return Send(SCI_GETSELECTIONSTART) != Send(SCI_GETSELECTIONEND); }

long TSynEdit::CaretPos() const { return Send(SCI_GETCURRENTPOS); }

int TSynEdit::ColumnOf(long position) const {
    const long line = Send(SCI_LINEFROMPOSITION, position);
    const long lineStart = Send(SCI_POSITIONFROMLINE, line);
    return static_cast<int>(QString::fromUtf8(Bytes(lineStart, position)).size()) + 1;
}

int TSynEdit::CaretX() const { return ColumnOf(CaretPos()); }

int TSynEdit::CaretY() const { return static_cast<int>(Send(SCI_LINEFROMPOSITION, CaretPos())) + 1; }

long TSynEdit::PositionOfXY(int x, int y) const {
    const long lines = Send(SCI_GETLINECOUNT);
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
    return QString::fromUtf8(
        Bytes(Send(SCI_WORDSTARTPOSITION, caret, 1), Send(SCI_WORDENDPOSITION, caret, 1)));
}

void TSynEdit::SelectWordAtCaret() {
    const long caret = CaretPos();
    const long start = Send(SCI_WORDSTARTPOSITION, caret, 1);
    const long end = Send(SCI_WORDENDPOSITION, caret, 1);
    Send(SCI_SETSEL, start, end);
}

void TSynEdit::SelectBytes(long start, long end, bool backwards) {
    if (backwards)
        Send(SCI_SETSEL, end, start);
    else
        Send(SCI_SETSEL, start, end);
}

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
    const auto charsBefore = [&bytes](long pos) { return QString::fromUtf8(bytes.left(pos)).size(); };

    // A plain find starts past the selection; a replacement counts a selected hit itself.
    qsizetype from = 0;
    if (options.entireScope)
        from = back ? text.size() : 0;
    else if (back)
        from = charsBefore(replacing ? Send(SCI_GETSELECTIONEND) : Send(SCI_GETSELECTIONSTART));
    else
        from = charsBefore(replacing ? Send(SCI_GETSELECTIONSTART) : Send(SCI_GETSELECTIONEND));

    const qsizetype first = matcher.Next(text, from, back);
    if (first < 0) return 0;
    const QByteArray with = replacement.toUtf8();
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
            end = ReplaceRange(start, start + byteSpan(text, first, search.size()), with);
        }
        text = Text();
        const qsizetype next = matcher.Next(text, back ? first : first + replacement.size(), back);
        if (next < 0) {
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
    if (back) std::reverse(hits.begin(), hits.end());
    std::vector<std::pair<long, long>> spans;  // UTF-8 start and length of each hit
    long offset = 0;
    qsizetype previous = 0;
    for (const qsizetype hit : hits) {
        offset += byteSpan(text, previous, hit - previous);
        spans.emplace_back(offset, byteSpan(text, hit, search.size()));
        previous = hit;
    }
    {
        const UndoGroup group(*this);
        for (auto span = spans.rbegin(); span != spans.rend(); ++span)
            ReplaceRange(span->first, span->first + span->second, with);
    }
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
    return Send(SCI_CANPASTE) != 0 && data && data->hasText();
}

void TSynEdit::SelectAll() { selectAll(true); }

void TSynEdit::ClearUndo() { Send(SCI_EMPTYUNDOBUFFER); }

bool TSynEdit::Modified() const { return forcedModified || isModified(); }

void TSynEdit::SetModified(bool modified) {
    forcedModified = modified;
    if (!modified) Send(SCI_SETSAVEPOINT);
    ModifiedStateChanged();
}

void TSynEdit::ModifiedStateChanged() {
    if (Modified() == lastModified) return;
    lastModified = Modified();
    emit StatusChanged();
}

bool TSynEdit::Focused() const { return hasFocus(); }

void TSynEdit::SetEditorFont(const QFont& font) {
    editorFont = font;
    setFont(font);
    setMarginsFont(font);
    ApplyScheme();
}

void TSynEdit::SetScheme(THighlightScheme* newScheme) {
    if (newScheme == scheme && (lexer() != nullptr) == (newScheme && newScheme->Enabled())) return;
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
    delete old;
    if (scheme) schemeConnection = connect(scheme, &THighlightScheme::Changed, this, &TSynEdit::ApplyScheme);
}

void TSynEdit::ApplyScheme() {
    if (QsciLexer* highlighter = lexer(); highlighter && scheme) scheme->ApplyTo(*highlighter, editorFont);
}

void ApplyHtmlHighlighting(TSynEdit& editor) {
    THighlightScheme& scheme = HighlightScheme(SchemeKind::Html);
    if (!scheme.DefaultsStored) MakeSchemeCurrent(scheme);
    editor.SetScheme(&scheme);
}

}  // namespace plovane
