/*
 * Edits an existing text area element through the shared property-dialog helpers. Fill reads each
 * widget's value from the element's attribute or property, as paired in one table. Apply writes
 * the name, content and size back through StoreFields, then sets the read-only and disabled states
 * and the wrap attribute on their own.
 */
#include "dialogs/UnitDOMTextArea.h"

#include <QApplication>
#include <QLabel>

#include "dom/QelDOMTools.h"

namespace plovane {

namespace {
// The content as the page holds it; the engine's `value` is what a visitor typed over it.
const QString kContent = QStringLiteral("defaultValue");
}  // namespace

TFormDOMTextArea::TFormDOMTextArea(DomRef area, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Text Area Properties"), Buttons::OKCancel, parent),
      Area(std::move(area)),
      MemoValue(new QPlainTextEdit),
      CheckBoxReadOnly(new QCheckBox(QStringLiteral("Read Only"))),
      CheckBoxDisabled(new QCheckBox(QStringLiteral("Disabled"))) {
    setObjectName(QStringLiteral("FormDOMTextArea"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Text Area Properties"));
    EditName = AddEdit(fields, "EditName", QStringLiteral("Name:"));
    MemoValue->setObjectName(QStringLiteral("MemoValue"));
    MemoValue->setFixedHeight(80);
    // Tab moves to the next field instead of typing a tab into the content.
    MemoValue->setTabChangesFocus(true);
    // The Value row is laid out by hand in the next free grid row, because AddEdit makes
    // single-line edits. The label sits at the top of the taller editor.
    const int row = fields->rowCount();
    auto* label = new QLabel(QStringLiteral("Value:"));
    label->setBuddy(MemoValue);
    fields->addWidget(label, row, 0, Qt::AlignTop);
    fields->addWidget(MemoValue, row, 1);
    EditColumns = AddEdit(fields, "EditColumns", QStringLiteral("Columns:"));
    EditRows = AddEdit(fields, "EditRows", QStringLiteral("Rows:"));
    CheckBoxReadOnly->setObjectName(QStringLiteral("CheckBoxReadOnly"));
    CheckBoxDisabled->setObjectName(QStringLiteral("CheckBoxDisabled"));
    // Each check box takes a new row in the field column, under the edits.
    fields->addWidget(CheckBoxReadOnly, fields->rowCount(), 1);
    fields->addWidget(CheckBoxDisabled, fields->rowCount(), 1);
    ComboBoxWrap = AddComboBox(fields, "ComboBoxWrap", QStringLiteral("Wrap:"),
                               {QStringLiteral("Off"), QStringLiteral("Soft")}, true);
}

void TFormDOMTextArea::Fill() {
    // The content is read from the defaultValue property, not value, so text a visitor typed over
    // it is not picked up. readOnly and disabled come from properties, and wrap from the attribute
    // as written.
    FillFields(Area, {{EditName, FieldRead::Attribute, QStringLiteral("name")},
                      {MemoValue, FieldRead::Property, kContent},
                      {EditColumns, FieldRead::Attribute, QStringLiteral("cols")},
                      {EditRows, FieldRead::Attribute, QStringLiteral("rows")},
                      {CheckBoxReadOnly, FieldRead::Property, QStringLiteral("readOnly")},
                      {CheckBoxDisabled, FieldRead::Property, QStringLiteral("disabled")},
                      {ComboBoxWrap, FieldRead::Attribute, QStringLiteral("wrap")}});
}

void TFormDOMTextArea::Apply() {
    StoreFields(Area, {{EditName, FieldWrite::Attribute, QStringLiteral("name")},
                       {MemoValue, FieldWrite::Property, kContent},
                       {EditColumns, FieldWrite::Attribute, QStringLiteral("cols")},
                       {EditRows, FieldWrite::Attribute, QStringLiteral("rows")}});
    // The two states and wrap are written outside StoreFields; wrap takes the combo box's current
    // text as it stands.
    SetBoolAttr(Area, QStringLiteral("readOnly"), CheckBoxReadOnly->isChecked());
    SetBoolAttr(Area, QStringLiteral("disabled"), CheckBoxDisabled->isChecked());
    SetAttr(Area, QStringLiteral("wrap"), ComboBoxWrap->currentText());
}

bool EditTextArea(const DomRef& area) {
    TFormDOMTextArea dialog(area, QApplication::activeWindow());
    // Returns what Execute reports for the dialog.
    return dialog.Execute();
}

}  // namespace plovane
