/*
 * Carries a change of a map through its steps: a published map is first copied, the patch is sent
 * to the map that results, and an open editor takes the reply. The copy rule is a free coroutine
 * used with a context, while the use case classes wrap it and are held by the controller registry.
 * Editors and registry instances can go away during a request, so they are held by guarded
 * pointers and checked again after each wait. The last functions tie the registered instances to
 * the editor that is open now.
 */
#include "tech_maps/application/techmap_use_cases.h"

#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/tech_maps_log.h"

namespace {

using CopyFailureKind = TechmapFailureKind;

// Shared by two cases: a section reply that cannot be read, and a copy asked for with no company
// selected.
const TechmapFailure copyInvalidFormat(CopyFailureKind::invalidResponse, u"Неверный формат ответа от сервера");

TechmapFailure fromSectionFailure(const SectionFailure &failure)
{
    if (failure.kind() == SectionFailureKind::invalidResponse)
        return copyInvalidFormat;
    // A cancelled section request is told apart only by this exact message; with any other text it
    // would be reported as a server error.
    if (failure.message() == QStringLiteral("cancelled"))
        return TechmapFailure(CopyFailureKind::requestCancelled, TechmapFailure::requestCancelledText);
    return TechmapFailure(CopyFailureKind::serverError, failure.message());
}

// The section after a copy, brought up to date where the editor cannot do it (it is gone).
void syncSectionOutsideEditor(const SectionModel &section)
{
    // Each hook is optional and is tested before it is called, so an application that installs
    // none simply skips the step.
    const TechMapHooks &hooks = TechMapHooks::installed();
    if (hooks.syncInnerPageSection)
        hooks.syncInnerPageSection(section);
    if (hooks.syncTaskFiltersAfterSectionsChanged)
        hooks.syncTaskFiltersAfterSectionsChanged();
}

// After a section copy the backend may have given the section new tasks: the journal and
// the day list take a fresh list, or reload by themselves when there is none.
QCoro::Task<> reloadTasksAfterSectionCopy(TasksRepository tasks, QString growingAreaId)
{
    const TechMapHooks &hooks = TechMapHooks::installed();
    std::optional<QString> assignee;
    // The assignee is set only when both hooks are installed and the user is an employee;
    // otherwise the tasks are requested without one.
    if (hooks.isEmployee && hooks.isEmployee() && hooks.userId)
        assignee = hooks.userId();
    auto pending = tasks.getTasks(growingAreaId, assignee);
    const auto loaded = co_await std::move(pending);
    if (loaded.isSuccess()) {
        if (hooks.applyRefreshedTasks) {
            auto applying = hooks.applyRefreshedTasks(loaded.value());
            co_await std::move(applying);
        }
    } else if (hooks.restartTaskTracker) {
        // The failed load is not reported to the caller; restarting the tracker takes its place.
        auto restarting = hooks.restartTaskTracker();
        co_await std::move(restarting);
    }
}

bool isEditorOpen(const QPointer<ChooseStepController> &editor)
{
    // The pointer turns null when the controller is destroyed, but a closed controller may still
    // exist, so both conditions are needed.
    return editor && !editor->isClosed();
}

} // namespace

// The arguments are taken by value because the coroutine goes on using them after its waits, when
// the caller's own objects may be gone.
QCoro::Task<TechmapResult> copyTechmapIfPublished(TechmapCopyContext context, TechmapModel map,
                                                  std::optional<CancelToken> cancelToken)
{
    if (!map.isPublished)
        co_return Success<TechmapModel>{map};
    const TechMapHooks &hooks = TechMapHooks::installed();
    const QString companyId = hooks.selectedCompanyId ? hooks.selectedCompanyId() : QString();
    // Tested before the two kinds of copy part ways, so a section copy also needs a selected
    // company although its request does not carry the id.
    if (companyId.isEmpty()) {
        qCWarning(lcTechMaps) << "[TM_COPY] no selected company: the published map" << map.id << "is not copied";
        co_return Failure<TechmapFailure>{copyInvalidFormat};
    }

    // Only the section's own map is copied through the section: a map being chosen for it
    // (its map is changed) is another map, copied into the company.
    if (context.section && context.section->techmap.id == map.id) {
        auto copying = context.sections.copyTechmapFromSection(context.section->id, cancelToken);
        const auto copied = co_await std::move(copying);
        if (copied.isFailure())
            co_return Failure<TechmapFailure>{fromSectionFailure(copied.failure())};
        const SectionTechmapCopyResult result = copied.value();
        qCInfo(lcTechMaps) << "[TM_COPY] section copy" << map.id << "->" << result.techmap.id;
        // Asked only now, after the wait, because the editor may have closed while the copy was
        // being made.
        if (isEditorOpen(context.editor))
            context.editor->syncAfterSectionTechmapCopied(result.techmap, map, result.section);
        else
            syncSectionOutsideEditor(result.section);
        if (!isEditorOpen(context.editor) && context.sectionCopied)
            context.sectionCopied(result.section);
        // The caller gets the copy only once this reload has ended. Its outcome does not change
        // the result: a failed task load still leaves the copy a success.
        auto reloading = reloadTasksAfterSectionCopy(context.tasks, context.growingAreaId);
        co_await std::move(reloading);
        co_return Success<TechmapModel>{result.techmap};
    }

    auto copying = context.techmaps.copyTechmap(map.id, companyId, cancelToken);
    const auto copied = co_await std::move(copying);
    if (copied.isFailure())
        co_return copied;
    qCInfo(lcTechMaps) << "[TM_COPY] company copy" << map.id << "->" << copied.value().id;
    // No section is involved in this branch, so neither the section hooks nor the task reload run;
    // without an open editor the caller's result is the only notice of the copy.
    if (isEditorOpen(context.editor))
        context.editor->syncAfterTechmapCopied(copied.value(), map);
    co_return copied;
}

TechmapCopyIfPublishedUseCase::TechmapCopyIfPublishedUseCase(QPointer<ChooseStepController> editor,
                                                             TechmapsRepository techmaps, SectionsRepository sections)
    : _editor(std::move(editor))
    , _techmaps(std::move(techmaps))
    , _sections(std::move(sections))
{
}

QCoro::Task<TechmapResult> TechmapCopyIfPublishedUseCase::call(TechmapModel map, std::optional<CancelToken> cancelToken)
{
    // The open editor supplies its own context, while the path below has to build one.
    if (isEditorOpen(_editor)) {
        auto ensuring = _editor->ensureEditableTechmap(std::move(map), std::move(cancelToken));
        co_return co_await std::move(ensuring);
    }
    // With no section the rule can only take the company branch, so the empty task repository and
    // growing area id are never used.
    TechmapCopyContext context{.techmaps = _techmaps, .sections = _sections, .tasks = TasksRepository(),
                               .editor = nullptr, .section = std::nullopt, .growingAreaId = {}};
    auto copying = copyTechmapIfPublished(std::move(context), std::move(map), std::move(cancelToken));
    co_return co_await std::move(copying);
}

PatchTechmapUseCase::PatchTechmapUseCase(TechmapsRepository techmaps)
    : _techmaps(std::move(techmaps))
{
}

QCoro::Task<TechmapResult> PatchTechmapUseCase::call(std::optional<CancelToken> cancelToken, TechmapPatchModel patch,
                                                     QString techmapId)
{
    auto patching = _techmaps.patchTechmapDetails(techmapId, std::move(cancelToken), std::move(patch));
    co_return co_await std::move(patching);
}

SaveTechmapChangesUseCase::SaveTechmapChangesUseCase(QPointer<TechmapCopyIfPublishedUseCase> copy,
                                                     QPointer<PatchTechmapUseCase> patch,
                                                     QPointer<ChooseStepController> editor)
    : _copy(std::move(copy))
    , _patch(std::move(patch))
    , _editor(std::move(editor))
{
}

// Chains copy and patch, and returns the first failure or the saved map. Both outcomes of a
// missing step are reported as a cancelled request.
QCoro::Task<TechmapResult> SaveTechmapChangesUseCase::call(TechmapPatchModel patch, TechmapModel map,
                                                           std::optional<CancelToken> cancelToken, bool applyToEditor)
{
    // Nothing of this object is touched after the first wait: the registry may release it.
    const QPointer<PatchTechmapUseCase> patchStep = _patch;
    const QPointer<ChooseStepController> editor = _editor;
    if (!_copy || !patchStep)
        co_return Failure<TechmapFailure>{TechmapFailure(TechmapFailureKind::requestCancelled,
                                                         TechmapFailure::requestCancelledText)};
    // The token is copied here, not moved, because the patch below needs it too: one cancel covers
    // both requests.
    auto copying = _copy->call(std::move(map), cancelToken);
    const TechmapResult target = co_await std::move(copying);
    if (target.isFailure())
        co_return target;
    // The registry may have released the patch step during the copy, so the guarded pointer is
    // tested a second time.
    if (!patchStep)
        co_return Failure<TechmapFailure>{TechmapFailure(TechmapFailureKind::requestCancelled,
                                                         TechmapFailure::requestCancelledText)};
    // The patch goes to the id the copy step returned: if published map 7 was copied as 12, map 12
    // is patched; an unpublished map 7 comes back unchanged and is patched itself.
    auto patching = patchStep->call(std::move(cancelToken), std::move(patch), target.value().id);
    const TechmapResult saved = co_await std::move(patching);
    if (applyToEditor && saved.isSuccess() && isEditorOpen(editor)) {
        editor->applySavedTechmap(saved.value());
        editor->syncSectionLocallyAfterTechmapUpdated(saved.value());
    }
    co_return saved;
}

namespace {

// The instances whose editor is not `editor` go; the factories stay and build them anew.
template<typename UseCase>
void dropInstanceUnlessMadeFor(ControllerRegistry &registry, const ChooseStepController *editor)
{
    // Testing for a built instance first means the comparison never creates one. An instance whose
    // editor was destroyed reports null, so it is dropped once another editor is open and kept
    // while none is.
    if (registry.isCreated<UseCase>() && registry.find<UseCase>()->editor() != editor)
        registry.remove<UseCase>();
}

template<typename UseCase>
void dropInstanceMadeFor(ControllerRegistry &registry, const ChooseStepController *editor)
{
    if (registry.isCreated<UseCase>() && registry.find<UseCase>()->editor() == editor)
        registry.remove<UseCase>();
}

} // namespace

void ensureTechmapUseCases(ControllerRegistry &registry, const TechmapsRepository &techmaps,
                           const SectionsRepository &sections)
{
    const ChooseStepController *open = ChooseStepController::openIn(registry);
    // The save step holds a pointer to the copy step, so both are checked against the same editor;
    // dropping only the copy would leave the save step with a null pointer and its calls answered
    // as cancelled. The patch step knows no editor and can stay.
    dropInstanceUnlessMadeFor<SaveTechmapChangesUseCase>(registry, open);
    dropInstanceUnlessMadeFor<TechmapCopyIfPublishedUseCase>(registry, open);
    const LazyOptions recreatable{.recreatable = true};
    // The factories run after this function has returned, so they keep the registry's address and
    // must not be run once the registry is gone.
    ControllerRegistry *controllers = &registry;
    if (!registry.isRegistered<TechmapCopyIfPublishedUseCase>()) {
        registry.lazyPut<TechmapCopyIfPublishedUseCase>(
            [controllers, techmaps, sections] {
                // The open editor is looked up when the instance is built, not when the factory is
                // registered, which lets one factory serve successive editors.
                return std::make_unique<TechmapCopyIfPublishedUseCase>(ChooseStepController::openIn(*controllers), techmaps, sections);
            },
            recreatable);
    }
    if (!registry.isRegistered<PatchTechmapUseCase>()) {
        registry.lazyPut<PatchTechmapUseCase>([techmaps] { return std::make_unique<PatchTechmapUseCase>(techmaps); },
                                              recreatable);
    }
    if (!registry.isRegistered<SaveTechmapChangesUseCase>()) {
        registry.lazyPut<SaveTechmapChangesUseCase>(
            [controllers] {
                // Taking the two steps from the registry, instead of making private ones, is what
                // lets the save step share them with other callers.
                return std::make_unique<SaveTechmapChangesUseCase>(controllers->find<TechmapCopyIfPublishedUseCase>(),
                                                                   controllers->find<PatchTechmapUseCase>(),
                                                                   ChooseStepController::openIn(*controllers));
            },
            recreatable);
    }
}

void releaseTechmapUseCasesOf(ControllerRegistry &registry, const ChooseStepController *editor)
{
    // Instances made for a different editor are left alone, so a late close of an old editor does
    // not take away those of its successor.
    dropInstanceMadeFor<SaveTechmapChangesUseCase>(registry, editor);
    dropInstanceMadeFor<TechmapCopyIfPublishedUseCase>(registry, editor);
}
