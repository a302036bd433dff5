// dialogs/UnitDOMForm.h — TFormDOMForm, "Form Properties": a form's target, action and method. Like
// every form field dialog it writes only on OK, in the order of its fields.
#pragma once
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMForm : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMForm(DomRef form, QWidget* parent = nullptr);
    // The action as written in the page, not the address the engine resolves it to.
    void Fill() override;
    // All three as properties: an empty field writes an empty value.
    void Apply() override;

private:
    DomRef Form;
    QComboBox* ComboBoxTarget;
    QLineEdit* EditAction;
    QComboBox* ComboBoxMethod;
};

bool EditFormProperties(const DomRef& form);

}  // namespace plovane
