// Compiled as a static Qt plug-in (QT_STATICPLUGIN, set for this file alone in
// app/CMakeLists.txt): HeifPictures::install() registers it with Qt.
#include "platform/pictures/heif_pictures.h"

#include "platform/pictures/heif_decoder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QLibrary>
#include <QLoggingCategory>
#include <QtPlugin>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcPictures, "zelvane.pictures")

// Enough of a file's start for its "ftyp" box with the usual number of brands.
constexpr qint64 headBytes = 256;

// The decoder module sits beside libApp, in the build tree and where it is installed.
QString decoderModulePath()
{
    // Any object of libApp tells where libApp was loaded from.
    static const char inLibrary = 0;
    Dl_info info{};
    if (::dladdr(&inLibrary, &info) == 0 || !info.dli_fname)
        return QStringLiteral(ZELVANE_HEIF_DECODER_FILE);
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).dir().filePath(QStringLiteral(ZELVANE_HEIF_DECODER_FILE));
}

std::unique_ptr<HeifDecoder> newDecoder()
{
    static HeifDecoderFactory factory = nullptr;
    // Kept loaded for the rest of the run.
    static QLibrary *module = nullptr;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        module = new QLibrary(decoderModulePath());
        factory = reinterpret_cast<HeifDecoderFactory>(module->resolve(heifDecoderFactoryName));
        if (!factory)
            qCWarning(lcPictures).noquote() << "[Pictures] the HEIF decoder cannot be loaded:" << module->errorString();
    });
    return std::unique_ptr<HeifDecoder>(factory ? factory() : nullptr);
}

class HeifImageHandler final : public QImageIOHandler {
public:
    // A file whose structure cannot be read (cut off before its picture, say) is no picture:
    // the picker refuses it rather than taking a file that shows as nothing.
    bool canRead() const override
    {
        if (!_decoder && (!device() || !HeifPictures::looksLikeHeif(device()->peek(headBytes))))
            return false;
        if (!open())
            return false;
        setFormat("heif");
        return true;
    }

    bool read(QImage *image) override
    {
        if (!open())
            return false;
        QString error;
        if (!_decoder->decode(image, &error)) {
            qCWarning(lcPictures).noquote() << "[Pictures] a HEIF picture cannot be decoded:" << error;
            return false;
        }
        return true;
    }

    bool supportsOption(ImageOption option) const override { return option == Size; }

    QVariant option(ImageOption option) const override
    {
        if (option != Size || !open())
            return {};
        return _decoder->size();
    }

private:
    // Reads the file and its structure once, for the size and for the picture.
    bool open() const
    {
        if (_decoder || _failed)
            return _decoder != nullptr;
        _failed = true;
        std::unique_ptr<HeifDecoder> decoder = newDecoder();
        if (!decoder || !device())
            return false;
        QString error;
        if (!decoder->open(device()->readAll(), &error)) {
            qCWarning(lcPictures).noquote() << "[Pictures] a HEIF file cannot be read:" << error;
            return false;
        }
        _decoder = std::move(decoder);
        _failed = false;
        return true;
    }

    mutable std::unique_ptr<HeifDecoder> _decoder;
    mutable bool _failed = false;
};

} // namespace

class HeifImagePlugin final : public QImageIOPlugin {
    Q_OBJECT
    // The identifier is QImageIOHandlerFactoryInterface_iid, written out: moc does not read
    // the toolkit's headers here (ZELVANE_MOC_OWN_INCLUDES).
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "heif_image_plugin.json")
public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        const bool named = format == "heic" || format == "heif";
        if (!device)
            return named ? CanRead : Capabilities();
        if (!named && !format.isEmpty())
            return {};
        // A file named .heic that holds something else is left to the other formats.
        return device->isReadable() && HeifPictures::looksLikeHeif(device->peek(headBytes)) ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new HeifImageHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArrayLiteral("heif") : format);
        return handler;
    }
};

#include "heif_image_plugin.moc"

void HeifPictures::install()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        qRegisterStaticPluginFunction(qt_static_plugin_HeifImagePlugin());
        // Qt 6.4 opens no picture over 128 MB decoded; a phone's 48-megapixel photo takes
        // about 190 MB.
        QImageReader::setAllocationLimit(pictureAllocationLimitMb);
    });
}

bool HeifPictures::looksLikeHeif(const QByteArray &head)
{
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return false;
    const auto byteAt = [&head](qsizetype index) { return quint32(quint8(head.at(index))); };
    const qsizetype boxSize = qsizetype(byteAt(0) << 24 | byteAt(1) << 16 | byteAt(2) << 8 | byteAt(3));
    if (boxSize < 16)
        return false;
    static const QByteArrayList brands{"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "mif2"};
    // The major brand, then the compatible brands after the minor version.
    if (brands.contains(head.mid(8, 4)))
        return true;
    const qsizetype end = std::min(boxSize, head.size());
    for (qsizetype at = 16; at + 4 <= end; at += 4) {
        if (brands.contains(head.mid(at, 4)))
            return true;
    }
    return false;
}
