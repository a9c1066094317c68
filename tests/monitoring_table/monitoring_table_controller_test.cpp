/*
 * Runs the monitoring table controller with its neighbouring page controllers against a scripted
 * backend, and checks the state a grower would see: the week, the table, cells, key dates,
 * settings, forecast and charts. A test calls start() to fix the time and register the
 * controllers, scripts routes, then acts and reads the controller's values and the recorded
 * requests. Many tests are about order: delayed replies overlap with week changes, reloads or
 * further edits, and a late answer must not overwrite what is newer. The delays are real time, so
 * they have to stay longer than the steps meant to happen inside them. cleanup() takes everything
 * down again, since the registry and the fixed time are shared by the whole process.
 */
#include "../models/record_fixtures.h"
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "monitoring_fixtures.h"
#include "test_main.h"

#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QJsonDocument>

namespace monitoring_table_controller_test {

using namespace monitoring_fixtures;
using namespace monitoring_fixtures::weekLoad;
using namespace std::chrono_literals;

namespace {

const QString forecastPath = QStringLiteral("/scada/api/v1/sections/s1/daily-forecast");

// The week's table with the given parameters, entries and key dates; to_date exclusive.
QJsonObject weekTable(const QDate &monday, const QStringList &parameters, const QJsonObject &entries = {},
                      const QJsonObject &keyDates = {})
{
    // The end is exclusive, so seven days are added: the table of 3 March runs to 2025-03-10.
    return table(monitoringDateText(monday), monitoringDateText(monday.addDays(7)), parameters, entries, keyDates);
}

// Compares the method and the path but not the query, so reads of different weeks are counted
// together.
int countOf(const FakeBackend &backend, const QByteArray &method, const QString &path)
{
    int count = 0;
    for (const RecordedRequest &request : backend.requests())
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

} // namespace

class MonitoringTableControllerTest : public BackendTestCase {
    Q_OBJECT

public:
    MonitoringTableControllerTest()
        : BackendTestCase(true)
    {
    }

private:
    // These point to controllers the registry owns. They are valid from start() until the registry
    // is cleared or the controller is removed from it, and start() sets them afresh for the next
    // test.
    InnerGrowingAreaPageController *_inner = nullptr;
    InnerPageController *_innerPage = nullptr;
    MonitoringTableController *_monitoring = nullptr;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return _fixture->backend; }

    // Wednesday 5 March 2025, 10:00 UTC: week 10 (3–9 March) is the current week.
    void start(const DateTime &now = DateTime::utc(2025, 3, 5, 10))
    {
        // The time is fixed before any controller exists, because the week the monitoring
        // controller opens on depends on it. The section is likewise chosen before that controller
        // is made, so it begins with a section in place and sees no change of it.
        DateTime::setFixedCurrentTime(now);
        _innerPage = registry().put(std::make_unique<InnerPageController>());
        _inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        _inner->selectedSection = section(u"s1"_qs);
        _monitoring = registry().put(std::make_unique<MonitoringTableController>(once()));
    }

    void serveWeek(const QStringList &parameters, const QJsonObject &entries = {}, const QJsonObject &keyDates = {})
    {
        // The reply is built for each request from its from_date, so whichever week is asked for
        // gets a table with matching dates. The handler captures by copy because it runs long
        // after this call has returned.
        backend().on("GET", readPath, [=](const RecordedRequest &request) {
            const QDate monday = QDate::fromString(request.queryValue(u"from_date"_qs), Qt::ISODate);
            return FakeReply::json(200, weekTable(monday, parameters, entries, keyDates));
        });
    }

    void load()
    {
        // Waits for the load to its end, unlike a week change, which loads in the background and
        // needs settled(). A failed QCOMPARE leaves just this helper, and the calling test goes
        // on.
        runTask(_monitoring->loadForCurrentSection());
        QCOMPARE(_monitoring->isLoading.value(), false);
    }

    // A load that has not begun looks the same as one that has finished, since isLoading is false
    // in both cases. Pass some extra time where the load may start a little after the action that
    // asks for it.
    bool settled(std::chrono::milliseconds extra = 0ms)
    {
        QTest::qWait(int(extra.count()));
        return QTest::qWaitFor([&] { return !_monitoring->isLoading.value(); }, zelvane_tests::patientWaitMs);
    }

private slots:
    // Qt Test runs this after each test function and each data row. The controllers go first,
    // while the backend and its client still exist, then the events left over are handled, and the
    // fixture goes last. The fixed time is dropped so that it doesn't leak into the next test.
    void cleanup()
    {
        QTest::qWait(20);
        registry().clear();
        QCoreApplication::processEvents();
        DateTime::setFixedCurrentTime(std::nullopt);
        _fixture.reset();
    }

    void startsOnTheCurrentWeekWithoutLoading()
    {
        start();
        QCOMPARE(_monitoring->selectedWeek.value()->number, 10);
        QCOMPARE(_monitoring->weeks().size(), 53);
        QCOMPARE(_monitoring->days.value().first(), QDate(2025, 3, 3));
        QCOMPARE(_monitoring->days.value().size(), 7);
        // Making the controller reads nothing. That is why the other tests call load(), change the
        // week or show the tab before they expect a table.
        QCOMPARE(backend().requests().size(), 0);
    }

    // The first week's reply comes last: only the second week's table is shown.
    void weekRepliesOutOfOrder()
    {
        start();
        backend().on("GET", readPath, [](const RecordedRequest &request) {
            const QDate monday = QDate::fromString(request.queryValue(u"from_date"_qs), Qt::ISODate);
            const FakeReply reply = FakeReply::json(200, weekTable(monday, {u"leaf_length_cm"_qs}));
            // Week 11, from 10 March, answers after 400 ms and week 12 at once, so the replies
            // arrive in the opposite order to the requests.
            return monday == QDate(2025, 3, 10) ? reply.delayed(400ms) : reply;
        });
        _monitoring->goToNextWeek();
        _monitoring->goToNextWeek();
        // Both reads must be on record first; otherwise a skipped request for week 11 would pass
        // for a late reply that was ignored.
        QVERIFY(QTest::qWaitFor([&] { return backend().requests().size() == 2; }, zelvane_tests::patientWaitMs));
        // Longer than the 400 ms delay, so the late reply has come in before the checks. Checking
        // earlier would prove nothing about it.
        QTest::qWait(600);
        QVERIFY(settled());
        QCOMPARE(_monitoring->table.value()->fromDate, QDate(2025, 3, 17));
        QCOMPARE(_monitoring->selectedWeek.value()->number, 12);
        QCOMPARE(_monitoring->days.value().first(), QDate(2025, 3, 17));
        QCOMPARE(_monitoring->uiState.value(), MonitoringUiState::ready);
    }

    void weekBoundaries()
    {
        // 2 January 2025 lies in week 1, which begins on Monday 30 December 2024, so the test
        // starts at the lower end of the list.
        start(DateTime::utc(2025, 1, 2, 10));
        serveWeek({});
        QCOMPARE(_monitoring->selectedWeek.value()->number, 1);
        _monitoring->goToPrevWeek();
        QCOMPARE(_monitoring->selectedWeek.value()->number, 1);
        _monitoring->selectWeek(_monitoring->weeks().last());
        _monitoring->goToNextWeek();
        QCOMPARE(_monitoring->selectedWeek.value(), _monitoring->weeks().last());
        QVERIFY(settled());
        // The one read belongs to the jump to the last week. The two steps that run into an end of
        // the list change nothing and send nothing.
        QCOMPARE(countOf(backend(), "GET", readPath), 1);
    }

    // Showing the tab forgets a week the user picked; a change of growing area keeps it.
    void chosenWeekAndTheTab()
    {
        start();
        serveWeek({u"leaf_length_cm"_qs});
        _monitoring->goToNextWeek();
        _monitoring->goToNextWeek();
        QVERIFY(settled(50ms));
        QJsonObject sectionJson = jsonOf(sectionReply);
        // The area's section list holds the id that start() selected, so the section on show is
        // still found in the new area.
        sectionJson.insert("id", "s1");
        backend().on("GET", u"/farm/api/v1/growing-areas/a1/sections"_qs,
                     FakeReply::json(200, QJsonObject{{"sections", QJsonArray{sectionJson}}}));
        _inner->currentGrowingAreaModel = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        QCOMPARE(_monitoring->selectedWeek.value()->number, 12);
        // Taken after the area has changed and compared with "greater than" below, because the
        // earlier week changes have read as well.
        const int before = countOf(backend(), "GET", readPath);
        _innerPage->tabIndex = MonitoringTableController::monitoringTabIndex;
        // The week goes back to 10 at once, before any reply; the table follows when the read that
        // comes with it is answered.
        QCOMPARE(_monitoring->selectedWeek.value()->number, 10);
        QVERIFY(QTest::qWaitFor([&] { return countOf(backend(), "GET", readPath) > before; }, zelvane_tests::patientWaitMs));
        QVERIFY(settled(50ms));
        QCOMPARE(_monitoring->table.value()->fromDate, QDate(2025, 3, 3));
    }

    void sectionChangeOffTheTabSendsNothing()
    {
        start();
        serveWeek({});
        _innerPage->tabIndex = 1;
        // Sets a focus so that the last check has something to lose: a change of section clears
        // the focused photo cell even though it loads nothing here.
        _monitoring->focusPhotoCell(u"leaf_length_cm"_qs, QDate(2025, 3, 3));
        _inner->selectedSection = section(u"s2"_qs);
        // Gives a load started by mistake time to reach the backend; without the wait a count of 0
        // would say little.
        QTest::qWait(50);
        QCOMPARE(backend().requests().size(), 0);
        QVERIFY(!_monitoring->focusedPhotoCellKey.value());
    }

    // State, message and table vary separately. An empty state comes both without a table and with
    // one that has nothing configured, while key dates alone are enough for ready. A message
    // belongs to the error rows.
    void loadOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<MonitoringUiState>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasTable");
        QTest::newRow("not found is empty") << 200 << QByteArray("null") << MonitoringUiState::empty << "" << false;
        QTest::newRow("server error") << 500 << QByteArray("{}") << MonitoringUiState::error
                                      << "Ошибка при получении таблицы мониторинга" << false;
        QTest::newRow("unreadable") << 200 << QByteArray(R"({"id": "t1"})") << MonitoringUiState::error
                                    << "Некорректный ответ сервера" << false;
        QTest::newRow("key dates only")
            << 200 << QJsonDocument(weekTable(QDate(2025, 3, 3), {}, {}, {{"sowing_date", "2025-02-01"}})).toJson()
            << MonitoringUiState::ready << "" << true;
        QTest::newRow("nothing configured")
            << 200 << QJsonDocument(weekTable(QDate(2025, 3, 3), {})).toJson() << MonitoringUiState::empty << "" << true;
    }

    void loadOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(MonitoringUiState, state);
        QFETCH(QString, message);
        QFETCH(bool, hasTable);
        start();
        // A selection left over from before the load. None of the bodies names a parameter, so it
        // has to be gone in each row, also after a failure.
        _monitoring->selectedParameterKeys = QStringList{u"leaf_length_cm"_qs};
        backend().on("GET", readPath, FakeReply::raw(status, body, "application/json"));
        load();
        QCOMPARE(_monitoring->uiState.value(), state);
        QCOMPARE(_monitoring->loadFailureMessage(), message);
        QCOMPARE(_monitoring->table.value().has_value(), hasTable);
        QCOMPARE(_monitoring->selectedParameterKeys.value().isEmpty(), true);
    }

    void rowsAndKinds()
    {
        start();
        // The entries mix number formats and plain text on purpose: "12,5" has a decimal comma,
        // and "wet" is no number at all.
        const QJsonObject entries{
            {"brix", QJsonArray{entry("2025-03-03", "12,5"), entry("2025-03-04", "13")}},
            {"custom_parameters__Note", QJsonArray{entry("2025-03-03", "12"), entry("2025-03-04", "wet")}}};
        // The order served differs from the order expected below: the known parameters are put
        // under their categories, while the grower's own keep the order of the reply.
        serveWeek({u"custom_parameters__Note"_qs, u"bbch_code"_qs, u"brix"_qs, u"leaf_length_cm"_qs}, entries);
        load();
        QStringList shown;
        for (const MonitoringRow &row : _monitoring->rows.value()) {
            // A category row has no indicator and shows as its bare key. An indicator row adds the
            // number of its kind, and "+tip" where it has a tooltip, so one string holds the whole
            // layout.
            QString line = row.key;
            if (row.indicator)
                line += u':' + QString::number(int(row.indicator->kind)) + (row.tooltip ? u"+tip"_qs : QString());
            shown.append(line);
        }
        QCOMPARE(shown.join(u' '),
                 u"category_information bbch_code:0+tip category_growthParameters leaf_length_cm:0 "
                 "category_custom_parameters custom_parameters__Note:0 brix:1"_qs);
        QCOMPARE(_monitoring->rows.value().last().indicator->allowsPhotos, true);
        QCOMPARE(_monitoring->getValue(u"brix"_qs, QDate(2025, 3, 3))->numericValue, 12.5);
        // 12.5 and 13 average to 12.75. For the note the text "wet" is skipped, which leaves 12.0
        // from a single value, and a parameter without entries has no average rather than 0.
        QCOMPARE(_monitoring->getAverageForIndicator(u"brix"_qs), 12.75);
        QCOMPARE(_monitoring->getAverageForIndicator(u"custom_parameters__Note"_qs), 12.0);
        QVERIFY(!_monitoring->getAverageForIndicator(u"leaf_length_cm"_qs));
        // brix counts as the grower's own although it lacks the custom_parameters__ prefix.
        QCOMPARE(_monitoring->customParameterKeys.value(), (QStringList{u"custom_parameters__Note"_qs, u"brix"_qs}));
    }

    void sameTextSendsNothingTheDialogSendsOnce()
    {
        start();
        serveWeek({u"air_temperature_average_c"_qs},
                  {{"air_temperature_average_c", QJsonArray{entry("2025-03-03", "21")}}});
        load();
        const QString path = valuePath(u"air_temperature_average_c"_qs, u"2025-03-03"_qs);
        backend().on("POST", path, FakeReply::json(200, weekTable(QDate(2025, 3, 3), {u"air_temperature_average_c"_qs})));
        // The typed text is trimmed before it is compared: " 21 " equals the stored "21", so the
        // call returns false and nothing is sent.
        QCOMPARE(runTask(_monitoring->setValueFromRaw(u"air_temperature_average_c"_qs, QDate(2025, 3, 3), u" 21 "_qs)), false);
        QCOMPARE(countOf(backend(), "POST", path), 0);
        // The last argument makes the same text go out all the same. The request is marked as
        // manual, so saving an unchanged value still alters the entry.
        QCOMPARE(runTask(_monitoring->setValueFromRaw(u"air_temperature_average_c"_qs, QDate(2025, 3, 3), u"21"_qs, true)), true);
        QCOMPARE(countOf(backend(), "POST", path), 1);
        QCOMPARE(backend().requests().last().json().toObject().value(u"source_type").toString(), u"manual"_qs);
        QCOMPARE(backend().requests().last().json().toObject().value(u"to_date").toString(), u"2025-03-10"_qs);
    }

    // The first edit fails after the second was sent: the cell keeps the second text.
    void lateFailureOfAnOlderEdit()
    {
        start();
        serveWeek({u"leaf_length_cm"_qs});
        load();
        const QString path = valuePath(u"leaf_length_cm"_qs, u"2025-03-04"_qs);
        // Chooses the answer by the value sent: "1" fails after 300 ms and "2" is stored at once,
        // so the older edit's failure arrives last.
        backend().on("POST", path, [](const RecordedRequest &request) {
            if (request.json().toObject().value(u"value").toString() == u"1")
                return FakeReply::json(500, QJsonObject()).delayed(300ms);
            return FakeReply::json(200, weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs},
                                                  {{"leaf_length_cm", QJsonArray{entry("2025-03-04", "2")}}}));
        });
        LogCapture log(LogCapture::Options{.allZelvaneLines = true});
        const Started<bool> first(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 4), u"1"_qs));
        // Two requests are the load's read and the first edit. Waiting for them makes sure the
        // first edit is out before the second one starts.
        QVERIFY(QTest::qWaitFor([&] { return backend().requests().size() == 2; }, zelvane_tests::patientWaitMs));
        const Started<bool> second(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 4), u"2"_qs));
        QVERIFY(second.wait());
        QVERIFY(first.wait());
        QCOMPARE(first.value(), false);
        QCOMPARE(second.value(), true);
        // Rolling the first edit back would put the cell to what it held before "1" and lose the
        // stored "2". The newer edit owns the cell, so the older failure changes nothing in it and
        // isn't logged either.
        QCOMPARE(_monitoring->getValue(u"leaf_length_cm"_qs, QDate(2025, 3, 4))->rawValue, u"2"_qs);
        QVERIFY(!log.contains(u"[MonitoringTable]"_qs));
    }

    void failedEditRollsBack()
    {
        start();
        serveWeek({u"leaf_length_cm"_qs}, {{"leaf_length_cm", QJsonArray{entry("2025-03-04", "5")}}});
        load();
        backend().on("POST", valuePath(u"leaf_length_cm"_qs, u"2025-03-04"_qs), FakeReply::json(422, QJsonObject()));
        LogCapture log(LogCapture::Options{.allZelvaneLines = true});
        // Emptying a cell is an edit like any other: it differs from "5" and is sent. With no
        // newer edit of the cell, the refusal brings "5" back and is logged, unlike in
        // lateFailureOfAnOlderEdit.
        QCOMPARE(runTask(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 4), u""_qs)), false);
        QCOMPARE(_monitoring->getValue(u"leaf_length_cm"_qs, QDate(2025, 3, 4))->rawValue, u"5"_qs);
        QVERIFY(log.contains(u"[MonitoringTable] Ошибка при обновлении значения таблицы мониторинга"_qs));
    }

    // A reply for one cell while another cell's edit is on its way keeps the other typed text.
    void anotherCellsTypedTextSurvives()
    {
        start();
        serveWeek({u"leaf_length_cm"_qs});
        load();
        // Neither reply has any entries, so a "7" found in the first cell can come from nowhere
        // but the text still on its way.
        const QJsonObject plain = weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs});
        backend().on("POST", valuePath(u"leaf_length_cm"_qs, u"2025-03-03"_qs), FakeReply::json(200, plain).delayed(400ms));
        backend().on("POST", valuePath(u"leaf_length_cm"_qs, u"2025-03-04"_qs), FakeReply::json(200, plain));
        const Started<bool> slow(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 3), u"7"_qs));
        QVERIFY(runTask(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 4), u"8"_qs)));
        // Proves that the next check happens during the flight; once the slow reply has arrived,
        // it would no longer test the overlap.
        QVERIFY(!slow.done());
        QCOMPARE(_monitoring->getValue(u"leaf_length_cm"_qs, QDate(2025, 3, 3))->rawValue, u"7"_qs);
        QVERIFY(slow.wait());
    }

    void keyDates()
    {
        start();
        // A key date without a value still has its field, so the header shows two. Stored ISO
        // dates are shown day first, 2025-04-01 as 01.04.2025.
        serveWeek({}, {}, {{"sowing_date", QJsonValue::Null}, {"first_harvest_date", "2025-04-01"}});
        load();
        QCOMPARE(_monitoring->keyDateTextController(u"first_harvest_date"_qs).text(), u"01.04.2025"_qs);
        QCOMPARE(_monitoring->headerDateFields().size(), 2);
        const QString path = tablePath + u"/key-dates/sowing_date"_qs;
        backend().on("POST", path, FakeReply::json(200, weekTable(QDate(2025, 3, 3), {}, {}, {{"sowing_date", "2024-02-29"}})));
        // 2025 is no leap year, so 29 February doesn't exist and the save is refused before a
        // request is made.
        QCOMPARE(runTask(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"29.02.2025"_qs}})), false);
        QCOMPARE(countOf(backend(), "POST", path), 0);
        // 2024 is a leap year, so this date is sent, as 2024-02-29. The harvest date equals the
        // stored one, here written in ISO form, and causes no request: the sowing date's is still
        // the last one recorded.
        QCOMPARE(runTask(_monitoring->saveKeyDateValues(
                     {{u"sowing_date"_qs, u"29.02.2024"_qs}, {u"first_harvest_date"_qs, u"2025-04-01"_qs}})),
                 true);
        QCOMPARE(countOf(backend(), "POST", path), 1);
        QCOMPARE(backend().requests().last().json().toObject().value(u"value").toString(), u"2024-02-29"_qs);
        QCOMPARE(_monitoring->keyDateTextController(u"sowing_date"_qs).text(), u"29.02.2024"_qs);
    }

    // A date the backend did not take is not left in its field as if it were stored.
    void aFailedKeyDateGoesBackToTheStoredDate()
    {
        start();
        serveWeek({}, {}, {{"sowing_date", "2025-02-01"}, {"first_harvest_date", QJsonValue::Null}});
        load();
        // The reference is kept across the save: the field's controller stays the same object, and
        // its text is what changes.
        TextEditingController &sowing = _monitoring->keyDateTextController(u"sowing_date"_qs);
        const QString path = tablePath + u"/key-dates/sowing_date"_qs;
        backend().on("POST", path, FakeReply::json(400, QJsonObject()));
        sowing.setText(u"03.02.2025"_qs); // as typed
        QCOMPARE(runTask(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"03.02.2025"_qs}})), false);
        QCOMPARE(countOf(backend(), "POST", path), 1);
        QCOMPARE(sowing.text(), u"01.02.2025"_qs);
        QCOMPARE(_monitoring->keyDateTextController(u"first_harvest_date"_qs).text(), QString());
    }

    // The reply writes its key dates out of alphabetical order: the dialog's fields and the
    // settings sent back keep that order.
    void keyDatesKeepTheReplysOrder()
    {
        start();
        // Written as text because QJsonObject sorts its keys, so a reply built the usual way would
        // lose the very order under test.
        const QByteArray keyDates =
            R"({"transplant_date":"2025-02-03","sowing_date":"2025-02-01","key_dates__first_frost":null,"cut_date":null})";
        const QStringList written{u"transplant_date"_qs, u"sowing_date"_qs, u"key_dates__first_frost"_qs, u"cut_date"_qs};
        // Serves both the load and the save, so the order has to survive a second reading as well.
        const auto reply = [&] {
            return FakeReply::raw(200, withKeyDatesAsWritten(weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs}), keyDates),
                                  "application/json");
        };
        backend().on("GET", readPath, reply());
        load();
        QCOMPARE(_monitoring->table.value()->keyDateKeys, written);
        QStringList fields;
        for (const MonitoringDateFieldData &field : _monitoring->allDateFields())
            fields.append(field.key);
        QCOMPARE(fields, written);

        backend().on("PUT", tablePath, reply());
        // Ticking a parameter gives the save a change to send. The key dates are left alone, so
        // their order in the request is the one taken from the reply.
        _monitoring->toggleParameterSelection(u"bush_height_cm"_qs, true);
        runTask(_monitoring->saveSettingsFromPage());
        QCOMPARE(countOf(backend(), "PUT", tablePath), 1);
        QStringList sent;
        // A JSON array keeps its order, so the list sent can be compared directly with the one
        // written above.
        for (const QJsonValue &key : backend().requests().last().json().toObject().value(u"key_dates").toArray())
            sent.append(key.toString());
        QCOMPARE(sent, written);
        QCOMPARE(_monitoring->selectedKeyDateKeys.value(), written);
    }

    void customDrafts()
    {
        start();
        _monitoring->startCustomParameterDraft();
        // With the spaces and the letter case evened out this names the built-in leaf_length_cm,
        // so the commit refuses it and leaves the draft open to be corrected.
        _monitoring->customParameterDraftText().setText(u"  leaf   LENGTH cm "_qs);
        _monitoring->commitCustomParameterDraft();
        QVERIFY(_monitoring->isCustomParameterDraftOpen.value());
        _monitoring->customParameterDraftText().setText(u"growth_parameters__Brix"_qs);
        // Leaving the field commits the draft too. The typed group prefix is replaced:
        // growth_parameters__Brix becomes custom_parameters__Brix, which is added to the grower's
        // own parameters and ticked at once.
        _monitoring->customParameterFocusLost();
        QVERIFY(!_monitoring->isCustomParameterDraftOpen.value());
        QCOMPARE(_monitoring->customParameterKeys.value(), QStringList{u"custom_parameters__Brix"_qs});
        QCOMPARE(_monitoring->selectedParameterKeys.value(), QStringList{u"custom_parameters__Brix"_qs});
        _monitoring->startCustomKeyDateDraft();
        // The same clash for key dates: this comes down to the built-in sowing_date, so the draft
        // stays open.
        _monitoring->customKeyDateDraftText().setText(u"Sowing Date"_qs);
        _monitoring->commitCustomKeyDateDraft();
        QVERIFY(_monitoring->isCustomKeyDateDraftOpen.value());
        // Unticked and ticked again, a parameter comes back in catalogue order.
        _monitoring->toggleParameterSelection(u"leaf_width_cm"_qs, true);
        // Ticked after the width but listed before it, with the grower's own parameter behind
        // both.
        _monitoring->toggleParameterSelection(u"leaf_length_cm"_qs, true);
        QCOMPARE(_monitoring->selectedParameterKeys.value(),
                 (QStringList{u"leaf_length_cm"_qs, u"leaf_width_cm"_qs, u"custom_parameters__Brix"_qs}));
        QCOMPARE(_monitoring->settingsSections().size(), 9);
    }

    // The days run from today to the shown week's Sunday, both included: 5 to 9 March makes 5.
    // From 7 to 23 March would be 17, but the request asks for 16. A past week needs no forecast,
    // written as 0.
    void weatherDays_data()
    {
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<int>("weeksAhead");
        QTest::addColumn<int>("days");
        QTest::newRow("current week on a Wednesday") << DateTime::utc(2025, 3, 5, 10) << 0 << 5;
        QTest::newRow("a week ten days ahead") << DateTime::utc(2025, 3, 7, 10) << 2 << 16;
        QTest::newRow("a past week") << DateTime::utc(2025, 3, 5, 10) << -1 << 0;
    }

    void weatherDays()
    {
        QFETCH(DateTime, now);
        QFETCH(int, weeksAhead);
        QFETCH(int, days);
        start(now);
        serveWeek({u"weather_forecast"_qs});
        backend().on("GET", forecastPath,
                     FakeReply::json(200, QJsonArray{QJsonObject{{"date", "2025-03-07"}, {"condition", "sunny"},
                                                                 {"temperature_min", 1}, {"temperature_max", 9}}}));
        // Steps through the list from the current week. With 0 the week already shown is selected
        // again, and that loads it too, as the first row's forecast request shows.
        const int index = int(_monitoring->weeks().indexOf(*_monitoring->selectedWeek.value())) + weeksAhead;
        _monitoring->selectWeek(_monitoring->weeks()[index]);
        QVERIFY(settled(50ms));
        QCOMPARE(countOf(backend(), "GET", forecastPath), days ? 1 : 0);
        // A week without a forecast is no failure: the map is empty and no error is set.
        if (!days) {
            QVERIFY(_monitoring->weatherForecastByDate().isEmpty());
            QVERIFY(!_monitoring->weatherForecastFailure.value());
            return;
        }
        QCOMPARE(backend().requests().last().queryValue(u"forecast_days"_qs), QString::number(days));
        QVERIFY(_monitoring->getWeatherForecast(QDate(2025, 3, 7)).has_value());
        // Loading the same week again reads the table but not the forecast, so its count stays at
        // 1.
        load();
        QCOMPARE(countOf(backend(), "GET", forecastPath), 1);
    }

    // The mark is the name a chart is found by, and "-" stands for a parameter without one. Where
    // several marks fit the start of a key the longest has to win:
    // air_temperature_outside_day_average_c begins with air_temperature as well.
    void chartMarks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mark");
        QTest::newRow("fixed map") << "precipitation_last_mm" << "precipitation";
        QTest::newRow("prefix") << "co2_concentration_average_ppm" << "co2_concentration";
        QTest::newRow("longer mark first") << "air_temperature_outside_day_average_c" << "air_temperature_outside";
        QTest::newRow("own key with a chart") << "heating_supply_temperature_day_average_c" << "heating_supply_temperature";
        QTest::newRow("no chart") << "leaf_length_cm" << "-";
        QTest::newRow("own key") << "illuminance_average_lux" << "illuminance";
    }

    void chartMarks()
    {
        QFETCH(QString, key);
        QFETCH(QString, mark);
        QCOMPARE(MonitoringTableController::resolveChartMark(key).value_or(u"-"_qs), mark);
    }

    void manualDayHasNoChart()
    {
        start();
        // The two days differ in their source: 3 March was entered by hand, while 4 March isn't
        // marked as manual.
        serveWeek({u"air_temperature_average_c"_qs},
                  {{"air_temperature_average_c",
                    QJsonArray{entry("2025-03-03", "21", {{"source_type", "manual"}}), entry("2025-03-04", "20")}}});
        load();
        QVERIFY(!_monitoring->canOpenAutomaticChartForDay(u"air_temperature_average_c"_qs, QDate(2025, 3, 3)));
        QVERIFY(_monitoring->canOpenAutomaticChartForDay(u"air_temperature_average_c"_qs, QDate(2025, 3, 4)));
        QVERIFY(!_monitoring->shouldShowAutomaticMarker(u"air_temperature_average_c"_qs, QDate(2025, 3, 3)));
        // One manual day is enough to take the marker from the week's average, although the other
        // day still has its chart.
        QVERIFY(!_monitoring->shouldShowAutomaticAverageMarker(u"air_temperature_average_c"_qs));
        // Focus is first put on a photo cell to show that opening a chart takes it away: the two
        // kinds of focus don't exist side by side.
        _monitoring->focusPhotoCell(u"x"_qs, QDate(2025, 3, 4));
        _monitoring->openAutomaticIndicatorChart(u"air_temperature_average_c"_qs, QDate(2025, 3, 4));
        QVERIFY(_monitoring->isFocusedChartCell(u"air_temperature_average_c"_qs, QDate(2025, 3, 4)));
        QVERIFY(!_monitoring->focusedPhotoCellKey.value());
    }

    // A save whose reply comes after another week was loaded leaves the shown week alone,
    // whether the save succeeded or failed.
    void lateSaveRepliesLeaveTheShownWeek_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<int>("status");
        // A refusal is reported all the same: the grower must not take it for stored.
        QTest::newRow("configuration saved") << "configuration" << 200;
        QTest::newRow("configuration failed") << "configuration" << 500;
        QTest::newRow("photo saved") << "photo" << 200;
        QTest::newRow("photo failed") << "photo" << 500;
        QTest::newRow("value saved") << "value" << 200;
        QTest::newRow("value failed") << "value" << 500;
        QTest::newRow("key date saved") << "keyDate" << 200;
    }

    void lateSaveRepliesLeaveTheShownWeek()
    {
        QFETCH(QString, save);
        QFETCH(int, status);
        start();
        serveWeek({u"leaf_length_cm"_qs});
        load();
        // The late reply differs from the new week in both its dates and its parameters, so
        // leaf_width_cm in the shown table would betray that it had been applied.
        const QJsonObject oldWeek = weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs, u"leaf_width_cm"_qs});
        const FakeReply reply = FakeReply::json(status, status == 200 ? oldWeek : QJsonObject()).delayed(400ms);
        // Exactly one of the two is filled. Updating the configuration gives no result of its own,
        // so it is wrapped in a task that returns an int to fit Started; the other saves return a
        // bool.
        std::optional<Started<bool>> cellSave;
        std::optional<Started<int>> configuration;
        if (save == u"photo") {
            backend().on("POST", valuePath(u"leaf_length_cm"_qs, u"2025-03-04"_qs) + u"/images"_qs, reply);
            cellSave.emplace(_monitoring->saveCellPhotoEntry(std::nullopt, u"c"_qs, QDate(2025, 3, 4), u"leaf_length_cm"_qs, {}));
        } else if (save == u"value") {
            backend().on("POST", valuePath(u"leaf_length_cm"_qs, u"2025-03-04"_qs), reply);
            cellSave.emplace(_monitoring->setValueFromRaw(u"leaf_length_cm"_qs, QDate(2025, 3, 4), u"3"_qs));
        } else if (save == u"keyDate") {
            backend().on("POST", tablePath + u"/key-dates/sowing_date"_qs, reply);
            cellSave.emplace(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"01.02.2025"_qs}}));
        } else {
            backend().on("PUT", tablePath, reply);
            // The controller is passed as an argument, not captured. A coroutine copies its
            // parameters into its frame, while captures stay in the lambda object, which is gone
            // once this statement ends.
            configuration.emplace([](MonitoringTableController *monitoring) -> QCoro::Task<int> {
                QStringList keyDates;
                QStringList parameters{u"leaf_length_cm"_qs, u"leaf_width_cm"_qs};
                co_await monitoring->updateMonitoringConfiguration(std::move(keyDates), std::move(parameters));
                co_return 0;
            }(_monitoring));
        }
        LogCapture log(LogCapture::Options{.allZelvaneLines = true});
        // The save is already under way with its reply 400 ms off, so the next week is asked for
        // and answered first.
        _monitoring->goToNextWeek();
        QVERIFY(cellSave ? cellSave->wait() : configuration->wait());
        QVERIFY(settled(50ms));
        QCOMPARE(_monitoring->table.value()->fromDate, QDate(2025, 3, 10));
        // Only what was served for the new week may show here, whether the old week's save was
        // stored or refused.
        QCOMPARE(_monitoring->table.value()->parameters, QStringList{u"leaf_length_cm"_qs});
        QCOMPARE(_monitoring->uiState.value(), MonitoringUiState::ready);
        QCOMPARE(_monitoring->isSavingConfiguration.value(), false);
        // A stored save leaves no line in the log and a refused one does, even though its week is
        // no longer on screen.
        QCOMPARE(log.contains(u"[MonitoringTable] "_qs), status != 200);
    }

    // A reload of the same week and table (the open area's record or the selected section
    // changed while the tab shows) is no other table: a save answered after it is applied,
    // or rolled back and reported, as without the reload.
    void savesAnsweredAfterAReloadOfTheSameTable_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("value refused") << "value";
        QTest::newRow("configuration refused") << "configuration";
        QTest::newRow("key date stored") << "keyDate";
        QTest::newRow("photo stored") << "photo";
    }

    void savesAnsweredAfterAReloadOfTheSameTable()
    {
        QFETCH(QString, save);
        start();
        const QString leaf = u"leaf_length_cm"_qs;
        const QDate tuesday(2025, 3, 4);
        serveWeek({leaf}, {{leaf, QJsonArray{entry("2025-03-04", "5")}}}, {{"sowing_date", "2025-02-01"}});
        load();
        const QJsonObject photo{{"original_url", "https://img/p.jpg"}, {"thumbnail_url", "https://img/p-thumb.jpg"}};
        // One reply for both stored rows: it has the photo for the cell and the new sowing date.
        // The reload goes on serving neither, so finding them afterwards proves that the save's
        // own reply was applied.
        const QJsonObject stored =
            weekTable(QDate(2025, 3, 3), {leaf}, {{leaf, QJsonArray{entry("2025-03-04", "5", {{"images", QJsonArray{photo}}})}}},
                      {{"sowing_date", "2025-02-03"}});
        const FakeReply refused = FakeReply::json(422, QJsonObject()).delayed(400ms);
        const FakeReply saved = FakeReply::json(200, stored).delayed(400ms);
        std::optional<Started<bool>> cellSave;
        std::optional<Started<int>> configuration;
        if (save == u"value") {
            backend().on("POST", valuePath(leaf, u"2025-03-04"_qs), refused);
            cellSave.emplace(_monitoring->setValueFromRaw(leaf, tuesday, u"9"_qs));
        } else if (save == u"keyDate") {
            backend().on("POST", tablePath + u"/key-dates/sowing_date"_qs, saved);
            cellSave.emplace(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"03.02.2025"_qs}}));
        } else if (save == u"photo") {
            backend().on("POST", valuePath(leaf, u"2025-03-04"_qs) + u"/images"_qs, saved);
            cellSave.emplace(_monitoring->saveCellPhotoEntry(std::nullopt, u"c"_qs, tuesday, leaf, {}));
        } else {
            backend().on("PUT", tablePath, refused);
            // The dialog is opened first because a refused save has to leave the grower in the
            // settings, which is checked at the end.
            _monitoring->openSettingsDialog();
            _monitoring->toggleParameterSelection(u"leaf_width_cm"_qs, true);
            configuration.emplace([](MonitoringTableController *monitoring) -> QCoro::Task<int> {
                co_await monitoring->saveSettingsFromPage();
                co_return 0;
            }(_monitoring));
        }
        LogCapture log(LogCapture::Options{.allZelvaneLines = true});
        load(); // the same week and table again
        // The undelayed reload has finished by now, so the save is answered after it.
        QVERIFY(cellSave ? cellSave->wait() : configuration->wait());
        QCOMPARE(_monitoring->table.value()->fromDate, QDate(2025, 3, 3));
        if (save == u"value") {
            // The typed "9" is rolled back to the stored "5". Had the reload counted as another
            // table, the refusal would have left the cell alone.
            QCOMPARE(_monitoring->getValue(leaf, tuesday)->rawValue, u"5"_qs);
            QVERIFY(log.contains(u"[MonitoringTable] "_qs));
        } else if (save == u"configuration") {
            // Unlike a refused cell value, a refused configuration is also kept as the load
            // failure, with the settings still open.
            QCOMPARE(_monitoring->uiState.value(), MonitoringUiState::settings);
            QVERIFY(_monitoring->loadFailure.value().has_value());
            QVERIFY(log.contains(u"[MonitoringTable] "_qs));
        } else if (save == u"keyDate") {
            QCOMPARE(_monitoring->keyDateTextController(u"sowing_date"_qs).text(), u"03.02.2025"_qs);
        } else {
            QCOMPARE(_monitoring->getCellPhotos(leaf, tuesday).size(), 1);
        }
    }

    // A key date on its way is not put back by another reply of the table (a cell's save
    // answered first); its own answer shows what the backend stored, and a refusal puts the
    // stored date back unless a newer date was typed meanwhile.
    void aKeyDateOnItsWaySurvivesAnotherReply_data()
    {
        // An empty typedAfter means that nothing more is typed while the save is on its way. The
        // second refused row shows the exception: 04.02.2025 is newer than the refused date and
        // stays.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("stored") << 200 << "" << "03.02.2025";
        QTest::newRow("refused") << 400 << "" << "01.02.2025";
        QTest::newRow("refused, typed again meanwhile") << 400 << "04.02.2025" << "04.02.2025";
    }

    void aKeyDateOnItsWaySurvivesAnotherReply()
    {
        QFETCH(int, status);
        QFETCH(QString, typedAfter);
        QFETCH(QString, shownAfter);
        start();
        const QString leaf = u"leaf_length_cm"_qs;
        const QJsonObject sowing{{"sowing_date", "2025-02-01"}};
        serveWeek({leaf}, {}, sowing);
        load();
        backend().on("POST", tablePath + u"/key-dates/sowing_date"_qs,
                     FakeReply::json(status, status == 200 ? weekTable(QDate(2025, 3, 3), {leaf}, {}, {{"sowing_date", "2025-02-03"}})
                                                           : QJsonObject())
                         .delayed(400ms));
        // The cell's reply still carries the old sowing date, 1 February. Filling the fields from
        // it would wipe out the 3 February that is on its way.
        backend().on("POST", valuePath(leaf, u"2025-03-04"_qs), FakeReply::json(200, weekTable(QDate(2025, 3, 3), {leaf}, {}, sowing)));
        TextEditingController &field = _monitoring->keyDateTextController(u"sowing_date"_qs);
        field.setText(u"03.02.2025"_qs); // as typed, then Enter
        const Started<bool> keyDate(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, field.text()}}));
        QVERIFY(runTask(_monitoring->setValueFromRaw(leaf, QDate(2025, 3, 4), u"2"_qs)));
        // Checked between the two replies: the cell's save has been answered and the key date's
        // has not.
        QCOMPARE(field.text(), u"03.02.2025"_qs);
        if (!typedAfter.isEmpty()) {
            // The field is given focus before its text changes, as when a person types into it.
            _monitoring->setKeyDateFieldFocused(u"sowing_date"_qs, true);
            field.setText(typedAfter);
        }
        QVERIFY(keyDate.wait());
        QCOMPARE(keyDate.value(), status == 200);
        QCOMPARE(field.text(), shownAfter);
    }

    // Key dates go one request after another: a date sent while another is on its way waits
    // behind it and goes when that one answered, also when the tab closes meanwhile (the
    // replies then reach nobody, and nothing is lost).
    void keyDatesGoOneAfterAnother_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("a second date during a flight") << false;
        QTest::newRow("the tab closed while the second waits") << true;
    }

    void keyDatesGoOneAfterAnother()
    {
        QFETCH(bool, closed);
        start();
        const QJsonObject stored{{"sowing_date", "2025-02-01"}, {"transplant_date", QJsonValue::Null}};
        serveWeek({}, {}, stored);
        load();
        const QString sowingPath = tablePath + u"/key-dates/sowing_date"_qs;
        const QString transplantPath = tablePath + u"/key-dates/transplant_date"_qs;
        backend().on("POST", sowingPath,
                     FakeReply::json(200, weekTable(QDate(2025, 3, 3), {}, {},
                                                    {{"sowing_date", "2025-02-03"}, {"transplant_date", QJsonValue::Null}}))
                         .delayed(400ms));
        backend().on("POST", transplantPath,
                     FakeReply::json(200, weekTable(QDate(2025, 3, 3), {}, {},
                                                    {{"sowing_date", "2025-02-03"}, {"transplant_date", "2025-02-10"}})));
        TextEditingController &sowing = _monitoring->keyDateTextController(u"sowing_date"_qs);
        TextEditingController &transplant = _monitoring->keyDateTextController(u"transplant_date"_qs);
        sowing.setText(u"03.02.2025"_qs);
        const Started<bool> first(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, sowing.text()}}));
        // The first date must be on its way before the second is saved, or the second would have
        // nothing to wait behind.
        QVERIFY(QTest::qWaitFor([&] { return countOf(backend(), "POST", sowingPath) == 1; }, zelvane_tests::patientWaitMs));
        transplant.setText(u"10.02.2025"_qs);
        const Started<bool> second(_monitoring->saveKeyDateValues({{u"transplant_date"_qs, transplant.text()}}));
        // Well inside the first reply's 400 ms, so a second request seen now would have overtaken
        // the first.
        QTest::qWait(100);
        QCOMPARE(countOf(backend(), "POST", transplantPath), 0);
        if (closed) {
            // Removing the controller stands for closing the tab. The pointer is cleared because
            // its object is gone, and the two field references above are used again only where the
            // tab stayed open.
            registry().remove<MonitoringTableController>();
            _monitoring = nullptr;
        }
        QVERIFY(first.wait());
        QVERIFY(second.wait());
        // The waiting date is sent even without its controller, so closing the tab loses no input.
        // The calls still report false then, because nobody is left to apply the replies.
        QCOMPARE(countOf(backend(), "POST", transplantPath), 1);
        QCOMPARE(backend().requests().last().json().toObject().value(u"value").toString(), u"2025-02-10"_qs);
        QCOMPARE(first.value(), !closed);
        QCOMPARE(second.value(), !closed);
        if (!closed) {
            QCOMPARE(sowing.text(), u"03.02.2025"_qs);
            QCOMPARE(transplant.text(), u"10.02.2025"_qs);
            QCOMPARE(_monitoring->table.value()->keyDate(u"transplant_date"_qs), std::optional(QDate(2025, 2, 10)));
        }
    }

    void configurationCreatesATable()
    {
        start();
        // Set by the creation and read by the table's route, so the backend has no table until one
        // is made, and has one in any read after that.
        bool created = false;
        backend().on("GET", readPath, [&](const RecordedRequest &) {
            return created ? FakeReply::json(200, weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs}))
                           : FakeReply::raw(200, "null", "application/json");
        });
        backend().on("POST", u"/farm/api/v1/monitoring-tables"_qs, [&](const RecordedRequest &) {
            created = true;
            return FakeReply::json(201, weekTable(QDate(2025, 3, 3), {u"leaf_length_cm"_qs}));
        });
        load();
        QCOMPARE(_monitoring->uiState.value(), MonitoringUiState::empty);
        _monitoring->openCreateSettings();
        _monitoring->toggleParameterSelection(u"leaf_length_cm"_qs, true);
        runTask(_monitoring->saveSettingsFromPage());
        QCOMPARE(_monitoring->uiState.value(), MonitoringUiState::ready);
        QCOMPARE(_monitoring->table.value()->parameters, QStringList{u"leaf_length_cm"_qs});
        // Request 0 is the load's read, so index 1 shows that saving goes straight to the
        // creation. With no table loaded it is a POST for the section and not a PUT, and no
        // sector_id is sent.
        const QJsonObject body = backend().requests()[1].json().toObject();
        QCOMPARE(body.value(u"section_id").toString(), u"s1"_qs);
        QVERIFY(!body.contains(u"sector_id"));
    }
};

ZELVANE_TEST_MAIN(MonitoringTableControllerTest)

} // namespace monitoring_table_controller_test

#include "monitoring_table_controller_test.moc"
