/*
 * Asks the host for picture paths over a method channel and tests whether Qt can open a given
 * file. Picking one image is picking several with a limit of one. Neither picking function runs
 * the decoding test, so a path they return is still unchecked until it goes through
 * acceptPickedImage.
 */
#include "common/pop_ups/image_picker.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/location_permission.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/host/engine.h"
#include "platform/host/method_channel.h"
#include "platform/translations/translations.h"

#include <QImageReader>
#include <QVariantMap>

QCoro::Task<QStringList> pickImages(int limit)
{
    Engine *engine = Engine::instance();
    // A limit of zero or less ends here, before the permission or the host is asked.
    if (!engine || limit <= 0)
        co_return QStringList();
    const PermissionStatus permission = co_await PhotoPermission::photoPermission();
    if (permission != PermissionStatus::granted && permission != PermissionStatus::limited)
        co_return QStringList();
    MethodChannel channel(engine->messenger(), QStringLiteral("zelvane/macos_file_picker"));
    QString method = QStringLiteral("pickImages");
    QVariant arguments = QVariantMap{{QStringLiteral("limit"), limit}};
    const MethodResult result = co_await channel.invokeMethod(std::move(method), std::move(arguments));
    if (result.kind != MethodResult::Kind::Success)
        co_return QStringList();
    QStringList paths;
    for (const QString &path : result.value.toStringList()) {
        // The limit is applied to the host's answer too, and blank entries do not count towards
        // it: with a limit of 2, "a", " ", "b", "c" gives "a" and "b".
        if (!path.trimmed().isEmpty() && paths.size() < limit)
            paths.append(path);
    }
    co_return paths;
}

QCoro::Task<std::optional<QString>> pickOneImage()
{
    const QStringList paths = co_await pickImages(1);
    if (paths.isEmpty())
        co_return std::nullopt;
    co_return paths.first();
}

namespace {

// Qt opens no picture whose pixels take more than its allocation limit (0: none), counted
// at four bytes a pixel as most formats decode.
constexpr qint64 bytesPerPixel = 4;

qint64 largestPictureBytes()
{
    // The limit is in megabytes; widening it first matters because 2048 * 1024 * 1024 no longer
    // fits an int.
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

// A size the reader cannot tell is invalid and passes. Under a limit of 256 MB (268435456 bytes),
// 10000 x 8000 needs 320000000 bytes and is refused.
bool isTooLargeToOpen(const QSize &size)
{
    const qint64 limit = largestPictureBytes();
    return limit > 0 && size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel > limit;
}

void showPictureRefusal(const QString &description)
{
    showKitDialog([description] {
        return new OneButtonCustomDialogWithWhiteButton(
            {.onPressed = [] { DialogFrame::closeTopmostRoute(); }, .buttonLabel = translate(QStringLiteral("go"))},
            new CustomDialogHeaderText(translate(QStringLiteral("image_format_not_supported_title")), description));
    });
}

} // namespace

bool acceptPickedImage(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        showPictureRefusal(translate(QStringLiteral("image_format_not_supported_description")));
        return false;
    }
    if (isTooLargeToOpen(reader.size())) {
        // Integer division rounds down, so the number shown never exceeds the real limit: 256 MB
        // gives 67.
        const qint64 megapixels = largestPictureBytes() / bytesPerPixel / 1000000;
        showPictureRefusal(translate(QStringLiteral("image_too_large_description"),
                                     {{QStringLiteral("megapixels"), QString::number(megapixels)}}));
        return false;
    }
    return true;
}
