#include "wizard/warmhouse_name_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"

#include <QPointer>

WarmhouseNameController::WarmhouseNameController(StepOptions options, QObject *parent)
    : AutosavingStepController(std::move(options), parent)
    , _nameText(new TextEditingController(this))
{
}

WarmhouseNameController::~WarmhouseNameController() = default;

void WarmhouseNameController::onInit()
{
    readStartArguments();
    lastSavedName = draft.value().name;
    _nameText->setText(draft.value().name.value_or(QString()));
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
    return !lastSavedName || _nameText->text() != *lastSavedName;
}

bool WarmhouseNameController::canAutosaveNow() const
{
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

QCoro::Task<> WarmhouseNameController::patchGrowingArea(bool isAutosave)
{
    if (!draft.value().id)
        co_return;
    QPointer guard(this);
    beginSave(isAutosave);
    const auto result = co_await sendUpdate();
    if (!guard)
        co_return;
    if (result.isSuccess()) {
        const GrowingAreaModel &stored = result.value();
        hydrateDraftFromGrowingArea(stored);
        lastSavedName = stored.name;
        if (isAutosave) {
            autosaveSucceeded();
        } else {
            moveNext();
            if (stayHereInsteadOfNavigate())
                showAnimatedContainer(true);
        }
    } else {
        reportSaveFailure(result.failure(), isAutosave, false);
    }
    finishSave();
}

QCoro::Task<> WarmhouseNameController::trySubmit()
{
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::name>(trimmedName()));
    if (isChanged() && navigationType == WarmhouseNavigation::fromInnerPage) {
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
        navigator->toNamed(QStringLiteral("/warmhouseLocation"), WizardArguments::of(draft.value(), navigationType));
}
