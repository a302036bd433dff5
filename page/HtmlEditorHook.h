// page/HtmlEditorHook.h — the modal HTML editor the page windows hand their markup to ("Edit HTML
// Source...", "HTML Markup...", "Edit Selected HTML...", "View HTML..."). The editor window lives
// in a library above this one; the program registers it at start-up.
#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace plovane {

// The edited text after OK; nothing after Cancel or close.
using ModalHtmlEditor = std::function<std::optional<QString>(const QString& text)>;

void SetModalHtmlEditor(ModalHtmlEditor editor);
bool HasModalHtmlEditor();
// Nothing, and the caller's text untouched, when no editor is registered or the user cancelled.
std::optional<QString> EditHtmlModally(const QString& text);

}  // namespace plovane
