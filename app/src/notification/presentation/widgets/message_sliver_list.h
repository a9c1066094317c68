#pragma once

#include "common/models/notification_model.h"
#include "common/widgets/windowed_rows.h"
#include "platform/state/effect.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class KitButton;
class MessageElement;
class NotificationPageController;
class NotificationsSkeletonList;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The feed's list part: placeholders while the first load runs, the items, the empty-feed
// text, or, after a failed load, the failure text with a way to load again. In a scroll view
// only the items in view (and a couple either side) have an element; the others stand as tall
// as their text is guessed to be until they come near the view.
class MessageSliverList : public QWidget {
    Q_OBJECT
public:
    enum class Shows { placeholders, items, empty, failure };

    explicit MessageSliverList(NotificationPageController &controller, QWidget *parent = nullptr);

    Shows shows() const { return _shows; }
    // The items the list holds, with an element or not.
    int count() const { return _rows->count(); }
    // The elements that exist now, in the feed's order.
    QList<MessageElement *> elements() const;

    // The scroll view the list stands in: from now on only the items near its view have an
    // element, and the items' visible shares are measured in it.
    void watchVisibility(QScrollArea *area);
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
    // Elements for the items near the view of `scroll`, or for every item without one.
    void _makeRows(QScrollArea *scroll);

    struct Entry {
        int index;
        NotificationModel model;
    };
    // An item's guessed height, kept while its text and the width stay: the read marks coming
    // back would otherwise guess every item again.
    struct Guess {
        int width = -1;
        QString content;
        int height = 0;
    };
    int _guessHeight(const Entry &entry, int width);

    QPointer<NotificationPageController> _controller;
    QVBoxLayout *_column;
    NotificationsSkeletonList *_placeholders;
    QWidget *_empty;
    QWidget *_failure;
    QLabel *_emptyText = nullptr;
    QLabel *_failureText = nullptr;
    KitButton *_retry = nullptr;
    QWidget *_items;
    std::unique_ptr<WindowedRows<Entry>> _rows;
    QHash<QString, Guess> _guesses;
    QPointer<QScrollArea> _area;
    Shows _shows = Shows::empty;
    bool _visibilityQueued = false;
    bool _applyQueued = false;
    Effect _effect;
};
