#pragma once

// HEIC files written with libheif's encoder, for the tests of HEIF pictures.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <libheif/heif.h>

#include <cstring>

namespace heic_writer {

// Left half red, right half blue: where the halves end up shows the orientation.
inline QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// The picture as a HEIC file (HEVC), with the orientation the file asks for when shown.
inline QByteArray encodeHeic(const QImage &source, heif_orientation orientation = heif_orientation_normal)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    if (!encoder) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_logging_level(encoder, 0);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image *image = nullptr;
    heif_image_create(source.width(), source.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, source.width(), source.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, source.constScanLine(y), size_t(source.width()) * 3);
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_context_encode_image(context, image, encoder, options, nullptr);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);

    QByteArray bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context *, const void *data, size_t size, void *target) {
        static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    return bytes;
}

// The size the file's "ispe" boxes give, rewritten: they say what the decoder would have to
// allocate, whatever the coded picture holds.
inline QByteArray withAnnouncedSize(QByteArray heic, quint32 width, quint32 height)
{
    for (qsizetype box = heic.indexOf("ispe"); box >= 0; box = heic.indexOf("ispe", box + 1)) {
        for (int byte = 0; byte < 4; ++byte) {
            heic[box + 8 + byte] = char(width >> (24 - 8 * byte));
            heic[box + 12 + byte] = char(height >> (24 - 8 * byte));
        }
    }
    return heic;
}

// A "free" box after the picture: ignored by readers, it makes the file as large as wanted.
inline QByteArray paddedTo(QByteArray heic, qsizetype size)
{
    const qsizetype padding = size - heic.size();
    QByteArray box(padding, '\0');
    for (int byte = 0; byte < 4; ++byte)
        box[byte] = char(quint32(padding) >> (24 - 8 * byte));
    box.replace(4, 4, "free");
    return heic + box;
}

inline QString writeFile(const QString &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = directory + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

inline bool near(QColor shown, QColor expected)
{
    return std::abs(shown.red() - expected.red()) < 40 && std::abs(shown.green() - expected.green()) < 40
        && std::abs(shown.blue() - expected.blue()) < 40;
}

} // namespace heic_writer
