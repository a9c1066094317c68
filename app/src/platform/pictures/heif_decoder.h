#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes HEIC and HEIF pictures. It lives in a module of its own together with the codec
// library it needs (heif_decoder_module/), which HeifPictures loads when the first such
// picture is read: a start that reads none maps none of it.
class HeifDecoder {
public:
    virtual ~HeifDecoder() = default;

    // Reads the file's structure; false, with the reason, when it holds no picture.
    virtual bool open(const QByteArray &file, QString *error) = 0;
    // The primary picture's size as it is shown (its rotation applied); after open().
    virtual QSize size() const = 0;
    // The primary picture with the file's rotation and mirroring applied. False, with the
    // reason, when it cannot be decoded or is larger than Qt lets an image be
    // (QImageReader::allocationLimit): that is checked before anything is decoded.
    virtual bool decode(QImage *image, QString *error) = 0;
};

// The module's one entry point: a new decoder, which the caller owns.
using HeifDecoderFactory = HeifDecoder *(*)();
inline constexpr char heifDecoderFactoryName[] = "zelvaneCreateHeifDecoder";
