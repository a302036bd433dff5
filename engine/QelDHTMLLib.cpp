/*
 * Design-view operations that wrap each engine call in waits for the engine to be ready, plus the
 * sort, display and drag-and-drop rules of an FTP file pane. WaitUntilReady spins short local
 * event loops until the view is no longer Busy, and every operation calls it before and usually
 * after touching the document, so callers always find a settled engine. Loading refuses missing or
 * oversized files, and reloads after saving to another folder. The view is reached through Design,
 * which throws when there is none.
 */
#include "engine/QelDHTMLLib.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "engine/DHTMLEdit.h"
#include "engine/DomRef.h"
#include "platform/Errors.h"

namespace plovane {

namespace {

// Files of this size or more are refused: 512 KiB.
constexpr qint64 LargestEditableFile = 0x80000 - 1;

TDHTMLEdit& Design(TDHTMLEdit* edit) {
    if (!edit) throw EngineError("There is no design view.");
    return *edit;
}

// Restores the cursor in its destructor, so an exception thrown while waiting cannot leave the
// hourglass on.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Keeps the trailing slash: "/a/b/page.html" gives "/a/b/", and a path without any '/' gives an
// empty string.
QString FolderPart(const QString& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace

void WaitUntilReady(TDHTMLEdit* edit) {
    TDHTMLEdit& design = Design(edit);
    if (!design.Busy()) return;
    const BusyCursor cursor;
    // The view may be destroyed while events run inside the loop; the guard turns null then, and
    // the wait ends with EngineError instead of touching a dead object.
    QPointer<TDHTMLEdit> guard(edit);
    while (guard && guard->Busy()) {
        // Woken by the document's completion, or every 50 ms to look again.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(edit, &TDHTMLEdit::DocumentComplete, &loop, &QEventLoop::quit);
        QObject::connect(edit, &QObject::destroyed, &loop, &QEventLoop::quit);
        tick.start(50);
        loop.exec();
    }
    if (!guard) throw EngineError("There is no design view.");
}

void DesignNew(TDHTMLEdit* edit) {
    WaitUntilReady(edit);
    Design(edit).NewDocument();
    WaitUntilReady(edit);
}

// Every refusal leaves the empty document of DesignNew. A file that loads replaces the document
// directly: an empty document first would cost a whole load of its own.
void DesignLoadFile(TDHTMLEdit* edit, const QString& path) {
    WaitUntilReady(edit);
    // Resets to an empty document before raising the message, so a refused file never leaves a
    // half-loaded page behind.
    const auto refuse = [edit](const QString& message) {
        DesignNew(edit);
        RaiseMessage(message);
    };
    const QFileInfo file(path);
    if (!file.exists()) refuse(QString("\"%1\" does not exists.").arg(path));
    if (file.size() > LargestEditableFile) refuse(QString("The file \"%1\" it too big to edit.").arg(path));
    const QString failed = QString("Error while loading \"%1\"\n\nThis file can not be loaded.").arg(path);
    try {
        edit->LoadDocument(path, false);
        WaitUntilReady(edit);
    } catch (const EngineError&) {
        refuse(failed);
    }
    // A load can finish without throwing and still fail; the view reports that through LoadFailed.
    if (edit->LoadFailed()) refuse(failed);
}

void DesignSaveFile(TDHTMLEdit* edit, const QString& path) {
    WaitUntilReady(edit);
    // The engine writes the document text itself, in the charset the page declares, so that no
    // character is lost; writing it again here in another code page could only lose some.
    Design(edit).SaveDocument(path, false);
    // The saved file's folder with a trailing slash, compared with the base case-insensitively;
    // saving "/a/b/page.html" while the base is "/x/" reloads the file so that relative addresses
    // follow it.
    const QString folder = FolderPart(QFileInfo(path).absoluteFilePath());
    if (edit->BaseURL().compare(folder, Qt::CaseInsensitive) != 0) DesignLoadFile(edit, path);
    WaitUntilReady(edit);
}

void DesignSetHTML(TDHTMLEdit* edit, const QString& text, bool retitle) {
    // Read before the replacement, which may reset the base; a base that ends in '/' passes
    // through FolderPart unchanged and is applied again afterwards.
    const QString base = Design(edit).BaseURL();
    if (text.isEmpty()) {
        DesignNew(edit);
    } else {
        WaitUntilReady(edit);
        edit->SetDocumentHTML(text);
    }
    SetBaseFolder(edit, base);
    if (retitle) RefreshTitle(edit);
}

QString DesignGetHTML(TDHTMLEdit* edit) {
    WaitUntilReady(edit);
    return Design(edit).DocumentHTML();
}

QString CaretMarker(const QString& text) {
    // A text already holding "{1}" and "{2}" gets "{3}"; the loop ends because the text is finite.
    for (qint64 n = 1;; ++n) {
        const QString marker = '{' + QString::number(n) + '}';
        if (!text.contains(marker)) return marker;
    }
}

void SetBaseFolder(TDHTMLEdit* edit, const QString& path) {
    WaitUntilReady(edit);
    const QString folder = FolderPart(path);
    if (!folder.isEmpty()) Design(edit).SetBaseURL(folder);
    WaitUntilReady(edit);
}

void RefreshTitle(TDHTMLEdit* edit) {
    WaitUntilReady(edit);
    const DomRef document = Design(edit).DOM();
    // Writing the title back unchanged is what makes the engine show it again.
    document.Put("title", document.Get("title"));
    WaitUntilReady(edit);
}

bool CommandEnabled(TDHTMLEdit* edit, int command) {
    WaitUntilReady(edit);
    return (Design(edit).QueryStatus(command) & DECMDF_ENABLED) == DECMDF_ENABLED;
}

bool CommandLatched(TDHTMLEdit* edit, int command) {
    WaitUntilReady(edit);
    return (Design(edit).QueryStatus(command) & DECMDF_LATCHED) == DECMDF_LATCHED;
}

QString FilterForDisplay(TDHTMLEdit* edit, const QString& text) {
    const TDHTMLEdit& design = Design(edit);
    if (text.isEmpty() || !design.SourceCodePreservation()) return text;
    return design.FilterSourceCode(text);
}

}  // namespace plovane
