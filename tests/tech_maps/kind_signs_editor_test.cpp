#include "tech_maps_fixture.h"
#include "test_main.h"

#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace kind_signs_editor_test {

using namespace techmap_json;

namespace {

// The map as saved: the name, forecast and unit that were sent.
FakeReply savedMap(const RecordedRequest &request, const QJsonObject &map)
{
    const QJsonObject body = request.json().toObject();
    QJsonObject saved = map;
    saved.insert(QStringLiteral("yield_forecast"), body.value(QStringLiteral("yield_forecast")));
    saved.insert(QStringLiteral("yield_measure"), body.value(QStringLiteral("yield_measure")));
    return FakeReply::json(200, saved);
}

} // namespace

class KindSignsEditorTest : public TechMapsTestCase {
    Q_OBJECT

    QJsonObject _map = techmap_json::map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));

    ChangeKindSignsPageController *openSheet(std::chrono::milliseconds replyDelay = std::chrono::milliseconds(0))
    {
        const QJsonObject map = _map;
        backend().on("PUT", mapPath(QStringLiteral("m1")), FakeBackend::Handler([map, replyDelay](const RecordedRequest &r) {
                         return savedMap(r, map).delayed(replyDelay);
                     }));
        return ControllerRegistry::instance().put(
            std::make_unique<ChangeKindSignsPageController>(TechmapModel::fromJson(_map), true, TechMapsFixture::retry()));
    }

    QList<RecordedRequest> puts() { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))); }

private slots:
    void numberTexts()
    {
        QCOMPARE(ChangeKindSignsPageController::formatNullableDouble(5), QStringLiteral("5.0"));
        QCOMPARE(ChangeKindSignsPageController::formatNullableDouble(5.25), QStringLiteral("5.25"));
        QCOMPARE(ChangeKindSignsPageController::parseNullableDouble(QStringLiteral(" 5,5 ")), std::optional<double>(5.5));
        QCOMPARE(ChangeKindSignsPageController::parseNullableDouble(QStringLiteral(".")), std::nullopt);
        QCOMPARE(ChangeKindSignsPageController::filterInput(QString(), QStringLiteral("1,5 ")), QStringLiteral("1.5"));
        QCOMPARE(ChangeKindSignsPageController::filterInput(QStringLiteral("1.5"), QStringLiteral("1.5,")), QStringLiteral("1.5"));
        QCOMPARE(ChangeKindSignsPageController::filterInput(QStringLiteral("1.5"), QStringLiteral("1.5.")), QStringLiteral("1.5"));
        // Dropping the letter or the sign would leave another number: the field keeps its own.
        QCOMPARE(ChangeKindSignsPageController::filterInput(QStringLiteral("4"), QStringLiteral("1e309")), QStringLiteral("4"));
        QCOMPARE(ChangeKindSignsPageController::filterInput(QString(), QStringLiteral("1,5 kg")), QString());
        QCOMPARE(ChangeKindSignsPageController::filterInput(QStringLiteral("4"), QStringLiteral("-2")), QStringLiteral("4"));
        // A text that is no number (put there by the screen) still filters, so it can be emptied.
        QCOMPARE(ChangeKindSignsPageController::filterInput(QStringLiteral("n/a"), QStringLiteral("n/")), QString());
    }

    // "5" is saved once as 5 with no upper value; the field then reads "5.0", which is no
    // new change.
    void typedNumberIsSavedOnce()
    {
        ChangeKindSignsPageController *editor = openSheet();
        editor->setMinText(QStringLiteral("5"));
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return editor->minText.value() == QStringLiteral("5.0"); }));
        const QJsonObject body = puts().first().json().toObject();
        QCOMPARE(body.value(QStringLiteral("yield_forecast")).toObject(),
                 (QJsonObject{{QStringLiteral("min"), 5}, {QStringLiteral("max"), QJsonValue::Null}}));
        QCOMPARE(body.value(QStringLiteral("yield_measure")).toString(), QStringLiteral("kg_br"));
        _fx->advance(std::chrono::milliseconds(1500));
        QCOMPARE(puts().size(), 1);
        QVERIFY(!editor->hasChanges());
    }

    void clearedForecastIsSentAsNull()
    {
        QJsonObject withForecast = _map;
        withForecast.insert(QStringLiteral("yield_forecast"), QJsonObject{{QStringLiteral("min"), 3}, {QStringLiteral("max"), 4}});
        _map = withForecast;
        ChangeKindSignsPageController *editor = openSheet();
        QCOMPARE(editor->maxText.value(), QStringLiteral("4.0"));
        editor->setMinText(QString());
        editor->setMaxText(QString());
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        QVERIFY(puts().first().json().toObject().value(QStringLiteral("yield_forecast")).isNull());
    }

    // A lone "." holds no number yet: nothing is sent (no null that would empty the field),
    // the sheet shows "not saved", and the text stays for the grower to finish; closing
    // sends nothing either.
    void unreadableNumberIsNotSaved()
    {
        QJsonObject withForecast = _map;
        withForecast.insert(QStringLiteral("yield_forecast"), QJsonObject{{QStringLiteral("min"), 3}, {QStringLiteral("max"), 4}});
        _map = withForecast;
        ChangeKindSignsPageController *editor = openSheet();
        editor->setMinText(QStringLiteral("."));
        _fx->advance(std::chrono::milliseconds(1500));
        QVERIFY(puts().isEmpty());
        QVERIFY(editor->isErrorVisible.value());
        QCOMPARE(editor->minText.value(), QStringLiteral("."));
        ControllerRegistry::instance().remove<ChangeKindSignsPageController>({}, Removal::Forced);
        QTest::qWait(100);
        QVERIFY(puts().isEmpty());
    }

    // A failed save shows "not saved" with a retry in the sheet's header, never a red field;
    // the retry sends the form again at once, in one request, and nothing more follows.
    void retryAfterAFailedSave()
    {
        const QJsonObject map = _map;
        auto calls = std::make_shared<int>(0);
        backend().on("PUT", mapPath(QStringLiteral("m1")), FakeBackend::Handler([map, calls](const RecordedRequest &r) {
                         return ++*calls == 1 ? FakeReply::json(500, QJsonObject{}) : savedMap(r, map);
                     }));
        auto *editor = ControllerRegistry::instance().put(
            std::make_unique<ChangeKindSignsPageController>(TechmapModel::fromJson(_map), true, TechMapsFixture::retry()));
        ChangeKindSignsSheetContent sheet(*editor);
        QVERIFY(widget_helpers::showOffscreen(sheet, QSize(700, 700)));
        auto *bar = sheet.findChild<StageRedactorAdditionalAppBar *>();
        QCOMPARE(bar->title()->text(), translate(QStringLiteral("yield_changing")));
        editor->setMinText(QStringLiteral("6"));
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1 && !editor->isSaving.value(); }));
        QVERIFY(_fx->waitFor([&] { return bar->status() == StageRedactorAdditionalAppBar::Status::failed; }));
        QVERIFY(bar->retryButton()->isVisible());
        // The failure shows in the header only: the yield fields never turn red.
        auto *form = sheet.findChild<ChangeKindSignsForm *>();
        QVERIFY(!form->minField()->property("hasError").toBool());
        QVERIFY(!form->maxField()->property("hasError").toBool());

        QTest::mouseClick(bar->retryButton(), Qt::LeftButton, {}, bar->retryButton()->rect().center());
        QVERIFY(_fx->waitFor([&] { return puts().size() == 2 && !editor->isSaving.value(); }));
        QCOMPARE(puts().at(1).json()[QStringLiteral("yield_forecast")][QStringLiteral("min")].toDouble(), 6.0);
        QVERIFY(_fx->waitFor([&] { return bar->status() == StageRedactorAdditionalAppBar::Status::saved; }));
        _fx->advance(std::chrono::milliseconds(1500));
        QCOMPARE(puts().size(), 2);
    }

    // Typed while a save ran: the reply keeps the field and the edit follows in a second save;
    // closing during a save sends the edit left waiting.
    void editsDuringASaveAreKept()
    {
        ChangeKindSignsPageController *editor = openSheet(std::chrono::milliseconds(300));
        editor->setMinText(QStringLiteral("2"));
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        editor->setMinText(QStringLiteral("3"));
        QVERIFY(_fx->waitFor([&] { return !editor->isSaving.value(); }));
        QCOMPARE(editor->minText.value(), QStringLiteral("3"));
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 2; }));
        QCOMPARE(puts().at(1).json()[QStringLiteral("yield_forecast")][QStringLiteral("min")].toDouble(), 3.0);

        QVERIFY(_fx->waitFor([&] { return !editor->isSaving.value(); }));
        editor->setMaxText(QStringLiteral("9"));
        _fx->advance(std::chrono::milliseconds(750));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 3; }));
        editor->setMaxText(QStringLiteral("8"));
        ControllerRegistry::instance().remove<ChangeKindSignsPageController>({}, Removal::Forced);
        QVERIFY(_fx->waitFor([&] { return puts().size() == 4; }));
        QCOMPARE(puts().at(3).json()[QStringLiteral("yield_forecast")][QStringLiteral("max")].toDouble(), 8.0);
        QTest::qWait(500); // its delayed reply, before the backend goes
    }
};

ZELVANE_TEST_MAIN(KindSignsEditorTest)

} // namespace kind_signs_editor_test

#include "kind_signs_editor_test.moc"
