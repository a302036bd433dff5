// page/TableCommands.h — the page's Table menu: Insert Table (the table wizard, whose HTML is
// pasted at the selection) and the engine's cell, row and column commands. Each item is enabled,
// when the menu opens, by its engine command's status; an item reached by its shortcut or the
// frame's toolbar checks that status itself first.
#pragma once
#include <QHash>
#include <QMenu>
#include <QObject>
#include <functional>

namespace plovane {

class TFormChild;

class TableCommands : public QObject {
    Q_OBJECT
public:
    TableCommands(TFormChild& page, QObject* parent);

    QMenu* Menu() const { return MenuTable; }

    // The table wizard's HTML pasted at the selection, as the Insert menu's "Table..." does.
    void InsertTable();

private:
    QAction* Add(const char* name, const QString& caption, int command, std::function<void()> handler);
    void MenuPopup();

    TFormChild& Page;
    QMenu* MenuTable;
    QHash<QAction*, int> Commands;  // the engine command that enables each item
};

}  // namespace plovane
