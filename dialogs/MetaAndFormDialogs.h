// dialogs/MetaAndFormDialogs.h — hands the page the windows on the whole document (Tools menu) and
// the form field dialogs (Element Properties and double click on FORM, INPUT, TEXTAREA, SELECT).
#pragma once

namespace plovane {

void RegisterMetaAndFormDialogs();

}  // namespace plovane
