#include "async_test.h"
#include "storage_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/database/hive_database.h"
#include "common/database/key_value_box.h"
#include "platform/async/manual_clock.h"

#include <QApplication>
#include <QSaveFile>

#include <sys/stat.h>

namespace key_value_boxes_test {

namespace {

QJsonObject mark(const QString &code)
{
    return {{"GROWING_AREA_ID", "A1"}, {"MARK", code}, {"POSITION", 1}, {"IS_DISABLED", 0}};
}

// A box file cut off in the middle of a write.
const char kTruncatedBox[] = "{\"A1|co2\": {\"GROWING_AREA_ID\": \"A1\", \"MA";

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class KeyValueBoxesTest : public QObject {
    Q_OBJECT

    // One application directory for the whole run: the shared connection and the boxes
    // stay open across test functions, as in the application.
    TempAppDir _appDir;

private slots:
    void initTestCase()
    {
        HiveDatabase::setDefaultMarkPosition([](const QString &code) { return code == "ph" ? 7 : 0; });
    }

    void crashDuringWriteKeepsThePreviousContent()
    {
        QTemporaryDir dir;
        auto box = KeyValueBox::open(dir.path(), "disabled_marks");
        box->put("A1|ph", mark("ph"));
        // A write never rewrites the box file in place: a new file takes its name.
        const ino_t before = inodeOf(box->filePath());
        box->put("A1|ph", mark("ph"));
        QVERIFY(before != 0);
        QVERIFY(inodeOf(box->filePath()) != before);

        // The process dies after writing the new content but before it replaces the box:
        // the write is never committed and its temporary file stays behind.
        {
            QSaveFile interrupted(QDir(dir.path()).filePath("disabled_marks.json"));
            QVERIFY(interrupted.open(QIODevice::WriteOnly));
            interrupted.write(kTruncatedBox);
            interrupted.flush();
        }
        QFile leftover(QDir(dir.path()).filePath("disabled_marks.json.Xk3p9Q"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(kTruncatedBox);
        leftover.close();

        auto reopened = KeyValueBox::open(dir.path(), "disabled_marks");
        QCOMPARE(reopened->entries(), (QJsonObject{{"A1|ph", mark("ph")}}));

        // And the box goes on working.
        reopened->put("A1|co2", mark("co2"));
        QCOMPARE(KeyValueBox::open(dir.path(), "disabled_marks")->entries().keys(), (QStringList{"A1|co2", "A1|ph"}));
    }

    void failedWriteKeepsThePreviousContent()
    {
        QTemporaryDir dir;
        auto box = KeyValueBox::open(dir.path(), "registry_column_widths");
        box->put("A1|yield", {{"WIDTH", 80}});
        // Something that is not a file now stands where the box must be renamed to.
        QVERIFY(QFile::remove(box->filePath()));
        QVERIFY(QDir().mkpath(box->filePath()));

        QVERIFY_THROWS_EXCEPTION(KeyValueBoxError, box->put("A1|yield", {{"WIDTH", 120}}));
        QCOMPARE(box->get("A1|yield"), std::optional<QJsonObject>(QJsonObject{{"WIDTH", 80}}));
    }

    void unreadableBoxFails()
    {
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath("tasks_last_executor_cache.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not json");
        file.close();
        QVERIFY_THROWS_EXCEPTION(KeyValueBoxError, KeyValueBox::open(dir.path(), "tasks_last_executor_cache"));
    }

    void disabledMarksOfAnArea()
    {
        QCOMPARE(runTask(DataRepository::getDisabledMarks("EMPTY")), QStringList{});
        runTask(DataRepository::updateMarkPosition("SHOWN", "ph", 2));
        QCOMPARE(runTask(DataRepository::getDisabledMarks("SHOWN")), QStringList{});

        // A mark switched off that was never stored takes its default position ...
        runTask(DataRepository::setMarkEnabledState("G1", "ph", false));
        QCOMPARE(runTask(DataRepository::getDisabledMarks("G1")), QStringList{"ph"});
        // ... and keeps it when switched on again.
        runTask(DataRepository::setMarkEnabledState("G1", "ph", true));
        // A mark moved that was never stored is shown.
        runTask(DataRepository::updateMarkPosition("G1", "co2", 4));

        QCOMPARE(runTask(DataRepository::getDisabledMarks("G1")), QStringList{});
        QCOMPARE(runTask(DataRepository::getAllMarksWithPositions("G1")),
                 (QList<QVariantMap>{{{"MARK", "co2"}, {"POSITION", 4}, {"IS_DISABLED", 0}},
                                     {{"MARK", "ph"}, {"POSITION", 7}, {"IS_DISABLED", 0}}}));
    }

    void areasWithACommonPrefixDoNotMix()
    {
        runTask(DataRepository::setMarkEnabledState("A1", "ph", false));
        runTask(DataRepository::setMarkEnabledState("A10", "co2", false));
        runTask(DataRepository::saveColumnWidth("A1", "yield", 120));
        runTask(DataRepository::saveColumnWidth("A10", "yield", 95.5));

        QCOMPARE(runTask(DataRepository::getDisabledMarks("A1")), QStringList{"ph"});
        QCOMPARE(runTask(DataRepository::getDisabledMarks("A10")), QStringList{"co2"});
        QCOMPARE(runTask(DataRepository::getColumnWidths("A1")), (QMap<QString, double>{{"yield", 120.0}}));
        QCOMPARE(runTask(DataRepository::getColumnWidths("A10")), (QMap<QString, double>{{"yield", 95.5}}));
    }

    void lastSelectedTaskExecutor()
    {
        QCOMPARE(runTask(DataRepository::getLastSelectedTaskExecutor("NEVER")), std::optional<QVariantMap>());

        ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9), Qt::UTC));
        Clock::setInstance(&clock);
        runTask(DataRepository::saveLastSelectedTaskExecutor("C1", "U1", "u1@example.org", std::nullopt, std::nullopt));

        const auto saved = runTask(DataRepository::getLastSelectedTaskExecutor("C1"));
        QVERIFY(saved.has_value());
        QCOMPARE(saved->value("COMPANY_ID"), QVariant("C1"));
        QCOMPARE(saved->value("EXECUTOR_ID"), QVariant("U1"));
        QCOMPARE(saved->value("EMAIL"), QVariant("u1@example.org"));
        QCOMPARE(saved->value("NAME"), QVariant(""));
        QCOMPARE(saved->value("AVATAR_URL"), QVariant(""));
        QCOMPARE(saved->value("UPDATED_AT"), QVariant("2024-03-05T06:07:08.009Z"));
    }

    void boxesAreKeptInTheApplicationDirectory()
    {
        runTask(DataRepository::saveColumnWidth("P1", "area", 64));
        runTask(DataRepository::saveLastSelectedTaskExecutor("P1", "U2", "u2@example.org", "Una", "https://a/u2.png"));

        // What a later run would load.
        const auto widths = KeyValueBox::open(_appDir.appDataDir(), "registry_column_widths");
        QCOMPARE(widths->get("P1|area"),
                 std::optional<QJsonObject>(QJsonObject{{"GROWING_AREA_ID", "P1"}, {"FIELD", "area"}, {"WIDTH", 64}}));
        const auto executors = KeyValueBox::open(_appDir.appDataDir(), "tasks_last_executor_cache");
        QCOMPARE(executors->get("P1")->value("NAME").toString(), QString("Una"));
        QVERIFY(QFile::exists(QDir(_appDir.appDataDir()).filePath("disabled_marks.json")));
    }
};

ZELVANE_TEST_MAIN(KeyValueBoxesTest)

} // namespace key_value_boxes_test

#include "key_value_boxes_test.moc"
