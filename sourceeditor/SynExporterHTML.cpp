/*
 * Builds a standalone HTML page from the editor's text in the styles its lexer assigned. The raw
 * bytes come from the character pointer and each byte's style comes from one styled-text request.
 * The loop groups consecutive bytes of one style into runs. flush writes each run as an escaped
 * SPAN and adds a CSS rule from StyleRule the first time that style appears. Without a lexer the
 * text is escaped whole, with no spans or rules.
 */
#include "sourceeditor/SynExporterHTML.h"

#include <Qsci/qscilexer.h>

#include <QHash>

#include "components/SynEdit.h"

namespace plovane {

namespace {

// The style's rule, ".s5 { color: #000080; font-weight: bold }".
QString StyleRule(const QsciLexer& lexer, int style) {
    const QFont font = lexer.font(style);
    QString css = QStringLiteral("color: ") + lexer.color(style).name();
    const QColor paper = lexer.paper(style);
    // A background colour is written only when it differs from white, so most styles leave the
    // page's own background.
    if (paper != QColor(Qt::white)) css += QStringLiteral("; background-color: ") + paper.name();
    if (font.bold()) css += QStringLiteral("; font-weight: bold");
    if (font.italic()) css += QStringLiteral("; font-style: italic");
    if (font.underline()) css += QStringLiteral("; text-decoration: underline");
    return QStringLiteral(".s%1 { %2 }\n").arg(style).arg(css);
}

// The bytes are decoded as UTF-8 and only the three markup characters are escaped. Carriage
// returns are dropped, so CR LF text keeps a single line break per line inside the PRE block.
void AppendEscaped(QString& out, const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    out.reserve(out.size() + text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '\r':
                break;
            default:
                out += c;
        }
    }
}

// Character and style byte pairs for the whole text, read in one call rather than one call a byte.
QByteArray StyledText(TSynEdit& editor, long length) {
    struct TextRange {  // Scintilla's Sci_TextRange
        long cpMin;
        long cpMax;
        char* text;
    };
    // Scintilla writes a character byte followed by a style byte for each position, plus two
    // closing zero bytes, hence twice the length plus two; a position's style is at the odd index
    // after its character.
    QByteArray styled(2 * static_cast<qsizetype>(length) + 2, '\0');
    TextRange range{0, length, styled.data()};
    editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0UL, static_cast<void*>(&range));
    return styled;
}

}  // namespace

QString ExportHighlightedHtml(TSynEdit& editor) {
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text =
        static_cast<const char*>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const QByteArray bytes(text, length);
    QString body;
    QString rules;
    QsciLexer* lexer = editor.lexer();
    if (!lexer) {
        AppendEscaped(body, bytes);
    } else {
        // Styling is forced over the whole document first, since the lexer may not yet have styled
        // every line.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1L);
        // Each style used gets one rule in the head; a run of it is a SPAN of its class.
        QHash<int, QString> starts;
        long runStart = 0;
        int runStyle = -1;
        // Writes bytes runStart up to end as one span. An empty run, as at position 0 before any
        // style is set, writes nothing.
        const auto flush = [&](long end) {
            if (end <= runStart) return;
            auto found = starts.find(runStyle);
            if (found == starts.end()) {
                rules += StyleRule(*lexer, runStyle);
                found = starts.insert(runStyle, QStringLiteral("<span class=s%1>").arg(runStyle));
            }
            body += *found;
            AppendEscaped(body, bytes.mid(runStart, end - runStart));
            body += QLatin1String("</span>");
        };
        const QByteArray styled = StyledText(editor, length);
        for (long at = 0; at < length; ++at) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so runs never split a
            // character and mid passes whole characters to AppendEscaped. For bytes 0 to 2 with
            // styles 5, 5, 7, one s5 run covers 0 and 1 and an s7 run starts at 2.
            const int style = static_cast<unsigned char>(styled.at(2 * static_cast<qsizetype>(at) + 1));
            // A multi-byte character keeps the style of its first byte.
            if (style == runStyle ||
                (static_cast<unsigned char>(bytes.at(static_cast<qsizetype>(at))) & 0xC0) == 0x80)
                continue;
            flush(at);
            runStart = at;
            runStyle = style;
        }
        // The last run has no later style change to end it, so it is flushed at the text's end.
        flush(length);
    }
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
               "<title>Untitled</title>\n<style type=\"text/css\">\n") +
           rules +
           QStringLiteral("</style>\n</head>\n<body>\n<pre><code><font face=\"Courier New\" size=3>") + body +
           QStringLiteral("</font></code></pre>\n</body>\n</html>\n");
}

}  // namespace plovane
