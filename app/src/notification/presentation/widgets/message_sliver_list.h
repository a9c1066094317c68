#pragma once

#include "platform/state/effect.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KitButton;
class MessageElement;
class NotificationPageController;
class NotificationsSkeletonList;
class QAbstractScrollArea;
class QLabel;
class QVBoxLayout;

// The feed's list part: placeholders while the first load runs, one element per item, the
// empty-feed text, or, after a failed load, the failure text with a way to load again.
class MessageSliverList : public QWidget {
    Q_OBJECT
public:
    enum class Shows { placeholders, items, empty, failure };

    explicit MessageSliverList(NotificationPageController &controller, QWidget *parent = nullptr);

    Shows shows() const { return _shows; }
    const QList<MessageElement *> &elements() const { return _elements; }

    // The scroll view the list stands in; the items' visible shares are measured in it.
    void watchVisibility(QAbstractScrollArea *area);
    // Measures every item's visible share now.
    void updateVisibility();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _render();
    void _apply();
    void _showOnly(Shows shows);
    void _rebuildItems();
    void _scheduleVisibility();

    QPointer<NotificationPageController> _controller;
    QVBoxLayout *_column;
    NotificationsSkeletonList *_placeholders;
    QWidget *_empty;
    QWidget *_failure;
    QLabel *_emptyText = nullptr;
    QLabel *_failureText = nullptr;
    KitButton *_retry = nullptr;
    QWidget *_items;
    QVBoxLayout *_itemColumn;
    QList<MessageElement *> _elements;
    QPointer<QAbstractScrollArea> _area;
    Shows _shows = Shows::empty;
    bool _visibilityQueued = false;
    bool _applyQueued = false;
    Effect _effect;
};
