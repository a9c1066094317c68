// The main menu's growing-area list at farm scale: 3 / 50 / 500 areas (the demo farm's, ten
// and a hundred times more), in a 1280 x 800 window (the grid of cards) and a 500 x 800 one
// (the column), each figure beside a bare QListView over the same names in the same run:
// - first frame: the company's areas handed to the controller (from none), the views settled
//   and the window drawn; the bare view has its names set and is drawn;
// - a company switch: the areas of one company replaced by those of another of the same size
//   (other ids and names), as the switch's reply applies them, settled and drawn; the bare
//   view has its names replaced alike. The switch's request is not in the figure.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/main_menu_company_switch_benchmark
// (ZELVANE_BENCH_SIZES="50" picks the sizes, ZELVANE_BENCH_ROUNDS the runs of each).

#include "app_texts.h"
#include "growing_areas_of.h"
#include "list_frame_timing.h"

#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/views/warmhouse_cards.h"
#include "main_menu/presentation/views/warmhouse_vertical_list.h"

#include <QLoggingCategory>
#include <QTest>
#include <QVBoxLayout>

using namespace list_frame_timing;

namespace {

int builtCards(const QWidget &window)
{
    return int(window.findChildren<WarmhouseCard *>().size());
}

} // namespace

class MainMenuCompanySwitchBenchmark : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false\nzelvane.*.info=false"));
        loadAppFontsAndTexts();
    }

    void areas_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800, grid") << QSize(1280, 800);
        QTest::newRow("500x800, column") << QSize(500, 800);
    }
    void areas()
    {
        QFETCH(QSize, window);
        const QByteArray screen = QByteArray("main menu, ") + QTest::currentDataTag();
        for (int count : sizes({3, 50, 500})) {
            const QList<SimpleGrowingAreaModel> first = growingAreasOf(QStringLiteral("farm A"), count);
            const QList<SimpleGrowingAreaModel> second = growingAreasOf(QStringLiteral("farm B"), count);
            const QStringList firstNames = namesOf(first);
            const QStringList secondNames = namesOf(second);

            MainMenuController controller;
            controller.isLoading = false;
            QWidget menu;
            auto *column = new QVBoxLayout(&menu);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new WarmhouseVerticalList(controller));
            menu.resize(window);
            menu.show();
            settleAndDraw(menu);
            BareList bare(window);

            std::vector<double> firstFrame, bareFirstFrame, switched, bareSwitched;
            for (int round = 0; round < rounds(); ++round) {
                controller.growingAreas = QList<SimpleGrowingAreaModel>();
                settleAndDraw(menu);
                bare.model.setStringList({});
                settleAndDraw(bare.window);

                firstFrame.push_back(millisOf([&] {
                    controller.growingAreas = first;
                    settleAndDraw(menu);
                }));
                bareFirstFrame.push_back(bare.firstFrame(firstNames));
                QVERIFY(builtCards(menu) > 0);

                switched.push_back(millisOf([&] {
                    controller.growingAreas = second;
                    settleAndDraw(menu);
                }));
                bareSwitched.push_back(bare.firstFrame(secondNames));
                QVERIFY(builtCards(menu) > 0);
            }
            print(screen.constData(), count, "first frame", median(firstFrame), median(bareFirstFrame));
            print(screen.constData(), count, "a company switch", median(switched), median(bareSwitched));
            std::printf("  cards built: %d of %d\n", builtCards(menu), count);
        }
    }
};

QTEST_MAIN(MainMenuCompanySwitchBenchmark)

#include "main_menu_company_switch_benchmark.moc"
