/*
 * Runs FtpSession against real local servers, OpenSSH's sshd for SFTP and vsftpd for FTPS, and
 * checks how an unknown host key or certificate is asked about, stored and trusted on later
 * connections, plus remote operations over each protocol. A fixture template holds the server, the
 * scoped file places and prompter, a temporary local folder, an observer and a session wired to
 * that observer. Each test queues yes/no answers before connecting and counts the questions
 * through the prompter's recorded texts. A test is skipped when its server reports something
 * missing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSecureServers.h"
#include "ftp/UnitFTPClient.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// What the session logs, and its remote list.
struct LogObserver : FtpSessionObserver {
    // Only the log and the remote names are kept; every other callback does nothing.
    void ShowStatus(const QString&) override {}
    void AppendLog(const QString& line) override { Log << line; }
    void ShowBytePanels(const QString&, const QString&) override {}
    void EnableControls(bool, bool) override {}
    void ShowTransfer(const QString&, qint64) override {}
    void SetTransferProgress(qint64) override {}
    void HideTransfer() override {}
    void RemoteListChanged(const QString&, const QVector<FtpEntry>& entries) override {
        // Names is rebuilt on each listing, folders get a trailing "/" and the list is sorted, so
        // expectations do not depend on the server's listing order.
        Names.clear();
        for (const FtpEntry& entry : entries) Names << entry.Name + (entry.IsDirectory ? "/" : "");
        Names.sort();
    }
    void LocalFolderChanged() override {}
    QStringList Log;
    QStringList Names;
};

// A secure server of type `Server` with the session that talks to it; the known-hosts files live in
// the test's own data folder.
template <class Server>
class SecureSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Missing() is non-empty when the server could not be started, and the skip keeps the test
        // body from running against nothing.
        if (!Server_.Missing().isEmpty()) GTEST_SKIP() << Server_.Missing().toStdString();
        Session.SetLocalFolder(Local.Root());
    }

    // Connects and says which questions were asked.
    bool ConnectAnswering(const FtpSiteDetails& site, std::initializer_list<bool> answers) {
        // Answers are appended in order, so a connect with an empty list must be asked nothing to
        // succeed.
        for (const bool answer : answers) Prompter->YesNo.push_back(answer);
        return Session.ConnectToSite(site);
    }

    Server Server_;
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
    test::TempFolder Local;
    // Observer is declared before Session so it is constructed before the session receives its
    // address and destroyed after the session.
    LogObserver Observer;
    FtpSession Session{&Observer};
};

class SftpSessionTest : public SecureSessionTest<test::TestSftpServer> {
protected:
    void SetUp() override {
        SecureSessionTest::SetUp();
        // A skip in the base SetUp only marks the test, so this return keeps HOME and the server
        // folder untouched.
        if (IsSkipped()) return;
        // libcurl logs in with the key it finds in the home folder.
        Home = qgetenv("HOME");
        // HOME is saved first and restored in TearDown only when it was set.
        qputenv("HOME", Server_.HomeFolder().toLocal8Bit());
        // One file and one folder, listed as "a.txt" and "sub/".
        Server_.Write("a.txt", "hello");
        QDir().mkpath(Server_.Path("sub"));
    }
    void TearDown() override {
        if (!Home.isNull()) qputenv("HOME", Home);
    }
    FtpSiteDetails Site() const {
        // Host and port, the current user, no password, the served folder's path on this machine
        // and the SFTP protocol.
        return {Server_.HostName(), test::TestSftpServer::User(), QString(), Server_.Path(), QString(),
                FtpProtocol::Sftp};
    }
    QByteArray Home;
};

TEST_F(SftpSessionTest, AnUnknownHostKeyIsAskedAboutOnceAndRemembered) {
    // Declined: no connection, nothing stored.
    EXPECT_FALSE(ConnectAnswering(Site(), {false}));
    ASSERT_EQ(Prompter->Texts("yesno").size(), 1);
    EXPECT_TRUE(Prompter->Texts("yesno")[0].contains("Key type: ssh-ed25519\nFingerprint: SHA256:"))
        << Prompter->Texts("yesno")[0].toStdString();
    // A declined key leaves no known-hosts file behind.
    EXPECT_FALSE(QFile::exists(FtpSession::KnownHostsFile()));
    EXPECT_FALSE(Session.Connected());

    // Accepted: stored in OpenSSH's form and connected; the next connection asks nothing.
    ASSERT_TRUE(ConnectAnswering(Site(), {true}));
    QFile known(FtpSession::KnownHostsFile());
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    EXPECT_TRUE(known.readAll().startsWith(
        QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 AAAA").arg(Server_.HostName().section(':', 1)).toUtf8()));
    EXPECT_EQ(Observer.Names, QStringList({"a.txt", "sub/"}));
    Session.Disconnect();
    ASSERT_TRUE(ConnectAnswering(Site(), {}));
    // Decline plus accept asked twice; the third connection asks nothing, so the count stays at 2.
    EXPECT_EQ(Prompter->Texts("yesno").size(), 2);
}

TEST_F(SftpSessionTest, RemoteOperationsAndTransfersWorkOverSsh) {
    ASSERT_TRUE(ConnectAnswering(Site(), {true}));
    // 300 KiB of carriage returns under a name with a space: any line-ending conversion would
    // change the bytes the server gets.
    Local.Write("up load.bin", QByteArray(300 * 1024, '\r'));
    EXPECT_TRUE(Session.UploadFile("up load.bin", 300 * 1024));
    EXPECT_EQ(Server_.Read("up load.bin"), QByteArray(300 * 1024, '\r'));
    EXPECT_TRUE(Session.DownloadFile("a.txt", 5));
    EXPECT_EQ(Local.Read("a.txt"), QByteArray("hello"));

    // A name with a space and double quotes checks the quoting of remote paths.
    EXPECT_TRUE(Session.MakeDirectory("new \"dir\""));
    EXPECT_TRUE(QFileInfo(Server_.Path("new \"dir\"")).isDir());
    EXPECT_TRUE(Session.RenameEntry("a.txt", "sub/b.txt"));
    EXPECT_EQ(Server_.Read("sub/b.txt"), QByteArray("hello"));
    EXPECT_TRUE(Session.ChangeDirectory("sub"));
    // Changing directory refreshes the listing, so Names shows the moved file alone.
    EXPECT_EQ(Observer.Names, QStringList{"b.txt"});
    EXPECT_TRUE(Session.DeleteFile("b.txt"));
    EXPECT_TRUE(Session.ChangeToParent());
    EXPECT_TRUE(Session.RemoveDirectory("sub"));
    EXPECT_FALSE(QFileInfo::exists(Server_.Path("sub")));
    // A refusal keeps the session and says why.
    EXPECT_FALSE(Session.ChangeDirectory("missing", FtpSession::RefreshAfter::OnSuccess));
    EXPECT_FALSE(Session.RemoveDirectory("missing"));
    EXPECT_TRUE(Session.Connected());
    EXPECT_TRUE(Session.RefreshRemoteList());
    EXPECT_EQ(Observer.Names, QStringList({"new \"dir\"/", "up load.bin"}));
}

class FtpsSessionTest : public SecureSessionTest<test::TestFtpsServer> {
protected:
    FtpSiteDetails Site() const {
        // No user means an anonymous login; the session starts in "/pub", the upload folder.
        return {Server_.HostName(), QString(), QString(), "/pub", QString(), FtpProtocol::Ftps};
    }
};

TEST_F(FtpsSessionTest, ASelfSignedCertificateIsAskedAboutThenItsKeyIsPinned) {
    Server_.Write("pub/a.txt", "hello");
    EXPECT_FALSE(ConnectAnswering(Site(), {false}));
    ASSERT_EQ(Prompter->Texts("yesno").size(), 1);
    // "Issued to" is the CN that the test server's openssl certificate carries.
    EXPECT_TRUE(Prompter->Texts("yesno")[0].contains("Issued to: 127.0.0.1\nPublic key fingerprint: SHA256:"))
        << Prompter->Texts("yesno")[0].toStdString();
    EXPECT_FALSE(Session.Connected());

    ASSERT_TRUE(ConnectAnswering(Site(), {true}));
    EXPECT_EQ(Observer.Names, QStringList{"a.txt"});
    Local.Write("up.txt", "over tls");
    EXPECT_TRUE(Session.UploadFile("up.txt", 8));
    // The upload lands in "pub" because the session works there.
    EXPECT_EQ(Server_.Read("pub/up.txt"), QByteArray("over tls"));
    EXPECT_TRUE(Session.DownloadFile("a.txt", 5));
    EXPECT_EQ(Local.Read("a.txt"), QByteArray("hello"));
    Session.Disconnect();

    ASSERT_TRUE(ConnectAnswering(Site(), {}));
    EXPECT_EQ(Prompter->Texts("yesno").size(), 2);
}

TEST_F(FtpsSessionTest, APinnedKeyThatNoLongerMatchesRefusesTheServer) {
    // The folder must exist before QFile can create the file in it.
    QDir().mkpath(QFileInfo(FtpSession::KnownCertificatesFile()).absolutePath());
    QFile known(FtpSession::KnownCertificatesFile());
    ASSERT_TRUE(known.open(QIODevice::WriteOnly));
    // A pin for this host and port written before any connection; because it does not match the
    // server's key, the connect fails without a question and only the information message shows.
    known.write(QStringLiteral("[127.0.0.1]:%1 sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=\n")
                    .arg(Server_.HostName().section(':', 1))
                    .toUtf8());
    known.close();
    EXPECT_FALSE(ConnectAnswering(Site(), {}));
    EXPECT_TRUE(Prompter->Texts("yesno").isEmpty());
    EXPECT_EQ(Prompter->Texts("information"),
              QStringList{"Unable to connect to FTP site. Please check your settings."});
}

}  // namespace
}  // namespace plovane
