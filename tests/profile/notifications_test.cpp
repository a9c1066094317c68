/*
 * Tests the notification feed's controller and its link parser without widgets. The first group
 * covers loading: the page asked for, failures against an empty feed, and retries. The second
 * covers the queue of read reports, which sends one PUT at a time, gathers what arrives meanwhile
 * into the next, and keeps failed ids pending. The last checks how a link is split into type,
 * company and parameters, and when it opens a growing area. Replies have to be registered on the
 * fake backend before the controller is opened, since opening starts the load; delayed replies
 * hold a request in flight while a test queues more.
 */
#include "notification/application/notification_link.h"
#include "notification/application/notification_page_controller.h"
#include "platform/controllers/controller_registry.h"

#include "feed_case.h"
#include "profile_fixture.h"
#include "test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace notifications_test {

using namespace std::chrono_literals;

namespace {

// One well-formed feed entry, unread unless asked otherwise. A test that needs a broken entry
// takes a field out of this one.
QJsonObject item(const QString &id, bool read = false)
{
    return {{"id", id}, {"user_id", "u1"}, {"content", "**" + id + "**"}, {"is_read", read},
            {"created_at", "2024-05-01T07:00:00Z"}};
}

// All entries are unread and keep the order of the ids, so the index of a model in the controller
// can be foretold.
QJsonArray feedOf(const QStringList &ids)
{
    QJsonArray feed;
    for (const QString &id : ids)
        feed.append(item(id));
    return feed;
}


// The ids come in feed order, whatever order they were reported in.
QStringList readIds(const NotificationPageController &controller)
{
    QStringList ids;
    for (const NotificationModel &model : controller.notifications.value()) {
        if (model.isRead().value())
            ids.append(model.id());
    }
    return ids;
}

// A body without a feed_ids array gives an empty list, as Qt's JSON conversions fall back to empty
// values, so a malformed request fails the comparison instead of crashing.
QStringList feedIdsOf(const RecordedRequest &request)
{
    QStringList ids;
    for (const QJsonValue &id : request.json().toObject().value("feed_ids").toArray())
        ids.append(id.toString());
    return ids;
}

// One inner list per request, in the order sent, so a comparison checks the grouping as well as
// the order: n1 alone and then n2 with n3 is {{n1}, {n2, n3}}.
QList<QStringList> batchesSent(const FakeBackend &backend)
{
    QList<QStringList> batches;
    for (const RecordedRequest &request : backend.requestsTo("PUT", feedPath))
        batches.append(feedIdsOf(request));
    return batches;
}

} // namespace

class NotificationsTest : public FeedCase {
    Q_OBJECT

private:
    // Waits for both conditions at once, an idle queue and the exact number of PUT requests. The
    // number is the total since the test began, not since the last wait, so successive calls pass
    // 1, 2, 3.
    bool queueIdle(const NotificationPageController &controller, int putRequests)
    {
        return QTest::qWaitFor([&] {
            return !controller.isProcessingQueue()
                && _backend->backend().requestsTo("PUT", feedPath).size() == putRequests;
        }, zelvane_tests::patientWaitMs);
    }

private slots:
    void loadsTheFirstPageOnce()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feedOf({"n1", "n2"})));
        auto &controller = open();
        // Checked before the event loop turns: the load has already begun when open returns, and
        // its reply cannot have been handled yet.
        QVERIFY(controller.isLoading.value());
        QVERIFY(loaded(controller));

        QCOMPARE(controller.notifications.value().size(), 2);
        QCOMPARE(controller.notifications.value().at(1).id(), QString("n2"));
        QVERIFY(!controller.loadFailed.value());
        const auto requests = _backend->backend().requestsTo("GET", feedPath);
        // The count proves that one load was made, and it also guards the calls to first below.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue("limit"), QString("50"));
        QCOMPARE(requests.first().queryValue("offset"), QString("0"));
    }

    void aFailedLoadIsToldApartAndCanBeRetried_data()
    {
        QTest::addColumn<FakeReply>("failing");
        QJsonObject withoutRead = item("n2");
        withoutRead.remove("is_read");
        QTest::newRow("server error") << FakeReply::empty(500);
        // One bad entry fails the whole load. The test expects an empty list, not n1 alone.
        QTest::newRow("one item without is_read") << FakeReply::json(200, QJsonArray{item("n1"), withoutRead});
        // Status 200 is not enough: the array has to be the top level of the reply, not a member
        // of an object.
        QTest::newRow("not a list") << FakeReply::json(200, QJsonObject{{"items", feedOf({"n1"})}});
    }
    void aFailedLoadIsToldApartAndCanBeRetried()
    {
        QFETCH(FakeReply, failing);
        // The first load takes the failing reply and the retry takes the good one.
        _backend->backend().on("GET", feedPath, QList<FakeReply>{failing, FakeReply::json(200, feedOf({"n1"}))});
        auto &controller = open();
        QVERIFY(loaded(controller));
        QVERIFY(controller.notifications.value().isEmpty());
        QVERIFY(controller.loadFailed.value());

        controller.retryLoad();
        // The retry has to raise isLoading and clear the failure at once, before the reply, so
        // that a view does not go on showing the old failure during the new load.
        QVERIFY(controller.isLoading.value());
        QVERIFY(!controller.loadFailed.value());
        QVERIFY(loaded(controller));
        QCOMPARE(controller.notifications.value().size(), 1);
        QVERIFY(!controller.loadFailed.value());
    }

    // An empty feed and a failed load both leave the list empty; loadFailed is what tells them
    // apart.
    void anEmptyFeedIsNoFailure()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, QJsonArray{}));
        auto &controller = open();
        QVERIFY(loaded(controller));
        QVERIFY(controller.notifications.value().isEmpty());
        QVERIFY(!controller.loadFailed.value());
    }

    // One request in flight; what is queued meanwhile goes in the next batch, and an item
    // turns read only once its batch was accepted.
    void readReportsAreBatched()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feedOf({"n1", "n2", "n3"})));
        // The delay holds the first request in flight while the other ids are queued. With an
        // immediate reply the grouping would depend on timing.
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}).delayed(100ms));
        auto &controller = open();
        QVERIFY(loaded(controller));

        controller.queueMarkAsRead("n1");
        controller.queueMarkAsRead("n2");
        controller.queueMarkAsRead("n3");
        controller.queueMarkAsRead("n2");
        QVERIFY(controller.isProcessingQueue());
        // n1 went out at once and so is no longer pending. n2 and n3 wait for it, and the second
        // n2 is dropped because it is already waiting.
        QCOMPARE(controller.pendingReadIds.value(), QStringList({"n2", "n3"}));
        QVERIFY(readIds(controller).isEmpty());

        QVERIFY(queueIdle(controller, 2));
        QCOMPARE(batchesSent(_backend->backend()), QList<QStringList>({{"n1"}, {"n2", "n3"}}));
        QCOMPARE(readIds(controller), QStringList({"n1", "n2", "n3"}));
        QVERIFY(controller.pendingReadIds.value().isEmpty());
    }

    // A repeat is dropped while its id is still waiting, but not once the id has gone out. The
    // second n1 finds the pending list empty, is queued, and makes a batch of its own.
    void anIdTappedWhileItsBatchIsInFlightIsSentAgain()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feedOf({"n1"})));
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}).delayed(100ms));
        auto &controller = open();
        QVERIFY(loaded(controller));

        controller.queueMarkAsRead("n1");
        controller.queueMarkAsRead("n1");
        QVERIFY(queueIdle(controller, 2));
        QCOMPARE(batchesSent(_backend->backend()), QList<QStringList>({{"n1"}, {"n1"}}));
    }

    // Failed ids stay pending and go out at the next chance, before anything newer.
    void failedReportsAreSentAgain()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feedOf({"n1", "n2"})));
        _backend->backend().on("PUT", feedPath,
                               QList<FakeReply>{FakeReply::empty(500), FakeReply::empty(500),
                                                FakeReply::json(200, QJsonObject{})});
        auto &controller = open();
        QVERIFY(loaded(controller));

        controller.queueMarkAsRead("n1");
        // A failed batch is not repeated by itself: the queue goes idle after one request with n1
        // back in the pending list.
        QVERIFY(queueIdle(controller, 1));
        QCOMPARE(controller.pendingReadIds.value(), QStringList({"n1"}));
        QVERIFY(readIds(controller).isEmpty());

        // Seen again while still pending: sent again on its own.
        controller.queueMarkAsRead("n1");
        QVERIFY(queueIdle(controller, 2));
        QCOMPARE(controller.pendingReadIds.value(), QStringList({"n1"}));

        controller.queueMarkAsRead("n2");
        QVERIFY(queueIdle(controller, 3));
        // The last batch joins the old and the new: n1 was still pending when n2 was queued, so
        // both go in one request with n1 in front.
        QCOMPARE(batchesSent(_backend->backend()), QList<QStringList>({{"n1"}, {"n1"}, {"n1", "n2"}}));
        QCOMPARE(readIds(controller), QStringList({"n1", "n2"}));
    }

    void aReloadSendsWhatIsPending()
    {
        // The loads get a good reply, a failure and a good reply; the reports get a failure and
        // then a success. n1 is thus left pending by the first report and can be sent by a later
        // load.
        _backend->backend().on("GET", feedPath,
                               QList<FakeReply>{FakeReply::json(200, feedOf({"n1"})), FakeReply::empty(500),
                                                FakeReply::json(200, feedOf({"n1"}))});
        _backend->backend().on("PUT", feedPath, QList<FakeReply>{FakeReply::empty(500), FakeReply::json(200, QJsonObject{})});
        auto &controller = open();
        QVERIFY(loaded(controller));
        controller.queueMarkAsRead("n1");
        QVERIFY(queueIdle(controller, 1));

        // A failed load sends nothing; the next good one does.
        controller.loadNotifications();
        QVERIFY(loaded(controller));
        QVERIFY(controller.loadFailed.value());
        controller.retryLoad();
        QVERIFY(loaded(controller));
        // Nothing was queued since the failed report, so the second request comes from the reload.
        // The read mark has to land on the newly loaded entry.
        QVERIFY(queueIdle(controller, 2));
        QCOMPARE(readIds(controller), QStringList({"n1"}));
    }

    // "gone" is sent like any other id, alone because the queue was idle. Its acceptance matches
    // no entry, and must neither change the list nor keep n1 from being sent next.
    void anAcceptedIdNoLongerListedIsSkipped()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feedOf({"n1"})));
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}));
        auto &controller = open();
        QVERIFY(loaded(controller));
        controller.queueMarkAsRead("gone");
        controller.queueMarkAsRead("n1");
        QVERIFY(queueIdle(controller, 2));
        QCOMPARE(controller.notifications.value().size(), 1);
        QCOMPARE(readIds(controller), QStringList({"n1"}));
    }

    void linksAreParsed_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("companyId");
        QTest::addColumn<QVariantMap>("params");
        // An invalid QVariant means that the companyId key has to be absent. This differs from the
        // empty string, expected when "companies" is the last segment and no id follows it.
        const QVariant none;
        QTest::newRow("company segment anywhere, case kept")
            << "/companies/AbC/staff" << "company" << QVariant("AbC") << QVariantMap();
        QTest::newRow("companies last") << "https://app.example/x/Companies" << "company" << QVariant("") << QVariantMap();
        QTest::newRow("company alone") << "/company" << "company" << none << QVariantMap();
        // The type is lowered and its dashes become underscores, so Next-Step gives next_step.
        // Parameter values are percent-decoded: s%201 becomes "s 1".
        QTest::newRow("dash and case") << "/Next-Step?growing_area_id=g1&section_id=s%201"
                                       << "next_step" << none
                                       << QVariantMap{{"growing_area_id", "g1"}, {"section_id", "s 1"}};
        QTest::newRow("relative") << "next_STEP" << "next_step" << none << QVariantMap();
        // Here next_step is the host; the first path segment is "other", which is no known type.
        QTest::newRow("host is no segment") << "https://next_step/other" << "unknown" << none << QVariantMap();
        QTest::newRow("only the first segment counts") << "/x/next_step" << "unknown" << none << QVariantMap();
        QTest::newRow("query only") << "?growing_area_id=g1" << "unknown" << none
                                    << QVariantMap{{"growing_area_id", "g1"}};
        // The path is split before its segments are decoded. Decoding first would cut a%2F..%2Fb
        // into three segments and leave "a" as the company.
        QTest::newRow("encoded slash stays in its segment")
            << "/companies/a%2F..%2Fb" << "company" << QVariant("a/../b") << QVariantMap();
        QTest::newRow("every type") << "/control-device-not-configured" << "control_device_not_configured" << none
                                    << QVariantMap();
        QTest::newRow("no address") << "http://[::1" << "unknown" << none << QVariantMap();
    }
    void linksAreParsed()
    {
        QFETCH(QString, href);
        const QVariantMap parsed = NotificationLink::parse(href);
        QTEST(parsed.value("type").toString(), "type");
        QFETCH(QVariant, companyId);
        // The presence of the key is compared apart from its value, because a missing key and an
        // empty id would both read as an empty string.
        QCOMPARE(parsed.contains("companyId"), companyId.isValid());
        if (companyId.isValid())
            QCOMPARE(parsed.value("companyId").toString(), companyId.toString());
        QTEST(parsed.value("params").toMap(), "params");
    }

    // Only ids of the backend's form reach the navigation; anything else could redirect the
    // inner page's requests.
    void nextStepOpensTheGrowingArea_data()
    {
        // Written as area/section, with "null" where no section was passed on. An empty cell means
        // that nothing may be opened.
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("opened");
        QTest::newRow("area and section") << "/next_step?growing_area_id=3f2a-9c_1&section_id=s7" << "3f2a-9c_1/s7";
        QTest::newRow("no section") << "/next-step?growing_area_id=g1" << "g1/null";
        QTest::newRow("empty section") << "/next-step?growing_area_id=g1&section_id=" << "g1/null";
        QTest::newRow("no growing area") << "/next_step?section_id=s1" << "";
        QTest::newRow("path in the area id") << "/next_step?growing_area_id=../../auth/api/v1/me" << "";
        QTest::newRow("query in the area id") << "/next_step?growing_area_id=g1%3Fx%3D1" << "";
        // A bad section id stops the whole link; the area is not opened without its section. An
        // empty section, as in the row above, counts as none given.
        QTest::newRow("slash in the section id") << "/next_step?growing_area_id=g1&section_id=s1%2F..%2F" << "";
        // The letter a is allowed in an id, so these 65 characters are refused for their length
        // alone.
        QTest::newRow("too long") << "/next_step?growing_area_id=" + QString(65, 'a') << "";
        QTest::newRow("a company link does nothing") << "/companies/g1?growing_area_id=g1" << "";
        QTest::newRow("unknown does nothing") << "/elsewhere?growing_area_id=g1" << "";
    }
    void nextStepOpensTheGrowingArea()
    {
        QFETCH(QString, href);
        // Link taps do not depend on the entries, so an empty feed is enough to let the load
        // finish.
        _backend->backend().on("GET", feedPath, FakeReply::json(200, QJsonArray{}));
        const auto mainMenu = RecordingMainMenu::install();
        auto &controller = open();
        QVERIFY(loaded(controller));
        controller.handleLinkTap(href);
        QStringList opened;
        // Each recorded opening adds one entry, joined by commas, so a link that opened an area
        // twice would give "g1/null,g1/null" and fail the comparison.
        for (const auto &[area, section] : mainMenu->opened)
            opened.append(area + u'/' + section.value_or("null"));
        QTEST(opened.join(u','), "opened");
    }
};

ZELVANE_TEST_MAIN(NotificationsTest)

} // namespace notifications_test

#include "notifications_test.moc"
