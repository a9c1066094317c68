/*
 * Builds the form that edits one stage and the two frames it appears in: a sheet whose header
 * shows the save status, and a page with a save button. Edits go from the fields to the controller
 * as they are made. Duration, light hours and error marks come back through an effect that runs
 * _render, while replaced texts come back through formRefilled. The form also reports which field
 * has the focus. The effects are created before the widgets they update, so they have to cope with
 * null pointers.
 */
#include "tech_maps/presentation/stage_editor/change_step_page.h"

#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/line_edit_formatting.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/stage_editor/step_duration_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A key the registry does not know counts as not watering, so its row would go to the marks grid.
bool isWateringKey(const QString &key)
{
    const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
    return meta && meta->group == TechmapIndicatorGroup::watering;
}

QString limitUnit(const QString &key)
{
    return isWateringKey(key) ? StageLimitText::wateringMeasure(key) : StageLimitText::markSymbol(key);
}

QString indicatorTitle(const QString &key)
{
    const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
    return meta ? meta->title() : key;
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return TechmapViewKit::label(text, TechmapViewKit::textStyle(Qt::black, 16, 400), true, parent);
}

} // namespace

ChangeStepForm::ChangeStepForm(ChangeStepController &controller, bool sheet, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _focusReceiver(&controller)
    , _effect(this, [this] { _render(); })
{
    const int fieldHeight = sheet ? 34 : 44;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Without a valid controller the form is just this message. No field is built or connected, so
    // _render returns early and limitField gives nullptr.
    if (!controller.isValid()) {
        column->addWidget(TechmapViewKit::label(translate(QStringLiteral("not_saved")), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true, this));
        return;
    }
    QPointer<ChangeStepController> guard(&controller);
    const StageFormValues &form = controller.form();

    _name = ItemEditorFields::lineEdit(form.name, fieldHeight);
    // textEdited reports the user's typing only, not setText, so _showRefilledForm can fill the
    // field without the text coming back as an edit.
    connect(_name, &QLineEdit::textEdited, this, [guard](const QString &text) {
        if (guard)
            guard->setName(text);
    });
    _track(_name, QStringLiteral("name"));
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("the_name_of_step")), _name, this));

    _duration = ItemEditorFields::chooser(fieldHeight);
    // The items start at 0 and have no gaps, so an item's index equals its days (12 days at index
    // 12). _render relies on this when it passes the days as an index.
    for (int days = 0; days <= StageLimitForm::maxDurationDays; ++days)
        _duration->addItem(StepDurationController::getStepDurationName(QString::number(days)), days);
    // activated fires on the user's choice alone. The setCurrentIndex in _render does not fire it,
    // so box and controller do not call each other in a loop.
    connect(_duration, &QComboBox::activated, this, [this, guard](int index) {
        if (guard)
            guard->setDurationDays(_duration->itemData(index).toInt());
    });
    if (sheet)
        _duration->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("select_time_span")), _duration, this));

    QPlainTextEdit *description = ItemEditorFields::growingTextArea(form.description, this);
    _description = description;
    _track(description, QStringLiteral("description"));
    // QPlainTextEdit has no signal for typing alone: textChanged fires on setPlainText too.
    // Connecting after the first text is in keeps the building of the form from counting as an
    // edit; a refill does call the setter, with the text the form already holds.
    connect(description, &QPlainTextEdit::textChanged, this, [description, guard] {
        if (guard)
            guard->setDescription(description->toPlainText());
    });
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("description")), description, this));

    auto *indicatorsHeader = new QVBoxLayout;
    indicatorsHeader->setSpacing(4);
    indicatorsHeader->addWidget(sectionTitle(translate(QStringLiteral("indicators_and_management")), this));
    indicatorsHeader->addWidget(TechmapViewKit::label(
        translate(QStringLiteral("description_of_the_process_and_recommendations_description")),
        TechmapViewKit::textStyle(TechmapViewKit::grey, 14, 300), true, this));
    column->addLayout(indicatorsHeader);

    // The daylight length heads the list, as a row of its own.
    _lightHours = ItemEditorFields::chooser(sheet ? 38 : 34);
    // Shown while no item is current, which _render arranges for a stage without light hours. 0
    // hours is an item of its own and differs from unset.
    _lightHours->setPlaceholderText(translate(QStringLiteral("select_amount_of_greenhouses")));
    for (int hours = 0; hours <= StageLimitForm::maxLightHours; ++hours)
        _lightHours->addItem(QString::number(hours) + u' ' + HourSelection::getHourForm(hours), hours);
    connect(_lightHours, &QComboBox::activated, this, [this, guard](int index) {
        if (guard)
            guard->setLightHours(_lightHours->itemData(index).toInt());
    });
    _lightHours->setMinimumWidth(sheet ? 120 : 146);
    auto *lightRow = new QGridLayout;
    lightRow->setHorizontalSpacing(12);
    lightRow->addWidget(TechmapViewKit::iconTitle(translate(QStringLiteral("daylight_length")),
                                                          TechmapViewKit::limitGroupIcon(TechmapIndicatorGroup::lightHours), {}, this), 0, 0);
    lightRow->addWidget(_lightHours, 0, 1, Qt::AlignLeft);
    lightRow->setColumnStretch(0, 1);
    lightRow->setColumnStretch(1, 1);
    column->addLayout(lightRow);

    // Runs once for each group over the same key list and keeps the keys of that group, so a key
    // gets its row in just one of the grids. It captures locals by reference and must not be kept
    // beyond the constructor.
    const auto limitRows = [&](TechmapIndicatorGroup group) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        int row = 0;
        for (const QString &key : StageLimitForm::editableKeys()) {
            const bool watering = isWateringKey(key);
            if (watering != (group == TechmapIndicatorGroup::watering))
                continue;
            // Wide rows put the unit after the upper field; narrow rows give only the watering
            // rows' title their unit.
            const QString unit = limitUnit(key);
            QWidget *title = TechmapViewKit::iconTitle(indicatorTitle(key),
                                                        TechmapViewKit::limitGroupIcon(watering ? TechmapIndicatorGroup::watering
                                                                                                : TechmapIndicatorGroup::marks),
                                               !sheet && watering ? unit : QString(), this);
            title->setObjectName(key + QStringLiteral(".title"));
            grid->addWidget(title, row, 0);
            auto *fields = new QHBoxLayout;
            fields->setSpacing(6);
            for (const bool upper : {false, true}) {
                const StageLimitTexts texts = form.limits.value(key);
                const QString &text = upper ? texts.max : texts.min;
                QLineEdit *field = sheet ? ItemEditorFields::limitLineEdit(text, 62, this)
                                         : ItemEditorFields::lineEdit(text, 34, this);
                if (!sheet)
                    field->setFixedWidth(79);
                field->setAlignment(Qt::AlignCenter);
                field->setPlaceholderText(translate(upper ? QStringLiteral("to_2") : QStringLiteral("from_2")));
                field->setObjectName(key + (upper ? QStringLiteral(".max") : QStringLiteral(".min")));
                // A decimal field: a comma is the point, and an edit that would turn the limit into
                // another number ("1e309" pasted) is refused. The formatting runs first, so the
                // controller gets the text as the field shows it.
                LineEditFormatting::attach(field, LineEditFormatting::decimalFormatters());
                // The slot reads the field and not the signal's argument, which may still hold the
                // text as typed, such as "1,5" where the field already shows "1.5".
                connect(field, &QLineEdit::textEdited, this, [field, guard, key, upper] {
                    if (guard)
                        guard->setLimitText(key, upper, field->text());
                });
                (upper ? _upper : _lower).insert(key, field);
                _track(field, ChangeStepController::limitFieldId(key, upper));
                fields->addWidget(field);
                if (!upper)
                    fields->addWidget(TechmapViewKit::label(QStringLiteral("—"), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), false, this));
            }
            if (sheet && !unit.isEmpty()) {
                QLabel *unitLabel = TechmapViewKit::label(unit, TechmapViewKit::textStyle(TechmapViewKit::grey, 14, 300), false, this);
                unitLabel->setObjectName(key + QStringLiteral(".unit"));
                fields->addWidget(unitLabel);
            }
            fields->addStretch(1);
            grid->addLayout(fields, row, 1);
            ++row;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return grid;
    };
    column->addLayout(limitRows(TechmapIndicatorGroup::marks));

    // The watering block: its heading and text, then its 7 rows.
    auto *wateringBlock = new QWidget(this);
    wateringBlock->setObjectName(QStringLiteral("wateringBlock"));
    auto *wateringColumn = new QVBoxLayout(wateringBlock);
    wateringColumn->setContentsMargins(0, 8, 0, 0);
    wateringColumn->setSpacing(16);
    wateringColumn->addWidget(sectionTitle(translate(QStringLiteral("irrigation_data_header")), wateringBlock));
    QPlainTextEdit *watering = ItemEditorFields::growingTextArea(form.wateringDescription, wateringBlock);
    watering->setPlaceholderText(translate(QStringLiteral("watering_description_hint")));
    _watering = watering;
    _track(watering, QStringLiteral("wateringDescription"));
    connect(watering, &QPlainTextEdit::textChanged, this, [watering, guard] {
        if (guard)
            guard->setWateringDescription(watering->toPlainText());
    });
    wateringColumn->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("description")), watering, wateringBlock));
    column->addWidget(wateringBlock);
    // These rows are laid out in the form's own column, not inside wateringBlock, so hiding or
    // moving that widget would leave them behind.
    column->addLayout(limitRows(TechmapIndicatorGroup::watering));
    connect(&controller, &ChangeStepController::formRefilled, this, [this] { _showRefilledForm(); });
    // A run of the effect before this point found no combo boxes and changed nothing; this call
    // puts the current duration, light hours and error marks on the finished fields.
    _render();
}

// The id and the filter belong together: eventFilter ignores a widget without an id, and a field
// not passed through here never reports its focus to the controller.
void ChangeStepForm::_track(QWidget *field, const QString &id)
{
    _fieldIds.insert(field, id);
    field->installEventFilter(this);
}

// Tells the controller which field is being typed in and lets the event go on to the field. Tab
// from the name to the description sends false for "name", then true for "description".
bool ChangeStepForm::eventFilter(QObject *watched, QEvent *event)
{
    const auto id = _fieldIds.constFind(watched);
    if (id != _fieldIds.cend() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A field stays typed in while another window or a popup is in front.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool away = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        // Gaining the focus is reported whatever the reason, losing it to another window is not.
        // Leaving the name for another window and coming back thus sends true again, with no false
        // in between.
        if (_focusReceiver && (event->type() == QEvent::FocusIn || !away))
            _focusReceiver->setFieldFocused(*id, event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

void ChangeStepForm::_showRefilledForm()
{
    const StageFormValues &form = _controller.form();
    // Only a field whose text the controller replaced changes (one being typed in keeps its own).
    const auto line = [](QLineEdit *field, const QString &text) {
        // Setting even the same text would drop the undo history and move the cursor, so equal
        // text is left alone.
        if (field && field->text() != text)
            field->setText(text);
    };
    const auto area = [](QPlainTextEdit *field, const QString &text) {
        if (field && field->toPlainText() != text)
            field->setPlainText(text);
    };
    line(_name, form.name);
    area(_description, form.description);
    area(_watering, form.wateringDescription);
    // The form may hold a limit that has no row here; value() then gives null and the helper skips
    // it. setText does not fire textEdited, so the slot that calls setLimitText stays out of this
    // loop over the limits.
    for (auto it = form.limits.cbegin(); it != form.limits.cend(); ++it) {
        line(_lower.value(it.key()), it.value().min);
        line(_upper.value(it.key()), it.value().max);
    }
}

QLineEdit *ChangeStepForm::limitField(const QString &key, bool upper) const
{
    return (upper ? _upper : _lower).value(key);
}

void ChangeStepForm::_render()
{
    // Read before anything else: the effect follows what its first run read.
    const QStringList invalid = _controller.invalidLimitKeys.value();
    const int days = _controller.durationDays.value();
    const std::optional<int> hours = _controller.lightHours.value();
    // Null until the constructor has built the fields, and for good in the form that is only a
    // message. The values above are read by then, so the effect follows them even after this early
    // return.
    if (!_duration)
        return;
    _duration->setCurrentIndex(days);
    // Like the days, the hours are their own index. No value gives -1, which clears the choice,
    // while 0 hours gives index 0.
    _lightHours->setCurrentIndex(hours ? *hours : -1);
    for (auto it = _lower.cbegin(); it != _lower.cend(); ++it) {
        const bool error = invalid.contains(it.key());
        // Both fields of a limit are marked together, so the lower one's flag stands for the pair.
        // A property never set reads as false, and a pair whose state has not changed is left
        // alone.
        if (it.value()->property("hasError").toBool() != error) {
            ItemEditorFields::setFieldError(it.value(), error);
            ItemEditorFields::setFieldError(_upper.value(it.key()), error);
        }
    }
}

ChangeStepSheetContent::ChangeStepSheetContent(ChangeStepController &controller, QWidget *parent)
    : QWidget(parent)
{
    ItemEditorFields::releaseFocusOnTap(this);
    setMinimumWidth(520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the header, which takes it as an argument, but added to the column after it; the
    // header stays in place above while the body scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QPointer<ChangeStepController> guard(&controller);
    // The callbacks are guarded, but the three status flags are plain addresses of the
    // controller's members, so the controller has to live for as long as the header reads them.
    auto *header = new StageRedactorAdditionalAppBar(
        translate(QStringLiteral("changing_stage")),
        [guard] {
            if (guard)
                guard->back();
        },
        SaveStatusFlags{.saving = &controller.isAutoSaving,
                        .saved = &controller.isSavedVisible,
                        .failed = &controller.isSaveFailed,
                        .onRetry = [guard] {
                            if (guard)
                                guard->retrySave();
                        }},
        scroll, 24, this);
    column->addWidget(header);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 16, 24, 32);
    _form = new ChangeStepForm(controller, true, body);
    bodyColumn->addWidget(_form);
    bodyColumn->addStretch(1);
    // The scroll area takes ownership of body, which has no parent until now. Qt needs the layout
    // in place before this call, or the content would not show.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

ChangeTechmapStepPage::ChangeTechmapStepPage(ChangeStepController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        // Read before the null check: the effect is made before _save exists, and a run that
        // skipped the read would not follow isLoading.
        const bool loading = _controller.isLoading.value();
        if (_save)
            _save->setLoading(loading);
    })
{
    QPointer<ChangeStepController> guard(&controller);
    // startPage gives the frame to fill and finishPage completes it with the save button and the
    // back action, so the form goes into page.column between the two calls.
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(translate(QStringLiteral("changing_stage")));
    auto *scroll = new QScrollArea(page.content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 8, 16);
    _form = new ChangeStepForm(controller, false, body);
    bodyColumn->addWidget(_form);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    page.column->addWidget(scroll, 1);
    _save = ItemEditorFields::finishPage(*this, page,
                                         new PurpleButton(ButtonOptions{.onPressed = [guard] {
                                                                            // The tap callback does not wait for checkChanges
                                                                            // but passes its result to launch; the button's
                                                                            // loading state comes from _effect instead.
                                                                            if (guard)
                                                                                launch(guard->checkChanges(), QStringLiteral("stage save"));
                                                                        },
                                                                        .label = translate(QStringLiteral("save")),
                                                                        .isActive = controller.isValid()}),
                                         [guard] {
                                             if (guard)
                                                 guard->back();
                                         });
}
