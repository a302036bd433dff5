/*
 * Shows every link of a document in a two-column grid, holding its number and its href, and writes
 * the edited addresses back on OK. Fill records LinkCount and fills one row per link. Apply and
 * RowSelected use that count and look each link up again by position, so they rely on the
 * document's links staying as Fill saw them. Moving the current cell selects the matching link in
 * the page through SelectElement, run via RunCommand.
 */
#include "dialogs/UnitDOMLinks.h"

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

#include "dom/QelDOMTools.h"
#include "platform/Errors.h"

namespace plovane {

namespace {

// The link is looked up by its position in the document's links collection on every call, rather
// than kept. The grid row is that position.
DomRef LinkAt(const DomRef& document, int index) {
    return document.Ref(QStringLiteral("links")).Call(QStringLiteral("item"), {index}).ToRef();
}

}  // namespace

TFormDOMLinks::TFormDOMLinks(DomRef document, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Link Editor"), Buttons::OKCancel, parent),
      Document(std::move(document)),
      StringGridLinks(new QTableWidget(1, 2)) {
    setObjectName(QStringLiteral("FormDOMLinks"));
    QWidget* links = AddPage("TabSheetLinks", QStringLiteral("Document Links"));
    StringGridLinks->setObjectName(QStringLiteral("StringGridLinks"));
    StringGridLinks->horizontalHeader()->hide();
    StringGridLinks->verticalHeader()->hide();
    StringGridLinks->setColumnWidth(0, 30);
    // The address column is 2000 pixels wide, so long addresses are rarely cut off. The table
    // scrolls sideways to show them.
    StringGridLinks->setColumnWidth(1, 2000);
    StringGridLinks->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridLinks->setMinimumSize(460, 260);
    // Relies on the page made by AddPage having a QVBoxLayout, because the cast result is used
    // unchecked. Index 0 puts the grid above anything else on the page.
    qobject_cast<QVBoxLayout*>(links->layout())->insertWidget(0, StringGridLinks);
    // Only the new row is used. Moving between the two columns of one row selects the same link
    // again.
    connect(StringGridLinks, &QTableWidget::currentCellChanged, this,
            [this](int row) { RunCommand([&] { RowSelected(row); }); });
}

void TFormDOMLinks::Fill() {
    LinkCount = int(Document.Ref(QStringLiteral("links")).Get(QStringLiteral("length")).ToInt());
    const QSignalBlocker quiet(StringGridLinks);  // filling selects nothing in the page
    StringGridLinks->clearContents();
    // At least one row is kept, so a page without links still shows one blank row. Apply never
    // writes that row, because it stops at LinkCount.
    StringGridLinks->setRowCount(qMax(LinkCount, 1));
    for (int row = 0; row < StringGridLinks->rowCount(); ++row) {
        auto* number = new QTableWidgetItem(row < LinkCount ? QString::number(row + 1) : QString());
        number->setFlags(Qt::ItemIsEnabled);
        // The number cells are only enabled, not selectable or editable, and take the button
        // colour so they read as row headers.
        number->setBackground(palette().button());
        StringGridLinks->setItem(row, 0, number);
        const QString address =
            row < LinkCount ? GetAttr(LinkAt(Document, row), QStringLiteral("href")) : QString();
        StringGridLinks->setItem(row, 1, new QTableWidgetItem(address));
    }
    // This runs while signals are still blocked, so focusing the first address does not select
    // anything in the page.
    StringGridLinks->setCurrentCell(0, 1);
}

void TFormDOMLinks::Apply() {
    for (int row = 0; row < LinkCount; ++row) {
        // A missing item is written as an empty address.
        const QTableWidgetItem* cell = StringGridLinks->item(row, 1);
        // The property writes the text as it stands, the empty text too, so no link loses its href.
        LinkAt(Document, row).Put(QStringLiteral("href"), cell ? cell->text() : QString());
    }
}

void TFormDOMLinks::RowSelected(int row) {
    // Rows past LinkCount, such as the blank row of a page without links, and -1 when the current
    // cell is cleared, select nothing.
    if (row < 0 || row >= LinkCount) return;
    try {
        SelectElement(LinkAt(Document, row));
    } catch (const EngineError&) {
        // A link whose text cannot be selected (an image map's area) just shows no selection.
    }
}

bool ShowLinkEditor(const DomRef& document) {
    TFormDOMLinks dialog(document, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
