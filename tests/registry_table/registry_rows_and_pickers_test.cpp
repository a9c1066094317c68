// The picked cells of the registry table against a fake backend on the fake clock: the
// add-rows count, the sections of a row and their copy to the rows without any, the staff
// picker fed by the company's staff, the lock of rows without sections, the one-time culture
// guide and the users a staff cell names.

#include "registry_table_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_staff.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/database/data_repository.h"
#include "common/session/preferences.h"
#include "platform/controllers/controller_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace registry_rows_and_pickers_test {

using namespace std::chrono;

namespace {

// The number is the zero-based index of the data row. The same string registers the fake replies
// in init and filters the recorded requests in the tests, so the two sides cannot drift apart.
QString rowPath(int number)
{
    return QStringLiteral("/farm/api/v1/registries/r1/rows/%1").arg(number);
}

// Rows 0 and 1 have sections, rows 2 and 3 none; every row names staff by id only.
QJsonObject registryJson()
{
    QJsonArray fields;
    for (const char *name : {"index", "sector_id", "sector_name", "section_ids", "berry_batch", "staff"})
        fields.append(QJsonObject{{"name", name}, {"type", "string"}});
    QJsonArray data;
    // The sector name is one more than the index, so row 0 is named "1". The tests address rows by
    // index, never by this name.
    for (int i = 0; i < 4; ++i)
        data.append(QJsonObject{{"index", i},
                                {"sector_id", QStringLiteral("s%1").arg(i)},
                                {"sector_name", QString::number(i + 1)},
                                {"section_ids", i < 2 ? QJsonArray{"sec-1"} : QJsonArray()},
                                {"berry_batch", QStringLiteral("B%1").arg(i)},
                                {"staff", i == 0 ? QJsonArray{"u2"} : QJsonArray()}});
    return QJsonObject{{"id", "r1"},
                       {"growing_area_id", RegistryTableSession::areaId},
                       {"sector_type", "rows"},
                       {"table", QJsonObject{{"schema", QJsonObject{{"fields", fields}}}, {"data", data}}}};
}

// The full form of a user, with email and name. The staff cell cases set it against a bare id and
// against a map that holds nothing but an id.
QJsonObject user(const QString &id, const QString &name)
{
    return QJsonObject{{"id", id}, {"email", id + "@farm.test"}, {"name", name}};
}

// The order u1, u2, u3 matters: one test takes the role at position 2 as Chen, and the staff cell
// cases expect bare ids to come out in this order.
QJsonObject staffReply()
{
    QJsonArray items;
    for (const auto &[id, name] : QList<std::pair<QString, QString>>{{"u1", "Ann"}, {"u2", "Boris"}, {"u3", "Chen"}})
        items.append(QJsonObject{{"user", user(id, name)}, {"role", "employee"}});
    return QJsonObject{{"items", items}};
}

// Waits in real time while the event loop runs; the fake clock does not move here, so a test
// advances it first when a timer has to fire. The condition is evaluated repeatedly and must bear
// that. A false result means the time ran out, which the QVERIFY around the call turns into a
// failure.
bool waitUntil(const std::function<bool()> &condition)
{
    const bool met = QTest::qWaitFor(condition, zelvane_tests::patientWaitMs);
    widget_helpers::settle();
    return met;
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and for each data row of a
// data-driven one, so every case starts with a new session and a freshly bound table of four rows.
// The application directory is the exception: it lives as long as this object, so what is stored
// there passes from one test to the next unless init removes it.
class RegistryRowsAndPickersTest : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    std::unique_ptr<RegistryTableSession> _session;
    // Not owned here. Init points it at the controller of the current session, so it must not be
    // used after cleanup, nor after a test has cleared the controller registry.
    HouseholdRegistryTablePageController *_table = nullptr;

    FakeBackend &backend() { return _session->backend.backend; }

    // Returns a copy of the matching requests in the order they were recorded, so a wait has to
    // call it again on each poll. The match is by prefix: rowPath(1) would also match row 10,
    // which the four rows of this registry rule out.
    QList<RecordedRequest> requests(const QByteArray &method, const QString &prefix) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &request : _session->backend.backend.requests())
            if (request.method == method && request.path.startsWith(prefix))
                list.append(request);
        return list;
    }

private slots:
    // Reads the widths of an area that no test uses, so the width store has been opened once
    // before the first session and its fake clock exist.
    void initTestCase() { runTask(DataRepository::getColumnWidths(QStringLiteral("none"))); }

    // The order counts: backend() reads through the session, so the session comes first, and the
    // hooks and replies are in place before the bind can need them. The culture guide preference
    // is removed because it would outlast the test that set it. The bind is run to its end, so a
    // test starts with its rows in place.
    void init()
    {
        _session = std::make_unique<RegistryTableSession>();
        Preferences::remove(HouseholdRegistryTablePageController::cultureGuidePreference);
        RegistryTableHooks::installed().sections = [] {
            return QList<RegistryTableHooks::Section>{{"sec-1", "Albion"}, {"sec-2", "Polka"}, {"sec-3", "Zefa"}};
        };
        // The id is part of the staff request's path, so it has to agree with the "companies/c1"
        // replies that the picker tests register.
        RegistryTableHooks::installed().selectedCompany = [] {
            return std::optional<CompanyShortBase>(CompanyShortBase{.id = "c1", .name = "Berry Farm", .logoUrl = {}, .identity = {}});
        };
        // Each save is answered with the registry as first built, without the edit being saved.
        // That is why the tests read an edit from the table or from the request body and not from
        // the reply.
        for (int i = 0; i < 4; ++i)
            backend().on("PUT", rowPath(i), FakeReply::json(200, registryJson()));
        _table = _session->putController();
        runTask(_table->bindRegistry(RegistryModel::fromJson(registryJson())));
    }

    void cleanup() { _session.reset(); }

    // An empty result of takeAddRowsCount is folded into 0 by value_or, which lets one int column
    // cover both outcomes. Blanks around a number are accepted and left in the field, as " 5 "
    // gives 5, while a count above 1000 is cut and the field rewritten, as 2500 becomes 1000 in
    // both places.
    void addRowsCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count"); // 0: the dialog stays open
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("nothing") << "" << 0 << "";
        QTest::newRow("zero") << "0" << 0 << "0";
        QTest::newRow("five") << " 5 " << 5 << " 5 ";
        QTest::newRow("above the cap") << "2500" << 1000 << "1000";
    }

    void addRowsCount()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(QString, textAfter);
        _table->addRowsCountController.setText(typed);
        const std::optional<int> taken = _table->takeAddRowsCount();
        QCOMPARE(taken.value_or(0), count);
        QCOMPARE(_table->addRowsCountController.text(), textAfter);
    }

    // Five rows are asked for but the reply brings only one more, at index 4. The first empty row
    // is then 5 and not 9, which shows that the table follows the reply and not the number it
    // asked for.
    void addedRowsAreBound()
    {
        QJsonObject grown = registryJson();
        // Qt's JSON objects and arrays are values, so table and data are copies. Each is written
        // back into its parent after the append; otherwise the reply would still hold four rows.
        QJsonObject table = grown["table"].toObject();
        QJsonArray data = table["data"].toArray();
        data.append(QJsonObject{{"index", 4}, {"sector_name", "5"}, {"section_ids", QJsonArray()}});
        table["data"] = data;
        grown["table"] = table;
        backend().on("POST", "/farm/api/v1/registries/r1/rows", FakeReply::json(200, grown));
        runTask(_table->addMultipleRows(5));
        const QList<RecordedRequest> posts = requests("POST", "/farm/api/v1/registries/r1/rows");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().toObject(), (QJsonObject{{"count", 5}}));
        QVERIFY(!_table->isRowEmpty(4));
        QCOMPARE(_table->firstEmptyRowIndex(), 5);
    }

    // The overlay window exists before the request is made, so the failure has a place to show.
    // The adding flag has to fall after a failure too, and the first empty row stays at 4, just
    // after the four bound rows.
    void failedAdditionShowsTheFailureOverlay()
    {
        OverlayWindow window;
        backend().on("POST", "/farm/api/v1/registries/r1/rows", FakeReply::json(500, QJsonObject()));
        runTask(_table->addMultipleRows(5));
        QCOMPARE(window.resultOverlays(), 1);
        QVERIFY(!_table->isAddingRows.value());
        QCOMPARE(_table->firstEmptyRowIndex(), 4); // nothing bound
    }

    void rowsWithoutSectionsAreLocked()
    {
        // Turns a column key into its position among the table's current columns, or -1 when it is
        // not there. canFocusCell takes a position, while canEditCell takes the key itself.
        const auto column = [&](const QString &key) {
            const QList<TableColumnInfo> columns = _table->columns.value();
            for (int c = 0; c < columns.size(); ++c)
                if (columns.at(c).key == key)
                    return c;
            return -1;
        };
        // Row 0 has a section and row 2 none, so the same column gives opposite answers. The
        // sector name and the sections themselves stay open in a locked row; without the latter
        // the row could not be unlocked by picking sections.
        QVERIFY(_table->canFocusCell(0, column("berry_batch")));
        QVERIFY(!_table->canFocusCell(2, column("berry_batch")));
        QVERIFY(_table->canFocusCell(2, column("sector_name")));
        QVERIFY(_table->canEditCell(2, "section_ids"));
        QVERIFY(!_table->canEditCell(2, "staff"));
        // Ids the area no longer has still count: the lock reads what is stored.
        _table->rows().at(3)->insert("section_ids", QJsonArray{"gone"});
        QVERIFY(_table->canFocusCell(3, column("berry_batch")));
    }

    void pickedSectionsAreSavedAndOfferedToEmptyRows()
    {
        // Opening returns the ids the row holds now, which is the selection the picker starts
        // from.
        QCOMPARE(_table->openSectionPicker(0), QStringList{"sec-1"});
        QVERIFY(_table->isSectionPickerOpen.value());
        _table->setRowSections(0, {"sec-3", "sec-1"});
        _table->closeSectionPicker(0);
        QVERIFY(!_table->isSectionPickerOpen.value());
        QCOMPARE(_table->cultureDuplicateHintRow.value(), std::optional<int>(0)); // rows 2 and 3 have none
        // The save is debounced on the fake clock, but the request then travels through the event
        // loop in real time, hence an advance followed by a wait.
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        QVERIFY(waitUntil([&] { return requests("PUT", rowPath(0)).size() == 1; }));
        // The ids are compared as an ordered array: the picked order, sec-3 before sec-1, is what
        // gets sent.
        QCOMPARE(requests("PUT", rowPath(0)).first().json()["row"]["section_ids"].toArray(), (QJsonArray{"sec-3", "sec-1"}));

        // The copy goes to rows 2 and 3, which had no sections, and takes the hint away. Row 4
        // looks just as empty but is padding behind the data, so it must not be filled.
        _table->duplicateSectionsToEmptySubobjects(0);
        QVERIFY(!_table->cultureDuplicateHintRow.value());
        QCOMPARE(_table->rowSectionIds(2), (QStringList{"sec-3", "sec-1"}));
        QCOMPARE(_table->rowSectionIds(3), (QStringList{"sec-3", "sec-1"}));
        QCOMPARE(_table->rowSectionIds(1), QStringList{"sec-1"}); // had its own
        QVERIFY(_table->isRowEmpty(4));                               // padding stays empty
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        // Each filled row is saved by a request of its own. Row 1 was not changed, so no request
        // may go out for it.
        QVERIFY(waitUntil([&] { return requests("PUT", rowPath(2)).size() == 1 && requests("PUT", rowPath(3)).size() == 1; }));
        QCOMPARE(requests("PUT", rowPath(1)).size(), 0);
        QVERIFY(!_table->hasEmptyCultureSubobjects(0));
    }

    void closingWithoutEmptyRowsOffersNoCopy()
    {
        // Fills rows 2 and 3 from row 1, so when the picker of row 0 closes there is no row left
        // to copy to. Further down row 3 is emptied again, and this time the hint stays away
        // because row 0 has nothing to give.
        _table->duplicateSectionsToEmptySubobjects(1);
        _table->openSectionPicker(0);
        _table->closeSectionPicker(0);
        QVERIFY(!_table->cultureDuplicateHintRow.value());
        // Nor does a row left without sections.
        _table->rows().at(3)->insert("section_ids", QJsonArray());
        _table->openSectionPicker(0);
        _table->setRowSections(0, {});
        _table->closeSectionPicker(0);
        QVERIFY(!_table->cultureDuplicateHintRow.value());
    }

    void staffPickerMatchesBareIdsOnceTheStaffAreIn()
    {
        // The delay passes in real time and keeps the staff unknown long enough to see the picker
        // open with no names in it.
        backend().on("GET", "/auth/api/v1/companies/c1/staff", FakeReply::json(200, staffReply()).delayed(milliseconds(200)));
        _table->openEmployeesPicker(0);
        QVERIFY(_table->isStaffPickerOpen.value());
        QVERIFY(_table->pickerStaff.value().isEmpty()); // "u2" is only an id until the staff are known
        QVERIFY(waitUntil([&] { return !_table->pickerStaff.value().isEmpty(); }));
        QCOMPARE(_table->pickerStaff.value().first().name, std::optional<QString>("Boris"));
        QVERIFY(!_table->isCompanyLoading.value());
        QCOMPARE(_table->company.value()->roles.size(), 3);

        // Position 2 is Chen by the order of staffReply. The assignment replaces the whole
        // selection, and the row itself changes only when the picker is confirmed.
        _table->pickerStaff = QList<Me>{_table->company.value()->roles.at(2).user.value()}; // Chen in, Boris out
        _table->confirmStaffPicker(0);
        QVERIFY(!_table->isStaffPickerOpen.value());
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        QVERIFY(waitUntil([&] { return requests("PUT", rowPath(0)).size() == 1; }));
        // The saved cell holds bare ids, the form in which it arrived, and not the user objects
        // the picker works with.
        QCOMPARE(requests("PUT", rowPath(0)).first().json()["row"]["staff"].toArray(), QJsonArray{"u3"});
    }

    void aPickMadeWhileTheStaffLoadIsKept()
    {
        backend().on("GET", "/auth/api/v1/companies/c1/staff", FakeReply::json(200, staffReply()).delayed(milliseconds(300)));
        _table->openEmployeesPicker(0);
        Me ann;
        ann.id = "u1";
        _table->pickerStaff = QList<Me>{ann};
        // Waits for the company and not for the picker's list, since that list already holds Ann
        // and would end the wait at once. The row names u2, so a list rebuilt on arrival would
        // show Boris in her place.
        QVERIFY(waitUntil([&] { return _table->company.value().has_value(); }));
        QCOMPARE(_table->pickerStaff.value().size(), 1);
        QCOMPARE(_table->pickerStaff.value().first().id, QStringLiteral("u1"));
        // Closing without confirming leaves the row as it was.
        _table->closeStaffPicker();
        QCOMPARE(_table->rows().at(0)->value("staff").toArray(), QJsonArray{"u2"});
        QVERIFY(_table->dirtyRows().isEmpty());
    }

    void staffCellUsers_data()
    {
        QTest::addColumn<QJsonValue>("cell");
        QTest::addColumn<QStringList>("ids");
        // The second u3 replaces the first one's data but keeps its place: Old, Ann, Chen becomes
        // Chen, Ann.
        QTest::newRow("users, a duplicate folded onto its first place")
            << QJsonValue(QJsonArray{user("u3", "Old"), user("u1", "Ann"), user("u3", "Chen")}) << QStringList{"u3", "u1"};
        QTest::newRow("one user") << QJsonValue(user("u1", "Ann")) << QStringList{"u1"};
        QTest::newRow("users as JSON text")
            << QJsonValue(QString::fromUtf8(QJsonDocument(QJsonArray{user("u2", "Boris")}).toJson())) << QStringList{"u2"};
        // Bare ids are looked up in the staff, so "u3, u1, nobody" comes back as u1, u3, and the
        // id that no staff member has is dropped.
        QTest::newRow("bare ids, in the staff's order") << QJsonValue(QJsonArray{"u3", "u1", "nobody"}) << QStringList{"u1", "u3"};
        QTest::newRow("ids as text") << QJsonValue("u2, u3") << QStringList{"u2", "u3"};
        QTest::newRow("a map that is no user") << QJsonValue(QJsonObject{{"id", "u1"}}) << QStringList{"u1"};
        QTest::newRow("nothing") << QJsonValue(QJsonArray()) << QStringList();
    }

    void staffCellUsers()
    {
        QFETCH(QJsonValue, cell);
        QFETCH(QStringList, ids);
        CompanyBase company;
        for (const QJsonValue &item : staffReply()["items"].toArray())
            company.roles.append(CompanyStaffItem::fromJson(item.toObject()).toRoleCompanyEntry());
        QStringList found;
        const QList<Me> users = RegistryStaff::employeesFromStaffCell(cell, company);
        for (const Me &person : users)
            found.append(person.id);
        QCOMPARE(found, ids);
        // The ids alone cannot tell which of the two u3 entries was kept, so the name is checked
        // as well. The tag has to repeat the label of that data row word for word.
        if (QTest::currentDataTag() == QByteArray("users, a duplicate folded onto its first place"))
            QCOMPARE(users.first().name, std::optional<QString>("Chen"));
    }

    // At most four avatars are shown and the badge counts the rest, up to 999: five users give
    // "+1", while 1004 users leave 1000 hidden and still give "+999".
    void avatarStrip_data()
    {
        QTest::addColumn<int>("users");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("badge");
        QTest::newRow("four") << 4 << 4 << "";
        QTest::newRow("five") << 5 << 4 << "+1";
        QTest::newRow("1004") << 1004 << 4 << "+999";
    }

    void avatarStrip()
    {
        QFETCH(int, users);
        QFETCH(int, shown);
        QFETCH(QString, badge);
        QCOMPARE(RegistryStaff::visibleAvatarCount(users), shown);
        QCOMPARE(RegistryStaff::moreBadge(users), badge);
    }

    void cultureGuideShowsOncePerInstallation()
    {
        int shown = 0;
        bool inView = false; // the registry tab is not in view at first
        // The callback's result says whether the guide was really shown. False leaves the
        // preference unset, so the guide can be offered again. It is installed after the bind but
        // before the fake clock moves, so the first due time still finds it.
        _table->onShowCultureGuide = [&] {
            shown += inView ? 1 : 0;
            return inView;
        };
        _session->clock().advance(HouseholdRegistryTablePageController::cultureGuideDelay);
        widget_helpers::settle();
        QCOMPARE(shown, 0);
        // getBool returns an optional, so this checks that nothing was stored at all, not that
        // false was stored.
        QVERIFY(!Preferences::getBool(HouseholdRegistryTablePageController::cultureGuidePreference));
        // It comes into view: the guide is not lost.
        inView = true;
        _table->offerCultureGuide();
        // The bind's loading ended: the guide is due 250 ms later.
        _session->clock().advance(HouseholdRegistryTablePageController::cultureGuideDelay);
        QVERIFY(waitUntil([&] { return shown == 1; }));
        QCOMPARE(Preferences::getBool(HouseholdRegistryTablePageController::cultureGuidePreference), std::optional<bool>(true));
        // Binding again is what would make the guide due once more; the full second that follows
        // is longer than its delay.
        runTask(_table->bindRegistry(RegistryModel::fromJson(registryJson())));
        _session->clock().advance(seconds(1));
        widget_helpers::settle();
        QCOMPARE(shown, 1);

        // Another table of the same installation does not show it again.
        ControllerRegistry::instance().clear();
        // The old controller is given up with the registry's contents, so from here on only the
        // new pointer is used. Its callback counts every call, and what holds the guide back is
        // the stored preference.
        HouseholdRegistryTablePageController *next = _session->putController();
        next->onShowCultureGuide = [&] {
            ++shown;
            return true;
        };
        runTask(next->bindRegistry(RegistryModel::fromJson(registryJson())));
        _session->clock().advance(seconds(1));
        widget_helpers::settle();
        QCOMPARE(shown, 1);
    }
};

// The test class sits in a source file, so the moc output for its Q_OBJECT is included at the end,
// after the class is complete.
ZELVANE_TEST_MAIN(RegistryRowsAndPickersTest)

} // namespace registry_rows_and_pickers_test

#include "registry_rows_and_pickers_test.moc"
