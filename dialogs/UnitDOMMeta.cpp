/*
 * Edits a page's title and the META elements of its head. The constructor builds two pages: a
 * settings grid of line edits with a description memo, and a keyword list with New, Remove and
 * Edit buttons. Fill reads the title and each META through GetMeta into the widgets, splitting the
 * keywords META on commas into one list item per keyword. Apply writes everything back through
 * SetMeta, joining the items with commas in list order. While a keyword editor is open, OK stops
 * being the default button, and closing that editor makes it the default again.
 */
#include "dialogs/UnitDOMMeta.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>

#include "dom/QelDOMTools.h"
#include "platform/Application.h"

namespace plovane {

namespace {

// Default attribute argument for the GetMeta and SetMeta calls below; only the content-type entry
// passes "httpequiv" instead.
const QString kName = QStringLiteral("name");

// Tells the dialog when an item's text starts being edited, so Enter can end the edit.
class KeywordDelegate : public QStyledItemDelegate {
public:
    KeywordDelegate(std::function<void()> started, QObject* parent)
        : QStyledItemDelegate(parent), Started(std::move(started)) {}
    // Qt calls createEditor as each edit begins, before the editor exists, so the callback runs
    // for F2, the Edit button and New alike.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        Started();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<void()> Started;
};

// Appends a top-level item at the end of the list; ItemIsEditable is what lets editItem and F2
// open an editor on it.
QTreeWidgetItem* NewKeywordItem(QTreeWidget* list, const QString& text) {
    auto* item = new QTreeWidgetItem(list, {text});
    // Dropped between items only: an item never becomes another's child.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    return item;
}

}  // namespace

TFormDOMMeta::TFormDOMMeta(DomRef document, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Meta Properties"), Buttons::OKCancel, parent),
      Document(std::move(document)),
      MemoDescription(new QPlainTextEdit),
      ListViewKeywords(new QTreeWidget),
      ButtonNew(new QPushButton(QStringLiteral("New"))),
      ButtonRemove(new QPushButton(QStringLiteral("Remove"))),
      ButtonEdit(new QPushButton(QStringLiteral("Edit"))) {
    setObjectName(QStringLiteral("FormDOMMeta"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* fields = AddSection(settings, QStringLiteral("Meta Properties"));
    EditTitle = AddEdit(fields, "EditTitle", QStringLiteral("Title:"));
    EditAuthor = AddEdit(fields, "EditAuthor", QStringLiteral("Author:"));
    EditOwner = AddEdit(fields, "EditOwner", QStringLiteral("Owner:"));
    EditCopyright = AddEdit(fields, "EditCopyright", QStringLiteral("Copyright:"));
    EditRating = AddEdit(fields, "EditRating", QStringLiteral("Rating:"));
    EditHttpEquiv = AddEdit(fields, "EditHttpEquiv", QStringLiteral("Http-equiv:"));
    EditRevisitAfter = AddEdit(fields, "EditRevisitAfter", QStringLiteral("Revisit After:"));
    // rowCount() - 1 is the grid's last row at this point, so the label sits in column 2 beside
    // the Revisit After edit.
    fields->addWidget(new QLabel(QStringLiteral("Days")), fields->rowCount() - 1, 2);
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    MemoDescription->setFixedHeight(90);
    // Tab moves focus to the next field instead of inserting a tab character into the description.
    MemoDescription->setTabChangesFocus(true);
    const int row = fields->rowCount();
    auto* description = new QLabel(QStringLiteral("Description:"));
    description->setBuddy(MemoDescription);
    fields->addWidget(description, row, 0, Qt::AlignTop);
    // Spanning columns 1 and 2 lets the memo reach under the Days label column.
    fields->addWidget(MemoDescription, row, 1, 1, 2);
    fields->setColumnMinimumWidth(1, 300);

    QWidget* keywords = AddPage("TabSheetKeywords", QStringLiteral("Keywords"));
    ListViewKeywords->setObjectName(QStringLiteral("ListViewKeywords"));
    ListViewKeywords->setHeaderLabels({QStringLiteral("Keywords")});
    ListViewKeywords->setRootIsDecorated(false);
    ListViewKeywords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only this key starts an edit, so double-clicking or typing on an item does not open an
    // editor.
    ListViewKeywords->setEditTriggers(QAbstractItemView::EditKeyPressed);  // F2
    ListViewKeywords->setDragDropMode(QAbstractItemView::InternalMove);    // refuses outside drops
    ListViewKeywords->setDefaultDropAction(Qt::MoveAction);
    // The invisible root takes drops and the items do not, so a dragged keyword can only land at
    // top level.
    ListViewKeywords->invisibleRootItem()->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    // Parented to the list, so the delegate is deleted with it; the lambda captures this dialog.
    ListViewKeywords->setItemDelegate(
        new KeywordDelegate([this] { KeywordEditStarted(); }, ListViewKeywords));
    ButtonNew->setObjectName(QStringLiteral("ButtonNew"));
    ButtonRemove->setObjectName(QStringLiteral("ButtonRemove"));
    ButtonEdit->setObjectName(QStringLiteral("ButtonEdit"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ButtonNew, ButtonRemove, ButtonEdit}) {
        // Without autoDefault, focusing one of these buttons does not make it the default, so
        // Enter is not taken from OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* keywordRow = new QHBoxLayout;
    keywordRow->addWidget(ListViewKeywords);
    keywordRow->addLayout(buttons);
    // Index 0 puts the list and its buttons first in the page's vertical layout.
    qobject_cast<QVBoxLayout*>(keywords->layout())->insertLayout(0, keywordRow);

    connect(ButtonNew, &QPushButton::clicked, this, &TFormDOMMeta::NewKeyword);
    connect(ButtonRemove, &QPushButton::clicked, this, &TFormDOMMeta::RemoveKeywords);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFormDOMMeta::EditKeyword);
    // Remove depends on the selection and Edit on the current item, which can change separately
    // (Ctrl-click can deselect the current item), so both signals refresh the buttons.
    connect(ListViewKeywords, &QTreeWidget::itemSelectionChanged, this, &TFormDOMMeta::UpdateKeywordButtons);
    connect(ListViewKeywords, &QTreeWidget::currentItemChanged, this, &TFormDOMMeta::UpdateKeywordButtons);
    // itemChanged fires on any data change to an item, including the setText that KeywordEditEnded
    // makes itself.
    connect(ListViewKeywords, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { KeywordEditEnded(item); });
    // closeEditor fires on commit and on Escape alike, so OK becomes the default again either way.
    connect(ListViewKeywords->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { OKButton()->setDefault(true); });
    // The list starts empty, so Remove and Edit both start disabled.
    UpdateKeywordButtons();
}

void TFormDOMMeta::Fill() {
    // Passes key, fallback and attribute straight to GetMeta; most calls leave the fallback empty
    // and the attribute as kName.
    const auto meta = [this](const char* key, const QString& fallback = QString(),
                             const QString& attribute = kName) {
        return GetMeta(Document, QString::fromLatin1(key), fallback, attribute);
    };
    EditTitle->setText(Document.Text(QStringLiteral("title")));
    EditAuthor->setText(meta("author"));
    EditOwner->setText(meta("owner"));
    EditCopyright->setText(meta("copyright"));
    EditRating->setText(meta("rating"));
    EditHttpEquiv->setText(meta("content-type", QString(), QStringLiteral("httpequiv")));
    EditRevisitAfter->setText(meta("revisit-after"));
    // Only description gets a non-empty fallback, built from the application title.
    MemoDescription->setPlainText(meta("description", QStringLiteral("Created with ") + ApplicationTitle()));
    // Cursor at 0 makes long values show from their start rather than their end.
    for (QLineEdit* edit :
         {EditTitle, EditAuthor, EditOwner, EditCopyright, EditRating, EditHttpEquiv, EditRevisitAfter})
        edit->setCursorPosition(0);

    // Clearing first keeps a repeated Fill from duplicating keywords.
    ListViewKeywords->clear();
    const QString keywords = meta("keywords");
    // Without this check, splitting an empty string would give one empty item. "a, b ,c" gives
    // "a", "b" and "c"; "a,,b" keeps an empty middle item.
    if (!keywords.isEmpty())
        for (const QString& keyword : keywords.split(QLatin1Char(',')))
            NewKeywordItem(ListViewKeywords, keyword.trimmed());
    // clear() dropped the selection and the current item, so the buttons are refreshed.
    UpdateKeywordButtons();
}

void TFormDOMMeta::Apply() {
    // The title is read once and written twice: as the document's title and as the title META.
    const QString title = EditTitle->text();
    Document.Put(QStringLiteral("title"), title);
    // Joins with bare commas in list order, so the items "red" and "blue" give "red,blue"; an
    // empty list gives an empty string.
    QString keywords;
    for (const QString& keyword : Keywords()) {
        if (!keywords.isEmpty()) keywords += QLatin1Char(',');
        keywords += keyword;
    }
    SetMeta(Document, QStringLiteral("keywords"), keywords, kName);
    const auto write = [this](const char* key, const QString& content, const QString& attribute = kName) {
        SetMeta(Document, QString::fromLatin1(key), content, attribute);
    };
    write("title", title);
    write("author", EditAuthor->text());
    write("owner", EditOwner->text());
    write("copyright", EditCopyright->text());
    write("rating", EditRating->text());
    write("content-type", EditHttpEquiv->text(), QStringLiteral("httpequiv"));
    write("revisit-after", EditRevisitAfter->text());
    write("description", MemoDescription->toPlainText());
    // generator is written from the application title whatever the page held before.
    write("generator", ApplicationTitle());
}

// Walks the top-level items in their current order, so reordering by drag changes the stored
// keyword order.
QStringList TFormDOMMeta::Keywords() const {
    QStringList keywords;
    for (int i = 0; i < ListViewKeywords->topLevelItemCount(); ++i)
        keywords << ListViewKeywords->topLevelItem(i)->text(0);
    return keywords;
}

void TFormDOMMeta::NewKeyword() {
    QTreeWidgetItem* item = NewKeywordItem(ListViewKeywords, QStringLiteral("New Keyword"));
    // Making the new item current updates Edit's enabled state; focus lets the editor take the
    // keyboard at once.
    ListViewKeywords->setCurrentItem(item);
    ListViewKeywords->setFocus();
    // editItem opens the editor regardless of the F2-only trigger and goes through the delegate,
    // so KeywordEditStarted runs.
    ListViewKeywords->editItem(item);
}

void TFormDOMMeta::RemoveKeywords() {
    // Deleting a QTreeWidgetItem takes it out of the tree, so every selected keyword goes in one
    // step.
    qDeleteAll(ListViewKeywords->selectedItems());
    UpdateKeywordButtons();
}

void TFormDOMMeta::EditKeyword() {
    QTreeWidgetItem* item = ListViewKeywords->currentItem();
    // currentItem is null when the list is empty.
    if (!item) return;
    ListViewKeywords->setFocus();
    ListViewKeywords->editItem(item);
}

// Paired with the constructor's closeEditor connection, which makes OK the default again.
void TFormDOMMeta::KeywordEditStarted() { OKButton()->setDefault(false); }

void TFormDOMMeta::KeywordEditEnded(QTreeWidgetItem* item) {
    // Strips surrounding spaces from the edited text, so " blue " becomes "blue"; text of only
    // spaces leaves an empty item in the list.
    const QString trimmed = item->text(0).trimmed();
    if (trimmed != item->text(0)) item->setText(0, trimmed);  // comes back here once, unchanged
}

void TFormDOMMeta::UpdateKeywordButtons() {
    // Remove needs at least one selected item; Edit needs a current item.
    ButtonRemove->setEnabled(!ListViewKeywords->selectedItems().isEmpty());
    ButtonEdit->setEnabled(ListViewKeywords->currentItem() != nullptr);
}

bool EditMetaProperties(const DomRef& document) {
    DocumentHead(document);  // a page without a head fails before the dialog opens
    // Lives on the stack, so the dialog and its widgets are destroyed when this function returns.
    TFormDOMMeta dialog(document, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
