/*
 * Edits a button-like input's name, value and checked state. Fill reads name and value as
 * attributes but checked as the live property, so the box shows the field's current state. Apply
 * writes name and value through the field table and handles checked itself.
 */
#include "dialogs/UnitDOMButton.h"

#include <QApplication>

#include "dom/QelDOMTools.h"

namespace plovane {

// CheckBoxChecked is made here rather than by a helper, so it has no label. It goes on a new row
// in the value column.
TFormDOMButton::TFormDOMButton(DomRef input, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Input Properties"), Buttons::OKCancel, parent),
      Input(std::move(input)),
      CheckBoxChecked(new QCheckBox(QStringLiteral("Checked"))) {
    setObjectName(QStringLiteral("FormDOMButton"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Input Properties"));
    EditName = AddEdit(fields, "EditName", QStringLiteral("Name:"));
    EditValue = AddEdit(fields, "EditValue", QStringLiteral("Value:"));
    CheckBoxChecked->setObjectName(QStringLiteral("CheckBoxChecked"));
    fields->addWidget(CheckBoxChecked, fields->rowCount(), 1);
}

void TFormDOMButton::Fill() {
    FillFields(Input, {{EditName, FieldRead::Attribute, QStringLiteral("name")},
                       {EditValue, FieldRead::Attribute, QStringLiteral("value")},
                       {CheckBoxChecked, FieldRead::Property, QStringLiteral("checked")}});
}

void TFormDOMButton::Apply() {
    StoreFields(Input, {{EditName, FieldWrite::Attribute, QStringLiteral("name")},
                        {EditValue, FieldWrite::Attribute, QStringLiteral("value")}});
    // Checked is kept out of StoreFields because both the attribute and the live property must
    // change.
    const bool checked = CheckBoxChecked->isChecked();
    SetBoolAttr(Input, QStringLiteral("checked"), checked);
    Input.Put(QStringLiteral("checked"),
              checked);  // a field clicked in the page no longer follows its attribute
}

bool EditButtonField(const DomRef& input) {
    TFormDOMButton dialog(input, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
