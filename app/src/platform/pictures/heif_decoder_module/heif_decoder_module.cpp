// The HEIF decoder module: libheif behind HeifDecoder. Built as a module of its own, so that
// only a process that reads a HEIF picture loads libheif and its codecs.
#include "platform/pictures/heif_decoder.h"

#include <QImageIOHandler>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

// Copies the message into error and always returns false, so a caller can fail with a single
// return statement.
bool failed(const heif_error &result, QString *error)
{
    *error = QString::fromUtf8(result.message);
    return false;
}

// Holds one file's libheif context and the handle of its primary picture. open() fills both,
// size() and decode() work from the handle, and a null handle means there is no picture to give.
class LibheifDecoder final : public HeifDecoder {
public:
    ~LibheifDecoder() override
    {
        // The handle goes before the context it came from. Either may be null, when open() was not
        // called or failed part way.
        if (_handle)
            heif_image_handle_release(_handle);
        if (_context)
            heif_context_free(_context);
    }

    bool open(const QByteArray &file, QString *error) override
    {
        // libheif reads from the bytes without copying them: they stay here.
        _file = file;
        // Expects a fresh decoder: earlier pointers are not released here. After a failure the
        // context stays set for the destructor to free.
        _context = heif_context_alloc();
        if (!_context) {
            *error = QStringLiteral("no memory for the decoder");
            return false;
        }
        const heif_error read = heif_context_read_from_memory_without_copy(_context, _file.constData(),
                                                                           size_t(_file.size()), nullptr);
        if (read.code != heif_error_Ok)
            return failed(read, error);
        const heif_error primary = heif_context_get_primary_image_handle(_context, &_handle);
        if (primary.code != heif_error_Ok)
            return failed(primary, error);
        return true;
    }

    QSize size() const override
    {
        return _handle ? QSize(heif_image_handle_get_width(_handle), heif_image_handle_get_height(_handle)) : QSize();
    }

    bool decode(QImage *image, QString *error) override
    {
        if (!_handle) {
            *error = QStringLiteral("no picture");
            return false;
        }
        // Alpha decides three things that must agree: the QImage format, the libheif chroma and
        // the bytes per pixel of the copy.
        const bool alpha = heif_image_handle_has_alpha_channel(_handle) != 0;
        QImage target;
        // Allocating first applies Qt's limit, so an oversized picture is refused before the
        // costly decoding.
        if (!QImageIOHandler::allocateImage(size(), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, &target)) {
            *error = QStringLiteral("%1 x %2 pixels is larger than a picture may be").arg(size().width()).arg(size().height());
            return false;
        }
        // The default options apply the file's rotation and mirroring.
        heif_image *decoded = nullptr;
        const heif_error result = heif_decode_image(_handle, &decoded, heif_colorspace_RGB,
                                                    alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                                    nullptr);
        if (result.code != heif_error_Ok)
            return failed(result, error);
        // Releases the decoded image on every return below.
        const std::unique_ptr<heif_image, decltype(&heif_image_release)> owned(decoded, &heif_image_release);
        int stride = 0;
        const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        // The copy takes its row count and row length from target, so a smaller plane would be
        // read past its end.
        if (!plane || heif_image_get_width(decoded, heif_channel_interleaved) != target.width()
            || heif_image_get_height(decoded, heif_channel_interleaved) != target.height()) {
            *error = QStringLiteral("the decoded picture is not of the size the file gives");
            return false;
        }
        // Only the pixels are copied, as both sides may pad their rows: 5 RGB pixels are 15 bytes,
        // while a QImage row takes 16.
        const size_t rowBytes = size_t(target.width()) * (alpha ? 4 : 3);
        // The row is widened before it is multiplied by the stride, so the offset of a large
        // picture does not overflow int.
        for (int row = 0; row < target.height(); ++row)
            std::memcpy(target.scanLine(row), plane + qsizetype(row) * stride, rowBytes);
        *image = std::move(target);
        return true;
    }

private:
    // Must outlive _context, which reads from these bytes; members are destroyed only after the
    // destructor's body has freed it.
    QByteArray _file;
    heif_context *_context = nullptr;
    heif_image_handle *_handle = nullptr;
};

} // namespace

// C linkage keeps the name unmangled, so it can be resolved by heifDecoderFactoryName; the two
// names must stay equal.
extern "C" Q_DECL_EXPORT HeifDecoder *zelvaneCreateHeifDecoder()
{
    return new LibheifDecoder;
}
