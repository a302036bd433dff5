/*
 * Starts sshd or vsftpd as child processes over a temporary folder, after making the needed keys
 * or certificate with ssh-keygen or openssl. Each constructor checks its prerequisites in turn; on
 * the first failure it sets Why and returns, so Missing() says why and the server never starts.
 * Start picks a free loopback port, substitutes it into the arguments, launches the program and
 * polls the port until it accepts a connection. The destructor stops a running process.
 */
#include "TestSecureServers.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace plovane::test {

TestSecureServer::~TestSecureServer() {
    // Nothing to stop when the server never started or has already exited; terminate asks it to
    // end, and kill follows after 5 seconds.
    if (Process.state() == QProcess::NotRunning) return;
    Process.terminate();
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished(5000);
    }
}

int TestSecureServer::FreePort() {
    QTcpServer probe;
    // Listening without a port lets the system pick a free one; the probe closes on return,
    // leaving it free. 0 when listening fails.
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

bool TestSecureServer::Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // True only for a normal exit with code 0 within 30 seconds.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void TestSecureServer::Start(const QString& program, const QStringList& arguments) {
    // A port already chosen is kept, as the FTPS constructor needs, since its config file names
    // it.
    if (Port == 0) Port = FreePort();
    Process.setProcessChannelMode(QProcess::ForwardedChannels);
    // "%port" is replaced in each argument of a copy, so "-p", "%port" becomes "-p" and the port
    // number.
    Process.start(program, QStringList(arguments).replaceInStrings("%port", QString::number(Port)));
    if (!Process.waitForStarted(10000)) {
        Why = program + QStringLiteral(" did not start");
        return;
    }
    QElapsedTimer waited;
    waited.start();
    // Each round tries a 200 ms connect, then pauses 50 ms; it stops after 10 seconds or when the
    // process exits. A connection returns with Why still empty.
    while (waited.elapsed() < 10000 && Process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(Port));
        if (socket.waitForConnected(200)) return;
        QThread::msleep(50);
    }
    // Reached on timeout or when the server exited before listening.
    Why = program + QStringLiteral(" did not listen on its port");
}

QString TestSftpServer::User() {
    // Name of the effective user, or empty when the lookup fails.
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

TestSftpServer::TestSftpServer() {
    const QString sshd = QStringLiteral("/usr/sbin/sshd");
    const QString keygen = QStringLiteral("/usr/bin/ssh-keygen");
    if (!QFileInfo(sshd).isExecutable() || !QFileInfo(keygen).isExecutable()) {
        Why = QStringLiteral("OpenSSH's sshd is not installed (Debian package openssh-server)");
        return;
    }
    QDir().mkpath(Path());
    QDir().mkpath(HomeFolder() + QStringLiteral("/.ssh"));
    const QString hostKey = Folder.Path(QStringLiteral("host_key"));
    const QString userKey = HomeFolder() + QStringLiteral("/.ssh/id_rsa");
    // The host key identifies the server; the user key sits where libcurl looks in the test's home
    // folder.
    if (!Run(keygen, {"-q", "-t", "ed25519", "-N", "", "-f", hostKey}) ||
        !Run(keygen, {"-q", "-t", "ed25519", "-N", "", "-f", userKey})) {
        Why = QStringLiteral("ssh-keygen could not make the test keys");
        return;
    }
    // The public half of the user key becomes the only authorized key the config names.
    QFile::copy(userKey + QStringLiteral(".pub"), Folder.Path(QStringLiteral("authorized_keys")));
    // sshd refuses to start without its privilege separation folder.
    if (geteuid() == 0) QDir().mkpath(QStringLiteral("/run/sshd"));
    // Loopback only, key login only, StrictModes off so the temporary folders' permissions are not
    // checked, and SFTP served by sshd itself.
    const QString config = Folder.Write(
        QStringLiteral("sshd_config"),
        QStringLiteral(
            "ListenAddress 127.0.0.1\nHostKey %1\nPidFile %2\nAuthorizedKeysFile %3\nStrictModes no\n"
            "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
            "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n")
            .arg(hostKey, Folder.Path(QStringLiteral("sshd.pid")),
                 Folder.Path(QStringLiteral("authorized_keys")))
            .toUtf8());
    // -D keeps sshd in the foreground as the tracked child; -e sends its log to stderr, forwarded
    // by Start.
    Start(sshd, {"-D", "-e", "-f", config, "-p", "%port", "-o", "LogLevel=ERROR"});
}

TestFtpsServer::TestFtpsServer() {
    const QString vsftpd = QStringLiteral("/usr/sbin/vsftpd");
    const QString openssl = QStringLiteral("/usr/bin/openssl");
    if (!QFileInfo(vsftpd).isExecutable() || !QFileInfo(openssl).isExecutable()) {
        Why = QStringLiteral("vsftpd is not installed (Debian package vsftpd)");
        return;
    }
    const passwd* ftp = getpwnam("ftp");
    // vsftpd drops to the "ftp" user for anonymous sessions, which needs root.
    if (geteuid() != 0 || !ftp) {
        Why = QStringLiteral("vsftpd needs to run as root with the user \"ftp\" present");
        return;
    }
    // The anonymous root belongs to root and is not writable; "pub" belongs to the ftp user.
    QDir().mkpath(Path(QStringLiteral("pub")));
    // Owner gets full rights, others read and enter, the group nothing; the anonymous root stays
    // unwritable for the ftp user.
    QFile::setPermissions(Folder.Root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Only "pub" is writable by the ftp user, so anonymous uploads and new folders go there.
    if (chown(QFile::encodeName(Path(QStringLiteral("pub"))).constData(), ftp->pw_uid, ftp->pw_gid) != 0) {
        Why = QStringLiteral("could not give the upload folder to the ftp user");
        return;
    }
    const QString key = Folder.Path(QStringLiteral("key.pem"));
    const QString certificate = Folder.Path(QStringLiteral("certificate.pem"));
    if (!Run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                       "-days", "2", "-subj", "/CN=127.0.0.1"})) {
        Why = QStringLiteral("openssl could not make the test certificate");
        return;
    }
    // Chosen here because the port goes into the config file; Start then keeps it.
    Port = FreePort();
    // Anonymous login only, TLS forced on login and data, no session reuse required on data
    // connections, and background=NO so the process stays the tracked child.
    const QString config = Folder.Write(
        QStringLiteral("vsftpd.conf"),
        QStringLiteral(
            "listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\nbackground=NO\nanonymous_enable=YES\n"
            "local_enable=NO\nanon_root=%2\nno_anon_password=YES\nwrite_enable=YES\n"
            "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
            "anon_umask=022\nssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
            "force_anon_data_ssl=YES\nrequire_ssl_reuse=NO\nrsa_cert_file=%3\nrsa_private_key_file=%4\n"
            "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\nconnect_from_port_20=NO\n"
            "xferlog_enable=NO\nsyslog_enable=NO\nvsftpd_log_file=%5\n")
            .arg(Port)
            .arg(Path(), certificate, key, Folder.Path(QStringLiteral("vsftpd.log")))
            .toUtf8());
    // vsftpd takes the config file as its only argument and needs no port substitution.
    Start(vsftpd, {config});
}

}  // namespace plovane::test
