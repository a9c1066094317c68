/*
 * Builds the stage dialog of the monitoring table: one tab changes a stage's length or moves the
 * section to another stage, the other shows the section's registry row. The opening function
 * copies the clicked context into both tabs, so each can be built from its own copy. In the
 * duration tab a pick from the list changes a local number of days, from which the end date and
 * the texts are derived; it reaches the controller when the save button is tapped. Both actions
 * look the row up again by its id at the tap, so they send the section the controller holds then.
 * The controller's busy flag and version drive the buttons' loading state and the section name.
 */
#include "inner_page/monitoring_table/dialogs/stage_with_register_dialog.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/utils/step_duration.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"
#include "common/widgets/flow_layout.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Day and month without the year, so 5 March gives "05.03"; an invalid date gives an empty string.
QString dayMonth(const QDate &day)
{
    return day.toString(u"dd.MM"_qs);
}

QLabel *readOnlyField(const QString &text, QWidget *parent)
{
    auto *field = new StyledLabel(text, KitText::style(KitColors::secondaryText, 14, 300), parent);
    field->setFixedSize(100, 44);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setStyleSheet(u"background:#F6F6F6;border-radius:8px;padding:0 12px;"_qs);
    return field;
}

// The button to another stage: lavender with an accent label, grey while there is no stage
// to go to; the accent dots while the move runs.
class NextStageButton : public KitButton {
public:
    // Both `isActive` and the loading state come through the base button; this class changes how
    // they look and when taps count.
    NextStageButton(ButtonOptions options, QWidget *parent = nullptr)
        : KitButton(std::move(options), parent)
    {
        setCornerRadius(8);
        // Needed although the base is already built: virtual calls made in the base constructor do
        // not reach the `look()` below.
        refresh();
    }
    // A tap during a running move is dropped, so a second move cannot be started from this button.
    bool takesTaps() const override { return isActive() && !isLoading(); }

protected:
    Look look() const override
    {
        if (!isActive())
            return {KitColors::inactive, {}, KitText::style(KitColors::secondaryText, 16, 300), KitColors::purple};
        return {KitColors::lavender, {}, KitText::style(KitColors::purple, 16, 300), KitColors::purple};
    }
};

} // namespace

// The duration field: the chosen number of days and the chevron, framed black while its
// list is open.
class DurationDropdownField : public KitButton {
public:
    // The number of days takes the free width and the chevron stays at the right edge. Tapping
    // runs `onTap`, and the owner reports the list's state back through `setOpen`.
    DurationDropdownField(std::function<void()> onTap, QWidget *parent)
        : KitButton({.onPressed = std::move(onTap)}, parent)
    {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        _text = new ClampedText(QString(), KitText::style(KitColors::black, 14, 300), 1, Qt::AlignLeft, content);
        // With the width ignored, a long text does not widen the field; the stretch below gives it
        // what the chevron leaves.
        _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(_text, 1, Qt::AlignVCenter);
        _chevron = new CupertinoSelectionFieldIconUpDown(false, 18, std::nullopt, content);
        row->addWidget(_chevron, 0, Qt::AlignVCenter);
        setContent(content);
        setPadding(QMarginsF(14, 0, 14, 0));
        setCornerRadius(8);
        setNominalHeight(44);
        refresh();
    }

    void setText(const QString &text) { _text->setText(text); }
    QString text() const { return _text->text(); }
    // `_open` must be set before `refresh()`, since `look()` picks the frame colour from it.
    void setOpen(bool open)
    {
        _open = open;
        _chevron->setOpen(open);
        refresh();
    }
    bool isOpen() const { return _open; }
    bool takesTaps() const override { return true; }

protected:
    Look look() const override
    {
        return {QColor(0xFFFDFDFDu), _open ? KitColors::black : KitColors::border,
                KitText::style(KitColors::black, 14, 300), KitColors::black};
    }

private:
    ClampedText *_text;
    CupertinoSelectionFieldIconUpDown *_chevron;
    bool _open = false;
};

namespace {
} // namespace

// Lays out the tab and then fills it: the period, the end day and the duration text stay empty
// until `refreshTexts()` at the end. The starting number of days is read from `_context`, not from
// the parameter, which has been moved from by then.
StageDurationTab::StageDurationTab(AllStagesTableController &controller, StageDialogContext context, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _context(std::move(context))
    , _selectedDays(initialDurationDays(_context.segmentStage, _context.segment))
{
    setObjectName(u"stageDurationTab"_qs);
    // As wide as the card lets it be: a narrow window's card is narrower than 620.
    setMaximumWidth(620);
    setMinimumWidth(0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);

    // The stage's label goes on a second line, with a suffix when it is the stage the section is
    // in.
    QString title = translate(u"monitoring_stage_duration_edit_title"_qs) + u'\n' + _context.segment.label;
    if (isCurrentStage(_context))
        title += u' ' + translate(u"monitoring_current_stage_suffix"_qs);
    auto *titleLabel = new StyledLabel(title, KitText::style(KitColors::black, 20, 400), this);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);

    auto *subtitleRow = new QHBoxLayout;
    _sectionLabel = new StyledLabel(_context.row.displayName, KitText::style(KitColors::black, 14, 300), this);
    _sectionLabel->setObjectName(u"stageDialogSection"_qs);
    _sectionLabel->setWordWrap(true);
    subtitleRow->addWidget(_sectionLabel, 1);
    subtitleRow->addWidget(new StyledLabel(translate(u"stage_duration"_qs), KitText::style(KitColors::black, 14, 300),
                                           this));
    _period = new StyledLabel({}, KitText::style(KitColors::purple, 14, 400), this);
    subtitleRow->addWidget(_period);
    column->addLayout(subtitleRow);

    // The duration field, then "from" and "to" with their days; what does not fit beside the
    // field in a narrow card goes to the next line.
    auto *fields = new QWidget(this);
    auto *fieldRow = new FlowLayout(16, 12, fields);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    _durationField = new DurationDropdownField([this] { openDurationDropdown(); }, fields);
    _durationField->setObjectName(u"stageDurationField"_qs);
    _durationField->setFixedSize(232, 44);
    fieldRow->addWidget(_durationField);
    // Puts a label and its day into one widget, so the flow layout wraps them together and "from"
    // cannot be parted from its date. The day is taken over from `fields` as a child of the pair.
    const auto labelled = [fields](const QString &label, QLabel *day) {
        auto *pair = new QWidget(fields);
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new StyledLabel(label, KitText::style(KitColors::black, 14, 300), pair));
        day->setParent(pair);
        row->addWidget(day);
        return pair;
    };
    // Filled once here: changing the duration moves the end of the stage and leaves its start in
    // place.
    _from = readOnlyField(dayMonth(_context.segment.fromDate), fields);
    fieldRow->addWidget(labelled(translate(u"from_2"_qs), _from));
    _to = readOnlyField({}, fields);
    fieldRow->addWidget(labelled(translate(u"to_2"_qs), _to));
    column->addWidget(fields);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    _cancel = new WhiteButton({.onPressed = [] { TwoTabsCustomDialog::closeDialog(); },
                               .label = translate(u"cancel_choose_step_dialog"_qs)},
                              this);
    _save = new PurpleButton({.onPressed =
                                  [this] {
                                      // Looked up at the tap, because the row copied into the
                                      // context may be out of date. With no such row nothing is
                                      // sent.
                                      const std::optional<StageTableSectionRow> row = heldRow();
                                      if (_controller && row)
                                          launch(_controller->updateStageDuration(_selectedDays, row->section,
                                                                                  _context.techmap,
                                                                                  _context.segmentStage),
                                                 u"stage duration save"_qs);
                                  },
                              .label = translate(u"save"_qs)},
                             this);
    _save->setObjectName(u"stageDurationSave"_qs);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_save, 1);
    column->addLayout(buttons);

    // Settled once, when the tab is built, and copied into the handler. Without a target, as on a
    // current stage with no next one, the button is inactive.
    const std::optional<StageModel> target = targetStage(_context);
    _transition = new NextStageButton(
        {.onPressed =
             [this, target] {
                 // The section's stage as it is now: a move made elsewhere meanwhile stops this one.
                 const std::optional<StageTableSectionRow> row = heldRow();
                 if (_controller && target && row)
                     launch(_controller->moveToStage(_context.currentStage, row->section, _context.techmap, *target),
                            u"stage move"_qs);
             },
         .label = translate(isCurrentStage(_context) ? u"choose_next_step_description_dialog"_qs
                                                     : u"monitoring_go_to_this_stage"_qs),
         .isActive = target.has_value()},
        this);
    _transition->setObjectName(u"stageTransition"_qs);
    _transition->setFixedHeight(40);
    column->addWidget(_transition);

    auto *warning = new StyledLabel(translate(u"change_stage_warning"_qs),
                                    KitText::style(KitColors::secondaryText, 12, 300), this);
    warning->setWordWrap(true);
    column->addWidget(warning);

    // The notifiers report later changes and not the present values, so the calls below set the
    // first state. They capture `this` and are kept as members, which ends them with the tab.
    _busyWatcher = controller.isBusy.addNotifier([this] { applyBusy(); });
    _rowWatcher = controller.version.addNotifier([this] { showRow(); });
    applyBusy();
    refreshTexts();
    showRow();
}

// Finds the row by id among those the controller holds now. None when the controller is gone or
// has no such row, so callers must check before using it.
std::optional<StageTableSectionRow> StageDurationTab::heldRow() const
{
    return _controller ? _controller->heldRow(_context.row.id) : std::nullopt;
}

// When the row is no longer held, the name last shown stays.
void StageDurationTab::showRow()
{
    if (const std::optional<StageTableSectionRow> row = heldRow())
        _sectionLabel->setText(row->displayName);
}

// A duration stored on the stage wins over the drawn segment. Otherwise both end days count: 1
// March to 10 March is 9 days apart, plus 1 gives 10. `displayEndDate()` subtracts the same 1.
int StageDurationTab::initialDurationDays(const StageModel &stage, const StageBarSegment &segment)
{
    if (stage.durationDays)
        return *stage.durationDays;
    return int(segment.fromDate.daysTo(segment.toDate)) + 1;
}

// Compared by id, so two copies of one stage match even if their other values differ.
bool StageDurationTab::isCurrentStage(const StageDialogContext &context)
{
    return context.segmentStage.id == context.currentStage.id;
}

// On the current stage the move goes to the next one, which may be missing; on another stage it
// goes to that stage itself, so there is always a target.
std::optional<StageModel> StageDurationTab::targetStage(const StageDialogContext &context)
{
    return isCurrentStage(context) ? context.nextStage : std::optional(context.segmentStage);
}

// The start day is the first day of the stage: 10 days from 1 March end on 10 March, and 1 day
// ends on the day it starts.
QDate StageDurationTab::displayEndDate() const
{
    return _context.segment.fromDate.addDays(_selectedDays - 1);
}

// Keeps the choice within the 1 to 365 days the list offers: 0 becomes 1 and 400 becomes 365.
// Changes the tab alone; nothing is sent until the save button is tapped.
void StageDurationTab::selectDuration(int days)
{
    _selectedDays = std::clamp(days, 1, 365);
    refreshTexts();
}

// Redraws the three texts that depend on `_selectedDays`, so it must run after each change of that
// number.
void StageDurationTab::refreshTexts()
{
    _period->setText(dayMonth(_context.segment.fromDate) + u'-' + dayMonth(displayEndDate()));
    _to->setText(dayMonth(displayEndDate()));
    _durationField->setText(StepDuration::getStepDurationName(QString::number(_selectedDays), _selectedDays));
}

// The flag belongs to the controller, not to one button, so a save puts the cancel and move
// buttons into loading too.
void StageDurationTab::applyBusy()
{
    const bool busy = _controller && _controller->isBusy.value();
    _cancel->setLoading(busy);
    _save->setLoading(busy);
    _transition->setLoading(busy);
}

// Keeps the tab's own flag and the field's frame and chevron in step; change them through here.
void StageDurationTab::setDropdownOpen(bool open)
{
    _isDropdownOpen = open;
    _durationField->setOpen(open);
}

// Opens the list under the field. Its callbacks hold a guarded pointer to the tab, so a pick or a
// dismissal that arrives after the tab is destroyed does nothing.
void StageDurationTab::openDurationDropdown()
{
    setDropdownOpen(true);
    QPointer<StageDurationTab> self(this);
    // Entries count from 0 and days from 1: entry 0 is 1 day and entry 364 is 365 days. The value
    // and the label both add the 1 and must stay alike.
    buildCustomDropdownDialogBuilder<int>(
        _durationField, [self](const int &value) { return self && value == self->_selectedDays; },
        [](int index) { return index + 1; }, 365,
        [](int index) { return StepDuration::getStepDurationName(QString::number(index + 1), index + 1); },
        [self](const int &value) {
            if (self)
                self->selectDuration(value);
        },
        {.dialogWidth = 232, .maxDropdownHeight = 238, .onDismissed = [self] {
             if (self)
                 self->setDropdownOpen(false);
         }});
}

OverlayEntry *openStageWithRegisterDialog(AllStagesTableController &controller, const StageDialogContext &context)
{
    // The dialog gets a bare pointer to this property, so something else has to own it: the
    // connection made at the end keeps a share until the entry is destroyed.
    auto selected = std::make_shared<QProperty<int>>(0);
    QPointer<AllStagesTableController> owner(&controller);
    OverlayEntry *entry = showKitDialog([&]() -> DialogFrame * {
        const QString label = context.segment.label;
        // The dates the stage had when the dialog opened; a duration picked in the first tab does
        // not change what the registry tab is given.
        const QString duration = dayMonth(context.segment.fromDate) + u'-' + dayMonth(context.segment.toDate);
        return new TwoTabsCustomDialog(
            {.firstTabLabel = translate(u"stage"_qs),
             .secondTabLabel = translate(u"register_data_title"_qs),
             .firstTab = [owner, context]() -> QWidget * {
                 // The controller is watched through a guarded pointer: if it is gone when the tab
                 // is built, an empty widget takes the tab's place.
                 if (!owner)
                     return new QWidget;
                 return new StageDurationTab(*owner, context);
             },
             .secondTab = [context, label, duration]() -> QWidget * {
                 return new RegisterDataTab({.title = translate(u"register_data_title"_qs),
                                             .stageLabel = label,
                                             .section = context.row.section,
                                             .sector = context.row.sector,
                                             .durationLabel = duration});
             },
             .selectedTab = selected.get()});
    });
    // The selected tab lives as long as the dialog's layer.
    if (entry)
        QObject::connect(entry, &QObject::destroyed, [selected] {});
    return entry;
}
