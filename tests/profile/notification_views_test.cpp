#include "notification/application/notification_page_controller.h"
#include "notification/presentation/widgets/message_body.h"
#include "notification/presentation/widgets/message_element.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "notification/presentation/widgets/notifications_skeleton_list.h"

#include "feed_case.h"
#include "profile_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFragment>
#include <QVBoxLayout>

namespace notification_views_test {

using namespace std::chrono_literals;

namespace {


QJsonObject item(const QString &id, const QString &content, bool read = false)
{
    return {{"id", id}, {"user_id", "u1"}, {"content", content}, {"is_read", read},
            {"created_at", "2024-05-01T07:00:00Z"}};
}

bool hasPicture(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return true;
        }
    }
    return false;
}

} // namespace

class NotificationViewsTest : public FeedCase {
    Q_OBJECT

private slots:
    // Raw HTML stays text, a picture becomes its description, nothing is fetched, and a
    // link reaches only the handler with its target as written.
    void markdownIsShownSafely()
    {
        QStringList tapped;
        const QString server = _backend->backend().baseUrl();
        MessageBody body("Hello <b>bold</b> <img src=\"" + server + "/a.png\">\n\n"
                         "![the chart](" + server + "/chart.png) and **strong** "
                         "[open](next_step?growing_area_id=g1) <a href=\"javascript:x\">raw</a>",
                         [&tapped](const QString &href) { tapped.append(href); });
        widget_helpers::showOffscreen(body, QSize(400, 200));
        QImage picture(body.size(), QImage::Format_ARGB32);
        body.render(&picture);

        const QString text = body.toPlainText();
        QVERIFY2(text.contains("<b>bold</b>"), qPrintable(text));
        QVERIFY(text.contains("<img src=\"" + server + "/a.png\">"));
        QVERIFY(text.contains("<a href=\"javascript:x\">raw</a>"));
        QVERIFY(text.contains("the chart"));
        QVERIFY(!hasPicture(*body.document()));
        QCOMPARE(body.messageDocument()->resourceRequests(), 0);
        QTest::qWait(50);
        QVERIFY(_backend->backend().requests().isEmpty());

        QVERIFY(!body.openLinks());
        emit body.anchorClicked(QUrl("next_step?growing_area_id=g1"));
        QCOMPARE(tapped, QStringList({"next_step?growing_area_id=g1"}));
    }

    // Heights are remembered per width, and forgotten when the text changes.
    void bodyHeightFollowsWidthAndText()
    {
        const QString paragraph = QStringLiteral("The drip line of row B lost pressure overnight; check the filter. ");
        MessageBody body(paragraph.repeated(4), {});
        const int narrow = body.heightForWidth(200);
        QVERIFY(body.heightForWidth(600) < narrow);
        QCOMPARE(body.heightForWidth(200), narrow);
        body.messageDocument()->setMessage(paragraph.repeated(8));
        QVERIFY(body.heightForWidth(200) > narrow);
    }

    void theListFollowsTheFeed()
    {
        _backend->backend().on("GET", feedPath,
                               QList<FakeReply>{FakeReply::empty(500).delayed(200ms), FakeReply::json(200, QJsonArray{}),
                                                FakeReply::json(200, QJsonArray{item("n1", "one")})});
        auto &controller = open();
        MessageSliverList list(controller);
        QCOMPARE(list.shows(), MessageSliverList::Shows::placeholders);
        QCOMPARE(list.findChild<NotificationsSkeletonList *>()->layout()->count(), 6);
        QVERIFY(loaded(controller));
        QCOMPARE(list.shows(), MessageSliverList::Shows::failure);

        controller.retryLoad();
        QVERIFY(loaded(controller));
        QCOMPARE(list.shows(), MessageSliverList::Shows::empty);
        controller.retryLoad();
        QVERIFY(loaded(controller));
        QCOMPARE(list.shows(), MessageSliverList::Shows::items);
        QCOMPARE(list.elements().size(), 1);
    }

    // An unread item more than half visible is queued; exactly half is not. Once its report
    // is accepted its box fades from grey to clear over 300 ms plus 5 ms per position.
    void visibleItemsAreReported()
    {
        QJsonArray feed;
        for (int i = 0; i < 12; ++i)
            feed.append(item(QStringLiteral("n%1").arg(i), QStringLiteral("Message %1").arg(i)));
        _backend->backend().on("GET", feedPath, FakeReply::json(200, feed));
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}));
        auto &controller = open();
        QVERIFY(loaded(controller));

        QScrollArea area;
        area.setWidgetResizable(true);
        auto *list = new MessageSliverList(controller);
        area.setWidget(list);
        widget_helpers::showOffscreen(area, QSize(400, 300));
        list->watchVisibility(&area);
        widget_helpers::settle();

        const auto &elements = list->elements();
        QCOMPARE(elements.size(), 12);
        QCOMPARE(elements.at(10)->fadeDuration(), 350);
        for (MessageElement *element : elements)
            element->setFixedHeight(100);
        widget_helpers::settle();
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        const int sentAtTop = int(_backend->backend().requestsTo("PUT", feedPath).size());
        QVERIFY(sentAtTop >= 1);

        // The viewport's bottom edge through the middle of the item: exactly half.
        MessageElement *half = elements.at(8);
        const int offset = half->y() + 50 - area.viewport()->height();
        area.verticalScrollBar()->setValue(offset);
        list->updateVisibility();
        QCOMPARE(half->visibleFraction(), 0.5);
        QVERIFY(!controller.pendingReadIds.value().contains(half->model().id()));
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        for (const RecordedRequest &request : _backend->backend().requestsTo("PUT", feedPath))
            QVERIFY(!request.json().toObject().value("feed_ids").toArray().contains(half->model().id()));

        area.verticalScrollBar()->setValue(offset + 1);
        list->updateVisibility();
        QVERIFY(half->visibleFraction() > 0.5);
        QVERIFY(QTest::qWaitFor([&] { return controller.notifications.value().at(8).isRead().value(); }));
        QTest::qWait(half->fadeDuration() + 100);
        QCOMPARE(list->elements().at(8)->background().alpha(), 0);
        QCOMPARE(list->elements().first()->background().alpha(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
    }

    void aTapOnAnUnreadItemQueuesIt()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, QJsonArray{item("n1", "one"), item("n2", "two", true)}));
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}));
        auto &controller = open();
        QVERIFY(loaded(controller));
        MessageElement unread(0, controller.notifications.value().at(0), &controller);
        MessageElement read(1, controller.notifications.value().at(1), &controller);
        QCOMPARE(unread.background(), MessageElement::unreadBackground);
        QCOMPARE(read.background().alpha(), 0);
        QTest::mouseClick(&read, Qt::LeftButton);
        QVERIFY(!controller.isProcessingQueue());
        QTest::mouseClick(&unread, Qt::LeftButton);
        QVERIFY(controller.isProcessingQueue());
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        QCOMPARE(_backend->backend().requestsTo("PUT", feedPath).size(), 1);
    }
};

ZELVANE_TEST_MAIN(NotificationViewsTest)

} // namespace notification_views_test

#include "notification_views_test.moc"
