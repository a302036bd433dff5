/*
 * Shows the page's element tree in a modal window beside three read-only views of the selected
 * element's HTML. Load walks the document element's children depth-first and stores each element's
 * sourceIndex on its tree item. Selecting an item finds the element again through ElementOf, and
 * NodeSelected fills the views and selects that element in the page. The tab bar switches a
 * stacked widget that holds the three text boxes in Box order. ShowDocumentTree reuses the single
 * window from DocumentTreeWindow, loading it before it runs and releasing it after it closes.
 */
#include "dialogs/UnitDOMTreeView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dom/QelDOMTools.h"
#include "platform/Errors.h"
#include "sourceeditor/QelRTF.h"

namespace plovane {

namespace {

// Item data role holding the element's sourceIndex.
constexpr int kNumberRole = Qt::UserRole;

// Calls the collection's item method with the index and returns the result as a reference.
DomRef ItemOf(const DomRef& collection, int index) {
    return collection.Call(QStringLiteral("item"), {index}).ToRef();
}

}  // namespace

TFormDOMTreeView::TFormDOMTreeView(QWidget* parent)
    : QDialog(parent),
      TreeViewDOM(new QTreeWidget),
      Splitter(new QSplitter(Qt::Horizontal)),
      TabControlHTML(new QTabBar),
      Boxes(new QStackedWidget) {
    setObjectName(QStringLiteral("FormDOMTreeView"));
    setWindowTitle(QStringLiteral("Document Tree"));
    setModal(true);

    TreeViewDOM->setObjectName(QStringLiteral("TreeViewDOM"));
    TreeViewDOM->header()->hide();
    TreeViewDOM->setSelectionMode(QAbstractItemView::SingleSelection);
    TabControlHTML->setObjectName(QStringLiteral("TabControlHTML"));
    const char* const boxNames[] = {"RichEditOuterHTML", "RichEditInnerHTML", "RichEditInnerText"};
    const QStringList tabs = {QStringLiteral("OuterHTML"), QStringLiteral("InnerHTML"),
                              QStringLiteral("InnerText")};
    // Tabs and boxes are added in the same order, so a tab index is also the stacked page index
    // and the Box value.
    for (int i = 0; i < 3; ++i) {
        TabControlHTML->addTab(tabs[i]);
        auto* box = new QTextEdit;
        box->setObjectName(QString::fromLatin1(boxNames[i]));
        box->setReadOnly(true);
        box->setFont(QFont(QStringLiteral("Courier New"), 10));
        Boxes->addWidget(box);
    }
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(TabControlHTML);
    rightLayout->addWidget(Boxes);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(TreeViewDOM);
    Splitter->addWidget(right);
    Splitter->setChildrenCollapsible(false);
    Splitter->setSizes({220, 560});

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl"));
    auto* source = new QWidget;
    source->setObjectName(QStringLiteral("TabSheetHTMLSource"));
    auto* sourceLayout = new QVBoxLayout(source);
    sourceLayout->addWidget(Splitter);
    pages->addTab(source, QStringLiteral("HTML Source"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    resize(820, 560);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(TabControlHTML, &QTabBar::currentChanged, Boxes, &QStackedWidget::setCurrentIndex);
    // Only the new current item is used. A null item, as when the tree empties, finds no element
    // and does nothing.
    connect(TreeViewDOM, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { RunCommand([&] { NodeSelected(node); }); });
    // A collapsed node is opened again at once, so the tree stays fully expanded.
    connect(TreeViewDOM, &QTreeWidget::itemCollapsed, this, &TFormDOMTreeView::NodeCollapsed);
    // Repaints the visible area of each box after the splitter moves.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        for (int i = 0; i < Boxes->count(); ++i) TextBox(Box(i))->viewport()->update();
    });
}

QTextEdit* TFormDOMTreeView::TextBox(Box box) const { return qobject_cast<QTextEdit*>(Boxes->widget(box)); }

void TFormDOMTreeView::Load(const DomRef& document) {
    // Release runs first, so a second Load starts from an empty tree and blank boxes.
    Release();
    Document = document;
    Root = document.Ref(QStringLiteral("documentElement"));
    RootIndex = int(Root.Get(QStringLiteral("sourceIndex")).ToInt());
    {
        // Signals are blocked while items are added and expanded, so no selection handler runs on
        // a half-built tree. The selection of the first item after the block then shows the
        // document element.
        const QSignalBlocker quiet(TreeViewDOM);
        AddNode(Root, nullptr);
        TreeViewDOM->expandAll();
    }
    TreeViewDOM->setCurrentItem(TreeViewDOM->topLevelItem(0));
}

void TFormDOMTreeView::Release() {
    {
        // Clearing with signals blocked keeps the handler from running for the removed items.
        const QSignalBlocker quiet(TreeViewDOM);
        TreeViewDOM->clear();
    }
    for (int i = 0; i < Boxes->count(); ++i) TextBox(Box(i))->clear();
    Document = DomRef();
    Root = DomRef();
    RootIndex = 0;
}

void TFormDOMTreeView::AddNode(const DomRef& element, QTreeWidgetItem* parent) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeViewDOM);
    node->setText(0, element.Text(QStringLiteral("tagName")));
    // The number stored is the element's sourceIndex, which ElementOf reads back.
    node->setData(0, kNumberRole, int(element.Get(QStringLiteral("sourceIndex")).ToInt()));
    // Only element children are walked, in order, and each becomes a child item by recursion.
    const DomRef children = element.Ref(QStringLiteral("children"));
    const int count = int(children.Get(QStringLiteral("length")).ToInt());
    for (int i = 0; i < count; ++i) AddNode(ItemOf(children, i), node);
}

DomRef TFormDOMTreeView::ElementOf(const QTreeWidgetItem* node) const {
    if (!node || !Root) return DomRef();
    const int number = node->data(0, kNumberRole).toInt();
    if (number == RootIndex) return Root;
    // The root's all collection lists its descendants without the root, hence the extra 1. With
    // RootIndex 2, the node numbered 3 is item 0 and the node numbered 7 is item 4.
    return ItemOf(Root.Ref(QStringLiteral("all")), number - RootIndex - 1);
}

void TFormDOMTreeView::NodeSelected(QTreeWidgetItem* node) {
    const DomRef element = ElementOf(node);
    if (!element) return;
    // Each box gets the text trimmed of surrounding blanks.
    ShowHTMLColoured(TextBox(OuterHTML), element.Text(QStringLiteral("outerHTML")).trimmed());
    ShowHTMLColoured(TextBox(InnerHTML), element.Text(QStringLiteral("innerHTML")).trimmed());
    ShowHTMLColoured(TextBox(InnerText), element.Text(QStringLiteral("innerText")).trimmed());
    try {
        SelectElement(element);
    } catch (const EngineError&) {
        // The head and its elements have no text to select; the boxes still show them.
    }
}

void TFormDOMTreeView::NodeCollapsed(QTreeWidgetItem* node) {
    // Collapsing is undone: the node is opened again and made current.
    node->setExpanded(true);
    TreeViewDOM->setCurrentItem(node);
}

TFormDOMTreeView& DocumentTreeWindow() {
    // QPointer becomes null if the window is deleted, so the next call makes a new one. The window
    // has no parent and is deleted when the application is about to quit.
    static QPointer<TFormDOMTreeView> window;
    if (!window) {
        window = new TFormDOMTreeView;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}

bool ShowDocumentTree(const DomRef& document) {
    TFormDOMTreeView& window = DocumentTreeWindow();
    window.Load(document);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    // Releasing after exec leaves the reused window holding no document between uses. The result
    // is always true.
    window.exec();
    window.Release();
    return true;
}

}  // namespace plovane
