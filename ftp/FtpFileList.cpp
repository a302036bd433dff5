/*
 * Builds and orders one FTP pane's list. Each tree item stores in UserRole its index into Entries,
 * and EntryOf maps it back. Sorting therefore only reorders items, never Entries. Type names and
 * icons come from a per-suffix cache. Drags carry the source pane's word and the names through a
 * private mime type, and DragSource and Accepts read it back. Renames and drops are only recorded
 * at the moment they happen; their handlers run from zero-delay timers, after the editor or drag
 * has finished, because they may refill the list.
 */
#include "ftp/FtpFileList.h"

#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/WindowOperations.h"

namespace plovane {

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn };

const QString ParentName = QStringLiteral("..");

int Sign(qint64 value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

qint64 TimeOf(const FileListEntry& entry) {
    // An unknown time maps to the smallest value, so undated entries come first in an ascending
    // "Modified" sort.
    return entry.Modified.isValid() ? entry.Modified.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

QString SideWord(PaneSide side) {
    return side == PaneSide::Local ? QStringLiteral("local") : QStringLiteral("remote");
}

}  // namespace

int CompareFileEntries(const FileListEntry& a, const FileListEntry& b, int sortKey) {
    // Decided before the sign of the key is applied, which keeps ".." first in descending order as
    // well.
    if (a.IsParent != b.IsParent) return a.IsParent ? -1 : 1;
    int result = 0;
    if (a.IsDirectory != b.IsDirectory) {
        result = a.IsDirectory ? -1 : 1;
    } else {
        // A key of 0 becomes 1, as do keys above 4 through the default case: the name alone
        // decides. Key -2 sorts by size, then by name, with the whole result reversed.
        switch (std::max(std::abs(sortKey), 1)) {
            case 2:
                result = Sign(a.Size - b.Size);
                break;
            case 3:
                result = a.TypeText.compare(b.TypeText, Qt::CaseInsensitive);
                break;
            case 4: {
                const qint64 ta = TimeOf(a);
                const qint64 tb = TimeOf(b);
                result = ta < tb ? -1 : (ta > tb ? 1 : 0);
                break;
            }
            default:
                break;
        }
        // The name breaks every tie, so entries equal in the chosen column still get a fixed
        // order.
        if (result == 0) result = a.Name.compare(b.Name, Qt::CaseInsensitive);
    }
    return sortKey < 0 ? -result : result;
}

int NextSortKey(int sortKey, int column) { return sortKey == column ? -column : column; }

QString FileDateText(const QDateTime& modified) {
    if (!modified.isValid()) return QStringLiteral("Unknown");
    return QLocale().toString(modified.toLocalTime(), QLocale::ShortFormat);
}

const FileTypeNames::Kind& FileTypeNames::KindOf(const QString& name, bool isDirectory) {
    // Directories share the key "/"; files are keyed by lower-cased suffix, so "A.HTML" and
    // "b.html" share one look-up and all suffix-less files share the key "".
    const QString key = isDirectory ? QStringLiteral("/") : QFileInfo(name).suffix().toLower();
    const auto found = Kinds.constFind(key);
    if (found != Kinds.constEnd()) return *found;
    static const QFileIconProvider provider;
    Kind kind;
    if (isDirectory) {
        kind.typeText = Mimes.mimeTypeForName(QStringLiteral("inode/directory")).comment();
        kind.icon = provider.icon(QFileIconProvider::Folder);
    } else {
        const QMimeType mime = Mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        kind.typeText = mime.comment();
        // Falls back from the specific theme icon to the generic one, then to the plain file icon
        // when the theme has neither.
        kind.icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
        if (kind.icon.isNull()) kind.icon = provider.icon(QFileIconProvider::File);
    }
    // Callers copy the text or icon out at once rather than keeping the returned reference.
    return *Kinds.insert(key, kind);
}

QString FileTypeNames::TypeText(const QString& name, bool isDirectory) {
    return KindOf(name, isDirectory).typeText;
}

QIcon FileTypeNames::Icon(const QString& name, bool isDirectory) { return KindOf(name, isDirectory).icon; }

FileTypeNames& DesktopFileTypes() {
    static FileTypeNames types;
    return types;
}

std::optional<PaneSide> DragSource(const QMimeData* data) {
    if (!data || !data->hasFormat(TFtpFileList::MimeType())) return std::nullopt;
    // Reads the side word first, matching the order in which NewDragData writes it; data with any
    // other word gives nothing.
    QDataStream stream(data->data(TFtpFileList::MimeType()));
    QString side;
    stream >> side;
    if (side == SideWord(PaneSide::Local)) return PaneSide::Local;
    if (side == SideWord(PaneSide::Remote)) return PaneSide::Remote;
    return std::nullopt;
}

TFtpFileList::TFtpFileList(PaneSide side, QWidget* parent) : QTreeWidget(parent), Side(side) {
    setColumnCount(4);
    setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Modified")});
    headerItem()->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(NameColumn, Qt::AscendingOrder);
    header()->resizeSection(NameColumn, 150);
    header()->resizeSection(SizeColumn, 70);
    header()->resizeSection(TypeColumn, 110);
    // Header sections are 0-based while sort keys are 1-based, hence the +1; the initial indicator
    // on Name matches the initial key of 1.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) { ColumnClick(section + 1); });
    connect(this, &QTreeWidget::itemChanged, this, &TFtpFileList::ItemEdited);
}

QString TFtpFileList::MimeType() { return QStringLiteral("application/x-plovane-ftp-entries"); }

QMimeData* TFtpFileList::NewDragData(PaneSide side, const QStringList& names) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << SideWord(side) << names;
    auto* data = new QMimeData;
    data->setData(MimeType(), bytes);
    return data;
}

void TFtpFileList::SetEntries(const QVector<FileListEntry>& entries) {
    FileListEntry parent;
    parent.Name = ParentName;
    parent.IsDirectory = true;
    parent.IsParent = true;
    Entries.clear();
    Entries.reserve(entries.size() + 1);
    // ".." always takes index 0, and any parent entry in the input is dropped, so the list holds
    // exactly one.
    Entries << parent;
    for (const FileListEntry& entry : entries)
        if (!entry.IsParent && entry.Name != ParentName) Entries << entry;

    // Blocks itemChanged while items are created, so filling never reaches ItemEdited as a rename.
    const QSignalBlocker quiet(this);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(Entries.size());
    for (int i = 0; i < Entries.size(); ++i) items << NewItem(i);
    std::stable_sort(items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareFileEntries(*EntryOf(a), *EntryOf(b), Key) < 0;
    });
    addTopLevelItems(items);
}

void TFtpFileList::ClearEntries() {
    const QSignalBlocker quiet(this);
    Entries.clear();
    clear();
}

QTreeWidgetItem* TFtpFileList::NewItem(int index) {
    const FileListEntry& entry = Entries.at(index);
    auto* item = new QTreeWidgetItem;
    // The index links the item to Entries and stays valid across sorts, because only the item
    // order changes.
    item->setData(NameColumn, Qt::UserRole, index);
    item->setText(NameColumn, entry.Name);
    item->setIcon(NameColumn, DesktopFileTypes().Icon(entry.Name, entry.IsDirectory));
    // ".." shows only its name, and folders show no size; ".." is also the one item that cannot be
    // renamed.
    if (!entry.IsParent) {
        if (!entry.IsDirectory) item->setText(SizeColumn, FormatKilobytes(entry.Size));
        item->setText(TypeColumn, entry.TypeText);
        item->setText(ModifiedColumn, FileDateText(entry.Modified));
    }
    item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!entry.IsParent) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

void TFtpFileList::ColumnClick(int column) {
    Key = NextSortKey(Key, column);
    // Turns the 1-based key back into a header section, with descending order for negative keys.
    header()->setSortIndicator(std::abs(Key) - 1, Key < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    Sort();
}

void TFtpFileList::Sort() {
    const QSignalBlocker quiet(this);
    QStringList selected;
    // Taking the children out drops the selection, so it is remembered by name and restored
    // afterwards; items sharing a name are all reselected.
    for (const QTreeWidgetItem* item : selectedItems()) selected << item->text(NameColumn);
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareFileEntries(*EntryOf(a), *EntryOf(b), Key) < 0;
    });
    addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        if (selected.contains(item->text(NameColumn))) item->setSelected(true);
}

const FileListEntry* TFtpFileList::EntryOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    const int index = item->data(NameColumn, Qt::UserRole).toInt();
    return index >= 0 && index < Entries.size() ? &Entries.at(index) : nullptr;
}

QVector<FileListEntry> TFtpFileList::SelectedEntries() const {
    QVector<FileListEntry> selected;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        const FileListEntry* entry = EntryOf(item);
        // ".." is left out even when selected.
        if (item->isSelected() && entry && !entry->IsParent) selected << *entry;
    }
    return selected;
}

QStringList TFtpFileList::Names() const {
    QStringList names;
    for (int i = 0; i < topLevelItemCount(); ++i) names << EntryOf(topLevelItem(i))->Name;
    return names;
}

QTreeWidgetItem* TFtpFileList::ItemNamed(const QString& name) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (EntryOf(topLevelItem(i))->Name == name) return topLevelItem(i);
    return nullptr;
}

void TFtpFileList::ItemEdited(QTreeWidgetItem* item, int column) {
    const FileListEntry* entry = EntryOf(item);
    if (column != NameColumn || !entry || entry->IsParent) return;
    const QString oldName = entry->Name;
    // The entry still holds the old name; the item's text already holds the new one.
    const QString newName = item->text(NameColumn);
    if (newName == oldName) return;
    // The rename may refresh the list, which must not happen inside the editor's own commit.
    QTimer::singleShot(0, this, [this, oldName, newName] {
        if (OnRenamed && OnRenamed(oldName, newName)) return;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* shown = topLevelItem(i);
            // If no handler is set or it returns false, the old name goes back on every item whose
            // entry is oldName, with signals blocked so the restore is not taken as another edit.
            if (EntryOf(shown)->Name == oldName && shown->text(NameColumn) != oldName) {
                const QSignalBlocker quiet(this);
                shown->setText(NameColumn, oldName);
            }
        }
    });
}

QStringList TFtpFileList::mimeTypes() const { return {MimeType()}; }

QMimeData* TFtpFileList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    QStringList names;
    for (const QTreeWidgetItem* item : items)
        if (const FileListEntry* entry = EntryOf(item); entry && !entry->IsParent) names << entry->Name;
    return NewDragData(Side, names);
}

bool TFtpFileList::Accepts(const QMimeData* data) const {
    const std::optional<PaneSide> source = DragSource(data);
    // The local pane takes downloads only; the remote pane uploads and moves.
    return source && (Side == PaneSide::Remote || *source == PaneSide::Remote);
}

void TFtpFileList::dragEnterEvent(QDragEnterEvent* event) {
    if (Accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFtpFileList::dragMoveEvent(QDragMoveEvent* event) {
    if (Accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFtpFileList::dropEvent(QDropEvent* event) {
    if (!Accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const PaneSide source = *DragSource(event->mimeData());
    const FileListEntry* target = EntryOf(itemAt(event->position().toPoint()));
    // Copied because the deferred handler may run after a refill has replaced Entries; hasTarget
    // tells a drop on empty space from a drop on an entry.
    const FileListEntry targetCopy = target ? *target : FileListEntry();
    // The drop ends the drag first; the operation may run a while and refresh this list.
    QTimer::singleShot(0, this, [this, source, targetCopy, hasTarget = target != nullptr] {
        if (OnDrop) OnDrop(source, hasTarget ? &targetCopy : nullptr);
    });
}

}  // namespace plovane
