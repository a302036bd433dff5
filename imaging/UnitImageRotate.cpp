/*
 * Shows a picture turned by a chosen angle in a live square preview and, on OK, builds the turned
 * picture in its full bounding box over a background colour. The slider, the number box and the
 * 45/90/180 choices all lead to AngleChange, which keeps the three in step and redraws. The
 * direction buttons and the colour text redraw directly. UpdatePreview reuses one square work
 * image whose side is the source's diagonal, while Result allocates a new image sized by
 * RotatedSize. RotateImage checks the sizes, converts the picture to 32 bits and calls Fill before
 * exec, so the colour text and preview start from the given background.
 */
#include "imaging/UnitImageRotate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>

#include "dom/QelColorText.h"
#include "imaging/QelBitmap.h"
#include "imaging/QelPhoto.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"

namespace plovane {
namespace {

// Typed letters appear in upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Only changes case and accepts any text, so the line edit never rejects input.
    // HtmlTextToColor later reads whatever is typed.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Format_RGB32 needs the fourth byte 255; the background pixel carries it like the source's pixels.
quint32 OpaquePixel(const QColor& colour) { return ColorToPixel(colour) | 0xFF000000u; }

// The diagonal, truncated: a 300 x 400 picture gives 500. A square of that side holds the picture
// at any angle when it is turned about its centre. An empty picture gives 0.
int SquareSide(const QImage& picture) { return int(std::hypot(picture.width(), picture.height())); }

}  // namespace

TFormImageRotate::TFormImageRotate(const QImage& source, const QColor& background, QWidget* parent)
    : QDialog(parent), Source(source), StartColour(background) {
    setObjectName(QStringLiteral("FormImageRotate"));
    setWindowTitle(QStringLiteral("Image Rotate"));

    auto* header = new QLabel(QStringLiteral("Rotation Angle"), this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Dark);
    header->setForegroundRole(QPalette::BrightText);
    header->setContentsMargins(6, 3, 6, 3);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    TrackBarAngle = new QSlider(Qt::Horizontal, this);
    TrackBarAngle->setObjectName(QStringLiteral("TrackBarAngle"));
    // The slider and the spin box share the range 0..360, so a value from either always fits the
    // other.
    TrackBarAngle->setRange(0, 360);
    TrackBarAngle->setTickInterval(30);
    TrackBarAngle->setTickPosition(QSlider::TicksBelow);
    SpinEditAngle = new QSpinBox(this);
    SpinEditAngle->setObjectName(QStringLiteral("SpinEditAngle"));
    SpinEditAngle->setRange(0, 360);

    auto* degreesBox = new QGroupBox(QStringLiteral(" Degrees "), this);
    RadioButton45 = new QRadioButton(QStringLiteral("45"), degreesBox);
    RadioButton90 = new QRadioButton(QStringLiteral("90"), degreesBox);
    RadioButton180 = new QRadioButton(QStringLiteral("180"), degreesBox);
    RadioButton45->setObjectName(QStringLiteral("RadioButton45"));
    RadioButton90->setObjectName(QStringLiteral("RadioButton90"));
    RadioButton180->setObjectName(QStringLiteral("RadioButton180"));
    Degrees = new QButtonGroup(this);
    // Checking a button by code does not emit idClicked, so only user clicks reach AngleChange
    // from here.
    Degrees->setExclusive(false);  // "none" must be possible; exclusivity is kept by AngleChange
    Degrees->addButton(RadioButton45, 45);
    Degrees->addButton(RadioButton90, 90);
    Degrees->addButton(RadioButton180, 180);
    auto* degreesLayout = new QHBoxLayout(degreesBox);
    degreesLayout->addWidget(RadioButton45);
    degreesLayout->addWidget(RadioButton90);
    degreesLayout->addWidget(RadioButton180);

    auto* directionBox = new QGroupBox(QStringLiteral(" Direction "), this);
    RadioButtonLeft = new QRadioButton(QStringLiteral("Left"), directionBox);
    RadioButtonRight = new QRadioButton(QStringLiteral("Right"), directionBox);
    RadioButtonLeft->setObjectName(QStringLiteral("RadioButtonLeft"));
    RadioButtonRight->setObjectName(QStringLiteral("RadioButtonRight"));
    RadioButtonRight->setChecked(true);
    auto* directionLayout = new QHBoxLayout(directionBox);
    directionLayout->addWidget(RadioButtonLeft);
    directionLayout->addWidget(RadioButtonRight);

    auto* colourLabel = new QLabel(QStringLiteral("Background Color:"), this);
    EditColor = new QLineEdit(this);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    EditColor->setValidator(new UpperCaseValidator(EditColor));
    EditColor->setMaximumWidth(90);
    colourLabel->setBuddy(EditColor);
    ButtonColor = new QPushButton(QStringLiteral("..."), this);
    ButtonColor->setObjectName(QStringLiteral("ButtonColor"));
    ButtonColor->setFixedWidth(30);

    ImagePreview = new FittedImageView(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(200, 200);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(TrackBarAngle, 1);
    angleRow->addWidget(SpinEditAngle);
    auto* groups = new QHBoxLayout;
    groups->addWidget(degreesBox);
    groups->addWidget(directionBox);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(EditColor);
    colourRow->addWidget(ButtonColor);
    colourRow->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addWidget(header);
    fields->addLayout(angleRow);
    fields->addLayout(groups);
    fields->addLayout(colourRow);
    fields->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    fields->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(ImagePreview, 0, Qt::AlignTop);

    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TrackBarAngle, &QSlider::valueChanged, this, [this](int value) { AngleChange(value); });
    connect(SpinEditAngle, &QSpinBox::valueChanged, this, [this](int value) { AngleChange(value); });
    connect(Degrees, &QButtonGroup::idClicked, this, [this](int degrees) { AngleChange(degrees); });
    // Left and Right share one parent and are auto-exclusive, so switching to Left also toggles
    // Right. This one signal therefore covers both directions.
    connect(RadioButtonRight, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    connect(EditColor, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    // The chooser opens from the current colour text, and the result is written back as upper-case
    // text.
    connect(ButtonColor, &QPushButton::clicked, this, [this] { RunCommand([this] { ButtonColorClick(); }); });
}

// The constructor leaves the colour text empty, so this must run before the dialog is shown.
// Setting the text also fires textChanged, which redraws once before the explicit call.
void TFormImageRotate::Fill() {
    EditColor->setText(ColorToHtmlText(StartColour).toUpper());
    UpdatePreview();
}

void TFormImageRotate::AngleChange(int degrees) {
    // The slider, the number box and the choices follow one another without echoes.
    const QSignalBlocker blockSlider(TrackBarAngle);
    // Without the blockers, setValue would emit valueChanged and re-enter this method from the
    // other control.
    const QSignalBlocker blockSpin(SpinEditAngle);
    TrackBarAngle->setValue(degrees);
    SpinEditAngle->setValue(degrees);
    // Each button is checked only if its id equals the angle. For example, 90 checks the 90 button
    // and clears 45 and 180, while 100 leaves all three cleared, which the non-exclusive group
    // allows.
    for (QAbstractButton* button : Degrees->buttons()) button->setChecked(Degrees->id(button) == degrees);
    UpdatePreview();
}

void TFormImageRotate::ButtonColorClick() {
    const auto chosen = CurrentPrompter().ChooseColor(HtmlTextToColor(EditColor->text()));
    if (!chosen) return;
    EditColor->setText(ColorToHtmlText(*chosen).toUpper());
    UpdatePreview();
}

QColor TFormImageRotate::BackgroundColour() const { return HtmlTextToColor(EditColor->text()); }

double TFormImageRotate::Angle() const {
    // Degrees to radians: 90 gives about 1.5708, and with Left checked about -1.5708. The slider,
    // not the spin box, is read; AngleChange keeps the two equal.
    const double angle = TrackBarAngle->value() * M_PI / 180;
    return RadioButtonLeft->isChecked() ? -angle : angle;
}

void TFormImageRotate::UpdatePreview() {
    const QColor colour = BackgroundColour();
    ImagePreview->SetBackground(colour);
    const int side = SquareSide(Source);
    // An empty source gives side 0. The background is still applied, but nothing is drawn.
    if (side <= 0) return;
    ImagePreview->SetImage(QImage());  // so that the work picture is written without a copy
    // The work image is reallocated only when the side changes, which happens only when the source
    // changes. Repeated angle and colour changes therefore reuse the same memory.
    if (Work.width() != side || Work.height() != side) Work = QImage(side, side, QImage::Format_RGB32);
    RotatePhoto(MakePhoto(Work), MakePhoto(Source), OpaquePixel(colour), Angle(), 1);
    ImagePreview->SetImage(Work);
}

QImage TFormImageRotate::Result() {
    // Unlike the preview, the result is sized to the bounding box of the turned picture, not the
    // diagonal square. A null image comes back when the size is empty or allocation fails.
    QImage result(RotatedSize(Source, Angle(), 1), QImage::Format_RGB32);
    if (result.isNull()) return result;
    RotatePhoto(MakePhoto(result), MakePhoto(Source), OpaquePixel(BackgroundColour()), Angle(), 1);
    return result;
}

bool RotateImage(QImage& bitmap, const QColor& background) {
    // The source is checked first, then the square the preview will allocate, because its side is
    // larger than either dimension.
    CheckPictureDimensions(bitmap.width(), bitmap.height());
    const int side = SquareSide(bitmap);
    CheckPictureDimensions(side, side);
    // The dialog always works on a 32-bit copy, so the caller's bitmap is untouched until OK.
    TFormImageRotate form(bitmap.convertToFormat(QImage::Format_RGB32), background);
    form.Fill();
    if (form.exec() != QDialog::Accepted) return false;
    const QImage result = form.Result();
    if (result.isNull()) RaiseMessage(QStringLiteral("Not enough memory to rotate the picture."));
    // Assigned only on OK; on Cancel the function returns false and leaves the bitmap as it was.
    bitmap = result;
    return true;
}

}  // namespace plovane
