/*
 * Turns a dialog builder into a layer on the navigator's overlay. showClosableKitDialog adds a
 * closer whose copies share one slot, empty while the builder runs and filled once the layer is
 * returned.
 */
#include "common/pop_ups/shows/show_kit_dialog.h"

#include "common/pop_ups/dialog_frame.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"

OverlayEntry *showKitDialog(const std::function<DialogFrame *()> &build, bool barrierDismissible,
                            const QColor &barrierColor, const QString &name)
{
    Navigator *navigator = Navigator::instance();
    // Returns before build runs, so no dialog is created that nothing would own.
    if (!navigator)
        return nullptr;
    OverlayOptions options{
        .kind = OverlayKind::Dialog, .name = name, .barrierDismissible = barrierDismissible, .barrierColor = barrierColor};
    options.placement = [](const QRect &area, const QWidget &content) {
        if (const auto *frame = qobject_cast<const DialogFrame *>(&content))
            return frame->placementIn(area);
        // Content that is not a DialogFrame is centred at its size hint, cut to the area: a
        // 700x300 hint in a 400x800 area becomes 400x300.
        QRect centred(QPoint(), content.sizeHint().boundedTo(area.size()));
        centred.moveCenter(area.center());
        return centred;
    };
    return navigator->overlay().show([build] { return static_cast<QWidget *>(build()); }, std::move(options));
}

OverlayEntry *showClosableKitDialog(const std::function<DialogFrame *(const LayerCloser &close)> &build)
{
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([build, close] { return build(close); });
    *close.entry = entry;
    return entry;
}
