// page/QelWebBrowser.h — showing a page text in a browser control through a temporary file: the
// preview of the page window.
#pragma once
#include <QString>

namespace plovane {

class TEmbeddedWB;

// The charset the text's META element declares ("charset=" in a Content-Type or a charset
// attribute); empty when it declares none.
QString DeclaredCharset(const QString& html);

// The text with a <base href> of the folder (or web address) `base` put into the document's own
// head: just after its HEAD start tag, or, without one, before its first element other than HTML,
// where the parser opens the head. The address is URL-encoded and HTML-escaped. The text is
// unchanged when base is empty or the document names a base address of its own.
QString WithBaseAddress(const QString& html, const QString& base);

// Writes the text to "Temp1.html" of the program's folder (the data folder when that is not
// writable), in the charset the text declares, whole or not at all; when that fails to
// "Temp2.html", then "Temp3.html". Gives the file written; raises the write error when none could be.
QString WritePreviewFile(const QString& text);

// Shows the text in the browser: with its base address (see WithBaseAddress), written through
// WritePreviewFile, and navigated to. The browser takes the focus when it is shown.
void ShowInPreview(TEmbeddedWB* browser, const QString& text, const QString& base);

}  // namespace plovane
