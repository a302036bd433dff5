// page/ImageCommands.h — the page's Image menu: the picture file behind the selected IMG element
// edited through the image editor, the picture dialogs and the pixel filters. The picture file itself
// is never changed: each edit saves a copy named "~" + name beside it and points the element's src
// at the copy; Restore Original Image points it back. Also the design context menu's "Edit..." and
// the Tools menu's external image editor.
#pragma once
#include <QImage>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "engine/DomRef.h"

namespace plovane {

class TFormChild;

// The local file a picture address names, as the engine resolved it ("file:///site/a%20b.png?v=2"
// is "/site/a b.png"); nothing for any address that is not a local file (http:, https:, ftp:,
// data: ...).
std::optional<QString> LocalImageFile(const QString& resolvedAddress);

// Where an edit of the picture goes: "~" + its name in its folder.
QString EditedCopyPath(const QString& file);

// The address with every "~" at the start of its file-name part removed; the folder part, a query
// and a fragment stay as written.
QString OriginalImageAddress(const QString& address);

// The picture file with its extension replaced (added when it has none).
QString ConvertedImagePath(const QString& file, const QString& extension);

// Saves a picture beside its original: 24 bits per pixel, in the format of the name's extension. A
// read-only folder or file abandons the command with the writer's message before anything is
// written; so does a failing write, which leaves any existing file as it was.
void SaveEditedPicture(const QImage& picture, const QString& file);

class ImageCommands : public QObject {
    Q_OBJECT
public:
    // Builds the Image menu, puts "Edit..." first in the page's design context menu and the external
    // editor at the end of its Tools menu.
    explicit ImageCommands(TFormChild& page);

    QMenu* ImageMenu() const { return MenuImage; }

    // The selected IMG element; empty when the current element is no image.
    DomRef CurrentImage();
    // The command's change runs on the picture loaded from the image's file (24 bits, transparent
    // parts magenta). When it reports a change the picture is saved as the "~" copy, the image
    // points at it and `after` runs with the saved picture.
    using PictureChange = std::function<bool(QImage& picture, const DomRef& image)>;
    void EditPicture(const PictureChange& change,
                     const std::function<void(const QImage&, const DomRef&)>& after = {});
    void RestoreOriginal();
    // "jpg", "png" or "bmp": the picture saved beside itself in that format and the image pointed at
    // it. A picture already in that format is left as it is.
    void Convert(const QString& extension);
    void ExternalEdit();

private:
    QAction* Add(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler);
    void AddPictureCommand(QMenu* menu, const char* name, const QString& caption, PictureChange change);
    void MenuPopup();
    void ConvertPopup();
    // The image's picture file; the offline message and nothing when it is not a local file.
    std::optional<QString> ImageFileOrMessage(const DomRef& image);

    TFormChild& Page;
    QMenu* MenuImage = nullptr;
    QMenu* MenuConvert = nullptr;
    QList<QAction*> ImageOnly;
    QAction* PopupEdit = nullptr;
};

}  // namespace plovane
