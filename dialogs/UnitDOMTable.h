// dialogs/UnitDOMTable.h — TFormDOMTable, "Table Properties", and TFormDOMTableCell, "Cell
// Properties": a table's size, spacing, border, colours and background picture; a cell's size,
// spans, colours, text formatting and background picture.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMTable : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMTable(DomRef table, QWidget* parent = nullptr);
    // Width and height from the inline style when set, else the attributes; the rest from the
    // table's properties as the engine reports them.
    void Fill() override;
    // The size first (attributes only: the inline style's size goes), then cellSpacing,
    // cellPadding, border, the four colours and background.
    void Apply() override;

private:
    DomRef Table;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QLineEdit* EditCellSpacing;
    QLineEdit* EditCellPadding;
    QLineEdit* EditBorder;
    QLineEdit* EditBgColor;
    QLineEdit* EditBorderColor;
    QLineEdit* EditBorderColorLight;
    QLineEdit* EditBorderColorDark;
    QLineEdit* EditBackground;
};

class TFormDOMTableCell : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMTableCell(DomRef cell, QWidget* parent = nullptr);
    // Every field from the attribute as written; No Wrap checked when the cell does not wrap.
    void Fill() override;
    // width, height, colSpan, rowSpan, the four colours, background, noWrap, align, vAlign. An
    // unchecked No Wrap removes the attribute (the engine reads any value, "false" too, as no
    // wrapping); "Default" removes an alignment.
    void Apply() override;

private:
    DomRef Cell;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QLineEdit* EditColSpan;
    QLineEdit* EditRowSpan;
    QLineEdit* EditBgColor;
    QLineEdit* EditBorderColor;
    QLineEdit* EditBorderColorLight;
    QLineEdit* EditBorderColorDark;
    QComboBox* ComboBoxAlign;
    QComboBox* ComboBoxVAlign;
    QCheckBox* CheckBoxNoWrap;
    QLineEdit* EditBackground;
};

// Run the dialog on the element; true for OK.
bool EditTableProperties(const DomRef& table);
bool EditCellProperties(const DomRef& cell);

}  // namespace plovane
