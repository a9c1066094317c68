/*
 * Shows one climate indicator of a zone with its day and night targets, the switch for automatic
 * targets and the way to the plan dialog. Edits and focus changes in either field redraw the
 * errors and then try to hand both targets to the owner; the owner's answer returns through
 * setInputs(), which refills the fields only if the model differs. The two directions share
 * _lastSignature, the field texts last synced or handed on, which keeps the owner's echo from
 * being sent back as an edit. The layout is chosen once, in the constructor.
 */
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/dialogs/climate_targets_dialog.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QColor cardErrorRed(0xFFFF5A5Au);

} // namespace

ClimateIndicatorPlaceholderCard::ClimateIndicatorPlaceholderCard(ClimatePageController &controller,
                                                                 InnerGrowingAreaPageController &inner,
                                                                 ClimateIndicatorCardInputs inputs, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _inputs(std::move(inputs))
{
    // Unit, maximum and layout are fixed from the inputs given here. A later setInputs() does not
    // rebuild them, so a card for another type or compactness has to be a new one.
    const AutomationZoneIndicatorType type = _inputs.type;
    const bool compact = _inputs.isCompact;
    const QString unit = ClimateFormat::unit(type);
    const double maxValue = ClimateFormat::maxTargetValue(type);
    const int fieldWidth = compact ? 110 : 100;

    // The hint lambda copies both keys because it runs long after this constructor has returned.
    // Field and title start without a parent and are adopted by the ClimateTitledField.
    const auto fieldFor = [&](const QString &key, const QString &hintKey, bool withHint) {
        auto *field = new ClimateNumberField(unit, maxValue, fieldWidth);
        QWidget *title = climateTitleRow(translate(key), 14, 300,
                                         withHint ? std::function<void()>([this, key, hintKey] { _showHint(key, hintKey); })
                                                  : std::function<void()>());
        return new ClimateTitledField(title, field);
    };
    _day = fieldFor(QStringLiteral("day"), QStringLiteral("climate_target_values_description_2"), true);
    _night = fieldFor(QStringLiteral("night"), QStringLiteral("climate_target_values_description_3"), true);

    _switch = new CustomSwitch(false, {}, this);
    // The click has already flipped the switch. Without a handler, or while an update is running,
    // it is flipped back so that it keeps showing the model's state.
    connect(_switch, &QAbstractButton::clicked, this, [this](bool on) {
        if (_inputs.onTargetDetectionChanged && !_inputs.isUpdating)
            _inputs.onTargetDetectionChanged(on);
        else
            _switch->setChecked(!on);
    });
    _changePlan = new ChangePlanButton([this] { showChangePlanDialog(); }, compact, this);
    _description = new StyledLabel(QString(), KitText::style(KitColors::black, 14, 300), this);
    _description->setWordWrap(true);
    // Created without a parent and adopted by climateTitleRow() below. That must happen before
    // _renderStates() shows it, since a visible widget without a parent would open as its own
    // window.
    _autoField = climateAutoFieldMark();
    _emptyHint = new ClimateWarning(translate(QStringLiteral("set_climate_targets_here_or_in_techmap")), false, this);

    // At a width of 900 a card that is not compact gets a 16 px title and a 16 px targets heading;
    // at 1200 they are 20 and 18.
    const bool midWidth = CustomSizeSelection::isMoreThen550(this) && CustomSizeSelection::getWidth(this) <= 1080;
    auto *title = new StyledLabel(ClimateFormat::indicatorTitle(type),
                                  KitText::style(KitColors::black, compact ? 18 : (midWidth ? 16 : 20), 400), this);
    title->setWordWrap(true);
    auto *switchRow = new QWidget(this);
    auto *switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(12);
    switchLayout->addWidget(_switch, 0, Qt::AlignTop);
    auto *switchText = new StyledLabel(translate(QStringLiteral("auto_fill_climate_params_from_techmaps_and_stages")),
                                       KitText::style(KitColors::black, 14, 300), switchRow);
    switchText->setWordWrap(true);
    switchLayout->addWidget(switchText, 1);
    QWidget *targetsTitle = climateTitleRow(translate(QStringLiteral("target_values")), compact ? 16 : (midWidth ? 16 : 18),
                                            400,
                                            [this] {
                                                _showHint(QStringLiteral("target_values"),
                                                          QStringLiteral("climate_target_values_description_1"));
                                            },
                                            _autoField);

    if (compact) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(title);
        column->addWidget(_description);
        column->addWidget(_changePlan, 0, Qt::AlignLeft);
        column->addWidget(switchRow);
        column->addWidget(targetsTitle);
        auto *fields = new QHBoxLayout;
        fields->setSpacing(12);
        fields->addWidget(_day);
        fields->addWidget(_night);
        fields->addStretch(1);
        column->addLayout(fields);
        // One error line under both fields.
        _nightOnlyError = new StyledLabel(QString(), KitText::style(cardErrorRed, 12, 300), this);
        _nightOnlyError->setWordWrap(true);
        column->addWidget(_nightOnlyError);
        column->addWidget(_emptyHint);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *left = new QWidget(this);
        // The columns share the width 11 to 9 until this cap: of 600 px the left would get 330,
        // but it stops at 294 and the right takes the rest.
        left->setMaximumWidth(294);
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        leftColumn->setSpacing(0);
        leftColumn->addWidget(title);
        leftColumn->addSpacing(12);
        leftColumn->addWidget(_description);
        leftColumn->addSpacing(8);
        leftColumn->addWidget(_changePlan, 0, Qt::AlignLeft);
        leftColumn->addSpacing(24);
        leftColumn->addWidget(switchRow);
        leftColumn->addStretch(1);
        row->addWidget(left, 11);
        row->addSpacing(CustomSizeSelection::isMoreOrEqualsThen1024(this) ? 80 : 20);
        auto *right = new QWidget(this);
        auto *rightColumn = new QVBoxLayout(right);
        rightColumn->setContentsMargins(0, 0, 0, 0);
        rightColumn->setSpacing(12);
        rightColumn->addWidget(targetsTitle);
        rightColumn->addWidget(_day);
        rightColumn->addWidget(_night);
        rightColumn->addWidget(_emptyHint);
        rightColumn->addStretch(1);
        row->addWidget(right, 9);
    }

    // Both fields are wired alike because the pair is checked and handed on as one; a change in
    // one can raise or clear the other's error.
    for (ClimateNumberField *field : {dayField(), nightField()}) {
        connect(field, &ClimateNumberField::edited, this, [this] { _onValidationStateChanged(); });
        // The model's value is no edit to pass on.
        connect(field, &ClimateNumberField::modelTextShown, this, [this] { _lastSignature = _currentSignature(); });
        connect(field, &ClimateNumberField::focusChanged, this, [this] { _onValidationStateChanged(); });
        // Return right after an edit that was already handed on finds the same signature and sends
        // nothing.
        connect(field, &ClimateNumberField::submitted, this, [this] { _scheduleTargetsAutosave(); });
    }
    // The sync has to come first: it fills the fields that _renderStates() reads for its errors
    // and the empty hint, and sets the signature against which the first edit is compared.
    _syncControllers();
    _renderStates();
    // The connected control unit comes from the inner page controller and not from the inputs, so
    // the parts that depend on it are drawn apart from _renderStates().
    _controlUnitEffect = std::make_unique<Effect>(this, [this] { _renderControlUnit(); });
}

// The fields still exist in this body, as QWidget deletes its children only later. By then this
// class's own members are gone, and a focus signal would run the lambdas on them.
ClimateIndicatorPlaceholderCard::~ClimateIndicatorPlaceholderCard()
{
    // The fields lose their focus while the card's children go: that is no edit.
    dayField()->disconnect(this);
    nightField()->disconnect(this);
}

ClimateNumberField *ClimateIndicatorPlaceholderCard::dayField() const
{
    return _day->field();
}

ClimateNumberField *ClimateIndicatorPlaceholderCard::nightField() const
{
    return _night->field();
}

void ClimateIndicatorPlaceholderCard::setInputs(ClimateIndicatorCardInputs inputs)
{
    // Must be worked out before the new inputs replace the old ones. Models are compared by their
    // JSON, so inputs that differ only in handlers or isUpdating leave the fields and the
    // signature untouched.
    const bool sameModel = [&] {
        if (inputs.indicator.has_value() != _inputs.indicator.has_value())
            return false;
        if (!inputs.indicator)
            return true;
        return inputs.indicator->toJson() == _inputs.indicator->toJson();
    }();
    _inputs = std::move(inputs);
    // Once the model reports detection as off, the request has done its work. Clearing the flag
    // lets a later edit ask again after detection is switched back on.
    if (!_inputs.indicator || !_inputs.indicator->targetDetectionEnabled)
        _manualEditingRequested = false;
    if (!sameModel)
        _syncControllers();
    // Runs for an equal model too, because the switch also depends on isUpdating and on whether a
    // handler is set.
    _renderStates();
}

void ClimateIndicatorPlaceholderCard::_syncControllers()
{
    // While this is set, _scheduleTargetsAutosave() returns at once, so a half-finished refill,
    // with the new day beside the old night, cannot reach the owner.
    _isSyncing = true;
    // The user's typing is never overwritten: the field takes the model's value when the
    // focus leaves it.
    dayField()->showModelText(_inputs.indicator ? ClimateFormat::fieldValue(_inputs.indicator->dayTarget) : QString());
    nightField()->showModelText(_inputs.indicator ? ClimateFormat::fieldValue(_inputs.indicator->nightTarget) : QString());
    // Taken from the fields and not from the model: typing that showModelText() left in place
    // counts as known until the text changes again.
    _lastSignature = _currentSignature();
    _isSyncing = false;
}

QString ClimateIndicatorPlaceholderCard::_currentSignature() const
{
    // Targets 22 and 18 give "22|18", two empty fields give "|". The bar keeps 2 and 21 apart from
    // 22 and 1, which would otherwise both read "221".
    return dayField()->text().trimmed() + u'|' + nightField()->text().trimmed();
}

void ClimateIndicatorPlaceholderCard::_onValidationStateChanged()
{
    // Focus changes need this as well as edits, since the error texts depend on which field is
    // being typed in.
    _renderStates();
    _scheduleTargetsAutosave();
}

// Hands the pair to the owner directly; there is no timer here. Each early return before the
// signature is stored leaves the edit open, so a later signal tries it again.
void ClimateIndicatorPlaceholderCard::_scheduleTargetsAutosave()
{
    if (_isSyncing || !_inputs.onTargetsChanged)
        return;
    const QString signature = _currentSignature();
    if (signature == _lastSignature)
        return;
    // Comes before the check for a half-filled pair, so the first changed character already ends
    // automatic filling. The flag is set before the call and limits it to one request until
    // setInputs() clears it.
    if (_inputs.indicator && _inputs.indicator->targetDetectionEnabled && !_manualEditingRequested) {
        _manualEditingRequested = true;
        if (_inputs.onManualEditingStarted)
            _inputs.onManualEditingStarted();
    }
    const QString dayText = dayField()->text().trimmed();
    const QString nightText = nightField()->text().trimmed();
    // One filled field waits for the other: day 22 with an empty night is not handed on. Two empty
    // fields pass, and the owner gets no value for both, which is how targets are cleared.
    if (dayText.isEmpty() != nightText.isEmpty())
        return;
    const std::optional<double> day = ClimateFormat::parseField(dayText);
    const std::optional<double> night = ClimateFormat::parseField(nightText);
    // parseField() gives none for empty and for unparsable text alike. Only the second must stop
    // here, or a typing slip would be passed on as a cleared target.
    if ((!dayText.isEmpty() && !day) || (!nightText.isEmpty() && !night))
        return;
    // Stored before the call, so that a handler which feeds new inputs back into the card at once
    // does not cause the same pair to be sent twice.
    _lastSignature = signature;
    _inputs.onTargetsChanged(day, night);
}

QString ClimateIndicatorPlaceholderCard::dayErrorText() const
{
    // The error belongs to the empty field, and only while the user is elsewhere. With night at 18
    // and day empty it shows under day, and goes as soon as the focus enters day.
    if (dayField()->text().trimmed().isEmpty() && !nightField()->text().trimmed().isEmpty() && !dayField()->isTypedIn())
        return translate(QStringLiteral("set_day_and_night_values"));
    return {};
}

QString ClimateIndicatorPlaceholderCard::nightErrorText() const
{
    if (nightField()->text().trimmed().isEmpty() && !dayField()->text().trimmed().isEmpty() && !nightField()->isTypedIn())
        return translate(QStringLiteral("set_day_and_night_values"));
    return {};
}

bool ClimateIndicatorPlaceholderCard::showsEmptyTargetsHint() const
{
    // isHidden() looks at the label's own flag, so the answer holds even before the card is on
    // screen.
    return !_emptyHint->isHidden();
}

bool ClimateIndicatorPlaceholderCard::showsAutoFieldMark() const
{
    return !_autoField->isHidden();
}

QString ClimateIndicatorPlaceholderCard::descriptionText() const
{
    return _description->text();
}

// Derives everything from the inputs and the current field texts, so it can be repeated freely.
// Setting the switch here does not emit clicked and so does not call the owner.
void ClimateIndicatorPlaceholderCard::_renderStates()
{
    const bool detection = _inputs.indicator && _inputs.indicator->targetDetectionEnabled;
    _switch->setChecked(detection);
    _switch->setEnabled(bool(_inputs.onTargetDetectionChanged) && !_inputs.isUpdating);
    _autoField->setVisible(detection);
    if (_nightOnlyError) {
        // The two errors exclude each other, as each needs its own field empty and the other
        // filled; one shared line therefore loses nothing.
        const QString error = !dayErrorText().isEmpty() ? dayErrorText() : nightErrorText();
        _nightOnlyError->setText(error);
        _nightOnlyError->setVisible(!error.isEmpty());
    } else {
        _day->setErrorText(dayErrorText());
        _night->setErrorText(nightErrorText());
    }
    _emptyHint->setVisible(dayField()->text().trimmed().isEmpty() && nightField()->text().trimmed().isEmpty());
}

void ClimateIndicatorPlaceholderCard::_renderControlUnit()
{
    const bool attached = _inner.controlUnits().connectedControlUnit.value().has_value();
    // Without a control unit the text asks for equipment to be connected, and the plan button is
    // hidden along with the change of text.
    _description->setText(translate(attached ? QStringLiteral("change_plan_card_description")
                                             : QStringLiteral("connect_sensors_and_equipment_description")));
    _changePlan->setVisible(attached);
}

void ClimateIndicatorPlaceholderCard::_showHint(const QString &titleKey, const QString &descriptionKey)
{
    // Takes translation keys and not finished texts, so the lambdas that call it look up the
    // wording at the time of the tap.
    _controller.showClimateHint(translate(titleKey), translate(descriptionKey));
}

void ClimateIndicatorPlaceholderCard::showChangePlanDialog()
{
    // The dialog needs a model to start from and a zone to work on. The button can be visible
    // without either, in which case a tap does nothing.
    if (!_inputs.indicator || _inputs.zoneId.isEmpty())
        return;
    // A page exactly when the window is at most 550 wide, however high it is.
    ClimateTargetsDialog::open(_controller, _inputs.zoneId, _inputs.type, *_inputs.indicator,
                               !CustomSizeSelection::isWidthMoreThen550(*this));
}
