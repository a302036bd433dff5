/*
 * Keeps the two editors the program registers in function-local statics and forwards calls to
 * them, answering nothing or false while a slot is empty.
 */
#include "page/HtmlEditorHook.h"

namespace plovane {

namespace {
// A function-local static is built on first use, so registration works whatever order static
// objects are initialised in.
ModalHtmlEditor& Registered() {
    static ModalHtmlEditor editor;
    return editor;
}

HighlightingEditor& RegisteredHighlighting() {
    static HighlightingEditor editor;
    return editor;
}
}  // namespace

void SetModalHtmlEditor(ModalHtmlEditor editor) { Registered() = std::move(editor); }

bool HasModalHtmlEditor() { return static_cast<bool>(Registered()); }

std::optional<QString> EditHtmlModally(const QString& text) {
    if (!Registered()) return std::nullopt;
    return Registered()(text);
}

void SetHighlightingEditor(HighlightingEditor editor) { RegisteredHighlighting() = std::move(editor); }

bool HasHighlightingEditor() { return static_cast<bool>(RegisteredHighlighting()); }

bool EditHighlighting(TSynEdit& editor) {
    return RegisteredHighlighting() && RegisteredHighlighting()(editor);
}

}  // namespace plovane
