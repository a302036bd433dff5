/*
 * Builds a page's Table menu and maps each item to an engine command in Commands. Add wires each
 * item to check its command's status again on every trigger before running its handler; the cell,
 * row and column items wait for the engine and pass their command to ExecCommand. Opening the menu
 * sets each item from one batched status query, and closing it enables them all again.
 */
#include "page/TableCommands.h"

#include "dom/QelDOMTools.h"
#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "page/ElementInsertion.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"

namespace plovane {

TableCommands::TableCommands(TFormChild& page, QObject* parent)
    : QObject(parent), Page(page), MenuTable(new QMenu(QStringLiteral("T&able"), &page)) {
    setObjectName(QStringLiteral("TableCommands"));
    MenuTable->setObjectName(QStringLiteral("MITable"));
    // The Insert menu's "Table..." runs the same command as MIInsertTable.
    Add("Table1", QStringLiteral("&Insert Table..."), DECMD_INSERTTABLE, [this] { InsertTable(); });
    MenuTable->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        int command;
    } items[] = {
        {"MIInsertCell", "Insert Cell", DECMD_INSERTCELL},
        {"MIInsertColumn", "Insert Column", DECMD_INSERTCOL},
        {"MIInsertRow", "Insert Row", DECMD_INSERTROW},
        {"MIDeleteCells", "Delete Cells", DECMD_DELETECELLS},
        {"MIDeleteColumn", "Delete Column", DECMD_DELETECOLS},
        {"MIDeleteRow", "Delete Row", DECMD_DELETEROWS},
        {"MISplitCell", "Split Cell", DECMD_SPLITCELL},
        {"MIMergeCells", "Merge Cells", DECMD_MERGECELLS},
    };
    for (const auto& item : items) {
        // Copied so that each lambda captures its own command by value.
        const int command = item.command;
        Add(item.name, QString::fromLatin1(item.caption), command, [this, command] {
            WaitUntilReady(Page.Design());
            Page.Design()->ExecCommand(command);
        });
        if (command == DECMD_INSERTROW) MenuTable->addSeparator();
        if (command == DECMD_DELETEROWS) MenuTable->addSeparator();
    }
    connect(MenuTable, &QMenu::aboutToShow, this, [this] { RunCommand([this] { MenuPopup(); }); });
    // A closed menu leaves its items enabled, so that the toolbar and shortcuts reach their own check.
    connect(MenuTable, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : MenuTable->actions()) action->setEnabled(true);
    });
}

QAction* TableCommands::Add(const char* name, const QString& caption, int command,
                            std::function<void()> handler) {
    QAction* action = MenuTable->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    Commands.insert(action, command);
    connect(action, &QAction::triggered, this, [this, command, handler = std::move(handler)] {
        RunCommand([&] {
            // Checked here because a shortcut or toolbar reaches the item while the closed menu
            // leaves it enabled.
            if (!CommandEnabled(Page.Design(), command)) return;
            handler();
        });
    });
    return action;
}

void TableCommands::MenuPopup() {
    WaitUntilReady(Page.Design());
    // A command missing from the answer reads as 0 and disables its item; every DECMDF_ENABLED bit
    // must be set for the item to be enabled.
    const TDHTMLEdit::CommandStates states = Page.Design()->QueryStatusMany(Commands.values());
    for (auto it = Commands.constBegin(); it != Commands.constEnd(); ++it)
        it.key()->setEnabled((states.Status.value(it.value()) & DECMDF_ENABLED) == DECMDF_ENABLED);
    // With no table wizard registered, Insert Table stays off whatever the engine says.
    if (!RegisteredInsertDialogs().TableWizard)
        MenuTable->findChild<QAction*>(QStringLiteral("Table1"))->setEnabled(false);
}

void TableCommands::InsertTable() { Page.Insertion()->InsertTable(); }

}  // namespace plovane
