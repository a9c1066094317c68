/*
 * Runs the location step, where a text field, the selected point, the map centre and the draft
 * must agree. The text leads: syncFieldState parses it into the selection and the validity flags,
 * and saving parses it again. A map pick writes back into the text. Without a stored location the
 * map is centred on the device, which in the create flow may also fill the empty field. trySubmit
 * then brings the point into the draft and either saves it or opens the next page.
 */
#include "wizard/warmhouse_location_controller.h"

#include "common/pop_ups/location_permission.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "wizard/location_text.h"
#include "wizard/location_video_guide_dialog.h"
#include "wizard/wizard_log.h"

#include <QPointer>


// Compares the doubles exactly. That suits the test for defaultMapCenter, which is assigned
// unchanged, but two nearly equal points count as different.
bool sameLocation(const GrowingAreaLocation &a, const GrowingAreaLocation &b)
{
    return a.lat == b.lat && a.lon == b.lon;
}

namespace {

// The position log names a rough area only: the exact point of a grower's farm is
// personal data.
QString roughly(const std::optional<GeoPoint> &point)
{
    if (!point)
        return QStringLiteral("null, null");
    // One decimal of latitude is about 11 km: 48.8584 is logged as ~48.9.
    return QStringLiteral("~%1, ~%2").arg(point->latitude, 0, 'f', 1).arg(point->longitude, 0, 'f', 1);
}

// Logs one answer of a position request ("<name>=" and the rough point, or
// "<failureName> timeout: " / "<failureName> error: " and the error); true when it holds a
// position.
bool logReply(const PositionReply &reply, const char *name, const char *failureName)
{
    if (reply.outcome == PositionReply::Outcome::position) {
        qCInfo(lcWizard).noquote() << QStringLiteral("[geo] %1=").arg(QLatin1String(name)) + roughly(reply.point);
        return true;
    }
    const QLatin1String what(reply.outcome == PositionReply::Outcome::timeout ? "timeout: " : "error: ");
    qCInfo(lcWizard).noquote() << QStringLiteral("[geo] %1 %2").arg(QLatin1String(failureName), what) << reply.error;
    return false;
}

GrowingAreaLocation toLocation(GeoPoint point)
{
    return {point.latitude, point.longitude};
}

// Covers both kinds of refusal; any other status lets the position search go on.
bool isDenied(PermissionStatus status)
{
    return status == PermissionStatus::denied || status == PermissionStatus::permanentlyDenied;
}

} // namespace

WarmhouseLocationController::WarmhouseLocationController(StepOptions options, QObject *parent)
    : AutosavingStepController(std::move(options), SaveRules{}, parent)
    , _locationText(new TextEditingController(this))
{
}

WarmhouseLocationController::~WarmhouseLocationController() = default;

void WarmhouseLocationController::onInit()
{
    if (!readStartArguments()) {
        // Both openers always pass one; without it the page stays unusable.
        qCCritical(lcWizard) << "WarmhouseLocationController: draft is null (not provided in args/draftArg)";
        // canSubmit and trySubmit both check this flag, and returning here also leaves the text
        // field unconnected, so typing schedules no autosave.
        _hasDraft = false;
        return;
    }

    if (const auto location = draft.value().location) {
        selectedLocation = location;
        // The field gets this same text, so isChanged is false at the start.
        lastSavedText = LocationText::format(*location);
        mapCenter = *location;
        _locationText->setText(lastSavedText);
    } else {
        lastSavedText.clear();
        _locationText->setText(QString());
        launch(initDefaultCenterFast(), QStringLiteral("centre the map on the device"));
    }
    fieldShowsStored();
    // Connected after the field has been filled, so the opening text does not schedule an
    // autosave.
    connect(_locationText, &TextEditingController::textChanged, this, &WarmhouseLocationController::syncEnable);
    // Not an edit: a dialog opened again must not replace (or drop) a point still waiting on
    // the lane with the one it opened with.
    syncFieldState();
}

void WarmhouseLocationController::onClose()
{
    flushOnClose();
    disconnect(_locationText, nullptr, this, nullptr);
}

// Tries the sources in turn and takes the first that answers: last known position, position
// stream, current position. A disabled service, a refused permission or no answer at all leads to
// the default centre. After each await the guard is checked before any member is touched, because
// the step may be gone by then.
QCoro::Task<> WarmhouseLocationController::initDefaultCenterFast()
{
    const auto alive = aliveGuard();
    DevicePosition &position = DevicePosition::instance();
    const auto useDefault = [this] { mapCenter = defaultMapCenter; };
    const auto useFound = [this](GeoPoint point) {
        mapCenter = toLocation(point);
        prefillCreateLocationIfNeeded(toLocation(point));
    };
    try {
        const bool enabled = co_await position.isLocationServiceEnabled();
        if (!alive())
            co_return;
        if (!enabled) {
            qCInfo(lcWizard).noquote() << "[geo] service disabled";
            useDefault();
            co_return;
        }
        PermissionStatus permission = co_await Permissions::instance().status(PermissionKind::location);
        if (!alive())
            co_return;
        qCInfo(lcWizard).noquote() << "[geo] permission(check)=" << int(permission);
        // Only a plain refusal is asked about again; permanentlyDenied goes straight to the
        // default centre.
        if (permission == PermissionStatus::denied) {
            permission = co_await Permissions::instance().request(PermissionKind::location);
            if (!alive())
                co_return;
            qCInfo(lcWizard).noquote() << "[geo] permission(request)=" << int(permission);
        }
        if (isDenied(permission)) {
            useDefault();
            co_return;
        }
        // Has its own try so that a failing last known position is only logged and the stream is
        // still asked; the outer catch would end the search.
        try {
            const auto last = co_await position.lastKnownPosition();
            if (!alive())
                co_return;
            qCInfo(lcWizard).noquote() << "[geo] lastKnown=" + roughly(last);
            if (last) {
                useFound(*last);
                co_return;
            }
        } catch (const std::exception &error) {
            qCInfo(lcWizard).noquote() << "[geo] lastKnown error (ignored): " << error.what();
        }
        const PositionReply streamed = co_await position.firstStreamPosition(startPositionTimeout);
        if (!alive())
            co_return;
        if (logReply(streamed, "streamPosition", "stream")) {
            useFound(streamed.point);
            co_return;
        }
        const PositionReply current = co_await position.currentPosition(startPositionTimeout);
        if (!alive())
            co_return;
        if (logReply(current, "currentPosition", "currentPosition")) {
            useFound(current.point);
            co_return;
        }
        useDefault();
    } catch (const std::exception &error) {
        // The exception may also arrive after the step is gone, so the guard comes before
        // useDefault here too.
        if (!alive())
            co_return;
        qCWarning(lcWizard).noquote() << "[geo] fatal error: " << error.what();
        useDefault();
    }
}

void WarmhouseLocationController::prefillCreateLocationIfNeeded(GrowingAreaLocation location)
{
    // The position can arrive long after the page opened, so a point picked or a text typed
    // meanwhile, even an unreadable one, is kept. Outside the create flow the field is not filled
    // in for the user.
    if (!isCreateFlow() || selectedLocation.value() || !_locationText->text().trimmed().isEmpty())
        return;
    selectedLocation = location;
    _locationText->setText(LocationText::format(location));
    isLocationValid = true;
}

// The path for edits: it refreshes the state and then schedules the autosave, whereas onInit calls
// syncFieldState alone.
void WarmhouseLocationController::syncEnable()
{
    syncFieldState();
    scheduleAutosave();
}

void WarmhouseLocationController::syncFieldState()
{
    // A new text lifts the mark of an earlier refused input.
    isLocationInputRefused = false;
    const LocationText::Parsed parsed = LocationText::parse(_locationText->text());
    isLocationValid = parsed.location.has_value();
    isLocationOutOfRange = parsed.outOfRange;
    if (parsed.location) {
        const auto selected = selectedLocation.value();
        // Text that reads as the point already selected leaves the selection and the map centre
        // alone.
        if (!selected || !sameLocation(*selected, *parsed.location)) {
            selectedLocation = parsed.location;
            mapCenter = *parsed.location;
        }
    } else if (_locationText->text().trimmed().isEmpty()) {
        // Only an empty field drops the selection. A half-typed, unreadable text keeps the last
        // readable point, while isLocationValid is already false.
        selectedLocation = std::nullopt;
    }
}

bool WarmhouseLocationController::isChanged() const
{
    // Compares texts, not points: the same point written in another form counts as a change,
    // spaces at the ends do not.
    return _locationText->text().trimmed() != lastSavedText.trimmed();
}

bool WarmhouseLocationController::canSubmit() const
{
    if (!_hasDraft)
        return false;
    // The create flow may submit an empty or unreadable field, because trySubmit then supplies a
    // point itself.
    return isCreateFlow() || isLocationValid.value();
}

double WarmhouseLocationController::preferredMapZoom() const
{
    if (hasSelectedLocation())
        return pointZoom;
    // A centre other than the default comes from a found or given point, so it is shown close up
    // even with nothing selected.
    return sameLocation(mapCenter.value(), defaultMapCenter) ? overviewZoom : pointZoom;
}

bool WarmhouseLocationController::canAutosaveNow() const
{
    // A draft without an id has no stored record to update, so a new area is not autosaved here.
    return isLocationValid.value() && isChanged() && draft.value().id.has_value();
}

void WarmhouseLocationController::writeFieldIntoDraft()
{
    // Parsed afresh instead of taking selectedLocation, which may still hold an earlier point
    // while the text is unreadable.
    const auto location = LocationText::parse(_locationText->text()).location;
    if (!location)
        return;
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::location>(location));
    selectedLocation = location;
    mapCenter = *location;
}

AutosavingStepController::FieldCopy WarmhouseLocationController::stepFields() const
{
    // Copies the location alone, so the other fields of base keep their values.
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.location = from.location; };
}

void WarmhouseLocationController::setLocationFromMap(GrowingAreaLocation point)
{
    // Set before the text, so that when the text change runs syncFieldState, a text that reads
    // back as this point finds it already selected.
    selectedLocation = point;
    mapCenter = point;
    _locationText->setText(LocationText::format(point));
    isLocationValid = true;
}

QString WarmhouseLocationController::storedFieldText(const GrowingAreaModel &stored)
{
    return stored.location ? LocationText::format(*stored.location) : QString();
}

void WarmhouseLocationController::recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &)
{
    hydrateDraftFromGrowingArea(stored);
    // Taken from the stored record rather than from the field, so text typed while the save was
    // running still counts as changed.
    lastSavedText = storedFieldText(stored);
}

void WarmhouseLocationController::moveOnAfterSave(const GrowingAreaModel &stored)
{
    moveToNext(stored);
}

// In the create flow an unreadable field is first filled by applyCreateFallbackLocation, which may
// also stop the submit. From the inner page a changed text is patched and an unchanged one goes
// straight to the sizes. The remaining case opens the day and night page with the draft.
QCoro::Task<> WarmhouseLocationController::trySubmit()
{
    if (!_hasDraft)
        co_return;
    const auto alive = aliveGuard();
    auto parsed = LocationText::parse(_locationText->text()).location;
    if (isCreateFlow() && !parsed) {
        const bool goOn = co_await applyCreateFallbackLocation();
        if (!alive() || !goOn)
            co_return;
        // Read back from the field, which the fallback has just filled, so the point used is the
        // one the user sees.
        parsed = LocationText::parse(_locationText->text()).location;
    }
    // Done before the branches below, as the pages they open are given the draft.
    applyLocation(parsed);
    if (navigationType == WarmhouseNavigation::fromInnerPage) {
        if (isChanged())
            co_await patchGrowingArea(false);
        else
            moveToNextFromInnerPage();
        co_return;
    }
    moveToDayNightForCreate();
}

void WarmhouseLocationController::applyLocation(const std::optional<GrowingAreaLocation> &location)
{
    // Without a location the selection is cleared, but the draft and the map centre keep their
    // last point.
    if (location)
        draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::location>(location));
    selectedLocation = location;
    if (location)
        mapCenter = *location;
}

// Chooses a point for an empty or unreadable field and returns whether the submit may go on. A map
// centre other than the default is taken as it is; otherwise the device is asked, and
// fallbackLocation is the last resort.
QCoro::Task<bool> WarmhouseLocationController::applyCreateFallbackLocation()
{
    const auto alive = aliveGuard();
    GrowingAreaLocation chosen = mapCenter.value();
    bool goOn = true;
    if (sameLocation(chosen, defaultMapCenter)) {
        const auto found = co_await tryGetCurrentUserLocation();
        // After this await the members below may no longer exist, so false is returned before the
        // draft is touched.
        if (!alive())
            co_return false;
        if (found) {
            chosen = *found;
        } else {
            chosen = fallbackLocation;
            // The fixed point is still put into the field, but the submit stops there. The user
            // can see and correct it, and the next submit finds a filled field.
            goOn = false;
        }
    }
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::location>(chosen));
    selectedLocation = chosen;
    mapCenter = chosen;
    _locationText->setText(LocationText::format(chosen));
    isLocationValid = true;
    co_return goOn;
}

// Asks in the same order as initDefaultCenterFast but waits with fallbackPositionTimeout. Each
// refusal, timeout or exception ends as nullopt, so the caller needs no error handling.
QCoro::Task<std::optional<GrowingAreaLocation>> WarmhouseLocationController::tryGetCurrentUserLocation()
{
    DevicePosition &position = DevicePosition::instance();
    try {
        if (const bool enabled = co_await position.isLocationServiceEnabled(); !enabled)
            co_return std::nullopt;
        PermissionStatus permission = co_await Permissions::instance().status(PermissionKind::location);
        if (permission == PermissionStatus::denied)
            permission = co_await Permissions::instance().request(PermissionKind::location);
        if (isDenied(permission))
            co_return std::nullopt;
        // No inner try here: an exception from the last known position ends the search without
        // asking the stream.
        if (const auto last = co_await position.lastKnownPosition())
            co_return toLocation(*last);
        const PositionReply streamed = co_await position.firstStreamPosition(fallbackPositionTimeout);
        if (streamed.outcome == PositionReply::Outcome::position)
            co_return toLocation(streamed.point);
        const PositionReply current = co_await position.currentPosition(fallbackPositionTimeout);
        if (current.outcome == PositionReply::Outcome::position)
            co_return toLocation(current.point);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

void WarmhouseLocationController::moveToDayNightForCreate()
{
    Navigator *navigator = Navigator::instance();
    if (stayHereInsteadOfNavigate() || !navigator)
        return;
    // The next page gets its own copy of the draft, so edits there do not change this step's.
    const DayNightArguments arguments{.draft = std::make_shared<GrowingAreaDraftModel>(draft.value()),
                                      .navigationType = navigationType,
                                      .sectionNavigation = SectionNavigation::create,
                                      .createGrowingAreaMode = true};
    navigator->toNamed(RouteName::dayNightPage, arguments.toMap());
}

// For an unchanged location: nothing was saved, so the sizes page starts from the draft, while
// moveToNext builds its arguments from the record just stored.
void WarmhouseLocationController::moveToNextFromInnerPage()
{
    Navigator *navigator = Navigator::instance();
    if (stayHereInsteadOfNavigate() || !navigator)
        return;
    navigator->toNamed(RouteName::fillSizes, WizardArguments::of(draft.value(), navigationType));
}

void WarmhouseLocationController::moveToNext(const GrowingAreaModel &stored)
{
    Navigator *navigator = Navigator::instance();
    if (stayHereInsteadOfNavigate() || !navigator)
        return;
    navigator->toNamed(RouteName::fillSizes,
                       WizardArguments::of(GrowingAreaDraftModel::fromModel(stored), navigationType));
}

void WarmhouseLocationController::showVideoGuide()
{
    LocationVideoGuideDialog::show(QString::fromLatin1(videoGuideAsset));
}
