#pragma once

#include <QPointer>
#include <QWidget>

class MessageSliverList;
class NotificationPageController;
class QScrollArea;

// The feed's scrollable content on its own page: the app bar (narrow windows only), the
// offline hint and the list.
class NotificationLayout : public QWidget {
    Q_OBJECT
public:
    explicit NotificationLayout(NotificationPageController &controller, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return _scrollArea; }
    MessageSliverList *list() const { return _list; }

private:
    QScrollArea *_scrollArea = nullptr;
    MessageSliverList *_list;
};

// The page of the feed on narrow windows; the route registers its controller.
class NotificationPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationPage(NotificationPageController &controller, QWidget *parent = nullptr);

    NotificationLayout *layoutContent() const { return _content; }

private:
    NotificationLayout *_content;
};
