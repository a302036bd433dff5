// dialogs/UnitDOMMeta.h — TFormDOMMeta, "Meta Properties": the page's title and the META elements
// of its head (author, owner, copyright, rating, content type, revisit period, description and the
// keyword list). OK writes them all, the generator last; there is no Apply.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMMeta : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMMeta(DomRef document, QWidget* parent = nullptr);
    void Fill() override;
    // Title, keywords, then the METAs title, author, owner, copyright, rating, content-type,
    // revisit-after, description and generator; a cleared field removes its METAs.
    void Apply() override;

    QStringList Keywords() const;
    // "New": an item "New Keyword" at the end, being edited.
    void NewKeyword();
    void RemoveKeywords();
    void EditKeyword();

private:
    void KeywordEditStarted();
    void KeywordEditEnded(QTreeWidgetItem* item);
    void UpdateKeywordButtons();

    DomRef Document;
    QLineEdit* EditTitle;
    QLineEdit* EditAuthor;
    QLineEdit* EditOwner;
    QLineEdit* EditCopyright;
    QLineEdit* EditRating;
    QLineEdit* EditHttpEquiv;
    QLineEdit* EditRevisitAfter;
    QPlainTextEdit* MemoDescription;
    QTreeWidget* ListViewKeywords;
    QPushButton* ButtonNew;
    QPushButton* ButtonRemove;
    QPushButton* ButtonEdit;
};

// Runs the dialog on the document; true for OK. Fails before it opens when the page has no head.
bool EditMetaProperties(const DomRef& document);

}  // namespace plovane
