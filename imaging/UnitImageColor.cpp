/*
 * A dialog where the user sets red, green, blue and master levels with paired sliders and spin
 * boxes, and previews the source run through the lookup-table rows those levels pick. ModifyColor
 * builds the dialog, calls Fill to set the start values, runs it modally, and on OK replaces the
 * bitmap with the dialog's result. Every slider change rebuilds the whole result image from the
 * source. The constructor must come before Fill, because Fill and Row read the sliders it creates.
 */
#include "imaging/UnitImageColor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "imaging/QelBitmap.h"
#include "imaging/QelPhoto.h"

namespace plovane {

TFormImageColor::TFormImageColor(const QImage& source, const LookupTable& table, QWidget* parent)
    : QDialog(parent), Source(source), Table(table) {
    setObjectName(QStringLiteral("FormImageColor"));
    setWindowTitle(QStringLiteral("Modify Color"));

    auto* grid = new QGridLayout;
    const auto addLevel = [this, grid](int row, const QString& caption, const QString& name, QSlider*& slider,
                                       QSpinBox*& spin) {
        auto* label = new QLabel(caption, this);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("TrackBar") + name);
        slider->setRange(0, 255);
        slider->setTickInterval(32);
        slider->setTickPosition(QSlider::TicksBelow);
        spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("SpinEdit") + name);
        spin->setRange(0, 255);
        label->setBuddy(spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(spin, row, 2);
        // Each pair is linked both ways. Qt's setValue does not emit when the value is unchanged,
        // so the echo stops after one step. Only the slider triggers Recompute, so a spin-box edit
        // reaches it through its slider.
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        connect(slider, &QSlider::valueChanged, this, [this] { Recompute(); });
    };
    addLevel(0, QStringLiteral("Red:"), QStringLiteral("Red"), TrackBarRed, SpinEditRed);
    addLevel(1, QStringLiteral("Green:"), QStringLiteral("Green"), TrackBarGreen, SpinEditGreen);
    addLevel(2, QStringLiteral("Blue:"), QStringLiteral("Blue"), TrackBarBlue, SpinEditBlue);
    addLevel(3, QStringLiteral("Master:"), QStringLiteral("Master"), TrackBarMaster, SpinEditMaster);
    grid->setColumnMinimumWidth(1, 200);

    ImagePreview = new FittedImageView(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(200, 200);
    ImagePreview->SetBackground(palette().color(QPalette::Window));

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    fields->addStretch();
    fields->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(ImagePreview, 0, Qt::AlignTop);
}

// The colour sliders get startValue, clamped by their 0..255 range, and the master slider gets
// 255. The blocked sliders trigger nothing, so the spin boxes are synced by hand afterwards.
void TFormImageColor::Fill(int startValue) {
    {
        // One recomputation for the four start values.
        const QSignalBlocker red(TrackBarRed), green(TrackBarGreen), blue(TrackBarBlue),
            master(TrackBarMaster);
        for (QSlider* level : {TrackBarRed, TrackBarGreen, TrackBarBlue}) level->setValue(startValue);
        TrackBarMaster->setValue(255);
    }
    for (auto [slider, spin] :
         {std::pair{TrackBarRed, SpinEditRed}, std::pair{TrackBarGreen, SpinEditGreen},
          std::pair{TrackBarBlue, SpinEditBlue}, std::pair{TrackBarMaster, SpinEditMaster}}) {
        // Blocked so the spin box does not write back into a slider that already holds this value.
        const QSignalBlocker quiet(spin);
        spin->setValue(slider->value());
    }
    // The single recomputation covering all four start values.
    Recompute();
}

// Scales a level by master / 255, rounded. For example, level 200 with master 128 gives 200 * 128
// / 255 ≈ 100.4, so row 100. The result stays within 0..255.
int TFormImageColor::Row(const QSlider* level) const {
    return int(std::lround(level->value() * TrackBarMaster->value() / 255.0));
}

int TFormImageColor::RowRed() const { return Row(TrackBarRed); }
int TFormImageColor::RowGreen() const { return Row(TrackBarGreen); }
int TFormImageColor::RowBlue() const { return Row(TrackBarBlue); }

// An empty source leaves ResultImage as it was. Otherwise the result is resized to the source's
// size and fully rewritten.
void TFormImageColor::Recompute() {
    if (Source.isNull()) return;
    MakeSameSize(ResultImage, Source);
    ApplyChannelTables(MakePhoto(ResultImage), MakePhoto(Source), Table, RowRed(), RowGreen(), RowBlue());
    ImagePreview->SetImage(ResultImage);
}

bool ModifyColor(QImage& bitmap, const LookupTable& table, int startValue) {
    CheckPictureDimensions(bitmap.width(), bitmap.height());
    TFormImageColor form(bitmap, table);
    form.Fill(startValue);
    // On cancel the bitmap is left untouched.
    if (form.exec() != QDialog::Accepted) return false;
    bitmap = form.Result();
    return true;
}

}  // namespace plovane
