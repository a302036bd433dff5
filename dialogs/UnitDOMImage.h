// dialogs/UnitDOMImage.h — TFormDOMImage, "Image Properties": an IMG element's source, alternative
// text, size, spacing, border, alignment and the client-side map it uses, with a preview of the
// picture and the buttons that create, edit and delete the document's maps.
#pragma once
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "dialogs/PropertyDialog.h"

namespace plovane {

// The preview box of a picture in a panel's client area: the full width for a picture at least as
// wide as high, else the full height, the other side in proportion (truncated); centred. An empty
// rectangle for a picture without pixels.
QRect FitPreviewBox(const QSize& picture, const QSize& client);

// The map name a useMap value names: what follows its first "#", the whole value without one.
QString MapNameOfUseMap(const QString& useMap);

class TFormDOMImage : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMImage(DomRef image, QWidget* parent = nullptr);
    void Fill() override;   // the fields, then the picture fetched from the engine's full address
    void Apply() override;  // src, alt, size, hspace, vspace, border, useMap, align

    // The picture shown; empty when its source could not be had.
    const QImage& Picture() const { return Bitmap; }
    // Loads the picture from a local file; any failure leaves it empty. Then fits the preview and
    // shows the source size.
    void LoadPicture(const QString& fileName);
    void FillMapList();
    void UpdateMapButtons();
    void ButtonEditMapClick();
    void ButtonDeleteMapClick();
    void ButtonResetSizeClick();
    void ButtonSourceClick();
    // The preview box inside its panel (0 x 0 with "Not Avaliable" when there is no picture).
    QWidget* PreviewBox() const { return ImagePreview; }

    QLineEdit* EditSource;
    QPushButton* ButtonSource;
    QLineEdit* EditAlt;
    QLineEdit* EditSourceWidth;
    QLineEdit* EditSourceHeight;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QPushButton* ButtonResetSize;
    QLineEdit* EditHSpace;
    QLineEdit* EditVSpace;
    QSpinBox* SpinEditBorder;
    QComboBox* ComboBoxUseMap;
    QPushButton* ButtonEditMap;
    QPushButton* ButtonDeleteMap;
    QComboBox* ComboBoxAlign;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitPreview();

    DomRef Image;
    DomRef Document;
    QImage Bitmap;
    QWidget* PanelPreview;
    QWidget* ImagePreview;
};

// Runs the dialog on the image; true for OK.
bool EditImageProperties(const DomRef& image);

}  // namespace plovane
