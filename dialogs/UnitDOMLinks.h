// dialogs/UnitDOMLinks.h — TFormDOMLinks, "Link Editor": the address of every link of the page in
// one grid, in the order of the document's links; OK writes every row back.
#pragma once
#include <QTableWidget>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMLinks : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMLinks(DomRef document, QWidget* parent = nullptr);
    // One row per link: its number from 1 and its address as written. No links: one empty row.
    void Fill() override;
    // Every link's href := its row's text as it stands; an emptied row writes an empty address.
    void Apply() override;

    QTableWidget* Grid() const { return StringGridLinks; }

private:
    // Shows which link the row stands for: the link's text becomes the design view's selection.
    void RowSelected(int row);

    DomRef Document;
    QTableWidget* StringGridLinks;
    int LinkCount = 0;
};

bool ShowLinkEditor(const DomRef& document);

}  // namespace plovane
