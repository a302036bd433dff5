/*
 * Edits four attributes of an input element (name, value, size and maxLength) in a TPropertyDialog
 * with one page of four line edits. Fill copies the attributes into the edits, and Apply writes
 * them back by the same names, through the base class's FillFields and StoreFields. The caption
 * comes from the element's type attribute. EditTextField runs the dialog over the active window
 * and returns Execute's result.
 */
#include "dialogs/UnitDOMInputText.h"

#include <QApplication>

namespace plovane {

QString InputFieldCaption(const QString& type) {
    // Takes the type as given, so "pASSWORD" gives "Password Properties". An empty type gives "
    // Properties" with a leading blank.
    return type.left(1).toUpper() + type.mid(1).toLower() + QStringLiteral(" Properties");
}

TFormDOMInputText::TFormDOMInputText(DomRef input, QWidget* parent)
    : TPropertyDialog(InputFieldCaption(input.Text(QStringLiteral("type"))), Buttons::OKCancel, parent),
      Input(std::move(input)) {
    setObjectName(QStringLiteral("FormDOMInputText"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Input Properties"));
    EditName = AddEdit(fields, "EditName", QStringLiteral("Name:"));
    EditValue = AddEdit(fields, "EditValue", QStringLiteral("Value:"));
    EditSize = AddEdit(fields, "EditSize", QStringLiteral("Size:"));
    EditMax = AddEdit(fields, "EditMax", QStringLiteral("Max:"));
}

void TFormDOMInputText::Fill() {
    // Fill and Apply list the same four edits and attribute names. A field added to one list must
    // be added to the other, or it is shown but never saved, or saved without being loaded.
    FillFields(Input, {{EditName, FieldRead::Attribute, QStringLiteral("name")},
                       {EditValue, FieldRead::Attribute, QStringLiteral("value")},
                       {EditSize, FieldRead::Attribute, QStringLiteral("size")},
                       {EditMax, FieldRead::Attribute, QStringLiteral("maxLength")}});
}

void TFormDOMInputText::Apply() {
    StoreFields(Input, {{EditName, FieldWrite::Attribute, QStringLiteral("name")},
                        {EditValue, FieldWrite::Attribute, QStringLiteral("value")},
                        {EditSize, FieldWrite::Attribute, QStringLiteral("size")},
                        {EditMax, FieldWrite::Attribute, QStringLiteral("maxLength")}});
}

bool EditTextField(const DomRef& input) {
    TFormDOMInputText dialog(input, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
