/*
 * Edits the yield forecast's minimum and maximum and the yield unit of a map, and saves them
 * either through a debounced lane or on an explicit save() that closes the page. The setters store
 * the raw text and count a revision; _values() parses it, and hasChanges() compares the result
 * with the map in the shared state. Both ways of saving end in sendKindSigns(), which replaces
 * that map on success, so the next comparison and the next patch start from what was stored last.
 * onInit() must have found a map first: without one there is no state, and edits start no save.
 */
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "platform/async/save_lane.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/tech_maps_log.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

struct KindSignsEdit {
    YieldForecastPatch forecast;
    QString unitId;
};

// The map as last saved, shared with the saves of the editor's lane (they may outlive it).
struct KindSignsSaveState {
    TechmapModel techmap;
    RetryOptions retry;
};

using KindSignsLane = SaveLane<KindSignsEdit, TechmapResult>;

namespace {

constexpr auto kindSignsTag = "[TM_KIND] ";

// Builds the patch from the map in the state at the time of sending, so a save that follows
// another starts from the reply of the one before. A failure leaves that map as it was, and
// hasChanges() goes on reporting the unsaved values.
QCoro::Task<TechmapResult> sendKindSigns(std::shared_ptr<KindSignsSaveState> state, KindSignsEdit edit,
                                         std::optional<CancelToken> token)
{
    HttpClient &client = ApiClient::instance().httpClient();
    ControllerRegistry &registry = ControllerRegistry::instance();
    ensureTechmapUseCases(registry, TechmapsRepository(TechmapsProvider(client, state->retry)),
                          SectionsRepository(SectionsProvider(client, state->retry)));
    TechmapPatchModel patch = TechmapPatchModel::fullFrom(state->techmap, std::nullopt, edit.forecast, edit.unitId);
    const TechmapModel map = state->techmap;
    auto saving = registry.find<SaveTechmapChangesUseCase>()->call(std::move(patch), map, std::move(token));
    TechmapResult saved = co_await std::move(saving);
    if (saved.isSuccess())
        state->techmap = saved.value();
    else
        qCWarning(lcTechMaps).noquote() << kindSignsTag << "not saved:" << saved.failure().message();
    co_return saved;
}

} // namespace

ChangeKindSignsPageController::ChangeKindSignsPageController(std::optional<TechmapModel> techmap, bool autoSave,
                                                             RetryOptions retryOptions)
    : _ctorTechmap(std::move(techmap))
    , _autoSave(autoSave)
    , _retryOptions(retryOptions)
{
}

ChangeKindSignsPageController::~ChangeKindSignsPageController() = default;

void ChangeKindSignsPageController::onInit()
{
    std::optional<TechmapModel> map = _ctorTechmap;
    if (!map) {
        const QVariantMap arguments = Navigator::instance() ? Navigator::instance()->arguments() : QVariantMap();
        const QVariant mapArgument = arguments.value(QStringLiteral("techmap"));
        if (mapArgument.metaType() == QMetaType::fromType<TechmapModel>())
            map = mapArgument.value<TechmapModel>();
        if (arguments.value(QStringLiteral("autoSave")).toBool())
            _autoSave = true;
    }
    if (!map) {
        qCWarning(lcTechMaps).noquote() << kindSignsTag << "ChangeKindSignsPageController: ожидается techmap";
        return;
    }
    _state = std::make_shared<KindSignsSaveState>();
    _state->techmap = *map;
    _state->retry = _retryOptions;
    _fillFrom(*map);
    if (!_autoSave)
        return;
    KindSignsLane::Road road;
    // Captures the state and not the controller, so a save that outlives the page still has its
    // map and retry options.
    road.send = [state = _state](KindSignsEdit edit) { return sendKindSigns(state, std::move(edit), std::nullopt); };
    road.stored = [](const TechmapResult &saved) { return saved.isSuccess(); };
    _lane = KindSignsLane::create(autosaveDebounce, std::move(road), QStringLiteral("kind signs autosave"));
    _lane->watch(this, {.started = [this](const KindSignsEdit &) {
                            // The revision is noted when a save starts: sent at 3 and typed on to
                            // 4, the reply finds 4 against 3 and leaves the fields alone.
                            _revisionInFlight = _editRevision;
                            isSaving = true;
                            isErrorVisible = false;
                        },
                        .answered = [this](const KindSignsEdit &, const TechmapResult &saved, bool) { _autosaveAnswered(saved); }});
}

void ChangeKindSignsPageController::onClose()
{
    _savedTimer.reset();
    // The edit still waiting (or typed while a save ran) is sent now, after a save that runs.
    if (_lane) {
        _lane->handOver();
        _lane.reset();
    }
}

const TechmapModel &ChangeKindSignsPageController::techmap() const
{
    static const TechmapModel none;
    // The method returns a reference, so without a state it needs an object that outlives the
    // call.
    return _state ? _state->techmap : none;
}

QString ChangeKindSignsPageController::formatNullableDouble(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return {};
    // The shortest form that reads back as the same number: 12 gives "12" and becomes "12.0", 1.5
    // stays as it is, and an exponent form such as "1e+20" gets no ".0", which would break it.
    QString text = QString::number(*value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> ChangeKindSignsPageController::parseNullableDouble(const QString &text)
{
    return StageLimitForm::parseInput(text);
}

QString ChangeKindSignsPageController::filterInput(const QString &previous, const QString &typed)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^0-9.]"));
    const auto keep = [](const QString &text) {
        QString kept = text;
        // A decimal comma is the point, as the reader takes it: "1,5" is 1.5, never 15.
        kept.replace(u',', u'.');
        return kept.remove(notAllowed);
    };
    const QString kept = keep(typed);
    // With "1.5" in the field, a typed "1.5," turns into "1.5." with two points, and the field
    // stays at "1.5".
    if (kept.count(u'.') > 1)
        return previous;
    // A letter or a sign dropped from a pasted "1e309" or "-2" would leave another number.
    const auto decimalCharacter = [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u','; };
    if (filterDropsPartOfANumber(previous, typed, decimalCharacter))
        return previous;
    return kept;
}

ChangeKindSignsPageController::Values ChangeKindSignsPageController::_values() const
{
    return {parseNullableDouble(minText.value()), parseNullableDouble(maxText.value()), unit.value()};
}

// Compares parsed values, not texts, so typing that leaves the number the same is no change. A
// text that does not parse counts as no value here, which is why the save paths check
// hasUnreadableNumber() first: a lone "." over an empty stored minimum would look unchanged.
bool ChangeKindSignsPageController::hasChanges() const
{
    if (!_state)
        return false;
    const TechmapModel &map = _state->techmap;
    const Values stored{map.yieldForecast ? map.yieldForecast->min : std::nullopt,
                        map.yieldForecast ? map.yieldForecast->max : std::nullopt,
                        YieldUnitX::fromId(map.yieldMeasure.value_or(QString()))};
    return !(_values() == stored);
}

void ChangeKindSignsPageController::_fillFrom(const TechmapModel &map)
{
    // Setter calls that come back while the fields are filled are ignored by _onEdited(), so
    // showing a stored map does not count as an edit.
    _filling = true;
    minText = formatNullableDouble(map.yieldForecast ? map.yieldForecast->min : std::nullopt);
    maxText = formatNullableDouble(map.yieldForecast ? map.yieldForecast->max : std::nullopt);
    unit = YieldUnitX::fromId(map.yieldMeasure.value_or(QString()));
    _filling = false;
}

void ChangeKindSignsPageController::setMinText(const QString &text)
{
    if (minText.value() == text)
        return;
    minText = text;
    _onEdited();
}

void ChangeKindSignsPageController::setMaxText(const QString &text)
{
    if (maxText.value() == text)
        return;
    maxText = text;
    _onEdited();
}

void ChangeKindSignsPageController::setUnit(YieldUnit value)
{
    isUnitPickerOpen = false;
    if (unit.value() == value)
        return;
    unit = value;
    _onEdited();
}

void ChangeKindSignsPageController::_onEdited()
{
    if (_filling || isClosed() || !_state)
        return;
    ++_editRevision;
    isErrorVisible = false;
    if (_lane)
        _queueAutosave();
}

bool ChangeKindSignsPageController::hasUnreadableNumber() const
{
    // An empty or blank field is fine and means no value; only text that is there and does not
    // parse counts.
    const auto unreadable = [](const QString &text) { return !text.trimmed().isEmpty() && !parseNullableDouble(text); };
    return unreadable(minText.value()) || unreadable(maxText.value());
}

KindSignsEdit ChangeKindSignsPageController::_edit() const
{
    const Values values = _values();
    return KindSignsEdit{{values.min, values.max}, YieldUnitX::id(values.unit)};
}

void ChangeKindSignsPageController::_queueAutosave()
{
    // A field holding no number yet (a lone ".") is not sent as "no value": nothing is saved
    // until it reads as a number or is emptied.
    if (hasUnreadableNumber()) {
        // Drops an edit still waiting, which would store a value the field no longer shows.
        _lane->discard();
        isErrorVisible = true;
        return;
    }
    // While a save runs the map it stores is not known yet: the form goes after it.
    if (!_lane->isSending() && !hasChanges()) {
        // Typed and taken back: with 5 stored, a waiting 6 must not go out once the field reads 5
        // again.
        _lane->discard();
        return;
    }
    _lane->edit(_edit());
}

// Shared ending of both ways of saving: true only when the map was stored. A cancelled request
// ends quietly, while other failures raise the error flag and the failure overlay.
bool ChangeKindSignsPageController::_tookReply(const TechmapResult &saved)
{
    isSaving = false;
    if (saved.isSuccess())
        return true;
    if (saved.failure().kind() != TechmapFailureKind::requestCancelled) {
        isErrorVisible = true;
        showAnimatedContainer(false);
    }
    return false;
}

void ChangeKindSignsPageController::_autosaveAnswered(const TechmapResult &saved)
{
    if (!_tookReply(saved))
        return;
    // Typed after the request left: the fields stay the grower's and go in the next save.
    if (_editRevision == _revisionInFlight)
        _fillFrom(saved.value());
    isSavedVisible = true;
    _savedTimer = Clock::instance().startSingleShot(savedStatusDuration, [this] { isSavedVisible = false; });
}

QCoro::Task<> ChangeKindSignsPageController::_saveAndClose()
{
    const auto alive = aliveGuard();
    isSaving = true;
    isErrorVisible = false;
    auto sending = sendKindSigns(_state, _edit(), std::nullopt);
    const TechmapResult saved = co_await std::move(sending);
    // The alive check stands first because _tookReply() already writes members; after a failure
    // the page stays open with the typed values.
    if (!alive() || !_tookReply(saved))
        co_return;
    _fillFrom(saved.value());
    // sendKindSigns() has already put the stored map into the state, so this closes with the new
    // one as the result.
    _close();
    showAnimatedContainerWithText(translate(QStringLiteral("kind_sign_changed")));
}

QCoro::Task<> ChangeKindSignsPageController::save()
{
    if (!_state || isSaving.value())
        co_return;
    isErrorVisible = false;
    if (hasUnreadableNumber()) {
        isErrorVisible = true;
        co_return;
    }
    if (!hasChanges()) {
        back();
        co_return;
    }
    auto saving = _saveAndClose();
    co_await std::move(saving);
}

// Hands the current form, not the edit that failed, to the lane again. Does nothing in explicit
// mode, which has no lane, while a save runs, or when the form equals the stored map again.
void ChangeKindSignsPageController::retrySave()
{
    if (!_state || isClosed() || !_lane || _lane->isSending())
        return;
    if (hasUnreadableNumber()) {
        isErrorVisible = true;
        return;
    }
    if (hasChanges())
        _lane->editNow(_edit());
}

void ChangeKindSignsPageController::back()
{
    _close();
}

void ChangeKindSignsPageController::_close()
{
    if (isClosed())
        return;
    emit closeRequested();
    // In autosave mode the editor may sit in a side sheet, which is then asked to close; otherwise
    // the page closes with the map in the state as its result.
    if (_autoSave && openSideSheet(sheetId)) {
        requestSideSheetClose(sheetId);
        return;
    }
    // Also after a save, with a notice of an earlier try over the page by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::changeKindSignsPage, _state ? QVariant::fromValue(_state->techmap) : QVariant());
}
