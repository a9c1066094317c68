// The indicator order and on/off page: moves and switches shown on the inner page at once,
// stored in the marks box, undone on both when the box write fails; and the scroll that
// follows a drag to the edges.

#include "inner_page_fixture.h"
#include "test_main.h"

#include "inner_page/indicators_settings_page/application/indicators_settings_page_controller.h"
#include "inner_page/indicators_settings_page/views/indicators_settings_list.h"
#include "platform/async/manual_clock.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStandardPaths>
#include <QScrollBar>

#include <stdexcept>

namespace indicators_settings_test {

using namespace std::chrono_literals;

namespace {

const QStringList fourMarks{"air_temperature", "air_humidity", "co2", "soil_moisture"};

struct Writes {
    QList<std::pair<QString, int>> positions;
    QList<std::pair<QString, bool>> switches;
    bool fail = false;
};

// A store that records what is written and fails every write when asked; a switch write
// waits 50 ms on the app clock, so what shows before it completes can be seen.
IndicatorsSettingsPageController::MarkStore recordingStore(std::shared_ptr<Writes> writes)
{
    return {.updatePosition = [writes](QString, QString mark, int position) -> QCoro::Task<> {
                writes->positions.append({mark, position});
                if (writes->fail)
                    throw std::runtime_error("the box cannot be written");
                co_return;
            },
            .setEnabled = [writes](QString, QString mark, bool enabled) -> QCoro::Task<> {
                co_await Clock::instance().sleep(50ms);
                writes->switches.append({mark, enabled});
                if (writes->fail)
                    throw std::runtime_error("the box cannot be written");
            }};
}

} // namespace

class IndicatorsSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    std::unique_ptr<TempAppDir> _boxesDir;
    InnerGrowingAreaPageController *_inner = nullptr;
    std::shared_ptr<Writes> _writes;

    IndicatorsSettingsPageController *open()
    {
        _f->serveArea("a1", {"s1"});
        _inner = _f->open("a1");
        if (!InnerPageFixture::loaded(*_inner))
            return nullptr;
        _inner->indicators().allMarks = fourMarks;
        _inner->indicators().updateDisabledMarks({});
        _writes = std::make_shared<Writes>();
        const GrowingAreaModel area = *_inner->currentGrowingAreaModel.value();
        auto *controller = InnerPageFixture::registry().put(
            std::make_unique<IndicatorsSettingsPageController>(area, recordingStore(_writes)));
        widget_helpers::settle();
        return controller;
    }

private slots:
    void initTestCase() { _boxesDir = std::make_unique<TempAppDir>(); }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init() { _f = std::make_unique<InnerPageFixture>(); }
    void cleanup()
    {
        _f.reset();
        _inner = nullptr;
    }

    void reorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("first below the third") << 0 << 3 << QStringList{"air_humidity", "co2", "air_temperature", "soil_moisture"} << false;
        QTest::newRow("fourth to the top") << 3 << 0 << QStringList{"soil_moisture", "air_temperature", "air_humidity", "co2"} << false;
        QTest::newRow("failing write: both pages roll back") << 0 << 3 << fourMarks << true;
    }
    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        QFETCH(bool, writeFails);
        auto *controller = open();
        QVERIFY(controller);
        QCOMPARE(controller->marks.value(), fourMarks);
        _writes->fail = writeFails;
        runTask(controller->reorderMarks(from, to));
        widget_helpers::settle();
        QCOMPARE(controller->marks.value(), order);
        QCOMPARE(_inner->indicators().allMarks.value(), order);
        QCOMPARE(_inner->indicators().visibleMarks.value(), order);
        // Every position was written, 1 … n in the moved order.
        const QStringList movedOrder = IndicatorsSettingsPageController::moved(fourMarks, from, to);
        QCOMPARE(_writes->positions.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(_writes->positions[i], std::make_pair(movedOrder[i], i + 1));
    }

    // The inner page stores the order it shows too: when that box write fails, the grower
    // sees the inner page's error bar and nothing escapes to the caller.
    void innerPageOrderWriteFailureShowsTheErrorBar()
    {
        auto *controller = open();
        QVERIFY(controller);
        // A directory where the box file goes: every write of the box fails, even as root.
        const QString boxFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                + QStringLiteral("/disabled_marks.json");
        QFile::remove(boxFile);
        QVERIFY(QDir().mkpath(boxFile));
        const auto unblock = qScopeGuard([&] { QDir(boxFile).removeRecursively(); });
        QVERIFY(!_inner->isErrorSnackBarVisible.value());
        runTask(controller->reorderMarks(0, 3));
        QVERIFY(QTest::qWaitFor([&] { return _inner->isErrorSnackBarVisible.value(); }));
        // The page's own store succeeded, so the move stands on both pages.
        const QStringList order{"air_humidity", "co2", "air_temperature", "soil_moisture"};
        QCOMPARE(controller->marks.value(), order);
        QCOMPARE(_inner->indicators().allMarks.value(), order);
    }

    void switches_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("stored") << false;
        QTest::newRow("failing write: shown again") << true;
    }
    void switches()
    {
        QFETCH(bool, writeFails);
        auto *controller = open();
        QVERIFY(controller);
        ManualClock clock;
        Clock::setInstance(&clock);
        _writes->fail = writeFails;
        controller->onSwitchChanged("co2", false);
        // Hidden on the inner page before anything is stored.
        QVERIFY(!_inner->indicators().visibleMarks.value().contains("co2"));
        QVERIFY(_writes->switches.isEmpty());
        clock.advance(50ms);
        widget_helpers::settle();
        QCOMPARE(_writes->switches, (QList<std::pair<QString, bool>>{{"co2", false}}));
        QCOMPARE(controller->disabledMarks.value().contains("co2"), !writeFails);
        QCOMPARE(_inner->indicators().visibleMarks.value().contains("co2"), writeFails);
        // Switching on one that is on changes nothing and still stores it on.
        controller->onSwitchChanged("air_humidity", true);
        clock.advance(50ms);
        widget_helpers::settle();
        QVERIFY(!controller->disabledMarks.value().contains("air_humidity"));
        QCOMPARE(_writes->switches.last(), std::make_pair(QStringLiteral("air_humidity"), true));
        Clock::setInstance(nullptr);
    }

    void dragToAnEdgeScrolls()
    {
        ManualClock clock;
        Clock::setInstance(&clock);
        QScrollArea area;
        auto *content = new QWidget;
        content->setFixedSize(300, 2000);
        area.setWidget(content);
        area.resize(300, 600);
        area.show();
        widget_helpers::settle();
        QScrollBar *bar = area.verticalScrollBar();
        bar->setValue(30);
        EdgeAutoScroller scroller(&area);
        scroller.start(QPoint(10, 50));
        clock.advance(16ms);
        QCOMPARE(bar->value(), 18);
        clock.advance(48ms);
        QCOMPARE(bar->value(), 0); // clamped at the top, then the ticks do nothing
        // The middle band: ticks do nothing.
        scroller.start(QPoint(10, 300));
        clock.advance(160ms);
        QCOMPARE(bar->value(), 0);
        // The bottom band scrolls down; letting go stops it.
        scroller.start(QPoint(10, 560));
        clock.advance(32ms);
        QCOMPARE(bar->value(), 24);
        scroller.stop();
        QVERIFY(!scroller.isRunning());
        clock.advance(160ms);
        QCOMPARE(bar->value(), 24);
        Clock::setInstance(nullptr);
    }

    // Wide, a press on the handle drags at once; narrow, only a press held for the long-press
    // time does, so a quick press (or a scroll across the handle) moves nothing.
    void handleDragStartsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("moves");
        QTest::newRow("wide: at once") << 1280 << 0 << true;
        QTest::newRow("narrow: held") << 500 << 500 << true;
        QTest::newRow("narrow: let go too soon") << 500 << 300 << false;
    }
    void handleDragStartsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, holdMs);
        QFETCH(bool, moves);
        auto *controller = open();
        QVERIFY(controller);
        // The width is the window's, read when the list builds.
        _f->host.resize(width, 800);
        IndicatorsSettingsPage page(*controller, false, &_f->host);
        page.resize(width, 700);
        page.show();
        QVERIFY(QTest::qWaitFor([&] { return page.list()->rows().size() == 4; }));
        widget_helpers::settle();
        const QList<QWidget *> rows = page.list()->rows();
        auto *handle = rows[0]->findChild<QWidget *>(QStringLiteral("dragHandle"));
        QVERIFY(handle);
        const QPoint belowLast = page.list()->mapToGlobal(QPoint(10, rows[3]->geometry().bottom() + 5));
        ManualClock clock;
        Clock::setInstance(&clock);
        const auto restoreClock = qScopeGuard([] { Clock::setInstance(nullptr); });
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(12, 12));
        clock.advance(std::chrono::milliseconds(holdMs));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(belowLast));
        widget_helpers::settle();
        const QStringList movedToTheEnd{"air_humidity", "co2", "soil_moisture", "air_temperature"};
        QCOMPARE(controller->marks.value(), moves ? movedToTheEnd : fourMarks);
    }

    // A move and a switch change the rows in place: every row is the widget it was, in the new
    // order, and the moved row's handle drags it from where it stands now, not from where it
    // was made.
    void rowsAreKeptAndADragFindsItsRow()
    {
        auto *controller = open();
        QVERIFY(controller);
        _f->host.resize(1280, 800);
        IndicatorsSettingsPage page(*controller, false, &_f->host);
        page.resize(1280, 700);
        page.show();
        QVERIFY(QTest::qWaitFor([&] { return page.list()->rows().size() == 4; }));
        QHash<QString, QPointer<QWidget>> made;
        for (QWidget *row : page.list()->rows())
            made.insert(row->objectName(), row);
        runTask(controller->reorderMarks(3, 0));
        controller->onSwitchChanged("co2", false);
        QVERIFY(QTest::qWaitFor([&] { return _writes->switches.size() == 1; }));
        widget_helpers::settle();
        const QStringList order{"soil_moisture", "air_temperature", "air_humidity", "co2"};
        QList<QWidget *> rows = page.list()->rows();
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("markRow_") + order[i];
            QCOMPARE(rows[i]->objectName(), name);
            QCOMPARE(rows[i], made.value(name).data());
        }
        QVERIFY(!rows[3]->findChild<QAbstractButton *>(QStringLiteral("markSwitch"))->isChecked());
        QVERIFY(rows[0]->findChild<QAbstractButton *>(QStringLiteral("markSwitch"))->isChecked());

        auto *handle = rows[0]->findChild<QWidget *>(QStringLiteral("dragHandle"));
        QVERIFY(handle);
        const QPoint belowLast = page.list()->mapToGlobal(QPoint(10, rows[3]->geometry().bottom() + 5));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(12, 12));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(belowLast));
        QVERIFY(QTest::qWaitFor([&] { return controller->marks.value() != order; }));
        QCOMPARE(controller->marks.value(), (QStringList{"air_temperature", "air_humidity", "co2", "soil_moisture"}));
    }

    void dropIndexFollowsTheRowMiddles()
    {
        auto *controller = open();
        QVERIFY(controller);
        IndicatorsSettingsPage page(*controller, false, &_f->host);
        page.resize(500, 700);
        page.show();
        QVERIFY(QTest::qWaitFor([&] { return page.list()->rows().size() == 4; }));
        widget_helpers::settle();
        const QList<QWidget *> rows = page.list()->rows();
        QCOMPARE(page.list()->dropIndexAt(rows[0]->geometry().top()), 0);
        QCOMPARE(page.list()->dropIndexAt(rows[2]->geometry().bottom()), 3);
        QCOMPARE(page.list()->dropIndexAt(rows[3]->geometry().bottom() + 50), 4);
    }
};

ZELVANE_TEST_MAIN(IndicatorsSettingsTest)

} // namespace indicators_settings_test

#include "indicators_settings_test.moc"
