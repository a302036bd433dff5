// dialogs/UnitDOMTreeView.h — TFormDOMTreeView, "Document Tree": the page's element tree beside the
// HTML of the selected element (outer HTML, inner HTML or inner text, coloured by syntax). Selecting
// a node selects its element in the design view behind the window. Nodes never collapse. One window
// serves the whole program and is reused for every page.
#pragma once
#include <QDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>

#include "engine/DomRef.h"

namespace plovane {

class TFormDOMTreeView : public QDialog {
    Q_OBJECT
public:
    explicit TFormDOMTreeView(QWidget* parent = nullptr);

    // Builds the tree from the document element (children in order), expands it all and selects the
    // first node.
    void Load(const DomRef& document);
    // Forgets the document and its tree.
    void Release();

    // The element a node stands for: found again from the node's number (the element's sourceIndex)
    // in the document element's `all`, counted from the document element itself, so comments before
    // <html> do not shift it.
    DomRef ElementOf(const QTreeWidgetItem* node) const;

    QTreeWidget* Tree() const { return TreeViewDOM; }
    enum Box { OuterHTML = 0, InnerHTML = 1, InnerText = 2 };
    QTextEdit* TextBox(Box box) const;
    QTabBar* BoxTabs() const { return TabControlHTML; }

private:
    void AddNode(const DomRef& element, QTreeWidgetItem* parent);
    void NodeSelected(QTreeWidgetItem* node);
    void NodeCollapsed(QTreeWidgetItem* node);

    DomRef Document;
    DomRef Root;
    int RootIndex = 0;
    QTreeWidget* TreeViewDOM;
    QSplitter* Splitter;
    QTabBar* TabControlHTML;
    QStackedWidget* Boxes;
};

// The program's one tree window, made on first use.
TFormDOMTreeView& DocumentTreeWindow();

// Loads the document into the window and shows it modally; true (it closes only with "OK").
bool ShowDocumentTree(const DomRef& document);

}  // namespace plovane
