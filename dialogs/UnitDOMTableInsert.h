// dialogs/UnitDOMTableInsert.h — TFormDOMTableInsert, the table wizard: the size, rows and columns
// and spacing of a new table, with a live preview, giving the new table's HTML.
#pragma once
#include <QLineEdit>
#include <QString>
#include <optional>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TEmbeddedWB;

// The wizard's fields as typed.
struct TableWizardFields {
    QString Width = QStringLiteral("100%");
    QString Height;
    QString Columns = QStringLiteral("4");
    QString Rows = QStringLiteral("4");
    QString CellSpacing = QStringLiteral("2");
    QString CellPadding = QStringLiteral("1");
    QString Border = QStringLiteral("1");
};

// The counts as the table is built from them: a whole number, 1 when the text is not one.
int TableWizardCount(const QString& text);

// The table's HTML, each line ended by CR LF: the start tag with the five texts as typed (a double
// quote in one is written as &quot;, so it cannot end the value early), then per row "<TR>", a line
// per cell and "</TR>", then "</TABLE>". cellForm: the design view's cell with a paragraph, else
// the source editor's plain cell. At most maxRows rows and maxColumns columns are built (the
// preview's limit); a count of 0 or below builds none.
QString TableWizardHTML(const TableWizardFields& fields, bool cellForm, int maxRows = -1,
                        int maxColumns = -1);

class TFormDOMTableInsert : public TPropertyDialog {
    Q_OBJECT
public:
    // The preview shows at most this many rows and columns, whatever the counts.
    static constexpr int PreviewLimit = 100;
    // A table larger than this many cells is not made at all.
    static constexpr int CellLimit = 100000;

    explicit TFormDOMTableInsert(bool cellForm, QWidget* parent = nullptr);

    void Fill() override;   // the start values
    void Apply() override;  // builds the preview again (the hidden Apply button's work)

    TableWizardFields Fields() const;
    QString TableHTML() const { return TableWizardHTML(Fields(), CellForm); }
    // Writes the preview page to ProductDataFile("temp.htm") and shows it, unless the fields are
    // as they were for the preview shown.
    void RefreshPreview();
    TEmbeddedWB* Preview() const { return WebBrowserPreview; }
    // Times the preview page was written, for the tests of when it is built.
    int PreviewBuilds() const { return Builds; }

    // OK: a table larger than the preview is made only after the user confirms it, one beyond
    // the cell limit not at all.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CellForm;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QLineEdit* EditColumns;
    QLineEdit* EditRows;
    QLineEdit* EditCellSpacing;
    QLineEdit* EditCellPadding;
    QLineEdit* EditBorder;
    TEmbeddedWB* WebBrowserPreview;
    QString ShownPreview;  // the preview page last written
    int Builds = 0;
};

// Runs the wizard; the table's HTML on OK, nothing on Cancel.
std::optional<QString> RunTableWizard(bool cellForm);

}  // namespace plovane
