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

namespace {

QString EncodeAddress(const QString& path) {
    QString address;
    for (const QChar c : path) {
        if (c == QLatin1Char('%') || c == QLatin1Char('#') || c == QLatin1Char('?') || c == QLatin1Char(' '))
            address += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
        else
            address += c;
    }
    return address;
}

// True when both absolute paths lie in one folder below the root.
bool ShareAFolder(const QString& a, const QString& b) {
    const QString first = a.section(QLatin1Char('/'), 1, 1);
    return !first.isEmpty() && first == b.section(QLatin1Char('/'), 1, 1);
}

}  // namespace

QString RelativeAddress(const QString& documentPath, const QString& file) {
    const QString target = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (documentPath.isEmpty()) return EncodeAddress(target);
    const QString folder = QDir::cleanPath(QFileInfo(documentPath).absolutePath());
    if (!ShareAFolder(folder, target)) return EncodeAddress(target);
    return EncodeAddress(QDir(folder).relativeFilePath(target));
}

QString AddressToPath(const QString& documentPath, const QString& address) {
    const QString path = QUrl::fromPercentEncoding(address.toUtf8());
    if (path.isEmpty() || QDir::isAbsolutePath(path) || documentPath.isEmpty()) return path;
    return QDir::cleanPath(QFileInfo(documentPath).absolutePath() + QLatin1Char('/') + path);
}

QString MarkupText(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace plovane
