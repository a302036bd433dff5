/*
 * Edits a selection list's name, its multiple flag and its options, shown in a two-column grid of
 * value and text. The OptionsGrid subclass turns Tab or Enter in the last cell into a call back to
 * the dialog's AddRow. Fill reads the name and flag through FillFields and copies each option's
 * value and text into a row. Apply sets the attributes, removes every existing option from last to
 * first, and then creates and appends one OPTION per grid row through the list's document.
 */
#include "dialogs/UnitDOMSelect.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <functional>

#include "dom/QelDOMTools.h"

namespace plovane {

namespace {

// The options grid: Tab or Enter in the last cell asks for a new row instead of leaving the grid or
// closing the dialog.
class OptionsGrid : public QTableWidget {
public:
    // Starts with one row and two columns; the stored callback is called from the key handling and
    // from closeEditor.
    explicit OptionsGrid(std::function<void()> addRow) : QTableWidget(1, 2), AddRow(std::move(addRow)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Checked before the Enter case, so the last cell adds a row instead of passing Tab on or
        // moving focus out of the grid.
        if (IsRowKey(event->key()) && InLastCell()) {
            AddRow();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter steps through the cells like Tab; it does not close the dialog from the grid.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QTableWidget::keyPressEvent(&tab);
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
    // The key that ends an edit in the last cell adds the row too.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // Qt's standard delegates end an edit with EditNextItem on Tab and SubmitModelCache on
        // Return or Enter.
        const bool rowKey =
            hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
        if (rowKey && InLastCell()) {
            // NoHint keeps the view from moving to a next cell itself, so AddRow alone decides
            // where the current cell goes.
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            AddRow();
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }

private:
    static bool IsRowKey(int key) {
        return key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    // Column 1 is the innerText column.
    bool InLastCell() const { return currentRow() == rowCount() - 1 && currentColumn() == 1; }

    std::function<void()> AddRow;
};

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* cell = grid->item(row, column);
    // Cells never typed into have no item, so they read as empty strings.
    return cell ? cell->text() : QString();
}

}  // namespace

TFormDOMSelect::TFormDOMSelect(DomRef list, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Selection Properties"), Buttons::OKCancel, parent),
      List(std::move(list)),
      CheckBoxMultiple(new QCheckBox(QStringLiteral("Multiple Selection"))),
      StringGridOptions(new OptionsGrid([this] { AddRow(); })),
      ButtonAdd(new QPushButton(QStringLiteral("Add"))) {
    setObjectName(QStringLiteral("FormDOMSelect"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Selection Options"));
    EditName = AddEdit(fields, "EditName", QStringLiteral("Name:"));
    CheckBoxMultiple->setObjectName(QStringLiteral("CheckBoxMultiple"));
    // The checkbox goes in column 1 of a new row, under the name edit.
    fields->addWidget(CheckBoxMultiple, fields->rowCount(), 1);
    StringGridOptions->setObjectName(QStringLiteral("StringGridOptions"));
    StringGridOptions->setHorizontalHeaderLabels({QStringLiteral("Value"), QStringLiteral("innerText")});
    StringGridOptions->verticalHeader()->hide();
    StringGridOptions->horizontalHeader()->setStretchLastSection(true);
    StringGridOptions->setColumnWidth(0, 120);
    StringGridOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridOptions->setMinimumSize(340, 180);
    // Spans all three columns below the other fields.
    fields->addWidget(StringGridOptions, fields->rowCount(), 0, 1, 3);
    ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    // Keeps a focused Add button from taking Enter as the default.
    ButtonAdd->setAutoDefault(false);
    fields->addWidget(ButtonAdd, fields->rowCount(), 2);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormDOMSelect::AddRow);
}

void TFormDOMSelect::Fill() {
    // clearContents deletes the old items, and setRowCount(1) drops any extra rows from an earlier
    // Fill.
    StringGridOptions->clearContents();
    StringGridOptions->setRowCount(1);
    FillFields(List, {{EditName, FieldRead::Attribute, QStringLiteral("name")},
                      {CheckBoxMultiple, FieldRead::Property, QStringLiteral("multiple")}});
    const DomRef options = List.Ref(QStringLiteral("options"));
    const int count = int(options.Get(QStringLiteral("length")).ToInt());
    // With 0 options the grid keeps 1 empty row; with 3 options it has 3 rows.
    StringGridOptions->setRowCount(qMax(count, 1));
    for (int i = 0; i < count; ++i) {
        const DomRef option = options.Call(QStringLiteral("item"), {i}).ToRef();
        StringGridOptions->setItem(i, 0, new QTableWidgetItem(option.Text(QStringLiteral("value"))));
        StringGridOptions->setItem(i, 1, new QTableWidgetItem(option.Text(QStringLiteral("text"))));
    }
    StringGridOptions->setCurrentCell(0, 0);
}

void TFormDOMSelect::Apply() {
    SetAttr(List, QStringLiteral("name"), EditName->text());
    SetBoolAttr(List, QStringLiteral("multiple"), CheckBoxMultiple->isChecked());
    const DomRef options = List.Ref(QStringLiteral("options"));
    // Removing from the highest index down keeps each remaining index valid: with a length of 3 it
    // removes items 2, 1 and then 0.
    for (int i = int(options.Get(QStringLiteral("length")).ToInt()) - 1; i >= 0; --i)
        RemoveElement(options.Call(QStringLiteral("item"), {i}).ToRef());
    // The list's owning document is used to create the new OPTION elements.
    const DomRef document = List.Ref(QStringLiteral("document"));
    for (int row = 0; row < StringGridOptions->rowCount(); ++row) {
        const DomRef option =
            document.Call(QStringLiteral("createElement"), {QStringLiteral("OPTION")}).ToRef();
        option.Put(QStringLiteral("value"), CellText(StringGridOptions, row, 0));
        // As text: a "<" in it stays a character, never markup.
        option.Put(QStringLiteral("text"), CellText(StringGridOptions, row, 1));
        // Appending in row order makes the grid order the option order.
        List.Call(QStringLiteral("appendChild"), {option});
    }
}

void TFormDOMSelect::AddRow() {
    const int row = StringGridOptions->rowCount();
    StringGridOptions->insertRow(row);
    StringGridOptions->setCurrentCell(row, 0);
    StringGridOptions->setFocus();
    // The public edit() opens an editor whatever the grid's edit triggers are.
    StringGridOptions->edit(StringGridOptions->model()->index(row, 0));
}

bool EditSelectField(const DomRef& list) {
    TFormDOMSelect dialog(list, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
