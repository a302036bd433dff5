// imaging/PngReader.h — the PNG pictures Qt's reader gets wrong, read through libpng.
#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace plovane {

// True for a PNG file of 16-bit RGB samples with a transparent colour key (a tRNS chunk before the
// pixel data). Qt's reader leaves the transparent parts of such pictures undefined. The device's
// position is put back.
bool IsSixteenBitColourKeyedPng(QIODevice& device);

// The PNG file as a non-premultiplied 32-bit picture with the colour key made transparent, the
// samples reduced to 8 bits; an empty picture with the reason in *error when the file is broken
// or holds more than maxPixels pixels.
QImage ReadPngThroughLibpng(const QByteArray& data, qint64 maxPixels, QString* error);

}  // namespace plovane
