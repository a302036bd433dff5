/*
 * Decodes a PNG file held in memory through libpng into a 32-bit QImage, and checks a file's chunk
 * headers to pick the pictures that take this route. ReadPngThroughLibpng wraps the bytes in a
 * PngInput that libpng pulls from through ReadFromMemory, and wraps the results in a PngState.
 * Decode asks libpng to turn every sample layout into four bytes per pixel and reads the rows
 * straight into the picture's scan lines. Every libpng error goes to StoreError, which keeps the
 * message and jumps back into Decode's setjmp branch.
 */
#include "imaging/PngReader.h"

#include <png.h>

#include <QtEndian>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace plovane {
namespace {

struct PngInput {
    const uchar* Data;
    std::size_t Size;
    std::size_t Position;
};

struct PngState {
    QImage Picture;
    std::vector<png_bytep> Rows;
    char Message[200];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // Comparing against the remaining byte count, and not Position + length against Size, cannot
    // overflow and keeps Position within Size.
    if (length > input->Size - input->Position) png_error(png, "The file is truncated");
    std::memcpy(out, input->Data + input->Position, length);
    input->Position += length;
}

void StoreError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    // strncpy leaves the copy unterminated when the message fills the buffer, so the last byte is
    // set to zero by hand.
    std::strncpy(state->Message, message ? message : "broken PNG file", sizeof state->Message - 1);
    state->Message[sizeof state->Message - 1] = 0;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here: every object with a destructor lives in the
// caller's state or was made before setjmp, so the jump skips no destructor.
bool Decode(PngInput& input, PngState& state, qint64 maxPixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, StoreError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // setjmp returns nonzero when StoreError jumps back, so both libpng structures are freed here;
    // a picture already made stays in the caller's state.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The check runs before anything is allocated for the pixels. The 64-bit product holds sizes
    // such as 65536 x 65536, which overflow 32 bits.
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > maxPixels)
        png_error(png, "The picture is too large or has no pixels");
    // Whatever the layout, the rows come out as blue, green, red, alpha bytes: ARGB32 in memory.
    png_set_expand(png);
    png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // A row wider than four bytes per pixel would overrun the scan lines the rows are read into.
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_error(png, "Unexpected sample layout");
    state.Picture = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (state.Picture.isNull()) png_error(png, "Not enough memory for the picture");
    state.Rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) state.Rows[y] = state.Picture.scanLine(int(y));
    png_read_image(png, state.Rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool IsSixteenBitColourKeyedPng(QIODevice& device) {
    const qint64 start = device.pos();
    static const char Signature[] = "\x89PNG\r\n\x1a\n";
    bool sixteenBitRgb = false;
    bool keyed = false;
    if (device.read(8) == QByteArray(Signature, 8)) {
        // Chunk headers up to the pixel data; the key must come before it.
        for (int chunks = 0; chunks < 10000; ++chunks) {
            const QByteArray header = device.read(8);
            if (header.size() < 8) break;
            // A chunk header is a 4-byte big-endian length and a 4-byte type. In IHDR, byte 8 is
            // the bit depth and byte 9 the colour type, where 2 means RGB. Each chunk's data and
            // 4-byte CRC are skipped, and at most 10000 headers are looked at.
            const quint32 length = qFromBigEndian<quint32>(header.constData());
            const QByteArray type = header.mid(4, 4);
            if (type == "IHDR") {
                const QByteArray fields = device.read(13);
                if (fields.size() < 13) break;
                sixteenBitRgb = quint8(fields[8]) == 16 && quint8(fields[9]) == 2;
                if (!device.seek(device.pos() + 4)) break;
                continue;
            }
            if (type == "tRNS") keyed = true;
            if (type == "IDAT" || type == "IEND" || keyed) break;
            if (!device.seek(device.pos() + qint64(length) + 4)) break;
        }
    }
    // The position is restored on every path, including a read that stopped early.
    device.seek(start);
    return sixteenBitRgb && keyed;
}

QImage ReadPngThroughLibpng(const QByteArray& data, qint64 maxPixels, QString* error) {
    PngInput input{reinterpret_cast<const uchar*>(data.constData()), std::size_t(data.size()), 0};
    PngState state;
    state.Message[0] = 0;
    if (!Decode(input, state, maxPixels)) {
        *error = state.Message[0] ? QString::fromLatin1(state.Message) : QStringLiteral("Not enough memory");
        return {};
    }
    return state.Picture;
}

}  // namespace plovane
