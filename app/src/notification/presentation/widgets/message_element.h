#pragma once

#include "common/models/notification_model.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class MessageBody;
class NotificationPageController;
class QLabel;
class QVariantAnimation;

// One notification: its creation time and its Markdown body in a rounded box that is light
// grey while unread and clear once read. A tap on an unread item, and the item becoming
// more than half visible, queue it for the read report.
class MessageElement : public QWidget {
    Q_OBJECT
public:
    static inline const QColor unreadBackground{0xFFF6F6F6u};

    // `width` is the width it will be shown at, when known.
    MessageElement(int index, NotificationModel model, QPointer<NotificationPageController> controller,
                   QWidget *parent = nullptr, int width = -1);

    int index() const { return _index; }
    const NotificationModel &model() const { return _model; }
    MessageBody *body() const { return _body; }
    QColor background() const { return _background; }
    // 300 ms, and 5 ms more for every item above this one.
    int fadeDuration() const { return 300 + 5 * _index; }

    // A newer copy of the same notification, at its place in the feed: a change of its read
    // state fades the box; a changed text or time is shown in place.
    void setModel(int index, NotificationModel model);
    // The element's height at a width, guessed from the item's text without laying it out.
    static int estimatedHeight(const NotificationModel &model, int width);
    // The width its text has in an element of `width`.
    static int bodyWidth(int width);
    // The share of the item inside the viewport changed.
    void setVisibleFraction(double fraction);
    double visibleFraction() const { return _visibleFraction; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _tapped();
    void _queueIfUnread();
    QColor _targetBackground() const;

    int _index;
    NotificationModel _model;
    QPointer<NotificationPageController> _controller;
    QLabel *_time;
    MessageBody *_body;
    QColor _background;
    QVariantAnimation *_fade;
    double _visibleFraction = 0;
};
