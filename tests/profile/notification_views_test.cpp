/*
 * Tests the widgets that show the notification feed against a fake backend: the body that renders
 * a message's Markdown, the element around one message, and the list that makes elements near the
 * view and follows the controller. Feed replies are registered first, then the controller is
 * opened and its load awaited, and then the widgets are built over it; the placeholder test builds
 * its list earlier, to catch the load in progress. Read reports travel the other way, from a
 * visible or clicked element through the controller's queue to a PUT request, which the tests read
 * back from the backend's record.
 */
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
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFragment>
#include <QVBoxLayout>

namespace notification_views_test {

using namespace std::chrono_literals;

namespace {


// One feed entry in the JSON form the backend sends. The user and the creation time are the same
// for each entry, so tests tell entries apart by id, content and read flag.
QJsonObject item(const QString &id, const QString &content, bool read = false)
{
    return {{"id", id}, {"user_id", "u1"}, {"content", content}, {"is_read", read},
            {"created_at", "2024-05-01T07:00:00Z"}};
}

// An image in a QTextDocument is a fragment with an image format inside a text block, so the
// search has to go through the fragments of each block; the plain text would not tell.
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

// The list in a 400 x 300 scroll view, shown and following its view.
struct ScrolledFeed {
    QScrollArea area;
    MessageSliverList *list;

    explicit ScrolledFeed(NotificationPageController &controller)
        : list(new MessageSliverList(controller))
    {
        // The list takes the viewport's width, which sets how its texts wrap. setWidget also hands
        // the list over to the area, so nothing here deletes it.
        area.setWidgetResizable(true);
        area.setWidget(list);
        widget_helpers::showOffscreen(area, QSize(400, 300));
        // Called once the area is shown and has its size, since visibility is measured against
        // that view. The settle after it lets the first elements be made before a test looks for
        // them.
        list->watchVisibility(&area);
        widget_helpers::settle();
    }
};

} // namespace

class NotificationViewsTest : public FeedCase {
    Q_OBJECT

    static MessageElement *elementOf(const MessageSliverList &list, const QString &id)
    {
        for (MessageElement *element : list.elements())
            if (element->model().id() == id)
                return element;
        // Null is a normal answer: an item far from the view has no element. Tests use this to
        // check that n11 is absent at the top and present at the bottom.
        return nullptr;
    }

    // Every id the read reports sent, in order.
    QStringList reported() const
    {
        // Repeated ids are kept, so counting an id here tells how many times it was sent.
        QStringList ids;
        for (const RecordedRequest &request : _backend->backend().requestsTo("PUT", feedPath))
            for (const QJsonValue &id : request.json().toObject().value("feed_ids").toArray())
                ids.append(id.toString());
        return ids;
    }

private slots:
    // Raw HTML stays text, a picture becomes its description, nothing is fetched, and a
    // link reaches only the handler with its target as written.
    void markdownIsShownSafely()
    {
        QStringList tapped;
        // The pictures point at the fake backend itself, so an attempt to fetch one would show up
        // among its recorded requests.
        const QString server = _backend->backend().baseUrl();
        MessageBody body("Hello <b>bold</b> <img src=\"" + server + "/a.png\">\n\n"
                         "![the chart](" + server + "/chart.png) and **strong** "
                         "[open](next_step?growing_area_id=g1) <a href=\"javascript:x\">raw</a>",
                         [&tapped](const QString &href) { tapped.append(href); });
        widget_helpers::showOffscreen(body, QSize(400, 200));
        // Painting into an image makes the document lay itself out and draw, which is when a text
        // document would ask for its pictures.
        QImage picture(body.size(), QImage::Format_ARGB32);
        body.render(&picture);

        const QString text = body.toPlainText();
        QVERIFY2(text.contains("<b>bold</b>"), qPrintable(text));
        QVERIFY(text.contains("<img src=\"" + server + "/a.png\">"));
        QVERIFY(text.contains("<a href=\"javascript:x\">raw</a>"));
        QVERIFY(text.contains("the chart"));
        QVERIFY(!hasPicture(*body.document()));
        QCOMPARE(body.messageDocument()->resourceRequests(), 0);
        // Gives a request started in the background time to reach the backend before the record is
        // checked to be empty.
        QTest::qWait(50);
        QVERIFY(_backend->backend().requests().isEmpty());

        // With openLinks off the browser does not follow a link itself. The signal is then emitted
        // by hand in place of a click, and the relative target has to arrive unresolved.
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
        // Width 200 is asked again after 600: a single remembered height, not tied to its width,
        // would return the wrong one here.
        QCOMPARE(body.heightForWidth(200), narrow);
        // The text doubles from four paragraphs to eight at the same width, so a height kept from
        // the old text would equal narrow and fail the check.
        body.messageDocument()->setMessage(paragraph.repeated(8));
        QVERIFY(body.heightForWidth(200) > narrow);
    }

    // A message not yet made stands as tall as its text is guessed to be: within a line of
    // what the text takes once laid out, so the feed's length hardly moves as items are made.
    void guessedHeightIsNearTheLaidOut()
    {
        // The samples mix what makes a guess hard: markup and link targets that take no room once
        // rendered, list items and paragraph gaps, raw HTML that does take room, and a text long
        // enough to wrap many times.
        const QStringList texts{
            QStringLiteral("One short line."),
            QStringLiteral("**Stage finished.** The seedling stage of *Greenhouse 2* is over. "
                           "[Open the next step](next_step?growing_area_id=ga-1&section_id=s-2)"),
            QStringLiteral("- pH back to norm\n- EC back to norm\n\nAll tasks of the day are closed."),
            QStringLiteral("Raw <b>HTML</b> stays text, and a picture too: ![humidity chart](https://cdn.example/chart.png)"),
            QStringLiteral("The drip line of row B lost pressure overnight; check the filter. ").repeated(5),
        };
        // The allowed error is the measured height of a one-line body, not a fixed number of
        // pixels, so it follows the font of the machine.
        const int line = MessageBody(texts.first(), {}).heightForWidth(436);
        for (const QString &text : texts) {
            // Both widths are tried because wrapping decides the number of lines, and an estimate
            // could fit one width and miss at the other.
            for (int width : {200, 436}) {
                MessageBody body(text, {});
                const int laidOut = body.heightForWidth(width);
                const int guessed = MessageBody::estimatedHeight(text, width);
                QVERIFY2(qAbs(guessed - laidOut) <= line,
                         qPrintable(QStringLiteral("%1 at %2: guessed %3, laid out %4").arg(text).arg(width).arg(guessed).arg(laidOut)));
            }
        }
    }

    void theListFollowsTheFeed()
    {
        // The three replies answer the first load and the two retries in turn. The 200 ms delay
        // keeps the first load in flight while the list is built and its placeholders are counted.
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

    // Only the items near the view have an element. An unread item more than half visible is
    // queued; exactly half is not. Once its report is accepted its box fades from grey to clear
    // over 300 ms plus 5 ms per position. An item scrolled into view gets its element then and
    // is reported once, however often it comes back.
    void visibleItemsAreReported()
    {
        // Twelve items need more height than the 300 pixel view and the margin made ahead of it,
        // so some are left without an element.
        QJsonArray items;
        for (int i = 0; i < 12; ++i)
            items.append(item(QStringLiteral("n%1").arg(i), QStringLiteral("Message %1").arg(i)));
        _backend->backend().on("GET", feedPath, FakeReply::json(200, items));
        _backend->backend().on("PUT", feedPath, FakeReply::json(200, QJsonObject{}));
        auto &controller = open();
        QVERIFY(loaded(controller));

        ScrolledFeed feed(controller);
        QScrollArea &area = feed.area;
        MessageSliverList *list = feed.list;

        QCOMPARE(list->count(), 12);
        QVERIFY2(list->elements().size() < 12, qPrintable(QString::number(list->elements().size())));
        QVERIFY(!elementOf(*list, "n11"));
        MessageElement *half = elementOf(*list, "n6"); // below the view, made ahead of it
        QVERIFY(half);
        // 300 ms plus 5 ms for each position: 300 + 5 * 6 = 330.
        QCOMPARE(half->fadeDuration(), 330);
        QCOMPARE(half->visibleFraction(), 0.0);
        // A fixed height of 100 puts the half point on a whole pixel, so that exactly 50 of 100
        // can be shown.
        half->setFixedHeight(100);
        widget_helpers::settle();
        // The reports from the top position have to be finished first; otherwise a request still
        // under way could be mistaken for an effect of the scrolling below.
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        const int sentAtTop = int(_backend->backend().requestsTo("PUT", feedPath).size());
        QVERIFY(sentAtTop >= 1);
        QVERIFY(!reported().contains("n6"));

        // The viewport's bottom edge through the middle of the item: exactly half.
        const int offset = half->mapTo(list, QPoint(0, 0)).y() + 50 - area.viewport()->height();
        // For an item whose top is at 500 in a viewport 300 high, the offset is 500 + 50 - 300 =
        // 250. The view then ends at 550, through the item's middle.
        area.verticalScrollBar()->setValue(offset);
        // Asks for the new visibility directly, so the fraction can be read without waiting for
        // the event loop.
        list->updateVisibility();
        QCOMPARE(half->visibleFraction(), 0.5);
        // The pending list alone would not settle it, since an id leaves that list when its
        // request starts. The sent reports are therefore checked too, once the queue is idle.
        QVERIFY(!controller.pendingReadIds.value().contains("n6"));
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        QVERIFY(!reported().contains("n6"));

        // One pixel further shows 51 of the 100 pixels, which is more than half.
        area.verticalScrollBar()->setValue(offset + 1);
        list->updateVisibility();
        QVERIFY(half->visibleFraction() > 0.5);
        QVERIFY(QTest::qWaitFor([&] { return controller.notifications.value().at(6).isRead().value(); }));
        // Waits out the fade of 330 ms, with 100 ms to spare for timers that fire late.
        QTest::qWait(half->fadeDuration() + 100);
        QCOMPARE(half->background().alpha(), 0);
        QCOMPARE(elementOf(*list, "n0")->background().alpha(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));

        // Going back to the top drops the element of n11, so the second round meets a newly made
        // one. It must not report again, because the item is already read.
        for (int round = 0; round < 2; ++round) {
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            widget_helpers::settle();
            MessageElement *last = elementOf(*list, "n11");
            QVERIFY(last);
            QVERIFY(last->visibleFraction() > 0.5);
            QVERIFY(QTest::qWaitFor([&] { return controller.notifications.value().at(11).isRead().value(); }));
            QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
            area.verticalScrollBar()->setValue(0);
            widget_helpers::settle();
            QVERIFY(!elementOf(*list, "n11"));
        }
        // Counted over the whole test, so a repeat from either round or from any earlier scroll
        // position would show.
        QCOMPARE(reported().count("n11"), 1);
        QCOMPARE(reported().count("n6"), 1);
    }

    // A new copy of the feed is followed by id: an item that stays keeps its element, which
    // shows a changed text and its new place; an item that is new gets one of its own.
    void itemsAreFollowedById()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, QJsonArray{item("n1", "one"), item("n2", "two")}));
        auto &controller = open();
        QVERIFY(loaded(controller));
        ScrolledFeed feed(controller);
        MessageSliverList *list = feed.list;
        // Kept to compare addresses later: the same pointer proves that the element was moved and
        // updated, not made anew.
        MessageElement *second = elementOf(*list, "n2");
        QVERIFY(second);
        const int oneLine = second->height();

        const QString longer = QStringLiteral("Two, and now **much** longer: the drip line of row B lost pressure "
                                              "overnight, so check the filter before the morning round.");
        // Prepending n0 moves n1 to position 1 and n2 to 2, so next[2] replaces n2 by a model with
        // the same id but another text and time. The new feed is set on the controller directly,
        // without a load.
        QList<NotificationModel> next = controller.notifications.value();
        next.prepend(NotificationModel("n0", "u1", "zero", false, "2024-05-01T08:00:00Z"));
        next[2] = NotificationModel("n2", "u1", longer, false, "2024-05-01T07:30:00Z");
        controller.notifications = next;
        widget_helpers::settle();

        QCOMPARE(elementOf(*list, "n2"), second);
        QCOMPARE(second->index(), 2);
        QCOMPARE(second->body()->toPlainText(), QStringLiteral("Two, and now much longer: the drip line of row B lost "
                                                               "pressure overnight, so check the filter before the "
                                                               "morning round."));
        // The time is part of the changed model as well, moved from 07:00 to 07:30, and its label
        // has to follow.
        QCOMPARE(second->findChild<QLabel *>()->text(), next.at(2).formattedCreatedAt());
        QVERIFY2(second->height() > oneLine, qPrintable(QString::number(second->height())));
        MessageElement *first = elementOf(*list, "n0");
        QVERIFY(first);
        // Each body is as tall as its text, so its text never scrolls inside it (a wheel turned
        // over it scrolls the feed).
        for (MessageElement *element : {first, second})
            QCOMPARE(element->body()->verticalScrollBar()->maximum(), 0);
        // The elements stand in feed order, not in the order they were made: n0 came last and is
        // first. The geometry checks below add that neighbours do not overlap.
        QCOMPARE(list->elements(), (QList<MessageElement *>{first, elementOf(*list, "n1"), second}));
        QVERIFY(first->geometry().bottom() < elementOf(*list, "n1")->geometry().top());
        QVERIFY(elementOf(*list, "n1")->geometry().bottom() < second->geometry().top());
    }

    // The two elements are made on their own, outside a list, so no visibility tracking can queue
    // them and a click is the sole cause of a report.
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
        // The read item is clicked first, while the queue is still idle. After the click on the
        // unread one a busy queue would prove nothing.
        QTest::mouseClick(&read, Qt::LeftButton);
        QVERIFY(!controller.isProcessingQueue());
        QTest::mouseClick(&unread, Qt::LeftButton);
        QVERIFY(controller.isProcessingQueue());
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
        // One request in all: the click on the read item added none.
        QCOMPARE(_backend->backend().requestsTo("PUT", feedPath).size(), 1);
    }
};

ZELVANE_TEST_MAIN(NotificationViewsTest)

} // namespace notification_views_test

#include "notification_views_test.moc"
