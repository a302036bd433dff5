// dialogs/UnitEditURL.h — TFormEditURL, "Internet Address Editor": one Internet address with a
// scheme chooser that rewrites the address's scheme.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace plovane {

// "(other)" first, then the schemes with their colon: "file:", "ftp:", ... "wais:".
QStringList AddressSchemes();

// The scheme item an address starts with, letter case ignored (the last match in list order);
// "(other)" when none does.
QString SchemeOfAddress(const QString& address);

// The address with its scheme replaced by the item: what follows the first "://" (else ":/", else
// ":", else the whole address) is kept, with "//" before it for file, ftp, gopher, http and https;
// "(other)" leaves the kept part alone.
QString RewriteScheme(const QString& address, const QString& scheme);

class TFormEditURL : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditURL(QWidget* parent = nullptr);
    // The address, blanks trimmed, and the scheme it starts with.
    void Fill(const QString& address);
    // The edited address, blanks trimmed.
    QString Address() const;

    QLineEdit* EditURL;
    QComboBox* ComboBoxScheme;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    void ComboBoxSchemeChange(int index);
};

// Runs the editor on the address; on OK the address becomes the edited one and the result is true.
bool EditAddress(QString& address);

}  // namespace plovane
