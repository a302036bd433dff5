// dialogs/UnitSelectActiveX.h — TFormSelectActiveX, "Insert ActiveX Control": a control from the list
// of registered controls, or a class identifier typed in. This system registers no controls, so the
// list is empty and the identifier is typed; OK is enabled while a row is selected or the typed text
// is a GUID (with or without braces).
#pragma once
#include <QLineEdit>
#include <QTreeWidget>
#include <optional>

#include "dialogs/PropertyDialog.h"
#include "page/ElementInsertion.h"

namespace plovane {

class TFormSelectActiveX : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormSelectActiveX(QWidget* parent = nullptr);
    void Fill() override;  // the registered controls
    void Apply() override {}
    // The selected row's control, else the typed class identifier; nothing when neither is one.
    std::optional<ActiveXControl> Chosen() const;

private:
    void UpdateOK();

    QTreeWidget* ListViewControls;
    QLineEdit* EditClassId;
};

// A GUID in its usual text form, braces optional; "" otherwise. Upper case, without braces.
QString ClassIdText(const QString& text);

std::optional<ActiveXControl> ChooseActiveXControl();

}  // namespace plovane
