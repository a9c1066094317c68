/*
 * Builds two dialogs over the monitoring table: one edits the value of a single parameter on a
 * single day, the other edits all key dates together. Both derive from a shared base that makes
 * the Cancel and Save buttons and runs a save as a coroutine: busy look on, request sent through
 * the controller, busy look off, then `finished` if it succeeded. Each dialog supplies its own
 * gathering of input and its own busy look. The open functions at the end put the content in a
 * frame, show it as a named layer and close that layer when `finished` arrives. The controller is
 * held through QPointer, so a save that starts after it is destroyed does nothing.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/line_edit_formatting.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "platform/async/launch.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

// The dialogs close themselves by name once saved: a notice may stand over them by then.
const QString manualValueDialogName = QStringLiteral("monitoring-manual-value-dialog");
// Each name is used twice, when the layer is shown and when it is closed, so the two dialogs need
// different names or one would close the other.
const QString allDatesDialogName = QStringLiteral("monitoring-all-dates-dialog");

} // namespace

// --- what the dialogs share ---

MonitoringDialogContent::MonitoringDialogContent(MonitoringTableController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
}

// Has to run before the first setSaving, which uses both buttons. The returned layout has no
// parent yet; the caller adds it to its own column, which then takes ownership.
QBoxLayout *MonitoringDialogContent::cancelAndSave(std::function<void()> onSave, bool stacked)
{
    // Cancel sends nothing and only reports false; closing the layer is left to whoever listens to
    // `finished`.
    _cancel = new WhiteButton({.onPressed = [this] { emit finished(false); },
                               .label = translate(QStringLiteral("cancel_choose_step_dialog"))},
                              this);
    _save = new PurpleButton({.onPressed = std::move(onSave), .label = translate(QStringLiteral("save"))}, this);
    // The two layout classes are unrelated pointer types to the conditional operator, so one side
    // is cast to their common base.
    auto *row = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    row->setSpacing(12);
    // Equal stretch factors give Cancel and Save the same share of the row, whatever the length of
    // their labels.
    row->addWidget(_cancel, 1);
    row->addWidget(_save, 1);
    return row;
}

// The caller checks `_saving` and `_controller` first, because the controller is dereferenced here
// without another test. `send` is a by-value parameter, so the callable lives in the coroutine
// frame until the save has ended.
QCoro::Task<> MonitoringDialogContent::saveAndFinish(
    std::function<QCoro::Task<bool>(MonitoringTableController &)> send)
{
    // The dialog can be destroyed while the request runs. This guard is a local in the coroutine
    // frame, so it can still be read after the wait, when `this` may no longer be valid.
    QPointer<MonitoringDialogContent> self(this);
    QPointer<MonitoringTableController> controller = _controller;
    // Comes before the request, so that a second Enter or click during the wait finds `_saving`
    // set and returns at once.
    setSaving(true);
    auto sending = send(*controller);
    const bool saved = co_await std::move(sending);
    if (!self)
        co_return;
    // The busy look ends before `finished` is emitted, because a listener closes the dialog on
    // that signal and no member should be touched afterwards. On a refused save this line alone
    // makes the dialog usable again.
    setSaving(false);
    if (saved)
        emit finished(true);
}

// --- the manual value ---

MonitoringManualValueContent::MonitoringManualValueContent(MonitoringTableController &controller, QString parameterKey,
                                                           QDate day, bool openedFromChart, QWidget *parent)
    : MonitoringDialogContent(controller, parent)
    , _parameterKey(std::move(parameterKey))
    , _day(day)
    , _kind(kindFor(_parameterKey))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_manual_value_dialog_title")),
                                      KitText::style(KitColors::black, 20, 500), this));
    column->addSpacing(8);
    // Where the dialog was opened from changes only this description; checking and saving are the
    // same in both cases.
    auto *description = new StyledLabel(
        translate(openedFromChart ? QStringLiteral("monitoring_manual_value_dialog_chart_description")
                                  : QStringLiteral("monitoring_manual_value_dialog_description")),
        KitText::style(KitColors::secondaryText, 14, 300), this);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(8);
    column->addWidget(new StyledLabel(MonitoringTableController::resolveMonitoringLabel(_parameterKey) + u" · "_qs
                                          + _day.toString(QStringLiteral("dd.MM.yyyy")),
                                      KitText::style(KitColors::black, 14, 400), this));
    column->addSpacing(16);

    _field = MonitoringDialogs::borderedField(this);
    if (_kind == MonitoringCellKind::time)
        _field->setPlaceholderText(QStringLiteral("00:00"));
    else if (_kind == MonitoringCellKind::timeRange)
        _field->setPlaceholderText(QStringLiteral("00:00-00:00"));
    else
        _field->setPlaceholderText(translate(QStringLiteral("monitoring_manual_value_dialog_hint")));
    // The stored text goes in before the formatters, which judge typing, not stored values.
    _field->setText(startText(_kind, controller.getValue(_parameterKey, _day)));
    // The formatter follows `_kind`, as do the placeholder above and the check on save. A new kind
    // needs a branch in all three places, otherwise it is treated as a number.
    LineEditFormatting::Formatters formatters;
    if (_kind == MonitoringCellKind::time)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::time));
    else if (_kind == MonitoringCellKind::timeRange)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::timeRange));
    else
        formatters.append(std::make_shared<MonitoringNumericInputFormatter>(true));
    LineEditFormatting::attach(_field, formatters);
    column->addWidget(_field);
    column->addSpacing(6);
    // Made hidden and empty; a failed check fills and shows it, and the next edit by the user
    // hides it again.
    _error = new StyledLabel(QString(), KitText::style(KitColors::errorRed, 12, 300), this);
    _error->setWordWrap(true);
    _error->hide();
    column->addWidget(_error);
    column->addSpacing(18);

    column->addLayout(cancelAndSave([this] { launch(save(), QStringLiteral("monitoring manual value")); },
                                    CustomSizeSelection::isLessThen340(this)));
    // Enter starts the same save as the button. Pressing both in quick succession is harmless,
    // since save() returns while one is running.
    connect(_field, &QLineEdit::returnPressed, this, [this] { launch(save(), QStringLiteral("monitoring manual value")); });
    // textEdited fires for the user's edits and not for setText, so text set by the program leaves
    // a shown message in place.
    connect(_field, &QLineEdit::textEdited, this, [this] { _error->hide(); });
    // The whole text is selected once the dialog shows, so typing replaces it.
    QTimer::singleShot(0, _field, [field = _field] {
        // A zero timer runs on a later pass of the event loop, after the constructor has returned.
        // The field is the timer's context object, so the call is dropped if the field is
        // destroyed first.
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

QString MonitoringManualValueContent::errorText() const
{
    // isHidden tells only whether the label itself was hidden, while isVisible also needs every
    // parent to be shown. The message is therefore reported even when the dialog is not on screen,
    // as long as the label was not hidden.
    return _error->isVisible() || !_error->isHidden() ? _error->text() : QString();
}

// A key missing from the definitions counts as a number, as does every defined key other than the
// daylight period and the irrigation start and end.
MonitoringCellKind MonitoringManualValueContent::kindFor(const QString &parameterKey)
{
    if (!MonitoringDefinitions::parameterByKey(parameterKey))
        return MonitoringCellKind::number;
    if (parameterKey == monitoring_keys::daylightPeriod)
        return MonitoringCellKind::timeRange;
    if (parameterKey == monitoring_keys::irrigationStart || parameterKey == monitoring_keys::irrigationEnd)
        return MonitoringCellKind::time;
    return MonitoringCellKind::number;
}

// Uses the editable cell's own text function, so the dialog starts from the same form that the
// cell uses.
QString MonitoringManualValueContent::startText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value)
{
    return MonitoringEditableCell::displayText(kind, value);
}

// Surrounding spaces are dropped before anything is judged, so " 12 " is checked as "12". Empty
// text is refused for every kind, which means a value cannot be cleared from this dialog. A
// refusal carries a translation key and no value; save() translates the key for display.
MonitoringManualValueContent::Checked MonitoringManualValueContent::check(MonitoringCellKind kind, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (kind == MonitoringCellKind::time || kind == MonitoringCellKind::timeRange) {
        const bool single = kind == MonitoringCellKind::time;
        const MonitoringTimeInputFormatter &formatter =
            single ? MonitoringTimeInputFormatter::time() : MonitoringTimeInputFormatter::timeRange();
        // Typing passes through unfinished forms that the field has to accept, so whether a time
        // or range is complete is decided only here, on submit.
        if (trimmed.isEmpty() || !formatter.isSubmitReady(trimmed))
            return {std::nullopt, single ? QStringLiteral("monitoring_manual_value_dialog_time_validation")
                                         : QStringLiteral("monitoring_manual_value_dialog_time_range_validation")};
        return {formatter.normalizeSubmittedValue(trimmed), {}};
    }
    if (trimmed.isEmpty() || !MonitoringRows::tryParseNumber(trimmed))
        return {std::nullopt, QStringLiteral("monitoring_manual_value_dialog_validation")};
    return {formatMonitoringValueText(trimmed), {}};
}

// Checks locally first: text that fails shows its message and nothing is sent, with the dialog
// never entering the busy state.
QCoro::Task<> MonitoringManualValueContent::save()
{
    if (_saving || !_controller)
        co_return;
    const Checked checked = check(_kind, _field->text());
    if (!checked.value) {
        _error->setText(translate(checked.errorKey));
        _error->show();
        co_return;
    }
    // A value already stored by hand and saved unchanged sends nothing, and the dialog stays
    // open: the controller answers false, as for a refused save.
    auto saving = saveAndFinish([this, value = *checked.value](MonitoringTableController &controller) {
        // The value was copied into the callable after the check, so what is sent is the checked,
        // converted form and not whatever the field holds later.
        return controller.setValueFromRaw(_parameterKey, _day, value, true);
    });
    // The dialog may be gone when this resumes, so no member is used after the wait.
    co_await std::move(saving);
}

void MonitoringManualValueContent::setSaving(bool saving)
{
    _saving = saving;
    _field->setEnabled(!saving);
    _cancel->setActive(!saving);
    _save->setLoading(saving);
    // Disabling a field takes the keyboard focus from it, so focus is given back for the user to
    // correct the value and press Enter again.
    if (!saving)
        _field->setFocus(Qt::OtherFocusReason);
}

// --- all key dates ---

MonitoringAllDatesContent::MonitoringAllDatesContent(MonitoringTableController &controller, double windowWidth,
                                                     QWidget *parent)
    : MonitoringDialogContent(controller, parent)
{
    // Matches the frame width given in openAllDates; the column count is worked out from it, so
    // the two should change together.
    constexpr double dialogWidth = 760;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StyledLabel(translate(QStringLiteral("all_key_dates_title")),
                                      KitText::style(KitColors::black, 20, 500), this));
    column->addSpacing(20);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    // The dialog is taken as 760 wide, or the window less 40 when that is smaller: a window of 500
    // gives 460. The count is fixed here, and resizing the window later does not rearrange the
    // fields.
    const int columns = columnsFor(windowWidth, std::min(dialogWidth, windowWidth - 40));
    const QList<MonitoringDateFieldData> fields = controller.allDateFields();
    for (int i = 0; i < fields.size(); ++i) {
        // An editing copy: the header's field changes only when the dates are saved.
        auto *copy = new TextEditingController(this);
        copy->setText(fields[i].controller ? fields[i].controller->text() : QString());
        // The copies, keys and fields each gain one entry per pass, so index i means the same date
        // in all three lists. save() relies on this when it pairs a key with a text.
        _copies.append(copy);
        _keys.append(fields[i].key);
        auto *date = new MonitoringDateColumn(fields[i].label, copy, this);
        date->field()->setPlaceholderText(translate(QStringLiteral("registry_date_input_mask")));
        _fields.append(date->field());
        connect(date->field(), &QLineEdit::returnPressed, this,
                [this] { launch(save(), QStringLiteral("monitoring key dates")); });
        // Fills row by row: with three columns, field 4 (counting from 0) lands in row 1, column
        // 1.
        grid->addWidget(date, i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    // Created after the loop because it needs the complete set of fields. The list is rebuilt from
    // iterators since a QList of derived pointers does not convert to a QList of base pointers.
    // setSaving dereferences this optional, so it must be filled before any save.
    _fieldsLock.emplace(QList<QWidget *>(_fields.cbegin(), _fields.cend()));
    column->addSpacing(24);
    column->addLayout(cancelAndSave([this] { launch(save(), QStringLiteral("monitoring key dates")); }, false));
}

MonitoringAllDatesContent::~MonitoringAllDatesContent() = default;

// The window width decides first: 600 gives three columns. At 550 or below the dialog width
// counts: a window of 500 gives a dialog of 460 and two columns, while a window of 380 gives 340,
// which is not above the limit, and so one column.
int MonitoringAllDatesContent::columnsFor(double windowWidth, double dialogWidth)
{
    if (windowWidth > 550)
        return 3;
    return dialogWidth > 340 ? 2 : 1;
}

// Sends every date, changed or not, with only the surrounding spaces removed; an emptied field
// goes as empty text. No format check is made here. A false answer from the controller leaves the
// dialog open with the typed dates intact.
QCoro::Task<> MonitoringAllDatesContent::save()
{
    if (_saving || !_controller)
        co_return;
    auto saving = saveAndFinish([this](MonitoringTableController &controller) {
        QList<std::pair<QString, QString>> texts;
        for (int i = 0; i < _keys.size(); ++i)
            texts.append({_keys[i], _fields[i]->text().trimmed()});
        return controller.saveKeyDateValues(std::move(texts));
    });
    co_await std::move(saving);
}

void MonitoringAllDatesContent::setSaving(bool saving)
{
    _saving = saving;
    // The dialog closes once the dates are saved: a date typed meanwhile would go with it.
    _fieldsLock->setBusy(saving);
    // Cancel waits for the save: it is disabled and busy like Save.
    _cancel->setActive(!saving);
    _cancel->setLoading(saving);
    _save->setLoading(saving);
}

// --- opening ---

namespace MonitoringDialogs {

QLineEdit *borderedField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFixedHeight(48);
    styleFieldEditor(field, fieldTextStyle());
    // A widget holds one style sheet, and setting it replaces the earlier one, so this comes after
    // the general field styling to be the one that stays.
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 12px; padding: 0 14px; "
                                        "background: white; }"));
    return field;
}

QCoro::Task<bool> openManualValue(MonitoringTableController &controller, const QString &parameterKey,
                                  const QDate &day, bool openedFromChart)
{
    // Shared between this coroutine and the `finished` handler, which can run long after the
    // builder has returned. It starts as false, so a dialog closed without `finished` counts as
    // not saved.
    const auto saved = std::make_shared<bool>(false);
    QPointer<MonitoringTableController> owner(&controller);
    OverlayEntry *entry = showKitDialog(
        [owner, parameterKey, day, openedFromChart, saved]() -> DialogFrame * {
            auto *frame = new DialogFrame({.width = 630, .fillsHeight = false});
            frame->card()->body()->setContentsMargins(24, 24, 24, 24);
            auto *content = new MonitoringManualValueContent(*owner, parameterKey, day, openedFromChart);
            // The answer is stored before the layer is closed, because closing is what ends the
            // wait below and the stored value is read right after it.
            QObject::connect(content, &MonitoringManualValueContent::finished, frame, [saved](bool done) {
                *saved = done;
                DialogFrame::closeLayer(manualValueDialogName);
            });
            frame->card()->body()->addWidget(content);
            return frame;
        },
        true, Qt::transparent, manualValueDialogName);
    // With no entry there is no dialog to wait for, so the caller gets the same answer as for a
    // cancelled one.
    if (!entry)
        co_return false;
    // The reference parameters are not used after this wait, as the caller's objects may be gone
    // by then; the builder works on its own copies of the key and the day.
    const PendingResult closed = entry->result();
    co_await closed;
    co_return *saved;
}

// Returns without waiting for the dialog, so the caller does not learn whether the dates were
// saved. Both outcomes of `finished` simply close the layer.
void openAllDates(MonitoringTableController &controller)
{
    QPointer<MonitoringTableController> owner(&controller);
    showKitDialog([owner]() -> DialogFrame * {
        auto *frame = new DialogFrame({.width = 760, .fillsHeight = false});
        frame->card()->body()->setContentsMargins(24, 24, 24, 24);
        auto *content = new MonitoringAllDatesContent(*owner, CustomSizeSelection::getWidth(nullptr));
        QObject::connect(content, &MonitoringAllDatesContent::finished, frame,
                         [](bool) { DialogFrame::closeLayer(allDatesDialogName); });
        frame->card()->body()->addWidget(content);
        return frame;
    }, true, Qt::transparent, allDatesDialogName);
}

} // namespace MonitoringDialogs
