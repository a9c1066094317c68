/*
 * Runs a form held as one text per field, with typed values beside it for the product type and the
 * two day counts. onInit() fills the form from the passed treatment and then takes a trimmed
 * snapshot, against which later edits are compared to set canSave. The pickers write the typed
 * value and the text together, since change detection reads the texts while the built treatment
 * takes those three from the typed values. Saving hands the built treatment to the navigator as
 * the result of going back.
 */
#include "tech_maps/application/ppp/ppp_detailed_page_controller.h"

#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The enum value is the index into _texts and into a snapshot, so the enum must stay gapless from
// 0 and match pppFormKeyCount: additionalNotes, the last of 14, is slot 13.
std::size_t slot(PppFormKey key)
{
    return static_cast<std::size_t>(key);
}

QString numberText(std::optional<int> value)
{
    // No value gives an empty text, which counts as unfilled, while 0 gives "0" and counts as
    // filled.
    return value ? QString::number(*value) : QString();
}

// Microseconds since the epoch, as decimal text. The clock reads milliseconds, so two
// treatments made within one millisecond still get ids of their own.
QString newTreatmentId()
{
    static qint64 last = 0;
    qint64 micros = Clock::instance().now().toMSecsSinceEpoch() * 1000;
    // A clock that stands still or is set back must not repeat an id: with last at 5000000, a
    // reading of 5000000 or less gives 5000001.
    if (micros <= last)
        micros = last + 1;
    last = micros;
    return QString::number(micros);
}

} // namespace

PppDetailedPageController::PppDetailedPageController(std::optional<QVariantMap> arguments)
    : _ctorArguments(std::move(arguments))
{
}

void PppDetailedPageController::onInit()
{
    QVariantMap arguments;
    if (_ctorArguments)
        arguments = *_ctorArguments;
    else if (Navigator *navigator = Navigator::instance())
        arguments = navigator->arguments();
    const RouteArgumentReader reader("PppDetailedPageController", arguments);
    _stageId = reader.get<QString>(QStringLiteral("stageId")).value_or(QString());
    _edited = reader.get<PppTreatment>(QStringLiteral("ppp"));
    if (_edited) {
        const PppTreatment &t = *_edited;
        selectedProductType = t.productType;
        waitingDays = t.waitingDays;
        entryInterval = t.entryInterval;
        _texts[slot(PppFormKey::harmfulObject)] = t.harmfulObject.trimmed();
        _texts[slot(PppFormKey::product)] = t.product.trimmed();
        _texts[slot(PppFormKey::productType)] = t.productType ? PppProductType::title(*t.productType) : QString();
        _texts[slot(PppFormKey::activeIngredient)] = t.activeIngredient.trimmed();
        _texts[slot(PppFormKey::waitingDays)] = numberText(t.waitingDays);
        _texts[slot(PppFormKey::entryInterval)] = numberText(t.entryInterval);
        _texts[slot(PppFormKey::additionalNotes)] = t.additionalNotes.trimmed();
    }
    // Taken after the fill, so a reopened treatment starts as unchanged and the call below leaves
    // canSave false.
    _initial = _snapshot();
    _initializing = false;
    _onAnyFieldChanged();
}

QString PppDetailedPageController::text(PppFormKey key) const
{
    return _texts[slot(key)].value();
}

const QProperty<QString> &PppDetailedPageController::textProperty(PppFormKey key) const
{
    return _texts[slot(key)];
}

void PppDetailedPageController::setText(PppFormKey key, const QString &text)
{
    _texts[slot(key)] = text;
    _onAnyFieldChanged();
}

void PppDetailedPageController::chooseProductType(PppProductTypeId id)
{
    if (isClosed())
        return;
    isProductTypePickerOpen = false;
    selectedProductType = id;
    // The title goes in as text so that the snapshot sees the choice; buildTreatment() reads the
    // id set above.
    _texts[slot(PppFormKey::productType)] = PppProductType::title(id);
    _onAnyFieldChanged();
}

void PppDetailedPageController::chooseWaitingDays(int days)
{
    if (isClosed())
        return;
    isWaitingDaysPickerOpen = false;
    waitingDays = days;
    _texts[slot(PppFormKey::waitingDays)] = QString::number(days);
    _onAnyFieldChanged();
}

void PppDetailedPageController::chooseEntryInterval(int days)
{
    if (isClosed())
        return;
    isEntryIntervalPickerOpen = false;
    entryInterval = days;
    _texts[slot(PppFormKey::entryInterval)] = QString::number(days);
    _onAnyFieldChanged();
}

int PppDetailedPageController::productTypeStartRow() const
{
    // Without a choice indexOf() gives -1, which is lifted to the first row.
    return std::max(0, PppProductType::indexOf(selectedProductType.value()));
}

int PppDetailedPageController::dayStartRow(std::optional<int> value, int count)
{
    // With a count of 15, the value 15 gives row 14, while 0, 16 or no value gives row 0.
    return value && *value >= 1 && *value <= count ? *value - 1 : 0;
}

PppDetailedPageController::Snapshot PppDetailedPageController::_snapshot() const
{
    Snapshot snapshot;
    // Trimming here means that blanks added around a text are no change.
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        snapshot[i] = _texts[i].value().trimmed();
    return snapshot;
}

bool PppDetailedPageController::hasAnyFilled() const
{
    const Snapshot now = _snapshot();
    return std::any_of(now.begin(), now.end(), [](const QString &text) { return !text.isEmpty(); });
}

bool PppDetailedPageController::hasChanges() const
{
    return _snapshot() != _initial;
}

void PppDetailedPageController::_onAnyFieldChanged()
{
    if (_initializing || isClosed())
        return;
    // Both are needed: a form cleared of everything differs from its start but still cannot be
    // saved.
    canSave = hasAnyFilled() && hasChanges();
}

PppTreatment PppDetailedPageController::buildTreatment() const
{
    PppTreatment treatment;
    // An edited treatment keeps its id; without one, each call makes a new id, so two builds of
    // the same new form differ.
    treatment.id = _edited && !_edited->id.isEmpty()
                       ? _edited->id
                       : newTreatmentId();
    treatment.harmfulObject = text(PppFormKey::harmfulObject).trimmed();
    treatment.productType = selectedProductType.value();
    treatment.product = text(PppFormKey::product).trimmed();
    treatment.activeIngredient = text(PppFormKey::activeIngredient).trimmed();
    treatment.additionalNotes = text(PppFormKey::additionalNotes).trimmed();
    treatment.waitingDays = waitingDays.value();
    treatment.entryInterval = entryInterval.value();
    return treatment;
}

void PppDetailedPageController::onSaveTap()
{
    if (!hasAnyFilled())
        return;
    Navigator *navigator = Navigator::instance();
    if (!hasChanges()) {
        if (navigator)
            navigator->back();
        return;
    }
    if (isSaving.value())
        return;
    isSaving = true;
    // The build runs synchronously, so isSaving is true only during it and is reset before the
    // page goes back.
    const PppTreatment treatment = buildTreatment();
    isSaving = false;
    if (navigator)
        navigator->back(QVariant::fromValue(treatment));
}

bool PppDetailedPageController::toggleObjectAndProduct()
{
    isObjectAndProductExpanded = !isObjectAndProductExpanded.value();
    return isObjectAndProductExpanded.value();
}

bool PppDetailedPageController::toggleSafety()
{
    isSafetyExpanded = !isSafetyExpanded.value();
    return isSafetyExpanded.value();
}

bool PppDetailedPageController::toggleAdditional()
{
    isAdditionalExpanded = !isAdditionalExpanded.value();
    return isAdditionalExpanded.value();
}

void PppDetailedPageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
