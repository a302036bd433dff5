// page/HtmlEditorHook.h — what the page windows borrow from the source editor window: its modal
// HTML editor ("Edit HTML Source...", "HTML Markup...", "Edit Selected HTML...", "View HTML...") and
// its highlighting scheme editor ("Edit Highlighting..." of the Source tab). The window lives in a
// library above this one; the program registers both at start-up.
#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace plovane {

class TSynEdit;

// The edited text after OK; nothing after Cancel or close.
using ModalHtmlEditor = std::function<std::optional<QString>(const QString& text)>;

void SetModalHtmlEditor(ModalHtmlEditor editor);
bool HasModalHtmlEditor();
// Nothing, and the caller's text untouched, when no editor is registered or the user cancelled.
std::optional<QString> EditHtmlModally(const QString& text);

// Edits the scheme the editor shows; true when the user left with OK.
using HighlightingEditor = std::function<bool(TSynEdit& editor)>;

void SetHighlightingEditor(HighlightingEditor editor);
bool HasHighlightingEditor();
// False, and nothing changed, when no scheme editor is registered.
bool EditHighlighting(TSynEdit& editor);

}  // namespace plovane
