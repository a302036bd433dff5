/*
 * Connects the property dialogs to the page: each element kind gets a handler, keyed by tag name,
 * that runs its dialog on the element, and the insert commands get the editors they borrow. Meta
 * and form dialogs are registered by their own unit at the end.
 */
#include "dialogs/PropertyDialogs.h"

#include "dialogs/MetaAndFormDialogs.h"
#include "dialogs/UnitDOMBody.h"
#include "dialogs/UnitDOMComment.h"
#include "dialogs/UnitDOMImage.h"
#include "dialogs/UnitDOMTable.h"
#include "dialogs/UnitDOMTableInsert.h"
#include "dialogs/UnitEditMarkup.h"
#include "dialogs/UnitSelectActiveX.h"
#include "page/ElementDialogs.h"
#include "page/ElementInsertion.h"

namespace plovane {

void RegisterPropertyDialogs() {
    // Each handler ignores the form child it is given and opens its dialog over the active window
    // instead.
    RegisterElementDialog(QStringLiteral("BODY"),
                          [](TFormChild&, const DomRef& body) { EditBodyProperties(body); });
    RegisterElementDialog(QStringLiteral("COMMENT"),
                          [](TFormChild&, const DomRef& comment) { EditComment(comment); });
    RegisterElementDialog(QStringLiteral("TABLE"),
                          [](TFormChild&, const DomRef& table) { EditTableProperties(table); });
    RegisterElementDialog(QStringLiteral("TD"),
                          [](TFormChild&, const DomRef& cell) { EditCellProperties(cell); });
    RegisterElementDialog(QStringLiteral("IMG"),
                          [](TFormChild&, const DomRef& image) { EditImageProperties(image); });

    // The insert commands reuse the comment editor, so it must work on a freshly made COMMENT
    // element as well as on a comment from the page.
    InsertDialogs& insert = RegisteredInsertDialogs();
    insert.EditComment = &EditComment;
    insert.ChooseActiveXControl = &ChooseActiveXControl;
    insert.EditMarkup = &EditMarkup;
    insert.TableWizard = [] { return RunTableWizard(/*cellForm=*/true); };

    RegisterMetaAndFormDialogs();
}

}  // namespace plovane
