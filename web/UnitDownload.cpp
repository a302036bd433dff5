/*
 * Downloads a URL into a per-URL folder of the local cache with libcurl on a worker thread, while
 * a modal window shows the progress and can cancel it. TFormDownload::Prepare builds the window
 * and a TMyThreadDownload, and the window's first paint posts the worker's Run to its thread. Run
 * checks for a connection, then Transfer writes a ".part" file through Perform and renames it into
 * place. Progress reports travel as queued signals, and each report waits until the window has
 * shown it. After the window ends, Conclude stops the thread and reads the result. RunDownload
 * picks the registered or a private window, and DownloadToCache and FetchUrl turn its outcome into
 * a flag or a message.
 */
#include "web/UnitDownload.h"

#include <curl/curl.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <limits>

#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/Translation.h"
#include "web/QelURI.h"

namespace plovane {

namespace {

// Spacing between progress reports, so the window gets at most about ten a second besides the
// final one.
constexpr qint64 ReportIntervalMs = 100;

// The name the cached copy keeps: the URL's file name, decoded, made into one harmless path segment.
QString CacheFileNameFor(const QString& url) {
    // The name is decoded so that, for example, "a%20b.png" is stored as "a b.png". A decoded
    // "%2F" becomes a "/" here and is then replaced below.
    QString name = QUrl::fromPercentEncoding(UrlFileName(url).toUtf8());
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) c = QLatin1Char('_');
    // Keeps the last 120 characters, so the extension survives.
    if (name.size() > 120) name = name.right(120);
    // A URL whose path ends in "/" gives an empty name. "%2e%2e" decodes to "..", which would
    // climb out of the URL's folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("index.html");
    return name;
}

// One folder per URL, so a download never replaces the copy of another URL with the same name.
QString CacheTargetFor(const QString& url, const QString& cacheFolder) {
    // The first 16 hex digits of the URL's SHA-1 name the folder, so two URLs with the same file
    // name get different folders.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString root = QDir::cleanPath(cacheFolder);
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + QString::fromLatin1(digest.left(16)) +
                                           QLatin1Char('/') + CacheFileNameFor(url));
    // With cacheFolder "/c/cache/", root is "/c/cache" and a target must start with "/c/cache/".
    // Anything that cleans to a path outside the cache gives an empty target, and Transfer then
    // refuses it.
    return target.startsWith(root + QLatin1Char('/')) ? target : QString();
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    const qint64 length = static_cast<qint64>(size * count);
    // Returning less than size*count makes libcurl end the transfer with a write error.
    return static_cast<QFile*>(file)->write(data, length) == length ? size * count : 0;
}

// Replaces each "%d" of a message in turn, so a translated text is never used as a format string.
QString WithNumbers(QString text, std::initializer_list<qint64> numbers) {
    for (const qint64 number : numbers) {
        // Each number fills the first "%d" still left, so {512, 2048} turns "%d of %d bytes
        // completed." into "512 of 2048 bytes completed.". Numbers beyond the last "%d" are
        // dropped.
        const int at = text.indexOf(QStringLiteral("%d"));
        if (at < 0) break;
        text.replace(at, 2, QString::number(number));
    }
    return text;
}

// Replaces the first "%s" of a message, so a URL is never read as a format.
QString WithText(QString text, const QString& value) {
    const int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0) text.replace(at, 2, value);
    return text;
}

QString Message(const char* text) {
    return Translate(QString::fromUtf8(text), QStringLiteral("STRING_TABLE"));
}

QPointer<TFormDownload>& RegisteredWindow() {
    // A QPointer goes null when the registered window is destroyed, so RunDownload then falls back
    // to a window of its own.
    static QPointer<TFormDownload> window;
    return window;
}

}  // namespace

// ---- TThreadDownload ----

TThreadDownload::TThreadDownload(QString url, const QString& cacheFolder)
    : Address(std::move(url)), Target(CacheTargetFor(Address, cacheFolder)) {}

QString TThreadDownload::CacheFileName() const { return Done ? Cached : QString(); }

void TThreadDownload::Run() {
    // Reset first, so a run that is skipped reports failure.
    Outcome = ResultFailed;
    // A server on this machine answers without any network connection.
    if (!Terminated() &&
        (IsLoopbackHost(UrlHostName(Address)) || IsAvailableOffline(Address) || IsInternetConnected()))
        Outcome = Transfer();
    // Set only after Outcome and Cached are written, so CacheFileName never returns a half-made
    // result.
    Done = true;
    emit Finished(Outcome);
}

int TThreadDownload::Transfer() {
    // An empty Target means the URL led outside the cache folder.
    if (Target.isEmpty() || !QDir().mkpath(QFileInfo(Target).absolutePath())) return ResultFailed;
    // Written beside the target and renamed over it only when complete, so a failed or cancelled
    // download leaves neither a partial file nor a damaged earlier copy. (Not QSaveFile: its sync
    // to disk would double the time of a large download, and a cache needs no such guarantee.)
    const QString partial = Target + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return CURLE_WRITE_ERROR;
    const int code = Perform(file);
    file.close();
    // file.error() after close catches a write that failed while the data was being flushed, even
    // when libcurl itself reported success.
    if (code == CURLE_OK && file.error() == QFileDevice::NoError &&
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(Target).constData()) == 0) {
        Cached = Target;
        return 0;
    }
    QFile::remove(partial);
    // A transfer that succeeded but could not be written or renamed still reports a failure.
    return code != CURLE_OK ? code : CURLE_WRITE_ERROR;
}

int TThreadDownload::Perform(QFile& file) {
    const CurlEasyHandle curl = NewCurlEasyHandle();
    if (!curl) return CURLE_FAILED_INIT;
    const QByteArray url = Address.toUtf8();
    const QByteArray agent = ApplicationTitle().toUtf8() + "/" PLOVANE_VERSION;
    CURL* const handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.constData());
    // Redirects may not switch to "file", so a server cannot point the download at a file on this
    // machine.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps,file");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 20L);
    // An HTTP status of 400 or more fails the transfer instead of caching the error page.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which is required when it runs off the
    // main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &file);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &TThreadDownload::HeaderReceived);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    WatchProgress(handle);
    // A refused connection has no reply of its own; it must not report the previous request's.
    RecordServerResponse(QString());
    // These are reset before each request, so stall time is measured from the start of this
    // request.
    StallSeen = false;
    Clock.start();
    LastByteMs = 0;
    LastReceived = 0;
    const CURLcode code = curl_easy_perform(handle);
    // A transfer that completed after Terminate() still counts as aborted, so the window treats it
    // as cancelled rather than as a download.
    return code == CURLE_OK && Terminated() ? CURLE_ABORTED_BY_CALLBACK : code;
}

size_t TThreadDownload::HeaderReceived(char* buffer, size_t size, size_t count, void* download) {
    auto* const self = static_cast<TThreadDownload*>(download);
    // Header lines count as activity, so a server that is slow to send the body is not taken for
    // stalled while headers arrive.
    self->LastByteMs = self->Clock.elapsed();
    return RecordServerResponseLine(buffer, size, count, nullptr);
}

bool TThreadDownload::OnTransferProgress(qint64 received, qint64 receiveTotal, qint64, qint64) {
    // Stored in atomics, so LastProgress and LastMaximum can be read from another thread.
    Progress = received;
    Maximum = receiveTotal;
    if (Terminated()) return false;
    const qint64 nowMs = Clock.elapsed();
    if (received != LastReceived) {
        LastReceived = received;
        LastByteMs = nowMs;
    } else if (nowMs - LastByteMs >= StallTimeout.count()) {
        StallSeen = true;
        return false;
    }
    // The window's download waits for every report, so they are spaced out; the last one always
    // goes through.
    const bool complete = receiveTotal > 0 && received == receiveTotal;
    // A report goes out only when the count has changed. It is sent at once the first time
    // (LastReportMs starts at -1), when the download is complete, or after 100 ms since the last
    // report.
    if (received != LastReported &&
        (complete || LastReportMs < 0 || nowMs - LastReportMs >= ReportIntervalMs)) {
        LastReportMs = nowMs;
        LastReported = received;
        OnProgress(received, receiveTotal);
        // OnProgress may block until the window has shown the report.
        LastByteMs = qMax(LastByteMs, Clock.elapsed());  // time spent waiting for the window is no stall
    }
    return !Terminated();
}

void TThreadDownload::OnProgress(qint64 progress, qint64 maximum) { emit ProgressChanged(progress, maximum); }

// ---- TMyThreadDownload ----

void TMyThreadDownload::OnProgress(qint64 progress, qint64 maximum) {
    TThreadDownload::OnProgress(progress, maximum);
    // Waits for the window, but never past Terminate(): the window may be waiting for this thread.
    while (!Shown.tryAcquire(1, 20))
        if (Terminated()) return;
}

// ---- TCopyAnimation ----

TCopyAnimation::TCopyAnimation(QWidget* parent) : QWidget(parent), Timer(new QTimer(this)) {
    Timer->setInterval(60);
    connect(Timer, &QTimer::timeout, this, [this] {
        // Twenty frames at 60 ms make one trip of 1.2 s.
        Frame = (Frame + 1) % 20;
        update();
    });
    // Fixes the size at no less than 220×44, so the travel is at least 120 pixels.
    setMinimumSize(sizeHint());
}

void TCopyAnimation::Start() {
    if (!Timer->isActive()) Timer->start();
}

void TCopyAnimation::Stop() {
    Timer->stop();
    // Frame goes back to 0 and the widget is repainted, so the stopped animation shows only the
    // two folders.
    Frame = 0;
    update();
}

bool TCopyAnimation::Active() const { return Timer->isActive(); }

void TCopyAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    const QColor folder(230, 190, 80);
    painter.setBrush(folder);
    painter.setPen(folder.darker(140));
    painter.drawRect(QRect(4, middle - 12, 36, 26));
    painter.drawRect(QRect(width() - 40, middle - 12, 36, 26));
    if (!Timer->isActive()) return;
    const int travel = width() - 100;
    // The page moves from x 46 at frame 0 to width − 54 at frame 19. Being 14 pixels wide, it then
    // ends at the right folder's left edge.
    const int x = 46 + travel * Frame / 19;
    // The lift rises by 2 pixels a frame to 18 at frames 9 and 10, then falls back to 0 at frame
    // 19.
    const int lift = (Frame < 10 ? Frame : 19 - Frame) * 2;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(QRect(x, middle - 14 - lift, 14, 18));
}

// ---- TFormDownload ----

TFormDownload::TFormDownload(QWidget* parent)
    : QDialog(parent),
      LabelStatus(new QLabel(this)),
      LabelProgress(new QLabel(this)),
      ProgressBar(new QProgressBar(this)),
      Animate(new TCopyAnimation(this)),
      ButtonCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("FormDownload"));
    setWindowTitle(QStringLiteral("Downloading File"));
    setModal(true);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    Animate->setObjectName(QStringLiteral("Animate"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Cancel rejects the dialog, which makes EndedByUser true.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { RunCommand([this] { reject(); }); });

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(Animate, 0, Qt::AlignHCenter);
    layout->addWidget(LabelStatus);
    layout->addWidget(ProgressBar);
    layout->addWidget(LabelProgress);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

TFormDownload::~TFormDownload() = default;

void TFormDownload::Prepare(const QString& caption, const QString& url) {
    // A report of an earlier download still queued goes with its thread.
    Thread.reset();
    Worker = nullptr;
    Started = false;
    LastStalled = false;
    // Clears the result of the previous run before the new one.
    setResult(0);
    setWindowTitle(caption);
    const QString name = UrlFileName(url);
    LabelStatus->setText((name.isEmpty() ? QStringLiteral("Downloading") : name) + QStringLiteral(" from (") +
                         UrlHostName(url) + QLatin1Char(')'));
    LabelProgress->setText(Message("Initializing Download."));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    Thread = std::make_unique<TransferThread>(QStringLiteral("Download"));
    TMyThreadDownload* const worker = Thread->Start(std::make_unique<TMyThreadDownload>(url, CacheFolder()));
    Worker = worker;
    // The stall timeout must be set before Run.
    worker->SetStallTimeout(StallLimit);
    connect(
        worker, &TThreadDownload::ProgressChanged, Thread.get(),
        [this, worker](qint64 progress, qint64 maximum) {
            if (!worker->Terminated()) ShowProgress(progress, maximum);
            // The semaphore is released even when the report is skipped, so the worker never waits
            // on a report that will not be shown.
            worker->ReportShown();
        },
        Qt::QueuedConnection);
    connect(
        worker, &TThreadDownload::Finished, Thread.get(),
        [this, worker] { done(worker->Terminated() ? QDialog::Rejected : QDialog::Accepted); },
        Qt::QueuedConnection);
}

void TFormDownload::paintEvent(QPaintEvent* event) {
    // The work is posted once, on the first paint, so it begins only when the modal window is on
    // screen to take its reports.
    if (Thread && !Started) {
        Started = true;
        Thread->Post([worker = Worker] { worker->Run(); });
    }
    QDialog::paintEvent(event);
}

void TFormDownload::ShowProgress(qint64 progress, qint64 maximum) {
    Animate->Start();
    // The bar counts in int; very large files are shown in kilobytes.
    const int shift = maximum > std::numeric_limits<int>::max() ? 10 : 0;
    ProgressBar->setMaximum(static_cast<int>(maximum >> shift));
    // Progress is clamped, so the bar never passes its maximum.
    ProgressBar->setValue(static_cast<int>(qMin(progress, maximum) >> shift));
    LabelProgress->setText(WithNumbers(Message("%d of %d bytes completed."), {progress, maximum}));
}

bool TFormDownload::Conclude(QString& location) {
    Animate->Stop();
    // Without a Prepare, no download ran.
    if (!Thread) return false;
    // A report the download is waiting on is given up once it is terminated, so this never waits
    // for the window.
    Thread->Stop();
    // These are read before Thread.reset() destroys the worker it owns.
    LastStalled = Worker->Stalled();
    const bool downloaded = Worker->Result() == 0;
    if (downloaded) location = Worker->CacheFileName();
    Thread.reset();
    Worker = nullptr;
    return downloaded;
}

bool TFormDownload::Run(const QString& caption, QString& location) {
    // On entry `location` holds the URL; on success Conclude replaces it with the cached path.
    Prepare(caption, location);
    exec();
    return Conclude(location);
}

void SetDownloadWindow(TFormDownload* window) { RegisteredWindow() = window; }

namespace {

enum class DownloadEnd { Downloaded, Failed, Cancelled, Stalled };

// `stallTimeout` becomes the one the download ran with.
DownloadEnd RunDownload(const QString& caption, QString& location, std::chrono::milliseconds& stallTimeout) {
    const QFileInfo local(location);
    // An existing local file is used as it is, and `location` is left unchanged.
    if (local.isFile()) return DownloadEnd::Downloaded;
    std::unique_ptr<TFormDownload> own;
    TFormDownload* window = RegisteredWindow();
    if (!window) {
        // The private window is parented to the active window and destroyed on return.
        own = std::make_unique<TFormDownload>(QApplication::activeWindow());
        window = own.get();
    }
    if (window->Run(caption, location)) return DownloadEnd::Downloaded;
    // A cancel is checked first and leaves stallTimeout unset.
    if (window->EndedByUser()) return DownloadEnd::Cancelled;
    stallTimeout = window->StallTimeout();
    return window->EndedByStall() ? DownloadEnd::Stalled : DownloadEnd::Failed;
}

}  // namespace

bool DownloadToCache(const QString& caption, QString& location) {
    std::chrono::milliseconds stallTimeout{};
    // Only success matters here; the kind of failure is discarded.
    return RunDownload(caption, location, stallTimeout) == DownloadEnd::Downloaded;
}

QString FetchUrl(const QString& url) {
    QString location = url;
    std::chrono::milliseconds stallTimeout{};
    switch (RunDownload(QStringLiteral("Downloading URL"), location, stallTimeout)) {
        case DownloadEnd::Downloaded:
            return location;
        case DownloadEnd::Cancelled:
            RaiseMessage(Message("Download Terminated By User."));
        case DownloadEnd::Stalled: {
            // The stall timeout is given in whole seconds, at least 1, so 60 000 ms reads "60
            // seconds". The numbers are filled in before the URL, so a "%d" inside the URL is
            // never replaced.
            const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(stallTimeout).count();
            RaiseMessage(WithText(
                WithNumbers(Message("The download of \"%s\" stalled: nothing arrived for %d seconds."),
                            {qMax<qint64>(1, seconds)}),
                url));
        }
        // Any other failure leads to the "URL not found" message below.
        case DownloadEnd::Failed:
            break;
    }
    RaiseMessage(WithText(Message("URL not found \"%s\""), url));
}

}  // namespace plovane
