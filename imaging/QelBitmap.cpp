/*
 * Reads and writes picture files for the editor and draws bitmaps zoomed. ReadPicture picks a
 * reader by extension and content: PCX files go through the PCX codec, and 16-bit colour-keyed PNG
 * files go through libpng. Every other file goes through QImageReader after the truncated-bitmap
 * check, with the size tested against MaxPicturePixels from the header and again after decoding.
 * LoadImageFile then flattens the result onto magenta. Writing picks an encoder by the lower-cased
 * extension and builds the whole file in memory before WriteFileAtomically replaces it. Failures
 * are raised through RaiseMessage and never return.
 */
#include "imaging/QelBitmap.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>
#include <QtEndian>

#include "imaging/BmpWriter.h"
#include "imaging/GifWriter.h"
#include "imaging/PcxCodec.h"
#include "imaging/PngReader.h"
#include "platform/Errors.h"
#include "platform/FileTests.h"

namespace plovane {
namespace {

[[noreturn]] void CannotRead(const QString& fileName, const QString& why) {
    RaiseMessage(QStringLiteral("The picture file \"%1\" could not be read: %2").arg(fileName, why));
}

[[noreturn]] void CannotWrite(const QString& fileName, const QString& why) {
    RaiseMessage(QStringLiteral("The picture file \"%1\" could not be written: %2").arg(fileName, why));
}

QString Extension(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

void CheckPictureSize(const QString& fileName, qint64 width, qint64 height) {
    if (width <= 0 || height <= 0) CannotRead(fileName, QStringLiteral("The picture has no pixels"));
    if (width * height > MaxPicturePixels)
        CannotRead(fileName,
                   QStringLiteral("The picture is too large (%1 x %2 pixels)").arg(width).arg(height));
}

QImage ReadPcxFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) CannotRead(fileName, file.errorString());
    // A PCX file never needs more than a header, four bytes per pixel and a palette.
    if (file.size() > MaxPicturePixels * 4 + 1024)
        CannotRead(fileName, QStringLiteral("The file is too large for a picture"));
    const QByteArray data = file.readAll();
    QString error;
    QImage picture = ReadPcx(data, MaxPicturePixels, &error);
    if (picture.isNull()) CannotRead(fileName, error);
    return picture;
}

// Qt's bitmap reader hands back a partly blank picture for a cut-off uncompressed file; the
// header tells how many bytes the pixels need, so a short file is refused instead.
bool IsTruncatedBitmap(QFile& file) {
    const QByteArray head = file.peek(54);
    if (head.size() < 54 || !head.startsWith("BM")) return false;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    // The offsets follow the standard bitmap header: 10 is the start of the pixel data, 14 the
    // info header size, 18 and 22 the width and height, 28 the bits per pixel and 30 the
    // compression. A negative height marks rows stored top-down, hence the absolute value.
    if (qFromLittleEndian<quint32>(bytes + 14) < 40) return false;  // old core headers: left to Qt
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)));
    const qint64 bits = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    if (compression != 0 && compression != 3) return false;  // run-length data has no fixed size
    if (width <= 0) return false;
    // Rows are padded to whole 32-bit words: for example, width 10 at 24 bits gives (240 + 31) /
    // 32 * 4 = 32 bytes. Ten such rows need 320 bytes, so a file with 300 pixel bytes gives 300 /
    // 10 = 30 < 32 and counts as truncated.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 pixelBytes = file.size() - qFromLittleEndian<quint32>(bytes + 10);
    if (pixelBytes < 0) return true;
    // Compared by division: the product of a hostile width, depth and height does not fit 64 bits.
    return height > 0 && rowBytes > pixelBytes / height;
}

// Qt's readers refuse pictures above their own allocation limit with a vague message; while a
// picture is read the limit is the one checked here, with room for 32-bit pixels.
class ScopedReaderLimit {
public:
    ScopedReaderLimit() : Saved(QImageReader::allocationLimit()) {
        // Qt's limit is counted in megabytes: 2^26 pixels x 4 bytes is 2^28 bytes, a limit of 256.
        // The destructor puts the previous limit back.
        QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)));
    }
    ~ScopedReaderLimit() { QImageReader::setAllocationLimit(Saved); }
    ScopedReaderLimit(const ScopedReaderLimit&) = delete;
    ScopedReaderLimit& operator=(const ScopedReaderLimit&) = delete;

private:
    const int Saved;
};

QImage ReadPicture(const QString& fileName) {
    if (Extension(fileName) == QLatin1String("pcx")) return ReadPcxFile(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) CannotRead(fileName, file.errorString());
    if (IsTruncatedBitmap(file)) CannotRead(fileName, QStringLiteral("The file is truncated"));
    // The choice rests on the file's chunks, not its extension. The size cap is 2^29 bytes plus
    // one megabyte.
    if (IsSixteenBitColourKeyedPng(file)) {
        // Compressed pixels never take much more room than 8 bytes each.
        if (file.size() > MaxPicturePixels * 8 + 1024 * 1024)
            CannotRead(fileName, QStringLiteral("The file is too large for a picture"));
        QString error;
        const QImage picture = ReadPngThroughLibpng(file.readAll(), MaxPicturePixels, &error);
        if (picture.isNull()) CannotRead(fileName, error);
        return picture;
    }
    const ScopedReaderLimit limit;
    QImageReader reader(&file);
    const QSize claimed = reader.size();  // from the header, before any pixel is decoded
    // A header that gives no size is only checked after decoding.
    if (claimed.isValid()) CheckPictureSize(fileName, claimed.width(), claimed.height());
    QImage picture;
    if (!reader.read(&picture)) CannotRead(fileName, reader.errorString());
    CheckPictureSize(fileName, picture.width(), picture.height());
    return picture;
}

QByteArray EncodeWithQt(const QImage& bitmap, const char* format, int quality, QString* error) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality 0 or less leaves the encoder's default, which is how the PNG branch and
    // ConvertImageFile use it.
    if (quality > 0) writer.setQuality(quality);
    if (!writer.write(bitmap)) {
        *error = writer.errorString();
        return {};
    }
    return out;
}

QByteArray Encode(const QImage& bitmap, const QString& extension, int jpegQuality, QString* error) {
    if (extension == QLatin1String("gif")) return WriteGif(bitmap, error);
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") ||
        extension == QLatin1String("jpe"))
        return EncodeWithQt(bitmap, "jpeg", jpegQuality, error);
    if (extension == QLatin1String("png")) return EncodeWithQt(bitmap, "png", 0, error);
    if (extension == QLatin1String("pcx")) {
        // The 65536 limit is taken from the PCX format; larger pictures are refused with a message
        // instead of being written.
        if (bitmap.width() > 65536 || bitmap.height() > 65536) {
            *error = QStringLiteral("A PCX picture holds at most 65536 x 65536 pixels");
            return {};
        }
        return WritePcx(bitmap);
    }
    // Any other extension, including none, writes a bitmap file; an empty result from the writer
    // is taken as a picture too large for one.
    QByteArray bmp = WriteBmp(bitmap);
    if (bmp.isEmpty()) *error = QStringLiteral("The picture is too large for a bitmap file");
    return bmp;
}

}  // namespace

void CheckPictureDimensions(qint64 width, qint64 height) {
    if (width <= 0 || height <= 0)
        RaiseMessage(QStringLiteral("The picture size %1 x %2 has no pixels.").arg(width).arg(height));
    // The separate tests on each side come first, so the product is only formed from values up to
    // 2^26 and fits in 64 bits.
    if (width > MaxPicturePixels || height > MaxPicturePixels || width * height > MaxPicturePixels)
        RaiseMessage(
            QStringLiteral("The picture size %1 x %2 is too large: a picture holds at most %3 pixels.")
                .arg(width)
                .arg(height)
                .arg(MaxPicturePixels));
}

QString PictureFileFilter() {
    const std::pair<const char*, const char*> formats[] = {
        {"Bitmaps", "*.bmp"},      {"GIF Pictures", "*.gif"}, {"JPEG Pictures", "*.jpg;*.jpeg;*.jpe"},
        {"PNG Pictures", "*.png"}, {"PCX Pictures", "*.pcx"}, {"Icons", "*.ico"}};
    QStringList patterns;
    for (const auto& format : formats) patterns << QString::fromLatin1(format.second);
    const QString all = patterns.join(QLatin1Char(';'));
    // The same pattern list appears as the label and as the filter, giving for example "All
    // Pictures (*.bmp;*.gif;...)|*.bmp;*.gif;...|Bitmaps (*.bmp)|*.bmp|".
    QString filter = QStringLiteral("All Pictures (%1)|%1|").arg(all);
    for (const auto& format : formats)
        filter += QStringLiteral("%1 (%2)|%2|")
                      .arg(QString::fromLatin1(format.first), QString::fromLatin1(format.second));
    return filter;
}

void LoadImageFile(QImage& bitmap, const QString& fileName) {
    const QImage picture = ReadPicture(fileName);
    QImage result(picture.size(), QImage::Format_RGB888);
    if (result.isNull()) CannotRead(fileName, QStringLiteral("Not enough memory for the picture"));
    // The picture is painted over magenta, so transparent or partly transparent pixels blend with
    // it. The bitmap is assigned last, so any failure raised before that leaves it unchanged.
    result.fill(QColor(255, 0, 255));
    {
        QPainter painter(&result);
        painter.drawImage(0, 0, picture);
    }
    bitmap = result;
}

void SaveImageFile(const QImage& bitmap, const QString& fileName, int jpegQuality) {
    if (bitmap.isNull()) CannotWrite(fileName, QStringLiteral("The picture is empty"));
    QString error;
    const QByteArray data = Encode(bitmap, Extension(fileName), jpegQuality, &error);
    // An encoder that returns no bytes is treated as a failure, and its error text becomes the
    // message.
    if (data.isEmpty()) CannotWrite(fileName, error);
    if (!WriteFileAtomically(fileName, data, &error)) CannotWrite(fileName, error);
}

void ConvertImageFile(const QString& newFileName, const QString& oldFileName) {
    QImage bitmap;
    LoadImageFile(bitmap, oldFileName);
    SaveImageFile(bitmap, newFileName, 0);
}

void DrawZoomed(const QImage& bitmap, QPainter& target, const QRect& rectangle, int tileSize) {
    if (bitmap.isNull() || rectangle.isEmpty()) return;
    const bool enlarging = rectangle.width() > bitmap.width() && rectangle.height() > bitmap.height();
    // 16.16 fixed-point source steps per tile; 64-bit so that wide pictures cannot overflow them.
    const qint64 xs = qint64(tileSize) * ((qint64(bitmap.width()) << 16) / rectangle.width());
    const qint64 ys = qint64(tileSize) * ((qint64(bitmap.height()) << 16) / rectangle.height());
    // A tile smaller than one source pixel would stretch nothing; one stretch draws it instead.
    if (!enlarging || tileSize <= 0 || (xs >> 16) == 0 || (ys >> 16) == 0) {
        target.drawImage(rectangle, bitmap);
        return;
    }
    target.save();
    target.setClipRect(rectangle, Qt::IntersectClip);
    for (int j = 0; qint64(j) * tileSize < rectangle.height(); ++j) {
        for (int i = 0; qint64(i) * tileSize < rectangle.width(); ++i) {
            const QRect tile(rectangle.left() + i * tileSize, rectangle.top() + j * tileSize, tileSize,
                             tileSize);
            // For a picture 100 wide drawn 400 wide with 32-pixel tiles, the step is (100 << 16) /
            // 400 = 16384, which is a quarter pixel. Each tile then covers 32 x 16384 >> 16 = 8
            // source columns, and tile i starts at source column 8i.
            const QRect from(int((i * xs) >> 16), int((j * ys) >> 16), int(xs >> 16), int(ys >> 16));
            target.drawImage(tile, bitmap, from);
        }
    }
    target.restore();
}

}  // namespace plovane
