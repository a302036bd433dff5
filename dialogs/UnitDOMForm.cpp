/*
 * Edits a form's target, action and method. Target and method are editable combo boxes, so values
 * outside their lists can be typed. Fill and Apply go through the shared field tables, and the
 * dialog writes only when it is confirmed.
 */
#include "dialogs/UnitDOMForm.h"

#include <QApplication>

namespace plovane {

TFormDOMForm::TFormDOMForm(DomRef form, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Form Properties"), Buttons::OKCancel, parent), Form(std::move(form)) {
    setObjectName(QStringLiteral("FormDOMForm"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Form Properties"));
    // The final true makes the box editable, so a frame name other than the four listed targets
    // can be entered.
    ComboBoxTarget = AddComboBox(fields, "ComboBoxTarget", QStringLiteral("Target:"),
                                 {QStringLiteral("_blank"), QStringLiteral("_parent"),
                                  QStringLiteral("_self"), QStringLiteral("_top")},
                                 true);
    EditAction = AddEdit(fields, "EditAction", QStringLiteral("Action:"));
    ComboBoxMethod = AddComboBox(fields, "ComboBoxMethod", QStringLiteral("Method:"),
                                 {QStringLiteral("get"), QStringLiteral("post")}, true);
}

void TFormDOMForm::Fill() {
    // Only action is read as an attribute. Target and method come from the live properties, so the
    // boxes show what the engine currently holds.
    FillFields(Form, {{ComboBoxTarget, FieldRead::Property, QStringLiteral("target")},
                      {EditAction, FieldRead::Attribute, QStringLiteral("action")},
                      {ComboBoxMethod, FieldRead::Property, QStringLiteral("method")}});
}

void TFormDOMForm::Apply() {
    StoreFields(Form, {{ComboBoxTarget, FieldWrite::Property, QStringLiteral("target")},
                       {EditAction, FieldWrite::Property, QStringLiteral("action")},
                       {ComboBoxMethod, FieldWrite::Property, QStringLiteral("method")}});
}

bool EditFormProperties(const DomRef& form) {
    TFormDOMForm dialog(form, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
