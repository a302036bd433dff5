// page/DocumentDialogs.h — the windows that work on the page as a whole (META properties, document
// information, link editor, document tree). They live in the dialog library above this one, which
// offers them through RegisteredDocumentDialogs(); a Tools item whose window is not registered stays
// disabled.
#pragma once
#include <functional>

#include "engine/DomRef.h"

namespace plovane {

class TDHTMLEdit;

struct DocumentDialogs {
    // Each runs its window on the document; true when the user closed it with OK.
    std::function<bool(const DomRef& document)> EditMetaProperties;
    std::function<bool(const DomRef& document)> ShowDocumentInformation;
    std::function<bool(const DomRef& document)> ShowLinkEditor;
    std::function<bool(const DomRef& document)> ShowDocumentTree;
};
DocumentDialogs& RegisteredDocumentDialogs();

// The META edit: the document text is set back once, so the window works on the page as the engine
// parsed it; on OK the whole document text, doctype included, is read and set again, which has the
// engine take a changed title or charset declaration.
void EditPageMeta(TDHTMLEdit* edit);

}  // namespace plovane
