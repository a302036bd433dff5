/*
 * Helpers for choosing a picture file and for turning a page's addresses into local paths or
 * escaped markup text.
 */
#include "page/PageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "imaging/QelBitmap.h"
#include "platform/SharedDialogs.h"

namespace plovane {

std::optional<QString> ExecuteOpenPictureDialog(const QString& file) {
    return ExecuteOpenDialog(file, PictureFileFilter() + QString::fromLatin1(AllFilesFilter));
}

QString AddressToPath(const QString& documentPath, const QString& address) {
    const QString path = QUrl::fromPercentEncoding(address.toUtf8());
    if (path.isEmpty() || QDir::isAbsolutePath(path) || documentPath.isEmpty()) return path;
    // Example: page "/site/sub/a.html" and address "../img/a%20b.png" give "/site/img/a b.png";
    // cleanPath folds the "..".
    return QDir::cleanPath(QFileInfo(documentPath).absolutePath() + QLatin1Char('/') + path);
}

QString MarkupText(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace plovane
