// ftp/FtpFileList.h — one pane's file list of the FTP client window: the entries of a local or
// remote folder under the parent entry "..", their sort rule, and drag and drop between the panes
// with the window's own mime type.
#pragma once
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>
#include <QTreeWidget>
#include <QVector>
#include <functional>
#include <optional>

class QMimeData;

namespace plovane {

struct FileListEntry {
    QString Name;
    qint64 Size = 0;
    bool IsDirectory = false;
    QDateTime Modified;  // invalid when unknown
    QString TypeText;
    bool IsParent = false;  // the ".." entry at the top of every list
};

enum class PaneSide { Local, Remote };

// The order of two entries under a sort key (column k ascending for k > 0, column -k descending;
// 1 Name, 2 Size, 3 Type, 4 Modified): folders before files, then the column, then the name without
// regard to case. A descending key reverses all of that, so files come before folders there; the
// parent entry stays first either way. Negative, zero or positive like QString::compare.
int CompareFileEntries(const FileListEntry& a, const FileListEntry& b, int sortKey);

// The key after a click on column `column` (1-based): the same column again turns the order round.
int NextSortKey(int sortKey, int column);

// "Modified" column text: local short date and time, "Unknown" for an unknown time.
QString FileDateText(const QDateTime& modified);

// Icons and type names from the desktop (the icon theme and the shared mime database), looked up
// by the file name's suffix and kept, so that long listings cost one look-up per kind of file.
class FileTypeNames {
public:
    QString TypeText(const QString& name, bool isDirectory);
    QIcon Icon(const QString& name, bool isDirectory);

private:
    struct Kind {
        QString typeText;
        QIcon icon;
    };
    const Kind& KindOf(const QString& name, bool isDirectory);

    QMimeDatabase Mimes;
    QHash<QString, Kind> Kinds;
};

// The one cache of the user-interface thread.
FileTypeNames& DesktopFileTypes();

class TFtpFileList : public QTreeWidget {
    Q_OBJECT
public:
    TFtpFileList(PaneSide side, QWidget* parent = nullptr);

    // The mime type of entries dragged from a pane; its data names the pane they come from.
    static QString MimeType();
    // Mime data as a drag from `side` carries it.
    static QMimeData* NewDragData(PaneSide side, const QStringList& names);

    // ".." and then the entries, sorted by the current key.
    void SetEntries(const QVector<FileListEntry>& entries);
    // No entries at all, not even "..": the remote pane without a connection.
    void ClearEntries();
    int SortKey() const { return Key; }
    void ColumnClick(int column);

    const FileListEntry* EntryOf(const QTreeWidgetItem* item) const;
    // The selected entries in list order; ".." never takes part in an operation.
    QVector<FileListEntry> SelectedEntries() const;
    int SelectedCount() const { return int(selectedItems().size()); }
    // The names in list order, ".." first.
    QStringList Names() const;
    QTreeWidgetItem* ItemNamed(const QString& name) const;

    // A drop of entries dragged from `source` onto `target` (null for empty space).
    std::function<void(PaneSide source, const FileListEntry* target)> OnDrop;
    // The user finished editing a name in place; false puts the old name back.
    std::function<bool(const QString& oldName, const QString& newName)> OnRenamed;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(const QMimeData* data) const;
    void Sort();
    void ItemEdited(QTreeWidgetItem* item, int column);
    QTreeWidgetItem* NewItem(int index);

    PaneSide Side;
    int Key = 1;
    QVector<FileListEntry> Entries;  // [0] is ".."
    bool Filling = false;
};

// The pane a drag's mime data came from; nothing for data that is not a pane's.
std::optional<PaneSide> DragSource(const QMimeData* data);

}  // namespace plovane
