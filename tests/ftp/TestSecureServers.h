// tests/ftp/TestSecureServers.h — real secure servers on 127.0.0.1 for one test each, over a
// temporary folder: OpenSSH's sshd serving SFTP (public key login with a key made for the test)
// and vsftpd serving FTP over explicit TLS with a self-signed certificate (anonymous login with
// upload rights below "pub"). Each is stopped with its object; Missing() names what this machine
// lacks to run it.
#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>

#include "support/TestPlaces.h"

namespace plovane::test {

class TestSecureServer {
public:
    virtual ~TestSecureServer();
    TestSecureServer(const TestSecureServer&) = delete;
    TestSecureServer& operator=(const TestSecureServer&) = delete;

    // Empty when the server runs; else why it does not (a program or a right that is missing).
    QString Missing() const { return Why; }
    QString HostName() const { return QStringLiteral("127.0.0.1:%1").arg(Port); }
    // The served folder, as a path on this machine.
    QString Path(const QString& relative = QString()) const { return Folder.Path("root/" + relative); }
    QString Write(const QString& relative, const QByteArray& bytes) const {
        return Folder.Write("root/" + relative, bytes);
    }
    QByteArray Read(const QString& relative) const { return Folder.Read("root/" + relative); }

protected:
    TestSecureServer() = default;
    // Runs `program` with `arguments` and waits until the port takes connections.
    void Start(const QString& program, const QStringList& arguments);
    static int FreePort();
    static bool Run(const QString& program, const QStringList& arguments);

    TempFolder Folder;
    QProcess Process;
    int Port = 0;
    QString Why;
};

// SFTP: log in as the user running the tests with the key it finds in HomeFolder()/.ssh/id_rsa
// (libcurl's default key); the test points HOME there.
class TestSftpServer : public TestSecureServer {
public:
    TestSftpServer();
    QString HomeFolder() const { return Folder.Path(QStringLiteral("home")); }
    static QString User();
};

// FTPS: anonymous, writable folder "pub".
class TestFtpsServer : public TestSecureServer {
public:
    TestFtpsServer();
};

}  // namespace plovane::test
