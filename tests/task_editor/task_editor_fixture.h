/*
 * Gives the task editor tests their canned replies, a view of the requests sent, and a window to
 * open an editor in. JSON is built from the inside out, templates into a stage and stages into a
 * map, then parsed into the model the editor takes. The fixture adds a photo on disk to the
 * journal's window, and its open call hands each new controller to the registry while keeping a
 * plain pointer for the test. The editor's hooks live outside the fixture, so its destructor
 * empties them for the next test.
 */
#pragma once

#include "../journal/journal_fixture.h"

#include "inner_page/page/tasks_for_employee/add_task/application/add_task_hooks.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "platform/async/manual_clock.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

// Records the task editor sends and receives, over the journal's records.
namespace editor_records {

using namespace journal_records;

inline const QString tasksRoot = QStringLiteral("/farm/api/v1/tasks");
inline const QString templatesRoot = QStringLiteral("/farm/api/v1/task-templates");

inline GrowingAreaModel area()
{
    return GrowingAreaModel::fromJson(inner_replies::area(QStringLiteral("a1"), QStringLiteral("North Greenhouse")));
}

inline QJsonObject templateJson(const QString &id, const QString &stageId, const QString &description,
                                const QString &instruction = {})
{
    return {{"id", id}, {"stage_id", stageId}, {"description", description}, {"instruction", instruction}, {"images", QJsonArray{}}};
}

inline QJsonObject stageJson(const QString &id, const QString &name, const QList<QJsonObject> &templates = {},
                             const QString &type = QStringLiteral("ordinary"))
{
    QJsonArray list;
    for (const QJsonObject &t : templates)
        list.append(t);
    return {{"id", id}, {"name", name}, {"type", type}, {"task_templates", list}};
}

inline QJsonObject techmapJson(const QString &id, bool published, const QList<QJsonObject> &stages)
{
    QJsonArray list;
    for (const QJsonObject &stage : stages)
        list.append(stage);
    // Starts from a complete reply and overwrites three keys, so the other keys of a map stay
    // filled in for the parser.
    QJsonObject json = jsonOf(techmapWithStageReply());
    json.insert("id", id);
    json.insert("is_published", published);
    json.insert("stages", list);
    return json;
}

inline TechmapModel techmap(const QString &id, bool published, const QList<QJsonObject> &stages)
{
    return TechmapModel::fromJson(techmapJson(id, published, stages));
}

// A deadline due at the end of an area wall-clock day.
inline TaskDeadline dueOn(int month, int day)
{
    TaskDeadline deadline;
    deadline.deadline = DateTime::wallClock(2024, month, day, 23, 59, 59);
    return deadline;
}

inline QList<QJsonObject> requestsOf(const FakeBackend &backend, const QByteArray &method, const QString &pathPrefix)
{
    QList<QJsonObject> list;
    for (const RecordedRequest &request : backend.requests()) {
        // A prefix takes in the records below a root too: tasksRoot also matches
        // "/farm/api/v1/tasks/t1". A body that is not a JSON object comes back as an empty one.
        if (request.method == method && request.path.startsWith(pathPrefix))
            list.append(request.json().toObject());
    }
    return list;
}

inline int countOf(const FakeBackend &backend, const QByteArray &method, const QString &path)
{
    int count = 0;
    // The whole path has to match here, unlike in requestsOf, so a PUT to one task is not counted
    // for tasksRoot.
    for (const RecordedRequest &request : backend.requests())
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

} // namespace editor_records

// The journal's frame with a photo on disk to pick and the editor's hooks reset.
struct TaskEditorFixture : JournalFixture {
    explicit TaskEditorFixture(QSize window = QSize(1300, 850))
        : JournalFixture(window)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        photoPath = photos.filePath(QStringLiteral("leaf.png"));
        image.save(photoPath);
    }
    ~TaskEditorFixture() { AddTaskHooks::installed() = {}; }

    AddTaskPageController *open(AddTaskArguments arguments)
    {
        // Callers that name no growing area get "a1", the id the tests' replies are written for.
        if (!arguments.growingArea)
            arguments.growingArea = editor_records::area();
        editor = registry().put(std::make_unique<AddTaskPageController>(std::move(arguments)));
        return editor;
    }

    TaskPhoto localPhoto() const { return {std::nullopt, std::nullopt, UniversalFile::fromMobile(photoPath)}; }

    // Deletes its directory when destroyed, so photoPath is good for as long as the fixture lives.
    QTemporaryDir photos;
    QString photoPath;
    // Owned by the registry, so it must not be used after the controller has been removed there.
    AddTaskPageController *editor = nullptr;
};
