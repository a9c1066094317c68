/*
 * Runs the size step: it turns typed text into optional numbers, works out the area from length
 * and width, and stores the sizes through the autosaving base class. For each size it keeps the
 * text, the current value, the last saved value and a flag telling whether it was edited here. An
 * edit updates the text and value and schedules an autosave; before a save or a move the values
 * are copied into the draft. Stored records come back through the following hooks, which refresh
 * the saved values and clear the flags. Comparing current with saved values decides whether there
 * is anything to save.
 */
#include "wizard/size_fill_controller.h"

#include "analytics/analytics_events.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"
#include "wizard/wizard_hooks.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

const char *typedFieldWord(SizeFillController::Field field)
{
    switch (field) {
    case SizeFillController::Field::length: return "длина";
    case SizeFillController::Field::width: return "ширина";
    case SizeFillController::Field::height: return "высота";
    case SizeFillController::Field::area: return "площадь";
    }
    return "";
}

const char *focusMovedText(SizeFillController::Field field)
{
    switch (field) {
    case SizeFillController::Field::length: return "Действие: Механический переход на длину";
    case SizeFillController::Field::width: return "Действие: Механический переход на ширину";
    case SizeFillController::Field::height: return "Действие: Механический переход на высоту";
    case SizeFillController::Field::area: return "Действие: Механический переход на площадь";
    }
    return "";
}

// Area is answered after the switch, so the function returns a value on every path; valueOf and
// savedOf use the same shape.
std::optional<double> sizeFillStoredSize(SizeFillController::Field field, const GrowingAreaModel &stored)
{
    switch (field) {
    case SizeFillController::Field::length: return stored.length;
    case SizeFillController::Field::width: return stored.width;
    case SizeFillController::Field::height: return stored.height;
    case SizeFillController::Field::area: break;
    }
    return stored.area;
}

constexpr std::array sizeFillFields{SizeFillController::Field::length, SizeFillController::Field::width,
                                    SizeFillController::Field::height, SizeFillController::Field::area};

// Opened without a draft, the step edits the growing area on screen: the settings page's,
// else the one open on the inner page.
std::optional<GrowingAreaModel> editedGrowingArea()
{
    // Either hook may be unset, hence the checks before the calls. A settings hook that returns no
    // area falls through to the open one.
    const WizardHooks &hooks = WizardHooks::installed();
    if (hooks.settingsGrowingArea)
        if (std::optional<GrowingAreaModel> area = hooks.settingsGrowingArea())
            return area;
    return hooks.openGrowingArea ? hooks.openGrowingArea() : std::nullopt;
}

} // namespace

SizeFillController::SizeFillController(StepOptions options, QObject *parent)
    : AutosavingStepController(std::move(options),
                               SaveRules{.movesOnBeforeRecording = true, .passesThroughSavingWithoutId = true}, parent)
{
    // The text controllers get this object as parent, which ties their lifetime to it.
    for (auto &text : _texts)
        text = new TextEditingController(this);
}

SizeFillController::~SizeFillController() = default;

QString SizeFillController::numberText(double value)
{
    // Writes the shortest text that reads back as the same double, and gives whole numbers a
    // decimal part: 12 becomes "12.0", 12.5 stays "12.5". Text with an exponent, such as "1e+20",
    // and non-finite values get no suffix.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> SizeFillController::readNumber(const QString &text)
{
    QString normalised = text;
    // A decimal comma is accepted as well as a point: " 3,5 " reads as 3.5. Empty or non-numeric
    // text gives no value.
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = normalised.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void SizeFillController::onInit()
{
    const WizardArguments arguments = WizardArguments::current();
    // The first source found wins: the draft from the options, the draft from the route arguments,
    // a draft model, a growing area, and last the area on screen. Only the first two set _owner,
    // so only they get the sizes written back by syncDraftSizeFields.
    if (_options.draftArg)
        _owner = _options.draftArg;
    else if (arguments.draft)
        _owner = arguments.draft;
    if (_owner)
        draft = *_owner;
    else if (arguments.draftModel)
        draft = GrowingAreaDraftModel::fromModel(*arguments.draftModel);
    else if (arguments.growingArea)
        draft = GrowingAreaDraftModel::fromModel(*arguments.growingArea);
    else if (const std::optional<GrowingAreaModel> edited = editedGrowingArea())
        draft = GrowingAreaDraftModel::fromModel(*edited);
    navigationType = arguments.navigationType;
    GrowingAreaChanges::instance().rememberIfUnknown(draft.value());
    followLane();
    followPublished();
    // The setters run after the draft is chosen because they read their sizes from it. With
    // another navigation type these calls are skipped.
    if (navigationType == WarmhouseNavigation::fromInnerPage) {
        const GrowingAreaDraftModel &start = draft.value();
        setLength(start.length);
        setWidth(start.width);
        setHeight(start.height);
        setArea(start.area);
    }
    fieldShowsStored();
}

void SizeFillController::onClose()
{
    flushOnClose();
}

// Returns a reference, so callers both read and assign the field's value through it.
std::optional<double> &SizeFillController::valueOf(Field field)
{
    switch (field) {
    case Field::length: return lengthValue;
    case Field::width: return widthValue;
    case Field::height: return heightValue;
    case Field::area: break;
    }
    return areaValue;
}

std::optional<double> &SizeFillController::savedOf(Field field)
{
    switch (field) {
    case Field::length: return savedLength;
    case Field::width: return savedWidth;
    case Field::height: return savedHeight;
    case Field::area: break;
    }
    return savedArea;
}

void SizeFillController::setField(Field field, std::optional<double> value)
{
    // No value means "leave the field alone", not "clear it".
    if (!value)
        return;
    valueOf(field) = value;
    // Value and saved value are set together, so filling a field from the program does not count
    // as a change in isChange.
    savedOf(field) = value;
    textController(field).setText(numberText(*value));
}

void SizeFillController::setLength(std::optional<double> value) { setField(Field::length, value); }
void SizeFillController::setWidth(std::optional<double> value) { setField(Field::width, value); }
void SizeFillController::setHeight(std::optional<double> value) { setField(Field::height, value); }
void SizeFillController::setArea(std::optional<double> value) { setField(Field::area, value); }

// Shared by length and width, the two fields the area depends on. With length "4" and width "2,5"
// the values are 4 and 2.5, and the area text becomes "10.00".
void SizeFillController::onSideChanged(Field field, const QString &text)
{
    _typed[std::size_t(field)] = true;
    textController(field).setText(text);
    if (!text.isEmpty()) {
        valueOf(field) = readNumber(text);
        AnalyticsFillingSizeRepository::sendMechanicalFillingFieldEvent(QString::fromUtf8(typedFieldWord(field)));
    } else {
        valueOf(field) = std::nullopt;
    }
    const bool bothGiven = !textController(Field::length).text().isEmpty() && !textController(Field::width).text().isEmpty();
    if (bothGiven) {
        // Raised just before the call so that onAreaChanged does not report the computed area as
        // typed; onAreaChanged lowers it again.
        areaSetByProgram = true;
        const QString areaText = QString::number(lengthValue.value_or(0) * widthValue.value_or(0), 'f', 2);
        onAreaChanged(areaText);
        AnalyticsFillingSizeRepository::send(AnalyticsFillingSizeRepository::sendAutoFillingFieldEvent);
    } else {
        // With either side empty there is no product, so the area is emptied too.
        onAreaChanged(QString());
    }
    scheduleAutosave();
}

void SizeFillController::onLengthChanged(const QString &text) { onSideChanged(Field::length, text); }
void SizeFillController::onWidthChanged(const QString &text) { onSideChanged(Field::width, text); }

void SizeFillController::onHeightChanged(const QString &text)
{
    _typed[std::size_t(Field::height)] = true;
    textController(Field::height).setText(text);
    if (!text.isEmpty()) {
        AnalyticsFillingSizeRepository::sendMechanicalFillingFieldEvent(QString::fromUtf8(typedFieldWord(Field::height)));
        heightValue = readNumber(text);
    } else {
        heightValue = std::nullopt;
    }
    scheduleAutosave();
}

void SizeFillController::onAreaChanged(const QString &text)
{
    // Set for a computed area as well as a typed one, so stepFields sends the new area along with
    // the side that changed.
    _typed[std::size_t(Field::area)] = true;
    textController(Field::area).setText(text);
    if (!text.isEmpty()) {
        areaValue = readNumber(text);
        if (!areaSetByProgram)
            AnalyticsFillingSizeRepository::sendMechanicalFillingFieldEvent(QString::fromUtf8(typedFieldWord(Field::area)));
        areaSetByProgram = false;
    } else {
        areaValue = std::nullopt;
    }
    scheduleAutosave();
}

void SizeFillController::focusChanged(Field field, bool hasFocus)
{
    isKeyboardNextVisible = true;
    if (hasFocus) {
        _focused = field;
        // A focus change caused by the Next button is not reported as a manual one; the flag is
        // used up here, so it covers a single move.
        if (!focusMovedByNext)
            AnalyticsFillingSizeRepository::sendMechanicalChangeFieldEvent(QString::fromUtf8(focusMovedText(field)));
        focusMovedByNext = false;
    } else if (_focused == field) {
        // Clears the record only if it still names the field that lost focus. If the new field has
        // already reported its focus, its entry stays.
        _focused.reset();
    }
}

void SizeFillController::focusNextField()
{
    focusMovedByNext = true;
    AnalyticsFillingSizeRepository::send(AnalyticsFillingSizeRepository::sendNextButtonClickEvent);
    // Next works from the recorded field, so without one there is nowhere to move.
    if (!_focused)
        return;
    switch (*_focused) {
    case Field::length: emit focusRequested(Field::width); break;
    case Field::width: emit focusRequested(Field::height); break;
    case Field::height: emit focusRequested(Field::area); break;
    // Area is the last field: the empty request names no further field, and the step is submitted.
    case Field::area:
        emit focusRequested(std::nullopt);
        _focused.reset();
        AnalyticsFillingSizeRepository::send(AnalyticsFillingSizeRepository::sendNextButtonRegistrationClickEvent);
        trySubmit();
        break;
    }
}

void SizeFillController::trySubmit()
{
    isKeyboardNextVisible = false;
    warmhouseUpdateRequest();
}

void SizeFillController::syncDraftSizeFields()
{
    // The draft is changed through a copy and assigned once, so its observers see all four sizes
    // change together. The owner, when there is one, gets the same values.
    GrowingAreaDraftModel updated = draft.value();
    updated.length = lengthValue;
    updated.width = widthValue;
    updated.height = heightValue;
    updated.area = areaValue;
    if (_owner) {
        _owner->length = lengthValue;
        _owner->width = widthValue;
        _owner->height = heightValue;
        _owner->area = areaValue;
    }
    draft = updated;
}

void SizeFillController::warmhouseUpdateRequest()
{
    // Comes first so that both the patch and the next screen work from a draft with the current
    // sizes.
    syncDraftSizeFields();
    // A save is started only for changed sizes on a step opened from the inner page; otherwise the
    // step moves on at once.
    if (isChange() && navigationType == WarmhouseNavigation::fromInnerPage)
        launch(patchGrowingArea(false), QStringLiteral("save the sizes"));
    else
        moveToNext();
}

bool SizeFillController::isChange() const
{
    // These are optional values, so clearing a saved size counts as a change, while two empty ones
    // are equal.
    return areaValue != savedArea || heightValue != savedHeight || widthValue != savedWidth || lengthValue != savedLength;
}

bool SizeFillController::canAutosaveNow() const
{
    // A draft without an id is not autosaved, however much its sizes have changed.
    return draft.value().id.has_value() && isChange();
}

void SizeFillController::writeFieldIntoDraft()
{
    syncDraftSizeFields();
}

AutosavingStepController::FieldCopy SizeFillController::stepFields() const
{
    // Holds its own copy of the flags, so edits made after this call do not alter which fields it
    // copies. Fields not edited here keep the base's value: if only height was typed, length,
    // width and area stay as the base has them.
    return [typed = _typed](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) {
        const auto was = [&typed](Field field) { return typed[std::size_t(field)]; };
        if (was(Field::length))
            base.length = from.length;
        if (was(Field::width))
            base.width = from.width;
        if (was(Field::height))
            base.height = from.height;
        if (was(Field::area))
            base.area = from.area;
    };
}

// The draft stays as it was (it is not rebuilt from the stored record): the saved sizes
// are the ones just sent.
void SizeFillController::recordSaved(const GrowingAreaModel &, const GrowingAreaDraftModel &sent)
{
    // Taking the sizes from what was sent, not from the current values, keeps later typing visible
    // as a change: if 5 was sent and the field now holds 6, isChange stays true.
    savedArea = sent.area;
    savedHeight = sent.height;
    savedWidth = sent.width;
    savedLength = sent.length;
}

QString SizeFillController::storedText(Field field, const GrowingAreaModel &stored) const
{
    const std::optional<double> value = sizeFillStoredSize(field, stored);
    if (!value)
        return {};
    // Text that already means the stored number is kept as the user wrote it: "3,50" stays when
    // 3.5 is stored, while "4" would give "3.5". This spares the field a rewrite that changes only
    // its format.
    const QString shown = textController(field).text();
    return readNumber(shown) == value ? shown : numberText(*value);
}

QList<AutosavingStepController::FollowingField> SizeFillController::followingFields() const
{
    QList<FollowingField> fields;
    // Pairs each field's text controller with a function that gives its text for a stored record.
    // The functions refer to this object, so they must not outlive it.
    for (const Field field : sizeFillFields)
        fields.append({&textController(field), [this, field](const GrowingAreaModel &stored) { return storedText(field, stored); }});
    return fields;
}

// A field that shows the stored size holds it as its value and as the one saved; the draft
// carries them, so the next edit of another field sends them.
void SizeFillController::followedStored(const GrowingAreaModel &stored)
{
    for (const Field field : sizeFillFields) {
        // A field whose text differs from the stored size keeps its value and its edited flag, so
        // that edit can still be saved.
        if (textController(field).text() != storedText(field, stored))
            continue;
        valueOf(field) = sizeFillStoredSize(field, stored);
        savedOf(field) = sizeFillStoredSize(field, stored);
        // The field now matches the record, so stepFields stops copying it until it is edited
        // again.
        _typed[std::size_t(field)] = false;
    }
    syncDraftSizeFields();
}

void SizeFillController::moveOnAfterSave(const GrowingAreaModel &)
{
    moveToNext();
    showAnimatedContainer(true);
}

void SizeFillController::moveToNext()
{
    // When the step is meant to stay on its screen, no route is closed and the call has no effect.
    if (!stayHereInsteadOfNavigate())
        closeRoutesUntil(RouteName::radavivuvUettingsPage);
}
