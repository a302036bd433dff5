// dialogs/UnitDOMInputText.h — TFormDOMInputText: the name, value, size and maximum length of a
// text-like input field (text, password, file, hidden, image), captioned after its type
// ("Password Properties").
#pragma once
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

// "Text Properties" for "TEXT": the first letter in upper case, the rest in lower case.
QString InputFieldCaption(const QString& type);

class TFormDOMInputText : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMInputText(DomRef input, QWidget* parent = nullptr);
    void Fill() override;
    void Apply() override;  // attributes: an empty field removes its attribute

private:
    DomRef Input;
    QLineEdit* EditName;
    QLineEdit* EditValue;
    QLineEdit* EditSize;
    QLineEdit* EditMax;
};

bool EditTextField(const DomRef& input);

}  // namespace plovane
