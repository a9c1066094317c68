/*
 * Shows the air circulation settings of a climate zone and passes the grower's edits on. The
 * incoming model is loaded into _form, and the widgets are built from that form; handlers change
 * the form first, then rebuild the content where its shape or labels change, and offer the result
 * to onChanged through _emitChanged. Only the confirmed switch to around the clock saves straight
 * through the controller. A rebuild replaces every field, so outside changes wait while a field is
 * typed in or a slot is incomplete, and open-menu flags live outside the widgets.
 */
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/line_edit_formatting.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/dialogs/climate_switch_around_the_clock_dialog.h"
#include "inner_page/climate/presentation/widgets/air_selector_field.h"
#include "inner_page/climate/presentation/widgets/air_slot_widgets.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The same red as the hasError border in fieldStyle, so the hint and a rejected field match.
const QColor hintRed(0xFFFF5A5Au);
// The order here is the order in the menu, and a chosen index is looked up in the same list, so
// labels and choices must come from one list. Index 0 means sunrise here but fixed in
// aroundTheClockModes.
const QList<AirTimeMode> boundaryModes{AirTimeMode::sunrise, AirTimeMode::sunset, AirTimeMode::fixed,
                                       AirTimeMode::aroundTheClock};
// Leaving around-the-clock most often means going back to clock times, so they come first.
const QList<AirTimeMode> aroundTheClockModes{AirTimeMode::fixed, AirTimeMode::sunrise, AirTimeMode::sunset,
                                             AirTimeMode::aroundTheClock};
const QList<AutomationZoneAirCirculationAlgorithm> algorithms{AutomationZoneAirCirculationAlgorithm::constant,
                                                              AutomationZoneAirCirculationAlgorithm::pulse};
const QList<AirDurationUnit> units{AirDurationUnit::minute, AirDurationUnit::hours};

// The focus rule and the hasError rule weigh the same, so the later one wins: a field with an
// error stays red even while it has the focus. Swapping them would turn the border black during
// typing.
const QString fieldStyle = QStringLiteral(
    "QLineEdit { background: white; border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 8px; font-size: 14px; }"
    "QLineEdit:focus { border-color: black; }"
    "QLineEdit[hasError=\"true\"] { border-color: #FF5A5A; }");

// A duration beyond what the model holds stays in its field, red-bordered, and is not sent.
void markDurationLimit(QLineEdit *number, const AirDurationDraft &draft)
{
    // An unset property reads as false, so a new field with an acceptable duration returns here
    // without any restyling.
    const bool over = draft.exceedsLimit();
    if (number->property("hasError").toBool() == over)
        return;
    number->setProperty("hasError", over);
    // Qt matches property selectors when a widget is polished, so changing hasError alone would
    // leave the old border; unpolish and polish make the style sheet look again.
    number->style()->unpolish(number);
    number->style()->polish(number);
}

// Keeps the order of the options, so a position in the labels is also a position in the options. T
// is deduced from both arguments, which is why callers first store their lambda in a std::function
// of the exact type; a bare lambda would not compile.
template<typename T>
QStringList labelsOf(const QList<T> &options, const std::function<QString(T)> &label)
{
    QStringList labels;
    for (const T &option : options)
        labels.append(label(option));
    return labels;
}

QString modeTitle(AirTimeMode mode)
{
    return translate(AirCirculationForm::timeModeTitleKey(mode));
}

QWidget *hbox(QWidget *parent, int spacing)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

// The cast is unchecked, so this may be used only on rows made by hbox, whose layout is known to
// be a QHBoxLayout.
QHBoxLayout *hlayout(QWidget *row)
{
    return static_cast<QHBoxLayout *>(row->layout());
}

// The parameters are taken by value because a coroutine keeps its own copies in its frame, while
// references could dangle once it suspends. The card is looked at only before the save starts;
// after that the save needs just the controller and these copies. A null card ends the task
// without saving.
QCoro::Task<> saveAroundTheClock(QPointer<ClimateAirCirculationCard> card, ClimatePageController *controller,
                                 QString zoneId, AutomationZoneAirCirculationModel model)
{
    if (!card)
        co_return;
    co_await controller->saveAirCirculationNow(std::move(zoneId), std::move(model));
}

} // namespace

ClimateAirCirculationCard::ClimateAirCirculationCard(ClimatePageController &controller,
                                                     ClimateAirCirculationCardInputs inputs, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inputs(std::move(inputs))
{
    // The outer layout must exist before _sync, because the rebuild it ends with puts the content
    // into it.
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _sync();
}

ClimateAirCirculationCard::~ClimateAirCirculationCard() = default;

void ClimateAirCirculationCard::setInputs(ClimateAirCirculationCardInputs inputs)
{
    // The models are compared through their JSON. A missing model is turned into an empty object,
    // so the has_value comparison below is needed to tell it from a model whose JSON is empty.
    const auto json = [](const std::optional<AutomationZoneAirCirculationModel> &model) {
        return model ? model->toJson() : QJsonObject();
    };
    const bool newModel = json(inputs.model) != json(_inputs.model) || inputs.model.has_value() != _inputs.model.has_value();
    const bool savingChanged = inputs.isSaving != _inputs.isSaving;
    _inputs = std::move(inputs);
    // A new model replaces the form only when nobody is typing and no slot is half filled, or the
    // grower's input would be lost. Example: a model arrives during typing and sets _modelPending;
    // a later call with that same model has newModel false, but the pending flag still lets it
    // through once the focus has gone.
    if ((newModel || _modelPending) && !_hasAnyInputFocus() && !_form.hasIncompleteSlots()) {
        _modelPending = false;
        _sync();
        return;
    }
    if (newModel)
        _modelPending = true;
    // Reached only when nothing was rebuilt, so the existing controls have to follow the saving
    // state here; a rebuild reads isSaving by itself.
    if (savingChanged && _switch)
        _switch->setEnabled(!_inputs.isSaving);
    if (savingChanged && _addSlotButton)
        _addSlotButton->setEnabled(!_inputs.isSaving);
}

void ClimateAirCirculationCard::_sync()
{
    // While the flag is up _emitChanged does nothing, so loading a stored model into the form
    // cannot be sent back as if the grower had edited it.
    _syncing = true;
    _form.syncFromModel(_inputs.model);
    _syncing = false;
    _rebuild();
}

// The one way out to onChanged. The form decides whether there is anything to send: an empty
// result from emission means silence. Handlers may therefore call this after any change, and only
// the removal of a slot passes allowEmptySlots as true.
void ClimateAirCirculationCard::_emitChanged(bool allowEmptySlots)
{
    if (_syncing || !_inputs.onChanged)
        return;
    if (const auto model = _form.emission(allowEmptySlots))
        _inputs.onChanged(*model);
}

// The guard shared by setInputs, resizeEvent and the delayed sync. It looks only at editors
// registered through _watchedEditor since the last rebuild, so a text field created without that
// call would not hold back a rebuild.
bool ClimateAirCirculationCard::_hasAnyInputFocus() const
{
    for (const QLineEdit *editor : _editors) {
        if (isBeingTypedIn(editor))
            return true;
    }
    return false;
}

void ClimateAirCirculationCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing between the wide and the narrow layout costs a rebuild; other size changes are
    // left to the layouts. While a field is typed in the switch is skipped, and a later resize or
    // rebuild catches up, since _rebuild works out _wide again.
    const bool wide = !_inputs.isCompact && CustomSizeSelection::isWidthMoreThen550(*this);
    if (wide != _wide && !_hasAnyInputFocus())
        _rebuild();
}

bool ClimateAirCirculationCard::eventFilter(QObject *watched, QEvent *event)
{
    // Whether the incomplete hint shows depends on the focus, so both gaining and losing it
    // refresh the hints. The event is then passed on, as the filter only watches.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        _refreshHints();
    if (event->type() == QEvent::FocusOut && _modelPending) {
        // The setting held back while the grower typed (a refused save put back the stored
        // one) shows once no field of the card has the focus; the next turn, so the focus
        // has settled and the editor of this event is not rebuilt under it.
        QTimer::singleShot(0, this, [this] {
            // Everything is checked again because the turn in between can change it: the focus may
            // have moved to another field of the card, or setInputs may already have applied the
            // model. If the focus is still inside, the flag stays and the next FocusOut tries
            // again.
            if (_modelPending && !_hasAnyInputFocus() && !_form.hasIncompleteSlots()) {
                _modelPending = false;
                _sync();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Every text field of the card must go through here: it gives the field the common style and
// height, and puts it under the focus filter and into _editors, on which the rebuild guard
// depends.
QLineEdit *ClimateAirCirculationCard::_watchedEditor(QLineEdit *editor)
{
    editor->setStyleSheet(fieldStyle);
    editor->setFixedHeight(34);
    editor->installEventFilter(this);
    _editors.append(editor);
    return editor;
}

void ClimateAirCirculationCard::_refreshHints()
{
    // Both bounds are needed because the lists can differ in length: around the clock there are
    // slot drafts but no slot cards, so _hints is empty, and between a change of the form and the
    // next rebuild the hints still describe the old slots.
    for (qsizetype i = 0; i < _hints.size() && i < _form.slotDrafts.size(); ++i) {
        const SlotHint &hint = _hints.at(i);
        const bool focused = isBeingTypedIn(hint.start) || isBeingTypedIn(hint.end);
        hint.label->setVisible(_form.slotDrafts.at(i).showsIncompleteHint(focused));
    }
}

void ClimateAirCirculationCard::_rebuild()
{
    // Worked out first, since the block builders below read _wide for their sizes and structure.
    _wide = !_inputs.isCompact && CustomSizeSelection::isWidthMoreThen550(*this);
    // The old content may hold the widget whose event brought us here: it goes later.
    if (_content) {
        _content->hide();
        _layout->removeWidget(_content);
        _content->deleteLater();
    }
    // The old editors live on until the deferred delete. They stop reporting to the card and leave
    // the lists now, so the focus guard and the hints deal only with the fields built below.
    for (QLineEdit *editor : std::as_const(_editors))
        editor->removeEventFilter(this);
    _editors.clear();
    _hints.clear();
    _switch = nullptr;

    _content = new QWidget(this);
    QWidget *title = _buildTitleBlock();
    QWidget *settings = _buildSettingsBlock();
    // Wide puts the title beside the settings, sharing the width 11 to 20 with the title capped at
    // 294 px; otherwise they are stacked with a 24 px gap.
    if (_wide) {
        auto *row = new QHBoxLayout(_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        title->setMaximumWidth(294);
        row->addWidget(title, 11, Qt::AlignTop);
        row->addSpacing(CustomSizeSelection::isMoreOrEqualsThen1024(this) ? 80 : 20);
        row->addWidget(settings, 20, Qt::AlignTop);
    } else {
        auto *column = new QVBoxLayout(_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(title);
        column->addSpacing(24);
        column->addWidget(settings);
    }
    _layout->addWidget(_content);
    // Last, because the hint labels are built hidden and the fields they depend on exist only now.
    _refreshHints();
}

QWidget *ClimateAirCirculationCard::_buildTitleBlock()
{
    // Middle widths get smaller headings. In the wide layout a width of 900 gives a title size of
    // 16 and a width of 1200 gives 20; the narrow layout uses 18 whatever this flag says.
    const bool midWidth = CustomSizeSelection::isWidthMoreThen550(*this) && CustomSizeSelection::getWidth(this) <= 1080;
    auto *block = new QWidget(_content);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new StyledLabel(translate(QStringLiteral("air_circulation")),
                                  KitText::style(KitColors::black, _wide ? (midWidth ? 16 : 20) : 18, 400), block);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *subtitle = new StyledLabel(translate(QStringLiteral("connect_equipment_message")),
                                     KitText::style(KitColors::black, 14, 300), block);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);

    QWidget *switchRow = hbox(block, 12);
    _switch = new CustomSwitch(false, {}, switchRow);
    _switch->setObjectName(QStringLiteral("airEnabledSwitch"));
    // Set from the form before the handler is connected. The handler listens to clicked, which Qt
    // emits for a user's click and not for setChecked, so neither this line nor the reset below
    // counts as an edit.
    _switch->setChecked(_form.enabled);
    _switch->setEnabled(!_inputs.isSaving);
    auto *state = new StyledLabel(translate(_form.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")),
                                  KitText::style(KitColors::black, 14, 300), switchRow);
    state->setObjectName(QStringLiteral("airEnabledText"));
    connect(_switch, &QAbstractButton::clicked, this, [this, state](bool on) {
        // The switch has already flipped when clicked arrives, so during a save it is put back and
        // the form stays untouched.
        if (_inputs.isSaving) {
            _switch->setChecked(!on);
            return;
        }
        _form.enabled = on;
        state->setText(translate(on ? QStringLiteral("enabled") : QStringLiteral("disabled")));
        _emitChanged();
    });
    hlayout(switchRow)->addWidget(_switch);
    hlayout(switchRow)->addWidget(state, 1);
    column->addWidget(switchRow);
    column->addStretch(1);
    return block;
}

QWidget *ClimateAirCirculationCard::_buildSettingsBlock()
{
    const bool midWidth = CustomSizeSelection::isWidthMoreThen550(*this) && CustomSizeSelection::getWidth(this) <= 1080;
    auto *block = new QWidget(_content);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(climateTitleRow(translate(QStringLiteral("work_settings")), _wide ? (midWidth ? 16 : 18) : 16, 400,
                                      {}, climateAutoFieldMark()));

    // The algorithm.
    QWidget *algorithmRow = hbox(block, 0);
    QWidget *algorithmLabel =
        climateTitleRow(translate(QStringLiteral("operation_algorithm")), 14, 300,
                        [this] { _showHint(QStringLiteral("operation_algorithm"), QStringLiteral("mode_description")); });
    algorithmLabel->setMinimumWidth(150);
    hlayout(algorithmRow)->addWidget(algorithmLabel);
    auto *algorithmField = new AirSelectorField(
        translate(AirCirculationForm::algorithmTitleKey(_form.algorithm)), std::nullopt,
        [this](AirSelectorField *field) {
            const std::function<QString(AutomationZoneAirCirculationAlgorithm)> label = [](auto a) {
                return translate(AirCirculationForm::algorithmTitleKey(a));
            };
            // The field can be deleted by a rebuild while its menu is still open, so the callback
            // holds a guarded pointer and checks it before use.
            QPointer<AirSelectorField> target(field);
            openSelector(
                field, labelsOf(algorithms, label), int(algorithms.indexOf(_form.algorithm)),
                [this, target](bool open) {
                    // The open state is kept in the card as well as in the field, so that a field
                    // created by a rebuild in the meantime starts with the border and arrow of an
                    // open menu.
                    _algorithmMenuOpen = open;
                    if (target)
                        target->setOpen(open);
                },
                [this](int index) {
                    _form.algorithm = algorithms.at(index);
                    // The pulse rows appear or vanish with the algorithm, and the field's label is
                    // set only when it is built, so the choice needs a rebuild to become visible.
                    _rebuild();
                    _emitChanged();
                });
        },
        algorithmRow);
    algorithmField->setObjectName(QStringLiteral("airAlgorithmField"));
    algorithmField->setOpen(_algorithmMenuOpen);
    hlayout(algorithmRow)->addWidget(algorithmField);
    hlayout(algorithmRow)->addStretch(1);
    column->addWidget(algorithmRow);

    // The pulse durations, kept (and saved) while the algorithm is constant.
    if (_form.algorithm == AutomationZoneAirCirculationAlgorithm::pulse) {
        auto *pulse = new QWidget(block);
        pulse->setObjectName(QStringLiteral("airPulseSettings"));
        auto *pulseColumn = new QVBoxLayout(pulse);
        pulseColumn->setSpacing(12);
        pulseColumn->setContentsMargins(0, 0, 0, 0);
        pulseColumn->addWidget(_buildDurationRow(QStringLiteral("work_time"), QStringLiteral("work_time_description"),
                                                 &AirCirculationForm::work, QStringLiteral("airWork")));
        pulseColumn->addWidget(_buildDurationRow(QStringLiteral("pause_time"), QStringLiteral("pause_time_description"),
                                                 &AirCirculationForm::pause, QStringLiteral("airPause")));
        if (_wide) {
            auto *ruled = new AirPulseRule(block);
            auto *ruledLayout = new QHBoxLayout(ruled);
            // The rule paints 1 px at the left edge, so a margin of 17 leaves a 16 px gap before
            // the rows.
            ruledLayout->setContentsMargins(17, 0, 0, 0);
            pulse->setParent(ruled);
            ruledLayout->addWidget(pulse);
            column->addWidget(ruled);
        } else {
            column->addWidget(pulse);
        }
    }

    column->addWidget(climateTitleRow(translate(QStringLiteral("work_interval")), 14, 300, [this] {
        _showHint(QStringLiteral("work_interval"), QStringLiteral("period_description"));
    }));

    auto *slotList = new QWidget(block);
    if (_wide)
        slotList->setMaximumWidth(440);
    auto *slotColumn = new QVBoxLayout(slotList);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    slotColumn->setSpacing(16);
    // Around the clock has no start and end to edit, so one selector stands in for the slot cards
    // and the add button. Choosing another mode in it leads back to the cards.
    if (_form.isAroundTheClock()) {
        slotColumn->addWidget(_buildAroundTheClockSlot(), 0, Qt::AlignLeft);
    } else {
        for (int i = 0; i < _form.slotDrafts.size(); ++i)
            slotColumn->addWidget(_buildSlotCard(i));
        auto *add = new ConnectButton(translate(QStringLiteral("add_slot")), 210, [this] { _addSlot(); }, slotList);
        add->setObjectName(QStringLiteral("airAddSlot"));
        add->setEnabled(!_inputs.isSaving);
        _addSlotButton = add;
        slotColumn->addWidget(add, 0, Qt::AlignLeft);
    }
    column->addWidget(slotList);
    return block;
}

// Builds both the work row and the pause row. The draft comes as a pointer to member, so the
// handlers reach into the current _form each time they run instead of holding a copy that would go
// stale.
QWidget *ClimateAirCirculationCard::_buildDurationRow(const QString &titleKey, const QString &hintKey,
                                                      AirDurationDraft AirCirculationForm::*draft, const QString &name)
{
    auto *row = hbox(_content, 8);
    QWidget *title = climateTitleRow(translate(titleKey), 14, 300, [this, titleKey, hintKey] { _showHint(titleKey, hintKey); });
    title->setMinimumWidth(_wide ? 125 : 150);
    hlayout(row)->addWidget(title);

    auto *number = _watchedEditor(new QLineEdit((_form.*draft).value, row));
    number->setObjectName(name + QStringLiteral("Value"));
    number->setFixedWidth(80);
    number->setInputMethodHints(Qt::ImhDigitsOnly);
    // The digits the duration is read with, and no others (a full-width or Arabic-Indic digit
    // would read as nothing).
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    markDurationLimit(number, _form.*draft);
    // textEdited fires for the user's edits only, not for text set by code. The draft is updated
    // first, because both the red border and the decision to send are read from it.
    connect(number, &QLineEdit::textEdited, this, [this, draft, number](const QString &text) {
        (_form.*draft).setValue(text);
        markDurationLimit(number, _form.*draft);
        // Blank or 0: the grower is still typing, and a zero duration is never sent; nor is
        // one the model cannot hold.
        if ((_form.*draft).isDuration())
            _emitChanged();
    });
    hlayout(row)->addWidget(number);

    // A reference to one of two members of the card, not to a local, so the menu callbacks can
    // still write to it after this function has returned and the row has been replaced.
    bool &menuOpen = draft == &AirCirculationForm::work ? _workUnitMenuOpen : _pauseUnitMenuOpen;
    auto *unit = new AirSelectorField(
        translate(AirCirculationForm::unitTitleKey((_form.*draft).unit)), 110,
        [this, draft, &menuOpen](AirSelectorField *field) {
            const std::function<QString(AirDurationUnit)> label = [](AirDurationUnit u) {
                return translate(AirCirculationForm::unitTitleKey(u));
            };
            QPointer<AirSelectorField> target(field);
            openSelector(
                field, labelsOf(units, label), int(units.indexOf((_form.*draft).unit)),
                [target, &menuOpen](bool open) {
                    menuOpen = open;
                    if (target)
                        target->setOpen(open);
                },
                [this, draft](int index) {
                    (_form.*draft).unit = units.at(index);
                    _rebuild();
                    _emitChanged();
                },
                170);
        },
        row);
    unit->setObjectName(name + QStringLiteral("Unit"));
    unit->setOpen(menuOpen);
    hlayout(row)->addWidget(unit);
    hlayout(row)->addStretch(1);
    return row;
}

// The handlers capture the slot's index, which holds because each change to the number of slots is
// followed by a rebuild that numbers the cards afresh. Object names count from 0 and the visible
// title from 1: index 0 is airSlot0 but is shown as slot 1.
QWidget *ClimateAirCirculationCard::_buildSlotCard(int index)
{
    // The bin is offered only from two slots up, so the last remaining slot cannot be deleted.
    const bool deletable = _form.slotDrafts.size() >= 2;
    const QString suffix = QString::number(index);
    auto *card = new QWidget(_content);
    card->setObjectName(QStringLiteral("airSlot") + suffix);
    auto *outer = new QHBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    auto *slot = new QWidget(card);
    if (_wide)
        slot->setMaximumWidth(335);
    auto *column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QWidget *header = hbox(slot, 8);
    hlayout(header)->addWidget(new StyledLabel(translate(QStringLiteral("slot_number"), {{QStringLiteral("number"), QString::number(index + 1)}}),
                                               KitText::style(KitColors::secondaryText, 14, 300), header));
    hlayout(header)->addStretch(1);
    if (!_wide && deletable) {
        auto *remove = new AirSlotDeleteButton([this, index] { _confirmAndRemoveSlot(index); }, header);
        remove->setObjectName(QStringLiteral("airSlotDelete") + suffix);
        hlayout(header)->addWidget(remove);
    }
    column->addWidget(header);

    auto *box = new BorderedBox(12, slot);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(12);
    // The entry must be appended before the boundary rows are built, because _buildBoundaryRow
    // writes its time field into _hints.last(). Later, the row would write into the previous
    // slot's entry, or into an empty list for the first slot.
    _hints.append(SlotHint{});
    rows->addWidget(_buildBoundaryRow(index, true));
    rows->addWidget(_buildBoundaryRow(index, false));
    auto *hint = new StyledLabel(translate(QStringLiteral("set_both_values")), KitText::style(hintRed, 12, 300), box);
    hint->setObjectName(QStringLiteral("airIncompleteHint") + suffix);
    hint->hide();
    _hints.last().label = hint;
    rows->addSpacing(4);
    rows->addWidget(hint);
    column->addWidget(box);
    outer->addWidget(slot, 1);

    // With room to spare the bin stands beside the box, centred on the whole slot; the narrow
    // layout has already put its own in the header. Both carry the same object name, and one card
    // gets only one of them.
    if (_wide) {
        if (deletable) {
            auto *remove = new AirSlotDeleteIcon([this, index] { _confirmAndRemoveSlot(index); }, card);
            remove->setObjectName(QStringLiteral("airSlotDelete") + suffix);
            outer->addWidget(remove, 0, Qt::AlignVCenter);
        }
        outer->addStretch(0);
    }
    return card;
}

// Builds the "from" or "to" line of a slot: a mode selector, then whatever that mode needs, which
// is a time field for a fixed time, an offset selector for sunrise and sunset, or a blank space.
// It expects the slot's entry at the end of _hints.
QWidget *ClimateAirCirculationCard::_buildBoundaryRow(int index, bool isStart)
{
    // This reference is for building only. The handlers below look the draft up again through
    // boundaryAt, since changes to the list can move or remove it.
    const AirSlotBoundaryDraft &boundary = isStart ? _form.slotDrafts.at(index).start : _form.slotDrafts.at(index).end;
    const QString name = QStringLiteral("airSlot") + QString::number(index) + (isStart ? QStringLiteral("Start") : QStringLiteral("End"));
    auto *row = hbox(_content, 6);
    auto *label = new StyledLabel(translate(isStart ? QStringLiteral("from_2") : QStringLiteral("to_2")),
                                  KitText::style(KitColors::secondaryText, 12, 300), row);
    // One width for "from" and "to", so the fields of both rows line up.
    const QFontMetrics metrics(label->font());
    // The wider of the two words decides, with 4 px to spare and never less than 16: words 30 and
    // 20 px wide give max(16, 34, 24) = 34 for both rows.
    label->setFixedWidth(std::max({16, metrics.horizontalAdvance(translate(QStringLiteral("from_2"))) + 4,
                                   metrics.horizontalAdvance(translate(QStringLiteral("to_2"))) + 4}));
    hlayout(row)->addWidget(label);

    // Finds the draft at the moment of use and gives nullptr once the slot is gone. If a menu was
    // opened for index 2 and the list has shrunk to two slots, the callback finds nothing and
    // leaves the other slots alone.
    const auto boundaryAt = [this, index, isStart]() -> AirSlotBoundaryDraft * {
        if (index >= _form.slotDrafts.size())
            return nullptr;
        return isStart ? &_form.slotDrafts[index].start : &_form.slotDrafts[index].end;
    };
    auto *mode = new AirSelectorField(
        modeTitle(boundary.mode), 124,
        [this, boundaryAt, index, isStart](AirSelectorField *field) {
            const AirSlotBoundaryDraft *current = boundaryAt();
            if (!current)
                return;
            const std::function<QString(AirTimeMode)> titleOf = modeTitle;
            QPointer<AirSelectorField> target(field);
            // The open flag is kept in the boundary's draft, so it survives a rebuild. The choice
            // goes through _setSlotTimeMode and not straight into the draft, because picking
            // around the clock affects the whole form and may need a confirmation.
            openSelector(
                field, labelsOf(boundaryModes, titleOf), int(boundaryModes.indexOf(current->mode)),
                [boundaryAt, target](bool open) {
                    if (AirSlotBoundaryDraft *b = boundaryAt())
                        b->isModeMenuOpen = open;
                    if (target)
                        target->setOpen(open);
                },
                [this, index, isStart](int choice) { _setSlotTimeMode(index, isStart, boundaryModes.at(choice)); });
        },
        row);
    mode->setObjectName(name + QStringLiteral("Mode"));
    mode->setOpen(boundary.isModeMenuOpen);
    hlayout(row)->addWidget(mode);

    switch (boundary.mode) {
    case AirTimeMode::fixed: {
        auto *time = _watchedEditor(new QLineEdit(boundary.timeText, row));
        time->setObjectName(name + QStringLiteral("Time"));
        time->setFixedWidth(124);
        time->setPlaceholderText(QStringLiteral("00:00"));
        time->setInputMethodHints(Qt::ImhDigitsOnly);
        LineEditFormatting::attach(time, {std::make_shared<TimeInputFormatter>()});
        // Read the field after the formatter has had its say.
        connect(time, &QLineEdit::textEdited, this, [this, boundaryAt, time](const QString &) {
            AirSlotBoundaryDraft *b = boundaryAt();
            // A refused edit leaves the time as it was: nothing to pass on.
            if (!b || b->timeText == time->text())
                return;
            // Every accepted edit goes into the draft, even a half-typed time, so a rebuild shows
            // it again and the hint can judge it. Passing it on waits until isClockTime accepts
            // the text.
            b->timeText = time->text();
            _refreshHints();
            if (AirCirculationForm::isClockTime(b->timeText))
                _emitChanged();
        });
        (isStart ? _hints.last().start : _hints.last().end) = time;
        hlayout(row)->addWidget(time);
        break;
    }
    case AirTimeMode::aroundTheClock:
        // As wide as the time and offset fields, so the row keeps its width without a second
        // field.
        hlayout(row)->addSpacing(124);
        break;
    case AirTimeMode::sunrise:
    case AirTimeMode::sunset: {
        auto *offset = new AirSelectorField(
            AirCirculationForm::offsetLabel(boundary.offsetMinutes), 124,
            [this, boundaryAt](AirSelectorField *field) {
                const AirSlotBoundaryDraft *current = boundaryAt();
                if (!current)
                    return;
                // The list is captured by the choice callback, so the chosen index is read from
                // the very list the labels were made from.
                const QList<int> offsets = AirCirculationForm::offsetOptions();
                const std::function<QString(int)> titleOf = AirCirculationForm::offsetLabel;
                QPointer<AirSelectorField> target(field);
                openSelector(
                    field, labelsOf(offsets, titleOf), int(offsets.indexOf(current->offsetMinutes)),
                    [boundaryAt, target](bool open) {
                        if (AirSlotBoundaryDraft *b = boundaryAt())
                            b->isOffsetMenuOpen = open;
                        if (target)
                            target->setOpen(open);
                    },
                    [this, boundaryAt, offsets](int choice) {
                        if (AirSlotBoundaryDraft *b = boundaryAt())
                            b->offsetMinutes = offsets.at(choice);
                        // The field's label is fixed when it is built, so the new offset shows
                        // only after a rebuild.
                        _rebuild();
                        _emitChanged();
                    },
                    200);
            },
            row);
        offset->setObjectName(name + QStringLiteral("Offset"));
        offset->setOpen(boundary.isOffsetMenuOpen);
        hlayout(row)->addWidget(offset);
        break;
    }
    }
    hlayout(row)->addStretch(1);
    return row;
}

// Needs at least one slot draft, because first() must not be called on an empty list. The
// callbacks run later, when the list may have changed, so they check for that themselves.
QWidget *ClimateAirCirculationCard::_buildAroundTheClockSlot()
{
    const AirSlotBoundaryDraft &start = _form.slotDrafts.first().start;
    auto *field = new AirSelectorField(
        modeTitle(start.mode), std::nullopt,
        [this](AirSelectorField *target) {
            const std::function<QString(AirTimeMode)> label = modeTitle;
            QPointer<AirSelectorField> guarded(target);
            openSelector(
                target, labelsOf(aroundTheClockModes, label),
                int(aroundTheClockModes.indexOf(_form.slotDrafts.isEmpty() ? AirTimeMode::aroundTheClock
                                                                           : _form.slotDrafts.first().start.mode)),
                [this, guarded](bool open) {
                    if (!_form.slotDrafts.isEmpty())
                        _form.slotDrafts.first().start.isModeMenuOpen = open;
                    if (guarded)
                        guarded->setOpen(open);
                },
                [this](int choice) { _setSlotTimeMode(0, true, aroundTheClockModes.at(choice)); });
        },
        _content);
    field->setObjectName(QStringLiteral("airAroundTheClockField"));
    field->setOpen(start.isModeMenuOpen);
    return field;
}

// Every menu of the card opens through here with the card as owner. The card's width thus decides
// between drop-down and wheel, and no callback arrives after the card has gone, which lets the
// callbacks above use the card's members directly.
void ClimateAirCirculationCard::openSelector(QWidget *field, const QStringList &labels, int selectedIndex,
                                             std::function<void(bool)> onOpenChanged,
                                             std::function<void(int)> onSelected, int dialogWidth)
{
    openAirSelector(this, field, labels, selectedIndex, std::move(onOpenChanged), std::move(onSelected), dialogWidth);
}

void ClimateAirCirculationCard::_addSlot()
{
    // Repeats the rule of the disabled button, so no slot is added during a save however the call
    // comes about.
    if (_inputs.isSaving)
        return;
    _form.addSlot();
    _rebuild();
    _emitChanged();
}

void ClimateAirCirculationCard::_confirmAndRemoveSlot(int index)
{
    if (_form.slotDrafts.size() < 2 || _inputs.isSaving)
        return;
    // The dialog is a separate route and may outlast the card, so its confirm action holds a
    // guarded pointer instead of this.
    QPointer<ClimateAirCirculationCard> self(this);
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [self, index] {
                // The dialog closes first, so it goes away even if the card is gone. The slots may
                // have changed while it was open; removeSlot has the last word, and when it
                // returns false nothing is rebuilt or sent.
                DialogFrame::closeTopmostRoute();
                if (!self || !self->_form.removeSlot(index))
                    return;
                self->_rebuild();
                // The remaining slots may be empty ones, and the removal must still be passed on,
                // hence the true.
                self->_emitChanged(true);
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_slot_title")),
        .description = translate(QStringLiteral("delete_slot_description"),
                                 {{QStringLiteral("slotNumber"), QString::number(index + 1)}}),
    };
    // The lambda owns a copy of the parameters, because the dialog may be built after this
    // function has returned.
    showKitDialog([params]() -> DialogFrame * { return new AlertButtonCustomDialog(params); });
}

void ClimateAirCirculationCard::_setSlotTimeMode(int index, bool isStart, AirTimeMode mode)
{
    // The form either takes the mode itself or answers that this is a switch of the whole setting
    // to around the clock. In the second case the coroutine does the rebuild and the sending, so
    // returning here avoids sending a form that is not yet confirmed.
    if (_form.setSlotTimeMode(index, isStart, mode) == AirCirculationForm::ModeChange::switchToAroundTheClock) {
        launch(_confirmAndSwitchToAroundTheClock(index, isStart), QStringLiteral("air circulation around the clock"));
        return;
    }
    _rebuild();
    _emitChanged();
}

// Switching replaces the grower's slots, so it asks first when there are configured times to lose
// and a zone to save to. Until the dialog is confirmed this method leaves the form alone. With
// nothing to lose it switches at once and reports the change through onChanged like any other
// edit.
QCoro::Task<> ClimateAirCirculationCard::_confirmAndSwitchToAroundTheClock(int index, bool isStart)
{
    if (_form.hasConfiguredTimeSlots() && !_inputs.zoneId.isEmpty()) {
        QPointer<ClimateAirCirculationCard> self(this);
        ClimatePageController *controller = &_controller;
        // A plain function that returns a task, not a coroutine: the form is switched and the
        // model taken as soon as it is called, and saveAroundTheClock receives its own copies. The
        // save therefore does not depend on the captures of this lambda while it is suspended.
        std::function<QCoro::Task<>()> onConfirm = [self, controller]() -> QCoro::Task<> {
            // A task has to be returned even when the card has gone; saveAroundTheClock sees the
            // null pointer and finishes without saving, so the blank zone and model are not used.
            if (!self)
                return saveAroundTheClock(self, controller, QString(), {});
            self->_form.switchToAroundTheClock();
            self->_rebuild();
            // The model is read after the switch, so what is saved is the around-the-clock setting
            // and not the old slots.
            return saveAroundTheClock(self, controller, self->_inputs.zoneId, self->_form.toModel());
        };
        co_await showClimateSwitchAroundTheClockDialog(std::move(onConfirm));
        co_return;
    }
    // The index comes from an earlier tap, so it is checked against the current list before the
    // boundary is marked.
    if (index < _form.slotDrafts.size())
        (isStart ? _form.slotDrafts[index].start : _form.slotDrafts[index].end).mode = AirTimeMode::aroundTheClock;
    _form.switchToAroundTheClock();
    _rebuild();
    _emitChanged();
}

// Takes translation keys and translates them when the hint is asked for, so the callers' handlers
// can keep the keys and need no finished text.
void ClimateAirCirculationCard::_showHint(const QString &titleKey, const QString &descriptionKey)
{
    _controller.showClimateHint(translate(titleKey), translate(descriptionKey));
}
