// How long the map editor takes to show a map of 40 stages: the reply read into the map, the
// per-stage state derived (listed stages, limit texts of every row) and the stage cards laid
// out, against the bare JSON parse of the same bytes in the same run. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/release/benchmarks/techmap_editor_benchmark

#include "paired_timing.h"

#include "common/models/indicator.h"
#include "common/models/techmap_model.h"
#include "platform/http/http_response.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_navigation.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/stage_card.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TechmapEditorBenchmark : public QObject {
    Q_OBJECT

    QByteArray _map;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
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

    void fortyStageMap()
    {
        ChooseStepController controller;
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        qsizetype parsed = 0;
        qsizetype shown = 0;
        const PairedTiming timing = comparePaired(
            "40-stage map read, derived and laid out", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_map).object().size(); },
            [&] {
                const TechmapModel map = TechmapModel::fromJson(HttpResponse::decodeBody(_map).toObject());
                controller.techmap = map;
                const QList<StageModel> listed = TechmapLists::listedStages(map);
                qsizetype rows = 0;
                for (const StageModel &stage : listed) {
                    for (TechmapIndicatorGroup group :
                         {TechmapIndicatorGroup::lightHours, TechmapIndicatorGroup::marks, TechmapIndicatorGroup::watering})
                        for (const auto &[key, limit] : IndicatorRegistry::ordered(stage.limits, group))
                            rows += StageLimitText::valueText(key, group, limit).size() > 0 ? 1 : 0;
                }
                QWidget list;
                auto *cards = new QVBoxLayout(&list);
                for (int i = 0; i < listed.size(); ++i)
                    cards->addWidget(new StepCard(controller, listed.at(i), i, true));
                list.resize(840, 600);
                list.adjustSize();
                shown = listed.size() + (rows > 0 ? 0 : -1);
            });
        QCOMPARE(shown, 39);
        QVERIFY(parsed > 0);
        Q_UNUSED(column);
        Q_UNUSED(timing);
    }
};

QTEST_MAIN(TechmapEditorBenchmark)

#include "techmap_editor_benchmark.moc"
