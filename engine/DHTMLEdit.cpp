/*
 * Hosts the design view: a QWebEngineView page that carries the engine script (engine.js, seen as
 * window.PlovaneEngine), with EngineBridge carrying script calls in and a QWebChannel object
 * carrying page events out. A load runs BeginLoad, then setContent or load, then LoadFinished,
 * which either finishes at once or passes to CheckReady. FinishLoad then clears IsBusy and queues
 * DocumentComplete. While IsBusy is set, document reads throw and option changes wait, and
 * LoadSerial lets answers from an older load drop. Page events wait in HeldEvents until the bridge
 * is no longer answering a call.
 */
#include "engine/DHTMLEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "engine/EngineBridge.h"
#include "engine/EngineSetup.h"
#include "engine/PageEncoding.h"
#include "platform/Errors.h"
#include "platform/FileTests.h"
#include "platform/Prompter.h"
#include "platform/SharedDialogs.h"

namespace plovane {

// The receiving end of engine.js's event channel.
class EngineEvents : public QObject {
    Q_OBJECT
public:
    // Parented to the owner, so it is deleted with the editor and Owner stays valid for as long as
    // it exists.
    explicit EngineEvents(TDHTMLEdit* owner) : QObject(owner), Owner(owner) {}
public slots:
    // Called from the page through the web channel. It hands the event straight to Dispatch, which
    // queues it instead of emitting it.
    void post(const QString& kind, const QVariantList& arguments) { Owner->Dispatch(kind, arguments); }

private:
    TDHTMLEdit* Owner;
};

namespace {

const char* const EmptyDocument = "<html><head><title></title></head><body></body></html>";

// Font sizes 1 to 7 in points, the classic mapping the font dialog works with.
const int PointSizes[] = {8, 10, 12, 14, 18, 24, 36};

// Returns the first HTML size whose point size is at least points. Example: 11 gives 3 (12 pt), 8
// or less gives 1, and anything above 36 gives 7.
int HtmlSizeForPoints(int points) {
    for (int i = 0; i < 7; ++i)
        if (points <= PointSizes[i]) return i + 1;
    return 7;
}

// Chromium's own editing keys, each bound to the command that does the same through the table.
struct EditingKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    DHTMLCommand Command;
};

const EditingKey EditingKeys[] = {
    {Qt::Key_B, Qt::ControlModifier, DECMD_BOLD},
    {Qt::Key_I, Qt::ControlModifier, DECMD_ITALIC},
    {Qt::Key_U, Qt::ControlModifier, DECMD_UNDERLINE},
    {Qt::Key_Z, Qt::ControlModifier, DECMD_UNDO},
    {Qt::Key_Y, Qt::ControlModifier, DECMD_REDO},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, DECMD_REDO},
    {Qt::Key_X, Qt::ControlModifier, DECMD_CUT},
    {Qt::Key_Delete, Qt::ShiftModifier, DECMD_CUT},
    {Qt::Key_C, Qt::ControlModifier, DECMD_COPY},
    {Qt::Key_Insert, Qt::ControlModifier, DECMD_COPY},
    {Qt::Key_V, Qt::ControlModifier, DECMD_PASTE},
    {Qt::Key_Insert, Qt::ShiftModifier, DECMD_PASTE},
    {Qt::Key_A, Qt::ControlModifier, DECMD_SELECTALL},
    {Qt::Key_Delete, Qt::NoModifier, DECMD_DELETE},
};

// The command of an editing key, or 0. A keypad key counts as the same key.
int CommandForKey(const QKeyEvent& event) {
    // After the keypad bit is dropped, the other modifiers must match exactly, so Ctrl+Shift+B
    // finds nothing and Ctrl+Shift+Z finds redo.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const EditingKey& key : EditingKeys)
        if (key.Key == event.key() && key.Modifiers == modifiers) return key.Command;
    return 0;
}

// The XML declaration ("<?xml ...?>") a page's text begins with, as written; empty when there is
// none. The HTML parser keeps it only as a comment, so the serializer writes it back from here.
QString LeadingXmlDeclaration(const QByteArray& bytes) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
    // Skips a UTF-8 byte order mark and any leading white space, then needs "<?xml" in any case
    // followed by white space or "?". The data ending right after "<?xml" also gives "". The
    // declaration runs to the first ">" after its start. Example: "  <?xml version="1.0"?><html>"
    // gives "<?xml version="1.0"?>", while "<?xmlns" gives "".
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size() && isSpace(bytes[start])) ++start;
    if (bytes.mid(start, 5).toLower() != "<?xml") return QString();
    const char after = bytes.size() > start + 5 ? bytes[start + 5] : '>';
    if (!isSpace(after) && after != '?') return QString();
    const qsizetype end = bytes.indexOf('>', start);
    return end < 0 ? QString() : QString::fromLatin1(bytes.mid(start, end - start + 1));
}

// The result always ends in "/", so it can be compared with Base and used as a folder address
// directly.
QString FolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace

TDHTMLEdit::TDHTMLEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebView = new QWebEngineView(this);
    Page = CreateEnginePage(WebView, /*guarded=*/true);
    WebView->setPage(Page);
    WebView->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(WebView);

    Engine = new EngineBridge(Page, this);
    // When a bridge call ends, the events held back during that call are delivered.
    connect(Engine, &EngineBridge::CallEnded, this, &TDHTMLEdit::DeliverHeldEvents);
    Events = new EngineEvents(this);
    auto* channel = new QWebChannel(this);
    // The object is published in the application world, the same world in which the ready script
    // and engine.js run.
    channel->registerObject("engineEvents", Events);
    Page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    connect(Page, &QWebEnginePage::loadFinished, this, [this](bool ok) { LoadFinished(ok); });
    // The bridge fails its calls from now on; a load in progress ends as failed.
    connect(Engine, &EngineBridge::PageLost, this, [this] {
        // PageGone and Recovering stay set until later loads clear them. BeginLoad resets
        // PageGone, and a first-look ready answer in CheckReady ends Recovering.
        PageGone = true;
        Recovering = true;
        if (IsBusy) FinishLoad(false);
    });
    WebView->installEventFilter(this);
    // The constructor ends by loading the empty page, so the editor starts busy and stays busy
    // until that load finishes.
    NewDocument();
}

TDHTMLEdit::~TDHTMLEdit() = default;

// ---- loading -----------------------------------------------------------------------------------

void TDHTMLEdit::BeginLoad(bool dirty, const QString& declaration) {
    Engine->NewGeneration();
    Declaration = declaration;
    IsBusy = true;
    Failed = false;
    PageGone = false;
    DirtyAfterLoad = dirty;
    // Every load gets a new serial. Callbacks capture the serial and do nothing once a newer load
    // has started.
    ++LoadSerial;
    // Navigation is allowed from here until FinishLoad forbids it again.
    AllowNextNavigation(Page);
}

void TDHTMLEdit::StartLoad(const QByteArray& data, const QString& mimeType, const QString& documentUrl,
                           bool dirty) {
    BeginLoad(dirty, LeadingXmlDeclaration(data));
    const QUrl url = documentUrl.isEmpty() ? QUrl("file:///") : QUrl(documentUrl);
    Page->setContent(data, mimeType, url);
}

void TDHTMLEdit::LoadFinished(bool ok) {
    // A load that a newer one interrupted finishes too; only the last one counts.
    if (!IsBusy || Page->isLoading()) return;
    // After a crash of the page's process the engine does not always put engine.js into the next
    // documents; until a document has it by itself again, each load is looked at.
    if (!ok || Recovering) {
        CheckReady(false);
        return;
    }
    // A load that went well has its whole document, and engine.js went in when it was parsed. The
    // ready script's answer is not waited for: after a load the page renders the whole document
    // before it answers, which costs more than the load itself on a large page, and Chromium runs
    // the scripts of a world in the order they are sent, so every later call finds the document
    // ready. Should engine.js be missing after all, it is put in then.
    const quint64 serial = LoadSerial;
    // The QPointer and the captured serial make the callback do nothing when the editor is gone or
    // another load has begun before the page answers.
    QPointer<TDHTMLEdit> self(this);
    Page->runJavaScript(
        ReadyScript(false), QWebEngineScript::ApplicationWorld, [self, serial](const QVariant& answer) {
            if (!self || serial != self->LoadSerial) return;
            // "bare" means the document is complete but has no engine, so the ready script runs
            // again with engine.js inlined. Any answer other than "ready" or "bare" marks the
            // document failed, even though FinishLoad below has already reported success.
            if (answer.toString() == "bare")
                self->Page->runJavaScript(self->ReadyScript(true), QWebEngineScript::ApplicationWorld);
            else if (answer.toString() != "ready")
                self->Failed = true;
        });
    FinishLoad(true);
}

QString TDHTMLEdit::ReadyScript(bool withEngine) const {
    // %6 holds engine.js, wrapped so that it defines PlovaneEngine only when it is absent. The
    // answers are "bare" (complete, no engine), "missing" (still loading, no engine), "loading",
    // and "ready", which comes after the engine has received the declaration, the dirty flag and
    // the options. In argument order: %1 is the dirty flag, %2 to %4 are the options, %5 is the
    // quoted declaration and %6 is the engine text.
    const QString engine =
        withEngine ? "if (!window.PlovaneEngine) (function () {\n" + EngineWorldScript() + "\n})();"
                   : QString();
    return QString(
               "(function () {"
               "  %6"
               "  if (!window.PlovaneEngine)"
               "    return document.readyState === 'complete' ? 'bare' : 'missing';"
               "  if (document.readyState !== 'complete') return 'loading';"
               "  PlovaneEngine.ready(%5);"
               "  PlovaneEngine.setDirty(%1);"
               "  PlovaneEngine.setOptions({details: %2, borders: %3, snapToGrid: %4});"
               "  return 'ready';"
               "})()")
        .arg(DirtyAfterLoad ? "true" : "false", Details ? "true" : "false", Borders ? "true" : "false",
             Snap ? "true" : "false", EngineBridge::Quote(Declaration), engine);
}

// A load that did not go well may still have given a document: it is ready when engine.js is in it
// and it has loaded. A load that a crash or a newer load cut short may report its end before the
// right document is there, so a document that is not ready yet gets one more look a little later
// before the load counts as failed.
void TDHTMLEdit::CheckReady(bool lastLook) {
    const quint64 serial = LoadSerial;
    QPointer<TDHTMLEdit> self(this);
    Page->runJavaScript(ReadyScript(false), QWebEngineScript::ApplicationWorld,
                        [self, serial, lastLook](const QVariant& answer) {
                            // Also drops answers once the load has already finished some other
                            // way.
                            if (!self || serial != self->LoadSerial || !self->IsBusy) return;
                            const QString state = answer.toString();
                            if (state == "ready") {
                                // Only a ready answer at the first look ends recovery: that
                                // document received engine.js by itself, without the hand-inserted
                                // copy and without a second look.
                                if (!lastLook) self->Recovering = false;
                                self->FinishLoad(true);
                            } else if (state == "bare" && !lastLook) {
                                // After a crash of the page's process the engine does not always put its
                                // script into the next document; it is put in by hand then.
                                self->Page->runJavaScript(EngineWorldScript(),
                                                          QWebEngineScript::ApplicationWorld);
                                self->CheckReady(true);
                            } else if (lastLook) {
                                self->FinishLoad(false);
                            } else {
                                // Waits 1500 milliseconds, then looks once more if this load is
                                // still the current one and still pending.
                                QTimer::singleShot(1500, self, [self, serial] {
                                    if (self && self->IsBusy && serial == self->LoadSerial)
                                        self->CheckReady(true);
                                });
                            }
                        });
}

void TDHTMLEdit::FinishLoad(bool ok) {
    // Navigation is forbidden again and the focus proxy looked up again, since a load may have
    // replaced Chromium's editing widget.
    ForbidNavigation(Page);
    WatchFocusProxy();
    Failed = !ok;
    IsBusy = false;
    // This runs inside the page's answer to a script; the event reaches its handlers later.
    Deliver([this] { emit DocumentComplete(); });
}

void TDHTMLEdit::NewDocument() {
    // The new page has no file and no base folder, so a later SetDocumentHTML gives it no address.
    DocumentPath.clear();
    Base.clear();
    StartLoad(EmptyDocument, "text/html;charset=UTF-8", QString(), false);
}

void TDHTMLEdit::LoadDocument(const QString& path, bool prompt) {
    QString file = path;
    if (prompt) {
        const auto chosen = ExecuteOpenDialog(path, PageFileFilter);
        if (!chosen) return;
        file = *chosen;
    }
    QFile input(file);
    // isFile is checked first, so a folder or a missing path fails with the same message as a file
    // that can not be read.
    if (!QFileInfo(file).isFile() || !input.open(QIODevice::ReadOnly))
        throw EngineError(QString("The file \"%1\" can not be read.").arg(file));
    const QByteArray bytes = input.readAll();
    if (bytes.size() > MaxContentBytes) throw EngineError(QString("The file \"%1\" is too large.").arg(file));
    // DocumentPath and Base are set before loading, so they already describe the new file while it
    // loads.
    DocumentPath = QFileInfo(file).absoluteFilePath();
    Base = FolderOf(DocumentPath);
    // ContentTypeFor's result decides the type. Only HTML in a file named .htm, .html or .shtml is
    // loaded by its address; every other file is handed over as data, with the file's address as
    // its URL.
    const QString type = ContentTypeFor(bytes);
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (type == "text/html" && (suffix == "htm" || suffix == "html" || suffix == "shtml")) {
        // Chromium reads a file by its address much faster than the same bytes handed over as data.
        BeginLoad(false, LeadingXmlDeclaration(bytes));
        Page->load(QUrl::fromLocalFile(DocumentPath));
        return;
    }
    StartLoad(bytes, type, QUrl::fromLocalFile(DocumentPath).toString(), false);
}

void TDHTMLEdit::LoadURL(const QString& url) {
    BeginLoad(false, QString());
    QUrl address(url);
    // QUrl reads "C:/page.htm" as having the one-letter scheme "c", so such text goes through
    // fromUserInput along with plain paths.
    if (address.scheme().size() < 2) address = QUrl::fromUserInput(url);  // a path, or a drive letter
    // A remote address is kept as given in DocumentPath, and its Base is the address without its
    // file name.
    DocumentPath = address.isLocalFile() ? address.toLocalFile() : url;
    Base = address.isLocalFile() ? FolderOf(address.toLocalFile())
                                 : address.adjusted(QUrl::RemoveFilename).toString();
    Page->load(address);
}

void TDHTMLEdit::SetDocumentHTML(const QString& text) {
    // Reloads the text as a dirty document. The file's own address is used only while Base is
    // still the file's folder; otherwise the base folder becomes the address, and with neither the
    // page has no address.
    const QString url = !DocumentPath.isEmpty() && FolderOf(DocumentPath) == Base
                            ? QUrl::fromLocalFile(DocumentPath).toString()
                            : (Base.isEmpty() ? QString() : QUrl::fromLocalFile(Base).toString());
    const QByteArray data = text.toUtf8();
    if (data.size() > MaxContentBytes) throw EngineError("The document is too large.");
    StartLoad(data, "text/html;charset=UTF-8", url, true);
}

void TDHTMLEdit::SetBaseURL(const QString& folder) {
    QString wanted = folder;
    if (!wanted.isEmpty() && !wanted.endsWith('/')) wanted += '/';
    if (wanted == Base) return;
    // Reshows the current document under the new base by serializing and reloading it, carrying
    // over the dirty flag. While loading, or after a failed load, only Base changes.
    const bool reshow = !IsBusy && !Failed;
    const QString text = reshow ? SerializedHTML() : QString();
    const bool dirty = reshow && IsDirty();
    Base = wanted;
    if (!reshow) return;
    const QString url = Base.isEmpty() ? QString() : QUrl::fromLocalFile(Base).toString();
    StartLoad(text.toUtf8(), "text/html;charset=UTF-8", url, dirty);
}

// ---- the document ------------------------------------------------------------------------------

QString TDHTMLEdit::SerializedHTML() const { return Engine->Invoke("serialize()").ToString(); }

// SerializedHTML itself has no busy check; SetBaseURL tests IsBusy before calling it.
QString TDHTMLEdit::DocumentHTML() const {
    if (IsBusy) throw EngineError("The document has not finished loading.");
    return SerializedHTML();
}

QString TDHTMLEdit::DocumentHTMLWithCaretMarker(const QString& marker, bool* placed) const {
    if (IsBusy) throw EngineError("The document has not finished loading.");
    // The engine answers {v: [text, placed]} or {e: message}. An e key becomes an EngineError, and
    // placed gets the second item, which is false when it is missing.
    const QVariantMap answer =
        Engine
            ->Evaluate("window.PlovaneEngine ? PlovaneEngine.serializeWithCaret(" +
                       EngineBridge::Quote(marker) + ") : {e: 'The document is not ready.'}")
            .toMap();
    if (answer.contains("e")) throw EngineError(answer.value("e").toString());
    const QVariantList text = answer.value("v").toList();
    if (placed) *placed = text.value(1).toBool();
    return text.value(0).toString();
}

bool TDHTMLEdit::IsDirty() const {
    // While loading, the answer is the flag the load will hand to the engine. An engine error
    // counts as clean.
    if (IsBusy) return DirtyAfterLoad;
    try {
        return Engine->Evaluate("window.PlovaneEngine ? PlovaneEngine.isDirty() : false").toBool();
    } catch (const EngineError&) {
        return false;
    }
}

void TDHTMLEdit::MarkClean() {
    if (IsBusy) {
        // Clearing DirtyAfterLoad is enough while loading, because the ready script passes it to
        // setDirty once the load completes.
        DirtyAfterLoad = false;
        return;
    }
    Engine->Evaluate("window.PlovaneEngine && PlovaneEngine.setDirty(false)");
}

DomRef TDHTMLEdit::DOM() const {
    // Empty while loading, so callers get no reference into a document that is about to be
    // replaced.
    if (IsBusy) return DomRef();
    return Engine->Document();
}

DomRef TDHTMLEdit::CreateScratchDocument() const { return Engine->Invoke("scratchDocument()").ToRef(); }

void TDHTMLEdit::SaveDocument(const QString& path, bool prompt) {
    QString file = path;
    if (prompt) {
        const auto chosen = ExecuteSaveDialog(path.isEmpty() ? DocumentPath : path, PageFileFilter, "htm");
        if (!chosen) return;
        file = *chosen;
    }
    // Reached when prompt is off and the path is empty.
    if (file.isEmpty()) throw EngineError("No file name was given.");
    const QString text = DocumentHTML();
    const QString charset = Engine->Evaluate("PlovaneEngine.declaredCharset()").toString();
    if (!WriteFileAtomically(file, EncodePageText(text, charset)))
        throw EngineError(QString("The file \"%1\" can not be written.").arg(file));
    // DocumentPath and the dirty flag change only after the write has succeeded, so a failed save
    // leaves the document dirty under its old path.
    DocumentPath = QFileInfo(file).absoluteFilePath();
    Engine->Evaluate("window.PlovaneEngine && PlovaneEngine.setDirty(false)");
}

QString TDHTMLEdit::FilterSourceCode(const QString& text) const {
    // The serializer never lets editor artefacts into the text, so there is nothing to take out.
    return text;
}

void TDHTMLEdit::PrintDocument(bool prompt) {
    QPrinter& printer = SharedPrinter();
    if (prompt) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    PrintDocument(printer);
}

void TDHTMLEdit::PrintDocument(QPrinter& printer) {
    QEventLoop loop;
    bool done = false;
    // print works asynchronously, so a local event loop waits for printFinished. done covers a
    // signal that comes before exec starts, which would otherwise leave the loop waiting.
    connect(WebView, &QWebEngineView::printFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    WebView->print(&printer);
    if (!done) loop.exec();
}

// ---- options -----------------------------------------------------------------------------------

void TDHTMLEdit::ApplyOptions() {
    if (IsBusy) return;  // the load applies them when it completes
    Engine->Evaluate(
        QString("window.PlovaneEngine && PlovaneEngine.setOptions({details: %1, borders: %2, "
                "snapToGrid: %3})")
            .arg(Details ? "true" : "false", Borders ? "true" : "false", Snap ? "true" : "false"));
}

void TDHTMLEdit::SetShowDetails(bool on) {
    Details = on;
    ApplyOptions();
}

void TDHTMLEdit::SetShowBorders(bool on) {
    Borders = on;
    ApplyOptions();
}

void TDHTMLEdit::SetSnapToGrid(bool on) {
    Snap = on;
    ApplyOptions();
}

// ---- commands ----------------------------------------------------------------------------------

const std::vector<TDHTMLEdit::CommandDefinition>& TDHTMLEdit::Commands() {
    using S = StatusSource;
    // Status tells where a command's status comes from: EngineWorld asks the engine, and
    // DocumentShown answers from whether a document is shown, without asking the page. Run is the
    // C++ handler; nullptr means the engine's exec does the command. FindCommand searches this
    // list in the order given.
    static const std::vector<CommandDefinition> table = {
        {DECMD_BOLD, S::EngineWorld, nullptr},
        {DECMD_COPY, S::EngineWorld, &TDHTMLEdit::CopyToClipboard},
        {DECMD_CUT, S::EngineWorld, &TDHTMLEdit::CopyToClipboard},
        {DECMD_DELETE, S::EngineWorld, nullptr},
        {DECMD_DELETECELLS, S::EngineWorld, nullptr},
        {DECMD_DELETECOLS, S::EngineWorld, nullptr},
        {DECMD_DELETEROWS, S::EngineWorld, nullptr},
        {DECMD_FINDTEXT, S::DocumentShown, &TDHTMLEdit::FindText},
        {DECMD_FONT, S::DocumentShown, &TDHTMLEdit::ChooseFont},
        {DECMD_GETBACKCOLOR, S::EngineWorld, nullptr},
        {DECMD_GETBLOCKFMT, S::EngineWorld, nullptr},
        {DECMD_GETBLOCKFMTNAMES, S::DocumentShown, nullptr},
        {DECMD_GETFONTNAME, S::EngineWorld, nullptr},
        {DECMD_GETFONTSIZE, S::EngineWorld, nullptr},
        {DECMD_GETFORECOLOR, S::EngineWorld, nullptr},
        {DECMD_HYPERLINK, S::DocumentShown, &TDHTMLEdit::AskForAddress},
        {DECMD_IMAGE, S::EngineWorld, &TDHTMLEdit::AskForAddress},
        {DECMD_INDENT, S::EngineWorld, nullptr},
        {DECMD_INSERTCELL, S::EngineWorld, nullptr},
        {DECMD_INSERTCOL, S::EngineWorld, nullptr},
        {DECMD_INSERTROW, S::EngineWorld, nullptr},
        {DECMD_INSERTTABLE, S::DocumentShown, nullptr},
        {DECMD_ITALIC, S::EngineWorld, nullptr},
        {DECMD_JUSTIFYCENTER, S::EngineWorld, nullptr},
        {DECMD_JUSTIFYLEFT, S::EngineWorld, nullptr},
        {DECMD_JUSTIFYRIGHT, S::EngineWorld, nullptr},
        {DECMD_LOCK_ELEMENT, S::EngineWorld, nullptr},
        {DECMD_MAKE_ABSOLUTE, S::EngineWorld, nullptr},
        {DECMD_MERGECELLS, S::EngineWorld, nullptr},
        {DECMD_ORDERLIST, S::EngineWorld, nullptr},
        {DECMD_OUTDENT, S::EngineWorld, nullptr},
        {DECMD_PASTE, S::DocumentShown, &TDHTMLEdit::PasteFromClipboard},
        {DECMD_REDO, S::EngineWorld, nullptr},
        {DECMD_REMOVEFORMAT, S::EngineWorld, nullptr},
        {DECMD_SELECTALL, S::EngineWorld, nullptr},
        {DECMD_SEND_BACKWARD, S::EngineWorld, nullptr},
        {DECMD_BRING_FORWARD, S::EngineWorld, nullptr},
        {DECMD_SEND_BELOW_TEXT, S::EngineWorld, nullptr},
        {DECMD_BRING_ABOVE_TEXT, S::EngineWorld, nullptr},
        {DECMD_SEND_TO_BACK, S::EngineWorld, nullptr},
        {DECMD_BRING_TO_FRONT, S::EngineWorld, nullptr},
        {DECMD_SETBACKCOLOR, S::EngineWorld, nullptr},
        {DECMD_SETBLOCKFMT, S::EngineWorld, nullptr},
        {DECMD_SETFONTNAME, S::EngineWorld, nullptr},
        {DECMD_SETFONTSIZE, S::EngineWorld, nullptr},
        {DECMD_SETFORECOLOR, S::EngineWorld, nullptr},
        {DECMD_SPLITCELL, S::EngineWorld, nullptr},
        {DECMD_UNDERLINE, S::EngineWorld, nullptr},
        {DECMD_UNDO, S::EngineWorld, nullptr},
        {DECMD_UNLINK, S::EngineWorld, nullptr},
        {DECMD_UNORDERLIST, S::EngineWorld, nullptr},
    };
    return table;
}

const TDHTMLEdit::CommandDefinition* TDHTMLEdit::FindCommand(int command) {
    for (const CommandDefinition& definition : Commands())
        if (definition.Command == command) return &definition;
    return nullptr;
}

// Answers what is known without the page: NOTSUPPORTED for a command not in the table, DISABLED
// while loading, and ENABLED or NOTSUPPORTED by DocumentShown() for DocumentShown commands.
// nullopt means the engine must be asked.
std::optional<int> TDHTMLEdit::StatusWithoutPage(int command) const {
    const CommandDefinition* definition = FindCommand(command);
    if (!definition) return DECMDF_NOTSUPPORTED;
    if (IsBusy) return DECMDF_DISABLED;
    if (definition->Status == StatusSource::DocumentShown)
        return DocumentShown() ? DECMDF_ENABLED : DECMDF_NOTSUPPORTED;
    return std::nullopt;
}

int TDHTMLEdit::QueryStatus(int command) const {
    // A missing engine answers 0, and an engine error gives NOTSUPPORTED.
    if (const auto known = StatusWithoutPage(command)) return *known;
    try {
        return Engine->Evaluate(QString("window.PlovaneEngine ? PlovaneEngine.status(%1) : 0").arg(command))
            .toInt();
    } catch (const EngineError&) {
        return DECMDF_NOTSUPPORTED;
    }
}

// Batches status and value reads into one engine call. Commands answered locally are filled in at
// once, and the rest go to the engine as the first list. Values are read only for EngineWorld
// commands that the engine runs itself, and only while idle. Answers for commands that were not
// asked, or with keys that are not numbers, are ignored, and an engine error leaves the local
// answers as they are.
TDHTMLEdit::CommandStates TDHTMLEdit::QueryStatusMany(const QList<int>& commands,
                                                      const QList<int>& reads) const {
    CommandStates states;
    QStringList asked;
    for (const int command : commands) {
        const auto known = StatusWithoutPage(command);
        if (!known) asked << QString::number(command);
        // NOTSUPPORTED is also the answer when the page does not give one.
        states.Status.insert(command, known.value_or(DECMDF_NOTSUPPORTED));
    }
    QStringList read;
    for (const int command : reads) {
        const CommandDefinition* definition = FindCommand(command);
        if (!IsBusy && definition && definition->Status == StatusSource::EngineWorld && !definition->Run)
            read << QString::number(command);
    }
    // No round trip when nothing needs the engine.
    if (asked.isEmpty() && read.isEmpty()) return states;
    try {
        const QVariantMap answer =
            Engine
                ->Evaluate(QString("window.PlovaneEngine ? PlovaneEngine.statusMany([%1], [%2]) : null")
                               .arg(asked.join(','), read.join(',')))
                .toMap();
        const QVariantMap status = answer.value("s").toMap();
        for (auto it = status.begin(); it != status.end(); ++it) {
            bool ok = false;
            const int command = it.key().toInt(&ok);
            if (ok && states.Status.contains(command)) states.Status[command] = it.value().toInt();
        }
        const QVariantMap values = answer.value("v").toMap();
        for (auto it = values.begin(); it != values.end(); ++it) {
            bool ok = false;
            const int command = it.key().toInt(&ok);
            if (ok && read.contains(it.key())) states.Values.insert(command, it.value());
        }
    } catch (const EngineError&) {
    }
    return states;
}

QVariant TDHTMLEdit::ExecCommand(int command, int option, const QVariant& in) {
    if (IsBusy) throw EngineError("The document has not finished loading.");
    const CommandDefinition* definition = FindCommand(command);
    if (!definition) throw EngineError("The command is not supported.");
    if (!definition->Run) return RunCommandScript(command, in);
    // Every option except DONTPROMPTUSER lets the handler prompt.
    return (this->*definition->Run)(CommandCall{command, option != OLECMDEXECOPT_DONTPROMPTUSER, in});
}

QVariant TDHTMLEdit::RunCommandScript(int command, const QVariant& in) {
    // in becomes a script array of integers when it is a list, quoted text when it is any other
    // non-null value, and null otherwise. Example: QVariantList{1, 2} gives "[1,2]".
    QString value = "null";
    if (in.typeId() == QMetaType::QVariantList || in.typeId() == QMetaType::QStringList) {
        QStringList items;
        for (const QVariant& v : in.toList()) items << QString::number(v.toInt());
        value = "[" + items.join(',') + "]";
    } else if (in.isValid() && !in.isNull()) {
        value = EngineBridge::Quote(in.toString());
    }
    const QVariantMap answer =
        Engine
            ->Evaluate(
                QString(
                    "window.PlovaneEngine ? PlovaneEngine.exec(%1, %2) : {e: 'The document is not ready.'}")
                    .arg(command)
                    .arg(value))
            .toMap();
    if (answer.contains("e")) throw EngineError(answer.value("e").toString());
    return answer.value("v");
}

QVariant TDHTMLEdit::CopyToClipboard(const CommandCall& call) {
    const QVariantMap answer = Engine->Evaluate("PlovaneEngine.selectionData()").toMap();
    const QStringList data = answer.value("v").toStringList();
    // Anything other than exactly two strings counts as no selection.
    if (answer.contains("e") || data.size() != 2) throw EngineError("There is nothing selected.");
    auto mime = std::make_unique<QMimeData>();
    mime->setHtml(data[0]);
    mime->setText(data[1]);
    // release hands ownership of the QMimeData to the clipboard. Cut then deletes the selection
    // through the engine's delete command.
    QGuiApplication::clipboard()->setMimeData(mime.release());
    if (call.Command == DECMD_CUT) RunCommandScript(DECMD_DELETE, QVariant());
    return true;
}

QVariant TDHTMLEdit::PasteFromClipboard(const CommandCall&) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard returns false without calling the engine. Otherwise the HTML, or null
    // when there is none, goes to the engine together with the plain text.
    if (!mime) return false;
    const QString script = QString("PlovaneEngine.paste(%1, %2)")
                               .arg(mime->hasHtml() ? EngineBridge::Quote(mime->html()) : "null",
                                    EngineBridge::Quote(mime->text()));
    const QVariantMap answer = Engine->Evaluate(script).toMap();
    if (answer.contains("e")) throw EngineError(answer.value("e").toString());
    return true;
}

QVariant TDHTMLEdit::AskForAddress(const CommandCall& call) {
    QString address = call.In.toString();
    if (call.Prompt) {
        const bool link = call.Command == DECMD_HYPERLINK;
        const auto typed =
            InputBox(link ? "Hyperlink" : "Picture",
                     link ? "Address:" : "Picture source:", address.isEmpty() && link ? "http://" : address);
        if (!typed) return QVariant();
        address = *typed;
    }
    if (address.isEmpty()) throw EngineError("No address was given.");
    return RunCommandScript(call.Command, address);
}

bool TDHTMLEdit::Find(const QString& text) {
    // Empty text finds nothing and does not ask the engine.
    if (text.isEmpty()) return false;
    return Engine->Evaluate("PlovaneEngine.find(" + EngineBridge::Quote(text) + ", true, false, false)")
        .toBool();
}

// Repeats the last text FindText searched for, and finds nothing while loading.
bool TDHTMLEdit::FindNext() { return !IsBusy && Find(LastFind); }

QVariant TDHTMLEdit::FindText(const CommandCall& call) {
    QString text = call.In.toString();
    if (call.Prompt) {
        // The dialog starts from the passed text, else from the last search. The chosen text is
        // remembered even when it is not found.
        const auto typed = InputBox("Find", "Find what:", text.isEmpty() ? LastFind : text);
        if (!typed) return QVariant();
        text = *typed;
    }
    LastFind = text;
    return Find(text);
}

QVariant TDHTMLEdit::ChooseFont(const CommandCall& call) {
    QFont current(RunCommandScript(DECMD_GETFONTNAME, QVariant()).toString());
    const int size = RunCommandScript(DECMD_GETFONTSIZE, QVariant()).toInt();  // 0 when mixed
    // A mixed size (0) shows as size 3. Example: size 5 gives PointSizes[4] = 18 pt, and a chosen
    // 16 pt maps back to 5 through HtmlSizeForPoints.
    current.setPointSize(PointSizes[(size >= 1 && size <= 7 ? size : 3) - 1]);
    current.setBold(QueryStatus(DECMD_BOLD) == DECMDF_LATCHED);
    current.setItalic(QueryStatus(DECMD_ITALIC) == DECMDF_LATCHED);
    current.setUnderline(QueryStatus(DECMD_UNDERLINE) == DECMDF_LATCHED);
    std::optional<QFont> chosen = current;
    // Without a prompt, the current font is written back unchanged.
    if (call.Prompt) chosen = CurrentPrompter().ChooseFont(current);
    if (!chosen) return QVariant();
    RunCommandScript(DECMD_SETFONTNAME, chosen->family());
    RunCommandScript(DECMD_SETFONTSIZE, HtmlSizeForPoints(chosen->pointSize()));
    const std::pair<int, bool> styles[] = {{DECMD_BOLD, chosen->bold()},
                                           {DECMD_ITALIC, chosen->italic()},
                                           {DECMD_UNDERLINE, chosen->underline()}};
    // Bold, italic and underline are toggle commands, so each one runs only when its present state
    // differs from the chosen font.
    for (const auto& [styleCommand, wanted] : styles)
        if ((QueryStatus(styleCommand) == DECMDF_LATCHED) != wanted)
            RunCommandScript(styleCommand, QVariant());
    return true;
}

// ---- keys --------------------------------------------------------------------------------------

int TDHTMLEdit::TranslateAccelerator(QKeyEvent* event) {
    // Returns 0 when the key is an editing key, whether or not its command ran, and 1 to let other
    // keys go on.
    const int command = event ? CommandForKey(*event) : 0;
    if (!command) return 1;
    RunCommand([&] {
        // The command runs only when the ENABLED bits are set, and it never prompts.
        if ((QueryStatus(command) & DECMDF_ENABLED) == DECMDF_ENABLED)
            ExecCommand(command, OLECMDEXECOPT_DONTPROMPTUSER);
    });
    return 0;
}

// Chromium gives its editing widget (the view's focus proxy) a new instance when the page's process
// is replaced, so the widget is looked for again whenever the view gains a child and after a load.
void TDHTMLEdit::WatchFocusProxy() {
    QWidget* proxy = WebView->focusProxy();
    // Nothing to do when there is no proxy yet or when it is already watched.
    if (!proxy || proxy == KeyTarget) return;
    if (KeyTarget) KeyTarget->removeEventFilter(this);
    KeyTarget = proxy;
    KeyTarget->installEventFilter(this);
}

bool TDHTMLEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WebView) {
        // Queued, so the proxy is looked up after this event has been handled.
        if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &TDHTMLEdit::WatchFocusProxy, Qt::QueuedConnection);
    } else if (watched == KeyTarget) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Winning the override keeps a menu shortcut on the same key from taking it, so the
            // key press comes here and runs the command once.
            auto* key = static_cast<QKeyEvent*>(event);
            if (CommandForKey(*key)) {
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            // A handled key is swallowed, so Chromium does not also run its own command for it.
            if (TranslateAccelerator(static_cast<QKeyEvent*>(event)) == 0) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- events ------------------------------------------------------------------------------------

void TDHTMLEdit::Dispatch(const QString& kind, const QVariantList& arguments) {
    // Unknown kinds are dropped. ShowContextMenu reads x and y from its first two arguments, with
    // 0 for a missing one.
    if (kind == "DisplayChanged")
        Deliver([this] { emit DisplayChanged(); });
    else if (kind == "ShowContextMenu")
        Deliver([this, x = arguments.value(0).toInt(), y = arguments.value(1).toInt()] {
            emit ShowContextMenu(x, y);
        });
    else if (kind == "onclick")
        Deliver([this] { emit onclick(); });
    else if (kind == "ondblclick")
        Deliver([this] { emit ondblclick(); });
    else if (kind == "onmousedown")
        Deliver([this] { emit onmousedown(); });
    else if (kind == "onmousemove")
        Deliver([this] { emit onmousemove(); });
    else if (kind == "onkeyup")
        Deliver([this] { emit onkeyup(); });
}

// Every event goes through HeldEvents and a queued call, so no signal is emitted while the page's
// call into C++ is still on the stack.
void TDHTMLEdit::Deliver(std::function<void()> event) {
    HeldEvents.append(std::move(event));
    QMetaObject::invokeMethod(this, &TDHTMLEdit::DeliverHeldEvents, Qt::QueuedConnection);
}

void TDHTMLEdit::RunWhenFree(QObject* context, std::function<void()> work) {
    // Runs the work at once when the bridge is idle. Otherwise the work waits in HeldEvents until
    // the call ends, and is skipped if context is destroyed in the meantime.
    if (!Engine->Answering()) {
        work();
        return;
    }
    HeldEvents.append([guard = QPointer<QObject>(context), work = std::move(work)] {
        if (guard) work();
    });
}

// Items run in the order they were added. The loop stops as soon as the bridge is answering again,
// for example when a handler makes a call, and CallEnded later resumes it with the next item.
void TDHTMLEdit::DeliverHeldEvents() {
    while (!HeldEvents.isEmpty() && !Engine->Answering()) HeldEvents.takeFirst()();
}

}  // namespace plovane

#include "DHTMLEdit.moc"
