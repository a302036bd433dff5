/*
 * RegisterSourceEditor hands the source editor its outside services as callbacks: a factory for
 * the quick preview browser and the call that shows text in it, a help page opener, the table and
 * ActiveX insert dialogs, the modal HTML editor and the highlighting scheme editor. main calls it
 * after the translation and before the main frame is made.
 */
#include "app/SourceEditorStart.h"

#include "dialogs/UnitDOMTableInsert.h"
#include "dialogs/UnitSelectActiveX.h"
#include "engine/EmbeddedWB.h"
#include "page/HtmlEditorHook.h"
#include "page/QelWebBrowser.h"
#include "page/UnitHelp.h"
#include "sourceeditor/UnitNotavel.h"
#include "sourceeditor/UnitSynCustomHighlighter.h"

namespace plovane {

void RegisterSourceEditor() {
    SetQuickPreviewHooks({[](QWidget* parent) -> QWidget* { return new TEmbeddedWB(parent); },
                          [](QWidget* browser, const QString& text, const QString& base) {
                              // The cast holds because the widget passed back here is the
                              // TEmbeddedWB that the factory above made.
                              ShowInPreview(static_cast<TEmbeddedWB*>(browser), text, base);
                          },
                          [](const QString& file) { return HelpWindow().ShowPage(file); }});
    SetSourceInsertDialogs({[] { return RunTableWizard(/*cellForm=*/false); },
                            []() -> std::optional<QString> {
                                if (const auto control = ChooseActiveXControl()) return control->ClassId;
                                return std::nullopt;
                            }});
    SetModalHtmlEditor([](const QString& text) { return NotavelWindow().EditModal(text); });
    SetHighlightingEditor([](TSynEdit& editor) { return EditScheme(editor); });
    NotavelWindow();  // made at start, hidden until a modal edit
}

}  // namespace plovane
