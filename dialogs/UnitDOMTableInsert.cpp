/*
 * Builds the HTML of a new table from the wizard's typed fields and shows a preview of it in an
 * embedded browser. Fields() reads the seven line edits into a TableWizardFields, and
 * TableWizardHTML turns that into markup. RefreshPreview builds a copy capped at PreviewLimit rows
 * and columns, writes it to a data file and navigates the preview there; an unchanged page is not
 * written again. Leaving any line edit refreshes the preview through the event filter. On OK,
 * accept checks the uncapped counts before closing, and RunTableWizard returns the uncapped
 * table's HTML.
 */
#include "dialogs/UnitDOMTableInsert.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "dom/QelHTMLText.h"
#include "engine/EmbeddedWB.h"
#include "engine/EngineBridge.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

// Works on its own copy, so the caller's field keeps its text; for example 50"% is written as
// 50&quot;%.
QString QuoteSafe(QString text) { return text.replace(QLatin1Char('"'), QLatin1String("&quot;")); }

}  // namespace

// Blanks around the number are ignored, so " 12 " counts 12. A zero or negative number is returned
// as it is, and the table builder treats it as no rows or columns.
int TableWizardCount(const QString& text) {
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    return ok ? count : 1;
}

QString TableWizardHTML(const TableWizardFields& fields, bool cellForm, int maxRows, int maxColumns) {
    const QString end = QStringLiteral("\r\n");
    const QString cell = cellForm ? QStringLiteral("<TD vAlign=top height=21><P>&nbsp;</P></TD>")
                                  : QStringLiteral("<TD>&nbsp;</TD>");
    QString html =
        QStringLiteral(
            "<TABLE width=\"%1\" height=\"%2\" cellSpacing=\"%3\" cellPadding=\"%4\" border=\"%5\">")
            .arg(QuoteSafe(fields.Width), QuoteSafe(fields.Height), QuoteSafe(fields.CellSpacing),
                 QuoteSafe(fields.CellPadding), QuoteSafe(fields.Border)) +
        end;
    // Example: Rows "250" with maxRows 100 gives 100 rows. The default of -1 leaves the typed
    // count uncapped, which is how TableHTML builds the inserted table.
    int rows = TableWizardCount(fields.Rows);
    int columns = TableWizardCount(fields.Columns);
    if (maxRows >= 0) rows = qMin(rows, maxRows);
    if (maxColumns >= 0) columns = qMin(columns, maxColumns);
    // One row is built once and appended rows times below, so a 4 by 4 table is the start tag,
    // four copies of a six-line row and the end tag.
    QString row = QStringLiteral("<TR>") + end;
    for (int c = 0; c < columns; ++c) row += cell + end;
    row += QStringLiteral("</TR>") + end;
    // qMax keeps the reserved size from shrinking when a negative row count was typed; the loop
    // below then adds no rows.
    html.reserve(html.size() + qMax(rows, 0) * row.size() + 10);
    for (int r = 0; r < rows; ++r) html += row;
    return html + QStringLiteral("</TABLE>") + end;
}

TFormDOMTableInsert::TFormDOMTableInsert(bool cellForm, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Table Wizard"), Buttons::OKCancelApply, parent), CellForm(cellForm) {
    setObjectName(QStringLiteral("FormDOMTableInsert"));
    // The Apply button is hidden, but Apply() still refreshes the preview when called.
    ApplyButton()->hide();
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* size = AddSection(settings, QStringLiteral("Table Size"));
    EditWidth = AddEdit(size, "EditWidth", QStringLiteral("Width:"));
    EditHeight = AddEdit(size, "EditHeight", QStringLiteral("Height:"));
    QGridLayout* counts = AddSection(settings, QStringLiteral("Rows and Columns"));
    EditColumns = AddEdit(counts, "EditColumns", QStringLiteral("Columns:"));
    EditRows = AddEdit(counts, "EditRows", QStringLiteral("Rows:"));
    QGridLayout* spacing = AddSection(settings, QStringLiteral("Spacing"));
    EditCellSpacing = AddEdit(spacing, "EditCellSpacing", QStringLiteral("Cell Spacing:"));
    EditCellPadding = AddEdit(spacing, "EditCellPadding", QStringLiteral("Cell Padding:"));
    EditBorder = AddEdit(spacing, "EditBorder", QStringLiteral("Border:"));
    // Every field reports its focus changes to eventFilter, which refreshes the preview when one
    // loses focus.
    for (QLineEdit* field :
         {EditWidth, EditHeight, EditColumns, EditRows, EditCellSpacing, EditCellPadding, EditBorder})
        field->installEventFilter(this);

    WebBrowserPreview = new TEmbeddedWB(settings);
    WebBrowserPreview->setObjectName(QStringLiteral("WebBrowserPreview"));
    WebBrowserPreview->setMinimumSize(320, 160);
    // The preview goes just before the last item of the page layout, below the three sections.
    qobject_cast<QVBoxLayout*>(settings->layout())
        ->insertWidget(settings->layout()->count() - 1, WebBrowserPreview);
    // The preview shows the whole table without scroll bars.
    connect(WebBrowserPreview, &TEmbeddedWB::DocumentComplete, this, [this](const QString&, bool topLevel) {
        // Only the top-level document's completion runs the script; frames that finish loading are
        // ignored.
        if (!topLevel) return;
        try {
            // The engine shows scroll bars whatever the body's scroll attribute says, so the page's
            // overflow is hidden as well.
            WebBrowserPreview->Bridge().Evaluate(
                QStringLiteral("document.body && document.body.setAttribute('scroll', 'no');"
                               " document.documentElement.style.overflow = 'hidden'; ''"));
        } catch (const EngineError&) {
            // A preview that went away meanwhile keeps what it shows.
        }
    });
}

// Puts the defaults of a fresh TableWizardFields in the edits: width 100%, an empty height, 4
// columns and 4 rows, spacing 2, padding 1 and border 1.
void TFormDOMTableInsert::Fill() {
    const TableWizardFields start;
    EditWidth->setText(start.Width);
    EditHeight->setText(start.Height);
    EditColumns->setText(start.Columns);
    EditRows->setText(start.Rows);
    EditCellSpacing->setText(start.CellSpacing);
    EditCellPadding->setText(start.CellPadding);
    EditBorder->setText(start.Border);
}

void TFormDOMTableInsert::Apply() { RefreshPreview(); }

TableWizardFields TFormDOMTableInsert::Fields() const {
    TableWizardFields fields;
    fields.Width = EditWidth->text();
    fields.Height = EditHeight->text();
    fields.Columns = EditColumns->text();
    fields.Rows = EditRows->text();
    fields.CellSpacing = EditCellSpacing->text();
    fields.CellPadding = EditCellPadding->text();
    fields.Border = EditBorder->text();
    return fields;
}

void TFormDOMTableInsert::RefreshPreview() {
    // Capped at PreviewLimit both ways, so typing 500 rows previews 100 while the inserted table
    // keeps 500.
    const QString page = TableWizardHTML(Fields(), CellForm, PreviewLimit, PreviewLimit);
    if (page == ShownPreview) return;  // a focus change without an edit builds nothing
    const QString file = ProductDataFile(QStringLiteral("temp.htm"));
    SaveTextToFile(page, file);
    ShownPreview = page;
    // Counted only when the page was actually written, after the unchanged-page check.
    ++Builds;
    WebBrowserPreview->Navigate(file);
}

bool TFormDOMTableInsert::eventFilter(QObject* watched, QEvent* event) {
    // Any line edit losing focus triggers a refresh, run through RunCommand. The event is not
    // consumed here but passed on to the base filter.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        RunCommand([this] { RefreshPreview(); });
    return TPropertyDialog::eventFilter(watched, event);
}

void TFormDOMTableInsert::accept() {
    const TableWizardFields fields = Fields();
    // 64-bit counts keep the product from overflowing: 100000 rows by 100000 columns is 10^10
    // cells, beyond an int.
    const qint64 rows = TableWizardCount(fields.Rows);
    const qint64 columns = TableWizardCount(fields.Columns);
    // Example: 400 rows by 300 columns is 120000 cells, over the 100000 limit, so the warning
    // shows and the dialog stays open. A count of 0 or below skips this check.
    if (rows > 0 && columns > 0 && rows * columns > CellLimit) {
        ShowMessageBox(
            QStringLiteral(
                "A table of %1 rows and %2 columns is too large. A table may hold at most %3 cells.")
                .arg(rows)
                .arg(columns)
                .arg(CellLimit),
            MessageFlags::Warning);
        return;
    }
    // A table within the cell limit but over the preview limit, such as 150 rows by 2 columns,
    // must be confirmed. Answering No leaves the dialog open for changes.
    if ((rows > PreviewLimit || columns > PreviewLimit) &&
        !ConfirmYesNo(QStringLiteral("The table will have %1 rows and %2 columns. Do you want to insert it?")
                          .arg(rows)
                          .arg(columns)))
        return;
    TPropertyDialog::accept();
}

std::optional<QString> RunTableWizard(bool cellForm) {
    TFormDOMTableInsert dialog(cellForm, QApplication::activeWindow());
    // Fill runs before RefreshPreview so the first preview shows the default 4 by 4 table.
    // adjustSize comes before centring so the centre uses the final size.
    dialog.Fill();
    dialog.RefreshPreview();
    dialog.Tabs()->setCurrentIndex(0);
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The returned HTML is built from the fields without the preview's caps.
    return dialog.TableHTML();
}

}  // namespace plovane
