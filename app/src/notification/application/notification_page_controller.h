#pragma once

#include "common/domain/notifications/notifications_repository.h"
#include "common/models/notification_model.h"
#include "platform/controllers/controller.h"

#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The notifications feed: one load of the first 50 items when it opens, the read reports
// of the items the user has seen (batched, one request in flight), and the links inside
// the messages.
//
// An item turns read only once the backend has accepted its report. A failed report keeps
// its ids pending; they go out again at the next chance: with the next item seen or tapped
// (also one that is still pending) or after the feed has loaded again.
class NotificationPageController : public Controller {
    Q_OBJECT
public:
    NotificationPageController();
    explicit NotificationPageController(NotificationsRepository repository);
    ~NotificationPageController() override;

    QProperty<QList<NotificationModel>> notifications;
    QProperty<bool> isLoading{false};
    // The last load failed: the views offer to load again instead of the empty-feed text.
    QProperty<bool> loadFailed{false};
    // Ids no read request has taken yet, in the order they were queued, each once.
    QProperty<QStringList> pendingReadIds;

    bool isProcessingQueue() const { return _isProcessingQueue; }

    void getInitFeed();
    QCoro::Task<> loadNotifications();
    // Loads the feed again after a failed load; nothing while a load runs.
    void retryLoad();
    // Requests carry no cancel token: nothing to cancel.
    void cancelFetch() {}

    void queueMarkAsRead(const QString &id);
    void handleLinkTap(const QString &href);
    // Closes the side sheet that shows the feed.
    void back();

protected:
    void onInit() override;

private:
    QCoro::Task<> _processQueue();
    void _startQueue();
    void _markRead(const QStringList &ids);
    void _putBack(const QStringList &ids);
    QVariantMap _parseLink(const QString &href) const;

    NotificationsRepository _notificationsRepository;
    bool _isProcessingQueue = false;
};
