#include "tech_maps_fixture.h"
#include "async_test.h"
#include "scada_test_support.h"
#include "test_main.h"

#include "common/data/api_client.h"
#include "common/data/url.h"
#include "common/domain/scada/automation_zones_provider.h"
#include "common/domain/solutions/solutions_provider.h"
#include "common/domain/stages/stages_provider.h"
#include "common/domain/techmaps/techmaps_provider.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"

#include <QJsonArray>
#include <QTest>
#include <QUrl>

namespace forbidden_changes_test {

namespace {

using Send = std::function<QCoro::Task<ProviderReply>()>;

struct Change {
    QByteArray method;
    QString url;
    Send send;
};

// Every change an editing screen of the maps and the climate sends, by name. Each call keeps
// its provider (the request runs on it) for as long as the change is held.
Change changeNamed(const QString &name)
{
    HttpClient &client = ApiClient::instance().httpClient();
    const RetryOptions retry = TechMapsFixture::retry();
    const QJsonObject body{{QStringLiteral("name"), QStringLiteral("x")}};
    const QString stage = QStringLiteral("st1");
    const QString map = QStringLiteral("m1");
    const QString recipe = QStringLiteral("r1");
    const QString zone = QStringLiteral("z1");
    const QString indicator = QStringLiteral("air_temperature");
    const StagesProvider stages(client, retry);
    const TechmapsProvider maps(client, retry);
    const SolutionsProvider recipes(client, retry);
    const AutomationZonesProvider zones(client, retry);
    if (name == u"stage")
        return {"PUT", Url::stages(stage), [=] { return stages.updateStage(stage, body, std::nullopt); }};
    if (name == u"map copy")
        return {"POST", Url::techmapByIdCopy(map), [=] { return maps.copyTechmap(map, QStringLiteral("c9")); }};
    if (name == u"map")
        return {"PUT", Url::techmapById(map), [=] { return maps.patchTechmap(map, body); }};
    if (name == u"new recipe")
        return {"POST", Url::solutions(), [=] { return recipes.createSolution(body); }};
    if (name == u"recipe")
        return {"PUT", Url::solutionsById(recipe), [=] { return recipes.updateSolution(recipe, body); }};
    if (name == u"recipe deletion")
        return {"DELETE", Url::solutionsById(recipe), [=] { return recipes.deleteSolution(recipe); }};
    if (name == u"climate target")
        return {"PUT", Url::updateIndicator(zone, indicator),
                [=] { return zones.updateIndicator(zone, body, std::nullopt, indicator); }};
    return {"PUT", Url::updateAirCirculation(zone), [=] { return zones.updateAirCirculation(zone, body, std::nullopt); }};
}

} // namespace

class ForbiddenChangesTest : public TechMapsTestCase {
    Q_OBJECT

private slots:
    // A change the backend refuses for the user's role (403) tells the user why, once, with
    // the app-wide no-access pop-up; the caller still gets the refusal.
    void refusedChangeOpensTheNoAccessPopupOnce_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *name : {"stage", "map copy", "map", "new recipe", "recipe", "recipe deletion", "climate target",
                                 "air circulation"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void refusedChangeOpensTheNoAccessPopupOnce()
    {
        QFETCH(QString, change);
        const PopupCounter popups;
        const Change sent = changeNamed(change);
        backend().on(sent.method, QUrl(sent.url).path(), reply(403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Forbidden")}}));

        const ProviderReply answer = runTask(sent.send());

        QCOMPARE(answer.statusCode, 403);
        QCOMPARE(popups.count(), 1);
        QCOMPARE(backend().requestsTo(sent.method, QUrl(sent.url).path()).size(), 1);
    }

    // The stage editor's refused save: the pop-up once, the sheet shows "not saved".
    void refusedStageSaveTellsWhy()
    {
        const PopupCounter popups;
        const TechmapModel map = TechmapModel::fromJson(techmap_json::map(QStringLiteral("m1"), false,
                                                                          techmap_json::stages(QStringLiteral("st"), 1)));
        backend().on("PUT", QStringLiteral("/farm/api/v1/stages/st1"), reply(403, QJsonObject{}));
        auto *sheet = ControllerRegistry::instance().put(
            std::make_unique<ChangeStepController>(map.stages->first(), map, TechMapsFixture::retry()));
        sheet->setName(QStringLiteral("Seedlings"));
        _fx->advance(ChangeStepController::autosaveDebounce + std::chrono::milliseconds(20));
        QVERIFY(_fx->waitFor([sheet] { return sheet->isSaveFailed.value(); }));
        QCOMPARE(popups.count(), 1);
    }
};

ZELVANE_TEST_MAIN(ForbiddenChangesTest)

} // namespace forbidden_changes_test

#include "forbidden_changes_test.moc"
