/*
 * Edits the page's HTML in the registered modal editor, either the whole document or the
 * selection's fragment. The fragment edit has the engine replace the selection with a unique
 * marker, then swaps that marker for the edited text in the whole document's text and sets the
 * document from it, so the fragment goes in verbatim.
 */
#include "page/HtmlSourceEdit.h"

#include <QUuid>
#include <functional>

#include "engine/DHTMLEdit.h"
#include "engine/DomRef.h"
#include "engine/QelDHTMLLib.h"
#include "page/HtmlEditorHook.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

bool IsType(const QString& type, const char* name) {
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<QString> PutFragmentAtMarker(const QString& documentText, const QString& marker,
                                           const QString& fragment) {
    // An empty marker would match at position 0, so it counts as absent; replace by position and
    // length inserts the fragment literally, with no pattern expansion.
    const qsizetype at = marker.isEmpty() ? -1 : documentText.indexOf(marker);
    if (at < 0) return std::nullopt;
    QString result = documentText;
    return result.replace(at, marker.size(), fragment);
}

void EditDocumentSource(TFormChild& page) {
    TDHTMLEdit* edit = page.Design();
    WaitUntilReady(edit);
    // Cancel, or no registered editor, leaves the document as it was.
    if (const auto edited = EditHtmlModally(DesignGetHTML(edit))) DesignSetHTML(edit, *edited, true);
}

void EditSelectedHtml(TFormChild& page) {
    TDHTMLEdit* edit = page.Design();
    const DomRef document = page.ReadyDocument();
    // A fresh braced, uppercased UUID serves as the marker, which the page's existing text is
    // unlikely to hold, so the first occurrence found later is the one just put in.
    const QString marker = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    const DomRef selection = document.Ref(QStringLiteral("selection"));
    const QString type = selection.Text(QStringLiteral("type"));
    QString text;
    std::function<void()> putMarker;
    if (IsType(type, "Text")) {
        const DomRef range = selection.Call(QStringLiteral("createRange")).ToRef();
        text = range.Text(QStringLiteral("HTMLText"));
        putMarker = [range, marker] { range.Call(QStringLiteral("pasteHTML"), {marker}); };
    } else if (IsType(type, "Control")) {
        const DomRef element = selection.Call(QStringLiteral("createRange"))
                                   .ToRef()
                                   .Call(QStringLiteral("commonParentElement"))
                                   .ToRef();
        text = element.Text(QStringLiteral("outerHTML"));
        putMarker = [element, marker] { element.Put(QStringLiteral("outerHTML"), marker); };
    } else {
        const DomRef body = document.Ref(QStringLiteral("body"));
        text = body.Text(QStringLiteral("innerHTML"));
        putMarker = [body, marker] { body.Put(QStringLiteral("innerHTML"), marker); };
    }
    const auto edited = EditHtmlModally(FilterForDisplay(edit, text));
    if (!edited) return;

    // The text is taken before the marker goes in, because putting the marker already changes the
    // document; the exception path and the missing-marker path both set this text back before
    // rethrowing or returning.
    const QString original = DesignGetHTML(edit);
    try {
        putMarker();
    } catch (...) {
        DesignSetHTML(edit, original, false);
        throw;
    }
    const auto result = PutFragmentAtMarker(DesignGetHTML(edit), marker, *edited);
    if (!result) {
        DesignSetHTML(edit, original, false);
        ShowMessageBox(QStringLiteral("The edited HTML could not be put in place of the selection, so the "
                                      "page was left as it was."),
                       MessageFlags::Warning);
        return;
    }
    DesignSetHTML(edit, *result, true);
}

}  // namespace plovane
