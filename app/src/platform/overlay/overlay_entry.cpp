#include "platform/overlay/overlay_entry.h"

#include "platform/async/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

bool isStackLayer(OverlayKind kind)
{
    return kind == OverlayKind::Dialog || kind == OverlayKind::SideSheet || kind == OverlayKind::BottomSheet;
}

namespace {

QSize preferredSize(const QWidget &content, const QSize &area)
{
    QSize size = content.sizeHint();
    if (!size.isValid())
        size = content.size();
    return size.expandedTo(content.minimumSize()).boundedTo(area);
}

QRect defaultPlacement(OverlayKind kind, const QRect &area, const QWidget &content)
{
    const QSize size = preferredSize(content, area.size());
    switch (kind) {
    case OverlayKind::BottomSheet:
        return {area.left(), area.bottom() + 1 - size.height(), area.width(), size.height()};
    case OverlayKind::SideSheet:
        return {area.right() + 1 - size.width(), area.top(), size.width(), area.height()};
    case OverlayKind::SnackBar: {
        const int margin = 12;
        const QRect inner = area.adjusted(margin, margin, -margin, -margin);
        return {inner.left(), inner.top(), inner.width(), std::min(size.height(), inner.height())};
    }
    case OverlayKind::Dialog:
    case OverlayKind::DropDown:
    case OverlayKind::Entry:
        break;
    }
    QRect centred(QPoint(), size);
    centred.moveCenter(area.center());
    return centred;
}

} // namespace

// The layer's own widget in the navigator's view. A modal layer covers the whole view,
// paints its barrier and catches every pointer event outside its content; a non-modal one
// is exactly as large as its content, so the page around it stays usable.
class OverlayEntryWidget : public QWidget {
public:
    OverlayEntryWidget(OverlayEntry *entry, QWidget *area)
        : QWidget(area)
        , _entry(entry)
    {
        setObjectName(QStringLiteral("overlayLayer"));
    }

    // What had the focus before a modal layer took it; it gets the focus back at the close.
    QPointer<QWidget> focusBefore;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!_entry || !_entry->isModal() || _entry->_options.barrierColor.alpha() == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), _entry->_options.barrierColor);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        const QWidget *content = _entry ? _entry->content() : nullptr;
        // A press on the content that no child took (its background) is swallowed.
        if (!_entry || !_entry->isModal() || (content && content->geometry().contains(event->position().toPoint())))
            return;
        _entry->tapBarrier();
    }

    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }

    // Enter and Escape that the content left unhandled end here: they never reach a
    // layer or page below.
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }

private:
    QPointer<OverlayEntry> _entry;
};

// The entry is a child of its area, so entries still open or waiting for their deferred
// deletion go with the window instead of outliving it.
OverlayEntry::OverlayEntry(QWidget *area, QWidget *content, OverlayOptions options, Closer closer)
    : QObject(area)
    , _options(std::move(options))
    , _closer(std::move(closer))
    , _widget(new OverlayEntryWidget(this, area))
    , _content(content)
{
    if (isStackLayer(_options.kind))
        _options.modal = true;
    _widget->hide();
    if (content) {
        content->setParent(_widget);
        content->show();
    }
}

OverlayEntry::~OverlayEntry()
{
    // An entry that was never closed (its owner went away) still answers its awaiters.
    _result.complete();
    delete _widget.data();
}

bool OverlayEntry::isModal() const
{
    return _options.modal.value_or(_options.kind != OverlayKind::SnackBar);
}

QWidget *OverlayEntry::content() const
{
    return _content.data();
}

QWidget *OverlayEntry::widget() const
{
    return _widget.data();
}

void OverlayEntry::close(const QVariant &result)
{
    if (_closing || _closed)
        return;
    _closing = true;
    if (_closer)
        _closer(this, result);
    else
        finish(result);
}

void OverlayEntry::present()
{
    if (!_widget || _closed)
        return;
    relayout();
    _widget->show();
    _widget->raise();
    if (isModal() && _content) {
        QWidget *before = QApplication::focusWidget();
        if (before && !_widget->isAncestorOf(before))
            _widget->focusBefore = before;
        _content->setFocus(Qt::OtherFocusReason);
    }
    // The time runs from the moment the layer shows (a waiting snack bar's has not begun).
    if (_options.autoClose)
        _timer = Clock::instance().startSingleShot(*_options.autoClose, [this] { close(); });
}

void OverlayEntry::relayout()
{
    if (!_widget || !_widget->parentWidget())
        return;
    const QRect area = _widget->parentWidget()->rect();
    const auto place = [&](const QWidget &content) {
        return _options.placement ? _options.placement(area, content) : defaultPlacement(_options.kind, area, content);
    };
    if (isModal()) {
        _widget->setGeometry(area);
        if (_content)
            _content->setGeometry(place(*_content));
    } else if (_content) {
        _widget->setGeometry(place(*_content));
        _content->setGeometry(_widget->rect());
    }
}

void OverlayEntry::tapBarrier()
{
    QPointer guard(this);
    emit barrierTapped();
    if (guard && _options.barrierDismissible)
        close();
}

void OverlayEntry::finish(const QVariant &result)
{
    if (_closed)
        return;
    _closed = true;
    _closing = true;
    _timer.reset();
    if (_widget) {
        // The focus goes back to where it was before the layer took it. Hidden with the focus
        // in it, the layer would hand it to the page's next field instead (its text selected).
        QWidget *focused = QApplication::focusWidget();
        if (focused && (focused == _widget || _widget->isAncestorOf(focused))) {
            QWidget *before = _widget->focusBefore;
            if (before && before->isVisible() && before->isEnabled())
                before->setFocus(Qt::OtherFocusReason);
            else
                focused->clearFocus();
        }
        _widget->hide();
        _widget->deleteLater();
    }
    _result.complete(result);
    emit closed(result);
    deleteLater();
}
