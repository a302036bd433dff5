/*
 * Prepares page text for the preview browser: the declared charset is read from META tags, a <base
 * href> goes into the head when the page has none, and the result is written to one of three
 * temporary files that the browser then navigates to. A small scanner finds the head position
 * without a full parser, stepping over comments, declarations, processing instructions and end
 * tags.
 */
#include "page/QelWebBrowser.h"

#include <QRegularExpression>
#include <QUrl>

#include "engine/EmbeddedWB.h"
#include "engine/PageEncoding.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/FileTests.h"

namespace plovane {

namespace {

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':'); }

// The index just past the '>' that closes the tag starting at `from`; quoted values may hold '>'.
int TagEnd(const QString& html, int from) {
    QChar quote;
    for (int i = from; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    // An unclosed tag ends at the end of the text.
    return int(html.size());
}

// Where a <base> element goes into the head of the document (see WithBaseAddress). Comments,
// declarations and processing instructions are passed over.
int BaseInsertPosition(const QString& html) {
    int after = 0;  // just past the HTML start tag, once one is seen
    int i = 0;
    while ((i = int(html.indexOf(QLatin1Char('<'), i))) >= 0) {
        // A comment is skipped whole; an unclosed one stops the scan, which then gives the
        // position after the HTML start tag, or 0.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const int end = int(html.indexOf(QLatin1String("-->"), i + 4));
            if (end < 0) break;
            i = end + 3;
            continue;
        }
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?') || next == QLatin1Char('/')) {
            i = TagEnd(html, i + 1);
            continue;
        }
        // A '<' not followed by a letter, as in "a < b", is plain text.
        if (!next.isLetter()) {
            ++i;
            continue;
        }
        int nameEnd = i + 1;
        while (nameEnd < html.size() && IsNameChar(html.at(nameEnd))) ++nameEnd;
        const QString name = html.mid(i + 1, nameEnd - i - 1).toLower();
        if (name == QLatin1String("html")) {
            i = after = TagEnd(html, nameEnd);
            continue;
        }
        // Example: "<!DOCTYPE html><html><head><title>" gives the index just past "<head>";
        // "<html><body>" gives the index of "<body>", so the element goes before it.
        return name == QLatin1String("head") ? TagEnd(html, nameEnd) : i;
    }
    return after;
}

QString EncodedAddress(const QString& base) {
    const QUrl given(base);
    // A web address stays one; anything else is a local folder (a one-letter scheme is a drive).
    const QUrl url = given.scheme().size() > 1 ? given : QUrl::fromLocalFile(base);
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

}  // namespace

QString DeclaredCharset(const QString& html) {
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([^\\s;\"'/>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto tags = meta.globalMatch(html);
    while (tags.hasNext()) {
        // Only the first META tag whose text holds a charset counts; content="text/html;
        // charset=utf-8" gives "utf-8", the capture ending at a blank, ';', quote, '/' or '>'.
        const QRegularExpressionMatch found = charset.match(tags.next().captured(0));
        if (found.hasMatch()) return found.captured(1);
    }
    return QString();
}

QString WithBaseAddress(const QString& html, const QString& base) {
    static const QRegularExpression ownBase(QStringLiteral("<base\\b[^>]*\\bhref\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    // A page whose BASE tag has an href keeps its own address and gets no second one.
    if (base.isEmpty() || ownBase.match(html).hasMatch()) return html;
    const QString element = QStringLiteral("<base href=\"%1\">").arg(EncodedAddress(base).toHtmlEscaped());
    QString text = html;
    return text.insert(BaseInsertPosition(html), element);
}

QString WritePreviewFile(const QString& text) {
    const QByteArray bytes = EncodePageText(text, DeclaredCharset(text));
    QString path;
    QString error;
    for (const char* name : {"Temp1.html", "Temp2.html", "Temp3.html"}) {
        path = WritableProgramFile(QString::fromLatin1(name));
        if (WriteFileAtomically(path, bytes, &error)) return path;
    }
    // The path and error reported are those of the last name tried.
    RaiseMessage(QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
}

void ShowInPreview(TEmbeddedWB* browser, const QString& text, const QString& base) {
    if (!browser) RaiseMessage(QStringLiteral("There is no preview window."));
    const QString file = WritePreviewFile(WithBaseAddress(text, base));
    browser->Navigate(file);
    // The focus is left where it is while the preview is hidden.
    if (browser->isVisible()) browser->setFocus();
}

}  // namespace plovane
