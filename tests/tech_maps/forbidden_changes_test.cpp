#include "tech_maps_fixture.h"
#include "async_test.h"
#include "scada_test_support.h"
#include "test_main.h"

#include "tech_maps/application/stage_editor/change_step_controller.h"

#include <QTest>

namespace forbidden_changes_test {

class ForbiddenChangesTest : public TechMapsTestCase {
    Q_OBJECT

private slots:
    // The stage editor's save refused for the user's role (403): the sheet shows "not saved",
    // as for any failed save, and no no-access pop-up comes with it.
    void refusedStageSaveShowsNotSaved()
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
        QCOMPARE(backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/stages/st1")).size(), 1);
        QCOMPARE(popups.count(), 0);
    }
};

ZELVANE_TEST_MAIN(ForbiddenChangesTest)

} // namespace forbidden_changes_test

#include "forbidden_changes_test.moc"
