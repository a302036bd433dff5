// dialogs/UnitDOMBody.h — TFormDOMBody, "Body Properties": the page body's background picture and
// colour, its text and link colours, and its four margins.
#pragma once
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMBody : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMBody(DomRef body, QWidget* parent = nullptr);
    void Fill() override;   // in the order of the fields
    void Apply() override;  // background, bgColor, text, link, aLink, vLink, then the margins

private:
    DomRef Body;
    QLineEdit* EditBackground;
    QLineEdit* EditBgColor;
    QLineEdit* EditText;
    QLineEdit* EditLink;
    QLineEdit* EditVLink;
    QLineEdit* EditALink;
    QLineEdit* EditLeftMargin;
    QLineEdit* EditTopMargin;
    QLineEdit* EditRightMargin;
    QLineEdit* EditBottomMargin;
};

// Runs the dialog on the document's body; true for OK.
bool EditBodyProperties(const DomRef& body);

}  // namespace plovane
