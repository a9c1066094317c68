/*
 * Disables a set of widgets while busy, then enables them again and returns the keyboard focus.
 */
#include "common/widgets/wrappers/busy_form_lock.h"

#include <QApplication>

BusyFormLock::BusyFormLock(QList<QWidget *> parts)
{
    for (QWidget *part : parts)
        _parts.append(part);
}

void BusyFormLock::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    if (busy) {
        // Read before the loop, as disabling a part takes the focus from what is inside it.
        QWidget *focused = QApplication::focusWidget();
        _focused = nullptr;
        for (const QPointer<QWidget> &part : std::as_const(_parts)) {
            if (!part)
                continue;
            if (focused && (part == focused || part->isAncestorOf(focused)))
                _focused = focused;
            part->setEnabled(false);
        }
        return;
    }
    for (const QPointer<QWidget> &part : std::as_const(_parts))
        if (part)
            part->setEnabled(true);
    // The field may have been deleted or hidden meanwhile; then the focus is left alone.
    if (_focused && _focused->isVisible())
        _focused->setFocus(Qt::OtherFocusReason);
    _focused = nullptr;
}
