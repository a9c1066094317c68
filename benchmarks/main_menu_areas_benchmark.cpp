// The main menu's growing-area list with 10,000 areas, in a 1280 x 800 window (the grid of
// cards) and a 500 x 800 one (the column), against a bare QListView of the same 10,000 names
// in a window of the same size, in the same run:
// - first frame: the areas handed to the controller as a reply would, and the event loop run
//   until the first frame that holds the cards has been painted (the list's own deferred
//   rebuild included); the view's baseline is its model set and its first frame painted;
// - a scroll step: the scroll bar moved by one page and the event loop run until the frame
//   that shows the new cards has been painted; the baseline scrolls the view alike.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/main_menu_areas_benchmark

#include "app_texts.h"
#include "frame_mark.h"
#include "growing_areas_of.h"
#include "paired_timing.h"

#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/views/warmhouse_cards.h"
#include "main_menu/presentation/views/warmhouse_vertical_list.h"

#include <QApplication>
#include <QListView>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

constexpr int areaCount = 10'000;

// A window that shows one widget and tells when a frame was painted.
struct FramedWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    bool painted = false;

    FramedWindow(QSize size, QWidget *content)
    {
        window->resize(size);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        new FrameMark(window.get(), [this] { painted = true; });
        window->show();
        untilPainted();
    }

    void untilPainted(const std::function<bool()> &holds = [] { return true; })
    {
        painted = false;
        window->update();
        while (!painted || !holds()) {
            if (painted) {
                painted = false;
                window->update();
            }
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

class MainMenuAreasBenchmark : public QObject {
    Q_OBJECT

    QList<SimpleGrowingAreaModel> _areas;

    static int builtCards(const QWidget &window) { return int(window.findChildren<WarmhouseCard *>().size()); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false\nzelvane.*.info=false"));
        loadAppFontsAndTexts();
        _areas = growingAreasOf(QString(), areaCount);
    }

    void tenThousandAreas_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800, grid") << QSize(1280, 800);
        QTest::newRow("500x800, column") << QSize(500, 800);
    }
    void tenThousandAreas()
    {
        QFETCH(QSize, window);
        MainMenuController controller;
        controller.isLoading = false;
        auto *list = new WarmhouseVerticalList(controller);
        FramedWindow menu(window, list);
        QStringListModel model;
        auto *view = new QListView;
        FramedWindow bare(window, view);

        const QByteArray tag = QTest::currentDataTag();
        comparePaired(
            ("first frame of 10,000 areas, " + tag).constData(), "bare QListView",
            [&] {
                view->setModel(nullptr);
                model.setStringList(namesOf(_areas));
                view->setModel(&model);
                bare.untilPainted();
            },
            [&] {
                controller.growingAreas = _areas;
                menu.untilPainted([&] { return builtCards(*menu.window) > 0; });
            },
            [&] {
                controller.growingAreas = QList<SimpleGrowingAreaModel>();
                menu.untilPainted([&] { return builtCards(*menu.window) == 0; });
            });

        controller.growingAreas = _areas;
        menu.untilPainted([&] { return builtCards(*menu.window) > 0; });
        const int built = builtCards(*menu.window);
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        QScrollBar *viewBar = view->verticalScrollBar();
        comparePaired(
            ("a scroll step through 10,000 areas, " + tag).constData(), "bare QListView",
            [&] {
                viewBar->setValue(viewBar->value() + viewBar->pageStep() >= viewBar->maximum() ? 0
                                                                                               : viewBar->value() + viewBar->pageStep());
                bare.untilPainted();
            },
            [&] {
                bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
                menu.untilPainted();
            });
        std::printf("  cards built at a time: %d of %d (scroll range %d px)\n", builtCards(*menu.window), areaCount,
                    bar->maximum());
        QVERIFY(built > 0 && built < 100);
        QVERIFY(builtCards(*menu.window) < 100);
    }
};

QTEST_MAIN(MainMenuAreasBenchmark)

#include "main_menu_areas_benchmark.moc"
