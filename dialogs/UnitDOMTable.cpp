/*
 * Two dialogs, one for a table and one for a table cell, built from TPropertyDialog's section and
 * field helpers and given OK, Cancel and Apply buttons. Each Fill maps its widgets to DOM values
 * through FillFields, with a read mode per field. Each Apply writes them back through StoreFields
 * and SetAttr, and the table dialog also uses SetSize. A free function runs each dialog on its
 * element and returns the result of Execute.
 */
#include "dialogs/UnitDOMTable.h"

#include <QApplication>

#include "dom/QelDOMTools.h"

namespace plovane {

TFormDOMTable::TFormDOMTable(DomRef table, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Table Properties"), Buttons::OKCancelApply, parent),
      Table(std::move(table)) {
    setObjectName(QStringLiteral("FormDOMTable"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* layout = AddSection(settings, QStringLiteral("Layout"));
    EditWidth = AddEdit(layout, "EditWidth", QStringLiteral("Width:"));
    EditHeight = AddEdit(layout, "EditHeight", QStringLiteral("Height:"));
    EditCellSpacing = AddEdit(layout, "EditCellSpacing", QStringLiteral("Cell Spacing:"));
    EditCellPadding = AddEdit(layout, "EditCellPadding", QStringLiteral("Cell Padding:"));
    EditBorder = AddEdit(layout, "EditBorder", QStringLiteral("Border:"));
    QGridLayout* colours = AddSection(settings, QStringLiteral("Colors"));
    EditBgColor = AddColorEdit(colours, "EditBgColor", QStringLiteral("Background Color:"));
    EditBorderColor = AddColorEdit(colours, "EditBorderColor", QStringLiteral("Border Color:"));
    EditBorderColorLight =
        AddColorEdit(colours, "EditBorderColorLight", QStringLiteral("Border Color Light:"));
    EditBorderColorDark = AddColorEdit(colours, "EditBorderColorDark", QStringLiteral("Border Color Dark:"));
    QGridLayout* picture = AddSection(settings, QStringLiteral("Background Image"));
    // The picture edit takes no label and the table's document.
    EditBackground =
        AddPictureEdit(picture, "EditBackground", QString(), Table.Ref(QStringLiteral("document")));
}

void TFormDOMTable::Fill() {
    // The same name is passed for both the style lookup and the attribute lookup.
    FillFields(Table,
               {{EditWidth, FieldRead::StyleOrAttribute, QStringLiteral("Width"), QStringLiteral("Width")},
                {EditHeight, FieldRead::StyleOrAttribute, QStringLiteral("Height"), QStringLiteral("Height")},
                {EditCellSpacing, FieldRead::Property, QStringLiteral("cellSpacing")},
                {EditCellPadding, FieldRead::Property, QStringLiteral("cellPadding")},
                {EditBorder, FieldRead::Property, QStringLiteral("border")},
                {EditBgColor, FieldRead::Property, QStringLiteral("bgColor")},
                {EditBorderColor, FieldRead::Property, QStringLiteral("borderColor")},
                {EditBorderColorLight, FieldRead::Property, QStringLiteral("borderColorLight")},
                {EditBorderColorDark, FieldRead::Property, QStringLiteral("borderColorDark")},
                {EditBackground, FieldRead::Property, QStringLiteral("background")}});
}

void TFormDOMTable::Apply() {
    // The size is written first, as one call for both width and height.
    SetSize(Table, EditWidth->text(), EditHeight->text());
    // Every field is written as an attribute, although Fill read most of them as properties.
    StoreFields(Table, {{EditCellSpacing, FieldWrite::Attribute, QStringLiteral("cellSpacing")},
                        {EditCellPadding, FieldWrite::Attribute, QStringLiteral("cellPadding")},
                        {EditBorder, FieldWrite::Attribute, QStringLiteral("border")},
                        {EditBgColor, FieldWrite::Attribute, QStringLiteral("bgColor")},
                        {EditBorderColor, FieldWrite::Attribute, QStringLiteral("borderColor")},
                        {EditBorderColorLight, FieldWrite::Attribute, QStringLiteral("borderColorLight")},
                        {EditBorderColorDark, FieldWrite::Attribute, QStringLiteral("borderColorDark")},
                        {EditBackground, FieldWrite::Attribute, QStringLiteral("background")}});
}

TFormDOMTableCell::TFormDOMTableCell(DomRef cell, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Cell Properties"), Buttons::OKCancelApply, parent),
      Cell(std::move(cell)) {
    setObjectName(QStringLiteral("FormDOMTableCell"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* layout = AddSection(settings, QStringLiteral("Layout"));
    EditWidth = AddEdit(layout, "EditWidth", QStringLiteral("Width:"));
    EditHeight = AddEdit(layout, "EditHeight", QStringLiteral("Height:"));
    EditColSpan = AddEdit(layout, "EditColSpan", QStringLiteral("Span Across:"));
    EditRowSpan = AddEdit(layout, "EditRowSpan", QStringLiteral("Span Down:"));
    QGridLayout* colours = AddSection(settings, QStringLiteral("Cell Colors"));
    EditBgColor = AddColorEdit(colours, "EditBgColor", QStringLiteral("Background Color:"));
    EditBorderColor = AddColorEdit(colours, "EditBorderColor", QStringLiteral("Border Color:"));
    EditBorderColorLight =
        AddColorEdit(colours, "EditBorderColorLight", QStringLiteral("Border Color Light:"));
    EditBorderColorDark = AddColorEdit(colours, "EditBorderColorDark", QStringLiteral("Border Color Dark:"));
    QGridLayout* text = AddSection(settings, QStringLiteral("Text Formating"));
    ComboBoxAlign = AddComboBox(text, "ComboBoxAlign", QStringLiteral("Horizontal Alignment:"),
                                {"Default", "Left", "Center", "Right"}, false);
    ComboBoxVAlign = AddComboBox(text, "ComboBoxVAlign", QStringLiteral("Vertical Alignment:"),
                                 {"Default", "Top", "Middle", "Bottom"}, false);
    CheckBoxNoWrap = new QCheckBox(QStringLiteral("No Wrap"));
    CheckBoxNoWrap->setObjectName(QStringLiteral("CheckBoxNoWrap"));
    // The checkbox goes in column 1 of a new row, under the alignment combo boxes.
    text->addWidget(CheckBoxNoWrap, text->rowCount(), 1);
    QGridLayout* picture = AddSection(settings, QStringLiteral("Background Image"));
    EditBackground =
        AddPictureEdit(picture, "EditBackground", QString(), Cell.Ref(QStringLiteral("document")));
}

void TFormDOMTableCell::Fill() {
    FillFields(Cell, {{EditWidth, FieldRead::Attribute, QStringLiteral("width")},
                      {EditHeight, FieldRead::Attribute, QStringLiteral("height")},
                      {EditColSpan, FieldRead::Attribute, QStringLiteral("colSpan")},
                      {EditRowSpan, FieldRead::Attribute, QStringLiteral("rowSpan")},
                      {EditBgColor, FieldRead::Attribute, QStringLiteral("bgColor")},
                      {EditBorderColor, FieldRead::Attribute, QStringLiteral("borderColor")},
                      {EditBorderColorLight, FieldRead::Attribute, QStringLiteral("borderColorLight")},
                      {EditBorderColorDark, FieldRead::Attribute, QStringLiteral("borderColorDark")},
                      {ComboBoxAlign, FieldRead::Attribute, QStringLiteral("align")},
                      {ComboBoxVAlign, FieldRead::Attribute, QStringLiteral("vAlign")},
                      // The engine's reading: any noWrap attribute, even "false", stops wrapping.
                      {CheckBoxNoWrap, FieldRead::Property, QStringLiteral("noWrap")},
                      {EditBackground, FieldRead::Attribute, QStringLiteral("background")}});
}

void TFormDOMTableCell::Apply() {
    StoreFields(Cell, {{EditWidth, FieldWrite::Attribute, QStringLiteral("width")},
                       {EditHeight, FieldWrite::Attribute, QStringLiteral("height")},
                       {EditColSpan, FieldWrite::Attribute, QStringLiteral("colSpan")},
                       {EditRowSpan, FieldWrite::Attribute, QStringLiteral("rowSpan")},
                       {EditBgColor, FieldWrite::Attribute, QStringLiteral("bgColor")},
                       {EditBorderColor, FieldWrite::Attribute, QStringLiteral("borderColor")},
                       {EditBorderColorLight, FieldWrite::Attribute, QStringLiteral("borderColorLight")},
                       {EditBorderColorDark, FieldWrite::Attribute, QStringLiteral("borderColorDark")},
                       {EditBackground, FieldWrite::Attribute, QStringLiteral("background")}});
    // Checked writes the literal "true"; unchecked passes an empty string.
    SetAttr(Cell, QStringLiteral("noWrap"), CheckBoxNoWrap->isChecked() ? QStringLiteral("true") : QString());
    for (QComboBox* box : {ComboBoxAlign, ComboBoxVAlign}) {
        QString value = box->currentText();
        // Case-insensitive replacement turns "Default" into an empty string, while "Center" or
        // "Top" is written unchanged.
        value.replace(QLatin1String("default"), QString(), Qt::CaseInsensitive);
        // The same loop writes both boxes, with the attribute name chosen by which box is current.
        SetAttr(Cell, box == ComboBoxAlign ? QStringLiteral("align") : QStringLiteral("vAlign"), value);
    }
}

bool EditTableProperties(const DomRef& table) {
    TFormDOMTable dialog(table, QApplication::activeWindow());
    return dialog.Execute();
}

bool EditCellProperties(const DomRef& cell) {
    TFormDOMTableCell dialog(cell, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
