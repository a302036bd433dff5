/*
 * Builds repeatable inputs for the imaging tests: seeded random 32-bit pictures, pictures drawn as
 * text and read back, and picture files made in memory. The GIF and PNG builders give giflib and
 * libpng a callback that appends each block of output to the QByteArray that is returned. The PCX
 * builder fills a 128-byte header directly.
 */
#include "PictureFixtures.h"

#include <gif_lib.h>
#include <png.h>

#include <QtEndian>
#include <random>

namespace plovane::test {

QImage RandomPicture(int width, int height, unsigned seed) {
    // mt19937 with a fixed seed gives the same sequence everywhere, so a seed names one picture.
    // Each 32-bit draw fills a whole pixel, fourth byte included.
    std::mt19937 random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = quint32(random());
    }
    return picture;
}

namespace {
int Append(GifFileType* gif, const GifByteType* bytes, int length) {
    // UserData is the QByteArray given to EGifOpen; returning length reports every byte as
    // written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}
}  // namespace

QByteArray TransparentGif(int width, int height, const std::vector<quint8>& indexes,
                          const std::vector<QRgb>& palette, int transparent) {
    // The palette must hold at most 256 colours. It is padded to the 256 entries of the map made
    // below, and the unused entries stay zero.
    std::vector<GifColorType> colours(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                      GifByteType(qBlue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    // Selects GIF89, which the graphics control extension written below belongs to.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // Disposal 0, no user input and no delay; only the transparent index is set.
    const GraphicsControlBlock control{0, false, 0, transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    // One frame covering the whole screen, not interlaced, using the global colour map.
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    // EGifPutLine takes non-const bytes, so the indexes are copied. They must number at least
    // width * height, row by row.
    std::vector<GifByteType> pixels(indexes.begin(), indexes.end());
    for (int y = 0; y < height; ++y) EGifPutLine(gif, pixels.data() + y * width, width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

QByteArray PcxHeader(int width, int height, int bits, int planes, int bytesPerLine,
                     const std::vector<QRgb>& headerPalette) {
    QByteArray header(128, '\0');
    auto* bytes = reinterpret_cast<uchar*>(header.data());
    // Bytes 0 to 3 hold the PCX manufacturer mark, version 5, run-length encoding and bits per
    // pixel.
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = uchar(bits);
    // The window end is stored as a last index, so a picture 10 pixels wide writes 9. The start
    // corner at bytes 4 to 7 stays zero.
    qToLittleEndian<quint16>(quint16(width - 1), bytes + 8);
    qToLittleEndian<quint16>(quint16(height - 1), bytes + 10);
    // The header palette at bytes 16 to 63 holds at most 16 colours; extra ones are ignored.
    for (std::size_t i = 0; i < headerPalette.size() && i < 16; ++i) {
        bytes[16 + 3 * i] = uchar(qRed(headerPalette[i]));
        bytes[17 + 3 * i] = uchar(qGreen(headerPalette[i]));
        bytes[18 + 3 * i] = uchar(qBlue(headerPalette[i]));
    }
    bytes[65] = uchar(planes);
    qToLittleEndian<quint16>(quint16(bytesPerLine), bytes + 66);
    return header;
}

namespace {

struct TextColour {
    char Letter;
    QRgb Colour;
};
// Colours are 24-bit RGB without the fourth byte; PictureFromRows adds it and RowsOfPicture
// ignores it.
constexpr TextColour TextColours[] = {{'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000},
                                      {'g', 0x00FF00}, {'b', 0x0000FF}, {'y', 0xFFFF00}};

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

}  // namespace

QImage PictureFromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so every row must be at least that long.
    QImage picture(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    // A matching letter sets an opaque pixel, with 0xFF as the fourth byte.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (const TextColour& c : TextColours)
                if (c.Letter == rows[std::size_t(y)][std::size_t(x)])
                    picture.setPixel(x, y, 0xFF000000u | c.Colour);
    return picture;
}

std::vector<std::string> RowsOfPicture(const QImage& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            char letter = '?';
            // Only the low 24 bits are compared, so the fourth byte does not matter; with no match
            // the letter stays '?'.
            for (const TextColour& c : TextColours)
                if ((picture.pixel(x, y) & 0xFFFFFFu) == c.Colour) letter = c.Letter;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

QByteArray SixteenBitKeyedPng(int width, int height, const std::vector<std::array<quint16, 3>>& pixels,
                              const std::array<quint16, 3>& key) {
    QByteArray out;
    std::vector<quint8> samples;
    for (const auto& pixel : pixels)
        for (const quint16 sample : pixel) {
            // PNG stores 16-bit samples high byte first; a pixel is three samples, 6 bytes.
            samples.push_back(quint8(sample >> 8));
            samples.push_back(quint8(sample & 0xFF));
        }
    std::vector<png_bytep> rows;
    // The row pointers point into samples, which is not resized afterwards, so they stay valid
    // through png_write_image.
    for (int y = 0; y < height; ++y) rows.push_back(samples.data() + std::size_t(y) * width * 6);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Output goes only through AppendPng into out; no flush callback is given.
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 transparent{};
    transparent.red = key[0];
    transparent.green = key[1];
    transparent.blue = key[2];
    // For RGB the key colour travels in the tRNS chunk; no alpha array is passed.
    png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace plovane::test
