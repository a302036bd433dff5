/*
 * Builds the Preview tab: a size combo box above a scroll area whose panel holds the embedded
 * browser. Each size chosen in the box runs ComboBoxPreviewSizeChange, which either fixes the
 * panel at that size inside the scroll area or lets it fill the viewport. ShowPage hands the page
 * text and its base address to ShowInPreview.
 */
#include "page/PreviewView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/EmbeddedWB.h"
#include "page/QelWebBrowser.h"

namespace plovane {

PreviewView::PreviewView(QWidget* parent)
    : QWidget(parent),
      LabelPreviewSize(new QLabel(QStringLiteral("Preview Size:"), this)),
      ComboBoxPreviewSize(new QComboBox(this)),
      ScrollBoxPreview(new QScrollArea(this)),
      PanelPreview(new QFrame),
      DHTMLPrev(new TEmbeddedWB(PanelPreview)) {
    setObjectName(QStringLiteral("PreviewView"));
    LabelPreviewSize->setObjectName(QStringLiteral("LabelPreviewSize"));
    ComboBoxPreviewSize->setObjectName(QStringLiteral("ComboBoxPreviewSize"));
    ScrollBoxPreview->setObjectName(QStringLiteral("ScrollBox"));
    PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
    DHTMLPrev->setObjectName(QStringLiteral("DHTMLPrev"));

    // Page scripts, plug-ins and downloads stay off, as the browser control starts.
    auto* panelLayout = new QVBoxLayout(PanelPreview);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DHTMLPrev);
    PanelPreview->setFrameShape(QFrame::NoFrame);
    // A panel smaller than the scroll box sits in its middle; a larger one starts at its corner and
    // scrolls.
    ScrollBoxPreview->setAlignment(Qt::AlignCenter);
    ScrollBoxPreview->setWidget(PanelPreview);

    ComboBoxPreviewSize->addItems(PreviewSizes());
    LabelPreviewSize->setBuddy(ComboBoxPreviewSize);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(LabelPreviewSize);
    bar->addWidget(ComboBoxPreviewSize);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(ScrollBoxPreview, 1);

    connect(ComboBoxPreviewSize, &QComboBox::currentTextChanged, this,
            [this] { ComboBoxPreviewSizeChange(); });
    // The combo box starts at its first item, so this change fires currentTextChanged; the direct
    // call after it sets the layout even when no signal fires.
    SetPreviewSize(QStringLiteral("Full Size"));
    ComboBoxPreviewSizeChange();
}

QStringList PreviewView::PreviewSizes() {
    return {QStringLiteral("640x480"), QStringLiteral("800x600"), QStringLiteral("1024x768"),
            QStringLiteral("Full Size")};
}

void PreviewView::ShowPage(const QString& html, const QString& base) { ShowInPreview(DHTMLPrev, html, base); }

void PreviewView::SetPreviewSize(const QString& size) {
    const int index = ComboBoxPreviewSize->findText(size);
    if (index >= 0) ComboBoxPreviewSize->setCurrentIndex(index);
}

void PreviewView::ComboBoxPreviewSizeChange() {
    // "800x600" splits into "800" and "600", a fixed size; "Full Size" holds no 'x' and stays one
    // part.
    const QStringList parts = PreviewSize().split(QLatin1Char('x'));
    const bool fixed = parts.size() == 2;
    if (fixed) {
        // The panel gets the size as its client size; the box around it is shown lowered.
        ScrollBoxPreview->setWidgetResizable(false);
        PanelPreview->setFixedSize(parts.at(0).toInt(), parts.at(1).toInt());
        ScrollBoxPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else {
        // Undoes the fixed size of an earlier choice; without this the panel would keep that size
        // even while resizable.
        PanelPreview->setMinimumSize(0, 0);
        PanelPreview->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        ScrollBoxPreview->setWidgetResizable(true);
        ScrollBoxPreview->setFrameStyle(QFrame::NoFrame);
    }
}

}  // namespace plovane
