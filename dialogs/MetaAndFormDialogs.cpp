/*
 * Registers the dialogs with the page. The four whole-document windows go into the shared
 * DocumentDialogs table, and each form element kind gets its editing function under its tag name.
 */
#include "dialogs/MetaAndFormDialogs.h"

#include "dialogs/UnitDOMButton.h"
#include "dialogs/UnitDOMForm.h"
#include "dialogs/UnitDOMInformation.h"
#include "dialogs/UnitDOMInputText.h"
#include "dialogs/UnitDOMLinks.h"
#include "dialogs/UnitDOMMeta.h"
#include "dialogs/UnitDOMSelect.h"
#include "dialogs/UnitDOMTextArea.h"
#include "dialogs/UnitDOMTreeView.h"
#include "page/DocumentDialogs.h"
#include "page/ElementDialogs.h"

namespace plovane {

void RegisterMetaAndFormDialogs() {
    DocumentDialogs& windows = RegisteredDocumentDialogs();
    windows.EditMetaProperties = &EditMetaProperties;
    windows.ShowDocumentInformation = &ShowDocumentInformation;
    windows.ShowLinkEditor = &ShowLinkEditor;
    windows.ShowDocumentTree = &ShowDocumentTree;

    // on adapts an edit function that returns bool to the element-dialog form. The adapter ignores
    // the TFormChild and discards the result.
    const auto on = [](bool (*edit)(const DomRef&)) {
        return [edit](TFormChild&, const DomRef& element) { edit(element); };
    };
    RegisterElementDialog(QStringLiteral("FORM"), on(&EditFormProperties));
    RegisterElementDialog(QStringLiteral("TEXTAREA"), on(&EditTextArea));
    RegisterElementDialog(QStringLiteral("SELECT"), on(&EditSelectField));
    // INPUT fields register under "INPUT:" plus their type, such as "INPUT:checkbox". Button-like
    // types share EditButtonField and text-like types share EditTextField.
    for (const char* type : {"checkbox", "radio", "button", "reset", "submit"})
        RegisterElementDialog(QStringLiteral("INPUT:") + QLatin1String(type), on(&EditButtonField));
    for (const char* type : {"text", "password", "file", "hidden", "image"})
        RegisterElementDialog(QStringLiteral("INPUT:") + QLatin1String(type), on(&EditTextField));
}

}  // namespace plovane
