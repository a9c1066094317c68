// The registry settings controller: what the edit save sends, in which order, what a failure
// at each step leaves on the table, and the pure rules behind the page (drafts of the
// grower's own columns, the split into registry and user columns, dangerous changes, the
// active type block).

#include "registry_tab_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "household_registry/application/household_registry_settings_page_controller.h"

#include "common/database/data_repository.h"
#include "platform/async/launch.h"

#include <QApplication>
#include <QSignalSpy>

namespace registry_settings_controller_test {

using Settings = HouseholdRegistrySettingsPageController;

namespace {

// The paths name r1, the id registryOf() gives its registries. Rows are added at the path without
// a final slash and deleted at the one with it, so the two constants are not interchangeable.
const QString columnsPath = QStringLiteral("/farm/api/v1/registries/r1/columns");
const QString sectorTypePath = QStringLiteral("/farm/api/v1/registries/r1/sector-type");
const QString rowsPath = QStringLiteral("/farm/api/v1/registries/r1/rows");
const QString deletePath = QStringLiteral("/farm/api/v1/registries/r1/rows/");

// "rows" is the grouping the tests start from; a test that expects a change passes another type,
// such as "racks", to tell the replies apart.
QJsonObject registryOf(int rows, const QString &sectorType = QStringLiteral("rows"))
{
    return RegistryTabSession::registryJson("r1", rows, "area-1", sectorType);
}

} // namespace

// Every test gets its own session with a fake backend. Most of them prepare replies, open the
// settings over a bound registry, drive the settings controller, and then compare the recorded
// requests and what tab and table show.
class RegistrySettingsControllerTest : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    // Held by pointer so that it can be destroyed and rebuilt between tests; backend() may be
    // called only between init() and cleanup().
    std::unique_ptr<RegistryTabSession> _session;
    FakeBackend &backend() { return _session->backend.backend; }

    // The pointers are borrowed. The test that clears the ControllerRegistry does not use them
    // again afterwards.
    struct Edit {
        HouseholdRegistryPageController *tab;
        HouseholdRegistryTablePageController *table;
        Settings *settings;
    };

    // The table of a bound registry of `rows` rows, its settings opened from it.
    Edit openEdit(int rows)
    {
        // The registry has to be bound before the settings open, because the count and the ticked
        // fields they start with come from it. Opening sends nothing that sent() would list, so
        // the expected lists begin with the save.
        Edit edit;
        edit.table = _session->put<HouseholdRegistryTablePageController>();
        edit.tab = _session->putTab();
        edit.settings = _session->put<Settings>();
        const RegistryModel model = RegistryModel::fromJson(registryOf(rows));
        runTask(edit.tab->applyExternalRegistryUpdate(model));
        edit.tab->openSettingsFromTable();
        return edit;
    }

    // Method and path of every request the save sent, in order.
    QStringList sent() const
    {
        QStringList lines;
        // Requests to other addresses are left out, so unrelated traffic cannot disturb the
        // comparison of the order. A line looks like "PUT /farm/api/v1/registries/r1/columns".
        for (const RecordedRequest &request : _session->backend.backend.requests())
            if (request.path.startsWith(QStringLiteral("/farm/api/v1/registries"))
                || request.path.endsWith(QStringLiteral("/registry")))
                lines.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return lines;
    }

    // Gives each step a reply that shows the registry at that stage: after the columns still 10
    // rows of type "rows", after the type "racks", and the requested row count at the end. A test
    // that needs another reply registers it after this call and relies on the later one taking
    // effect.
    void answerEverything(int rowsAfterwards)
    {
        const QJsonObject after = registryOf(rowsAfterwards, QStringLiteral("racks"));
        backend().on("PUT", columnsPath, FakeReply::json(200, registryOf(10)));
        backend().on("PUT", sectorTypePath, FakeReply::json(200, registryOf(10, QStringLiteral("racks"))));
        backend().on("POST", rowsPath, FakeReply::json(200, after));
        // The deletion is answered without a body, so the rows that are left have to come from the
        // GET registered below.
        backend().on("DELETE", deletePath, FakeReply::empty(204));
        backend().on("GET", RegistryTabSession::registryPath("area-1"), FakeReply::json(200, RegistryTabSession::wrapped(after)));
    }

private slots:
    // Runs once before the first init(), when there is no session yet, so it must not touch
    // backend().
    void initTestCase() { runTask(DataRepository::getColumnWidths(QStringLiteral("none"))); }

    // Qt Test calls this and cleanup() around every data row as well, so recorded requests and
    // replies do not carry over from one row to the next.
    void init() { _session = std::make_unique<RegistryTabSession>(); }
    void cleanup() { _session.reset(); }

    // "lastBody" is the body of the last changing request after the columns, and null where the
    // columns are the only thing sent. "dialog" tells whether the save has to be confirmed first.
    void editSaveSendsItsSequence_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QJsonValue>("lastBody");
        QTest::addColumn<int>("rowsAfterwards");

        const QString columns = "PUT " + columnsPath;
        // The columns are sent even when nothing changed, so this request opens every expected
        // list.
        QTest::newRow("nothing changed") << "10" << "rows" << false << QStringList{columns} << QJsonValue() << 10;
        // The body carries the difference and not the new total: 15 typed over 10 rows sends a
        // count of 5.
        QTest::newRow("more rows") << "15" << "rows" << false << QStringList{columns, "POST " + rowsPath}
                                   << QJsonValue(QJsonObject{{"count", 5}}) << 15;
        // Going from 10 to 7 rows removes the highest indices first, 9, 8 and 7, and then reads
        // the registry again.
        QTest::newRow("fewer rows") << "7" << "rows" << true
                                    << QStringList{columns, "DELETE " + deletePath,
                                                   "GET " + RegistryTabSession::registryPath("area-1")}
                                    << QJsonValue(QJsonObject{{"indices", QJsonArray{9, 8, 7}}}) << 7;
        QTest::newRow("typed 0 deletes all") << "0" << "rows" << true
                                             << QStringList{columns, "DELETE " + deletePath,
                                                            "GET " + RegistryTabSession::registryPath("area-1")}
                                             << QJsonValue(QJsonObject{{"indices", QJsonArray{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}}})
                                             << 0;
        // An emptied count means no change, unlike a typed 0, which deletes all ten rows.
        QTest::newRow("emptied count keeps the rows") << "" << "rows" << false << QStringList{columns} << QJsonValue() << 10;
        // The name is trimmed before it is compared and sent; a name of blanks alone counts as
        // unchanged, as the last row shows.
        QTest::newRow("renamed grouping") << "10" << "  racks " << false << QStringList{columns, "PUT " + sectorTypePath}
                                          << QJsonValue(QJsonObject{{"sector_type", "racks"}}) << 10;
        QTest::newRow("blank name keeps the type") << "10" << "   " << false << QStringList{columns} << QJsonValue() << 10;
    }

    void editSaveSendsItsSequence()
    {
        QFETCH(QString, count);
        QFETCH(QString, name);
        QFETCH(bool, dialog);
        QFETCH(QStringList, requests);
        QFETCH(QJsonValue, lastBody);
        QFETCH(int, rowsAfterwards);
        answerEverything(rowsAfterwards);
        const Edit edit = openEdit(10);
        // Pins the starting state, so that a later mismatch can be put down to the save and not to
        // the opening.
        QCOMPARE(edit.settings->sectorCountText.value(), QStringLiteral("10"));
        QCOMPARE(edit.settings->selectedKeys.value(), QStringList({"berry_batch", "staff"}));
        edit.settings->setSectorCountText(count);
        edit.settings->setSectorTypeText(name);

        // The spy must exist before onNext() runs, since it does not see signals emitted earlier.
        QSignalSpy asked(edit.settings, &Settings::saveChangesDialogRequested);
        runTask(edit.settings->onNext());
        QCOMPARE(asked.size(), dialog ? 1 : 0);
        if (dialog) {
            // While the question is open nothing may have been sent; confirmSaveAfterDialog()
            // starts the requests.
            QVERIFY(sent().isEmpty());
            runTask(edit.settings->confirmSaveAfterDialog());
        }
        QCOMPARE(sent(), requests);
        // first() is in range here because the comparison above has already found the columns
        // request.
        const QJsonObject columnsBody = backend().requestsTo("PUT", columnsPath).first().json().toObject();
        QCOMPARE(columnsBody, (QJsonObject{{"registry_columns", QJsonArray{"berry_batch", "staff"}},
                                           {"user_columns", QJsonArray{}}}));
        if (!lastBody.isNull()) {
            // With a dialog the save ends in a reload, so the change is the request before the
            // last. For PUT, DELETE, GET that is 3 - 2 = 1, the DELETE; without a dialog the
            // change itself comes last.
            const RecordedRequest &last = backend().requests().at(backend().requests().size() - (dialog ? 2 : 1));
            QCOMPARE(last.json(), lastBody);
        }
        QCOMPARE(edit.tab->uiState.value(), RegistryUiState::ready);
        QVERIFY(!edit.settings->isSaving.value());
        QCOMPARE(edit.tab->selectedColumns.value(), QStringList({"berry_batch", "staff"}));
        // The table must show the final rows, not the 10 that the columns reply still contained.
        QCOMPARE(edit.table->registry.value()->table.data.size(), rowsAfterwards);
    }

    // The controller lives as long as the inner page; after the page switched to another area
    // the settings name that area and save its registry, and the reload after a deletion
    // reads that area's registry.
    void settingsWorkOnTheAreaShownNow()
    {
        QString areaName = QStringLiteral("North Greenhouse");
        // The hook captures the local name by reference, so assigning to it later changes what the
        // settings report, with no second installation.
        RegistryTabHooks::installed().currentGrowingAreaName = [&] { return areaName; };
        const Edit edit = openEdit(2);
        QCOMPARE(edit.settings->growingAreaName(), QStringLiteral("North Greenhouse"));
        // The settings are left before the area changes; the same controller is then opened again
        // over the other registry.
        edit.settings->backToTableIfFromTable();

        const QString r2 = QStringLiteral("/farm/api/v1/registries/r2");
        const QJsonObject rooftop = RegistryTabSession::registryJson("r2", 2, "area-2");
        const QJsonObject rooftopAfter = RegistryTabSession::registryJson("r2", 1, "area-2");
        // The replies are used in order: the first load of the area gets 2 rows, the reload after
        // the deletion gets 1.
        backend().on("GET", RegistryTabSession::registryPath("area-2"),
                     QList<FakeReply>{FakeReply::json(200, RegistryTabSession::wrapped(rooftop)),
                                      FakeReply::json(200, RegistryTabSession::wrapped(rooftopAfter))});
        backend().on("PUT", r2 + "/columns", FakeReply::json(200, rooftop));
        backend().on("DELETE", r2 + "/rows/", FakeReply::empty(204));
        // The inner page opens Rooftop City Farm; the tab loads its registry.
        _session->indicatorsLoading = true;
        _session->areaId = QStringLiteral("area-2");
        areaName = QStringLiteral("Rooftop City Farm");
        // Loading ends after both the id and the name have changed, so whatever reacts to its end
        // finds the new area in both.
        _session->indicatorsLoading = false;
        // The load runs asynchronously. Opening the settings before r2 has arrived would fill them
        // from the registry of the earlier area.
        QVERIFY(waitUntil([&] { return edit.table->registryId() == std::optional<QString>("r2"); }));

        edit.tab->openSettingsFromTable();
        QCOMPARE(edit.settings->growingAreaName(), QStringLiteral("Rooftop City Farm"));
        QCOMPARE(edit.settings->sectorCountText.value(), QStringLiteral("2"));
        // One row instead of 2 is a reduction, so the save stops at the question and has to be
        // confirmed two lines below.
        edit.settings->setSectorCountText("1");
        runTask(edit.settings->onNext());
        runTask(edit.settings->confirmSaveAfterDialog());

        // The list also holds the GET that loaded the area, so the comparison starts at the
        // columns request.
        QCOMPARE(sent().mid(sent().indexOf("PUT " + r2 + "/columns")),
                 (QStringList{"PUT " + r2 + "/columns", "DELETE " + r2 + "/rows/",
                              "GET " + RegistryTabSession::registryPath("area-2")}));
        // A reload that kept the area from the first opening would show up here as a read of
        // area-1.
        QCOMPARE(backend().requestsTo("GET", RegistryTabSession::registryPath("area-1")).size(), 0);
        QCOMPARE(edit.tab->registry.value()->id, QStringLiteral("r2"));
        QCOMPARE(edit.table->registryId(), std::optional<QString>("r2"));
        QCOMPARE(edit.table->registry.value()->table.data.size(), 1);
        QCOMPARE(edit.tab->uiState.value(), RegistryUiState::ready);
    }

    // Whatever step fails, the registry as the backend now holds it is fetched and shown.
    void failureAtEachStepBindsTheReloadedRegistry_data()
    {
        // Method and path pick the request that fails, and the count makes sure that it is
        // reached: 12 over 10 rows leads to the POST, 8 to the DELETE, and 10 to neither. Each
        // step has its own message.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("columns") << QByteArray("PUT") << columnsPath << "10" << "Ошибка при добавлении колонки";
        QTest::newRow("sector type") << QByteArray("PUT") << sectorTypePath << "10" << "Ошибка при обновлении типа сектора";
        QTest::newRow("add rows") << QByteArray("POST") << rowsPath << "12" << "Ошибка при добавлении строк";
        QTest::newRow("delete rows") << QByteArray("DELETE") << deletePath << "8" << "Ошибка при удалении строк";
    }

    void failureAtEachStepBindsTheReloadedRegistry()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, count);
        QFETCH(QString, message);
        answerEverything(10);
        // Replaces one of the good replies registered above; the steps before the failing one
        // still succeed.
        backend().on(method, path, FakeReply::json(500, QJsonObject{}));
        // No other reply has the type "reloaded", so finding it in tab and table proves that they
        // show this fetch and not an earlier answer.
        backend().on("GET", RegistryTabSession::registryPath("area-1"),
                     FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::registryJson("r1", 11, "area-1", "reloaded"))));
        const Edit edit = openEdit(10);
        // The type is changed in each data row, so the sector type step is part of every save that
        // gets past the columns.
        edit.settings->setSectorTypeText(QStringLiteral("racks"));
        edit.settings->setSectorCountText(count);
        QSignalSpy asked(edit.settings, &Settings::saveChangesDialogRequested);
        runTask(edit.settings->onNext());
        // The row that goes down to 8 asks first; the others have already run to their failure
        // inside onNext().
        if (!asked.isEmpty())
            runTask(edit.settings->confirmSaveAfterDialog());
        // Exactly one request means that the failed step was not tried again.
        QCOMPARE(backend().requestsTo(method, path).size(), 1);
        QCOMPARE(edit.tab->errorText.value(), message);
        QCOMPARE(edit.tab->uiState.value(), RegistryUiState::ready);
        QCOMPARE(edit.tab->registry.value()->sectorType, QStringLiteral("reloaded"));
        QCOMPARE(edit.table->registry.value()->sectorType, QStringLiteral("reloaded"));
        QVERIFY(!edit.settings->isSaving.value());
    }

    // With both the save and the reload failing, tab and table fall back to the registry bound
    // before. The message is still that of the failed step, and the failed reload does not replace
    // it.
    void failedReloadAfterAFailureBindsThePreviousRegistry()
    {
        answerEverything(10);
        backend().on("PUT", columnsPath, FakeReply::json(500, QJsonObject{}));
        backend().on("GET", RegistryTabSession::registryPath("area-1"), FakeReply::json(500, QJsonObject{}));
        const Edit edit = openEdit(10);
        runTask(edit.settings->onNext());
        QCOMPARE(edit.tab->registry.value()->table.data.size(), 10);
        QCOMPARE(edit.table->registry.value()->sectorType, QStringLiteral("rows"));
        QCOMPARE(edit.tab->errorText.value(), QStringLiteral("Ошибка при добавлении колонки"));
    }

    // The inner page left while the columns' reply is on its way: the rest of the save is
    // still sent, whole, and the tab of the page opened again meanwhile (which read the
    // registry before the save ended) shows what was saved.
    void saveGoesOnAfterTheInnerPageClosed_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("rowsAfterwards");
        QTest::newRow("renamed grouping") << "10" << "racks" << QByteArray("PUT") << sectorTypePath
                                          << QJsonValue(QJsonObject{{"sector_type", "racks"}}) << 10;
        QTest::newRow("more rows") << "15" << "rows" << QByteArray("POST") << rowsPath << QJsonValue(QJsonObject{{"count", 5}}) << 15;
    }

    void saveGoesOnAfterTheInnerPageClosed()
    {
        QFETCH(QString, count);
        QFETCH(QString, name);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        QFETCH(int, rowsAfterwards);
        answerEverything(15);
        // The delay leaves 300 ms in which the page can be closed while the columns request is
        // unanswered.
        backend().on("PUT", columnsPath, FakeReply::json(200, registryOf(10)).delayed(std::chrono::milliseconds(300)));
        const Edit edit = openEdit(10);
        edit.settings->setSectorCountText(count);
        edit.settings->setSectorTypeText(name);
        // Started without waiting for its end, as the test has to act in the middle of the save.
        launch(edit.settings->onNext(), QStringLiteral("registry settings saved"));
        // Clearing the controllers before this request is out would test a save that had not
        // begun.
        QVERIFY(waitUntil([&] { return backend().requestsTo("PUT", columnsPath).size() == 1; }));
        ControllerRegistry::instance().clear();
        HouseholdRegistryPageController *again = _session->putTab();
        // The new tab is given the state from before the save, 10 rows of type "rows", so "racks"
        // or 15 rows can only come from the save that is still running.
        runTask(again->applyExternalRegistryUpdate(RegistryModel::fromJson(registryOf(10))));

        QVERIFY(waitUntil([&] { return backend().requestsTo(method, path).size() == 1; }));
        QCOMPARE(backend().requestsTo(method, path).first().json(), body);
        // The request is recorded before its reply has been handled, hence the repeated check.
        // "racks" also fits the row that only adds rows, because the POST reply prepared by
        // answerEverything() carries that type.
        QTRY_COMPARE(again->registry.value()->sectorType, QStringLiteral("racks"));
        QCOMPARE(again->registry.value()->table.data.size(), rowsAfterwards);
    }

    // A registry above the usual maximum keeps its rows when saved unchanged.
    void largeRegistrySavedUnchangedDeletesNothing()
    {
        answerEverything(1200);
        // The general reply for the columns has 10 rows and would not match a registry of this
        // size.
        backend().on("PUT", columnsPath, FakeReply::json(200, registryOf(1200)));
        const Edit edit = openEdit(1200);
        QCOMPARE(edit.settings->sectorCountText.value(), QStringLiteral("1200"));
        // A typed 5000 comes back as 1200, so the limit for this registry is its own size. Cutting
        // the count to a lower maximum would make the save below look like a reduction and ask to
        // delete rows.
        edit.settings->setSectorCountText(QStringLiteral("5000"));
        QCOMPARE(edit.settings->sectorCountText.value(), QStringLiteral("1200"));
        QSignalSpy asked(edit.settings, &Settings::saveChangesDialogRequested);
        runTask(edit.settings->onNext());
        QCOMPARE(asked.size(), 0);
        QCOMPARE(sent(), QStringList{"PUT " + columnsPath});
    }

    // Without a registry there is nothing to save yet: onNext() asks nothing, sends nothing, and
    // leaves the chosen columns on the tab for the next step.
    void createModeHandsTheChoiceToTheGroupingStep()
    {
        HouseholdRegistryPageController *tab = _session->putTab();
        Settings *settings = _session->put<Settings>();
        tab->openCreateSettings();
        settings->toggleField(QStringLiteral("berry_batch"), true);
        settings->startAddCustomParamForType(6);
        // The true at the end also ticks the new column. The label is trimmed, its inner blanks
        // are reduced to one, and the prefix of type 6 is put in front, which gives "berry_Leaf
        // colour".
        settings->commitCustomParamDraftForType(6, QStringLiteral("  Leaf   colour "), true);
        settings->toggleField(QStringLiteral("flower_cut_date_actual"), true);
        QSignalSpy asked(settings, &Settings::saveChangesDialogRequested);
        runTask(settings->onNext());
        QCOMPARE(asked.size(), 0);
        QCOMPARE(tab->uiState.value(), RegistryUiState::baseSettings);
        // "staff" is part of the choice without having been ticked here, and it stays last
        // although the flower field was added later.
        QCOMPARE(tab->createRegistryColumns.value(), QStringList({"berry_batch", "flower_cut_date_actual", "staff"}));
        QCOMPARE(tab->createUserColumns.value(), QStringList({"berry_Leaf colour"}));
        QVERIFY(sent().isEmpty());
    }

    void draftsOfOwnColumns()
    {
        _session->putTab();
        Settings *settings = _session->put<Settings>();
        const int berries = 6;
        // A commit needs an open draft for its type; without one the text is dropped.
        settings->commitCustomParamDraftForType(berries, QStringLiteral("ignored without a draft"));
        QVERIFY(settings->customKeysForType(berries).isEmpty());

        settings->startAddCustomParamForType(berries);
        // Starting again while a draft is open does not add a second one for the same type.
        settings->startAddCustomParamForType(berries);
        QCOMPARE(settings->draftTypes.value(), QList<int>{berries});
        // The first commit closes the draft, so the one that follows finds none and "Other" is not
        // added. A tab counts as a blank when the text is tidied.
        settings->commitCustomParamDraftForType(berries, QStringLiteral("  Leaf \t colour  "));
        // The focus loss that follows Enter commits again: nothing more happens.
        settings->commitCustomParamDraftForType(berries, QStringLiteral("Other"));
        QCOMPARE(settings->customKeysForType(berries), QStringList{"berry_Leaf colour"});
        QCOMPARE(settings->customLabelForKey(QStringLiteral("berry_Leaf colour")), QStringLiteral("Leaf colour"));
        // Without the third argument the column is added but not ticked.
        QVERIFY(!settings->isSelected(QStringLiteral("berry_Leaf colour")));

        // Committing a name that exists adds no duplicate but ticks the column already there; a
        // blank name adds nothing. Both close their draft.
        for (const QString &text : {QStringLiteral("Leaf colour"), QStringLiteral("   ")}) {
            settings->startAddCustomParamForType(berries);
            settings->commitCustomParamDraftForType(berries, text, true);
        }
        QCOMPARE(settings->customKeysForType(berries), QStringList{"berry_Leaf colour"});
        QVERIFY(settings->isSelected(QStringLiteral("berry_Leaf colour")));
        QVERIFY(settings->draftTypes.value().isEmpty());
    }

    void registryCustomKeysAreListedByTheirType()
    {
        HouseholdRegistryTablePageController *table = _session->put<HouseholdRegistryTablePageController>();
        Q_UNUSED(table);
        HouseholdRegistryPageController *tab = _session->putTab();
        Settings *settings = _session->put<Settings>();
        runTask(tab->applyExternalRegistryUpdate(RegistryModel::fromJson(RegistryTabSession::registryJson(
            "r1", 2, "area-1", "rows", {"index", "berry_batch", "berry_Leaf colour", "Plain note", "staff"}))));
        tab->openSettingsFromTable();
        // A key with the prefix of a type is listed under that type, while one without a prefix,
        // like "Plain note", appears under type 6 and type 0 alike.
        QCOMPARE(settings->customKeysForType(6), QStringList({"berry_Leaf colour", "Plain note"}));
        QCOMPARE(settings->customKeysForType(0), QStringList({"Plain note"}));
        QCOMPARE(settings->customLabelForKey(QStringLiteral("berry_Leaf colour")), QStringLiteral("Leaf colour"));
        // "index" is in the registry but not among the ticked keys; the others keep the order of
        // the registry's columns.
        QCOMPARE(settings->selectedKeys.value(), QStringList({"berry_batch", "berry_Leaf colour", "Plain note", "staff"}));
    }

    void splitKeepsOrder_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("registryColumns");
        QTest::addColumn<QStringList>("userColumns");
        // The prefix does not decide the side: "berry_batch" is a registry column, while
        // "berry_Leaf colour" goes to the user columns. Both lists keep the order of the input.
        QTest::newRow("mixed") << QStringList{"Note", "berry_batch", "staff", "berry_Leaf colour", "flower_cut_date_actual"}
                               << QStringList{"berry_batch", "staff", "flower_cut_date_actual"}
                               << QStringList{"Note", "berry_Leaf colour"};
        // "b" before "a" shows that the keys are not sorted, and that one side may be empty.
        QTest::newRow("only own") << QStringList{"b", "a"} << QStringList{} << QStringList{"b", "a"};
    }

    void splitKeepsOrder()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, registryColumns);
        QFETCH(QStringList, userColumns);
        const auto [registry, user] = Settings::splitColumns(keys);
        QCOMPARE(registry, registryColumns);
        QCOMPARE(user, userColumns);
    }

    void keysToSendDropTheNeverSentOnes()
    {
        // Keys are trimmed before duplicates are removed, so " berry_batch " and "berry_batch"
        // become one. Blank keys and "index", "sector_name" and "tasks" are dropped.
        QCOMPARE(Settings::keysToSend({" berry_batch ", "", "index", "sector_name", "staff", "berry_batch", "tasks"}),
                 QStringList({"berry_batch", "staff"}));
    }

    void dangerousChanges_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<bool>("dangerous");
        QTest::newRow("nothing") << "10" << QStringList{} << QStringList{} << false;
        // Additions lose no data, so neither more rows nor another field needs a confirmation.
        QTest::newRow("more rows and a field") << "12" << QStringList{} << QStringList{"berry_rootstock"} << false;
        QTest::newRow("fewer rows") << "9" << QStringList{} << QStringList{} << true;
        QTest::newRow("field removed") << "10" << QStringList{"berry_batch"} << QStringList{} << true;
        // What counts is the final selection against the registry, not the clicks on the way, so a
        // field ticked again is no removal.
        QTest::newRow("removed and added back") << "10" << QStringList{"berry_batch"} << QStringList{"berry_batch"} << false;
        QTest::newRow("empty count") << "" << QStringList{} << QStringList{} << false;
    }

    void dangerousChanges()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, untick);
        QFETCH(QStringList, tick);
        QFETCH(bool, dangerous);
        const Edit edit = openEdit(10);
        edit.settings->setSectorCountText(count);
        // Unticking comes first, so that a key in both lists ends up ticked, as "removed and added
        // back" needs.
        for (const QString &key : untick)
            edit.settings->toggleField(key, false);
        for (const QString &key : tick)
            edit.settings->toggleField(key, true);
        QCOMPARE(edit.settings->hasAnyDangerousChanges(), dangerous);
        // In create mode there is nothing to lose, so the answer has to be false even where it was
        // true a moment ago.
        edit.tab->openCreateSettings();
        QVERIFY(!edit.settings->hasAnyDangerousChanges());
    }

    void activeType_data()
    {
        using Edges = QList<Settings::ItemEdges>;
        QTest::addColumn<Edges>("edges");
        QTest::addColumn<int>("active");
        // Each entry holds the type, its leading edge and its trailing edge, with the visible part
        // running from 0 to 1. One block ends above it at -1 and the other starts below it at 1.2,
        // so neither is active, and -1 stands for no result.
        QTest::newRow("none visible") << Edges{{0, -2, -1}, {1, 1.2, 2}} << -1;
        // The smaller leading edge wins, 0.3 before 0.4, although that block comes second in the
        // list.
        QTest::newRow("first by leading edge") << Edges{{3, 0.4, 0.9}, {2, 0.3, 0.4}} << 2;
        // A block that begins above the top still counts while part of it is visible: type 2 runs
        // from -0.5 to 0.1 and comes first.
        QTest::newRow("several near the top") << Edges{{4, 0.1, 0.2}, {2, -0.5, 0.1}, {3, 0.2, 0.6}} << 2;
        // This block is in view, but its type 8 is not accepted, so there is no active type.
        QTest::newRow("out of range") << Edges{{8, 0.0, 0.5}} << -1;
    }

    void activeType()
    {
        QFETCH(QList<Settings::ItemEdges>, edges);
        QFETCH(int, active);
        QCOMPARE(Settings::activeTypeFromEdges(edges).value_or(-1), active);
    }

    void indicesToDelete()
    {
        // Qt's JSON objects and lists are values, so the table and its data are copied out,
        // changed, and put back from the inside out; without both inserts the model would see the
        // original rows.
        QJsonObject json = registryOf(5);
        QJsonObject table = json.value("table").toObject();
        QJsonArray data = table.value("data").toArray();
        // An index written as text is to be read as a number, and the row below has none. The
        // indices are then 0, 7, none, 3 and 4.
        data[1] = QJsonObject{{"index", "7"}};
        data[2] = QJsonObject{{"sector_name", "no index"}};
        table.insert("data", data);
        json.insert("table", table);
        const RegistryModel model = RegistryModel::fromJson(json);
        // Going from 5 rows to 3 takes two, the highest by index and not by position: 7 and then
        // 4.
        QCOMPARE(Settings::indicesToDeleteToReachCount(model, 3), (QList<int>{7, 4}));
        // A negative target takes every row that can be named. That is four of the five, because
        // the row without an index cannot be put in the request.
        QCOMPARE(Settings::indicesToDeleteToReachCount(model, -1), (QList<int>{7, 4, 3, 0}));
        QCOMPARE(Settings::indicesToDeleteToReachCount(model, 5), QList<int>{});
    }
};

ZELVANE_TEST_MAIN(RegistrySettingsControllerTest)

} // namespace registry_settings_controller_test

#include "registry_settings_controller_test.moc"
