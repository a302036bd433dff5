/*
 * Keeps one page's document in the design engine and tracks whether it differs from its file,
 * combining the engine's dirty flag with the registered holder's pending text. Load and save go
 * through the design-view helpers and then record the file's modification time, so a later change
 * on disk can be told from the known version.
 */
#include "page/PageDocument.h"

#include <QDateTime>
#include <QFileInfo>

#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"
#include "platform/Errors.h"

namespace plovane {

PageDocument::PageDocument(TDHTMLEdit* engine, QObject* parent) : QObject(parent), Design(engine) {
    setObjectName(QStringLiteral("PageDocument"));
}

QString PageDocument::Path() const { return Design->CurrentDocumentPath(); }

// True while the holder has uncommitted text, even when the engine itself is clean.
bool PageDocument::Modified() const { return (Holder && Holder->HasPendingEdits()) || Design->IsDirty(); }

void PageDocument::StartNew(const QString& text) {
    DesignSetHTML(Design, text, false);
    WaitUntilReady(Design);
    Design->MarkClean();  // an untouched new page asks nothing when it closes
    // -1 marks a page without a file, the same value FileTimeStamp gives for an empty path.
    LoadedFileAge = -1;
}

void PageDocument::Load(const QString& path) {
    // Dropped before the load because the loaded document replaces whatever the holder's text was
    // based on.
    if (Holder) Holder->ForgetPendingEdits();
    DesignLoadFile(Design, path);
    LoadedFileAge = DiskFileAge();
    emit PathChanged(Path());
}

void PageDocument::Save(const QString& path) {
    // Committed first so the saved file holds the holder's text as well.
    CommitPendingEdits();
    DesignSaveFile(Design, path);
    LoadedFileAge = DiskFileAge();
    emit PathChanged(Path());
}

QString PageDocument::Html() const { return DesignGetHTML(Design); }

DomRef PageDocument::ReadyDocument() const {
    WaitUntilReady(Design);
    return Design->DOM();
}

void PageDocument::CommitPendingEdits() {
    if (!Holder || !Holder->HasPendingEdits()) return;
    const QString text = Holder->PendingText();
    if (text.isEmpty()) {
        // An emptied page stays the same file and counts as changed, which a new document would not.
        WaitUntilReady(Design);
        Design->SetDocumentHTML(text);
        WaitUntilReady(Design);
        RefreshTitle(Design);
    } else {
        DesignSetHTML(Design, text, true);
    }
    if (Design->LoadFailed())
        RaiseMessage(QStringLiteral("The source text could not be shown in the design view."));
    Holder->ForgetPendingEdits();
}

qint64 PageDocument::FileTimeStamp(const QString& path) {
    if (path.isEmpty()) return -1;
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

}  // namespace plovane
