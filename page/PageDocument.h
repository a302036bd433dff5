// page/PageDocument.h — one open page as a document: the design engine's document (the master copy),
// its path, its modified state and the time stamp of its file, and loading, saving and reverting it.
//
// The views observe it. The design view is the engine itself. A view that keeps a text copy of its
// own (the source view) registers as the holder of pending edits: the document takes those edits
// over before it saves or reverts, and counts them as a change of the page until then.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/DomRef.h"

namespace plovane {

class TDHTMLEdit;

class PageDocument : public QObject {
    Q_OBJECT
public:
    // A view holding edits the design document has not taken yet.
    class PendingEdits {
    public:
        virtual ~PendingEdits() = default;
        virtual bool HasPendingEdits() const = 0;
        virtual QString PendingText() const = 0;
        // The edits are settled: the design document took the text, or a load replaced the document.
        virtual void ForgetPendingEdits() = 0;
    };

    // The engine shows the document and must outlive this object (both belong to one page window).
    PageDocument(TDHTMLEdit* engine, QObject* parent);

    TDHTMLEdit* Engine() const { return Design; }
    // The engine's CurrentDocumentPath; empty for a new page.
    QString Path() const;
    // A change the file does not hold: the engine's IsDirty, or pending edits of a view.
    bool Modified() const;

    // The page text a new page starts with; the page counts as unchanged.
    void StartNew(const QString& text);
    // The load and save of the design-view operations, each followed by a new file age. Save takes
    // pending edits over first; a load (also the revert to the file) drops them. A load error keeps
    // the file age as it was.
    void Load(const QString& path);
    void Save(const QString& path);

    // The document text, waited for.
    QString Html() const;
    // Waits until the engine is ready and gives its document.
    DomRef ReadyDocument() const;

    void SetPendingEdits(PendingEdits* holder) { Holder = holder; }
    // When the holder has pending edits, the whole document is replaced by its text; the holder
    // forgets them only after the engine took the text, so an error (raised) leaves the edits where they are.
    void CommitPendingEdits();

    // The file's modification time stamp at the last load or save, or when the user declined a
    // reload; -1 when there is no file.
    qint64 FileAge() const { return LoadedFileAge; }
    // The time stamp of the file on disk now (-1 when missing).
    qint64 DiskFileAge() const { return FileTimeStamp(Path()); }
    // Takes a time stamp read from the file as the known one, so that change is not reported again.
    void AcceptDiskVersion(qint64 age) { LoadedFileAge = age; }

signals:
    // The path changed by a load or a save.
    void PathChanged(const QString& path);

private:
    static qint64 FileTimeStamp(const QString& path);
    TDHTMLEdit* Design;
    PendingEdits* Holder = nullptr;
    qint64 LoadedFileAge = -1;
};

}  // namespace plovane
