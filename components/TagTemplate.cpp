/*
 * Fills a tag template with the editor's selection and leaves the caret where the first
 * placeholder was.
 */
#include "components/TagTemplate.h"

#include <algorithm>

#include "components/SynEdit.h"

namespace plovane {

void InsertTagTemplate(TSynEdit& editor, QString templ) {
    const qsizetype mark = templ.indexOf(QLatin1Char('?'));
    // Measured before replace rewrites templ: "<b>?</b>" gives mark 3 and back 4, so the caret
    // lands before "</b>".
    const qsizetype back = mark < 0 ? templ.size() : templ.size() - (mark + 1);
    const QString filled = templ.replace(QLatin1Char('?'), editor.SelText());
    editor.SetSelText(filled);
    const int column = std::max<qsizetype>(editor.CaretX() - back, 1);
    editor.SetCaretXY(column, editor.CaretY());
    editor.ensureCursorVisible();
}

}  // namespace plovane
