/*
 * Encodes a QImage as a one-frame GIF held in memory. The picture is converted to 24-bit RGB and
 * split into red, green and blue planes. ExactPalette indexes each pixel when there are at most
 * 256 colours; otherwise GifQuantizeBuffer reduces them. The colours go into a colour map whose
 * size is a power of two, and giflib writes its output through AppendToArray into a QByteArray. On
 * any failure *error gets a message and an empty array is returned.
 */
#include "imaging/GifWriter.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace plovane {
namespace {

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning length
// reports that every byte was taken.
int AppendToArray(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Gives a numbered message when giflib has no text for the code.
QString GifMessage(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

// Frees the colour map on every return path out of WriteGif.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The palette and the index of every pixel when the picture has at most 256 distinct colours, so
// that they are written exactly; false for a picture with more.
bool ExactPalette(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                  const std::vector<GifByteType>& blue, std::vector<GifColorType>& colours,
                  std::vector<GifByteType>& indexes, int& colourCount) {
    // Open addressing over 1024 slots: at most 257 colours are ever held.
    constexpr quint32 Empty = 0xFFFFFFFFu;
    // The Empty key cannot clash with a colour, since a packed colour uses only the low 24 bits.
    std::vector<quint32> keys(1024, Empty);
    std::vector<GifByteType> slotIndex(1024, 0);
    colourCount = 0;
    for (std::size_t i = 0; i < red.size(); ++i) {
        const quint32 key = (quint32(red[i]) << 16) | (quint32(green[i]) << 8) | blue[i];
        // The product wraps at 32 bits, and shifting right by 22 keeps the top 10 bits, a slot
        // from 0 to 1023.
        std::size_t slot = (key * 2654435761u) >> 22;
        while (keys[slot] != Empty && keys[slot] != key) slot = (slot + 1) & 1023;
        if (keys[slot] == Empty) {
            // A 257th distinct colour stops the search. colourCount is then 256, the value
            // WriteGif passes on to GifQuantizeBuffer, and the partly filled colours and indexes
            // are overwritten.
            if (colourCount == 256) return false;
            keys[slot] = key;
            slotIndex[slot] = GifByteType(colourCount);
            colours[std::size_t(colourCount)] = GifColorType{red[i], green[i], blue[i]};
            ++colourCount;
        }
        indexes[i] = slotIndex[slot];
    }
    return true;
}

}  // namespace

QByteArray WriteGif(const QImage& picture, QString* error) {
    // A GIF stores its width and height in 16 bits.
    if (picture.width() > 65535 || picture.height() > 65535) {
        *error = QStringLiteral("A GIF picture holds at most 65535 x 65535 pixels");
        return {};
    }
    // Drops any alpha. Each row is read through its own scan line, three bytes per pixel in R, G,
    // B order.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // size_t keeps the product from overflowing: 65535 x 65535 is more than 2^31.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgb.constScanLine(y);
        const std::size_t start = std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            red[start + x] = row[3 * x];
            green[start + x] = row[3 * x + 1];
            blue[start + x] = row[3 * x + 2];
        }
    }
    int colourCount = 256;
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    // Only a picture of more than 256 colours is reduced; giflib's reduction would shift even
    // pure white to (248, 248, 248).
    if (!ExactPalette(red, green, blue, colours, indexes, colourCount) &&
        GifQuantizeBuffer(unsigned(width), unsigned(height), &colourCount, red.data(), green.data(),
                          blue.data(), indexes.data(), colours.data()) == GIF_ERROR) {
        *error = QStringLiteral("Cannot reduce the picture to 256 colours");
        return {};
    }
    // For example, 5 colours give a map of 2, then 4, then 8; the unused entries stay black from
    // the initial fill.
    int mapSize = 2;  // a GIF colour map holds a power of two of colours
    while (mapSize < colourCount && mapSize < 256) mapSize *= 2;
    const std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(mapSize, colours.data()));
    if (!map) {
        *error = QStringLiteral("Not enough memory for the GIF colour map");
        return {};
    }

    QByteArray out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, AppendToArray, &code);
    if (!gif) {
        *error = GifMessage(code);
        return {};
    }
    // The screen uses 8 bits of colour resolution and background index 0. The image fills the
    // screen, is not interlaced and has no local map, so the global map applies.
    bool written = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(gif, indexes.data() + std::size_t(y) * width, width) == GIF_OK;
    // The error code is read while gif is still open, because EGifCloseFile releases it.
    const int failure = written ? 0 : gif->Error;
    int closeCode = 0;
    const bool closed = EGifCloseFile(gif, &closeCode) == GIF_OK;
    if (!written || !closed) {
        *error = GifMessage(written ? closeCode : failure);
        return {};
    }
    return out;
}

}  // namespace plovane
