/*
 * Runs the Connect to FTP Site dialog, backed by a site database in Sites.ini with one section per
 * site name and six keys per site, plus the last chosen name in Settings.ini. Choosing or typing a
 * name that matches a section loads its fields; Save writes the fields under that name and Remove
 * erases it, each then refilling the name list. Connect copies the fields into FtpSiteDetails and
 * accepts, and Execute centres the dialog and runs it modally. The chosen name is saved when the
 * dialog is destroyed, whether or not it ended in a connection.
 */
#include "ftp/UnitFTPSite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "platform/Errors.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

const QString SitesFileName = QStringLiteral("Sites.ini");
const QString SettingsFileName = QStringLiteral("Settings.ini");
// The one value of the dialog's stored state. The other fields (the password among them) are
// not kept there: they belong to the site database.
const QString StateSection = QStringLiteral("TFormFTPSite");
const QString SiteNameKey = QStringLiteral("CBSiteName.Text");

// The keys of a site, in the order they are written.
const char* const HostNameKey = "HostName";
const char* const UserNameKey = "UserName";
const char* const PasswordKey = "Password";
const char* const RemotePathKey = "RemotePath";
const char* const LocalPathKey = "LocalPath";
const char* const ProtocolKey = "Protocol";

// The order matches the EditProtocol items, so a protocol's index here is its combo index and
// back.
const FtpProtocol Protocols[] = {FtpProtocol::Ftp, FtpProtocol::Ftps, FtpProtocol::Sftp};

QLineEdit* NewEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

TFormFTPSite::TFormFTPSite(QWidget* parent) : QDialog(parent), Sites(TIniFile::ProgramFile(SitesFileName)) {
    setObjectName(QStringLiteral("TFormFTPSite"));
    setWindowTitle(QStringLiteral("Connect to FTP Site"));

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Settings"));

    auto* siteGroup = new QGroupBox(QStringLiteral(" FTP Site Name "), page);
    CBSiteName = new QComboBox(siteGroup);
    CBSiteName->setObjectName(QStringLiteral("CBSiteName"));
    CBSiteName->setEditable(true);
    // NoInsert keeps typed names out of the list; a name appears there only after it is saved,
    // through FillSiteNames.
    CBSiteName->setInsertPolicy(QComboBox::NoInsert);
    ButtonSave = NewButton("ButtonSave", QStringLiteral("Save"), siteGroup);
    ButtonRemove = NewButton("ButtonRemove", QStringLiteral("Remove"), siteGroup);
    auto* siteRow = new QHBoxLayout(siteGroup);
    siteRow->addWidget(CBSiteName, 1);
    siteRow->addWidget(ButtonSave);
    siteRow->addWidget(ButtonRemove);

    auto* detailsGroup = new QGroupBox(QStringLiteral(" Site Details "), page);
    EditProtocol = new QComboBox(detailsGroup);
    EditProtocol->setObjectName(QStringLiteral("EditProtocol"));
    EditProtocol->addItems({QStringLiteral("FTP (password sent in clear text)"),
                            QStringLiteral("FTPS (FTP over TLS)"), QStringLiteral("SFTP (SSH)")});
    EditHostName = NewEdit("EditHostName", detailsGroup);
    EditUsername = new QComboBox(detailsGroup);
    EditUsername->setObjectName(QStringLiteral("EditUsername"));
    EditUsername->setEditable(true);
    EditUsername->setInsertPolicy(QComboBox::NoInsert);
    // "anonymous" is offered as a choice, but the edit text starts blank.
    EditUsername->addItem(QStringLiteral("anonymous"));
    EditUsername->setEditText(QString());
    EditPassword = NewEdit("EditPassword", detailsGroup);  // shown in clear, as stored
    EditRemote = NewEdit("EditRemote", detailsGroup);
    EditLocal = NewEdit("EditLocal", detailsGroup);
    auto* form = new QFormLayout(detailsGroup);
    form->addRow(QStringLiteral("Connection:"), EditProtocol);
    form->addRow(QStringLiteral("Hostname: (ftp.example.com)"), EditHostName);
    form->addRow(QStringLiteral("Username:"), EditUsername);
    form->addRow(QStringLiteral("Password:"), EditPassword);
    form->addRow(QStringLiteral("Default Remote Path:"), EditRemote);
    form->addRow(QStringLiteral("Default Local Path:"), EditLocal);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(siteGroup);
    pageLayout->addWidget(detailsGroup);

    ButtonConnect = NewButton("ButtonConnect", QStringLiteral("Connect"), this);
    ButtonConnect->setDefault(true);
    // Stays off until a host name is typed; EditHostNameChange keeps it in step.
    ButtonConnect->setEnabled(false);
    ButtonCancel = NewButton("ButtonCancel", QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonConnect);
    buttons->addWidget(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CBSiteName, &QComboBox::editTextChanged, this,
            [this] { RunCommand([this] { CBSiteNameChange(); }); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { RunCommand([this] { ButtonSaveClick(); }); });
    connect(ButtonRemove, &QPushButton::clicked, this,
            [this] { RunCommand([this] { ButtonRemoveClick(); }); });
    connect(EditHostName, &QLineEdit::textChanged, this,
            [this] { RunCommand([this] { EditHostNameChange(); }); });
    connect(ButtonConnect, &QPushButton::clicked, this,
            [this] { RunCommand([this] { ButtonConnectClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Signals are blocked while the list is filled and the remembered name restored, so
    // CBSiteNameChange runs once, explicitly, after both are in place, loading that site's fields
    // if its section still exists.
    const QString remembered = TIniFile::ProgramFile(SettingsFileName).ReadString(StateSection, SiteNameKey);
    {
        const QSignalBlocker quiet(CBSiteName);
        FillSiteNames();
        CBSiteName->setEditText(remembered);
    }
    CBSiteNameChange();
    // Sets Connect's initial state from whatever the load put into the host name.
    EditHostNameChange();
}

TFormFTPSite::~TFormFTPSite() { SaveState(); }

bool TFormFTPSite::Execute() {
    // Centres on the available area of the dialog's screen each time, then returns true when the
    // dialog was accepted, as ButtonConnectClick does.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted;
}

void TFormFTPSite::FillSiteNames() {
    // The typed text is kept across clear(), which would otherwise wipe it, and blocked signals
    // keep CBSiteNameChange from running midway.
    const QString text = CBSiteName->currentText();
    const QSignalBlocker quiet(CBSiteName);
    CBSiteName->clear();
    CBSiteName->addItems(Sites.ReadSections());
    CBSiteName->setEditText(text);
}

// Save needs a non-blank name, and Remove needs an existing section as well. Fields load only for
// an existing site, so typing a new name keeps what is already in them, ready to save under that
// name.
void TFormFTPSite::CBSiteNameChange() {
    const QString site = CBSiteName->currentText();
    ButtonSave->setEnabled(!site.trimmed().isEmpty());
    ButtonRemove->setEnabled(ButtonSave->isEnabled() && Sites.SectionExists(site));
    if (!ButtonRemove->isEnabled()) return;
    EditHostName->setText(Sites.ReadString(site, QLatin1String(HostNameKey)));
    EditUsername->setEditText(Sites.ReadString(site, QLatin1String(UserNameKey)));
    EditPassword->setText(Sites.ReadString(site, QLatin1String(PasswordKey)));
    EditRemote->setText(Sites.ReadString(site, QLatin1String(RemotePathKey)));
    EditLocal->setText(Sites.ReadString(site, QLatin1String(LocalPathKey)));
    // An unknown or absent word reads as Ftp, index 0; FtpProtocolOf returns only members of
    // Protocols, so the search always finds one.
    const FtpProtocol protocol = FtpProtocolOf(Sites.ReadString(site, QLatin1String(ProtocolKey)));
    EditProtocol->setCurrentIndex(
        int(std::find(std::begin(Protocols), std::end(Protocols), protocol) - std::begin(Protocols)));
}

// Writes all six keys, overwriting a section of the same name. Refilling adds a new name to the
// list, and CBSiteNameChange then enables Remove.
void TFormFTPSite::ButtonSaveClick() {
    const QString site = CBSiteName->currentText();
    Sites.WriteString(site, QLatin1String(HostNameKey), EditHostName->text());
    Sites.WriteString(site, QLatin1String(UserNameKey), EditUsername->currentText());
    Sites.WriteString(site, QLatin1String(PasswordKey), EditPassword->text());
    Sites.WriteString(site, QLatin1String(RemotePathKey), EditRemote->text());
    Sites.WriteString(site, QLatin1String(LocalPathKey), EditLocal->text());
    Sites.WriteString(site, QLatin1String(ProtocolKey),
                      FtpProtocolWord(Protocols[EditProtocol->currentIndex()]));
    FillSiteNames();
    CBSiteNameChange();
}

void TFormFTPSite::ButtonRemoveClick() {
    const QString site = CBSiteName->currentText();
    if (!ConfirmYesNo(QStringLiteral("Delete \"%1\" from your FTP site database?").arg(site))) return;
    // The name is then blanked with signals blocked, so the following CBSiteNameChange disables
    // Save and Remove while the fields keep their text.
    Sites.EraseSection(site);
    {
        const QSignalBlocker quiet(CBSiteName);
        CBSiteName->setEditText(QString());
    }
    FillSiteNames();
    CBSiteNameChange();
}

void TFormFTPSite::EditHostNameChange() {
    ButtonConnect->setEnabled(!EditHostName->text().trimmed().isEmpty());
}

void TFormFTPSite::ButtonConnectClick() {
    // Returns without accepting while there is no host name.
    if (!ButtonConnect->isEnabled()) return;
    FtpSiteDetails = {EditHostName->text(), EditUsername->currentText(),
                      EditPassword->text(), EditRemote->text(),
                      EditLocal->text(),    Protocols[EditProtocol->currentIndex()]};
    accept();
}

void TFormFTPSite::SaveState() const {
    TIniFile::ProgramFile(SettingsFileName).WriteString(StateSection, SiteNameKey, CBSiteName->currentText());
}

// Gives the word stored under the Protocol key; Ftp and any value outside the enum give "FTP".
QString FtpProtocolWord(FtpProtocol protocol) {
    switch (protocol) {
        case FtpProtocol::Ftps:
            return QStringLiteral("FTPS");
        case FtpProtocol::Sftp:
            return QStringLiteral("SFTP");
        case FtpProtocol::Ftp:
            break;
    }
    return QStringLiteral("FTP");
}

FtpProtocol FtpProtocolOf(const QString& word) {
    // Trimmed and compared in upper case, so " sftp " reads as Sftp; any other word reads as Ftp.
    const QString upper = word.trimmed().toUpper();
    if (upper == QLatin1String("FTPS")) return FtpProtocol::Ftps;
    if (upper == QLatin1String("SFTP")) return FtpProtocol::Sftp;
    return FtpProtocol::Ftp;
}

}  // namespace plovane
