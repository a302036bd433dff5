#include "app/SourceEditorStart.h"

#include "engine/EmbeddedWB.h"
#include "page/HtmlEditorHook.h"
#include "page/QelWebBrowser.h"
#include "page/UnitHelp.h"
#include "sourceeditor/UnitNotavel.h"

namespace plovane {

void RegisterSourceEditor() {
    SetQuickPreviewHooks({[](QWidget* parent) -> QWidget* { return new TEmbeddedWB(parent); },
                          [](QWidget* browser, const QString& text, const QString& base) {
                              ShowInPreview(static_cast<TEmbeddedWB*>(browser), text, base);
                          },
                          [](const QString& file) { return HelpWindow().ShowPage(file); }});
    SetModalHtmlEditor([](const QString& text) { return NotavelWindow().EditModal(text); });
    NotavelWindow();  // made at start, hidden until a modal edit
}

}  // namespace plovane
