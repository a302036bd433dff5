#include "sourceeditor/SynExporterHTML.h"

#include <Qsci/qscilexer.h>

#include <QHash>

#include "components/SynEdit.h"

namespace plovane {

namespace {

QString SpanStart(const QsciLexer& lexer, int style) {
    const QFont font = lexer.font(style);
    QString css = QStringLiteral("color: ") + lexer.color(style).name();
    const QColor paper = lexer.paper(style);
    if (paper != QColor(Qt::white)) css += QStringLiteral("; background-color: ") + paper.name();
    if (font.bold()) css += QStringLiteral("; font-weight: bold");
    if (font.italic()) css += QStringLiteral("; font-style: italic");
    if (font.underline()) css += QStringLiteral("; text-decoration: underline");
    return QStringLiteral("<span style=\"") + css + QStringLiteral("\">");
}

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

}  // namespace

QString ExportHighlightedHtml(TSynEdit& editor) {
    QString out = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>Untitled</title>\n"
        "</head>\n<body>\n<pre><code><font face=\"Courier New\" size=3>");
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text =
        static_cast<const char*>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const QByteArray bytes(text, length);
    QsciLexer* lexer = editor.lexer();
    if (!lexer) {
        AppendEscaped(out, bytes);
    } else {
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1L);
        QHash<int, QString> starts;
        long runStart = 0;
        int runStyle = -1;
        const auto flush = [&](long end) {
            if (end <= runStart) return;
            auto found = starts.find(runStyle);
            if (found == starts.end()) found = starts.insert(runStyle, SpanStart(*lexer, runStyle));
            out += *found;
            AppendEscaped(out, bytes.mid(runStart, end - runStart));
            out += QLatin1String("</span>");
        };
        for (long at = 0; at < length; ++at) {
            const int style = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at));
            // A multi-byte character keeps the style of its first byte.
            if (style == runStyle ||
                (static_cast<unsigned char>(bytes.at(static_cast<qsizetype>(at))) & 0xC0) == 0x80)
                continue;
            flush(at);
            runStart = at;
            runStyle = style;
        }
        flush(length);
    }
    return out + QStringLiteral("</font></code></pre>\n</body>\n</html>\n");
}

}  // namespace plovane
