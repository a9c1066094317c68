/*
 * Checks tasks from the server's reply to the bodies sent back, along with their deadlines,
 * targets, photos, templates, day entries and notes. The server speaks UTC while the models hold
 * the area's wall clock, so tests with times set the offset before reading anything. The later
 * tests work on real files in temporary directories and use runTask to get the results of
 * asynchronous calls. Copies follow one rule throughout: an empty {} keeps a field, a typed empty
 * optional clears it.
 */
#include "models_test.h"

#include "async_test.h"
#include "common/models/note_model.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QJsonObject taskFixture()
{
    return jsonObject(taskReply);
}

// The file is taken by value so that the coroutine owns it while suspended, as the caller passes a
// temporary. An error from reading the size comes out at co_await; exceptions other than
// runtime_error are not turned into an answer.
QCoro::Task<bool> lengthReadFails(UniversalFile file)
{
    try {
        co_await file.sizeBytes();
    } catch (const std::runtime_error &) {
        co_return true;
    }
    co_return false;
}

} // namespace

void ModelsTest::taskRoundTrip()
{
    // Has to come before the read, because fromJson already converts the times to the area's
    // clock.
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const Task task = Task::fromJson(taskFixture());
    QCOMPARE(task.priority, TaskPriority::high);
    QVERIFY(task.target.section());
    QCOMPARE(task.target.section()->stageId, QString("st2"));
    QCOMPARE(task.schedule.size(), 2);
    // 20:59:59 UTC plus three hours is the last second of 1 May in the area.
    QCOMPARE(task.schedule.at(0).deadline, DateTime::wallClock(2024, 5, 1, 23, 59, 59));
    // The UTC text is kept beside the converted time, so an unchanged deadline can be sent back
    // exactly.
    QCOMPARE(task.schedule.at(0).backendDeadlineUtc, QString("2024-05-01T20:59:59.000Z"));
    QCOMPARE(task.photos.at(0).originalUrl, QString("/tasks/1.jpg"));
    QCOMPARE(task.photos.at(0).thumbnailUrl, QString("/tasks/1_small.jpg"));
    QCOMPARE(task.closedAt, std::nullopt);

    // The log form writes photos under "photos"; read back it gives the same task otherwise.
    QJsonObject written = task.toJson();
    QCOMPARE(written.value("schedule").toArray().at(0).toObject(),
             jsonObject(R"({"deadline": "2024-05-01T20:59:59.000Z", "assignee_id": "u2",
                            "closed_at": "2024-05-01T12:00:00.000Z"})"));
    written.insert("images", written.take("photos"));
    QJsonObject again = Task::fromJson(written).toJson();
    // The second output gets the same renaming, so that both sides have the same keys when
    // compared.
    again.insert("images", again.take("photos"));
    QCOMPARE(again, written);
}

void ModelsTest::taskReadingRules()
{
    // With no "target" object, the ids are looked for at the top level of the task.
    const Task topLevel = Task::fromJson(jsonObject(R"({"id": "t", "section_id": "s9"})"));
    QCOMPARE(topLevel.target.section()->sectionId, QString("s9"));
    QCOMPARE(topLevel.priority, TaskPriority::medium);
    // A missing or unknown priority becomes medium; a number is refused, as the table below shows.
    QCOMPARE(Task::fromJson(jsonObject(R"({"growing_area_id": "a", "priority": "urgent"})")).priority, TaskPriority::medium);
    QCOMPARE(Task::fromJson(jsonObject(R"({"growing_area_id": "a", "priority": "low"})")).priority, TaskPriority::low);
    // The text "null" counts as no closing time, though other text that is no date fails the read.
    QCOMPARE(Task::fromJson(jsonObject(R"({"target": {"growing_area_id": "a"}, "closed_at": "null"})")).closedAt, std::nullopt);
    QCOMPARE(Task::fromJson(jsonObject(R"({"target": {"growing_area_id": "a"}, "id": null})")).id, QString(""));
    QVERIFY(Task::fromJson(jsonObject(R"({"target": {"growing_area_id": "a"}})")).target.growingArea());
}

void ModelsTest::taskRefusedFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    // An empty message means that any error will do; otherwise the text has to match exactly.
    QTest::addColumn<QString>("message");
    QTest::newRow("id number") << "id" << QJsonValue(5) << QString();
    QTest::newRow("author list") << "author_id" << QJsonValue(QJsonArray()) << QString();
    QTest::newRow("description number") << "description" << QJsonValue(1) << QString();
    QTest::newRow("schedule object") << "schedule" << QJsonValue(QJsonObject()) << QString();
    QTest::newRow("schedule element") << "schedule" << QJsonValue(QJsonArray{"x"}) << QString();
    QTest::newRow("images text") << "images" << QJsonValue("x") << QString();
    QTest::newRow("target text") << "target" << QJsonValue("s1") << QString();
    // A stage alone does not identify a target: a section or a growing area is needed. The message
    // quotes the refused object as compact JSON.
    QTest::newRow("target without ids") << "target" << QJsonValue(jsonObject(R"({"stage_id": "x"})"))
                                        << QString(R"(Unknown TaskTarget: {"stage_id":"x"})");
    // Only a malformed date is refused. A deadline with no date at all is accepted, as
    // taskDeadlines checks.
    QTest::newRow("deadline malformed") << "schedule" << QJsonValue(QJsonArray{jsonObject(R"({"deadline": "soon"})")})
                                        << QString();
    QTest::newRow("closed malformed") << "closed_at" << QJsonValue("yesterday") << QString();
    QTest::newRow("priority number") << "priority" << QJsonValue(1) << QString();
    QTest::newRow("photo url number") << "images" << QJsonValue(QJsonArray{jsonObject(R"({"original_url": 1})")})
                                      << QString();
}

void ModelsTest::taskRefusedFields()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    const QString error = readError([&] { Task::fromJson(with(taskFixture(), key, value)); });
    // Checked first, since a null error would mean the broken reply was read without complaint.
    QVERIFY2(!error.isNull(), "the read must fail");
    if (!message.isEmpty())
        QCOMPARE(error, message);
}

void ModelsTest::taskDeadlines()
{
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const TaskDeadline read = TaskDeadline::fromJson(jsonObject(R"({"deadline": "2024-05-01T20:59:59Z"})"));
    // The reply had no milliseconds; the written form carries them.
    QCOMPARE(read.toJson().value("deadline").toString(), QString("2024-05-01T20:59:59.000Z"));
    // Setting the deadline to the value it already has keeps the stored UTC text.
    const TaskDeadline same = read.copyWith({.deadline = read.deadline, .assigneeId = QString("u5"), .closedAt = {}});
    QCOMPARE(same.backendDeadlineUtc, read.backendDeadlineUtc);
    QCOMPARE(same.toCreateJson(), jsonObject(R"({"deadline": "2024-05-01T20:59:59.000Z", "assignee_id": "u5"})"));
    // A new day drops the stored UTC text, which would otherwise send the old date. The time is
    // then worked out anew: the end of 3 May in the area, 23:59:59 at +0300, is 20:59:59 UTC.
    const TaskDeadline moved = read.copyWith({.deadline = DateTime::wallClock(2024, 5, 3), .assigneeId = {}, .closedAt = {}});
    QCOMPARE(moved.backendDeadlineUtc, std::nullopt);
    QCOMPARE(moved.toJson().value("deadline").toString(), QString("2024-05-03T20:59:59.000Z"));
    QVERIFY(!(moved == read));

    // 15:00 in the area is 12:00 UTC. The closing time goes into toJson but not into the body for
    // creating a task.
    const TaskDeadline closed = read.copyWith({.deadline = {}, .assigneeId = {}, .closedAt = DateTime::wallClock(2024, 5, 1, 15)});
    QCOMPARE(closed.toJson().value("closed_at").toString(), QString("2024-05-01T12:00:00.000Z"));
    QVERIFY(!closed.toCreateJson().contains("closed_at"));
    // The typed empty optional is needed to clear the closing time. The bare {} for the deadline
    // keeps it, which is why the result equals read again.
    const TaskDeadline reopened = closed.copyWith({.deadline = {}, .assigneeId = {}, .closedAt = std::optional<DateTime>()});
    QVERIFY(!reopened.closedAt && !reopened.toJson().contains("closed_at"));
    QVERIFY(reopened == read);
    QCOMPARE(qHash(reopened), qHash(read));
    // The debug text shows the area's time and not the UTC one.
    QVERIFY(read.debugText().startsWith("TaskDeadline(deadline: 2024-05-01T23:59:59.000, assignee: null"));

    // A deadline without a date reads as unknown and is never sent as a made-up day.
    for (const char *json : {R"({"assignee_id": "u1"})", R"({"deadline": null, "assignee_id": "u1"})",
                             R"({"deadline": " null ", "assignee_id": "u1"})"}) {
        const TaskDeadline undated = TaskDeadline::fromJson(jsonObject(json));
        QCOMPARE(undated.deadline, std::nullopt);
        // The key is left out altogether, not written as null.
        QCOMPARE(undated.toJson(), jsonObject(R"({"assignee_id": "u1"})"));
        QCOMPARE(undated.toCreateJson(), jsonObject(R"({"assignee_id": "u1"})"));
    }
}

void ModelsTest::taskTargetsAndBodies()
{
    // A missing stage is left out of the JSON but printed as null in the debug text.
    const TaskTarget section = SectionTarget{"s1", QString("a1"), std::nullopt};
    QCOMPARE(section.toJson(), jsonObject(R"({"growing_area_id": "a1", "section_id": "s1"})"));
    QCOMPARE(section.debugText(), QString("SectionTarget(section: s1, stage: null)"));
    const TaskTarget area = GrowingAreaTarget{"a1"};
    QCOMPARE(area.debugText(), QString("GrowingAreaTarget(a1)"));
    QVERIFY(!(section == area));
    QVERIFY(section == TaskTarget(SectionTarget{"s1", QString("a1"), std::nullopt}));
    QCOMPARE(qHash(section), qHash(TaskTarget(SectionTarget{"s1", QString("a1"), std::nullopt})));
    // An empty growing area id is treated like a missing one and not sent.
    QCOMPARE(SectionTarget({"s1", QString(""), QString("st")}).toJson(), jsonObject(R"({"section_id": "s1", "stage_id": "st"})"));

    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const Task task = Task::fromJson(taskFixture());
    // The edit object keeps the task's id, and the same object yields two bodies: toJson for
    // saving changes and toCreateJson for a new task.
    const TaskCreate edit = task.toCreateObject();
    QCOMPARE(edit.id, QString("t1"));
    const QJsonObject save = edit.toJson();
    QVERIFY(!save.contains("growing_area_id"));
    QCOMPARE(save.value("section_id").toString(), QString("s1"));
    QCOMPARE(save.value("stage_id").toString(), QString("st2"));
    QCOMPARE(save.value("priority").toString(), QString("high"));
    // Saving keeps the closing time of each schedule entry; creating, further down, drops it
    // together with the id.
    QVERIFY(save.value("schedule").toArray().at(0).toObject().contains("closed_at"));
    const QJsonObject create = edit.toCreateJson();
    QVERIFY(!create.contains("id") && !create.contains("growing_area_id"));
    QVERIFY(!create.value("schedule").toArray().at(0).toObject().contains("closed_at"));

    const Task closedTask = task.copyWith({.closedAt = DateTime::wallClock(2024, 5, 1), .photos = {}, .schedule = {}});
    // A duplicate starts as fresh work: the id, schedule, photos and closing time are dropped,
    // while the text fields such as the instruction stay.
    const TaskCreate duplicate = closedTask.toCopyObject();
    QVERIFY(!duplicate.toJson().contains("id"));
    QVERIFY(duplicate.schedule.isEmpty() && duplicate.photos.isEmpty() && !duplicate.closedAt);
    QCOMPARE(duplicate.instruction, QString("Use soft twine"));
    // The copy counts as another object even though it describes the same task.
    QVERIFY(closedTask.identity != task.identity);
    QVERIFY(!closedTask.copyWith({.closedAt = std::optional<DateTime>(), .photos = {}, .schedule = {}}).closedAt);

    // Values are given by position, so a change in the order of the members would shift them here.
    // For an area target the body names the growing area.
    const TaskCreate areaTask{std::nullopt, "d", "", TaskPriority::low, GrowingAreaTarget{"a1"}, std::nullopt, "u", {}, {}};
    QCOMPARE(areaTask.toCreateJson().value("growing_area_id").toString(), QString("a1"));
    QCOMPARE(areaTask.copyWith({.description = {}, .id = QString("n1"), .instruction = {}, .schedule = {}}).id, QString("n1"));
    QCOMPARE(TaskRescheduleBody{"2024-05-03T20:59:59.000Z"}.toJson(),
             jsonObject(R"({"new_deadline": "2024-05-03T20:59:59.000Z"})"));

    QList<Task> tasks;
    for (const char *priority : {"low", "high", "medium"})
        tasks.append(Task::fromJson(jsonObject(QByteArray(R"({"growing_area_id": "a", "priority": ")") + priority + "\"}")));
    // compareByPriority gives a negative number when the first task goes first. Testing for below
    // zero makes equal priorities compare false both ways, as std::sort requires.
    std::sort(tasks.begin(), tasks.end(), [](const Task &a, const Task &b) { return Task::compareByPriority(a, b) < 0; });
    QCOMPARE(tasks.at(0).priority, TaskPriority::high);
    QCOMPARE(tasks.at(1).priority, TaskPriority::medium);
    QCOMPARE(tasks.at(2).priority, TaskPriority::low);
}

void ModelsTest::taskPhotos_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("normalised"); // empty: absent
    QTest::newRow("relative") << "tasks/1.jpg" << "/tasks/1.jpg";
    // The stray leading h takes the place of the slash and is replaced by it. A full address
    // starting with https is left alone.
    QTest::newRow("mangled") << "htasks/1.jpg" << "/tasks/1.jpg";
    QTest::newRow("blanks") << "   " << "";
    QTest::newRow("absolute") << "https://cdn.example/tasks/1.jpg" << "https://cdn.example/tasks/1.jpg";
    QTest::newRow("rooted") << "/tasks/1.jpg" << "/tasks/1.jpg";
}

void ModelsTest::taskPhotos()
{
    QFETCH(QString, url);
    QFETCH(QString, normalised);
    const TaskPhoto photo = TaskPhoto::fromJson(QJsonObject{{"original_url", url}});
    // An absent address becomes a null QString, which compares equal to the empty text in the
    // table.
    QCOMPARE(photo.originalUrl.value_or(QString()), normalised);
    QCOMPARE(photo.isUrl(), !normalised.isEmpty());

    // The checks from here on do not use the row's values and simply run again for each row.
    QCOMPARE(TaskPhoto().preview().source, TaskPhoto::Preview::Source::empty);
    // An empty thumbnail address counts as missing, so the preview falls back to the full picture.
    const TaskPhoto emptyThumb{QString("/tasks/big.jpg"), QString(""), std::nullopt};
    QCOMPARE(emptyThumb.bestPreviewUrl(), QString("/tasks/big.jpg"));
    QCOMPARE(emptyThumb.preview().location, QString("/tasks/big.jpg"));
    // A file on the device is preferred to the address when both are there.
    const TaskPhoto local{QString("/tasks/big.jpg"), std::nullopt, UniversalFile::fromMobile("/tmp/p.jpg")};
    QCOMPARE(local.preview().source, TaskPhoto::Preview::Source::localFile);
    QCOMPARE(TaskPhoto().toJson(), QJsonObject());
}

void ModelsTest::dayTasks()
{
    const Task task = Task::fromJson(jsonObject(R"({"id": "t", "growing_area_id": "a"})"));
    const DayTask day("t", "Water", QString("u1"), DateTime::wallClock(2024, 5, 1), std::nullopt, task);
    int changes = 0;
    // Counts changes on the original's closing time, to show what copyWith does to the object it
    // is called on.
    const auto notifier = day.closedAt().addNotifier([&] { ++changes; });
    // Closing through copyWith changes two objects: the original's observable value is updated and
    // its listeners told, and the copy gets a separate observable with the same value.
    const DayTask done = day.copyWith({.assigneeId = {}, .closedAt = DateTime::wallClock(2024, 5, 1, 9), .deadline = {}, .task = {}});
    QCOMPARE(changes, 1);
    QCOMPARE(day.closedAt().value(), DateTime::wallClock(2024, 5, 1, 9));
    QCOMPARE(done.closedAt().value(), DateTime::wallClock(2024, 5, 1, 9));
    QVERIFY(&done.closedAt() != &day.closedAt());
    QVERIFY(done == day);
    QCOMPARE(qHash(done), qHash(day));
    // Built from this task's own JSON, yet the entries differ, because a task read anew is not the
    // same task.
    const DayTask otherTask = day.copyWith({.assigneeId = {}, .closedAt = {}, .deadline = {}, .task = Task::fromJson(task.toJson())});
    QVERIFY(!(otherTask == day));
    const DayTask reopened = day.copyWith({.assigneeId = {}, .closedAt = std::optional<DateTime>(), .deadline = {}, .task = {}});
    QCOMPARE(reopened.closedAt().value(), std::nullopt);
    // Three copies were made but only two changes were counted: the one above with {} for closedAt
    // left the value alone.
    QCOMPARE(changes, 2);

    // The two times are one minute apart but lie on different days, so the first is before the
    // second's day.
    QVERIFY(DayTask::isBeforeDay(DateTime::wallClock(2024, 4, 30, 23, 59), DateTime::wallClock(2024, 5, 1)));
    QVERIFY(!DayTask::isBeforeDay(DateTime::wallClock(2024, 5, 1, 23), DateTime::wallClock(2024, 5, 1, 1)));
}

void ModelsTest::taskTemplates()
{
    // Mixes what a template may contain: a number as stage id, a null description and a null
    // thumbnail.
    const QJsonObject fixture = jsonObject(R"({"stage_id": 4, "description": null, "instruction": "Cut",
        "images": [{"original_url": "/i/1.jpg", "thumbnail_url": null}, {"original_url": "/i/2.jpg", "thumbnail_url": "/i/2s.jpg"}]})");
    QVERIFY(writesBackTheSame<TaskTemplateModel>(fixture));
    const TaskTemplateModel model = TaskTemplateModel::fromJson(fixture);
    QCOMPARE(model.id, QString("null"));
    // The number is turned into text, and the null description below into an empty text.
    QCOMPARE(model.stageId, QString("4"));
    QCOMPARE(model.description, QString(""));
    // A missing thumbnail is written as an empty text, not as null.
    QCOMPARE(model.toJson().value("images").toArray().at(0).toObject(),
             jsonObject(R"({"original_url": "/i/1.jpg", "thumbnail_url": ""})"));

    // The template supplies texts and photos, the caller supplies the target. What a template does
    // not know gets a neutral value: medium priority, no author, no schedule.
    const TaskCreate create = model.toTaskCreate(GrowingAreaTarget{"a1"});
    QCOMPARE(create.photos.size(), 2);
    QCOMPARE(create.photos.at(1).thumbnailUrl, QString("/i/2s.jpg"));
    QCOMPARE(create.priority, TaskPriority::medium);
    QCOMPARE(create.authorId, QString(""));
    QVERIFY(create.schedule.isEmpty());
    QCOMPARE(create.id, QString("null"));
    QCOMPARE((TaskTemplateUpsert{"st", "d", "i"}.toJson()),
             jsonObject(R"({"stage_id": "st", "description": "d", "instruction": "i"})"));

    for (const char *json : {R"({"description": 1})", R"({"instruction": []})", R"({"images": {}})",
                             R"({"images": ["x"]})", R"({"images": [{"original_url": 3}]})"})
        QVERIFY2(!readError([&] { TaskTemplateModel::fromJson(jsonObject(json)); }).isNull(), json);
}

void ModelsTest::noteAndLocalFiles()
{
    // Notes are written differently from tasks: absent values appear as null, keys are in camel
    // case, and the time is the wall clock with no zone mark.
    const NoteModel note{std::nullopt, "Leaves yellow", std::nullopt, "u1", {}, std::nullopt,
                         DateTime::wallClock(2024, 5, 1, 12, 30)};
    QCOMPARE(note.toJson(), jsonObject(R"({"id": null, "description": "Leaves yellow", "sectionId": null, "authorId": "u1",
                                           "photos": [], "taskId": null, "updatedAt": "2024-05-01T12:30:00.000"})"));

    QCOMPARE(UniversalFile::fromMobile("/home/u/Pictures/leaf.png").name(), QString("leaf.png"));
    // Without a slash the whole path is the name. Neither file has to exist for this.
    QCOMPARE(UniversalFile::fromMobile("leaf.png").name(), QString("leaf.png"));

    QTemporaryDir dir;
    const QString small = dir.filePath("small.png");
    QImage(8, 8, QImage::Format_RGB32).save(small);
    const UniversalFile file = UniversalFile::fromMobile(small);
    QVERIFY(runTask(file.sizeBytes()) > 0);
    // A file within the limit comes back under its own path, with no copy made.
    QCOMPARE(runTask(file.compressToMax5mb()).path(), small);
    // The file was never created, so asking for its size has to throw and not answer zero.
    QVERIFY(runTask(lengthReadFails(UniversalFile::fromMobile(dir.filePath("gone.jpg")))));
}

void ModelsTest::largePhotoIsRecompressed()
{
    // Noise does not compress: a 1500 x 1200 BMP is above the limit, its JPEG copy below it.
    QTemporaryDir dir;
    const QString big = dir.filePath("field photo.bmp");
    // 1500 x 1200 pixels at three bytes each come to 5,400,000 bytes before the header.
    QImage image(1500, 1200, QImage::Format_RGB32);
    // A fixed start value gives the same picture on every run, so the sizes checked below do not
    // vary.
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, and the sequence relies on that.
            state = state * 1664525u + 1013904223u;
            // Format_RGB32 expects the top byte of each pixel to be 0xff; the noise goes into the
            // other three.
            line[x] = state | 0xff000000u;
        }
    }
    QVERIFY(image.save(big, "BMP"));
    const UniversalFile source = UniversalFile::fromMobile(big);
    // Makes sure the picture really is too large; otherwise the file would come back unchanged and
    // the checks below would test nothing.
    QVERIFY(runTask(source.sizeBytes()) > UniversalFile::maxUploadBytes);
    const UniversalFile compressed = runTask(source.compressToMax5mb(), 60000);
    QVERIFY(compressed.name().startsWith("task_"));
    // The original name is kept, blank included, but the ending changes with the format.
    QVERIFY(compressed.name().endsWith("_field photo.jpg"));
    QVERIFY(runTask(compressed.sizeBytes()) <= UniversalFile::maxUploadBytes);
    // Removed by hand, because the temporary directory cleans up only what lies inside it.
    QFile::remove(compressed.path());

    // A file that is no image cannot be recompressed and comes back unchanged.
    const QString notImage = dir.filePath("noise.jpg");
    QFile out(notImage);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // One byte above the limit is enough to need recompressing, and the content is no picture
    // despite the .jpg name.
    out.write(QByteArray(UniversalFile::maxUploadBytes + 1, 'x'));
    // Closing writes out what is still buffered, so the size read next is the full one.
    out.close();
    QCOMPARE(runTask(UniversalFile::fromMobile(notImage).compressToMax5mb()).path(), notImage);
}
