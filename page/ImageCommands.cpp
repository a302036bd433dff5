/*
 * Builds the Image menu and runs its commands on the IMG element at the selection. A picture
 * command loads the image's local file and lets a change function alter the pixels. When that
 * function reports a change, the result is saved as a "~"-prefixed copy in the same folder and src
 * points at it, relative to the page's path. Actions in ImageOnly are enabled only while an image
 * is selected, rechecked each time the menu opens; the convert submenu sets its own items when it
 * opens. Every handler runs through RunCommand.
 */
#include "page/ImageCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <memory>

#include "dom/QelDOMTools.h"
#include "imaging/QelBitmap.h"
#include "imaging/QelLUT.h"
#include "imaging/QelPhoto.h"
#include "imaging/UnitImageColor.h"
#include "imaging/UnitImageRotate.h"
#include "imaging/UnitPaint.h"
#include "imaging/UnitResample.h"
#include "page/DesignCommands.h"
#include "page/ElementInsertion.h"
#include "page/PageFiles.h"
#include "page/UnitChild.h"
#include "platform/Errors.h"
#include "platform/FileTests.h"
#include "platform/Prompter.h"
#include "platform/ShellOperations.h"
#include "web/UnitDownload.h"

namespace plovane {

namespace {

const char* const kOffline = "The selected Image is not avaliable offline.";

// Looks the kernel up by the menu caption; an unknown name changes nothing and reports false. The
// convolution writes into a separate picture of the same size, because each output pixel reads
// neighbouring source pixels; that result then replaces the picture.
bool Filter(QImage& picture, const QString& name) {
    const FilterKernel* kernel = KernelByName(name);
    if (!kernel) return false;
    QImage result;
    MakeSameSize(result, picture);
    Convolve(MakePhoto(result), MakePhoto(picture), *kernel);
    picture = result;
    return true;
}

// Passes the same photo as source and destination, so the filter alters the picture in place, and
// always reports a change.
bool PointFilter(QImage& picture, void (*filter)(const TPhoto&, const TPhoto&)) {
    const TPhoto photo = MakePhoto(picture);
    filter(photo, photo);
    return true;
}

// The lookup table lives on the heap only for this call; ModifyColor's result decides whether the
// picture counts as changed.
bool ColorDialog(QImage& picture, int mode, int start) {
    const auto table = std::make_unique<LookupTable>();
    BuildLookupTable(mode, *table);
    return ModifyColor(picture, *table, start);
}

// The group of extensions one picture format is saved under.
QStringList FormatExtensions(const QString& extension) {
    // "jpg" stands for the whole JPEG family, so converting a .jpeg or .jpe file to JPEG does
    // nothing; every other format has one extension.
    if (extension == QLatin1String("jpg"))
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe")};
    return {extension};
}

}  // namespace

// ---- the operations --------------------------------------------------------------------------

std::optional<QString> LocalImageFile(const QString& resolvedAddress) {
    // Only a file: URL with a non-empty local path yields a file. QUrl decodes percent escapes and
    // leaves out any query or fragment.
    const QUrl url(resolvedAddress);
    if (url.isLocalFile()) {
        const QString file = url.toLocalFile();
        if (!file.isEmpty()) return file;
    }
    return std::nullopt;
}

QString EditedCopyPath(const QString& file) {
    const QFileInfo info(file);
    // For example, /site/pics/a.png gives /site/pics/~a.png. Editing ~a.png again gives ~~a.png,
    // and OriginalImageAddress strips both tildes.
    return info.dir().filePath(QLatin1Char('~') + info.fileName());
}

QString OriginalImageAddress(const QString& address) {
    // The path ends at whichever of ? and # comes first. The name starts after the last / or \, or
    // at 0 when there is neither, because lastIndexOf gives -1.
    int pathEnd = address.size();
    for (const QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = address.indexOf(c);
        if (at >= 0) pathEnd = qMin(pathEnd, at);
    }
    const QString path = address.left(pathEnd);
    const int nameStart =
        int(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')))) + 1;
    int tildes = nameStart;
    while (tildes < pathEnd && address.at(tildes) == QLatin1Char('~')) ++tildes;
    return address.left(nameStart) + address.mid(tildes);
}

QString ConvertedImagePath(const QString& file, const QString& extension) {
    const QFileInfo info(file);
    const QString name = info.fileName();
    // dot > 0 keeps a name that begins with a dot, such as ".png", whole, giving ".png.jpg".
    // "a.b.png" converted to "jpg" gives "a.b.jpg".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QLatin1Char('.') + extension);
}

void SaveEditedPicture(const QImage& picture, const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    QString refusal;
    if (!QFileInfo(folder).isDir())
        refusal = QStringLiteral("The folder does not exist");
    else if (IsReadOnlyPath(folder))
        refusal = QStringLiteral("The folder is read-only");
    else if (IsReadOnlyPath(file))
        refusal = QStringLiteral("The file is read-only");
    // A refusal abandons the command through RaiseMessage before anything is written; the checks
    // cover the folder first and then the file.
    if (!refusal.isEmpty())
        RaiseMessage(QStringLiteral("The picture file \"%1\" could not be written: %2").arg(file, refusal));
    // The picture is converted to 24-bit RGB whatever format the change left it in, and the file
    // name's extension picks the output format.
    SaveImageFile(picture.convertToFormat(QImage::Format_RGB888), file, 0);
}

// ---- the menus -------------------------------------------------------------------------------

ImageCommands::ImageCommands(TFormChild& page) : QObject(&page), Page(page) {
    setObjectName(QStringLiteral("ImageCommands"));
    MenuImage = new QMenu(QStringLiteral("I&mage"), &Page);
    MenuImage->setObjectName(QStringLiteral("MIImage"));
    // Enabled states are worked out each time the menu opens, not kept in step with the selection.
    connect(MenuImage, &QMenu::aboutToShow, this, [this] { RunCommand([this] { MenuPopup(); }); });
    QMenu* m = MenuImage;

    // Insert Image stays out of ImageOnly, so it remains enabled with no image selected; it hands
    // off to the page's insertion commands.
    QAction* insert = m->addAction(QStringLiteral("Insert Image..."));
    insert->setObjectName(QStringLiteral("MIImageInsertImage"));
    connect(insert, &QAction::triggered, this,
            [this] { RunCommand([this] { Page.Insertion()->InsertPicture(); }); });
    m->addSeparator();
    AddPictureCommand(m, "MIImageEdit", QStringLiteral("Edit..."),
                      [](QImage& picture, const DomRef&) { return ExecuteBitmapPaint(picture); });
    Add(m, "MIImageRestore", QStringLiteral("Restore Original Image"), [this] { RestoreOriginal(); });
    m->addSeparator();

    QMenu* transform = m->addMenu(QStringLiteral("Transform"));
    transform->menuAction()->setObjectName(QStringLiteral("MIImageTransform"));
    // Whole submenus go in ImageOnly, so disabling a submenu's action greys out everything inside
    // it.
    ImageOnly << transform->menuAction();
    AddPictureCommand(transform, "MIImageFlip", QStringLiteral("&Flip"),
                      [](QImage& picture, const DomRef&) { return PointFilter(picture, &Flip); });
    AddPictureCommand(transform, "MIImageMirror", QStringLiteral("&Mirror"),
                      [](QImage& picture, const DomRef&) { return PointFilter(picture, &Mirror); });
    // Rotate gives the dialog the page's colour. After saving, it sets the element's width and
    // height to the rotated picture's size, because a turn can swap or enlarge the dimensions.
    Add(transform, "MIImageRotate", QStringLiteral("Ro&tate...."), [this] {
        EditPicture([this](QImage& picture,
                           const DomRef&) { return RotateImage(picture, PageColor(Page.ReadyDocument())); },
                    [](const QImage& picture, const DomRef& image) {
                        SetSize(image, QString::number(picture.width()), QString::number(picture.height()));
                    });
    });

    QMenu* filters = m->addMenu(QStringLiteral("Apply Filter"));
    filters->menuAction()->setObjectName(QStringLiteral("MIImageFilter"));
    ImageOnly << filters->menuAction();
    const std::pair<const char*, const char*> kernels[] = {{"MIBlurLow", "Blur Low"},
                                                           {"MIBlurHigh", "Blur High"},
                                                           {"MISharpenLow", "Sharpen Low"},
                                                           {"MISharpenHigh", "Sharpen High"},
                                                           {"MIEmbossLow", "Emboss Low"},
                                                           {"MIEmbossHigh", "Emboss High"},
                                                           {"MIEdgeDetectLow", "Edge Detect Low"},
                                                           {"MIEdgeDetectHigh", "Edge Detect High"},
                                                           {"MIGlowingEdges", "Glowing Edges"}};
    // The caption doubles as the kernel name that Filter looks up; a caption with no matching
    // kernel makes its command report no change.
    for (const auto& [name, caption] : kernels) {
        const QString kernel = QString::fromLatin1(caption);
        AddPictureCommand(filters, name, kernel,
                          [kernel](QImage& picture, const DomRef&) { return Filter(picture, kernel); });
    }

    QMenu* colours = m->addMenu(QStringLiteral("Modify Color"));
    colours->menuAction()->setObjectName(QStringLiteral("MIImageColor"));
    ImageOnly << colours->menuAction();
    AddPictureCommand(colours, "MIGrayscale", QStringLiteral("Grayscale"),
                      [](QImage& picture, const DomRef&) { return PointFilter(picture, &Grayscale); });
    AddPictureCommand(colours, "MIInvert", QStringLiteral("Invert"),
                      [](QImage& picture, const DomRef&) { return PointFilter(picture, &Invert); });
    AddPictureCommand(colours, "MISolarize", QStringLiteral("Solarize"),
                      [](QImage& picture, const DomRef&) { return PointFilter(picture, &Solarize); });
    colours->addSeparator();
    const std::tuple<const char*, const char*, int, int> dialogs[] = {
        {"MIGamma", "Gamma...", LutModeGamma, 64},
        {"MIBalance", "Balance...", LutModeBalance, 255},
        {"MIBrightness", "Brightness...", LutModeBrightness, 128},
        {"MIContrast", "Contrast...", LutModeContrast, 128}};
    // mode and start are captured by explicit init-captures because structured bindings cannot be
    // captured by name before C++20.
    for (const auto& [name, caption, mode, start] : dialogs) {
        AddPictureCommand(colours, name, QString::fromLatin1(caption),
                          [mode = mode, start = start](QImage& picture, const DomRef&) {
                              return ColorDialog(picture, mode, start);
                          });
    }
    AddPictureCommand(
        m, "MIImageResample", QStringLiteral("Resample Image..."), [](QImage& picture, const DomRef& image) {
            QImage resampled;
            if (!ResampleImage(int(image.Get(QStringLiteral("width")).ToInt()),
                               int(image.Get(QStringLiteral("height")).ToInt()), resampled, picture))
                return false;
            picture = resampled;
            return true;
        });
    m->addSeparator();

    MenuConvert = m->addMenu(QStringLiteral("Convert Image Format"));
    MenuConvert->menuAction()->setObjectName(QStringLiteral("MIImageConvert"));
    ImageOnly << MenuConvert->menuAction();
    connect(MenuConvert, &QMenu::aboutToShow, this, [this] { RunCommand([this] { ConvertPopup(); }); });
    const std::pair<const char*, const char*> formats[] = {
        {"MIConvertGIF", "GIF"}, {"MIConvertJPEG", "JPEG"}, {"MIConvertPNG", "PNG"}, {"MIConvertBMP", "BMP"}};
    for (const auto& [name, caption] : formats) {
        const QString extension = QString::fromLatin1(caption) == QLatin1String("JPEG")
                                      ? QStringLiteral("jpg")
                                      : QString::fromLatin1(caption).toLower();
        QAction* action = Add(MenuConvert, name, QString::fromLatin1(caption), [this, extension] {
            // GIF is listed but never written: its action does nothing, and ConvertPopup disables
            // it.
            if (extension != QLatin1String("gif")) Convert(extension);
        });
        action->setCheckable(true);
        // Add put these actions in ImageOnly, so they are taken out again; ConvertPopup alone sets
        // their enabled and checked states.
        ImageOnly.removeOne(action);  // the open submenu sets these
    }

    // The design context menu's first item, shown for images only.
    QMenu* popup = Page.DesignPopupMenu();
    // value(0) is null for an empty popup, and insertAction appends when the action to insert
    // before is null, so the item lands first or alone.
    QAction* first = popup->actions().value(0);
    PopupEdit = new QAction(QStringLiteral("Edit..."), popup);
    PopupEdit->setObjectName(QStringLiteral("PopupImageEdit"));
    popup->insertAction(first, PopupEdit);
    QAction* separator = popup->insertSeparator(first);
    separator->setObjectName(QStringLiteral("PopupImageEditSeparator"));
    // The popup item triggers the Image menu's Edit action, found by object name, so both routes
    // run the same command.
    connect(PopupEdit, &QAction::triggered, this, [this] {
        if (QAction* edit = MenuImage->findChild<QAction*>(QStringLiteral("MIImageEdit"))) edit->trigger();
    });
    // The item and its separator are shown only when the selection is an image, rechecked each
    // time the popup opens.
    connect(popup, &QMenu::aboutToShow, this, [this, separator] {
        RunCommand([&] {
            const bool image = !CurrentImage().IsEmpty();
            PopupEdit->setVisible(image);
            separator->setVisible(image);
        });
    });

    // The Tools menu is taken by position. When the list is shorter, value returns null and no
    // external item is added.
    if (QMenu* tools = Page.Commands()->Menus().value(3)) {
        QAction* external = tools->addAction(QStringLiteral("Image Editor... (External)"));
        external->setObjectName(QStringLiteral("MIExternalImageEditor"));
        connect(external, &QAction::triggered, this, [this] { RunCommand([this] { ExternalEdit(); }); });
    }
}

QAction* ImageCommands::Add(QMenu* menu, const char* name, const QString& caption,
                            std::function<void()> handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // Reparenting every action under MenuImage lets findChild locate a command by object name from
    // the Image menu, as the popup's Edit does; the action stays listed in its submenu.
    action->setParent(MenuImage);  // found under the Image menu whatever submenu shows it
    ImageOnly << action;
    connect(action, &QAction::triggered, this, [handler] { RunCommand(handler); });
    return action;
}

void ImageCommands::AddPictureCommand(QMenu* menu, const char* name, const QString& caption,
                                      PictureChange change) {
    Add(menu, name, caption, [this, change] { EditPicture(change); });
}

void ImageCommands::MenuPopup() {
    const bool image = !CurrentImage().IsEmpty();
    // With no image, every ImageOnly action is disabled; Insert Image and the convert items are
    // not in the list.
    for (QAction* action : ImageOnly) action->setEnabled(image);
}

void ImageCommands::ConvertPopup() {
    QString suffix;
    if (const DomRef image = CurrentImage()) {
        if (const auto file = LocalImageFile(image.Text(QStringLiteral("src"))))
            suffix = QFileInfo(*file).suffix().toLower();
    }
    for (QAction* action : MenuConvert->actions()) {
        // Items are matched by their lowercased captions. The JPEG item is checked for a .jpeg or
        // .jpg file, but a .jpe file checks nothing; no item is checked when there is no local
        // file.
        const QString format = action->text().toLower();
        action->setEnabled(format != QLatin1String("gif"));
        action->setChecked(!suffix.isEmpty() && (format == suffix || (format == QLatin1String("jpeg") &&
                                                                      suffix == QLatin1String("jpg"))));
    }
}

// ---- the commands ----------------------------------------------------------------------------

DomRef ImageCommands::CurrentImage() {
    const DomRef element = SelectionElement(Page.ReadyDocument());
    // Empty unless the selection's element has tag IMG, so every command here acts only on an
    // image.
    return HasTagName(element, QStringLiteral("IMG")) ? element : DomRef();
}

std::optional<QString> ImageCommands::ImageFileOrMessage(const DomRef& image) {
    const auto file = LocalImageFile(image.Text(QStringLiteral("src")));
    if (!file) ShowMessageBox(QString::fromLatin1(kOffline));
    return file;
}

void ImageCommands::EditPicture(const PictureChange& change,
                                const std::function<void(const QImage&, const DomRef&)>& after) {
    const DomRef image = CurrentImage();
    if (!image) return;  // reached by a route that skipped the menu's state
    const auto file = ImageFileOrMessage(image);
    if (!file) return;
    QImage picture;
    LoadImageFile(picture, *file);
    // A change reporting false saves nothing and leaves src as it was.
    if (!change(picture, image)) return;
    const QString copy = EditedCopyPath(*file);
    SaveEditedPicture(picture, copy);
    // src becomes the copy's path relative to the page's current path, and `after` runs only once
    // the element points at the saved copy.
    image.Put(QStringLiteral("src"), RelativeAddress(Page.CurrentPath(), copy));
    if (after) after(picture, image);
}

void ImageCommands::RestoreOriginal() {
    const DomRef image = CurrentImage();
    if (!image || !ImageFileOrMessage(image)) return;
    // The attribute from GetAttr loses the leading tildes of its file name; the local-file check
    // only stops offline images, and whether the original file still exists is not checked.
    image.Put(QStringLiteral("src"), OriginalImageAddress(GetAttr(image, QStringLiteral("src"))));
}

void ImageCommands::Convert(const QString& extension) {
    const DomRef image = CurrentImage();
    if (!image) return;
    const auto file = ImageFileOrMessage(image);
    if (!file) return;
    // Saving a picture in its own format would write over the original.
    if (FormatExtensions(extension).contains(QFileInfo(*file).suffix().toLower())) return;
    QImage picture;
    LoadImageFile(picture, *file);
    // For example, converting /site/~a.png to jpg writes /site/~a.jpg. No "~" is added, so an
    // existing file of that name is written over.
    const QString converted = ConvertedImagePath(*file, extension);
    SaveEditedPicture(picture, converted);
    image.Put(QStringLiteral("src"), RelativeAddress(Page.CurrentPath(), converted));
}

void ImageCommands::ExternalEdit() {
    const DomRef image = CurrentImage();
    if (!image) {
        ShowMessageBox(QStringLiteral("You must select an image before using this tool."));
        return;
    }
    QString location = image.Text(QStringLiteral("src"));
    if (const auto file = LocalImageFile(location)) location = *file;
    // A local src is passed as its file path, and any other address as written; ShellEdit runs
    // only when DownloadToCache reports success.
    if (DownloadToCache(QStringLiteral("Loading Image."), location)) ShellEdit(location);
}

}  // namespace plovane
