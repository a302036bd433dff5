// dialogs/UnitDOMInformation.h — TFormDOMInformation, "Document Information": facts and counts of
// the page, all read when the window opens; nothing can be changed, so it has only "OK".
#pragma once
#include <QLineEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

// The local file of the page; for a page that has no file, its address as the engine gives it.
QString PagePathName(const DomRef& document);

class TFormDOMInformation : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMInformation(DomRef document, QWidget* parent = nullptr);
    void Fill() override;   // walks the whole document for the word and sentence counts
    void Apply() override;  // nothing to write

private:
    DomRef Document;
    QLineEdit* EditTitle;
    QLineEdit* EditPathName;
    QLineEdit* EditCharset;
    QLineEdit* EditDefaultCharset;
    QLineEdit* EditImages;
    QLineEdit* EditLinks;
    QLineEdit* EditApplets;
    QLineEdit* EditForms;
    QLineEdit* EditScripts;
    QLineEdit* EditPlugins;
    QLineEdit* EditWordCount;
    QLineEdit* EditCharacterCount;
    QLineEdit* EditSentenceCount;
    QLineEdit* EditTotalImageSize;
};

bool ShowDocumentInformation(const DomRef& document);

}  // namespace plovane
