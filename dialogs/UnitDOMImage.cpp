/*
 * Edits an image element's properties and manages the document's client-side maps from the same
 * dialog. Fill copies the element into the fields and loads a preview, fetching a web picture
 * through the download cache. Apply writes the fields back as properties or attributes. The
 * preview box paints the dialog's Bitmap by reference, so each load only refits the box. The Use
 * Map combo lists the document's MAP elements, and its buttons create, edit or delete the named
 * map and then refill the list.
 */
#include "dialogs/UnitDOMImage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/UnitDOMMap.h"
#include "dom/QelDOMTools.h"
#include "imaging/QelBitmap.h"
#include "imaging/UnitPicturePreview.h"
#include "page/PageFiles.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"
#include "web/UnitDownload.h"

namespace plovane {

namespace {

const char* const kNotAvailable = "Not Avaliable";

// The panel around the preview box; it names the missing picture while the box is empty.
class PreviewPanel : public QFrame {
public:
    explicit PreviewPanel(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("PanelPreview"));
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setFixedSize(150, 150);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        // While there is no picture the box is sized 0 x 0, and the panel draws its notice in its
        // place.
        const QWidget* box = findChild<QWidget*>(QStringLiteral("ImagePreview"));
        if (box && !box->size().isEmpty()) return;
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter, QString::fromLatin1(kNotAvailable));
    }
};

// The picture stretched to the box; a click opens the picture preview.
class PreviewBoxWidget : public QWidget {
public:
    // Picture refers to the dialog's Bitmap, so reloading Bitmap changes what is painted, and the
    // widget must not outlive the dialog.
    PreviewBoxWidget(const QImage& picture, QWidget* parent) : QWidget(parent), Picture(picture) {
        setObjectName(QStringLiteral("ImagePreview"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), Picture);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !Picture.isNull())
            RunCommand([this] { PreviewPicture(Picture); });
    }

private:
    const QImage& Picture;
};

// The local file behind the engine's full address of a picture: a file address at once, a web
// address through the download cache; empty when there is none.
QString LocalPictureFile(const QString& address) {
    const QUrl url(address);
    // The checks run in order. A file address becomes its path, and an absolute local path is
    // returned as it is. Only http, https and ftp (in any case) go to the cache, so a relative
    // "pic.gif" gives an empty string.
    if (url.isLocalFile()) return url.toLocalFile();
    if (QDir::isAbsolutePath(address)) return address;
    static const QStringList fetched = {"http", "https", "ftp"};
    if (!fetched.contains(url.scheme().toLower())) return QString();
    // location is handed to DownloadToCache and returned only when that call reports success.
    QString location = address;
    return DownloadToCache(QStringLiteral("Loading Image."), location) ? location : QString();
}

DomRef Maps(const DomRef& document) {
    // Every MAP element in the document, through all.tags. The index that MapIndexByName returns
    // is used with item() on this same collection.
    return document.Ref(QStringLiteral("all")).Call(QStringLiteral("tags"), {QStringLiteral("MAP")}).ToRef();
}

}  // namespace

QRect FitPreviewBox(const QSize& picture, const QSize& client) {
    // A picture with no width or height, such as the null image after a failed load, gives an
    // empty box, and FitPreview then hides the preview.
    if (picture.width() <= 0 || picture.height() <= 0) return QRect();
    const double ratio = double(picture.width()) / picture.height();
    QSize box;
    // A 300 x 200 picture in a 140 x 140 client has ratio 1.5, so the box is 140 x 93 at (0, 23).
    // A 100 x 200 picture gives 70 x 140 at (35, 0).
    if (ratio >= 1)
        box = QSize(client.width(), int(client.width() / ratio));
    else
        box = QSize(int(ratio * client.height()), client.height());
    return QRect(QPoint((client.width() - box.width()) / 2, (client.height() - box.height()) / 2), box);
}

QString MapNameOfUseMap(const QString& useMap) {
    // "page.htm#nav" gives "nav", and a plain "nav" is returned unchanged.
    const int hash = useMap.indexOf(QLatin1Char('#'));
    return hash < 0 ? useMap : useMap.mid(hash + 1);
}

TFormDOMImage::TFormDOMImage(DomRef image, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Image Properties"), Buttons::OKCancelApply, parent),
      Image(std::move(image)),
      Document(Image.Ref(QStringLiteral("document"))) {
    setObjectName(QStringLiteral("FormDOMImage"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    auto* page = qobject_cast<QVBoxLayout*>(settings->layout());

    auto* source = new QGridLayout;
    source->setContentsMargins(8, 2, 0, 6);
    source->setColumnMinimumWidth(1, 260);
    page->insertLayout(0, source);
    EditSource = AddEdit(source, "EditSource", QStringLiteral("Source:"));
    ButtonSource = AddFieldButton(source, "ButtonSource", QStringLiteral("..."));
    EditAlt = AddEdit(source, "EditAlt", QStringLiteral("Alt Text:"));

    auto* columns = new QHBoxLayout;
    page->insertLayout(1, columns);
    auto* fields = new QWidget(settings);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addStretch();
    columns->addWidget(fields, 1);
    PanelPreview = new PreviewPanel(settings);
    // The box starts with an empty geometry, so the panel shows its notice until a picture loads.
    ImagePreview = new PreviewBoxWidget(Bitmap, PanelPreview);
    ImagePreview->setGeometry(QRect());
    auto* right = new QVBoxLayout;
    right->addSpacing(16);
    right->addWidget(PanelPreview);
    right->addStretch();
    columns->addLayout(right);

    QGridLayout* size = AddSection(fields, QStringLiteral("Image Size"));
    EditSourceWidth = AddEdit(size, "EditSourceWidth", QStringLiteral("Source Width:"));
    EditSourceHeight = AddEdit(size, "EditSourceHeight", QStringLiteral("Source Height:"));
    EditSourceWidth->setReadOnly(true);
    EditSourceHeight->setReadOnly(true);
    EditWidth = AddEdit(size, "EditWidth", QStringLiteral("Width:"));
    EditHeight = AddEdit(size, "EditHeight", QStringLiteral("Height:"));
    ButtonResetSize = AddFieldButton(size, "ButtonResetSize", QStringLiteral("Reset Size"));

    QGridLayout* layout = AddSection(fields, QStringLiteral("Layout"));
    EditHSpace = AddEdit(layout, "EditHSpace", QStringLiteral("HSpace:"));
    EditVSpace = AddEdit(layout, "EditVSpace", QStringLiteral("VSpace:"));
    SpinEditBorder = new QSpinBox;
    SpinEditBorder->setObjectName(QStringLiteral("SpinEditBorder"));
    SpinEditBorder->setRange(0, 9999);
    const int borderRow = layout->rowCount();
    layout->addWidget(new QLabel(QStringLiteral("Border Size:")), borderRow, 0);
    layout->addWidget(SpinEditBorder, borderRow, 1);
    ComboBoxUseMap = AddComboBox(layout, "ComboBoxUseMap", QStringLiteral("Use Map:"), {}, true);
    // Typed names are not added to the list, so the list holds only the document's maps.
    ComboBoxUseMap->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxUseMap->lineEdit()->installEventFilter(this);
    auto* mapButtons = new QHBoxLayout;
    ButtonEditMap = new QPushButton(QStringLiteral("Create"));
    ButtonEditMap->setObjectName(QStringLiteral("ButtonEditMap"));
    ButtonDeleteMap = new QPushButton(QStringLiteral("Delete"));
    ButtonDeleteMap->setObjectName(QStringLiteral("ButtonDeleteMap"));
    for (QPushButton* button : {ButtonEditMap, ButtonDeleteMap}) {
        button->setAutoDefault(false);
        mapButtons->addWidget(button);
    }
    // The Create and Delete buttons go in the third column of the Use Map row, which is the last
    // row added so far.
    layout->addLayout(mapButtons, layout->rowCount() - 1, 2);
    ComboBoxAlign = AddComboBox(layout, "ComboBoxAlign", QStringLiteral("Alignment:"),
                                {"Default", "Left", "Right", "Texttop", "Absmiddle", "Baseline", "Absbottom",
                                 "Bottom", "Middle", "Top"},
                                false);

    for (QLineEdit* edit : {EditSource, EditAlt})
        connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) { edit->setToolTip(text); });
    connect(ButtonSource, &QPushButton::clicked, this,
            [this] { RunCommand([this] { ButtonSourceClick(); }); });
    connect(ButtonResetSize, &QPushButton::clicked, this, [this] { ButtonResetSizeClick(); });
    connect(ComboBoxUseMap, &QComboBox::editTextChanged, this, [this] { UpdateMapButtons(); });
    connect(ButtonEditMap, &QPushButton::clicked, this,
            [this] { RunCommand([this] { ButtonEditMapClick(); }); });
    connect(ButtonDeleteMap, &QPushButton::clicked, this,
            [this] { RunCommand([this] { ButtonDeleteMapClick(); }); });
}

void TFormDOMImage::Fill() {
    Tabs()->setCurrentIndex(0);
    FillMapList();
    // Src is read as an attribute, so the field shows the address as written in the page. The
    // preview below uses the src property instead.
    EditSource->setText(GetAttr(Image, QStringLiteral("Src")));
    EditAlt->setText(Image.Text(QStringLiteral("alt")));
    EditSourceWidth->clear();
    EditSourceHeight->clear();
    EditWidth->setText(Image.Text(QStringLiteral("width")));
    EditHeight->setText(Image.Text(QStringLiteral("height")));
    EditHSpace->setText(Image.Text(QStringLiteral("hspace")));
    EditVSpace->setText(Image.Text(QStringLiteral("vspace")));
    SpinEditBorder->setValue(Image.Text(QStringLiteral("border")).trimmed().toInt());
    ComboBoxUseMap->setEditText(MapNameOfUseMap(Image.Text(QStringLiteral("useMap"))));
    UpdateMapButtons();
    SetFieldText(ComboBoxAlign, Image.Text(QStringLiteral("align")));
    Bitmap = QImage();
    QString file;
    // An abort while fetching leaves file empty, and LoadPicture then shows the picture as not
    // available.
    try {
        file = LocalPictureFile(Image.Text(QStringLiteral("src")));
    } catch (const AbortCommand&) {
        // A picture that cannot be fetched shows as not available.
    }
    LoadPicture(file);
}

void TFormDOMImage::Apply() {
    Image.Put(QStringLiteral("src"), EditSource->text());
    Image.Put(QStringLiteral("alt"), EditAlt->text());
    SetSize(Image, EditWidth->text(), EditHeight->text());
    SetAttr(Image, QStringLiteral("HSpace"), EditHSpace->text());
    SetAttr(Image, QStringLiteral("VSpace"), EditVSpace->text());
    // The spin box text is a whole number from 0 to 9999, so no other border value can be written.
    Image.Put(QStringLiteral("border"), SpinEditBorder->text());
    const QString map = ComboBoxUseMap->currentText();
    // A name made only of spaces counts as none and removes the attribute. Otherwise "nav" is
    // stored as "#nav".
    if (!map.trimmed().isEmpty())
        Image.Put(QStringLiteral("useMap"), QStringLiteral("#") + map);
    else
        RemoveAttr(Image, QStringLiteral("UseMap"));
    // Index 0 is "Default", which removes the attribute instead of writing that word.
    if (ComboBoxAlign->currentIndex() == 0)
        RemoveAttr(Image, QStringLiteral("Align"));
    else
        Image.Put(QStringLiteral("align"), ComboBoxAlign->currentText());
}

void TFormDOMImage::LoadPicture(const QString& fileName) {
    // Bitmap is cleared first, so an empty name or a failed load leaves the null image, and the
    // source size fields then show 0 and 0.
    Bitmap = QImage();
    if (!fileName.isEmpty()) {
        try {
            LoadImageFile(Bitmap, fileName);
        } catch (const AbortCommand&) {
            Bitmap = QImage();
        }
    }
    FitPreview();
    EditSourceWidth->setText(QString::number(Bitmap.width()));
    EditSourceHeight->setText(QString::number(Bitmap.height()));
}

void TFormDOMImage::FitPreview() {
    // The box is computed for the panel's contents area and moved to that area's origin, so it
    // sits inside the frame.
    QRect box = FitPreviewBox(Bitmap.size(), PanelPreview->contentsRect().size());
    box.translate(PanelPreview->contentsRect().topLeft());
    ImagePreview->setGeometry(box);
    ImagePreview->setVisible(!box.isEmpty());
    PanelPreview->update();
}

void TFormDOMImage::FillMapList() {
    // The typed text is saved because clear() and addItem() would replace it.
    const QString text = ComboBoxUseMap->currentText();
    {
        // Signals are blocked so the intermediate edits do not each run UpdateMapButtons. It runs
        // once, after the list is complete.
        const QSignalBlocker block(ComboBoxUseMap);
        ComboBoxUseMap->clear();
        const DomRef maps = Maps(Document);
        const int count = int(maps.Get(QStringLiteral("length")).ToInt());
        for (int i = 0; i < count; ++i)
            ComboBoxUseMap->addItem(
                maps.Call(QStringLiteral("item"), {i}).ToRef().Text(QStringLiteral("name")));
        ComboBoxUseMap->setEditText(text);
    }
    UpdateMapButtons();
}

void TFormDOMImage::UpdateMapButtons() {
    const QString text = ComboBoxUseMap->currentText();
    bool listed = false;
    for (int i = 0; i < ComboBoxUseMap->count() && !listed; ++i)
        listed = ComboBoxUseMap->itemText(i).compare(text, Qt::CaseInsensitive) == 0;
    // Create or Edit needs a name that is not blank, and Delete needs a name that is in the list.
    ButtonEditMap->setEnabled(!text.trimmed().isEmpty());
    ButtonDeleteMap->setEnabled(listed);
    ButtonEditMap->setText(listed ? QStringLiteral("Edit") : QStringLiteral("Create"));
}

void TFormDOMImage::ButtonEditMapClick() {
    const QString name = ComboBoxUseMap->currentText();
    const int index = MapIndexByName(Document, name);
    // A name that is not found gets a new MAP element with that name, escaped for markup. A name
    // that is found gets the existing map.
    const DomRef map = index < 0 ? Document
                                       .Call(QStringLiteral("createElement"),
                                             {QStringLiteral("<MAP name=\"%1\">").arg(MarkupText(name))})
                                       .ToRef()
                                 : Maps(Document).Call(QStringLiteral("item"), {index}).ToRef();
    // If the map editor returns false, a newly created map is never added to the document.
    if (!EditImageMap(map, Bitmap)) return;
    // The map, new or existing, is then inserted at the end of the body, and the list is refilled
    // so the button reads Edit.
    Document.Ref(QStringLiteral("body"))
        .Call(QStringLiteral("insertAdjacentElement"), {QStringLiteral("BeforeEnd"), map});
    FillMapList();
}

void TFormDOMImage::ButtonDeleteMapClick() {
    const QString name = ComboBoxUseMap->currentText();
    if (!ConfirmYesNo(QStringLiteral("Are you sure you want to delete the map \"%1\"?").arg(name))) return;
    const int index = MapIndexByName(Document, name);
    // A name that matches no map only reports an error. In either case the list is refilled from
    // the document.
    if (index < 0) {
        CurrentPrompter().Message(QStringLiteral("Could not find map."), MessageKind::Error);
    } else {
        Maps(Document)
            .Call(QStringLiteral("item"), {index})
            .ToRef()
            .Call(QStringLiteral("removeNode"), {true});
        // Clearing the text empties Use Map, so a later Apply removes the image's useMap
        // attribute.
        ComboBoxUseMap->setEditText(QString());
    }
    FillMapList();
}

void TFormDOMImage::ButtonResetSizeClick() {
    EditWidth->setText(EditSourceWidth->text());
    EditHeight->setText(EditSourceHeight->text());
}

void TFormDOMImage::ButtonSourceClick() {
    const QString documentPath = DocumentFilePath(Document);
    // The chooser opens at the current source, turned into a path by way of the document's file.
    // The choice is stored relative to the document and previewed from its full path.
    const auto chosen = ExecuteOpenPictureDialog(AddressToPath(documentPath, EditSource->text()));
    if (!chosen) return;
    EditSource->setText(RelativeAddress(documentPath, *chosen));
    LoadPicture(*chosen);
}

bool TFormDOMImage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBoxUseMap->lineEdit() && event->type() == QEvent::MouseButtonDblClick)
        RunCommand([this] { FillMapList(); });
    return TPropertyDialog::eventFilter(watched, event);
}

bool EditImageProperties(const DomRef& image) {
    TFormDOMImage dialog(image, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
