#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

#include "common/data/api_client.h"
#include "common/data/made_once.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_hooks.h"
#include "inner_page/page/tasks_for_employee/add_task/application/template_change.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

AddTaskHooks &AddTaskHooks::installed()
{
    static AddTaskHooks hooks;
    return hooks;
}

namespace AddTaskSources {

namespace {
struct SourceName {
    AddTaskSource source;
    const char *name;
};
constexpr SourceName sourceNames[] = {
    {AddTaskSource::create, "create"},
    {AddTaskSource::createFromTechmapPage, "createFromTechmapPage"},
    {AddTaskSource::edit, "edit"},
    {AddTaskSource::editFromTechmapPage, "editFromTechmapPage"},
    {AddTaskSource::copy, "copy"},
    {AddTaskSource::dayTasks, "dayTasks"},
};
} // namespace

QString name(AddTaskSource source)
{
    for (const SourceName &entry : sourceNames) {
        if (entry.source == source)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("create");
}

AddTaskSource fromName(const QString &text)
{
    for (const SourceName &entry : sourceNames) {
        if (text == QLatin1String(entry.name))
            return entry.source;
    }
    return AddTaskSource::create;
}

} // namespace AddTaskSources

// --- the way of a template change (template_change.h) ---

namespace TemplateChange {

namespace {

const StageModel *stageWithId(const QList<StageModel> &stages, const QString &id)
{
    const auto found = std::find_if(stages.cbegin(), stages.cend(), [&id](const StageModel &s) { return s.id == id; });
    return found == stages.cend() ? nullptr : &*found;
}

std::optional<TaskTemplateModel> templateInCopy(const StageModel *oldStage, const StageModel &copiedStage, const TaskCreate &edited)
{
    const QList<TaskTemplateModel> &found = copiedStage.taskTemplates;
    const auto first = [&found](auto matches) -> std::optional<TaskTemplateModel> {
        const auto at = std::find_if(found.cbegin(), found.cend(), matches);
        return at == found.cend() ? std::nullopt : std::optional<TaskTemplateModel>(*at);
    };
    const auto sameId = [&edited](const TaskTemplateModel &t) { return edited.id && t.id == *edited.id; };
    const auto sameTexts = [&edited](const TaskTemplateModel &t) {
        return t.description == edited.description && t.instruction == edited.instruction;
    };
    if (auto byId = first(sameId))
        return byId;
    if (auto byTexts = first(sameTexts))
        return byTexts;
    if (auto byDescription = first([&edited](const TaskTemplateModel &t) { return t.description == edited.description; }))
        return byDescription;
    if (!oldStage)
        return std::nullopt;
    const QList<TaskTemplateModel> &before = oldStage->taskTemplates;
    auto position = std::find_if(before.cbegin(), before.cend(), sameId);
    if (position == before.cend())
        position = std::find_if(before.cbegin(), before.cend(), sameTexts);
    const qsizetype index = position - before.cbegin();
    if (position != before.cend() && index < found.size())
        return found.at(index);
    return std::nullopt;
}

} // namespace

std::optional<StageModel> stageInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId)
{
    const QList<StageModel> oldStages = old.stages.value_or(QList<StageModel>());
    const QList<StageModel> newStages = copy.stages.value_or(QList<StageModel>());
    if (stageId.isEmpty() || oldStages.isEmpty() || newStages.isEmpty())
        return std::nullopt;
    const StageModel *oldStage = stageWithId(oldStages, stageId);
    if (!oldStage)
        return std::nullopt;
    const qsizetype index = oldStage - oldStages.constData();
    if (index < newStages.size())
        return newStages.at(index);
    const auto byName = std::find_if(newStages.cbegin(), newStages.cend(), [oldStage](const StageModel &s) { return s.name == oldStage->name; });
    return byName == newStages.cend() ? std::nullopt : std::optional<StageModel>(*byName);
}

InCopy findInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId,
            const std::optional<QString> &prevStageId, const std::optional<TaskCreate> &edited)
{
    InCopy moved;
    moved.stage = stageInCopy(old, copy, stageId);
    if (!moved.stage)
        return moved;
    // The stage reported last lies in the copy too: a template moved to another stage before
    // the first save is still taken out of the copy's counterpart of its old stage.
    const std::optional<StageModel> previous = prevStageId ? stageInCopy(old, copy, *prevStageId) : std::nullopt;
    moved.prevStageId = previous ? previous->id : moved.stage->id;
    if (edited)
        moved.taskTemplate = templateInCopy(stageWithId(old.stages.value_or(QList<StageModel>()), stageId), *moved.stage, *edited);
    return moved;
}

QCoro::Task<std::optional<Result<TechmapModel, TechmapFailure>>> copyMap(TechmapModel map)
{
    const AddTaskHooks &hooks = AddTaskHooks::installed();
    std::optional<Result<TechmapModel, TechmapFailure>> copied;
    if (hooks.isMapEditorOpen && hooks.copyTechmapIfPublished && hooks.isMapEditorOpen()) {
        copied = co_await hooks.copyTechmapIfPublished(std::move(map));
    } else {
        const std::optional<CompanyShortBase> company = JournalHooks::currentCompany();
        if (!company || company->id.isEmpty())
            co_return std::nullopt;
        const TechmapsRepository repository(TechmapsProvider(ApiClient::instance().httpClient()));
        QString mapId = map.id;
        QString companyId = company->id;
        copied = co_await repository.copyTechmap(std::move(mapId), std::move(companyId));
    }
    if (copied->isFailure())
        qCWarning(lcTaskEditor).noquote() << "❌ copy techmap error: " + copied->failure().kindName() + QStringLiteral(": ")
                                                 + copied->failure().message();
    co_return copied;
}

QVariantMap Outcome::updateResult() const
{
    return {{QStringLiteral("action"), QStringLiteral("update")},
            {QStringLiteral("stageId"), stageId},
            {QStringLiteral("prevStageId"), prevStageId.value_or(QString())},
            {QStringLiteral("taskTemplate"), QVariant::fromValue(saved.value_or(TaskTemplateModel()))}};
}

QCoro::Task<Outcome> send(TaskTemplatesRepository templates, Request request)
{
    Outcome outcome;
    outcome.stageId = request.stageId;
    outcome.prevStageId = request.prevStageId;
    std::optional<QString> templateId = request.edited.id;
    // Without its map nothing tells whether the template may be changed.
    if (!request.techmap) {
        outcome.kind = Outcome::Kind::copyRefused;
        co_return outcome;
    }
    if (request.techmap->isPublished) {
        const TechmapModel published = *request.techmap;
        auto copying = copyMap(published);
        const std::optional<Result<TechmapModel, TechmapFailure>> copied = co_await std::move(copying);
        if (!copied || copied->isFailure()) {
            outcome.kind = Outcome::Kind::copyRefused;
            co_return outcome;
        }
        const TechmapModel copy = copied->value();
        if (copy.id != published.id) {
            outcome.copy = copy;
            outcome.moved = findInCopy(published, copy, request.stageId, request.prevStageId, request.edited);
            if (!outcome.moved.stage || !outcome.moved.taskTemplate) {
                qCWarning(lcTaskEditor) << "the edited template is not in the copy of map" << published.id;
                outcome.kind = Outcome::Kind::notFound;
                co_return outcome;
            }
            outcome.stageId = outcome.moved.stage->id;
            outcome.prevStageId = outcome.moved.prevStageId;
            templateId = outcome.moved.taskTemplate->id;
        }
    }
    if (!templateId || templateId->isEmpty() || outcome.stageId.isEmpty()) {
        outcome.kind = Outcome::Kind::notFound;
        co_return outcome;
    }
    TaskTemplateUpsert body = request.body;
    body.stageId = outcome.stageId;
    QString id = *templateId;
    auto saved = co_await templates.updateTemplate(std::move(id), std::move(body));
    if (saved.isFailure()) {
        outcome.kind = Outcome::Kind::saveFailed;
        co_return outcome;
    }
    outcome.kind = Outcome::Kind::saved;
    outcome.saved = saved.value();
    co_return outcome;
}

} // namespace TemplateChange

namespace {

template<typename T>
std::optional<T> argumentOf(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

bool hasLocalPhoto(const QList<TaskPhoto> &photos)
{
    return std::any_of(photos.cbegin(), photos.cend(), [](const TaskPhoto &photo) { return photo.localFile.has_value(); });
}

QList<TaskPhoto> photosOf(const QList<TaskTemplateImageModel> &images)
{
    QList<TaskPhoto> photos;
    for (const TaskTemplateImageModel &image : images)
        photos.append({image.originalUrl, image.thumbnailUrl, std::nullopt});
    return photos;
}

// An open task detail goes on with a task made from the one it shows (a copy, or the copy
// again with its photos).
void giveTaskToOpenDetail(const Task &task)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<TaskDetailPageController>())
        registry.find<TaskDetailPageController>()->updateTask(task);
}

// The success text once the closing editor has gone, and, when the photos could not be
// sent, the failure box after it: the record itself was saved.
QCoro::Task<> showSavedThen(QString text, bool photosFailed)
{
    co_await Clock::instance().sleep(0ms);
    showAnimatedContainerWithText(text);
    if (!photosFailed)
        co_return;
    // The editor has gone by now: the pause belongs to the application.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); !slept)
        co_return;
    showAnimatedContainer(false);
}

QCoro::Task<> showFailureSoon()
{
    co_await Clock::instance().sleep(0ms);
    showAnimatedContainer(false);
}

QVariantMap templateResult(const QString &action, const QString &stageId, const TaskTemplateModel &model)
{
    return {{QStringLiteral("action"), action},
            {QStringLiteral("stageId"), stageId},
            {QStringLiteral("taskTemplate"), QVariant::fromValue(model)}};
}

// The photos of a task saved in a side sheet that closed at once: they are sent after the
// editor has gone, so this step holds everything it needs itself, and then hands the task to
// the list that holds it and to an open detail.
QCoro::Task<> finishTaskPhotosInBackground(TasksRepository tasks, Task task, QList<TaskPhoto> photos,
                                           QPointer<JournalPageController> journal)
{
    const QStringList kept = TaskFormRules::keptUrlsOf(photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(photos);
    auto uploaded = co_await tasks.updateTaskImages(task.id, kept, files);
    if (uploaded.isFailure()) {
        qCWarning(lcTaskEditor) << "background photos of task" << task.id << "failed:" << uploaded.failure().toString();
        if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); slept)
            showAnimatedContainer(false);
        co_return;
    }
    task.photos = uploaded.value();
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (journal && !journal->isClosed())
        journal->updateTask(task);
    else if (registry.isRegistered<TaskForDayPageController>())
        registry.find<TaskForDayPageController>()->updateTask(task);
    giveTaskToOpenDetail(task);
}

QCoro::Task<> finishTemplatePhotosInBackground(TaskTemplatesRepository templates, TaskTemplateModel model,
                                               QList<TaskPhoto> photos, QString stageId,
                                               std::function<void(const QVariantMap &)> onResult)
{
    const QStringList kept = TaskFormRules::keptUrlsOf(photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(photos);
    auto uploaded = co_await templates.updateTemplateImages(model.id, kept, files);
    if (uploaded.isFailure()) {
        if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); slept)
            showAnimatedContainer(false);
        co_return;
    }
    model.images = uploaded.value();
    if (!onResult)
        co_return;
    QVariantMap result = templateResult(QStringLiteral("update"), stageId, model);
    result.insert(QStringLiteral("prevStageId"), stageId);
    onResult(result);
}

// A photo list that differs from the saved record's: new files, or kept ones other than its own.
bool photosToSend(const QList<TaskPhoto> &form, const QList<TaskPhoto> &saved)
{
    return !TaskFormRules::newFilesOf(form).isEmpty() || TaskFormRules::keptUrlsOf(form) != TaskFormRules::keptUrlsOf(saved);
}

// A task saved by an editor that was closed while the save ran: the lists and an open detail
// take it all the same (a reopened editor starts from it), its photos follow, and a failure
// that no editor shows any more shows the failure box.
void finishTaskSaveAfterClose(const Result<TaskUpdateResult, TaskFailure> &saved, TasksRepository tasks, QList<TaskPhoto> photos,
                              QPointer<JournalPageController> journal)
{
    if (saved.isFailure()) {
        showAnimatedContainer(false);
        return;
    }
    SyncUpdatedTaskUseCase().call(saved.value());
    const Task edited = saved.value().copiedTask.value_or(saved.value().task);
    if (photosToSend(photos, edited.photos))
        launch(finishTaskPhotosInBackground(std::move(tasks), edited, std::move(photos), std::move(journal)),
               QStringLiteral("task photos after close"));
}

// The same for a new template: the map editor lists it, its photos follow.
void finishTemplateCreationAfterClose(const Result<TaskTemplateModel, TaskTemplateFailure> &created, TaskTemplatesRepository templates,
                                      QList<TaskPhoto> photos, QString stageId, std::function<void(const QVariantMap &)> onResult)
{
    if (created.isFailure()) {
        showAnimatedContainer(false);
        return;
    }
    if (onResult)
        onResult(templateResult(QStringLiteral("create"), stageId, created.value()));
    if (photosToSend(photos, photosOf(created.value().images)))
        launch(finishTemplatePhotosInBackground(std::move(templates), created.value(), std::move(photos), std::move(stageId),
                                                std::move(onResult)),
               QStringLiteral("template photos after close"));
}

// One autosave of a template on its lane: the change (a published map is copied first), then
// the photos when they differ from the saved template's. It holds everything it needs, as the
// editor may have closed by the time it runs; a failed photo step leaves the images as saved.
QCoro::Task<TemplateAutosaveReply> sendTemplateAutosave(TaskTemplatesRepository templates, TemplateAutosave edit)
{
    TemplateAutosaveReply reply;
    auto sending = TemplateChange::send(templates, std::move(edit.request));
    reply.outcome = co_await std::move(sending);
    if (reply.outcome.kind != TemplateChange::Outcome::Kind::saved || !reply.outcome.saved)
        co_return reply;
    const TaskTemplateModel saved = *reply.outcome.saved;
    const QStringList kept = TaskFormRules::keptUrlsOf(edit.photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(edit.photos);
    QStringList server;
    for (const TaskTemplateImageModel &image : saved.images)
        server.append(image.originalUrl);
    if (saved.id.isEmpty() || (files.isEmpty() && kept == server))
        co_return reply;
    auto uploading = templates.updateTemplateImages(saved.id, kept, files);
    const auto uploaded = co_await std::move(uploading);
    if (uploaded.isFailure())
        co_return reply;
    reply.outcome.saved->images = uploaded.value();
    reply.images = uploaded.value();
    co_return reply;
}

bool samePhotos(const QList<TaskPhoto> &a, const QList<TaskPhoto> &b)
{
    return a.size() == b.size() && TaskFormRules::keptUrlsOf(a) == TaskFormRules::keptUrlsOf(b)
           && TaskFormRules::newFilesOf(a).size() == TaskFormRules::newFilesOf(b).size();
}

// A failed creation may have been made all the same (see findTheOneMade): the area's tasks are
// read, and a single one of the sent description and author that the journal did not list
// before is the task it made. Without the journal's list nothing tells a new task apart, and
// the failure stands.
QCoro::Task<Result<Task, TaskFailure>> createOnce(TasksRepository tasks, QJsonObject body, QString areaId,
                                                  std::optional<QStringList> listedBefore)
{
    const QString description = body.value(QStringLiteral("description")).toString();
    const QString author = body.value(QStringLiteral("author_id")).toString();
    auto creating = tasks.createTask(std::move(body));
    Result<Task, TaskFailure> created = co_await std::move(creating);
    if (created.isSuccess() || !listedBefore || areaId.isEmpty()
        || created.failure().kind() == TaskFailureKind::requestCancelled)
        co_return created;
    auto reading = tasks.getTasks(areaId);
    auto finding = findTheOneMade(std::move(reading), *listedBefore, [description, author](const Task &task) {
        return task.description == description && task.authorId == author;
    });
    const std::optional<Task> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTaskEditor) << "the task whose creation failed was made:" << made->id;
    co_return Result<Task, TaskFailure>(Success<Task>{*made});
}

// The same for a new template: a single template of the sent texts that the stage did not
// list before, among the stage's templates as the backend holds them now.
QCoro::Task<Result<TaskTemplateModel, TaskTemplateFailure>> createTemplateOnce(TaskTemplatesRepository templates,
                                                                              TaskTemplateUpsert body, QString techmapId,
                                                                              QStringList listedBefore)
{
    const QString stageId = body.stageId;
    const QString description = body.description;
    const QString instruction = body.instruction;
    auto creating = templates.createTemplate(std::move(body));
    Result<TaskTemplateModel, TaskTemplateFailure> created = co_await std::move(creating);
    if (created.isSuccess() || techmapId.isEmpty())
        co_return created;
    const TechmapsRepository maps(TechmapsProvider(ApiClient::instance().httpClient()));
    auto reading = maps.getStageTaskTemplates(techmapId, stageId);
    auto finding = findTheOneMade(std::move(reading), listedBefore, [description, instruction](const TaskTemplateModel &made) {
        return made.description == description && made.instruction == instruction;
    });
    const std::optional<TaskTemplateModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTaskEditor) << "the template whose creation failed was made:" << made->id;
    co_return Result<TaskTemplateModel, TaskTemplateFailure>(Success<TaskTemplateModel>{*made});
}

} // namespace

AddTaskPageController::AddTaskPageController(AddTaskArguments arguments)
    : _tasks()
    , _templates(TaskTemplatesProvider(ApiClient::instance().httpClient()))
    , _journal(arguments.journal)
    , _sideSheet(arguments.sideSheet)
    , _onResult(arguments.onResult)
    , _given(std::move(arguments))
{
}

// --- start ---

void AddTaskPageController::onInit()
{
    const QVariantMap route = (_sideSheet || !Navigator::instance()) ? QVariantMap() : Navigator::instance()->arguments();
    if (_given.source)
        source = *_given.source;
    else if (route.contains(QStringLiteral("source")))
        source = AddTaskSources::fromName(route.value(QStringLiteral("source")).toString());
    if (const auto area = _given.growingArea ? _given.growingArea : argumentOf<GrowingAreaModel>(route, QStringLiteral("growingArea")))
        growingArea = *area;
    else
        qCCritical(lcTaskEditor) << "the task editor opened without a growing area";
    sections = _given.sections ? *_given.sections
                               : argumentOf<QList<SectionModel>>(route, QStringLiteral("sections")).value_or(QList<SectionModel>());
    taskCreate = _given.taskCreate ? _given.taskCreate : argumentOf<TaskCreate>(route, QStringLiteral("taskCreate"));
    techmap = _given.techmap ? _given.techmap : argumentOf<TechmapModel>(route, QStringLiteral("techmap"));
    stage = _given.stage ? _given.stage : argumentOf<StageModel>(route, QStringLiteral("stage"));

    if (taskCreate)
        initFromTaskCreate(*taskCreate);
    if (isTechmapNavigationMode() && !selectedStage.value() && stage)
        selectedStage = SimpleStage::fromStageModel(*stage);
    prevStageId = currentStageId();

    if (!taskCreate && source != AddTaskSource::create && !isStageOnlyMode() && !selectedSection.value()
        && sections.value().size() == 1) {
        const SectionModel only = sections.value().first();
        if (!selectedStage.value())
            selectedStage = only.stage;
        selectedSection = only;
    }

    _isInitializing = true;
    commitSnapshot();
    if (source == AddTaskSource::editFromTechmapPage && _onResult)
        setupAutosave();
    _watchers.push_back(description.addNotifier([this] { recomputeSubmitEnabled(); }));
    recomputeSubmitEnabled();
    _isInitializing = false;
}

void AddTaskPageController::initFromTaskCreate(const TaskCreate &task)
{
    description = task.description;
    instruction = task.instruction;
    priority = task.priority;
    photos = task.photos;
    schedule = task.schedule;
    const SectionTarget *target = task.target.section();
    if (!target)
        return;
    const QList<SectionModel> all = sections.value();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == target->sectionId; });
    if (found == all.cend())
        return;
    selectedSection = *found;
    if (!target->stageId)
        return;
    if (found->stage.id == *target->stageId)
        selectedStage = found->stage;
    const QList<SimpleStage> &mapStages = found->techmap.stages;
    const auto inMap = std::find_if(mapStages.cbegin(), mapStages.cend(), [&](const SimpleStage &s) { return s.id == *target->stageId; });
    if (inMap != mapStages.cend())
        selectedStage = *inMap;
    if (!selectedStage.value()) {
        // A stage the section no longer lists: keep its id, so that saving still names the
        // stage the task was made for instead of sending a section without one.
        SimpleStage kept;
        kept.id = *target->stageId;
        selectedStage = kept;
    }
}

void AddTaskPageController::onClose()
{
    _savedTimer.reset();
    _watchers.clear();
    // A template change still waiting for its pause, or typed while a save ran, is sent now;
    // the map editor hears every reply.
    if (_lane) {
        _lane->handOver();
        _lane.reset();
    }
}

// --- modes and snapshot ---

bool AddTaskPageController::isTechmapNavigationMode() const
{
    return source == AddTaskSource::createFromTechmapPage || source == AddTaskSource::editFromTechmapPage;
}

bool AddTaskPageController::isStageOnlyMode() const
{
    return isTechmapNavigationMode() && techmap && techmap->stages.has_value();
}

QString AddTaskPageController::getPageTitle() const
{
    switch (source) {
    case AddTaskSource::createFromTechmapPage:
        return translate(QStringLiteral("adding_task"));
    case AddTaskSource::edit:
    case AddTaskSource::editFromTechmapPage:
        return translate(QStringLiteral("change_task"));
    case AddTaskSource::copy:
        return translate(QStringLiteral("change_copy_of_task"));
    case AddTaskSource::create:
    case AddTaskSource::dayTasks:
        break;
    }
    return translate(QStringLiteral("create_task"));
}

std::optional<QString> AddTaskPageController::currentStageId() const
{
    if (selectedStage.value())
        return selectedStage.value()->id;
    if (stage)
        return stage->id;
    return std::nullopt;
}

TaskFormSnapshot AddTaskPageController::snapshotOfForm() const
{
    TaskFormSnapshot snapshot;
    snapshot.description = description.value().trimmed();
    snapshot.instruction = instruction.value().trimmed();
    snapshot.priority = enumWire(priority.value());
    if (selectedSection.value())
        snapshot.sectionId = selectedSection.value()->id;
    snapshot.stageId = currentStageId();
    for (const TaskDeadline &deadline : schedule.value())
        snapshot.schedule.append(deadline.deadline ? deadline.deadline->toIsoString() : QString());
    snapshot.photosCount = int(photos.value().size());
    return snapshot;
}

bool AddTaskPageController::hasUnsavedChanges() const
{
    if (_sideSheet && source == AddTaskSource::editFromTechmapPage)
        return hasSaveError.value();
    return snapshotOfForm() != _snapshot;
}

bool AddTaskPageController::asksLeaveCreation() const
{
    return !taskCreate || !taskCreate->id;
}

void AddTaskPageController::recomputeSubmitEnabled()
{
    isSubmitEnabled = !description.value().trimmed().isEmpty();
}

// --- building what is sent ---

TaskCreate AddTaskPageController::buildTaskCreate() const
{
    TaskCreate task;
    if (taskCreate)
        task.id = taskCreate->id;
    task.description = description.value();
    task.instruction = instruction.value();
    task.priority = priority.value();
    if (selectedSection.value())
        task.target = SectionTarget{selectedSection.value()->id, std::nullopt,
                                    selectedStage.value() ? std::optional<QString>(selectedStage.value()->id) : std::nullopt};
    else
        task.target = GrowingAreaTarget{growingArea.id};
    task.authorId = shownAuthorId();
    task.schedule = schedule.value();
    TaskFormRules::sortByDeadline(task.schedule);
    task.photos = photos.value();
    task.closedAt = taskCreate ? taskCreate->closedAt : std::nullopt;
    return task;
}

QString AddTaskPageController::shownAuthorId() const
{
    // An edit keeps the task's author; only a new task or a copy is the current user's.
    const bool keepsAuthor = source == AddTaskSource::edit && taskCreate && !taskCreate->authorId.isEmpty();
    return keepsAuthor ? taskCreate->authorId : JournalHooks::currentUserId();
}

TaskTemplateUpsert AddTaskPageController::buildTaskTemplateUpsert(const QString &stageId) const
{
    return {.stageId = stageId, .description = description.value(), .instruction = instruction.value()};
}

// --- form operations ---

void AddTaskPageController::updateSelectedSection(const SectionModel &section)
{
    // The stage first: watchers of the section see the section's stage with it.
    selectedStage = section.stage;
    TaskFormController::updateSelectedSection(section);
}

void AddTaskPageController::selectStage(const SimpleStage &chosen, const std::optional<QString> &sectionId)
{
    isStagePickerOpen = false;
    if (!selectedSection.value() && sectionId && !isStageOnlyMode()) {
        const QList<SectionModel> all = sections.value();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == *sectionId; });
        if (found != all.cend())
            selectedSection = *found;
    }
    selectedStage = chosen;
}

QString AddTaskPageController::datesText() const
{
    const bool closed = taskCreate && taskCreate->closedAt;
    return TaskFormRules::formDatesText(schedule.value(), closed, GrowingAreaTimeConverter::now().date());
}

QCoro::Task<> AddTaskPageController::openDates(bool wide)
{
    const TaskCreate form = buildTaskCreate();
    if (wide) {
        TaskSheets::showCalendar(form, true);
        co_return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    const auto alive = aliveGuard();
    auto opening = navigator->toNamed(RouteName::calendarDatePickerPage, {{QStringLiteral("taskCreate"), QVariant::fromValue(form)}});
    const QVariant result = co_await opening;
    if (!alive())
        co_return;
    if (result.metaType() == QMetaType::fromType<TaskCreate>())
        schedule = result.value<TaskCreate>().schedule;
}

QString AddTaskPageController::deleteTargetName() const
{
    const QString name = growingArea.name.value_or(QString()).trimmed();
    return name.isEmpty() ? growingArea.id : name;
}

// --- leaving ---

bool AddTaskPageController::canTouchUi() const
{
    return !isClosed() && !_isClosing;
}

void AddTaskPageController::back(bool force, const QVariant &result)
{
    if (!isClosed() && !force && hasUnsavedChanges()) {
        QPointer<AddTaskPageController> self(this);
        const bool creation = asksLeaveCreation();
        showKitDialog(
            [self, creation, result]() -> DialogFrame * {
                auto stay = [] { DialogFrame::closeTopmostRoute(); };
                auto leave = [self, result] {
                    DialogFrame::closeTopmostRoute();
                    if (self)
                        self->closeCurrentView(result);
                };
                if (creation)
                    return new ClosePageDataDidNotSaveCreate(stay, leave);
                return new ClosePageDataDidNotSave(stay, leave);
            },
            false);
        return;
    }
    closeCurrentView(result);
}

void AddTaskPageController::backWithResult(const QVariantMap &result)
{
    emitResult(result);
    back(true, result);
}

void AddTaskPageController::emitResult(const QVariantMap &result) const
{
    if (_onResult)
        _onResult(result);
}

void AddTaskPageController::closeCurrentView(const QVariant &result)
{
    if (_isClosing)
        return;
    _isClosing = true;
    isViewClosing = true;
    if (_sideSheet) {
        launch(closeSideSheet(TaskSheets::addTaskId), QStringLiteral("close task editor"));
        return;
    }
    emit closeRequested(result);
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::addTaskPage, result);
}

JournalPageController *AddTaskPageController::journal() const
{
    if (_journal && !_journal->isClosed())
        return _journal;
    return JournalPageController::registeredOrNull();
}

void AddTaskPageController::applyCreatedTaskToLists(const Task &task) const
{
    if (JournalPageController *list = journal())
        list->addTask(task);
    // The day list shows the new task on its day at once (adding is by id, so the narrow
    // route's own hand-over of the result changes nothing more).
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<TaskForDayPageController>())
        registry.find<TaskForDayPageController>()->addTask(task);
}

// --- submit ---

QCoro::Task<> AddTaskPageController::submit()
{
    recomputeSubmitEnabled();
    if (description.value().trimmed().isEmpty() || isButtonLoading.value())
        co_return;
    switch (source) {
    case AddTaskSource::create:
    case AddTaskSource::dayTasks:
    case AddTaskSource::copy:
        co_await addNewTask();
        break;
    case AddTaskSource::edit:
        co_await updateTask();
        break;
    case AddTaskSource::createFromTechmapPage:
        co_await addNewTaskFromTechmap();
        break;
    case AddTaskSource::editFromTechmapPage:
        co_await updateTaskFromTechmap();
        break;
    }
}

QCoro::Task<std::optional<QList<TaskPhoto>>> AddTaskPageController::uploadTaskPhotos(QString taskId,
                                                                                   QList<TaskPhoto> serverPhotos)
{
    const auto alive = aliveGuard();
    const QList<TaskPhoto> form = photos.value();
    const QStringList kept = TaskFormRules::keptUrlsOf(form);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(form);
    if (taskId.isEmpty() || (files.isEmpty() && kept == TaskFormRules::keptUrlsOf(serverPhotos)))
        co_return serverPhotos;
    isPhotosUploading = !files.isEmpty();
    auto uploaded = co_await _tasks.updateTaskImages(taskId, kept, files);
    if (!alive())
        co_return uploaded.isSuccess() ? std::optional<QList<TaskPhoto>>(uploaded.value()) : std::nullopt;
    isPhotosUploading = false;
    if (uploaded.isFailure()) {
        qCWarning(lcTaskEditor) << "photos of task" << taskId << "failed:" << uploaded.failure().toString();
        co_return std::nullopt;
    }
    photos = uploaded.value();
    co_return uploaded.value();
}

QCoro::Task<> AddTaskPageController::addNewTask()
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const TaskCreate form = buildTaskCreate();
    QJsonObject body = form.toCreateJson();
    std::optional<QStringList> listed;
    if (const JournalPageController *list = journal()) {
        listed.emplace();
        for (const Task &task : list->tasks.value())
            listed->append(task.id);
    }
    auto creating = createOnce(_tasks, std::move(body), growingArea.id, std::move(listed));
    auto created = co_await std::move(creating);
    if (!alive())
        co_return;
    if (created.isFailure()) {
        // The form stays as typed, so the user can send it again.
        endWithFailure();
        co_return;
    }
    Task task = created.value();
    if (_sideSheet && hasLocalPhoto(form.photos)) {
        applyCreatedTaskToLists(task);
        if (source == AddTaskSource::copy)
            giveTaskToOpenDetail(task);
        const QPointer<JournalPageController> list = journal();
        const QList<TaskPhoto> sending = form.photos;
        endWithSuccess({}, QStringLiteral("task_created"), false);
        launch(finishTaskPhotosInBackground(_tasks, task, sending, list), QStringLiteral("task photos"));
        co_return;
    }
    const auto uploaded = co_await uploadTaskPhotos(task.id, task.photos);
    if (!alive())
        co_return;
    if (uploaded)
        task.photos = *uploaded;
    applyCreatedTaskToLists(task);
    if (source == AddTaskSource::copy)
        giveTaskToOpenDetail(task);
    endWithSuccess(QVariant::fromValue(task), QStringLiteral("task_created"), !uploaded);
}

QCoro::Task<> AddTaskPageController::updateTask()
{
    const auto alive = aliveGuard();
    const TaskCreate form = buildTaskCreate();
    if (!form.id) {
        showAnimatedContainer(false);
        co_return;
    }
    isButtonLoading = true;
    const QString id = *form.id;
    // What the save needs to end once the editor has closed meanwhile.
    const TasksRepository tasks = _tasks;
    const QPointer<JournalPageController> list = journal();
    auto saved = co_await tasks.updateTask(id, TaskCreate(form));
    if (!alive()) {
        finishTaskSaveAfterClose(saved, tasks, form.photos, list);
        co_return;
    }
    if (saved.isFailure()) {
        endWithFailure();
        co_return;
    }
    const TaskUpdateResult reply = saved.value();
    Task edited = reply.copiedTask ? *reply.copiedTask : reply.task;
    const auto uploaded = co_await uploadTaskPhotos(edited.id, edited.photos);
    if (!alive())
        co_return;
    if (uploaded)
        edited.photos = *uploaded;
    TaskUpdateResult spread;
    spread.task = edited.id == reply.task.id ? edited : reply.task;
    if (reply.copiedTask)
        spread.copiedTask = edited.id == reply.copiedTask->id ? edited : *reply.copiedTask;
    SyncUpdatedTaskUseCase().call(spread);
    endWithSuccess(QVariant::fromValue(edited), QStringLiteral("task_edited"), !uploaded);
}

void AddTaskPageController::endWithSuccess(const QVariant &result, const QString &textKey, bool photosFailed)
{
    isButtonLoading = false;
    back(true, result);
    launch(showSavedThen(translate(textKey), photosFailed), QStringLiteral("saved: ") + textKey);
}

void AddTaskPageController::endWithFailure()
{
    isButtonLoading = false;
    showAnimatedContainer(false);
}

void AddTaskPageController::showTaskEditedThrottled()
{
    const QDateTime now = Clock::instance().now();
    if (_nextEditedToastAt && now < *_nextEditedToastAt)
        return;
    _nextEditedToastAt = now.addMSecs(editedToastInterval.count());
    showAnimatedContainerWithText(translate(QStringLiteral("task_edited")));
}

// --- templates ---

QCoro::Task<bool> AddTaskPageController::ensurePrivateTechmap()
{
    if (!isTechmapNavigationMode())
        co_return true;
    if (!techmap)
        co_return false;
    if (!techmap->isPublished)
        co_return true;
    const auto alive = aliveGuard();
    const TechmapModel old = *techmap;
    auto copying = TemplateChange::copyMap(old);
    const auto copied = co_await std::move(copying);
    if (!alive() || !copied || copied->isFailure())
        co_return false;
    const TechmapModel copy = copied->value();
    if (copy.id == old.id)
        co_return true;
    const std::optional<QString> stageId = currentStageId();
    const TemplateChange::InCopy moved = TemplateChange::findInCopy(old, copy, stageId.value_or(QString()), prevStageId, taskCreate);
    followCopy(old, copy, moved);
    // An edited template that the copy does not hold is not changed in the published map.
    co_return !(taskCreate && taskCreate->id) || moved.taskTemplate.has_value();
}

std::optional<TemplateChange::Request> AddTaskPageController::templateChangeRequest() const
{
    const std::optional<QString> stageId = currentStageId();
    if (!taskCreate || !taskCreate->id || !stageId || stageId->isEmpty())
        return std::nullopt;
    return TemplateChange::Request{.techmap = techmap,
                                   .stageId = *stageId,
                                   .prevStageId = prevStageId,
                                   .edited = *taskCreate,
                                   .body = buildTaskTemplateUpsert(*stageId)};
}

void AddTaskPageController::followCopy(const TechmapModel &old, const TechmapModel &copy, const TemplateChange::InCopy &moved)
{
    techmap = copy;
    // Moving to the copy is no edit: it arms no autosave, and what was saved stays saved.
    const QScopedValueRollback following(_followingCopy, true);
    if (_snapshot.stageId)
        if (const std::optional<StageModel> saved = TemplateChange::stageInCopy(old, copy, *_snapshot.stageId))
            _snapshot.stageId = saved->id;
    if (moved.stage) {
        stage = *moved.stage;
        selectedStage = SimpleStage::fromStageModel(*moved.stage);
        prevStageId = moved.prevStageId;
    }
    if (taskCreate && moved.taskTemplate) {
        taskCreate->id = moved.taskTemplate->id;
        taskCreate->description = moved.taskTemplate->description;
        taskCreate->instruction = moved.taskTemplate->instruction;
    }
}

QStringList AddTaskPageController::listedTemplateIds(const QString &stageId) const
{
    QStringList ids;
    const auto addListed = [&ids, &stageId](const StageModel &listed) {
        if (listed.id == stageId)
            for (const TaskTemplateModel &each : listed.taskTemplates)
                ids.append(each.id);
    };
    if (stage)
        addListed(*stage);
    if (techmap)
        for (const StageModel &each : techmap->stages.value_or(QList<StageModel>()))
            addListed(each);
    return ids;
}

QCoro::Task<std::optional<QList<TaskTemplateImageModel>>> AddTaskPageController::uploadTemplatePhotos(TaskTemplateModel model, bool showEditedToast)
{
    const auto alive = aliveGuard();
    const QList<TaskPhoto> form = photos.value();
    const QStringList kept = TaskFormRules::keptUrlsOf(form);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(form);
    QStringList server;
    for (const TaskTemplateImageModel &image : model.images)
        server.append(image.originalUrl);
    if (model.id.isEmpty() || (files.isEmpty() && kept == server))
        co_return model.images;
    isPhotosUploading = !files.isEmpty();
    auto uploaded = co_await _templates.updateTemplateImages(model.id, kept, files);
    if (!alive())
        co_return std::nullopt;
    isPhotosUploading = false;
    if (uploaded.isFailure())
        co_return std::nullopt;
    photos = photosOf(uploaded.value());
    if (showEditedToast)
        showTaskEditedThrottled();
    co_return uploaded.value();
}

QCoro::Task<> AddTaskPageController::addNewTaskFromTechmap()
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const bool editable = co_await ensurePrivateTechmap();
    if (!alive())
        co_return;
    if (!editable) {
        endWithFailure();
        co_return;
    }
    if (description.value().trimmed().isEmpty()) {
        isButtonLoading = false;
        back(true);
        co_return;
    }
    const std::optional<QString> stageId = currentStageId();
    if (!stageId || stageId->isEmpty()) {
        endWithFailure();
        co_return;
    }
    TaskTemplateUpsert body = buildTaskTemplateUpsert(*stageId);
    // What the creation needs to end once the editor has closed meanwhile.
    const TaskTemplatesRepository templates = _templates;
    const std::function<void(const QVariantMap &)> onResult = _onResult;
    const QList<TaskPhoto> sentPhotos = photos.value();
    auto creating = createTemplateOnce(templates, std::move(body), techmap ? techmap->id : QString(), listedTemplateIds(*stageId));
    auto created = co_await std::move(creating);
    if (!alive()) {
        finishTemplateCreationAfterClose(created, templates, sentPhotos, *stageId, onResult);
        co_return;
    }
    if (created.isFailure()) {
        endWithFailure();
        co_return;
    }
    TaskTemplateModel model = created.value();
    const QList<TaskPhoto> form = photos.value();
    if (_sideSheet && hasLocalPhoto(form)) {
        const QVariantMap result = templateResult(QStringLiteral("create"), *stageId, model);
        emitResult(result);
        endWithSuccess(result, QStringLiteral("task_created"), false);
        launch(finishTemplatePhotosInBackground(_templates, model, form, *stageId, _onResult), QStringLiteral("template photos"));
        co_return;
    }
    const auto images = co_await uploadTemplatePhotos(model);
    if (!alive())
        co_return;
    if (images)
        model.images = *images;
    const QVariantMap result = templateResult(QStringLiteral("create"), *stageId, model);
    emitResult(result);
    endWithSuccess(result, QStringLiteral("task_created"), !images);
}

QCoro::Task<> AddTaskPageController::updateTaskFromTechmap()
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const bool editable = co_await ensurePrivateTechmap();
    if (!alive())
        co_return;
    const std::optional<QString> stageId = currentStageId();
    const std::optional<QString> templateId = taskCreate ? taskCreate->id : std::nullopt;
    if (editable && description.value().trimmed().isEmpty()) {
        isButtonLoading = false;
        back(true);
        co_return;
    }
    if (!editable || !stageId || stageId->isEmpty() || !templateId) {
        endWithFailure();
        co_return;
    }
    QString id = *templateId;
    TaskTemplateUpsert body = buildTaskTemplateUpsert(*stageId);
    auto saved = co_await _templates.updateTemplate(std::move(id), std::move(body));
    if (!alive())
        co_return;
    if (saved.isFailure()) {
        endWithFailure();
        co_return;
    }
    TaskTemplateModel model = saved.value();
    const auto images = co_await uploadTemplatePhotos(model);
    if (!alive())
        co_return;
    if (images)
        model.images = *images;
    QVariantMap result = templateResult(QStringLiteral("update"), *stageId, model);
    result.insert(QStringLiteral("prevStageId"), prevStageId.value_or(QString()));
    prevStageId = stageId;
    isButtonLoading = false;
    backWithResult(result);
    showTaskEditedThrottled();
    if (!images)
        launch(showFailureSoon(), QStringLiteral("template photos failed"));
}

QCoro::Task<> AddTaskPageController::deleteTask()
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const bool editable = co_await ensurePrivateTechmap();
    if (!alive())
        co_return;
    const std::optional<QString> stageId = currentStageId();
    const std::optional<QString> templateId = taskCreate ? taskCreate->id : std::nullopt;
    if (!editable || !stageId || stageId->isEmpty() || !templateId || templateId->isEmpty()) {
        endWithFailure();
        co_return;
    }
    QString id = *templateId;
    auto deleted = co_await _templates.deleteTemplate(std::move(id));
    if (!alive())
        co_return;
    isButtonLoading = false;
    if (deleted.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    backWithResult({{QStringLiteral("action"), QStringLiteral("delete")},
                    {QStringLiteral("stageId"), *stageId},
                    {QStringLiteral("taskId"), *templateId}});
    launch(showSavedThen(translate(QStringLiteral("task_deleted")), false), QStringLiteral("template deleted"));
}

// --- autosave ---

void AddTaskPageController::setupAutosave()
{
    _autosave = true;
    _lane = templateLane();
    _lane->watch(this, {.started = [this](const TemplateAutosave &sent) { autosaveStarted(sent); },
                        .answered = [this](const TemplateAutosave &sent, const TemplateAutosaveReply &reply, bool newerWaiting) {
                            autosaveAnswered(sent, reply, newerWaiting);
                        }});
    const auto changed = [this] { onAnyFieldChanged(); };
    _watchers.push_back(description.addNotifier(changed));
    _watchers.push_back(instruction.addNotifier(changed));
    _watchers.push_back(priority.addNotifier(changed));
    _watchers.push_back(selectedSection.addNotifier(changed));
    _watchers.push_back(selectedStage.addNotifier(changed));
    _watchers.push_back(schedule.addNotifier(changed));
    _watchers.push_back(photos.addNotifier(changed));
}

void AddTaskPageController::onAnyFieldChanged()
{
    if (_isInitializing || _followingCopy || !canTouchUi())
        return;
    queueAutosave();
}

std::shared_ptr<TemplateAutosaveLane> AddTaskPageController::templateLane() const
{
    auto make = [templates = _templates, onResult = _onResult] {
        TemplateAutosaveLane::Road road;
        road.send = [templates](TemplateAutosave edit) { return sendTemplateAutosave(templates, std::move(edit)); };
        road.stored = [](const TemplateAutosaveReply &reply) {
            return reply.outcome.kind == TemplateChange::Outcome::Kind::saved;
        };
        // The map editor takes every saved template, also after the sheet has gone.
        road.answered = [onResult](const TemplateAutosave &, const TemplateAutosaveReply &reply, bool) {
            if (reply.outcome.kind == TemplateChange::Outcome::Kind::saved && onResult)
                onResult(reply.outcome.updateResult());
        };
        // No header says "not saved" any more.
        road.unheard = [](const TemplateAutosave &, const TemplateAutosaveReply &reply, bool) {
            if (reply.outcome.kind != TemplateChange::Outcome::Kind::saved)
                showAnimatedContainer(false);
        };
        return TemplateAutosaveLane::create(autosaveDelay, std::move(road), QStringLiteral("template autosave"));
    };
    const QString key = QStringLiteral("template:") + (taskCreate ? taskCreate->id.value_or(QString()) : QString());
    if (const std::shared_ptr<SaveLanes> lanes = _given.saveLanes.lock())
        return lanes->lane<TemplateAutosaveLane>(key, make);
    return make();
}

std::optional<TemplateAutosave> AddTaskPageController::autosaveOfForm() const
{
    if (source != AddTaskSource::editFromTechmapPage || description.value().trimmed().isEmpty())
        return std::nullopt;
    std::optional<TemplateChange::Request> request = templateChangeRequest();
    if (!request)
        return std::nullopt;
    return TemplateAutosave{.request = std::move(*request), .form = snapshotOfForm(), .photos = photos.value()};
}

void AddTaskPageController::queueAutosave()
{
    if (!_lane)
        return;
    // Compared with what the backend holds once the save in flight is answered.
    std::optional<TemplateAutosave> edit = autosaveOfForm();
    if (!edit || edit->form == _formInFlight.value_or(_snapshot)) {
        _lane->discard();
        isAutosavePending = false;
        return;
    }
    _lane->edit(std::move(*edit));
    isAutosavePending = true;
}

void AddTaskPageController::autosaveStarted(const TemplateAutosave &sent)
{
    _formInFlight = sent.form;
    if (!canTouchUi())
        return;
    isAutosavePending = _lane && _lane->waitingEdit().has_value();
    hasSaveError = false;
    isSaving = true;
    isPhotosUploading = !TaskFormRules::newFilesOf(sent.photos).isEmpty();
}

void AddTaskPageController::autosaveAnswered(const TemplateAutosave &sent, const TemplateAutosaveReply &reply, bool newerWaiting)
{
    _formInFlight.reset();
    const TemplateChange::Outcome &outcome = reply.outcome;
    // Nothing changed in the form since it last matched the backend: a sheet opened again
    // while an earlier sheet's save of this template still ran, showing what the map editor
    // listed then.
    const bool untouched = snapshotOfForm() == _snapshot;
    // The first save of a published map's template made the copy: the editor works on it
    // from now on.
    const TechmapModel sentMap = sent.request.techmap.value_or(TechmapModel());
    const bool followsCopy = outcome.copy && techmap && techmap->id == sentMap.id;
    if (followsCopy)
        followCopy(sentMap, *outcome.copy, outcome.moved);
    // Such a form takes the texts the backend holds once the last edit waiting was answered
    // (taking them is no edit); until then it stays as it is.
    if (outcome.kind == TemplateChange::Outcome::Kind::saved && !(untouched && newerWaiting)) {
        if (untouched && outcome.saved) {
            const QScopedValueRollback taking(_isInitializing, true);
            description = outcome.saved->description;
            instruction = outcome.saved->instruction;
        }
        // The template now lives under the stage it was sent to (the copy's, after a copy).
        TaskFormSnapshot stored = sent.form;
        stored.stageId = outcome.stageId;
        _snapshot = stored;
        prevStageId = outcome.stageId;
    }
    // An edit waiting was made on the published map's ids: made again on the copy's.
    if (followsCopy && newerWaiting)
        queueAutosave();
    if (!canTouchUi())
        return;
    isPhotosUploading = false;
    isSaving = false;
    if (outcome.kind == TemplateChange::Outcome::Kind::saveFailed)
        hasSaveError = true;
    if (outcome.kind != TemplateChange::Outcome::Kind::saved)
        return;
    hasSaveError = false;
    if (reply.images) {
        // The sent photos become the stored images unless the photos changed since.
        if (samePhotos(photos.value(), sent.photos))
            photos = photosOf(*reply.images);
        showTaskEditedThrottled();
    }
    setSavedVisible();
}

void AddTaskPageController::setSavedVisible()
{
    _savedTimer.reset();
    if (!canTouchUi())
        return;
    hasSaveError = false;
    isSavedVisible = true;
    _savedTimer = Clock::instance().startSingleShot(savedVisibleFor, [this] {
        if (canTouchUi())
            isSavedVisible = false;
    });
}

void AddTaskPageController::retrySave()
{
    if (!canTouchUi() || !_lane || _lane->isSending() || snapshotOfForm() == _snapshot)
        return;
    std::optional<TemplateAutosave> edit = autosaveOfForm();
    if (!edit)
        return;
    hasSaveError = false;
    _lane->editNow(std::move(*edit));
}
