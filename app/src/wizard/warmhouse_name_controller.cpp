/*
 * Feeds the wizard's name field into the shared draft and decides when that name is stored and
 * when the location step opens. Opening fills the field from the draft; each edit then refreshes
 * validity and schedules an autosave, while Next writes the trimmed name into the draft and either
 * patches the growing area or moves on. The base class calls back through the overrides here for
 * what to save and what follows.
 */
#include "wizard/warmhouse_name_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/navigation/navigator.h"

WarmhouseNameController::WarmhouseNameController(StepOptions options, QObject *parent)
    // The name step reports every failure, a cancelled request included.
    : AutosavingStepController(std::move(options), SaveRules{.ignoresCancelled = false}, parent)
    , _nameText(new TextEditingController(this))
{
}

WarmhouseNameController::~WarmhouseNameController() = default;

void WarmhouseNameController::onInit()
{
    readStartArguments();
    lastSavedName = draft.value().name;
    _nameText->setText(draft.value().name.value_or(QString()));
    fieldShowsStored();
    // Connected after the field is filled, so the opening text schedules no autosave; validity is
    // therefore set by hand below.
    connect(_nameText, &TextEditingController::textChanged, this, &WarmhouseNameController::onNameChanged);
    isNameValid = !trimmedName().isEmpty();
}

void WarmhouseNameController::onClose()
{
    flushOnClose();
    disconnect(_nameText, nullptr, this, nullptr);
}

QString WarmhouseNameController::trimmedName() const
{
    return _nameText->text().trimmed();
}

void WarmhouseNameController::onNameChanged()
{
    isNameValid = !trimmedName().isEmpty();
    scheduleAutosave();
}

bool WarmhouseNameController::isChanged() const
{
    // With no stored name even an empty field counts as changed. "Farm " differs from a stored
    // "Farm", though only "Farm" reaches the draft.
    return !lastSavedName || _nameText->text() != *lastSavedName;
}

bool WarmhouseNameController::canAutosaveNow() const
{
    // Without an id there is no stored growing area to patch.
    return isNameValid.value() && isChanged() && draft.value().id.has_value();
}

void WarmhouseNameController::writeFieldIntoDraft()
{
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::name>(trimmedName()));
}

AutosavingStepController::FieldCopy WarmhouseNameController::stepFields() const
{
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.name = from.name; };
}

void WarmhouseNameController::recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &)
{
    hydrateDraftFromGrowingArea(stored);
    lastSavedName = stored.name;
}

void WarmhouseNameController::moveOnAfterSave(const GrowingAreaModel &)
{
    moveNext();
    // When the step stays here, moveNext does nothing and this shows instead.
    if (stayHereInsteadOfNavigate())
        showAnimatedContainer(true);
}

QCoro::Task<> WarmhouseNameController::trySubmit()
{
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::name>(trimmedName()));
    if (isChanged() && navigationType == WarmhouseNavigation::fromInnerPage) {
        // A draft without an id has nothing to patch, so it only travels on.
        if (!draft.value().id)
            moveNext();
        else
            co_await patchGrowingArea(false);
        co_return;
    }
    moveNext();
}

void WarmhouseNameController::moveNext()
{
    if (!stayHereInsteadOfNavigate())
        toLocationPage();
}

void WarmhouseNameController::toLocationPage()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::warmhouseLocation, WizardArguments::of(draft.value(), navigationType));
}
