// dialogs/UnitDOMButton.h — TFormDOMButton, "Input Properties": the name, value and checked state of
// a button-like input field (checkbox, radio, button, reset, submit).
#pragma once
#include <QCheckBox>
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMButton : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMButton(DomRef input, QWidget* parent = nullptr);
    void Fill() override;
    // Name and value as attributes (empty removes); checked is set or removed, and the field's state
    // follows it.
    void Apply() override;

private:
    DomRef Input;
    QLineEdit* EditName;
    QLineEdit* EditValue;
    QCheckBox* CheckBoxChecked;
};

bool EditButtonField(const DomRef& input);

}  // namespace plovane
