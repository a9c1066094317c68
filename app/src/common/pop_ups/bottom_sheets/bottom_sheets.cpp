/*
 * Opens caller-built content as a bottom sheet or a dialog on the navigator's overlay. The window
 * width decides in showCustomBottomSheet, while the other two functions have a fixed form. Each
 * function takes over the content pointer, so the caller must not delete it or show it again.
 */
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"

#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/bottom_sheets/small_screen_bottom_sheet.h"
#include "common/widgets/kit_colors.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The dialog's frame: transparent around the content; a press anywhere on it takes the
// focus away from the field being edited.
class FocusDroppingFrame : public QWidget {
public:
    explicit FocusDroppingFrame(QWidget *content)
    {
        // The layout makes the content a child of this frame, so both are destroyed together.
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        // Presses on child widgets go to those children first, so the frame watches the whole
        // application to see them. Qt drops the filter when the frame is destroyed.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter also receives events of objects that are not widgets, so the type
        // test must come before the casts.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            (watched == this || isAncestorOf(static_cast<QWidget *>(watched)))) {
            if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
                // A press on the field itself keeps it editing.
                if (watched != focused && !focused->isAncestorOf(static_cast<QWidget *>(watched)))
                    focused->clearFocus();
            }
        }
        // The base filter returns false, so the press still reaches its target: a button is
        // clicked and the field loses focus in one tap.
        return QWidget::eventFilter(watched, event);
    }

    // Accepting the press keeps Qt from passing it on to the parent widget.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

OverlayEntry *showCustomBottomSheet(QWidget *content, double heightFraction)
{
    if (CustomSizeSelection::isMoreThen550())
        return showKitDialog([content] { return new NoButtonCustomDialogWithBlackButtonWithChild(content, 630); });
    return showBottomSheetForSmallScreens(content, heightFraction);
}

OverlayEntry *showBottomSheetForSmallScreens(QWidget *content, double heightFraction)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator) {
        // With no navigator nobody else would own the content, so it is deleted here; callers must
        // expect null and a dead pointer.
        delete content;
        return nullptr;
    }
    OverlayOptions options{.kind = OverlayKind::BottomSheet, .barrierDismissible = true,
                           .barrierColor = KitColors::dimmedBarrier};
    // The sheet widget fills the whole area; the height fraction goes to SmallScreenBottomSheet
    // instead.
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    return navigator->overlay().show([content, heightFraction] { return new SmallScreenBottomSheet(content, heightFraction); },
                                     std::move(options));
}

OverlayEntry *showCustomDialogWithControllerDeleteEvent(QWidget *content, std::function<void()> onClosed)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator) {
        delete content;
        return nullptr;
    }
    OverlayOptions options{.kind = OverlayKind::Dialog, .barrierDismissible = true, .barrierColor = KitColors::dimmedBarrier};
    options.placement = [](const QRect &area, const QWidget &frame) {
        // In a 400 x 800 area the inner box is 368 x 752, so a 560 x 300 hint becomes 368 x 300,
        // centred. Raising to zero matters when the area is smaller than the insets: 20 wide would
        // otherwise give -12.
        const QRect inner = area.adjusted(16, 24, -16, -24);
        QRect box(QPoint(), frame.sizeHint().boundedTo(inner.size()).expandedTo(QSize(0, 0)));
        box.moveCenter(inner.center());
        return box;
    };
    OverlayEntry *entry = navigator->overlay().show([content] { return new FocusDroppingFrame(content); }, std::move(options));
    // The single-shot connection limits onClosed to one run, and an empty function is not
    // connected, as calling it would throw.
    if (entry && onClosed)
        QObject::connect(entry, &OverlayEntry::closed, entry, [onClosed](const QVariant &) { onClosed(); },
                         Qt::SingleShotConnection);
    return entry;
}
