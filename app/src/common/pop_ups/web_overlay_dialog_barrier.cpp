/*
 * Fills the overlay area with a dimmed widget that owns a dialog, places the dialog on resize and
 * runs a dismissal on a left press that reaches the dimmed widget. show() makes one removal
 * function and gives it both to the dialog's builder and to the barrier, so either way of closing
 * ends the same overlay entry.
 */
#include "common/pop_ups/web_overlay_dialog_barrier.h"

#include "common/pop_ups/dialog_frame.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QMouseEvent>
#include <QPainter>

WebOverlayDialogBarrier::WebOverlayDialogBarrier(QWidget *child, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("webOverlayDialogBarrier"));
    if (child)
        child->setParent(this);
}

OverlayEntry *WebOverlayDialogBarrier::show(const std::function<QWidget *(std::function<void()> remove)> &build)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    // The removal has to exist before the entry does, so it shares a pointer that is filled once
    // the overlay's show returns. Until then, and after the entry is deleted, calling it does
    // nothing.
    auto entry = std::make_shared<QPointer<OverlayEntry>>();
    const std::function<void()> remove = [entry] {
        if (*entry)
            (*entry)->close();
    };
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = true, .barrierDismissible = false};
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    *entry = navigator->overlay().show([&] { return new WebOverlayDialogBarrier(build(remove), remove); },
                                       std::move(options));
    return *entry;
}

void WebOverlayDialogBarrier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.28)));
}

void WebOverlayDialogBarrier::resizeEvent(QResizeEvent *)
{
    if (!_child)
        return;
    if (const auto *frame = qobject_cast<const DialogFrame *>(_child.data())) {
        _child->setGeometry(frame->placementIn(rect()));
        return;
    }
    // A child with a 400 x 300 hint in an 800 x 600 barrier lands at (200, 150); a larger hint is
    // cut to the barrier's size.
    QRect centred(QPoint(), _child->sizeHint().boundedTo(size()));
    centred.moveCenter(rect().center());
    _child->setGeometry(centred);
}

void WebOverlayDialogBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && _onDismiss) {
        // The action may delete this barrier and _onDismiss with it, so a local copy is run.
        const auto dismiss = _onDismiss;
        dismiss();
    }
}
