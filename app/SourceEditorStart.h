// app/SourceEditorStart.h — connects the source editor window to the page windows and gives it
// the quick preview browser and the help window.
#pragma once

namespace plovane {

void RegisterSourceEditor();

}  // namespace plovane
