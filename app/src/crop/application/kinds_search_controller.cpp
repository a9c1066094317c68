/*
 * Searches varieties while the user types, loads further pages and hands the chosen variety to the
 * next step. Each text change cancels earlier work and starts a debounce timer; when it fires, the
 * search replaces the list, and loadMore later appends to it. After their awaits both coroutines
 * check that they are still current, by a generation number for the text and a flight number for
 * next pages. Separate repositories let either request be cancelled without the other.
 */
#include "crop/application/kinds_search_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/utils/routes/route_names.h"
#include "crop/crop_log.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

KindsSearchController::KindsSearchController(std::optional<QVariantMap> arguments, RetryOptions retryOptions)
    : _ctorArguments(std::move(arguments))
    , _searchRepository(VarietiesProvider(ApiClient::instance().httpClient(), retryOptions))
    , _moreRepository(VarietiesProvider(ApiClient::instance().httpClient(), retryOptions))
{
}

KindsSearchController::~KindsSearchController() = default;

void KindsSearchController::onInit()
{
    QVariantMap arguments;
    if (_ctorArguments)
        arguments = *_ctorArguments;
    else if (Navigator *navigator = Navigator::instance())
        arguments = navigator->arguments();
    // The growing area is required, the variety is not, since it is chosen on this page.
    _arguments = CropFlowArguments::read(arguments, "KindsSearchController", true, false);
    if (_arguments && _arguments->section)
        qCDebug(lcCrop).noquote() << "search: section " + _arguments->section->id;
    AnalyticsFillCropRepository::send(AnalyticsFillCropRepository::pageOpen);
}

void KindsSearchController::onReady()
{
    _focusTimer = Clock::instance().startSingleShot(focusDelay, [this] {
        if (!isClosed())
            emit focusRequested();
    });
}

void KindsSearchController::onClose()
{
    _debounceTimer.reset();
    _focusTimer.reset();
    // A search that resumes after closing finds another generation and drops its result.
    ++_generation;
    _searchRepository.cancelFetch();
    _moreRepository.cancelFetch();
}

void KindsSearchController::_cancelPrevious()
{
    _debounceTimer.reset();
    _searchRepository.cancelFetch();
    _cancelNextPage();
}

void KindsSearchController::_cancelNextPage()
{
    _moreRepository.cancelFetch();
    // A next page of the old list no longer holds the single flight, nor reaches the list.
    _isLoadingMore = false;
    // Suppose flight 3 is cancelled here and a new loadMore becomes flight 5: when 3 resumes late,
    // the mismatch keeps it from clearing the flag that 5 now holds.
    ++_moreFlight;
}

void KindsSearchController::onSearchChanged(const QString &text)
{
    searchText = text;
    _cancelPrevious();
    // The timer carries this number along: if one text got 5 and the next 6, a late result for 5
    // no longer matches and is dropped.
    const quint64 generation = ++_generation;
    if (text.size() < minimumLength) {
        isSearching = false;
        varieties = QList<VarietyModel>();
        return;
    }
    // Set before the delay, not when the request starts, so loadMore is already held back during
    // the debounce.
    isSearching = true;
    _debounceTimer = Clock::instance().startSingleShot(searchDebounce, [this, text, generation] {
        launch(_search(text, generation), QStringLiteral("variety search"));
    });
}

QCoro::Task<> KindsSearchController::_search(QString text, quint64 generation)
{
    const auto alive = aliveGuard();
    _searchRepository.cancelFetch();
    // The new query replaces the list a running next page would extend.
    _cancelNextPage();
    auto request = _searchRepository.getVarieties(text, 0);
    const auto result = co_await std::move(request);
    // The alive check must come first: the controller may be gone after the await, and reading
    // _generation would then touch a destroyed object.
    if (!alive() || generation != _generation)
        co_return;
    // A failed search keeps the earlier list and only ends the searching state.
    if (result.isSuccess()) {
        varieties = result.value();
    }
    isSearching = false;
}

QCoro::Task<> KindsSearchController::loadMore()
{
    const QString text = searchText.value();
    // There is no end of the list: after a short or empty page the next trigger asks again at
    // the new offset (the catalogue may have grown meanwhile).
    // While the text's first page waits or runs, the list shown is the old text's: its length
    // is no offset of the new one.
    if (_isLoadingMore || text.size() < minimumLength || isSearching.value())
        co_return;
    const auto alive = aliveGuard();
    _isLoadingMore = true;
    const quint64 generation = _generation;
    const quint64 flight = ++_moreFlight;
    // The offset is the number of varieties already held: with 20 in the list, the next request
    // starts at 20.
    const int offset = int(varieties.value().size());
    auto request = _moreRepository.getVarieties(text, offset);
    const auto result = co_await std::move(request);
    if (!alive())
        co_return;
    // A later flight owns the flag and the list.
    if (flight != _moreFlight)
        co_return;
    // Released before the outcome is checked, so a failed page can be asked for again by the next
    // trigger.
    _isLoadingMore = false;
    if (generation != _generation || !result.isSuccess())
        co_return;
    // Appending to a copy and assigning it once gives observers a single change with the complete
    // list.
    QList<VarietyModel> list = varieties.value();
    list.append(result.value());
    varieties = list;
}

void KindsSearchController::choose(const VarietyModel &variety)
{
    _cancelPrevious();
    // Together with the cancelling above, this keeps a search still under way from refilling the
    // list after the choice. Setting searchText directly also bypasses onSearchChanged, so the
    // title starts no search from here.
    ++_generation;
    _selectedVariety = variety;
    searchText = variety.title;
    isSearching = false;
    varieties = QList<VarietyModel>();
    isChosen = true;
    emit searchTextReplaced();
}

void KindsSearchController::onSubmitButtonClick()
{
    if (!isChosen.value() || !_selectedVariety || isNavigating.value())
        return;
    isNavigating = true;
    AnalyticsFillCropRepository::send(AnalyticsFillCropRepository::nextButtonClickEvent);
    _moveToTechmapSelection();
}

void KindsSearchController::_moveToTechmapSelection()
{
    isNavigating = false;
    if (!_arguments)
        return;
    CropFlowArguments next = *_arguments;
    // The variety goes into a copy, so the stored arguments stay as they were read and a later
    // choice starts from the same base.
    next.variety = _selectedVariety;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::selectTechMapPage, next.toMap());
}

void KindsSearchController::backFromSearch()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    if (backToMainMenuOnPop())
        navigator->offAllNamed(RouteName::mainMenuPage);
    else
        navigator->back();
}
