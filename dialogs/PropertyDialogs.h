// dialogs/PropertyDialogs.h — hands the property dialogs to the page: Element Properties by the
// element's kind, and the dialogs the insert commands borrow. Called once at start-up.
#pragma once

namespace plovane {

void RegisterPropertyDialogs();

}  // namespace plovane
