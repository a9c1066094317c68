// How long the map editor takes to show a map of 40 stages, against the bare JSON parse of the
// same bytes in the same run. The subject is what the editor's own page does from the reply to
// the first frame on screen: the reply read into the map and handed to the controller, the
// page (the layout choice, the wide layout in its page frame, the header, the tabs, the stage
// panel and the lists) built in a 1280 x 800 window that is then shown, and the event loop run
// until the first frame that holds the wide layout has been painted (a see-through widget
// above everything else paints last in every frame and marks its end). What the page builds
// after that frame and the window's teardown are not timed; after every run the benchmark
// checks that the page has come to hold every stage in every tab. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/release/benchmarks/techmap_editor_benchmark
// For instruction counts, ZELVANE_BENCH_ONLY=subject (or baseline) under callgrind; the
// subject's figure is the inclusive count of `showUntilFirstFrame`.

#include "app_texts.h"
#include "frame_mark.h"
#include "paired_timing.h"

#include "app/tech_map_wiring.h"
#include "common/models/techmap_model.h"
#include "platform/controllers/controller_registry.h"
#include "platform/http/http_response.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_tech_map_page.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/stage_card.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QLoggingCategory>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

class TechmapEditorBenchmark : public QObject {
    Q_OBJECT

    QByteArray _map;
    std::unique_ptr<ChooseStepController> _controller;
    std::unique_ptr<QWidget> _window;
    bool _framePainted = false;

    Q_NEVER_INLINE void showUntilFirstFrame()
    {
        _controller->techmap = TechmapModel::fromJson(HttpResponse::decodeBody(_map).toObject());
        _framePainted = false;
        _window = std::make_unique<QWidget>();
        _window->resize(1280, 800);
        auto *column = new QVBoxLayout(_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new TechmapChooseStepLayoutSelection(*_controller, true));
        new FrameMark(_window.get(), [this] {
            if (const auto *large = _window->findChild<ChooseStepLargeLayout *>(); large && large->isVisible())
                _framePainted = true;
        });
        _window->show();
        while (!_framePainted)
            QCoreApplication::processEvents();
    }

    // Lets the page finish what it builds after the first frame, and counts the stages each
    // tab lists.
    QList<int> finishAndCount()
    {
        QList<int> listed;
        for (int turn = 0; turn < 50; ++turn) {
            QCoreApplication::processEvents();
            listed.clear();
            if (const auto *large = _window->findChild<ChooseStepLargeLayout *>()) {
                for (int tab = 0; tab < large->tabCount(); ++tab)
                    listed.append(large->tabList(tab)->itemCount());
            }
            if (!listed.isEmpty() && std::all_of(listed.begin(), listed.end(), [](int n) { return n == 40; }))
                break;
        }
        return listed;
    }

    void closeWindow()
    {
        _window.reset();
        _controller->techmap = std::nullopt;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        loadAppFontsAndTexts();
        installTechMapHooks(ControllerRegistry::instance());
        _controller = std::make_unique<ChooseStepController>();

        QJsonArray stages;
        const QStringList limitKeys{"light_hours", "air_temperature_day", "air_temperature_night", "air_humidity_day",
                                    "vpd", "co2_concentration", "solution_ec", "solution_ph", "watering_count",
                                    "drainage_percent"};
        for (int i = 0; i < 40; ++i) {
            QJsonObject limits;
            for (const QString &key : limitKeys)
                limits.insert(key, QJsonObject{{"min", QString::number(1 + i % 5)}, {"max", QString::number(6 + i % 7)}});
            stages.append(QJsonObject{{"id", QStringLiteral("st%1").arg(i)},
                                      {"name", QStringLiteral("Stage %1").arg(i)},
                                      {"duration_days", 7 + i},
                                      {"type", i == 0 ? "initial" : "ordinary"},
                                      {"description", QStringLiteral("Keep the climate inside the limits of stage %1.").arg(i)},
                                      {"watering_description", QStringLiteral("Short pulses.")},
                                      {"limits", limits},
                                      {"task_templates", QJsonArray{}}});
        }
        _map = QJsonDocument(QJsonObject{{"id", "m1"},
                                         {"name", "Forty stages"},
                                         {"original_company_id", "c0"},
                                         {"is_published", true},
                                         {"variety", QJsonObject{{"id", "v1"}, {"is_generic", false}, {"features", QJsonArray{"early"}}}},
                                         {"yield_forecast", QJsonObject{{"min", 5}, {"max", 7.5}}},
                                         {"stages", stages}})
                   .toJson(QJsonDocument::Compact);
    }

    void cleanupTestCase()
    {
        _window.reset();
        _controller.reset();
        ControllerRegistry::instance().clear();
    }

    // What the first frame shows is what the whole page shows: the window's picture right
    // after it equals the one once everything is built (saved as PNGs when
    // ZELVANE_SCREENSHOT_DIR is set).
    void firstFrameShowsTheWholePage()
    {
        showUntilFirstFrame();
        const QImage first = _window->grab().toImage();
        QCOMPARE(finishAndCount(), QList<int>({40, 40, 40}));
        const QImage whole = _window->grab().toImage();
        if (const QString directory = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR"); !directory.isEmpty()) {
            QVERIFY(first.save(directory + QStringLiteral("/techmap-40-first-frame.png")));
            QVERIFY(whole.save(directory + QStringLiteral("/techmap-40-whole.png")));
        }
        closeWindow();
        QCOMPARE(first.size(), QSize(1280, 800));
        QVERIFY(first == whole);
    }

    void fortyStageMapShown()
    {
        qsizetype parsed = 0;
        QList<int> listed;
        comparePaired(
            "40-stage map read, built and shown to its first frame", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_map).object().size(); },
            [&] { showUntilFirstFrame(); },
            [&] {
                listed = finishAndCount();
                closeWindow();
            });
        QVERIFY(parsed > 0);
        // The stages, the tasks and the recipes tab, each listing the kind signs and the 39
        // stages that are not the initial one.
        QCOMPARE(listed, QList<int>({40, 40, 40}));
    }
};

QTEST_MAIN(TechmapEditorBenchmark)

#include "techmap_editor_benchmark.moc"
