/*
 * Builds the records, replies and controllers that the journal's tests work on. Plain functions
 * compose JSON in the shape of the backend's replies, and sections and tasks are parsed from it by
 * the models' own fromJson(), so a record in a test takes that route too. JournalFixture registers
 * the inner page's controller first and the journal on request, and answers the journal's session
 * questions from fields a test may change. Running keeps a coroutine going beside the test.
 */
#pragma once

#include "test_main.h"

#include "../inner_page/inner_page_fixture.h"

#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"

#include <QJsonArray>

// Records of a journal: sections with their maps and current stages, tasks aimed at them.
namespace journal_records {

// A section whose map holds `mapStages` (ids; the name is "Stage <id>") and whose current
// stage is `current`.
inline SectionModel section(const QString &id, const QString &current, const QStringList &mapStages,
                            bool hasGeneratedTasks = false, const QString &name = {})
{
    QJsonArray stages;
    for (const QString &stage : mapStages)
        stages.append(QJsonObject{{"id", stage}, {"name", "Stage " + stage}});
    // A complete section reply is the base, and only the fields that the tests vary are
    // overwritten.
    QJsonObject json = jsonOf(sectionReply);
    json.insert("id", id);
    json.insert("name", name.isEmpty() ? "Bed " + id : name);
    // Written without regard to mapStages, so a test can name a current stage that the map lacks,
    // such as st9 on a map of st4.
    json.insert("stage", QJsonObject{{"id", current}, {"name", "Stage " + current}});
    // toObject() gives a copy, so the changed map has to be inserted into json again.
    QJsonObject map = json.value("techmap").toObject();
    map.insert("stages", stages);
    json.insert("techmap", map);
    json.insert("has_generated_tasks", hasGeneratedTasks);
    return SectionModel::fromJson(json);
}

// A deadline in short form. As an aggregate it can be written {"2024-05-01", {}, true}: closed,
// with no assignee.
struct Due {
    QString day;           // "2024-05-01"
    QString assignee = {}; // none when empty
    bool closed = false;
};

// A task of the whole area (no section), or of a section and stage (a stage of "-": none).
inline QJsonObject taskJson(const QString &id, const QString &section = {}, const QString &stage = {},
                            const QList<Due> &schedule = {}, const QString &description = {})
{
    QJsonObject target{{"growing_area_id", "a1"}};
    if (!section.isEmpty()) {
        target.insert("section_id", section);
        // Only "-" leaves the stage out. A section given with an empty stage gets an empty
        // stage_id.
        if (stage != u"-")
            target.insert("stage_id", stage);
    }
    QJsonArray deadlines;
    for (const Due &due : schedule) {
        // Noon UTC falls on the same date in local time from UTC-12 up to just short of UTC+12.
        QJsonObject deadline{{"deadline", due.day + "T12:00:00Z"}};
        if (!due.assignee.isEmpty())
            deadline.insert("assignee_id", due.assignee);
        if (due.closed)
            deadline.insert("closed_at", due.day + "T13:00:00Z");
        deadlines.append(deadline);
    }
    return {{"id", id}, {"author_id", "author-" + id}, {"description", description.isEmpty() ? "Task " + id : description},
            {"target", target}, {"priority", "medium"}, {"schedule", deadlines}};
}

inline Task task(const QString &id, const QString &section = {}, const QString &stage = {},
                 const QList<Due> &schedule = {}, const QString &description = {})
{
    return Task::fromJson(taskJson(id, section, stage, schedule, description));
}

inline NoteModel note(const QString &text, const DateTime &updatedAt, std::optional<QString> sectionId = {},
                      std::optional<QString> taskId = {})
{
    NoteModel note;
    note.description = text;
    note.updatedAt = updatedAt;
    note.sectionId = std::move(sectionId);
    note.taskId = std::move(taskId);
    note.authorId = QStringLiteral("Alex");
    return note;
}

inline QJsonObject tasksReply(const QList<QJsonObject> &tasks)
{
    QJsonArray list;
    for (const QJsonObject &task : tasks)
        list.append(task);
    return {{"tasks", list}};
}

// The load's GET and the generation's POST share this path, so requestsTo(tasksPath()) counts
// both.
inline QString tasksPath(const QString &areaId = QStringLiteral("a1"))
{
    return inner_replies::areaPath(areaId) + QStringLiteral("/tasks");
}

inline QStringList ids(const QList<Task> &tasks)
{
    QStringList list;
    for (const Task &task : tasks)
        list.append(task.id);
    return list;
}

} // namespace journal_records

// The inner page's controller of area "a1" (no load of its own: the sections are set by the
// test) and the journal on it, with the session answers a test chooses.
struct JournalFixture : InnerPageFixture {
    explicit JournalFixture(QSize window = QSize(1300, 850))
        : InnerPageFixture(window)
    {
        RetryOptions once;
        // With one attempt a scripted 500 is final at once, and the tests can count requests
        // exactly.
        once.maxAttempts = 1;
        inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once));
        inner->growingAreaId = QStringLiteral("a1");
        JournalHooks &hooks = JournalHooks::installed();
        // The hooks capture this and read the fields when called, so a change of employee or
        // companyId holds from the next question on.
        hooks.isEmployee = [this] { return employee; };
        hooks.userId = [] { return QStringLiteral("me-1"); };
        hooks.selectedCompany = [this]() -> std::optional<CompanyShortBase> {
            // An empty companyId stands for a session with no company selected.
            if (companyId.isEmpty())
                return std::nullopt;
            CompanyShortBase company;
            company.id = companyId;
            company.name = "Company " + companyId;
            return company;
        };
    }

    // The installed hooks point to this fixture, so they are replaced by empty ones before the
    // base class is torn down.
    ~JournalFixture() { JournalHooks::installed() = {}; }

    JournalPageController *openJournal(const QList<SectionModel> &sections = {})
    {
        // Set before the journal is made, so that it finds the sections when it is constructed.
        inner->sections = sections;
        RetryOptions once;
        once.maxAttempts = 1;
        journal = registry().put(std::make_unique<JournalPageController>(once));
        return journal;
    }

    // Compares the path alone, whatever the method, and keeps the order in which the requests were
    // recorded.
    QList<RecordedRequest> requestsTo(const QString &path) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &request : backend.backend.requests()) {
            if (request.path == path)
                list.append(request);
        }
        return list;
    }

    bool employee = false;
    QString companyId = QStringLiteral("c1");
    InnerGrowingAreaPageController *inner = nullptr;
    JournalPageController *journal = nullptr;
};

// Runs a task that nobody awaits; done() tells when it has ended.
struct Running {
    explicit Running(QCoro::Task<> task)
        : _done(std::make_shared<bool>(false))
    {
        drive(std::move(task), _done);
    }
    bool done() const { return *_done; }
    // Keeps the event loop running while it waits. A timeout gives false and does not fail the
    // test by itself, so the result has to be checked.
    bool wait(int timeoutMs = zelvane_tests::patientWaitMs) const { return QTest::qWaitFor([this] { return done(); }, timeoutMs); }

private:
    // Static, with the flag passed by value: the coroutine's frame holds its own share of it, so a
    // Running that goes out of scope before the task ends leaves nothing dangling.
    static QCoro::Task<> drive(QCoro::Task<> task, std::shared_ptr<bool> done)
    {
        // If the task throws, the next line is not reached and done() stays false.
        co_await std::move(task);
        *done = true;
    }
    std::shared_ptr<bool> _done;
};
