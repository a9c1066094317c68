/*
 * Fetches the maps for the chosen variety and passes the picked one on with the rest of the flow's
 * arguments. onInit parses the arguments and starts the fetch; if they do not parse, neither
 * fetching nor opening a map does anything. Both delays are timers owned by the controller, and
 * onClose drops them because their callbacks capture this. The static companyOf and subtitle use
 * no controller state, so the map rows call them directly.
 */
#include "crop/application/techmap_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "crop/crop_log.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

namespace {

void navLog(const QString &text)
{
    qCDebug(lcCrop).noquote() << "[TM_NAV][select_techmap] " + text;
}

} // namespace

TechmapController::TechmapController(std::optional<QVariantMap> arguments, RetryOptions retryOptions)
    : _ctorArguments(std::move(arguments))
    , _retryOptions(retryOptions)
{
}

TechmapController::~TechmapController() = default;

void TechmapController::onInit()
{
    QVariantMap arguments;
    if (_ctorArguments) {
        arguments = *_ctorArguments;
    } else if (Navigator *navigator = Navigator::instance()) {
        arguments = navigator->arguments();
        navLog(QStringLiteral("onInit | route=") + navigator->currentRoute());
    }
    _arguments = CropFlowArguments::read(arguments, "TechmapController", true, true);
    if (!_arguments)
        return;
    // growingArea and variety are dereferenced unchecked here, so both must be present whenever
    // read returns a value.
    navLog(QStringLiteral("onInit parsed | growingAreaId=%1 | varietyId=%2 | sectionId=%3")
               .arg(_arguments->growingArea->id, _arguments->variety->id,
                    _arguments->section ? _arguments->section->id : QStringLiteral("null")));
    AnalyticsSelectTechmapRepository::send(AnalyticsSelectTechmapRepository::selectTechmapEventClear);
    // onInit is not a coroutine, so the fetch is launched and runs on after it returns.
    launch(fetchTechmaps(), QStringLiteral("techmap selection"));
}

void TechmapController::onClose()
{
    _settleTimer.reset();
    _requestTimer.reset();
}

std::optional<QString> TechmapController::getCompanyId()
{
    const CropHooks &hooks = CropHooks::installed();
    // A hook that is not installed and an empty id both end as an absent company, so an empty
    // string never goes into the request.
    const QString id = hooks.selectedCompanyId ? hooks.selectedCompanyId() : QString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QCoro::Task<> TechmapController::fetchTechmaps()
{
    if (!_arguments)
        co_return;
    const auto alive = aliveGuard();
    isLoading = true;
    const TechmapsRepository repository(TechmapsProvider(ApiClient::instance().httpClient(), _retryOptions));
    const VarietyModel chosen = variety();
    // An empty crop id is treated like a missing one, whereas the variety id is always passed.
    std::optional<QString> cropId = chosen.cropId && !chosen.cropId->isEmpty() ? chosen.cropId : std::nullopt;
    std::optional<QString> varietyId(chosen.id);
    auto fetching = repository.fetchTechmaps(getCompanyId(), std::move(cropId), std::move(varietyId));
    const auto result = co_await std::move(fetching);
    if (!alive())
        co_return;
    // A failure leaves the list as it was and still reaches the timer below, so the loading state
    // ends either way.
    if (result.isSuccess()) {
        // The list is set before the companies are preloaded, while isLoading stays true until the
        // preload is over and 200 ms more have passed.
        techmaps = result.value();
        const CropHooks &hooks = CropHooks::installed();
        if (hooks.preloadCompanies) {
            auto preloading = hooks.preloadCompanies(result.value());
            co_await std::move(preloading);
            if (!alive())
                co_return;
        }
    }
    // A timer the controller owns rather than an awaited sleep: closed before it fires, the
    // controller takes it along and nothing is left waiting.
    _settleTimer = Clock::instance().startSingleShot(loadingSettle, [this] { isLoading = false; });
}

void TechmapController::openTechmapDetails(const SimpleTechmapModel &map)
{
    if (!_arguments)
        return;
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    navLog(QStringLiteral("openTechmapDetails | selectedTechmapId=%1 | currentRoute=%2 | openSectionNameAfterStageSelection=%3")
               .arg(map.id, navigator->currentRoute(),
                    _arguments->openSectionNameAfterStageSelection ? QStringLiteral("true") : QStringLiteral("false")));
    // The whole flow travels on, with the map's id added; insert would replace an id already
    // stored under that key.
    QVariantMap next = _arguments->toMap();
    next.insert(QStringLiteral("techmapId"), map.id);
    navigator->toNamed(RouteName::chooseStepTechMapPage, next);
    navLog(QStringLiteral("navigation requested"));
}

void TechmapController::sendNewTechmapRequest()
{
    // Taps during the 2500 ms are ignored, so one overlay follows however often the button is
    // pressed.
    if (isRequestSending.value())
        return;
    isRequestSending = true;
    _requestTimer = Clock::instance().startSingleShot(requestBusyTime, [this] {
        isRequestSending = false;
        showAnimatedContainer(false);
    });
}

void TechmapController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

QString TechmapController::companyOf(const SimpleTechmapModel &map)
{
    // An empty id counts as absent: companyId "" with originalCompanyId "c7" gives "c7".
    if (map.companyId && !map.companyId->isEmpty())
        return *map.companyId;
    return map.originalCompanyId;
}

QString TechmapController::subtitle(bool lookupWaiting, const std::optional<CropCompany> &company, bool published)
{
    // The order of the checks matters: waiting hides everything, and a blank name gives the
    // private text even for a published map. With the name "Agro", a published map shows "Agro"
    // and an unpublished one "Agro, " followed by the private text.
    if (lookupWaiting)
        return {};
    const QString name = company ? company->name.trimmed() : QString();
    if (name.isEmpty())
        return translate(QStringLiteral("is_private"));
    if (published)
        return name;
    return name + QStringLiteral(", ") + translate(QStringLiteral("is_private"));
}
