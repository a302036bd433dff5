// components/TagTemplate.h — inserting an HTML tag template into a text editor.
#pragma once
#include <QString>

namespace plovane {

class TSynEdit;

// Inserts templ in place of the selection as one undoable step. Every "?" in templ stands for the
// selected text; the caret ends where the first "?" leaves it: it moves left on its line from the
// end of the inserted text by the length of templ after its first "?" (by all of templ when it has
// none), never before the line's start. Placeholders such as "%s" are the caller's to fill before.
void InsertTagTemplate(TSynEdit& editor, QString templ);

}  // namespace plovane
