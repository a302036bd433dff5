/*
 * Builds the "Image Resample" dialog: a filter combo box, OK and Cancel, and a scroll area that
 * previews the resampled picture. A change of filter resamples the kept Source into PreviewImage
 * at NewWidth by NewHeight and shows it. Fill makes sure a first preview exists before the dialog
 * is shown. ResampleImage checks the sizes, calls Fill, runs the dialog modally and copies the
 * preview into the target only when it is accepted.
 */
#include "imaging/UnitResample.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "imaging/QelBitmap.h"
#include "platform/Errors.h"

namespace plovane {

TFormResample::TFormResample(const QImage& source, int newWidth, int newHeight, QWidget* parent)
    : QDialog(parent), Source(source), NewWidth(newWidth), NewHeight(newHeight) {
    setObjectName(QStringLiteral("FormResample"));
    setWindowTitle(QStringLiteral("Image Resample"));

    auto* label = new QLabel(QStringLiteral("Resampling Filter:"), this);
    ComboBoxFilter = new QComboBox(this);
    ComboBoxFilter->setObjectName(QStringLiteral("ComboBoxFilter"));
    // The combo rows must follow the order of the ResampleFilter values, because
    // ComboBoxFilterChange casts the row index straight to ResampleFilter.
    ComboBoxFilter->addItems(ResampleFilterNames());
    label->setBuddy(ComboBoxFilter);

    ScrollBoxPreview = MakeDarkScrollArea(this);
    ScrollBoxPreview->setObjectName(QStringLiteral("ScrollBoxPreview"));
    ImagePreview = new ZoomedImageView;
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ScrollBoxPreview->setWidget(ImagePreview);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(ComboBoxFilter);
    top->addStretch();
    top->addWidget(ButtonOK);
    top->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ScrollBoxPreview, 1);
    resize(560, 440);

    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // This connection is made after addItems, so the row 0 selection that addItems causes builds
    // no preview; Fill covers that case.
    connect(ComboBoxFilter, &QComboBox::currentIndexChanged, this,
            [this] { RunCommand([this] { ComboBoxFilterChange(); }); });
}

// setCurrentIndex to the row that is already current emits no currentIndexChanged signal, so in
// that case the preview has to be built by a direct call.
void TFormResample::Fill() {
    const int lanczos = int(ResampleFilter::Lanczos3);
    if (ComboBoxFilter->currentIndex() == lanczos)
        ComboBoxFilterChange();
    else
        ComboBoxFilter->setCurrentIndex(lanczos);
}

void TFormResample::ComboBoxFilterChange() {
    const int index = ComboBoxFilter->currentIndex();
    // Row -1 means no row is selected (an empty combo), so no resampling is attempted.
    if (index < 0) return;
    PreviewImage = Resample(Source, NewWidth, NewHeight, ResampleFilter(index));
    // A null image from Resample is reported as a lack of memory; the view is then given the null
    // image.
    if (PreviewImage.isNull()) RaiseMessage(QStringLiteral("Not enough memory to resample the picture."));
    ImagePreview->SetImage(PreviewImage);
}

bool ResampleImage(int newWidth, int newHeight, QImage& target, const QImage& source) {
    CheckPictureDimensions(source.width(), source.height());
    CheckPictureDimensions(newWidth, newHeight);
    // The intermediate picture can be larger than both ends: resizing 100 x 4000 to 8000 x 50
    // passes through 8000 x 4000.
    CheckPictureDimensions(newWidth, source.height());  // the picture between the two passes
    TFormResample form(source, newWidth, newHeight);
    form.Fill();
    // Cancel, or an accepted dialog whose preview is null, returns false and leaves the target
    // unchanged.
    if (form.exec() != QDialog::Accepted || form.Preview().isNull()) return false;
    target = form.Preview();
    return true;
}

}  // namespace plovane
