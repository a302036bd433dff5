/*
 * Tests the FTP site dialog through its widgets and the files it keeps. Site details live as
 * sections of a Sites.ini in the program folder, or in the data folder when that folder is
 * read-only. The trimmed text of the site-name box decides which buttons are enabled, and typing
 * an existing name fills the fields. Save and Remove edit the file, and Connect copies the fields
 * into FtpSiteDetails. The fixture gives each test its own file places and a scripted prompter,
 * and a test writes the sites file before it constructs the dialog, whose name box then lists that
 * file's sections.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ftp/UnitFTPSite.h"
#include "platform/IniFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// Home has every key, with an empty password, and Work has only a host name, so the tests can
// check both a full fill and the blanking of keys a section lacks.
const QByteArray HomeSite =
    "[Home]\nHostName=ftp.home.example\nUserName=me\nPassword=\nRemotePath=/www\nLocalPath=/tmp/site\n\n"
    "[Work]\nHostName=ftp.work.example\n\n";

class FtpSiteDialogTest : public ::testing::Test {
protected:
    // The path is under the scoped program folder, so each test starts without a sites file of its
    // own.
    QString SitesFile() const { return Places.Places().programFolder + QStringLiteral("/Sites.ini"); }
    void WriteSites(const QByteArray& text) const {
        QFile file(SitesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Clearing first and then typing key by key makes the dialog react to each edit as it would to
    // a user, and leaves exactly the given name in the box.
    static void TypeSiteName(TFormFTPSite& dialog, const QString& name) {
        dialog.CBSiteName->lineEdit()->clear();
        QTest::keyClicks(dialog.CBSiteName->lineEdit(), name);
    }
    // Every field gets a value built from the marker: "w" gives host w.example, user w-user,
    // password "w-pass " with a trailing space, remote /w and local /local/w. The trailing space
    // shows whether passwords are trimmed and how they are quoted on save.
    static void FillFields(TFormFTPSite& dialog, const QString& marker) {
        dialog.EditHostName->setText(marker + QStringLiteral(".example"));
        dialog.EditUsername->setEditText(marker + QStringLiteral("-user"));
        dialog.EditPassword->setText(marker + QStringLiteral("-pass "));
        dialog.EditRemote->setText(QStringLiteral("/") + marker);
        dialog.EditLocal->setText(QStringLiteral("/local/") + marker);
    }

    // Places redirects the program and data folders, and Prompter answers yes/no questions from
    // its YesNo script and records the texts it was asked.
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
};

// Save needs a name that is not blank after trimming. Remove needs the name as typed to match a
// section exactly, so "Home " enables Save but not Remove. Connect starts disabled because no host
// name is filled in.
TEST_F(FtpSiteDialogTest, ButtonsFollowTheTrimmedNameAndTheFile) {
    WriteSites(HomeSite);
    TFormFTPSite dialog;
    dialog.show();
    EXPECT_EQ(dialog.CBSiteName->count(), 2);
    EXPECT_FALSE(dialog.ButtonConnect->isEnabled());

    struct Case {
        const char* name;
        bool save;
        bool remove;
    };
    // Each case gives the typed name with the expected Save and Remove states.
    for (const Case& c : {Case{"   ", false, false}, Case{"New site", true, false}, Case{"Home", true, true},
                          Case{"Home ", true, false}}) {
        TypeSiteName(dialog, QString::fromUtf8(c.name));
        EXPECT_EQ(dialog.ButtonSave->isEnabled(), c.save) << c.name;
        EXPECT_EQ(dialog.ButtonRemove->isEnabled(), c.remove) << c.name;
    }
}

// Picking a known site overwrites fields the user already typed, while an unknown name leaves them
// as they are.
TEST_F(FtpSiteDialogTest, AnExistingNameFillsEveryFieldAnUnknownOneKeepsThem) {
    WriteSites(HomeSite);
    TFormFTPSite dialog;
    dialog.show();
    FillFields(dialog, QStringLiteral("typed"));

    TypeSiteName(dialog, QStringLiteral("Home"));
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("ftp.home.example"));
    EXPECT_EQ(dialog.EditUsername->currentText(), QStringLiteral("me"));
    EXPECT_EQ(dialog.EditPassword->text(), QString());  // an empty password is filled in too
    EXPECT_EQ(dialog.EditRemote->text(), QStringLiteral("/www"));
    EXPECT_EQ(dialog.EditLocal->text(), QStringLiteral("/tmp/site"));

    // A section with missing keys empties the fields it lacks.
    TypeSiteName(dialog, QStringLiteral("Work"));
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("ftp.work.example"));
    EXPECT_EQ(dialog.EditRemote->text(), QString());

    // These values must survive the switch to a name with no section.
    FillFields(dialog, QStringLiteral("kept"));
    TypeSiteName(dialog, QStringLiteral("Nowhere"));
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("kept.example"));
    EXPECT_EQ(dialog.EditPassword->text(), QStringLiteral("kept-pass "));
}

// A save writes a fixed key order, quotes the password because of its trailing space, adds
// Protocol=FTP by default and keeps the untrimmed section name "Work  ".
TEST_F(FtpSiteDialogTest, SaveWritesTheKeysInOrderUnderTheUntrimmedNameForItsOwnerOnly) {
    TFormFTPSite dialog;
    dialog.show();
    TypeSiteName(dialog, QStringLiteral("Work  "));
    FillFields(dialog, QStringLiteral("w"));
    QTest::mouseClick(dialog.ButtonSave, Qt::LeftButton);

    QFile file(SitesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        file.readAll(),
        QByteArray("[Work  ]\nHostName=w.example\nUserName=w-user\nPassword=\"w-pass \"\nRemotePath=/w\n"
                   "LocalPath=/local/w\nProtocol=FTP\n\n"));
    // No group or other read or write bit may be set, so only the owner can read the saved
    // password.
    EXPECT_EQ(
        file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    EXPECT_TRUE(dialog.ButtonRemove->isEnabled());
    // Index 0 shows the new name became an entry of the box, the only one there.
    EXPECT_EQ(dialog.CBSiteName->findText(QStringLiteral("Work  ")), 0);

    // Saving again overwrites key by key and keeps a single section.
    dialog.EditHostName->setText(QStringLiteral("other.example"));
    // As the Connect check below shows, index 2 of the protocol box is FtpProtocol::Sftp.
    dialog.EditProtocol->setCurrentIndex(2);
    QTest::mouseClick(dialog.ButtonSave, Qt::LeftButton);
    EXPECT_EQ(dialog.CBSiteName->count(), 1);
    // A fresh dialog reads the file again, so these checks prove the second save reached the disk.
    TFormFTPSite reread;
    TypeSiteName(reread, QStringLiteral("Work  "));
    EXPECT_EQ(reread.EditHostName->text(), QStringLiteral("other.example"));
    EXPECT_EQ(reread.EditProtocol->currentIndex(), 2);
    QTest::mouseClick(reread.ButtonConnect, Qt::LeftButton);
    EXPECT_EQ(reread.FtpSiteDetails.Protocol, FtpProtocol::Sftp);
}

// A section without a Protocol key, or with a value the dialog does not know, resets the protocol
// box to index 0. Index 1 is chosen before each name so that the reset shows.
TEST_F(FtpSiteDialogTest, ASiteWrittenBeforeSecureConnectionsReadsAsPlainFtp) {
    // The folder is created here because this test opens the file itself. The text also has no
    // blank line between its sections.
    QDir().mkpath(QFileInfo(SitesFile()).absolutePath());
    QFile file(SitesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Old]\nHostName=old.example\n[Odd]\nHostName=odd.example\nProtocol=gopher\n");
    file.close();
    TFormFTPSite dialog;
    dialog.EditProtocol->setCurrentIndex(1);
    for (const char* site : {"Old", "Odd"}) {
        TypeSiteName(dialog, QString::fromLatin1(site));
        EXPECT_EQ(dialog.EditProtocol->currentIndex(), 0) << site;
        dialog.EditProtocol->setCurrentIndex(1);
    }
}

// With the program folder read-only, both saves must land in the data folder and still be listed
// and readable.
TEST_F(FtpSiteDialogTest, AReadOnlyProgramFolderKeepsTheSitesInTheDataFolder) {
    const test::ScopedReadOnly readOnly(Places.Places().programFolder);
    TFormFTPSite dialog;
    dialog.show();
    for (const QString& site : {QStringLiteral("First"), QStringLiteral("Second")}) {
        TypeSiteName(dialog, site);
        FillFields(dialog, site);
        QTest::mouseClick(dialog.ButtonSave, Qt::LeftButton);
        EXPECT_TRUE(dialog.ButtonRemove->isEnabled()) << site.toStdString();  // read back from its new home
    }
    EXPECT_FALSE(QFile::exists(SitesFile()));
    EXPECT_EQ(dialog.CBSiteName->count(), 2);
    TypeSiteName(dialog, QStringLiteral("First"));
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("First.example"));
}

// The scripted prompter declines the first removal and accepts the second.
TEST_F(FtpSiteDialogTest, RemoveAsksThenEmptiesTheNameAndKeepsTheDetails) {
    WriteSites(HomeSite);
    TFormFTPSite dialog;
    dialog.show();
    TypeSiteName(dialog, QStringLiteral("Home"));

    Prompter->YesNo = {false, true};
    QTest::mouseClick(dialog.ButtonRemove, Qt::LeftButton);
    EXPECT_EQ(dialog.CBSiteName->currentText(), QStringLiteral("Home"));
    EXPECT_EQ(dialog.CBSiteName->count(), 2);

    QTest::mouseClick(dialog.ButtonRemove, Qt::LeftButton);
    // The same question is asked for both clicks, naming the site in quotes.
    EXPECT_EQ(Prompter->Texts("yesno"),
              QStringList(2, QStringLiteral("Delete \"Home\" from your FTP site database?")));
    // An accepted removal empties the name, so Save and Remove turn off. The count drops from 2 to
    // 1, but the fields keep Home's details.
    EXPECT_EQ(dialog.CBSiteName->currentText(), QString());
    EXPECT_EQ(dialog.CBSiteName->count(), 1);
    EXPECT_FALSE(dialog.ButtonSave->isEnabled());
    EXPECT_FALSE(dialog.ButtonRemove->isEnabled());
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("ftp.home.example"));
    EXPECT_EQ(dialog.EditRemote->text(), QStringLiteral("/www"));
}

// Connect depends only on a host name that is not blank after trimming. It accepts the dialog and
// copies each field unchanged, including the password's trailing space.
TEST_F(FtpSiteDialogTest, ConnectNeedsAHostNameAndHandsOverTheFieldsAsShown) {
    TFormFTPSite dialog;
    dialog.show();
    dialog.EditHostName->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.ButtonConnect->isEnabled());
    FillFields(dialog, QStringLiteral("unsaved"));
    ASSERT_TRUE(dialog.ButtonConnect->isEnabled());  // no site name needed

    QTest::mouseClick(dialog.ButtonConnect, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FtpSiteDetails.HostName, QStringLiteral("unsaved.example"));
    EXPECT_EQ(dialog.FtpSiteDetails.UserName, QStringLiteral("unsaved-user"));
    EXPECT_EQ(dialog.FtpSiteDetails.Password, QStringLiteral("unsaved-pass "));
    EXPECT_EQ(dialog.FtpSiteDetails.RemotePath, QStringLiteral("/unsaved"));
    EXPECT_EQ(dialog.FtpSiteDetails.LocalPath, QStringLiteral("/local/unsaved"));

    // Cancel leaves the details of the last Connect.
    dialog.show();
    dialog.EditHostName->setText(QStringLiteral("changed.example"));
    QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.FtpSiteDetails.HostName, QStringLiteral("unsaved.example"));
}

// The inner block ends the first dialog before the settings are read. Settings.ini then holds one
// section named after the form, with one key for the name box. A new dialog restores the name and
// fills the fields, which enables Remove and Connect.
TEST_F(FtpSiteDialogTest, TheLastSiteNameComesBackAndFillsTheFields) {
    WriteSites(HomeSite);
    {
        TFormFTPSite dialog;
        TypeSiteName(dialog, QStringLiteral("Home"));
    }
    const TIniFile settings(Places.Places().programFolder + QStringLiteral("/Settings.ini"));
    EXPECT_EQ(settings.ReadSections(), QStringList{QStringLiteral("TFormFTPSite")});
    EXPECT_EQ(settings.ReadSection(QStringLiteral("TFormFTPSite")),
              QStringList{QStringLiteral("CBSiteName.Text")});
    EXPECT_EQ(settings.ReadString(QStringLiteral("TFormFTPSite"), QStringLiteral("CBSiteName.Text")),
              QStringLiteral("Home"));

    TFormFTPSite next;
    EXPECT_EQ(next.CBSiteName->currentText(), QStringLiteral("Home"));
    EXPECT_EQ(next.EditHostName->text(), QStringLiteral("ftp.home.example"));
    EXPECT_TRUE(next.ButtonRemove->isEnabled());
    EXPECT_TRUE(next.ButtonConnect->isEnabled());
}

// Lines before any section, binary junk, lines without '=' and bracket lines that never close are
// all skipped, so only Good is listed. A value is split at its first '=', so the host name keeps
// "h=1".
TEST_F(FtpSiteDialogTest, AMangledFileGivesItsReadableSections) {
    WriteSites(QByteArray("Orphan=1\n\x01\xff\xfe garbage\n[Good]\nno equals sign\nHostName=h=1\n[\n[Bad\n"));
    TFormFTPSite dialog;
    EXPECT_EQ(dialog.CBSiteName->count(), 1);
    TypeSiteName(dialog, QStringLiteral("Good"));
    EXPECT_EQ(dialog.EditHostName->text(), QStringLiteral("h=1"));
}

}  // namespace
}  // namespace plovane
