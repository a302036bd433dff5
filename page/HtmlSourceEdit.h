// page/HtmlSourceEdit.h — the page's source edits in the modal HTML editor: the whole document
// ("Edit HTML Source...") and the fragment edit of the selection ("Edit Selected HTML...",
// "View HTML..."). Both do nothing when no editor is registered or the user cancels.
#pragma once
#include <QString>
#include <optional>

namespace plovane {

class TFormChild;

// The document text with the first occurrence of the marker (exact case) replaced by the fragment,
// taken as it stands (no "$&" or "$$" patterns); nothing when the text no longer holds the marker.
std::optional<QString> PutFragmentAtMarker(const QString& documentText, const QString& marker,
                                           const QString& fragment);

// The document text in the editor; on OK the document becomes the edited text.
void EditDocumentSource(TFormChild& page);

// The selection's HTML in the editor: the body's content for no selection, the range's HTML for a
// text selection, the element's outer HTML for a control selection. On OK the selection is replaced
// by a fresh marker and the marker, in the whole document's text, by the edited text, so the edit
// goes into the page as typed. When the engine drops the marker, the page is put back as it was
// and the user told.
void EditSelectedHtml(TFormChild& page);

}  // namespace plovane
