// page/PageFiles.h — files chosen for a page: the open-picture dialog, addresses relative to the
// page, and file names made safe to stand in markup.
#pragma once
#include "web/QelURI.h"
#include <QString>
#include <optional>

namespace plovane {

// The shared open dialog with every picture format the picture library reads, then all files.
std::optional<QString> ExecuteOpenPictureDialog(const QString& file);

// RelativeAddress (web/QelURI.h) makes the address of a chosen file as seen from the page.

// The local file an address of the page names: percent escapes decoded, a relative address taken
// from the page's folder. A relative address of a page without a file stays relative.
QString AddressToPath(const QString& documentPath, const QString& address);

// Text for an attribute value between double quotes or for element content: &, <, > and " escaped.
QString MarkupText(const QString& text);

}  // namespace plovane
