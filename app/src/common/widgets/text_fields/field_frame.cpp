/*
 * Lays out an editor with an optional suffix and paints a rounded box behind them. No look is
 * stored: each paint asks the callback, passing the editor's focus. The event filter requests a
 * repaint when that focus changes; owners whose callback reads other state call update()
 * themselves.
 */
#include "common/widgets/text_fields/field_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

FieldFrame::FieldFrame(QWidget *editor, LookFor look, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , _editor(editor)
    , _look(std::move(look))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(4);
    layout->addWidget(_editor, 1);
    _editor->installEventFilter(this);
}

void FieldFrame::setSuffix(QWidget *suffix)
{
    // The frame owns its suffix and deletes the old one. If that was already destroyed elsewhere,
    // the QPointer is null and the delete does nothing.
    delete _suffix.data();
    _suffix = suffix;
    if (suffix)
        static_cast<QHBoxLayout *>(layout())->addWidget(suffix, 0, Qt::AlignVCenter);
}

bool FieldFrame::editorHasFocus() const
{
    return _editor->hasFocus();
}

FieldFrameLook FieldFrame::currentLook() const
{
    return _look(*this, editorHasFocus());
}

void FieldFrame::paintEvent(QPaintEvent *)
{
    const FieldFrameLook look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen paints half its width on either side of the path, so a 1.2 px border is moved in by
    // 0.6 to stay inside the widget.
    const qreal half = look.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, look.fill);
    if (look.border.alpha() > 0 && look.borderWidth > 0) {
        painter.setPen(QPen(look.border, look.borderWidth));
        painter.drawPath(path);
    }
}

bool FieldFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
