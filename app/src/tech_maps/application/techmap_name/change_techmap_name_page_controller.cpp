/*
 * Renames one techmap: keeps the typed name and its validity, sends the change and closes the page
 * with the saved map as its result. onInit() has to run first, as it finds the map and fills in
 * the name; without a map a save does nothing. onSaveTap() suspends while the request runs, and
 * isBusy turns away a second save meanwhile.
 */
#include "tech_maps/application/techmap_name/change_techmap_name_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/tech_maps_log.h"

ChangeTechmapNamePageController::ChangeTechmapNamePageController(std::optional<TechmapModel> techmap, RetryOptions retryOptions)
    : _techmap(std::move(techmap))
    , _retryOptions(retryOptions)
{
}

void ChangeTechmapNamePageController::onInit()
{
    if (!_techmap && Navigator::instance()) {
        const QVariant argument = Navigator::instance()->arguments().value(QStringLiteral("techmap"));
        // An argument of another type leaves the map absent, and init then ends without filling in
        // a name.
        if (argument.metaType() == QMetaType::fromType<TechmapModel>())
            _techmap = argument.value<TechmapModel>();
    }
    if (!_techmap)
        return;
    HttpClient &client = ApiClient::instance().httpClient();
    ensureTechmapUseCases(ControllerRegistry::instance(), TechmapsRepository(TechmapsProvider(client, _retryOptions)),
                          SectionsRepository(SectionsProvider(client, _retryOptions)));
    _initialName = _techmap->name.trimmed();
    nameText = _techmap->name;
    isNameValid = !_initialName.isEmpty();
}

void ChangeTechmapNamePageController::setNameText(const QString &text)
{
    nameText = text;
    isNameValid = !text.trimmed().isEmpty();
}

QCoro::Task<> ChangeTechmapNamePageController::onSaveTap()
{
    const QString name = nameText.value().trimmed();
    if (!_techmap || name.isEmpty() || isBusy.value())
        co_return;
    // Both sides are trimmed, so adding spaces around the name counts as no change and sends
    // nothing.
    if (name == _initialName) {
        back();
        co_return;
    }
    const auto alive = aliveGuard();
    isBusy = true;
    ControllerRegistry &registry = ControllerRegistry::instance();
    HttpClient &client = ApiClient::instance().httpClient();
    // Has to come before find() below, whose result is used at once.
    ensureTechmapUseCases(registry, TechmapsRepository(TechmapsProvider(client, _retryOptions)),
                          SectionsRepository(SectionsProvider(client, _retryOptions)));
    TechmapPatchModel patch = TechmapPatchModel::fullFrom(*_techmap, name);
    // This copy lives in the coroutine's frame, so it outlasts the controller if that goes away
    // during the wait.
    const TechmapModel map = *_techmap;
    auto saving = registry.find<SaveTechmapChangesUseCase>()->call(std::move(patch), map);
    const TechmapResult saved = co_await std::move(saving);
    // The controller may be gone after the wait, so no member may be touched before this check.
    if (!alive())
        co_return;
    isBusy = false;
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << "[TM_NAME] not renamed:" << saved.failure().message();
        // A cancelled request is logged but shows no error; after any failure the page stays open
        // with the typed text.
        if (saved.failure().kind() != TechmapFailureKind::requestCancelled)
            showAnimatedContainer(false);
        co_return;
    }
    _techmap = saved.value();
    // With the saved name as the new baseline, another tap on the same text goes back instead of
    // sending again.
    _initialName = saved.value().name.trimmed();
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::changeTechmapNamePage, QVariant::fromValue(saved.value()));
    showAnimatedContainerWithText(translate(QStringLiteral("techmap_name_changed")));
}

void ChangeTechmapNamePageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
