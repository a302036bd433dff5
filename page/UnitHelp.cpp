/*
 * A help window that stays above the other windows: a web view with Back, Forward and Home buttons
 * above it and a status line below. The constructor wires the buttons to the view's history and
 * refreshes their enabled state on each URL change and each finished load. ShowPage records the
 * home page and navigates to it, and HelpWindow hands out one shared instance, made on first use.
 */
#include "page/UnitHelp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "engine/EmbeddedWB.h"
#include "platform/Application.h"

namespace plovane {

// With no parent given, the window flags make it a top-level window that stays on top.
TFormHelp::TFormHelp(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      WebBrowser(new TEmbeddedWB(this)),
      ButtonBack(new QPushButton(QStringLiteral("&Back"), this)),
      ButtonForward(new QPushButton(QStringLiteral("&Forward"), this)),
      ButtonHome(new QPushButton(QStringLiteral("&Home"), this)),
      StatusBar(new QStatusBar(this)),
      StatusText(new QLabel(StatusBar)) {
    setObjectName(QStringLiteral("FormHelp"));
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    ButtonBack->setObjectName(QStringLiteral("ButtonBack"));
    ButtonForward->setObjectName(QStringLiteral("ButtonForward"));
    ButtonHome->setObjectName(QStringLiteral("ButtonHome"));
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusText->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(StatusText, 1);
    setWindowTitle(ApplicationTitle());
    resize(640, 560);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    // Tab focus only, so clicking a button leaves the keyboard in the page.
    for (QPushButton* button : {ButtonBack, ButtonForward, ButtonHome}) {
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(WebBrowser, 1);
    layout->addWidget(StatusBar);

    QWebEngineView* view = WebBrowser->View();
    connect(ButtonBack, &QPushButton::clicked, view, &QWebEngineView::back);
    connect(ButtonForward, &QPushButton::clicked, view, &QWebEngineView::forward);
    connect(ButtonHome, &QPushButton::clicked, this, [this] { ButtonHomeClick(); });
    connect(WebBrowser, &TEmbeddedWB::StatusTextChange, StatusText, &QLabel::setText);
    connect(view, &QWebEngineView::titleChanged, this, [this](const QString& title) { TitleChange(title); });
    // Both signals refresh the buttons, since the history can change on a URL change and again
    // when a load finishes.
    connect(view, &QWebEngineView::urlChanged, this, [this] { UpdateHistoryButtons(); });
    connect(view, &QWebEngineView::loadFinished, this, [this] { UpdateHistoryButtons(); });
    // Before any page loads the history is empty, so both buttons start disabled.
    UpdateHistoryButtons();
}

bool TFormHelp::ShowPage(const QString& file) {
    // Home is remembered even when the file is missing, so a later Home click tries that path.
    Home = file;
    if (!QFileInfo(file).isFile()) return false;
    WebBrowser->Navigate(file);
    if (isHidden()) show();
    return true;
}

void TFormHelp::ButtonHomeClick() {
    if (!Home.isEmpty()) WebBrowser->Navigate(Home);
}

void TFormHelp::UpdateHistoryButtons() {
    const QWebEngineHistory* history = WebBrowser->View()->history();
    ButtonBack->setEnabled(history->canGoBack());
    ButtonForward->setEnabled(history->canGoForward());
}

void TFormHelp::TitleChange(const QString& title) {
    // A page titled Index gives the application title followed by " - [Index]".
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - [") + title + QLatin1Char(']'));
}

TFormHelp& HelpWindow() {
    // The QPointer turns null once the window is deleted, so a call after that makes a new one.
    static QPointer<TFormHelp> window;
    if (!window) {
        window = new TFormHelp;
        // Without a parent the window would outlive the engine's profile; it goes when the loop ends.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                         &QObject::deleteLater);
    }
    return *window;
}

}  // namespace plovane
