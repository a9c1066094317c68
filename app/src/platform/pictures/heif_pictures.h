#pragma once

#include <QByteArray>

// HEIC and HEIF pictures for QImage and QImageReader: an image format handler of our own,
// registered with Qt, so every place that opens a picture (the previews, the picker's check,
// the compression before an upload) opens these too.
class HeifPictures {
public:
    HeifPictures() = delete;

    // Largest decoded picture Qt may open (QImageReader::allocationLimit): about 67
    // megapixels at four bytes a pixel, room for the photos of today's phone cameras.
    static constexpr int pictureAllocationLimitMb = 256;

    // Registers the format handler ("heic", "heif") and sets the allocation limit; once, at
    // start. Cheap: the decoder module is loaded only when a HEIF picture is read.
    static void install();

    // Whether the bytes begin as a HEIF file does: an ISO media "ftyp" box naming one of the
    // HEIF brands.
    static bool looksLikeHeif(const QByteArray &head);
};
