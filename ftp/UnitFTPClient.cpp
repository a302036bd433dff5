/*
 * FtpSession runs on the user-interface thread. It builds FtpRequests, posts each one to its
 * FtpWorker on the TransferThread, and waits in a nested event loop until the queued Completed
 * signal has been handled. Result and LastReply then hold the outcome. BeginOperation and
 * EndOperation count nested operations in Busy, so the controls come back only when the outermost
 * one ends. A failed connection caused by an unknown SSH host key or an untrusted FTPS certificate
 * is shown to the user, and if the user accepts it, it is appended to a file kept for that and the
 * connection is tried once more.
 */
#include "ftp/UnitFTPClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include "platform/Errors.h"
#include "platform/FilePlaces.h"
#include "platform/Prompter.h"
#include "platform/WindowOperations.h"

namespace plovane {

namespace {

// Stands in while no window watches, so the session never needs to ask.
class QuietObserver : public FtpSessionObserver {
public:
    void ShowStatus(const QString&) override {}
    void AppendLog(const QString&) override {}
    void ShowBytePanels(const QString&, const QString&) override {}
    void EnableControls(bool, bool) override {}
    void ShowTransfer(const QString&, qint64) override {}
    void SetTransferProgress(qint64) override {}
    void HideTransfer() override {}
    void RemoteListChanged(const QString&, const QVector<FtpEntry>&) override {}
    void LocalFolderChanged() override {}
};

// One function-local static shared by every session that has no observer; it lives until the
// program ends, so a session may keep the pointer.
FtpSessionObserver* QuietObserverInstance() {
    static QuietObserver quiet;
    return &quiet;
}

// "ftp://host:port" (or "sftp://") for "host", "host:port" or "[v6 address]:port"; nothing when the text
// names no usable server.
std::optional<QString> ServerUrlOf(const QString& hostText, FtpProtocol protocol) {
    const QString text = hostText.trimmed();
    QString host = text;
    QString portText = protocol == FtpProtocol::Sftp ? QStringLiteral("22") : QStringLiteral("21");
    // A bracketed IPv6 address takes the text between the brackets as host, and anything after
    // them must be ":port": "[::1]:2121" gives host "::1" and port "2121".
    if (text.startsWith(QLatin1Char('['))) {
        const int close = int(text.indexOf(QLatin1Char(']')));
        if (close < 0) return std::nullopt;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
            portText = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        const int colon = int(text.indexOf(QLatin1Char(':')));
        host = text.left(colon);
        portText = text.mid(colon + 1);
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    // "host:" leaves an empty port text that toInt rejects; ports 0 and above 65535 are refused
    // too.
    if (!ok || port < 1 || port > 65535 || host.isEmpty()) return std::nullopt;
    QUrl url;
    url.setScheme(protocol == FtpProtocol::Sftp ? QStringLiteral("sftp") : QStringLiteral("ftp"));
    // StrictMode makes an ill-formed host leave the URL invalid or hostless, which the next check
    // catches.
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    // The result has no path; callers append "/" or a directory path.
    return url.toString(QUrl::FullyEncoded);
}

// The URL path that makes libcurl change to `directory` with one CWD: "/a b" -> "/%2Fa%20b/".
QString DirectoryUrlPath(const QString& directory) {
    if (directory.isEmpty()) return QStringLiteral("/");
    QByteArray encoded = QUrl::toPercentEncoding(directory, "/");
    // Traced: "/a b" is encoded to "/a%20b", the leading slash becomes "%2F" giving "%2Fa%20b",
    // the trailing slash is added and the result is "/%2Fa%20b/". The encoded slash is what makes
    // libcurl's single CWD start from the server's root.
    if (encoded.startsWith('/')) encoded = "%2F" + encoded.mid(1);
    // Without the trailing slash libcurl would take the last part of the path as a file name.
    if (!encoded.endsWith('/')) encoded += '/';
    return QLatin1Char('/') + QString::fromLatin1(encoded);
}

QString JoinRemotePath(const QString& directory, const QString& name) {
    // An absolute name replaces the directory entirely.
    if (name.startsWith(QLatin1Char('/'))) return name;
    if (name == QLatin1String("..")) {
        const int slash = int(directory.lastIndexOf(QLatin1Char('/')));
        // ".." drops the last part: "/a/b" gives "/a", while "/a" (slash at index 0) or a path
        // with no slash gives "/".
        return slash <= 0 ? QStringLiteral("/") : directory.left(slash);
    }
    // Only one slash is put between the parts: "/" and "x" give "/x", "/a" and "x" give "/a/x".
    return directory.endsWith(QLatin1Char('/')) ? directory + name : directory + QLatin1Char('/') + name;
}

// Errors after which the connection the session had is gone (libcurl tried to reach the server
// again and could not, or the server ended the exchange).
bool IsConnectionLoss(int error) {
    // A login failure counts as a loss too: the worker's handle is then closed and the session
    // shows itself disconnected.
    switch (error) {
        case ErrorTimeout:
        case ErrorNameNotResolved:
        case ErrorLoginFailure:
        case ErrorCannotConnect:
        case ErrorConnectionAborted:
        case ErrorConnectionReset:
            return true;
        default:
            return false;
    }
}

// A name as the log can show it on one line.
QString Printable(const QString& name) {
    QString shown = name;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return shown;
}

QByteArray Command(const char* verb, const QString& argument) {
    // The argument goes unquoted, spaces included; RunCommandRequest refuses any text
    // IsSendableName rejects before it is sent.
    return QByteArray(verb) + ' ' + argument.toUtf8();
}

// An SFTP command of libcurl with its paths in double quotes ("rename "/a b" "/c"").
QByteArray SftpCommand(const char* verb, const QStringList& paths) {
    QByteArray command(verb);
    for (const QString& path : paths) {
        QByteArray quoted = path.toUtf8();
        // Backslashes are doubled before quotes are escaped, so the backslash added before a quote
        // is not doubled again: a"b becomes a\"b.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        command += " \"" + quoted + '"';
    }
    return command;
}

// The URL path of an SFTP directory: the path itself, each part percent-encoded.
QString SftpUrlPath(const QString& directory) {
    // Unlike DirectoryUrlPath there is no "%2F": SFTP takes the path as given, so "/a b" becomes
    // "/a%20b/".
    QString path = QString::fromLatin1(QUrl::toPercentEncoding(directory.isEmpty() ? "/" : directory, "/"));
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QString CleanRemotePath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Any cleaned path starting with "/.." is clamped to the root, as is an empty one.
    return clean.isEmpty() || clean.startsWith(QLatin1String("/..")) ? QStringLiteral("/") : clean;
}

// "SHA256:" and the unpadded base64 of the digest, as OpenSSH shows host key fingerprints.
QString Sha256Fingerprint(const QByteArray& bytes) {
    QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
    while (digest.endsWith('=')) digest.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest);
}

// The algorithm name at the head of an SSH public key blob ("ssh-ed25519").
QString HostKeyType(const QByteArray& blob) {
    if (blob.size() < 4) return QString();
    // The blob begins with a big-endian 32-bit length followed by that many bytes of algorithm
    // name.
    const quint32 length = (quint32(uchar(blob[0])) << 24) | (quint32(uchar(blob[1])) << 16) |
                           (quint32(uchar(blob[2])) << 8) | quint32(uchar(blob[3]));
    // A length past the end of the blob, or over 64, gives an empty type, which TrustServer treats
    // as a reason to decline the key.
    if (length > quint32(blob.size() - 4) || length > 64) return QString();
    return QString::fromLatin1(blob.mid(4, int(length)));
}

}  // namespace

QString FtpStatusText(int status) {
    // The numbers are those of FtpStatus; 110 and 200 have no FtpStatus value. An unknown status
    // gives an empty text, which Log drops.
    switch (status) {
        case 10:
            return QStringLiteral("Resolving Name");
        case 11:
            return QStringLiteral("Name Resolved");
        case 20:
            return QStringLiteral("Connecting to Server");
        case 21:
            return QStringLiteral("Connected to Server");
        case 50:
            return QStringLiteral("Closing Connection");
        case 51:
            return QStringLiteral("Connection Closed");
        case 70:
            return QStringLiteral("Handle Closing");
        case 110:
            return QStringLiteral("Redirect");
        case 200:
            return QStringLiteral("State Changed");
        default:
            return QString();
    }
}

QString FtpErrorText(int error, const QString& serverResponse) {
    // The numbers are those of FtpError. For 12003 (ErrorExtended) the text is the server's or
    // libcurl's own response; any other unknown code is shown with its number.
    switch (error) {
        case 0:
        case 87:
            return QString();
        case 18:
            return QStringLiteral("No More Files");
        case 12002:
            return QStringLiteral("ERROR! Timeout");
        case 12003:
            return serverResponse;
        case 12005:
            return QStringLiteral("ERROR! Invalid URL");
        case 12006:
            return QStringLiteral("ERROR! Unrecognized Scheme");
        case 12007:
            return QStringLiteral("ERROR! Name Not Resolved");
        case 12008:
            return QStringLiteral("ERROR! Protocol Not Found");
        case 12013:
            return QStringLiteral("ERROR! Incorrect User Name");
        case 12014:
            return QStringLiteral("ERROR! Incorrect Password");
        case 12015:
            return QStringLiteral("ERROR! Login Failure");
        case 12017:
            return QStringLiteral("ERROR! Operation Cancelled");
        case 12029:
            return QStringLiteral("ERROR! Cannot Connect");
        case 12030:
            return QStringLiteral("ERROR! Connection Aborted");
        case 12031:
            return QStringLiteral("ERROR! Connection Reset");
        case 12110:
            return QStringLiteral("ERROR! Transfer in Progress");
        default:
            return QStringLiteral("ERROR! Error Code #") + QString::number(error);
    }
}

FtpSession::FtpSession(FtpSessionObserver* observer, QObject* parent)
    : QObject(parent), Observer(observer ? observer : QuietObserverInstance()) {
    // FtpReply has to be registered before it can travel through a queued connection.
    qRegisterMetaType<FtpReply>();
    Worker = Thread.Start(std::make_unique<FtpWorker>());
    // Queued connections make the slots run on this object's thread, between the waits of
    // WaitForCompletion.
    connect(Worker, &FtpWorker::StatusChanged, this, &FtpSession::OnStatus, Qt::QueuedConnection);
    connect(Worker, &FtpWorker::BytesMoved, this, &FtpSession::OnBytes, Qt::QueuedConnection);
    connect(Worker, &FtpWorker::Completed, this, &FtpSession::OnCompleted, Qt::QueuedConnection);
}

FtpSession::~FtpSession() {
    // Disconnecting first keeps anything the worker emits while the thread stops from reaching a
    // session being destroyed.
    Worker->disconnect(this);
    Thread.Stop();
    // The worker goes with Thread, after this: its handle ends the connection politely (QUIT, then
    // close).
}

void FtpSession::SetObserver(FtpSessionObserver* observer) {
    Observer = observer ? observer : QuietObserverInstance();
    ShowBytes();
}

void FtpSession::Connect(TFormFTPSite& site) {
    if (IsConnected) {
        ShowMessageBox(QStringLiteral("Please disconnect from the current FTP site."));
        return;
    }
    // Nothing happens when Execute returns false.
    if (!site.Execute()) return;
    ConnectToSite(site.FtpSiteDetails);
}

bool FtpSession::ConnectToSite(const FtpSiteDetails& site) {
    if (IsConnected || RequestPending) {
        ShowMessageBox(QStringLiteral("Please disconnect from the current FTP site."));
        return false;
    }
    Protocol = site.Protocol;
    // An unusable host leaves ServerUrl empty; the attempt below then goes through Refuse, so the
    // failure is waited for and logged like any other reply.
    const std::optional<QString> server = ServerUrlOf(site.HostName, Protocol);
    // An empty user name or password becomes absent; with no user, the login is anonymous.
    User = site.UserName.isEmpty() ? std::nullopt : std::optional<QString>(site.UserName);
    Password = site.Password.isEmpty() ? std::nullopt : std::optional<QString>(site.Password);
    ServerUrl = server.value_or(QString());
    Directory.clear();
    OffersMlsd = false;

    // A server the user has not met before is shown to the user, and a trusted one is tried again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        BeginOperation();
        if (server) {
            FtpRequest request = NewRequest(FtpRequestKind::Connect, ContextConnection);
            request.url = ServerUrl + QLatin1Char('/');
            // FEAT is optional. Its reply lines are where the worker looks for MLST to decide on
            // MLSD listings; SFTP has no such command.
            if (Protocol != FtpProtocol::Sftp) request.commands = {{"FEAT", false}};
            Issue(request);
        } else {
            Refuse(FtpErrorText(ErrorInvalidUrl));
        }
        WaitForCompletion(QStringLiteral("Attempting to connect to FTP Site"));
        EndOperation();
        // A second attempt runs only when the first failed and TrustServer stored a newly trusted
        // key. A declined key, a changed host key or an error with no trust problem all end the
        // loop.
        if (Result != 0 || !TrustServer()) break;
    }
    BeginOperation();
    if (Result != 0) {
        IsConnected = true;
        OffersMlsd = LastReply.offersMlsd;
        // A login that reports no entry path starts at "/".
        Directory = LastReply.entryPath.isEmpty() ? QStringLiteral("/") : LastReply.entryPath;
    }
    EndOperation();

    if (!IsConnected) {
        // Nothing is connected, so the disconnect step only tidies up; its "not connected" notice
        // would only confuse.
        DropConnection();
        ShowMessageBox(QStringLiteral("Unable to connect to FTP site. Please check your settings."));
        return false;
    }
    RefreshRemoteList();
    if (!site.LocalPath.isEmpty() && QFileInfo(site.LocalPath).isDir()) {
        LocalFolderPath = QFileInfo(site.LocalPath).absoluteFilePath();
        Observer->LocalFolderChanged();
    }
    // IsConnected is checked again because the refresh above may have lost the connection.
    if (!site.RemotePath.isEmpty() && IsConnected) ChangeDirectory(site.RemotePath, RefreshAfter::Always);
    return true;
}

void FtpSession::Disconnect() {
    if (!IsConnected) {
        ShowMessageBox(QStringLiteral("You are not currently connected to a FTP site."));
        return;
    }
    DropConnection();
}

void FtpSession::DropConnection() {
    IsConnected = false;
    // Cancel stops the running request at its next progress report, so the waiting loop can end.
    if (RequestPending) Worker->Cancel();
    // Close is posted to the worker thread, so it runs after any request already queued there and
    // on the thread that owns the handle.
    Thread.Post([worker = Worker] { worker->Close(); });
    Directory.clear();
    Entries.clear();
    Observer->RemoteListChanged(QString(), Entries);
    // BeginOperation clears RequestDone and the terminate flag; Busy is then forced to zero, so
    // any operation still counted no longer holds the controls off.
    BeginOperation();
    Busy = 0;
    Observer->EnableControls(true, false);
}

bool FtpSession::RefreshRemoteList() {
    // SFTP has no current directory on the server: the session keeps it.
    const bool sftp = Protocol == FtpProtocol::Sftp;
    // For FTP the required PWD reads the server's current directory; for SFTP an empty command
    // request still checks that the connection answers.
    if (!RunCommandRequest(sftp ? QList<FtpCommand>() : QList<FtpCommand>{{"PWD", true}},
                           QStringLiteral("Refreshing Directory")))
        return false;
    // When no path can be taken from the PWD reply, Directory keeps its value.
    const QString path = sftp ? QString() : QuotedPathOf(LastReply.replies.value(0));
    if (!path.isEmpty()) Directory = path;

    // Two begins match the two ends below, so Busy stays above zero until the listing has been
    // parsed and shown, and the controls stay off in the meantime.
    BeginOperation();
    BeginOperation();
    FtpRequest request = NewRequest(FtpRequestKind::List, ContextFind);
    request.url = DirectoryUrl();
    request.mlsd = OffersMlsd;
    Issue(request);
    WaitForCompletion(QStringLiteral("Finding Files"));
    EndOperation();
    // After a lost connection LoseConnection has already emptied the list, and it stays empty.
    if (IsConnected) {
        // A failed listing shows an empty list.
        Entries = Result != 0 ? ParseListing(LastReply.listing, OffersMlsd) : QVector<FtpEntry>();
        Observer->RemoteListChanged(Directory, Entries);
    }
    EndOperation();
    return Result != 0 && IsConnected;
}

bool FtpSession::ChangeDirectory(const QString& name, RefreshAfter refresh) {
    return ChangeDirectoryTo(name, QStringLiteral("Changing to directory \"%1\"").arg(Printable(name)),
                             refresh);
}

bool FtpSession::ChangeToParent() {
    return ChangeDirectoryTo(QStringLiteral(".."), QStringLiteral("Changing to parent directory"),
                             RefreshAfter::Always);
}

bool FtpSession::ChangeDirectoryTo(const QString& name, const QString& text, RefreshAfter refresh) {
    const QString previous = Directory;
    if (Protocol == FtpProtocol::Sftp) {
        // The directory is there when it can be listed.
        const QString target = CleanRemotePath(JoinRemotePath(previous, name));
        bool changed = false;
        if (IsConnected && !RequestPending) {
            BeginOperation();
            FtpRequest request = NewRequest(FtpRequestKind::List, ContextConnection);
            // The listing only proves that the directory exists; its data is thrown away and the
            // refresh below lists again.
            request.url = ServerUrl + SftpUrlPath(target);
            Issue(request);
            WaitForCompletion(text);
            EndOperation();
            changed = Result != 0;
        }
        if (changed) Directory = target;
        if (IsConnected && (changed || refresh == RefreshAfter::Always)) RefreshRemoteList();
        return changed;
    }
    // CWD is required and PWD optional; the PWD reply is the second entry of replies.
    const bool changed = RunCommandRequest({{Command("CWD", name), true}, {"PWD", false}}, text);
    if (changed) {
        const QString path = QuotedPathOf(LastReply.replies.value(1));
        // Without a usable PWD path the directory is joined locally: "/a" and "b" give "/a/b".
        Directory = path.isEmpty() ? JoinRemotePath(previous, name) : path;
    }
    // With RefreshAfter::Always the list is refreshed even when the change failed.
    if (IsConnected && (changed || refresh == RefreshAfter::Always)) RefreshRemoteList();
    return changed;
}

bool FtpSession::MakeDirectory(const QString& name) {
    const bool made = RunCommandRequest({{Remote("MKD", "mkdir", {name}), true}},
                                        QStringLiteral("Creating Directory \"%1\"").arg(Printable(name)));
    if (made) RefreshRemoteList();
    return made;
}

bool FtpSession::RenameEntry(const QString& oldName, const QString& newName) {
    // RNFR and RNTO are both required, so a refused RNFR fails the rename. JudgeReply reports the
    // first reply with a code of 400 or higher. The empty FTP verb is never used, since Remote
    // builds the SFTP form there.
    return RunCommandRequest(
        Protocol == FtpProtocol::Sftp
            ? QList<FtpCommand>{{Remote("", "rename", {oldName, newName}), true}}
            : QList<FtpCommand>{{Command("RNFR", oldName), true}, {Command("RNTO", newName), true}},
        QStringLiteral("Renaming \"%1\" to \"%2\"").arg(Printable(oldName), Printable(newName)));
}

bool FtpSession::DeleteFile(const QString& name) {
    return RunCommandRequest({{Remote("DELE", "rm", {name}), true}},
                             QStringLiteral("Deleteing File \"%1\"").arg(Printable(name)));
}

bool FtpSession::RemoveDirectory(const QString& name) {
    return RunCommandRequest({{Remote("RMD", "rmdir", {name}), true}},
                             QStringLiteral("Removing Directory \"%1\"").arg(Printable(name)));
}

bool FtpSession::DownloadFile(const QString& name, qint64 size) {
    return Transfer(FtpRequestKind::Download, ContextDownload, QStringLiteral("Download"),
                    QStringLiteral("Downloading"), name, size);
}

bool FtpSession::UploadFile(const QString& name, qint64 size) {
    return Transfer(FtpRequestKind::Upload, ContextUpload, QStringLiteral("Upload"),
                    QStringLiteral("Uploading"), name, size);
}

bool FtpSession::Transfer(FtpRequestKind kind, int context, const QString& noun, const QString& verb,
                          const QString& name, qint64 size) {
    // A busy or disconnected session refuses without any message.
    if (!IsConnected || RequestPending) return false;
    if (!IsPlainFileName(name)) {
        Log(QStringLiteral("%1 of \"%2\" refused: the name leads outside the current folder.")
                .arg(noun, Printable(name)));
        return false;
    }
    BeginOperation();
    FtpRequest request = NewRequest(kind, context);
    // The name is fully percent-encoded, slashes included, and appended to a directory URL that
    // already ends in "/".
    request.url = DirectoryUrl() + QString::fromLatin1(QUrl::toPercentEncoding(name));
    request.localFile = QDir(LocalFolder()).absoluteFilePath(name);
    Issue(request);
    const QString caption = QStringLiteral("%1 \"%2\"").arg(verb, Printable(name));
    // Position is reset before the display appears; OnBytes adds to it during the wait.
    Position = 0;
    Observer->ShowTransfer(caption, size);
    WaitForCompletion(caption);
    EndOperation();
    // Events still queued from the transfer are handled before the transfer display is hidden.
    QCoreApplication::processEvents();
    Observer->HideTransfer();
    return Result != 0;
}

QString FtpSession::LocalFolder() const {
    return LocalFolderPath.isEmpty() ? QDir::currentPath() : LocalFolderPath;
}

// Unlike DropConnection this neither cancels a request nor touches Busy or the controls; it runs
// from WaitForCompletion after the request has already ended.
void FtpSession::LoseConnection() {
    IsConnected = false;
    Thread.Post([worker = Worker] { worker->Close(); });
    Directory.clear();
    Entries.clear();
    Observer->RemoteListChanged(QString(), Entries);
}

// Only a download or upload stops; the worker lets other requests go on. BeginOperation and
// WaitForCompletion clear the flag, so a late Terminate does not reach the next request.
void FtpSession::Terminate() { Worker->SetTerminate(true); }

void FtpSession::BeginOperation() {
    ++Busy;
    Observer->EnableControls(false, false);
    // Cleared so the wait below waits for this operation's reply, not an earlier one.
    RequestDone = false;
    Worker->SetTerminate(false);
}

void FtpSession::WaitForCompletion(const QString& text) {
    if (!text.isEmpty()) {
        Observer->ShowStatus(text);
        Log(text);
    }
    // The nested loop keeps the user interface running while waiting. OnCompleted quits it through
    // Waiting, and it is entered again if it ends for any other reason. With no request pending,
    // it returns at once.
    while (!RequestDone && RequestPending) {
        QEventLoop loop;
        Waiting = &loop;
        loop.exec();
        Waiting = nullptr;
    }
    Observer->ShowStatus(QStringLiteral("Ready"));
    Worker->SetTerminate(false);
    RequestDone = false;
    // A lost connection is handled here, after the wait, so the worker's Close is posted behind
    // the request that failed.
    if (ConnectionLost) {
        ConnectionLost = false;
        if (IsConnected) LoseConnection();
    }
}

void FtpSession::EndOperation() {
    // Busy never goes below zero, even after DropConnection has forced it there.
    if (Busy > 0) --Busy;
    // A disconnect while the operation waited leaves the remote side off.
    if (Busy == 0) Observer->EnableControls(true, IsConnected);
}

bool FtpSession::RunCommandRequest(const QList<FtpCommand>& commands, const QString& text) {
    if (!IsConnected || RequestPending) return false;
    BeginOperation();
    // Every command text must pass IsSendableName. Otherwise nothing is sent, and Refuse delivers
    // the message as an ordinary failed reply, so Result is 0 and the text is logged.
    const bool sendable = std::all_of(commands.begin(), commands.end(), [](const FtpCommand& command) {
        return IsSendableName(QString::fromUtf8(command.text));
    });
    if (sendable) {
        FtpRequest request = NewRequest(FtpRequestKind::Command, ContextConnection);
        // The directory URL makes libcurl change to the session's directory first; the commands
        // run after that.
        request.url = DirectoryUrl();
        request.commands = commands;
        Issue(request);
    } else {
        Refuse(QStringLiteral("The name holds a line break and cannot be sent to the server."));
    }
    WaitForCompletion(text);
    EndOperation();
    return Result != 0;
}

FtpRequest FtpSession::NewRequest(FtpRequestKind kind, int context) const {
    FtpRequest request;
    request.kind = kind;
    request.context = context;
    request.user = User;
    request.password = Password;
    request.protocol = Protocol;
    // The known-hosts file and the pinned key are looked up anew for every request, so a key just
    // accepted applies to the next one.
    if (Protocol == FtpProtocol::Sftp) request.knownHostsFile = KnownHostsFile();
    if (Protocol == FtpProtocol::Ftps) request.pinnedKey = PinnedKey();
    return request;
}

QString FtpSession::DirectoryUrl() const {
    return ServerUrl + (Protocol == FtpProtocol::Sftp ? SftpUrlPath(Directory) : DirectoryUrlPath(Directory));
}

QByteArray FtpSession::Remote(const char* ftpVerb, const char* sftpVerb, const QStringList& names) const {
    if (Protocol != FtpProtocol::Sftp) return Command(ftpVerb, names.value(0));
    QStringList paths;
    for (const QString& name : names) paths << JoinRemotePath(Directory, name);
    return SftpCommand(sftpVerb, paths);
}

QString FtpSession::ServerKey() const {
    const QUrl url(ServerUrl);
    // The URL has no port when the default is used, so the protocol's default is filled in here.
    const int port = url.port(Protocol == FtpProtocol::Sftp ? 22 : 21);
    // OpenSSH's known-hosts form: the host alone on port 22, otherwise "[host]:port". FTP and FTPS
    // always use the bracketed form, such as "[host]:21".
    if (Protocol == FtpProtocol::Sftp && port == 22) return url.host();
    return QStringLiteral("[%1]:%2").arg(url.host()).arg(port);
}

QString FtpSession::KnownHostsFile() { return ProductDataFile(QStringLiteral("known_hosts")); }

QString FtpSession::KnownCertificatesFile() { return ProductDataFile(QStringLiteral("known_certificates")); }

QString FtpSession::PinnedKey() const {
    QFile file(KnownCertificatesFile());
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QString key = ServerKey();
    // Each line holds two fields separated by a space, the server key and the pin; the first line
    // whose server key matches decides. A missing file gives no pin, and the certificate is then
    // checked against the system's authorities.
    while (!file.atEnd()) {
        const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
        if (parts.size() == 2 && QString::fromUtf8(parts[0]) == key) return QString::fromLatin1(parts[1]);
    }
    return QString();
}

bool FtpSession::Remember(const QString& path, const QByteArray& line) {
    // The data folder is created when missing. The result is true only when the whole line and its
    // newline were appended.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line + '\n') == line.size() + 1;
}

bool FtpSession::TrustServer() {
    // A copy is kept because the certificate probe below overwrites LastReply.
    const FtpReply failed = LastReply;
    const QString host = QUrl(ServerUrl).host();
    // A changed host key is refused outright and only logged; the user is never offered the
    // choice.
    if (failed.trust == FtpTrustProblem::ChangedHostKey) {
        Log(QStringLiteral(
                "WARNING! The host key of \"%1\" is not the one stored for it (%2). Connection refused.")
                .arg(host, Sha256Fingerprint(failed.hostKey)));
        return false;
    }
    if (failed.trust == FtpTrustProblem::UnknownHostKey) {
        const QString type = HostKeyType(failed.hostKey);
        if (type.isEmpty()) return false;
        if (!ConfirmYesNo(
                QStringLiteral("The host key of \"%1\" is not known yet.\n\nKey type: %2\nFingerprint: "
                               "%3\n\nDo you trust this server and want to connect?")
                    .arg(host, type, Sha256Fingerprint(failed.hostKey))))
            return false;
        // The stored line is "server-key type base64-blob", the known-hosts form the worker's next
        // check reads.
        return Remember(KnownHostsFile(),
                        ServerKey().toUtf8() + ' ' + type.toLatin1() + ' ' + failed.hostKey.toBase64());
    }
    if (failed.trust != FtpTrustProblem::UntrustedCertificate) return false;

    // Fetch the certificate without logging in, and let the user judge its key.
    BeginOperation();
    // A probe sends no user or password and ends after the TLS handshake, so nothing secret
    // reaches an untrusted server.
    FtpRequest probe = NewRequest(FtpRequestKind::Connect, ContextConnection);
    probe.url = ServerUrl + QLatin1Char('/');
    probe.probeCertificate = true;
    Issue(probe);
    // An empty text shows no status and logs nothing for the probe.
    WaitForCompletion(QString());
    EndOperation();
    const QList<QSslCertificate> chain = QSslCertificate::fromData(LastReply.certificate, QSsl::Pem);
    if (chain.isEmpty()) return false;
    const QByteArray publicKey = chain.first().publicKey().toDer();
    if (publicKey.isEmpty()) return false;
    // The pin is the SHA-256 of the DER public key, in the "sha256//" base64 form libcurl's
    // public-key pinning takes, padding kept. The fingerprint shown to the user drops the padding.
    const QByteArray pin =
        "sha256//" + QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toBase64();
    if (!ConfirmYesNo(
            QStringLiteral("The certificate of \"%1\" is not signed by an authority this computer "
                           "trusts.\n\nIssued to: %2\nPublic key fingerprint: %3\n\nDo you trust this "
                           "server and want to connect?")
                .arg(host, chain.first().subjectDisplayName(), Sha256Fingerprint(publicKey))))
        return false;
    return Remember(KnownCertificatesFile(), ServerKey().toUtf8() + ' ' + pin);
}

void FtpSession::Issue(FtpRequest request) {
    // RequestPending is set before posting, so the wait cannot end before the reply arrives.
    // ClearCancel keeps an earlier Cancel from stopping this request.
    RequestPending = true;
    PendingKind = request.kind;
    Worker->ClearCancel();
    Thread.Post([worker = Worker, request = std::move(request)] { worker->Run(request); });
}

void FtpSession::Refuse(const QString& text) {
    RequestPending = true;
    PendingKind = FtpRequestKind::Command;
    FtpReply reply;
    reply.error = ErrorExtended;
    reply.serverResponse = text;
    // Queued, so the reply arrives inside WaitForCompletion's loop, the way a worker reply would.
    // PendingKind Command keeps the text from being replaced by the listing's "No More Files".
    QMetaObject::invokeMethod(
        this, [this, reply] { OnCompleted(reply); }, Qt::QueuedConnection);
}

void FtpSession::Log(const QString& text) {
    // Empty or all-blank texts, such as unknown statuses, leave no log line.
    const QString line = text.trimmed();
    if (!line.isEmpty()) Observer->AppendLog(line);
}

void FtpSession::ShowBytes() {
    Observer->ShowBytePanels(QStringLiteral("Sent: ") + FormatKilobytes(Sent),
                             QStringLiteral("Received: ") + FormatKilobytes(Received));
}

void FtpSession::OnStatus(int, int status) {
    RunCommand([&] { Log(FtpStatusText(status)); });
}

void FtpSession::OnBytes(int context, qint64 sent, qint64 received, qint64 transferred) {
    // Sent and Received add up over the whole session; Position grows only for a download or
    // upload.
    Sent += sent;
    Received += received;
    if ((context == ContextDownload || context == ContextUpload) && transferred > 0) Position += transferred;
    RunCommand([&] {
        ShowBytes();
        if ((context == ContextDownload || context == ContextUpload) && transferred > 0)
            Observer->SetTransferProgress(Position);
    });
}

void FtpSession::OnCompleted(const FtpReply& reply) {
    RequestPending = false;
    LastReply = reply;
    // A listing ends the way an enumeration does: with no more files to find.
    const QString text = PendingKind == FtpRequestKind::List && reply.error == ErrorNone
                             ? FtpErrorText(ErrorNoMoreFiles)
                             : FtpErrorText(reply.error, reply.serverResponse);
    // Result is 1 on success and 0 on any error; every wait checks it afterwards.
    Result = reply.error == ErrorNone ? 1 : 0;
    ConnectionLost = IsConnectionLoss(reply.error);
    RequestDone = true;
    // Quitting the nested loop lets WaitForCompletion see RequestDone and return.
    if (Waiting) Waiting->quit();
    RunCommand([&] { Log(text); });
}

}  // namespace plovane
