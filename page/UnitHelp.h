// page/UnitHelp.h — TFormHelp, the help window: a browser with Back, Forward and Home and a status
// bar, above the other windows. One window serves every caller (HelpWindow()).
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QWidget>

namespace plovane {

class TEmbeddedWB;

class TFormHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* parent = nullptr);

    // Remembers the file as the home page; false when it does not exist. Otherwise the browser goes
    // there and the window shows, if it was hidden.
    bool ShowPage(const QString& file);
    QString HomePage() const { return Home; }
    TEmbeddedWB* Browser() const { return WebBrowser; }

private:
    void ButtonHomeClick();
    void UpdateHistoryButtons();
    void TitleChange(const QString& title);

    TEmbeddedWB* WebBrowser;
    QPushButton* ButtonBack;
    QPushButton* ButtonForward;
    QPushButton* ButtonHome;
    QStatusBar* StatusBar;
    QLabel* StatusText;
    QString Home;
};

// The shared help window, made when first asked for; it lives until the application ends.
TFormHelp& HelpWindow();

}  // namespace plovane
