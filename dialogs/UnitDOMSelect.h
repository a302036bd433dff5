// dialogs/UnitDOMSelect.h — TFormDOMSelect, "Selection Properties": a selection list's name, its
// multiple selection state and its options in a Value / innerText grid. OK rebuilds every option
// from the grid, so anything else the old options carried (which one was selected) is not kept.
#pragma once
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMSelect : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMSelect(DomRef list, QWidget* parent = nullptr);
    // The grid starts with one empty row; the first option takes it.
    void Fill() override;
    // Name, multiple, then every old option removed and one new option per grid row, empty rows too.
    void Apply() override;

    // "Add": an empty row at the end, its "Value" cell being edited. Tab or Enter in the last row's
    // "innerText" cell does the same.
    void AddRow();
    QTableWidget* Grid() const { return StringGridOptions; }

private:
    DomRef List;
    QLineEdit* EditName;
    QCheckBox* CheckBoxMultiple;
    QTableWidget* StringGridOptions;
    QPushButton* ButtonAdd;
};

bool EditSelectField(const DomRef& list);

}  // namespace plovane
