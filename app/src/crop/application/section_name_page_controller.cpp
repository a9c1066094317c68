/*
 * Reads the route arguments once, keeps the typed name and, on submit, creates a section, updates
 * the bound one or simply goes back. onInit settles what the later steps rely on: trySubmit
 * refuses to run until _started is set, and a bound _section selects update over create. Both
 * requests take the same path: isSaving goes up, the repository answers, the sectionSaved hook is
 * awaited if installed, isSaving drops and the navigator moves on. Both check the alive guard
 * after each await before touching a member, because the page may have closed in the meantime.
 */
#include "crop/application/section_name_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "crop/crop_hooks.h"
#include "crop/crop_log.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"
#include "platform/translations/translations.h"

namespace {

// A request that ended as "cancelled" stays silent; every other failure message brings up the
// overlay.
void showSectionFailure(const SectionFailure &failure)
{
    if (failure.message() != QStringLiteral("cancelled"))
        showAnimatedContainer(false);
}

} // namespace

SectionNamePageController::SectionNamePageController(std::optional<QVariantMap> arguments, RetryOptions retryOptions)
    : _ctorArguments(std::move(arguments))
    , _retryOptions(retryOptions)
    , _repository(SectionsProvider(ApiClient::instance().httpClient(), retryOptions))
{
}

void SectionNamePageController::onInit()
{
    QVariantMap arguments;
    // Constructor arguments win over the navigator's. With neither, the map stays empty and the
    // variety check below ends the set-up.
    if (_ctorArguments)
        arguments = *_ctorArguments;
    else if (Navigator *navigator = Navigator::instance())
        arguments = navigator->arguments();
    const RouteArgumentReader reader("SectionNamePageController", arguments);
    _section = reader.get<SectionModel>(QStringLiteral("section"));
    _growingArea = reader.get<GrowingAreaModel>(QStringLiteral("growingArea"));
    _stage = reader.get<StageModel>(QStringLiteral("stage"));
    _navigation = reader.get<WarmhouseNavigation>(QStringLiteral("navigationType")).value_or(WarmhouseNavigation::fromInnerPage);
    // Without an explicit mode the presence of a section decides. The value is only reported to
    // callers: trySubmit goes by _section itself.
    _sectionNavigation = reader.get<SectionNavigation>(QStringLiteral("sectionNavigation"))
                             .value_or(_section ? SectionNavigation::update : SectionNavigation::create);
    const std::optional<QString> initial = reader.get<QString>(QStringLiteral("initialSectionName"));
    _usePurpleSubmitButton = reader.get<bool>(QStringLiteral("usePurpleSubmitButton")).value_or(false);
    _returnToInnerPageAfterUpdate = reader.get<bool>(QStringLiteral("returnToInnerPageAfterUpdate")).value_or(false);
    const std::optional<VarietyModel> variety = reader.get<VarietyModel>(QStringLiteral("variety"));
    // A section alone is enough, as its own variety serves as the fallback. With neither, _started
    // stays false and trySubmit returns at once.
    if (!variety && !_section) {
        qCWarning(lcCrop) << "SectionNamePageController: variety is required for create flow";
        return;
    }
    // A variety passed in wins over the section's, so a change of crop shows up in hasChanges as a
    // different id.
    _variety = variety ? *variety : _section->variety;
    _started = true;
    QString proposed;
    // The first source present wins: the given name, the section's display name, the variety's
    // title. A given name that is blank still wins and leaves the field empty.
    if (initial)
        proposed = *initial;
    else if (_section)
        proposed = _section->displayName();
    else
        proposed = _variety.title.trimmed();
    // Stored trimmed because hasChanges compares it with the trimmed text; otherwise surrounding
    // blanks would count as an edit.
    _initialName = proposed.trimmed();
    setNameText(_initialName);
}

void SectionNamePageController::setNameText(const QString &text)
{
    nameText = text;
    // The field keeps the text exactly as typed and only the check trims: "  " blocks the submit,
    // while " A " allows it and is sent as "A".
    canSubmit = !text.trimmed().isEmpty();
}

QString SectionNamePageController::resolvedName() const
{
    const QString typed = nameText.value().trimmed();
    return typed.isEmpty() ? _variety.title.trimmed() : typed;
}

bool SectionNamePageController::hasChanges() const
{
    // Without a bound section there is nothing to compare with, so the page counts as changed.
    if (!_section)
        return true;
    if (nameText.value().trimmed() != _initialName)
        return true;
    if (_variety.id != _section->variety.id)
        return true;
    // An absent stage means "keep the current one" and is no change.
    return _stage && _stage->id != _section->stage.id;
}

QCoro::Task<> SectionNamePageController::trySubmit()
{
    // The isSaving check stops a second tap during a running request, which would otherwise send
    // the same create or update twice.
    if (!_started || isSaving.value() || !canSubmit.value())
        co_return;
    if (!_section) {
        co_await _createSection();
        co_return;
    }
    if (hasChanges()) {
        co_await _updateSectionName();
        co_return;
    }
    back();
}

QCoro::Task<> SectionNamePageController::_createSection()
{
    // The new section needs the ids of both, so nothing is sent when either is absent.
    if (!_stage || !_growingArea)
        co_return;
    const auto alive = aliveGuard();
    isSaving = true;
    CreateSectionModel body{.varietyId = _variety.id, .stageId = _stage->id, .growingAreaId = _growingArea->id,
                            .name = resolvedName(), .daytimeInterval = std::nullopt};
    auto creating = _repository.createSection(std::move(body));
    const auto result = co_await std::move(creating);
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        // From here the page is bound to the new section, so a later trySubmit can no longer
        // create a second one.
        _section = result.value();
        const CropHooks &hooks = CropHooks::installed();
        if (hooks.sectionSaved) {
            auto syncing = hooks.sectionSaved(result.value(), true);
            // isSaving stays true while the hook runs, so no submit gets in before the navigation
            // below.
            co_await std::move(syncing);
            if (!alive())
                co_return;
        }
        isSaving = false;
        _navigateAfterCreate();
        co_return;
    }
    showSectionFailure(result.failure());
    isSaving = false;
}

QCoro::Task<> SectionNamePageController::_updateSectionName()
{
    if (!_section)
        co_return;
    const auto alive = aliveGuard();
    isSaving = true;
    const SectionModel bound = *_section;
    // Values the page does not edit are carried over from the bound section: its growing area, its
    // daytime interval and, when no stage was given, its stage.
    CreateSectionModel body{.varietyId = _variety.id, .stageId = _stage ? _stage->id : bound.stage.id,
                            .growingAreaId = bound.growingAreaId, .name = resolvedName(),
                            .daytimeInterval = bound.daytimeInterval};
    const CancelToken token;
    auto updating = _repository.updateSection(bound.id, std::move(body), token);
    const auto result = co_await std::move(updating);
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        const SectionModel saved = result.value();
        _section = saved;
        // Later edits are now compared with the name the backend returned, not with the one the
        // page opened with.
        _initialName = saved.displayName();
        const CropHooks &hooks = CropHooks::installed();
        if (hooks.sectionSaved) {
            auto syncing = hooks.sectionSaved(saved, false);
            co_await std::move(syncing);
            if (!alive())
                co_return;
        }
        isSaving = false;
        _navigateAfterUpdate(saved);
        showAnimatedContainerWithText(translate(QStringLiteral("section_name_saved")));
        co_return;
    }
    showSectionFailure(result.failure());
    isSaving = false;
}

void SectionNamePageController::_navigateAfterCreate()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    if (_navigation == WarmhouseNavigation::registration) {
        // Pages are left until either name is reached, so the root ends the walk when the main
        // menu is not below this page.
        navigator->until([](const QString &name) { return name == RouteName::mainMenuPage || name == RouteName::root; });
        const CropHooks &hooks = CropHooks::installed();
        if (hooks.requestForNewWarmhouse)
            launch(hooks.requestForNewWarmhouse(), QStringLiteral("main menu reload after planting"));
        return;
    }
    navigator->until([](const QString &name) { return name == RouteName::innerPage; });
}

void SectionNamePageController::_navigateAfterUpdate(const SectionModel &saved)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // Going to the inner page may pass several pages and hands over no result; the other branch
    // closes just this page and gives the saved section to whoever opened it.
    if (_returnToInnerPageAfterUpdate)
        navigator->until([](const QString &name) { return name == RouteName::innerPage; });
    else
        navigator->closePage(RouteName::sectionNamePage, QVariant::fromValue(saved));
}

void SectionNamePageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
