/*
 * Loads the feed into observable properties, reports seen items as read and follows the links in
 * messages. queueMarkAsRead collects ids in pendingReadIds; _processQueue takes them out in
 * batches, and _markRead or _putBack finishes each batch. _isProcessingQueue keeps two queue runs
 * from overlapping, and a successful load starts the queue again when ids are left over. Both
 * coroutines ask the alive guard after a wait before they touch a member, since the controller can
 * go while a request is in flight.
 */
#include "notification/application/notification_page_controller.h"
#include "platform/text/outside_text.h"

#include "common/data/api_client.h"
#include "common/domain/support/domain_log.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "notification/application/notification_link.h"
#include "platform/async/launch.h"
#include "user_profile/application/main_menu_access.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {

NotificationsRepository sharedRepository()
{
    return NotificationsRepository(NotificationsProvider(ApiClient::instance().httpClient()));
}

QString describe(const QVariantMap &map)
{
    QString text;
    QDebug(&text).nospace().noquote() << map;
    return text;
}

QString failureLine(const QString &prefix, const NotificationFailure &failure)
{
    switch (failure.kind()) {
    case NotificationFailureKind::invalidResponse:
        return prefix + QStringLiteral(": invalid response");
    case NotificationFailureKind::serverError:
        return prefix + QStringLiteral(": server error");
    }
    // Reached by a kind without a case above, which is logged by its name.
    return prefix + QStringLiteral(": unknown failure ") + failure.kindName();
}

} // namespace

NotificationPageController::NotificationPageController()
    : NotificationPageController(sharedRepository())
{
}

NotificationPageController::NotificationPageController(NotificationsRepository repository)
    : _notificationsRepository(std::move(repository))
{
}

NotificationPageController::~NotificationPageController() = default;

void NotificationPageController::onInit()
{
    getInitFeed();
}

void NotificationPageController::getInitFeed()
{
    launch(loadNotifications(), QStringLiteral("load notifications"));
}

QCoro::Task<> NotificationPageController::loadNotifications()
{
    // Taken before the first wait; once the controller is gone, only locals such as this guard may
    // be used.
    const auto alive = aliveGuard();
    cancelFetch();
    // The old items go at once, so a failed reload leaves an empty list with loadFailed set, not
    // the earlier feed.
    notifications = QList<NotificationModel>();
    loadFailed = false;
    isLoading = true;
    // Stays false for a failure result as well as for an exception, so one line below sets
    // loadFailed for both.
    bool loaded = false;
    try {
        auto request = _notificationsRepository.getNotifications();
        const auto result = co_await std::move(request);
        if (!alive())
            co_return;
        if (result.isSuccess()) {
            notifications = result.value();
            loaded = true;
        } else {
            qCInfo(lcNotifications).noquote() << failureLine(QStringLiteral("Notifications"), result.failure());
        }
    } catch (const std::exception &error) {
        if (!alive())
            co_return;
        qCInfo(lcNotifications).noquote() << QStringLiteral("Exception in loadNotifications: ") + QString::fromUtf8(error.what());
    }
    loadFailed = !loaded;
    isLoading = false;
    // Reports that failed before the reload go out now.
    if (loaded && !pendingReadIds.value().isEmpty())
        _startQueue();
}

void NotificationPageController::retryLoad()
{
    if (isLoading.value())
        return;
    launch(loadNotifications(), QStringLiteral("reload notifications"));
}

void NotificationPageController::queueMarkAsRead(const QString &id)
{
    QStringList pending = pendingReadIds.value();
    // An id in flight is no longer pending, so it can be queued a second time; _putBack drops the
    // double if the batch fails.
    if (!pending.contains(id)) {
        pending.append(id);
        pendingReadIds = pending;
    }
    // Also for an id that is still pending: after a failed report, seeing or tapping an
    // item again is the next chance to send what is pending.
    _startQueue();
}

void NotificationPageController::_startQueue()
{
    launch(_processQueue(), QStringLiteral("report read notifications"));
}

QCoro::Task<> NotificationPageController::_processQueue()
{
    // The run in progress picks up newly queued ids at its next pass, so a second run has nothing
    // to do.
    if (_isProcessingQueue)
        co_return;
    const auto alive = aliveGuard();
    _isProcessingQueue = true;
    while (!pendingReadIds.value().isEmpty()) {
        // Taking the batch out leaves pendingReadIds free for ids that arrive during the request.
        // With a and b in flight and c queued meanwhile, success marks a and b read and the next
        // pass sends c; a failure restores a, b, c.
        const QStringList batch = pendingReadIds.value();
        pendingReadIds = QStringList();
        try {
            QList<QString> ids = batch;
            auto request = _notificationsRepository.markNotificationsRead(std::move(ids));
            const auto result = co_await std::move(request);
            // The flag is not reset on this way out, because it went with the controller.
            if (!alive())
                co_return;
            qCInfo(lcNotifications).noquote()
                << QStringLiteral("_processQueue markNotificationsRead result: ")
                       + (result.isSuccess() ? QStringLiteral("Success") : result.failure().kindName());
            if (result.isFailure()) {
                _putBack(batch);
                qCInfo(lcNotifications).noquote() << failureLine(QStringLiteral("_processQueue"), result.failure());
                // The run ends here instead of looping: _putBack has just refilled the queue, and
                // another pass would repeat the failed request without a pause.
                _isProcessingQueue = false;
                co_return;
            }
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            // An exception counts as a failed report: the ids wait again, and the flag is released
            // so that a later run can start.
            _putBack(batch);
            qCInfo(lcNotifications).noquote() << QStringLiteral("_processQueue exception: ") + QString::fromUtf8(error.what());
            _isProcessingQueue = false;
            co_return;
        }
        _markRead(batch);
    }
    _isProcessingQueue = false;
}

// An id that is not in the feed is skipped. The changed list is assigned back as a whole, since
// changing the copy alone would neither reach the property nor notify its observers.
void NotificationPageController::_markRead(const QStringList &ids)
{
    for (const QString &id : ids) {
        QList<NotificationModel> items = notifications.value();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&id](const NotificationModel &item) { return item.id() == id; });
        if (found == items.end())
            continue;
        *found = NotificationModel(found->id(), found->userId(), found->content(), true, found->createdAt(),
                                   found->companyId());
        notifications = items;
    }
}

// The failed batch goes before the ids queued while it was in flight.
void NotificationPageController::_putBack(const QStringList &ids)
{
    // With a and b in the failed batch and b and c pending, the result is a, b, c.
    QStringList pending = ids;
    for (const QString &id : pendingReadIds.value()) {
        if (!pending.contains(id))
            pending.append(id);
    }
    pendingReadIds = pending;
}

QVariantMap NotificationPageController::_parseLink(const QString &href) const
{
    return NotificationLink::parse(href);
}

// Only next_step opens something: /next-step?growing_area_id=7&section_id=3 leads to area 7 with
// section 3. A missing section id leaves sectionId unset, while a malformed one rejects the whole
// link.
void NotificationPageController::handleLinkTap(const QString &href)
{
    qCInfo(lcNotifications).noquote() << QStringLiteral("handleLinkTap href ") + OutsideText::forLog(href);
    const QVariantMap parsed = _parseLink(href);
    qCInfo(lcNotifications).noquote() << QStringLiteral("parsed link: ") + OutsideText::forLog(describe(parsed));
    const QString type = parsed.value(QStringLiteral("type")).toString();
    if (type == u"next_step") {
        const QVariantMap params = parsed.value(QStringLiteral("params")).toMap();
        const QString growingAreaId = params.value(QStringLiteral("growing_area_id")).toString();
        const QString sectionText = params.value(QStringLiteral("section_id")).toString();
        // The ids go into the addresses of the inner page's requests: only the backend's
        // own id form may pass.
        if (!NotificationLink::isBackendId(growingAreaId)
            || (!sectionText.isEmpty() && !NotificationLink::isBackendId(sectionText))) {
            qCInfo(lcNotifications).noquote() << QStringLiteral("next_step link without a valid growing area or section id, ignored");
            return;
        }
        std::optional<QString> sectionId;
        if (!sectionText.isEmpty())
            sectionId = sectionText;
        MainMenuAccess &mainMenu = MainMenuAccess::instance();
        if (!mainMenu.isRegistered())
            return;
        launch(mainMenu.goToInnerGrowingAreaPage(growingAreaId, sectionId),
               QStringLiteral("open the linked growing area"));
        return;
    }
    // The other known types do nothing.
    if (NotificationLink::types().contains(type))
        return;
    // parse returns a listed type or "unknown", so only "unknown" gets this far.
    qCInfo(lcNotifications).noquote() << QStringLiteral("Unhandled link type: ") + OutsideText::forLog(type)
            + QStringLiteral(" - full parsed: ") + OutsideText::forLog(describe(parsed));
}

// The name has to equal NotificationsSideSheetContent::sheetId. Once the sheet has closed, the
// callback given in its open() removes this controller from the registry, so nothing may count on
// the controller after that.
void NotificationPageController::back()
{
    // Completes by itself.
    launch(closeSideSheet(QStringLiteral("notifications")), QStringLiteral("close the notifications"));
}
