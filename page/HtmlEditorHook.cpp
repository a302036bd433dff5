#include "page/HtmlEditorHook.h"

namespace plovane {

namespace {
ModalHtmlEditor& Registered() {
    static ModalHtmlEditor editor;
    return editor;
}
}  // namespace

void SetModalHtmlEditor(ModalHtmlEditor editor) { Registered() = std::move(editor); }

bool HasModalHtmlEditor() { return static_cast<bool>(Registered()); }

std::optional<QString> EditHtmlModally(const QString& text) {
    if (!Registered()) return std::nullopt;
    return Registered()(text);
}

}  // namespace plovane
