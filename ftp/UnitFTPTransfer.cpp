/*
 * Shows a transfer's progress in a small always-on-top dialog: a looping copy animation, a status
 * line, a progress bar and a Terminate button. The transfer sets its 64-bit size with SetMaximum
 * and reports positions through SetProgress; both keep Total and Position and map them onto the
 * bar's range of at most 2^30, while redraws between start and end are throttled. Terminate and
 * Esc both pass through TerminateClick, which sets TerminateRequested and emits Terminated once
 * per showing. Each showing re-enables the button and recentres the window, and closing the window
 * is refused.
 */
#include "ftp/UnitFTPTransfer.h"

#include <QCloseEvent>
#include <QFileIconProvider>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace plovane {

namespace {

// The bar's own range; larger sizes are shown in proportion.
constexpr qint64 BarRange = 1 << 30;

// A page flying from one folder to the other while the dialog shows.
class CopyAnimation : public QWidget {
public:
    // The timer moves Step through 0..23 and wraps; it runs only while the widget is visible,
    // started and stopped by showEvent and hideEvent.
    explicit CopyAnimation(QWidget* parent) : QWidget(parent) {
        setFixedSize(260, 40);
        connect(&Ticks, &QTimer::timeout, this, [this] {
            Step = (Step + 1) % Steps;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { Ticks.start(60); }
    void hideEvent(QHideEvent*) override { Ticks.stop(); }
    void paintEvent(QPaintEvent*) override {
        // One icon provider is built on the first paint and shared by every later paint.
        static const QFileIconProvider provider;
        QPainter painter(this);
        const QIcon folder = provider.icon(QFileIconProvider::Folder);
        const QIcon file = provider.icon(QFileIconProvider::File);
        folder.paint(&painter, QRect(4, 4, 32, 32));
        folder.paint(&painter, QRect(width() - 36, 4, 32, 32));
        // With the fixed width of 260, travel is 160: the page starts at x 40 on step 0 and
        // reaches 200 on step 23, so its 20-pixel icon ends at 220, just short of the right folder
        // at 224.
        const int travel = width() - 2 * 40 - 20;
        const int x = 40 + travel * Step / (Steps - 1);
        // The lift is 0 at both ends and peaks mid-way: on step 11, 2*11/23 - 1 is about -0.04,
        // giving int(9.57) = 9 pixels.
        const int lift = int(10.0 * (1.0 - std::abs(2.0 * Step / (Steps - 1) - 1.0)));
        file.paint(&painter, QRect(x, 12 - lift, 20, 20));
    }

private:
    static constexpr int Steps = 24;
    QTimer Ticks;
    int Step = 0;
};

}  // namespace

TFormFTPTransfer::TFormFTPTransfer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TFormFTPTransfer"));
    Animation = new CopyAnimation(this);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ButtonTerminate = new QPushButton(QStringLiteral("Terminate"), this);
    ButtonTerminate->setObjectName(QStringLiteral("ButtonTerminate"));
    ButtonTerminate->setAutoDefault(false);
    connect(ButtonTerminate, &QPushButton::clicked, this, &TFormFTPTransfer::TerminateClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Animation, 0, Qt::AlignHCenter);
    layout->addWidget(LabelStatus);
    layout->addWidget(ProgressBar);
    layout->addWidget(ButtonTerminate, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Starts with an empty range, so the bar is blank and the label reads 0 of 0.
    SetMaximum(0);
}

void TFormFTPTransfer::SetMaximum(qint64 maximum) {
    // A negative size counts as 0. Capping the bar's range at 2^30 keeps it within int.
    Total = std::max<qint64>(maximum, 0);
    ProgressBar->setRange(0, int(std::min(Total, BarRange)));
    // Redraws with the current position so the bar matches the new range at once.
    SetProgress(Position);
}

void TFormFTPTransfer::SetProgress(qint64 position) {
    Position = position;
    // A transfer reports every block it moves; drawing each one would cost the transfer time, so
    // between its start and its end the dialog is drawn at most every 50 ms.
    constexpr qint64 RedrawMs = 50;
    // Positions at or below 0 and at or past Total always draw, as does the first call, when Shown
    // is not yet started; only positions in between are skipped within 50 ms of the last draw.
    if (position > 0 && position < Total && Shown.isValid() && Shown.elapsed() < RedrawMs) return;
    Shown.start();
    const qint64 range = ProgressBar->maximum();
    // Computed in double so a large product cannot overflow. For example, Total 3 GiB with a range
    // of 2^30 and position 1.5 GiB gives 0.5 x 2^30 = 2^29.
    const qint64 shown =
        Total <= 0 ? 0 : qint64(double(std::clamp<qint64>(position, 0, Total)) / Total * range);
    ProgressBar->setValue(int(shown));
    LabelStatus->setText(StatusText());
}

QString TFormFTPTransfer::StatusText() const {
    return QStringLiteral("Transfered %1 of %2 bytes").arg(Position).arg(Total);
}

void TFormFTPTransfer::TerminateClick() {
    // A second click, or Esc after Terminate, does nothing, so Terminated is emitted only once per
    // showing.
    if (!ButtonTerminate->isEnabled()) return;
    setWindowTitle(QStringLiteral("Terminating Transfer"));
    TerminateRequested = true;
    ButtonTerminate->setEnabled(false);
    emit Terminated();
}

void TFormFTPTransfer::showEvent(QShowEvent* event) {
    // Each showing starts a new transfer, so the button and the flag are re-armed here.
    ButtonTerminate->setEnabled(true);
    TerminateRequested = false;
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormFTPTransfer::closeEvent(QCloseEvent* event) {
    // Only the transfer's end hides the dialog; closing it would leave the transfer unseen.
    event->ignore();
}

// Esc would otherwise close the dialog; it requests termination instead.
void TFormFTPTransfer::reject() { TerminateClick(); }

}  // namespace plovane
