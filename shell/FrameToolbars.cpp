/*
 * Builds the frame's formatting toolbars and keeps them in step with the active page's design
 * view. Each button is routed: it carries the object name of a page menu item, and pressing it
 * finds that item in the page's current menus, runs the menus' show handlers so the item's state
 * is current, and triggers it only when it is enabled and visible. The four combo boxes instead
 * send a formatting command straight to the active design view. Reset disables everything, Update
 * queries the engine for all watched commands at once, and Apply turns the reply into enabled,
 * checked and shown values.
 */
#include "shell/FrameToolbars.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWebEngineView>

#include "dom/QelColorText.h"
#include "engine/QelDHTMLLib.h"
#include "page/DesignCommands.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "components/ToolbarIcons.h"

namespace plovane {

namespace {

// The menus from `menu` down to the one that holds `item`, outermost first; empty when not found.
QList<QMenu*> PathTo(QMenu* menu, const QAction* item) {
    // A direct member ends the search with a one-element path; otherwise submenus are searched
    // depth first in menu order and the first hit is prefixed with this menu, so an item under
    // Format > Font yields [Format, Font].
    if (menu->actions().contains(const_cast<QAction*>(item))) return {menu};
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            QList<QMenu*> path = PathTo(sub, item);
            if (!path.isEmpty()) return QList<QMenu*>{menu} + path;
        }
    }
    return {};
}

// findChild searches all descendants by object name, which can include an action owned by the menu
// but not reachable through its actions; PathTo confirms the item is really shown there, and if
// not, the next top menu is tried. Only the first match in each menu is checked, and path is
// written only on success.
QAction* FindItem(const QList<QMenu*>& menus, const QString& name, QList<QMenu*>* path = nullptr) {
    for (QMenu* menu : menus) {
        if (auto* item = menu->findChild<QAction*>(name)) {
            const QList<QMenu*> found = PathTo(menu, item);
            if (found.isEmpty()) continue;
            if (path) *path = found;
            return item;
        }
    }
    return nullptr;
}

// Each font name in its own face, vertically centred, 4 pixels from the left; the box's hint
// names the item drawn last.
class FontNameDelegate : public QStyledItemDelegate {
public:
    explicit FontNameDelegate(QComboBox* box) : QStyledItemDelegate(box), Box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The standard item is drawn with its text removed, which gives the background and the
        // selection highlight; the name is then drawn over it by hand.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString name = plain.text;
        plain.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        // The face takes the family named by the item at the point size of the view's font, so
        // only the family changes from row to row.
        QFont face(name);
        face.setPointSizeF(option.font.pointSizeF());
        painter->save();
        painter->setFont(face);
        // Selected rows use the highlighted text colour so the name stays readable on the
        // selection background.
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
        Box->setToolTip(name);
    }

private:
    QComboBox* Box;
};

// A 14 by 14 pixel icon of the colour; the rectangle from 0 to 13 puts a one-pixel dark gray
// border on the outermost pixels.
QIcon Swatch(const QColor& colour) {
    QPixmap picture(14, 14);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(picture);
}

// One toolbar button: its object name, which also picks its icon, the hint used as tool tip and
// status tip, and the object name of the page menu item it triggers.
struct RoutedItem {
    const char* Name;
    const char* Hint;
    const char* Command;  // the page's menu command
};

// CheckedWhenLatched makes the button's checked state follow the engine's latched flag; the
// alignment buttons leave it false because Apply checks exactly one of them itself.
struct StatusItem {
    const char* Name;
    int Command;  // enabled when the engine reports it enabled
    bool CheckedWhenLatched;
};

// The items whose state follows a command; every other routed item is enabled while a page shows.
const StatusItem kStatusItems[] = {
    {"TBBold", DECMD_BOLD, true},
    {"TBItalic", DECMD_ITALIC, true},
    {"TBUnderline", DECMD_UNDERLINE, true},
    {"TBLeft", DECMD_JUSTIFYLEFT, false},
    {"TBCenter", DECMD_JUSTIFYCENTER, false},
    {"TBRight", DECMD_JUSTIFYRIGHT, false},
    {"TBFontStyle", DECMD_FONT, false},
    {"TBIndent", DECMD_INDENT, false},
    {"TBOutdent", DECMD_OUTDENT, false},
    {"TBForeColor", DECMD_SETFORECOLOR, false},
    {"TBFontBig", DECMD_SETFONTSIZE, false},
    {"TBFontSmall", DECMD_SETFONTSIZE, false},
    {"TBUndo", DECMD_UNDO, false},
    {"TBRedo", DECMD_REDO, false},
    {"TBCut", DECMD_CUT, false},
    {"TBCopy", DECMD_COPY, false},
    {"TBPaste", DECMD_PASTE, false},
    {"TBDelete", DECMD_DELETE, false},
    {"TBInsertColumn", DECMD_INSERTCOL, false},
    {"TBInsertRow", DECMD_INSERTROW, false},
    {"TBDeleteColumn", DECMD_DELETECOLS, false},
    {"TBDeleteRow", DECMD_DELETEROWS, false},
    {"TBSplitCell", DECMD_SPLITCELL, false},
    {"TBMergeCells", DECMD_MERGECELLS, false},
};

// A command missing from the reply counts as DECMDF_NOTSUPPORTED; the result is true only when all
// DECMDF_ENABLED bits are set.
bool Enabled(const TDHTMLEdit::CommandStates& states, int command) {
    return (states.Status.value(command, DECMDF_NOTSUPPORTED) & DECMDF_ENABLED) == DECMDF_ENABLED;
}

// Same lookup as Enabled, testing the DECMDF_LATCHED bits instead.
bool Latched(const TDHTMLEdit::CommandStates& states, int command) {
    return (states.Status.value(command, DECMDF_NOTSUPPORTED) & DECMDF_LATCHED) == DECMDF_LATCHED;
}

// The font size box's entries; choosing one sends its position plus one rather than its text.
const QStringList kFontSizes = {"8", "10", "12", "14", "18", "24", "36"};

}  // namespace

// Mimics opening the menus: aboutToShow goes out outermost first, so each menu's handlers update
// the item's enabled and visible state before it is read. Returns false when no menu holds the
// item or it is disabled or hidden; the hide signals go out either way.
bool RunMenuCommand(const QList<QMenu*>& menus, const QString& name) {
    QList<QMenu*> path;
    QAction* item = FindItem(menus, name, &path);
    if (!item) return false;
    for (QMenu* menu : path) emit menu->aboutToShow();
    const bool run = item->isEnabled() && item->isVisible();
    // The menus close before the command runs, as they do when an item is chosen.
    for (auto menu = path.rbegin(); menu != path.rend(); ++menu) emit(*menu)->aboutToHide();
    if (run) item->trigger();
    return run;
}

// Built once on first call. Its 20 entries are both the font colour box's fixed items and, in
// ShowFontColor, the count after which the single extra slot for an unlisted colour lies.
const QList<NamedColor>& FontColorList() {
    static const QList<NamedColor> list = {
        {"Black", "000000"},       {"Maroon", "800000"},   {"Green", "008000"}, {"Olive", "808000"},
        {"Navy", "000080"},        {"Purple", "800080"},   {"Teal", "008080"},  {"Gray", "808080"},
        {"Silver", "c0c0c0"},      {"Red", "ff0000"},      {"Lime", "00ff00"},  {"Yellow", "ffff00"},
        {"Blue", "0000ff"},        {"Fuchsia", "ff00ff"},  {"Aqua", "00ffff"},  {"White", "ffffff"},
        {"Money Green", "c0dcc0"}, {"Sky Blue", "a6caf0"}, {"Cream", "fffbf0"}, {"Medium Gray", "a0a0a4"},
    };
    return list;
}

// activePage and activeDesign are asked at each use, so the toolbars act on whatever page is
// active at that moment; RunRouted returns early when activePage gives none.
FrameToolbars::FrameToolbars(QMainWindow& window, std::function<TFormChild*()> activePage,
                             std::function<TDHTMLEdit*()> activeDesign)
    : QObject(&window),
      Window(window),
      ActivePage(std::move(activePage)),
      ActiveDesign(std::move(activeDesign)) {
    setObjectName(QStringLiteral("FrameToolbars"));
    // Two rows below the File toolbar's: the editing and font boxes, then the buttons.
    ToolbarEditTools = NewBar("ToolbarEditTools", QStringLiteral("Edit Tools"));
    AddRouted(ToolbarEditTools, "TBCut", QStringLiteral("Cut"), "MICut");
    AddRouted(ToolbarEditTools, "TBCopy", QStringLiteral("Copy"), "MICopy");
    AddRouted(ToolbarEditTools, "TBPaste", QStringLiteral("Paste"), "MIPaste");
    AddRouted(ToolbarEditTools, "TBDelete", QStringLiteral("Delete"), "MIDelete");
    ToolbarEditTools->addSeparator();
    AddRouted(ToolbarEditTools, "TBUndo", QStringLiteral("Undo"), "MIUndo");
    AddRouted(ToolbarEditTools, "TBRedo", QStringLiteral("Redo"), "MIRedo");

    ToolbarFontFace = NewBar("ToolbarFontFace", QStringLiteral("Font Face"));
    CreateFontBoxes();
    AddRouted(ToolbarFontFace, "TBFontStyle", QStringLiteral("Change Font"), "MIFont");

    ToolbarFontColor = NewBar("ToolbarFontColor", QStringLiteral("Font Color"));
    // Each item keeps its QColor as data; the data, not the name, is what activation sends and
    // what ShowFontColor compares against.
    CBFontColor = AddBox(ToolbarFontColor, "CBFontColor", QStringLiteral("Font Color"), 130);
    for (const NamedColor& colour : FontColorList()) {
        const QColor value = HtmlTextToColor(QString::fromLatin1(colour.Text));
        CBFontColor->addItem(Swatch(value), QString::fromLatin1(colour.Name), value);
    }
    connect(CBFontColor, &QComboBox::activated, this, [this](int index) {
        RunCommand([&] {
            FormatSelection(DECMD_SETFORECOLOR,
                            ColorToHtmlText(CBFontColor->itemData(index).value<QColor>()));
        });
    });
    AddRouted(ToolbarFontColor, "TBForeColor", QStringLiteral("Select Font Color"), "MIForeColor");
    AddRouted(ToolbarFontColor, "TBPageColor", QStringLiteral("Select Page Color"), "MISetPageColor");

    // The break makes the font style toolbar start the second row; the bars made before it share
    // the first row.
    Window.addToolBarBreak();
    ToolbarFontStyle = NewBar("ToolbarFontStyle", QStringLiteral("Font Style"));
    AddRouted(ToolbarFontStyle, "TBBold", QStringLiteral("Bold"), "MIBold");
    AddRouted(ToolbarFontStyle, "TBItalic", QStringLiteral("Italic"), "MIItalic");
    AddRouted(ToolbarFontStyle, "TBUnderline", QStringLiteral("Underlined"), "MIUnderline");
    ToolbarFontStyle->addSeparator();
    // An exclusive action group, so checking one alignment button in Apply unchecks the other two.
    auto* alignment = new QActionGroup(this);
    alignment->addAction(AddRouted(ToolbarFontStyle, "TBLeft", QStringLiteral("Align Left"), "MILeft"));
    alignment->addAction(AddRouted(ToolbarFontStyle, "TBCenter", QStringLiteral("Align Center"), "MICenter"));
    alignment->addAction(AddRouted(ToolbarFontStyle, "TBRight", QStringLiteral("Align Right"), "MIRight"));
    ToolbarFontStyle->addSeparator();
    AddRouted(ToolbarFontStyle, "TBIndent", QStringLiteral("Indent"), "MIIndentParagraph");
    AddRouted(ToolbarFontStyle, "TBOutdent", QStringLiteral("Outdent"), "MIOutdentParagraph");
    ToolbarFontStyle->addSeparator();
    AddRouted(ToolbarFontStyle, "TBFontBig", QStringLiteral("Increase Font Size"), "MIIncreaseSize");
    AddRouted(ToolbarFontStyle, "TBFontSmall", QStringLiteral("Decrease Font Size"), "MIDecreaseSize");
    // Items is filled by AddRouted, so the checkable flags can only be set once the buttons exist;
    // every name here was added above, so the lookup finds an action.
    for (const char* name : {"TBBold", "TBItalic", "TBUnderline", "TBLeft", "TBCenter", "TBRight"})
        Items.value(QString::fromLatin1(name))->setCheckable(true);

    ToolbarCoolTools = NewBar("ToolbarCoolTools", QStringLiteral("Cool Tools"));
    AddRouted(ToolbarCoolTools, "TBSpellCheck", QStringLiteral("Spellcheck"), "MICheckSpelling");
    AddRouted(ToolbarCoolTools, "TBSearch", QStringLiteral("Find"), "MIFind");
    AddRouted(ToolbarCoolTools, "TBShowDetails", QStringLiteral("Show Details"), "MIShowDetails")
        ->setCheckable(true);
    AddRouted(ToolbarCoolTools, "TBShowBorders", QStringLiteral("Show Borders"), "MIShowBorders")
        ->setCheckable(true);

    ToolbarTable = NewBar("ToolbarTable", QStringLiteral("Table Editing"));
    AddRouted(ToolbarTable, "TBInsertColumn", QStringLiteral("Insert Column"), "MIInsertColumn");
    AddRouted(ToolbarTable, "TBInsertRow", QStringLiteral("Insert Row"), "MIInsertRow");
    AddRouted(ToolbarTable, "TBDeleteColumn", QStringLiteral("Delete Column"), "MIDeleteColumn");
    AddRouted(ToolbarTable, "TBDeleteRow", QStringLiteral("Delete Row"), "MIDeleteRow");
    ToolbarTable->addSeparator();
    AddRouted(ToolbarTable, "TBSplitCell", QStringLiteral("Split Cell"), "MISplitCell");
    AddRouted(ToolbarTable, "TBMergeCells", QStringLiteral("Merge Cells"), "MIMergeCells");

    ToolbarHTMLElements = NewBar("ToolbarHTMLElements", QStringLiteral("HTML Elements"));
    const RoutedItem elements[] = {
        {"TBInsertImage", "Insert Image", "MIInsertImage"},
        {"TBInsertApplet", "Insert Applet", "MIInsertApplet"},
        {"TBInsertPlugin", "Insert Plugin", "MIInsertPlugin"},
        {"TBInsertRule", "Insert Rule", "MIInsertHorizontalRule"},
        {"TBInsertMarquee", "Insert Marquee", "MIInsertMarquee"},
        {"TBInsertIFrame", "Insert IFrame", "MIInsertIFrame"},
        {"TBInsertHTML", "Insert HTML", "MIInsertHTMLMarkup"},
        {"TBInsertAnchor", "Insert Anchor", "MIInsertAnchor"},
        {"TBInsertLink", "Insert Hyperlink", "MIInsertHyperlink"},
        {"TBInsertTable", "Insert Table", "MIInsertTable"},
        {"TBInsertBullets", "Insert Bulleted List", "MIInsertBulletList"},
        {"TBInsertNumbers", "Insert Numbered List", "MIInsertNumberedList"},
        {"TBInsertComment", "Insert Comment", "MIInsertComment"},
        {"TBInsertScript", "Insert Script", "MIInsertScript"},
    };
    for (const RoutedItem& item : elements)
        AddRouted(ToolbarHTMLElements, item.Name, QString::fromLatin1(item.Hint), item.Command);
    // The list buttons are checked by Apply from the block format name rather than from a latched
    // flag.
    Items.value(QStringLiteral("TBInsertBullets"))->setCheckable(true);
    Items.value(QStringLiteral("TBInsertNumbers"))->setCheckable(true);

    // No colour shows as chosen until a page reports one, and Reset leaves every control disabled
    // until the first Update.
    CBFontColor->setCurrentIndex(-1);
    Reset();
}

// Each bar is appended to the top area, so creation order is the left-to-right order within a row.
QToolBar* FrameToolbars::NewBar(const char* name, const QString& caption) {
    auto* bar = new QToolBar(caption, &Window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    Window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// The triggered slot captures its own QString copy of the menu item name. Items maps the button
// name to the action for Apply's lookups, and PageCommand maps the action to its menu item for
// ShowCommandsOf.
QAction* FrameToolbars::AddRouted(QToolBar* bar, const char* name, const QString& hint, const char* command) {
    QAction* action = bar->addAction(ToolbarIcon(QString::fromLatin1(name)), hint);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    const QString pageCommand = QString::fromLatin1(command);
    connect(action, &QAction::triggered, this,
            [this, pageCommand] { RunCommand([&] { RunRouted(pageCommand); }); });
    Items.insert(action->objectName(), action);
    PageCommand.insert(action, pageCommand);
    return action;
}

QComboBox* FrameToolbars::AddBox(QToolBar* bar, const char* name, const QString& hint, int width) {
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    box->setFixedWidth(width);
    // Click focus only, so tabbing through the frame does not stop in the toolbar.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setAutoFillBackground(true);
    bar->addWidget(box);
    return box;
}

void FrameToolbars::CreateFontBoxes() {
    // Activation sends the chosen entry's text with DECMD_SETBLOCKFMT; Apply selects the entry
    // whose text matches the format the engine reports.
    CBFontStyle = AddBox(ToolbarFontFace, "CBFontStyle", QStringLiteral("Block Format"), 120);
    CBFontStyle->addItems(BlockFormatNames());
    connect(CBFontStyle, &QComboBox::activated, this, [this](int index) {
        RunCommand([&] { FormatSelection(DECMD_SETBLOCKFMT, CBFontStyle->itemText(index)); });
    });

    CBFontName = AddBox(ToolbarFontFace, "CBFontName", QStringLiteral("Font Name"), 160);
    // Editable so a name can be typed; NoInsert and no completer keep typed text from being added
    // to the list or completed from it.
    CBFontName->setEditable(true);
    CBFontName->setInsertPolicy(QComboBox::NoInsert);
    CBFontName->setCompleter(nullptr);
    // Sorted case-insensitively first, then exact duplicates are dropped.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    CBFontName->addItems(families);
    CBFontName->setItemDelegate(new FontNameDelegate(CBFontName));
    CBFontName->setCurrentIndex(-1);
    // A name chosen from the list, or Enter in the box (eventFilter): the name as the box shows it.
    connect(CBFontName, &QComboBox::activated, this, [this](int index) {
        RunCommand([&] { FormatSelection(DECMD_SETFONTNAME, CBFontName->itemText(index)); });
    });
    // Both the box and its line edit get the filter, since key presses made while typing reach the
    // line edit.
    CBFontName->installEventFilter(this);
    CBFontName->lineEdit()->installEventFilter(this);

    CBFontSize = AddBox(ToolbarFontFace, "CBFontSize", QStringLiteral("Font Size"), 50);
    CBFontSize->addItems(kFontSizes);
    CBFontSize->setCurrentIndex(-1);
    // Sends the position plus one, so the third entry, "12", sends 3.
    connect(CBFontSize, &QComboBox::activated, this,
            [this](int index) { RunCommand([&] { FormatSelection(DECMD_SETFONTSIZE, index + 1); }); });
}

// Enter in the font name box sets the name as typed; the box itself never sees it, so it neither
// adds the name to its list nor reports it a second time as chosen.
bool FrameToolbars::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter both count; the event is consumed by returning true, and every other event
    // passes on.
    if (event->type() == QEvent::KeyPress && (watched == CBFontName || watched == CBFontName->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunCommand([&] { FormatSelection(DECMD_SETFONTNAME, CBFontName->currentText()); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The command may close the page, switch its tab or start engine work, so the toolbars are
// refreshed only when the same page is still active, shows the Editor tab and its engine is not
// Busy.
void FrameToolbars::RunRouted(const QString& command) {
    TFormChild* page = ActivePage();
    if (!page) return;
    RunMenuCommand(page->PageMenus(), command);
    if (ActivePage() == page && page->CurrentTab() == TFormChild::TabEdit && !page->Design()->Busy())
        Update(*page->Design());
}

void FrameToolbars::FormatSelection(int command, const QVariant& value) {
    // The guard dereferences design unconditionally, so ActiveDesign must give a view whenever a
    // box or the filter calls this.
    TDHTMLEdit* design = ActiveDesign();
    // The keyboard goes back to the document, also when the command fails.
    struct FocusBack {
        TDHTMLEdit* Design;
        ~FocusBack() { Design->View()->setFocus(Qt::OtherFocusReason); }
    } focusBack{design};
    // The engine is waited for before the command runs, so a box used during a load still applies
    // its value.
    WaitUntilReady(design);
    design->ExecCommand(command, OLECMDEXECOPT_DONTPROMPTUSER, value);
}

// Each command appears once, in kStatusItems order; DECMD_SETFONTSIZE, shared by two buttons, is
// asked once. The value commands are appended, so their status is queried too, which Apply uses to
// enable the boxes.
QList<int> FrameToolbars::StatusCommands() {
    QList<int> commands;
    for (const StatusItem& item : kStatusItems)
        if (!commands.contains(item.Command)) commands << item.Command;
    return commands + ValueCommands();
}

QList<int> FrameToolbars::ValueCommands() {
    return {DECMD_GETBLOCKFMT, DECMD_GETFONTNAME, DECMD_GETFONTSIZE, DECMD_GETFORECOLOR};
}

// Enabled boxes take the application's Base colour; disabled ones take the toolbar's Window
// colour. Base, Button and Window are all set so no part of the box keeps the old colour.
void FrameToolbars::SetBoxEnabled(QComboBox* box, bool enabled) {
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    const QColor colour = enabled ? QApplication::palette().color(QPalette::Base)
                                  : box->parentWidget()->palette().color(QPalette::Window);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
}

// Leaves every button and box disabled; nothing works again until Update or Apply runs.
void FrameToolbars::Reset() {
    for (QAction* action : std::as_const(Items)) action->setEnabled(false);
    for (QComboBox* box : {CBFontStyle, CBFontName, CBFontSize, CBFontColor}) SetBoxEnabled(box, false);
}

// One engine query returns both the command flags and the current values; the details and borders
// states come from the view itself.
void FrameToolbars::Update(TDHTMLEdit& design) {
    Apply(design.QueryStatusMany(StatusCommands(), ValueCommands()), design.ShowDetails(),
          design.ShowBorders());
}

void FrameToolbars::Apply(const TDHTMLEdit::CommandStates& states, bool showDetails, bool showBorders) {
    // Everything is enabled first, then the kStatusItems entries override their own buttons, so a
    // routed button without an entry stays enabled.
    for (QAction* action : std::as_const(Items)) action->setEnabled(true);
    for (const StatusItem& item : kStatusItems) {
        QAction* action = Items.value(QString::fromLatin1(item.Name));
        action->setEnabled(Enabled(states, item.Command));
        if (item.CheckedWhenLatched) action->setChecked(Latched(states, item.Command));
    }
    // Center is tested first, then right; when neither is latched, Left is checked.
    const char* aligned = Latched(states, DECMD_JUSTIFYCENTER)  ? "TBCenter"
                          : Latched(states, DECMD_JUSTIFYRIGHT) ? "TBRight"
                                                                : "TBLeft";
    Items.value(QString::fromLatin1(aligned))->setChecked(true);
    Items.value(QStringLiteral("TBShowDetails"))->setChecked(showDetails);
    Items.value(QStringLiteral("TBShowBorders"))->setChecked(showBorders);

    const QHash<int, QVariant>& values = states.Values;
    // Without a block format value, the list buttons keep their previous check state.
    if (values.contains(DECMD_GETBLOCKFMT)) {
        const QString format = values.value(DECMD_GETBLOCKFMT).toString();
        Items.value(QStringLiteral("TBInsertBullets"))
            ->setChecked(format.compare(QLatin1String("Bulleted List"), Qt::CaseInsensitive) == 0);
        Items.value(QStringLiteral("TBInsertNumbers"))
            ->setChecked(format.compare(QLatin1String("Numbered List"), Qt::CaseInsensitive) == 0);
    }

    // A box the user is working in keeps what it shows.
    const std::pair<QComboBox*, int> boxes[] = {{CBFontStyle, DECMD_GETBLOCKFMT},
                                                {CBFontName, DECMD_GETFONTNAME},
                                                {CBFontSize, DECMD_GETFONTSIZE},
                                                {CBFontColor, DECMD_GETFORECOLOR}};
    // A disabled box, a command without a value, a box with focus or a box with its popup open
    // keeps what it shows.
    for (const auto& [box, command] : boxes) {
        const bool enabled = Enabled(states, command);
        SetBoxEnabled(box, enabled);
        if (!enabled || !values.contains(command) || box->hasFocus() || box->view()->isVisible()) continue;
        const QVariant value = values.value(command);
        // MatchFixedString compares case-insensitively; an unknown format gives -1 and the box
        // shows nothing.
        if (box == CBFontStyle)
            box->setCurrentIndex(box->findText(value.toString(), Qt::MatchFixedString));
        else if (box == CBFontName)
            ShowFontName(value.toString());
        else if (box == CBFontSize)
            box->setCurrentIndex(FontSizeIndex(value));
        else
            ShowFontColor(value.toString());
    }
}

// With no match, an editable box would keep its old text, so the text is cleared.
void FrameToolbars::ShowFontName(const QString& name) {
    const int index = CBFontName->findText(name, Qt::MatchFixedString);
    CBFontName->setCurrentIndex(index);
    if (index < 0) CBFontName->setEditText(QString());
}

// The colour read, in any colour text the engine gives ("#rrggbb", "rgb(r, g, b)"), selects the
// list's colour; a colour the list lacks is shown as one more item at the end.
void FrameToolbars::ShowFontColor(const QString& text) {
    // With the 20 listed colours, the first unlisted colour appends item 20; a later unlisted
    // colour rewrites that same item, so the box never holds more than 21 items.
    const int listed = int(FontColorList().size());
    // Empty or blank text means no colour, so nothing is selected.
    if (text.trimmed().isEmpty()) {
        CBFontColor->setCurrentIndex(-1);
        return;
    }
    const QColor colour = HtmlTextToColor(text);
    for (int i = 0; i < listed; ++i) {
        // rgb() leaves alpha out of the comparison, so only the red, green and blue parts must
        // match.
        if (CBFontColor->itemData(i).value<QColor>().rgb() == colour.rgb()) {
            CBFontColor->setCurrentIndex(i);
            return;
        }
    }
    const QString name = QLatin1Char('#') + ColorToHtmlText(colour);
    if (CBFontColor->count() == listed) CBFontColor->addItem(QString());
    CBFontColor->setItemText(listed, name);
    CBFontColor->setItemIcon(listed, Swatch(colour));
    CBFontColor->setItemData(listed, colour);
    CBFontColor->setCurrentIndex(listed);
}

// A routed button is visible only when its menu item is found in the page's design menus; this
// sets visibility only, and enabled state stays with Apply.
void FrameToolbars::ShowCommandsOf(const TFormChild& page) {
    const QList<QMenu*> menus = page.DesignMenus();
    for (auto it = PageCommand.constBegin(); it != PageCommand.constEnd(); ++it)
        it.key()->setVisible(FindItem(menus, it.value()) != nullptr);
}

}  // namespace plovane
