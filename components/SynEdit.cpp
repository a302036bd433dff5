#include "components/SynEdit.h"

#include <Qsci/qscilexerhtml.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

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

}  // namespace

TSynEdit::TSynEdit(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    setMarginsFont(font);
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

bool TSynEdit::FindInRange(const QByteArray& needle, int flags, long from, long to, long& hitStart,
                           long& hitEnd) {
    Send(SCI_SETSEARCHFLAGS, flags);
    Send(SCI_SETTARGETRANGE, from, to);
    if (SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(needle.size()), needle.constData()) < 0)
        return false;
    hitStart = Send(SCI_GETTARGETSTART);
    hitEnd = Send(SCI_GETTARGETEND);
    return true;
}

int TSynEdit::SearchReplace(const QString& search, const QString& replacement, const SearchOptions& options) {
    if (search.isEmpty()) return 0;
    const bool replacing = options.replace || options.replaceAll;
    if (replacing && Send(SCI_GETREADONLY)) return 0;
    const QByteArray needle = search.toUtf8();
    const QByteArray with = replacement.toUtf8();
    const int flags = (options.matchCase ? SCFIND_MATCHCASE : 0) | (options.wholeWord ? SCFIND_WHOLEWORD : 0);
    const bool back = options.backwards;
    const auto textEnd = [this] { return Send(SCI_GETLENGTH); };
    const auto selectHit = [this, back](long start, long end) {
        if (back)
            Send(SCI_SETSEL, end, start);
        else
            Send(SCI_SETSEL, start, end);
    };

    // A plain find starts past the selection; a replacement counts a selected hit itself.
    const long selStart = Send(SCI_GETSELECTIONSTART);
    const long selEnd = Send(SCI_GETSELECTIONEND);
    long from = 0;
    if (options.entireScope)
        from = back ? textEnd() : 0;
    else if (back)
        from = replacing ? selEnd : selStart;
    else
        from = replacing ? selStart : selEnd;

    long hitStart = 0;
    long hitEnd = 0;
    if (!replacing) {
        if (!FindInRange(needle, flags, from, back ? 0 : textEnd(), hitStart, hitEnd)) return 0;
        selectHit(hitStart, hitEnd);
        return 1;
    }

    int hits = 0;
    long caret = from;
    {
        const UndoGroup group(*this);
        while (FindInRange(needle, flags, from, back ? 0 : textEnd(), hitStart, hitEnd)) {
            const long end = ReplaceRange(hitStart, hitEnd, with);
            ++hits;
            from = back ? hitStart : end;
            caret = from;
            if (!options.replaceAll) break;
        }
    }
    if (hits == 0) return 0;
    if (!options.replaceAll && FindInRange(needle, flags, from, back ? 0 : textEnd(), hitStart, hitEnd))
        selectHit(hitStart, hitEnd);
    else
        Send(SCI_GOTOPOS, caret);
    return hits;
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

void TSynEdit::ClearUndo() {
    // Emptying the lists moves the editor's save point to the current text, which would silently
    // report unsaved edits as saved.
    const bool wasModified = Modified();
    Send(SCI_EMPTYUNDOBUFFER);
    forcedModified = wasModified && !isModified();
    ModifiedStateChanged();
}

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

void ApplyHtmlHighlighting(TSynEdit& editor) {
    auto* lexer = new QsciLexerHTML(&editor);
    lexer->setCaseSensitiveTags(false);
    lexer->setDefaultFont(editor.font());
    lexer->setFont(editor.font());
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white);
    lexer->setEolFill(false);
    editor.setLexer(lexer);
}

}  // namespace plovane
