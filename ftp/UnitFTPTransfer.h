// ftp/UnitFTPTransfer.h — the transfer progress dialog: a small window on top of the others with a
// copying animation, a status line, a progress bar and Terminate (also Esc).
#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace plovane {

class TFormFTPTransfer : public QDialog {
    Q_OBJECT
public:
    explicit TFormFTPTransfer(QWidget* parent = nullptr);

    // Sizes and positions are 64-bit; the bar shows them scaled when they exceed its range.
    void SetMaximum(qint64 maximum);
    void SetProgress(qint64 position);
    qint64 Maximum() const { return Total; }
    qint64 Progress() const { return Position; }
    QString StatusText() const;

    bool TerminateRequested = false;
    void TerminateClick();

    QPushButton* ButtonTerminate;

signals:
    void Terminated();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Esc

private:
    QWidget* Animation;
    QLabel* LabelStatus;
    QProgressBar* ProgressBar;
    qint64 Total = 0;
    qint64 Position = 0;
    QElapsedTimer Shown;  // since the bar and the text were last drawn
};

}  // namespace plovane
