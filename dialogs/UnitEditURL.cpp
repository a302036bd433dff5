/*
 * Edits one address in a small modal dialog whose scheme list rewrites the address's scheme.
 * SchemeOfAddress picks the list item the address starts with, and RewriteScheme swaps the scheme
 * when the user makes a choice. Fill shows the trimmed address with its scheme selected, and
 * EditAddress writes the trimmed result back only on OK.
 */
#include "dialogs/UnitEditURL.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/PropertyDialog.h"

namespace plovane {

QStringList AddressSchemes() {
    return {QStringLiteral("(other)"), QStringLiteral("file:"), QStringLiteral("ftp:"),
            QStringLiteral("gopher:"), QStringLiteral("http:"), QStringLiteral("https:"),
            QStringLiteral("mailto:"), QStringLiteral("news:"), QStringLiteral("telnet:"),
            QStringLiteral("wais:")};
}

// Every item is tried, and a later match replaces an earlier one. For example, an address starting
// with "FTP:" selects "ftp:".
QString SchemeOfAddress(const QString& address) {
    QString found = AddressSchemes().first();
    for (const QString& scheme : AddressSchemes())
        if (address.startsWith(scheme, Qt::CaseInsensitive)) found = scheme;
    return found;
}

QString RewriteScheme(const QString& address, const QString& scheme) {
    QString rest = address;
    // Separators are tried in this order, not by position: the first one found anywhere in the
    // address ends the old scheme.
    for (const char* separator : {"://", ":/", ":"}) {
        const int at = address.indexOf(QLatin1String(separator));
        if (at >= 0) {
            rest = address.mid(at + int(qstrlen(separator)));
            break;
        }
    }
    static const QStringList hierarchical = {"file:", "ftp:", "gopher:", "http:", "https:"};
    if (hierarchical.contains(scheme)) rest = QStringLiteral("//") + rest;
    // "(other)" drops the scheme and returns only the kept part, with no "//".
    return scheme == AddressSchemes().first() ? rest : scheme + rest;
}

TFormEditURL::TFormEditURL(QWidget* parent)
    : QDialog(parent),
      EditURL(new QLineEdit(this)),
      ComboBoxScheme(new QComboBox(this)),
      ButtonOK(new QPushButton(QStringLiteral("OK"), this)),
      ButtonCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("FormEditURL"));
    setWindowTitle(QStringLiteral("Internet Address Editor"));
    setModal(true);
    EditURL->setObjectName(QStringLiteral("EditURL"));
    EditURL->setMinimumWidth(320);
    ComboBoxScheme->setObjectName(QStringLiteral("ComboBoxScheme"));
    ComboBoxScheme->addItems(AddressSchemes());
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new SectionHeading(QStringLiteral("URL Address"), this));
    layout->addWidget(EditURL);
    layout->addWidget(new SectionHeading(QStringLiteral("Scheme"), this));
    layout->addWidget(ComboBoxScheme);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only when the user makes a choice, so setting the text in Fill does not
    // rewrite the address.
    connect(ComboBoxScheme, &QComboBox::activated, this, &TFormEditURL::ComboBoxSchemeChange);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEditURL::Fill(const QString& address) {
    EditURL->setText(address.trimmed());
    ComboBoxScheme->setCurrentText(SchemeOfAddress(EditURL->text()));
}

QString TFormEditURL::Address() const { return EditURL->text().trimmed(); }

void TFormEditURL::ComboBoxSchemeChange(int index) {
    EditURL->setText(RewriteScheme(EditURL->text(), ComboBoxScheme->itemText(index)));
}

bool EditAddress(QString& address) {
    // An open modal dialog is preferred as parent, so the editor stays above it.
    TFormEditURL dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                          : QApplication::activeWindow());
    dialog.Fill(address);
    if (dialog.exec() != QDialog::Accepted) return false;
    address = dialog.Address();
    return true;
}

}  // namespace plovane
