// dialogs/UnitDOMTextArea.h — TFormDOMTextArea, "Text Area Properties": a text area's name, content,
// size in columns and rows, read-only and disabled states and wrapping.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMTextArea : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMTextArea(DomRef area, QWidget* parent = nullptr);
    // "Value:" is the area's content (the text between its tags).
    void Fill() override;
    // Name, content, cols, rows, readOnly, disabled, wrap; the states are set or removed.
    void Apply() override;

private:
    DomRef Area;
    QLineEdit* EditName;
    QPlainTextEdit* MemoValue;
    QLineEdit* EditColumns;
    QLineEdit* EditRows;
    QCheckBox* CheckBoxReadOnly;
    QCheckBox* CheckBoxDisabled;
    QComboBox* ComboBoxWrap;
};

bool EditTextArea(const DomRef& area);

}  // namespace plovane
