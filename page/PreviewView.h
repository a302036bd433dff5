// page/PreviewView.h — the page window's Preview tab: a size box above a scroll box in which the
// preview browser shows the page at a chosen window size, centred, or filling the tab.
#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace plovane {

class TEmbeddedWB;

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // "640x480", "800x600", "1024x768", "Full Size".
    static QStringList PreviewSizes();

    // Shows the page text with relative addresses resolved against base (see ShowInPreview).
    void ShowPage(const QString& html, const QString& base);

    QString PreviewSize() const { return ComboBoxPreviewSize->currentText(); }
    // One of PreviewSizes(); any other text is ignored.
    void SetPreviewSize(const QString& size);

    TEmbeddedWB* Browser() const { return DHTMLPrev; }
    QFrame* Panel() const { return PanelPreview; }
    QScrollArea* ScrollBox() const { return ScrollBoxPreview; }

private:
    void ComboBoxPreviewSizeChange();

    QLabel* LabelPreviewSize;
    QComboBox* ComboBoxPreviewSize;
    QScrollArea* ScrollBoxPreview;
    QFrame* PanelPreview;
    TEmbeddedWB* DHTMLPrev;
};

}  // namespace plovane
