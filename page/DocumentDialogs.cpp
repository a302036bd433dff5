#include "page/DocumentDialogs.h"

#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"

namespace plovane {

DocumentDialogs& RegisteredDocumentDialogs() {
    static DocumentDialogs dialogs;
    return dialogs;
}

void EditPageMeta(TDHTMLEdit* edit) {
    const auto& dialog = RegisteredDocumentDialogs().EditMetaProperties;
    if (!dialog) return;
    DesignSetHTML(edit, DesignGetHTML(edit), false);
    WaitUntilReady(edit);
    if (!dialog(edit->DOM())) return;
    // The document element's own markup would drop the doctype and what stands before <html>.
    DesignSetHTML(edit, DesignGetHTML(edit), true);
}

}  // namespace plovane
