#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/expanding_input_fields.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_stage_rows.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/add_task_author_widget.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

const QColor detailBandGrey{0xFFF1F1F1u};

QWidget *detailBand(const QString &objectName)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    line->setFixedHeight(4);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(detailBandGrey.name()));
    return line;
}

QWidget *detailDivider()
{
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    return divider;
}

QWidget *detailScroll(QWidget *body, const QString &objectName)
{
    auto *area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(body);
    return area;
}

StyledLabel *detailCaption(const QString &key)
{
    return new StyledLabel(translate(key), KitText::style(KitColors::secondaryText, 13, 400));
}

std::optional<SectionModel> detailSectionOf(const TaskDetailPageController &controller)
{
    const SectionTarget *target = controller.task.value().target.section();
    if (!target)
        return std::nullopt;
    for (const SectionModel &section : controller.sections()) {
        if (section.id == target->sectionId)
            return section;
    }
    return std::nullopt;
}

// The deadlines as "dd.MM" joined; empty for none.
QString detailDatesText(const QList<TaskDeadline> &schedule)
{
    QStringList days;
    for (const TaskDeadline &entry : schedule) {
        if (entry.deadline)
            days.append(entry.deadline->format(QStringLiteral("dd.MM")));
    }
    return days.join(QStringLiteral(", "));
}

// The photos of the inline editor: always three tiles, each photo with its remove cross and
// its upload veil, and an add tile in every place left.
QWidget *detailEditablePhotoRow(QPointer<TaskDetailPageController> owner)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("PhotosRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QList<TaskPhoto> photos = owner ? owner->photos.value() : QList<TaskPhoto>();
    for (int i = 0; i < photos.size(); ++i) {
        TaskPhotoTile::Options options;
        options.uploading = owner->isPhotoUploading(i);
        options.onRemove = [owner, i] {
            if (owner)
                owner->removePhoto(i);
        };
        options.onOpen = [owner, i] {
            if (owner)
                owner->openPhotoViewer(i);
        };
        layout->addWidget(new TaskPhotoTile(photos.at(i), std::move(options)));
    }
    for (qsizetype i = photos.size(); i < 3; ++i) {
        QWidget *add = TaskFormFields::addPhotoTile([owner] {
            if (owner)
                launch(owner->pickPhotos(), QStringLiteral("task detail pick photos"));
        }, row);
        add->setObjectName(QStringLiteral("AddPhoto"));
        layout->addWidget(add);
    }
    layout->addStretch(1);
    return row;
}

// Delete (red) and copy (black), side by side on light grey: sharing the width with 16 px
// texts in the narrow read view, as wide as their content with 14 px texts in the sheet.
QWidget *detailActionRow(QPointer<TaskDetailPageController> owner, bool narrow)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ActionButtonsRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *remove = new DeleteButton(translate(narrow ? QStringLiteral("delete") : QStringLiteral("delete_task")), [owner] {
        if (owner)
            owner->deleteTaskDialog();
    });
    auto *copy = new GreyActionButton(KitIcon{TaskIcons::copy, KitColors::black},
                                      translate(narrow ? QStringLiteral("copy") : QStringLiteral("create_copy")), [owner] {
                                          if (owner)
                                              owner->duplicateTask();
                                      });
    copy->setObjectName(QStringLiteral("CopyTaskButton"));
    for (GreyActionButton *button : {static_cast<GreyActionButton *>(remove), copy}) {
        if (narrow) {
            button->setTextSize(16);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        layout->addWidget(button, narrow ? 1 : 0);
    }
    if (!narrow)
        layout->addStretch(1);
    return row;
}

void dropDetailFocus()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// The section chooser: a menu under the field on a wide window, a wheel at the bottom
// otherwise. The wheel starts on the chosen section and changes nothing when confirmed
// without a choice (none chosen and the wheel not turned).
void openDetailSectionChooser(TaskDetailPageController &controller, QWidget *anchor)
{
    const QList<SectionModel> sections = controller.sections();
    const bool wide = CustomSizeSelection::isMoreThen550(anchor);
    if (wide && sections.isEmpty())
        return;
    controller.sectionPickerOpen = true;
    QPointer<TaskDetailPageController> owner(&controller);
    const auto closed = [owner] {
        if (owner)
            owner->sectionPickerOpen = false;
        dropDetailFocus();
    };
    TaskFormFields::RowChooser rows = TaskFormFields::sectionRows(sections, controller.selectedSection.value(),
                                                                  [owner](const SectionModel &section) {
                                                                      if (owner)
                                                                          owner->updateSelectedSection(section);
                                                                  });
    if (wide) {
        rows.anchor = anchor;
        rows.closed = closed;
        TaskFormFields::openRowChooser(std::move(rows));
        return;
    }
    // The wheel's own pending choice: none until it is turned when no section is chosen.
    int start = 0;
    for (int i = 0; i < sections.size(); ++i) {
        if (rows.isChosen(i))
            start = i;
    }
    auto pending = std::make_shared<std::optional<SectionModel>>(controller.selectedSection.value());
    auto *wheel = new WheelPicker(rows.labels, start, [pending, sections](int i) {
        if (i >= 0 && i < sections.size())
            *pending = sections.at(i);
    });
    wheel->setObjectName(QStringLiteral("DetailSectionWheel"));
    // Section names read flush with the start, like the sheet's own section field.
    wheel->setRowAlignment(Qt::AlignLeft);
    showCustomCupertinoPickerDialog(
        wheel,
        [owner, pending] {
            if (owner && *pending)
                owner->updateSelectedSection(*pending);
        },
        closed);
}

// The stage chooser over the stages of the chosen section (of every section when none is):
// a menu on a wide window, a wheel otherwise; a stage of another section takes that section
// along.
void openDetailStageChooser(TaskDetailPageController &controller, QWidget *anchor)
{
    const bool wide = CustomSizeSelection::isMoreThen550(anchor);
    const auto rows = TaskStageRows::forSections(controller.sections(), controller.selectedSection.value(),
                                                 wide ? TaskStageRows::Chooser::menu : TaskStageRows::Chooser::wheel);
    if (rows.isEmpty())
        return;
    controller.stagePickerOpen = true;
    QPointer<TaskDetailPageController> owner(&controller);
    QList<SimpleStage> stages;
    QStringList labels;
    QStringList sectionIds;
    for (const SectionStageSelection &row : rows) {
        stages.append(row.stage());
        labels.append(row.label());
        sectionIds.append(row.sectionId());
    }
    const auto closed = [owner] {
        if (owner)
            owner->stagePickerOpen = false;
        dropDetailFocus();
    };
    const auto apply = [owner, stages, sectionIds](int i) {
        if (!owner || i < 0 || i >= stages.size())
            return;
        if (!owner->selectedSection.value() || owner->selectedSection.value()->id != sectionIds.at(i)) {
            for (const SectionModel &section : owner->sections()) {
                if (section.id == sectionIds.at(i))
                    owner->selectedSection = section;
            }
        }
        owner->updateSelectedStage(stages.at(i));
    };
    const std::optional<QString> chosenId =
        controller.selectedStage.value() ? std::optional<QString>(controller.selectedStage.value()->id) : std::nullopt;
    TaskFormFields::openRowChooser({.anchor = anchor,
                                    .wide = wide,
                                    .labels = labels,
                                    .isChosen = [stages, chosenId](int i) { return chosenId && stages.at(i).id == *chosenId; },
                                    .apply = apply,
                                    .closed = closed,
                                    .wheelName = QStringLiteral("DetailStageWheel")});
}

// The choices of the inline editor; rebuilt whenever one of them changes.
class DetailChoices : public JournalPart {
public:
    explicit DetailChoices(TaskDetailPageController &controller)
        : _controller(&controller)
    {
        setObjectName(QStringLiteral("TaskDetailChoices"));
        start();
    }

protected:
    void read() override
    {
        if (!_controller)
            return;
        (void)_controller->selectedSection.value();
        (void)_controller->selectedStage.value();
        (void)_controller->schedule.value();
        (void)_controller->priority.value();
        (void)_controller->sectionPickerOpen.value();
        (void)_controller->stagePickerOpen.value();
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_controller)
            return;
        TaskDetailPageController &c = *_controller;
        QPointer<TaskDetailPageController> owner(_controller);
        // The wide fields: a grey label at least 90 wide, a 12 px gap and a box 34 high.
        layout->setSpacing(0);
        auto *section = new ChoiceBox(34, 200, {});
        section->setObjectName(QStringLiteral("DetailSectionBox"));
        section->setCut(Qt::ElideMiddle);
        section->setTooltipWhenCut(true);
        section->setOnTap([owner, section] {
            if (owner)
                openDetailSectionChooser(*owner, section);
        });
        const std::optional<SectionModel> &chosen = c.selectedSection.value();
        section->showChoice(chosen ? chosen->displayName() : translate(QStringLiteral("select_culture")), !chosen,
                            c.sectionPickerOpen.value());
        layout->addWidget(TaskFormFields::labelled(QStringLiteral("culture"), section, true, this));
        auto *stage = new ChoiceBox(34, 200, {});
        stage->setObjectName(QStringLiteral("DetailStageBox"));
        stage->setTooltipWhenCut(true);
        stage->setOnTap([owner, stage] {
            if (owner)
                openDetailStageChooser(*owner, stage);
        });
        stage->showChoice(TaskFormFields::stageChoiceText(c.selectedStage.value()), !c.selectedStage.value(), c.stagePickerOpen.value());
        layout->addWidget(TaskFormFields::labelled(QStringLiteral("step"), stage, true, this));

        // 200 to 329 wide, as its text needs.
        auto *dates = new ChoiceBox(34, 329, [owner] {
            if (owner)
                launch(owner->addDates(), QStringLiteral("task detail dates"));
        });
        dates->setObjectName(QStringLiteral("DetailDatesBox"));
        const QString days = TaskFormRules::formDatesText(c.schedule.value(), c.taskSnapshot && c.taskSnapshot->closedAt,
                                                          GrowingAreaTimeConverter::now().date());
        dates->showChoice(days.isEmpty() ? translate(QStringLiteral("specify_dates")) : days, days.isEmpty(), false);
        layout->addWidget(TaskFormFields::labelled(QStringLiteral("dates"), dates, true, this));

        auto *priorityRow = new QHBoxLayout;
        priorityRow->setContentsMargins(0, 6, 0, 6);
        priorityRow->setSpacing(12);
        auto *priorityLabel = new StyledLabel(translate(QStringLiteral("priority")),
                                              KitText::style(KitColors::secondaryText, 14, 400));
        priorityLabel->setMinimumWidth(90);
        priorityLabel->setFixedHeight(34);
        priorityRow->addWidget(priorityLabel, 0, Qt::AlignTop);
        auto *priorities = new PriorityButtonsRow(PriorityButton::Layout::wide, 18, [owner](TaskPriority value) {
            if (owner)
                owner->setPriority(value);
        });
        priorities->setObjectName(QStringLiteral("DetailPrioritySelector"));
        priorities->setChosen(c.priority.value());
        priorityRow->addWidget(priorities, 1);
        layout->addLayout(priorityRow);
    }

private:
    QPointer<TaskDetailPageController> _controller;
};

class DetailPhotos : public JournalPart {
public:
    explicit DetailPhotos(TaskDetailPageController &controller)
        : _controller(&controller)
    {
        setObjectName(QStringLiteral("TaskDetailPhotos"));
        start();
    }

protected:
    void read() override
    {
        if (_controller) {
            (void)_controller->photos.value();
            (void)_controller->photosUploading.value();
        }
    }
    void build(QVBoxLayout *layout) override
    {
        if (!_controller)
            return;
        auto *title = new StyledLabel(translate(QStringLiteral("add_photo")), KitText::style(KitColors::black, 14, 500));
        title->setObjectName(QStringLiteral("DetailPhotosTitle"));
        layout->addWidget(title);
        layout->addWidget(detailEditablePhotoRow(_controller));
    }

private:
    QPointer<TaskDetailPageController> _controller;
};

// A text of the inline editor: the black label over a field of at least 3 lines that grows
// with its text, its thin frame grey while focused. Every edit goes into `text`; the field
// shows the controller's text while the user is not typing in it. The instruction stops
// growing at 160 (and is at least 68 while focused); the description has no limit.
ExpandingInputFieldNoBorder *detailTextField(QVBoxLayout *column, const QString &labelKey, const QString &hintKey,
                                             QProperty<QString> &text, bool limited, std::function<void(bool)> onFocus)
{
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(12);
    boxLayout->addWidget(new StyledLabel(translate(labelKey), KitText::style(KitColors::black, 14, 400)));
    auto *value = new TextEditingController(box);
    value->setText(text.value());
    auto *field = new ExpandingInputFieldNoBorder(
        {.controller = value, .hint = translate(hintKey), .onFocusChanged = std::move(onFocus), .expandOnFocus = limited});
    GrowingTextEdit *editor = field->editor();
    editor->setTabChangesFocus(true);
    QObject::connect(value, &TextEditingController::textChanged, field, [&text](const QString &typed) {
        if (text.value() != typed)
            text = typed;
    });
    new ViewEffect(field, [value, editor, &text] {
        const QString shown = text.value();
        if (!isBeingTypedIn(editor) && value->text() != shown)
            value->setText(shown);
    });
    boxLayout->addWidget(field);
    column->addWidget(box);
    return field;
}

} // namespace

namespace TaskDetailDialogs {

OverlayEntry *showCopyDialog(std::function<void()> onCopy)
{
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([close, onCopy]() -> DialogFrame * {
        auto *dialog = new OneButtonCustomDialogWithDoneButton({.onPressed =
                                                                    [close, onCopy] {
                                                                        close();
                                                                        if (onCopy)
                                                                            onCopy();
                                                                    },
                                                                .buttonLabel = translate(QStringLiteral("copy"))},
                                                               translate(QStringLiteral("go_to_change")),
                                                               translate(QStringLiteral("make_copy_title")),
                                                               translate(QStringLiteral("make_copy_body")));
        dialog->setObjectName(QStringLiteral("CopyTaskDialog"));
        return dialog;
    });
    *close.entry = entry;
    return entry;
}

OverlayEntry *showDeleteDialog(TaskDetailPageController &controller, const QString &cropName)
{
    QPointer<TaskDetailPageController> owner(&controller);
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, close, cropName]() -> DialogFrame * {
        auto *dialog = new AlertButtonCustomDialog(
            {.onCancel =
                 [owner, close] {
                     if (owner)
                         owner->cancelDeleteTaskRequest();
                     close();
                 },
             .onConfirm =
                 [owner, close] {
                     if (owner && !owner->isSaving.value())
                         launch(owner->deleteTask(close), QStringLiteral("task detail delete"));
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("delete")),
             .title = translate(QStringLiteral("delete_task")) + QStringLiteral("?"),
             .description = translate(QStringLiteral("delete_task_body"), {{QStringLiteral("varietyName"), cropName}}),
             .isLoading = owner && owner->isSaving.value(),
             .onClose = close,
             .cancelLoading = false});
        dialog->setObjectName(QStringLiteral("DeleteTaskDialog"));
        new ViewEffect(dialog, [owner, dialog] {
            if (owner)
                dialog->setLoading(owner->isSaving.value());
        });
        return dialog;
    });
    *close.entry = entry;
    return entry;
}

} // namespace TaskDetailDialogs

// --- the read view ---

TaskDetailReadContent::TaskDetailReadContent(TaskDetailPageController &controller, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("TaskDetailReadContent"));
    start();
}

void TaskDetailReadContent::read()
{
    if (_controller) {
        (void)_controller->task.value();
        (void)_controller->photos.value();
    }
}

void TaskDetailReadContent::build(QVBoxLayout *layout)
{
    if (!_controller || !_controller->hasTask())
        return;
    const Task &task = _controller->task.value();
    const bool closed = task.closedAt.has_value();
    QPointer<TaskDetailPageController> owner(_controller);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto *priorityRow = new QHBoxLayout;
    priorityRow->addWidget(new PriorityContainer(task.priority));
    priorityRow->addStretch(1);
    if (closed)
        priorityRow->addWidget(TaskStateBadges::doneContainer());
    column->addLayout(priorityRow);

    auto *description = new StyledLabel(task.description, KitText::style(KitColors::black, 16, 500));
    description->setObjectName(QStringLiteral("TaskDetailDescription"));
    description->setWordWrap(true);
    column->addWidget(description);

    // A task of the whole growing area, or of a section the area no longer has, shows no box.
    if (const std::optional<SectionModel> section = detailSectionOf(*_controller)) {
        auto *sectionBox = new StyledLabel(section->displayName(), KitText::style(KitColors::black, 14, 400));
        sectionBox->setObjectName(QStringLiteral("SectionBox"));
        sectionBox->setContentsMargins(10, 6, 10, 6);
        sectionBox->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px;"));
        auto *sectionRow = new QHBoxLayout;
        sectionRow->addWidget(sectionBox);
        sectionRow->addStretch(1);
        column->addLayout(sectionRow);
    }

    // No dates row without a schedule; a closed task's dates are grey and struck through.
    const QString days = detailDatesText(task.schedule);
    if (!days.isEmpty()) {
        auto *datesRow = new QHBoxLayout;
        datesRow->setSpacing(8);
        auto *calendar = new QLabel;
        calendar->setObjectName(QStringLiteral("DatesRowIcon"));
        calendar->setPixmap(KitIcon{QStringLiteral(":/assets/images/inner_task_page/calendar_v2.svg"), KitColors::secondaryText}
                                .pixmap(QSize(20, 20), calendar->devicePixelRatioF()));
        datesRow->addWidget(calendar);
        if (!closed)
            datesRow->addWidget(detailCaption(QStringLiteral("dates")));
        TextStyle datesStyle = KitText::style(closed ? KitColors::secondaryText : KitColors::black, 14, 400);
        auto *dates = new StyledLabel(days, datesStyle);
        dates->setObjectName(QStringLiteral("DatesRow"));
        if (closed) {
            QFont font = dates->font();
            font.setStrikeOut(true);
            dates->setFont(font);
        }
        datesRow->addWidget(dates, 1);
        column->addLayout(datesRow);
    }

    if (_controller->showSecondPartOfDetails()) {
        column->addWidget(detailBand(QStringLiteral("TaskDetailSecondBand")));
        column->addWidget(new StyledLabel(translate(QStringLiteral("instruction")), KitText::style(KitColors::black, 16, 500)));
        if (!task.instruction.value_or(QString()).isEmpty()) {
            auto *instruction = new StyledLabel(*task.instruction, KitText::style(KitColors::black, 14, 400));
            instruction->setObjectName(QStringLiteral("TaskDetailInstruction"));
            instruction->setWordWrap(true);
            column->addWidget(instruction);
        }
        if (!_controller->photos.value().isEmpty())
            column->addWidget(taskPhotoRow(_controller->photos.value(), [owner](int index) {
                if (owner)
                    owner->openPhotoViewer(index);
            }));
    }
    column->addStretch(1);
    layout->addWidget(detailScroll(body, QStringLiteral("TaskDetailScroll")), 1);
    layout->addWidget(detailDivider());
    auto *actions = new QWidget;
    auto *actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(16, 12, 16, 16);
    actionsLayout->addWidget(detailActionRow(owner, true));
    layout->addWidget(actions);
}

TaskDetailPage::TaskDetailPage(TaskDetailPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskDetailPage"));
    if (!controller.hasTask()) {
        leaveUnopened(this, RouteName::taskDetail);
        return;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<TaskDetailPageController> owner(&controller);
    auto *editIcon = new QLabel;
    editIcon->setPixmap(KitIcon{QStringLiteral(":/assets/images/dialog_icons/change.svg"), KitColors::black}.pixmap(QSize(18, 18), devicePixelRatioF()));
    auto *edit = new BaseGrayBorderedContainer(editIcon, [owner] {
        if (owner)
            launch(owner->toEditTaskPage(), QStringLiteral("task detail edit"));
    }, QMargins(8, 8, 8, 8));
    edit->setObjectName(QStringLiteral("EditButton"));
    edit->setToolTip(translate(QStringLiteral("change")));
    edit->setCursor(Qt::PointingHandCursor);
    auto *title = new OfflineAppBarTitle(translate(QStringLiteral("task")), KitText::style(KitColors::black, 16, 400));
    auto *appBar = new CustomAppBarWithTitle(title, true, [owner] {
        if (owner)
            owner->back();
    }, {edit});
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(appBar);
    columnLayout->addWidget(new TaskDetailReadContent(controller), 1);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, KitColors::white);
    column->setPalette(palette);
    layout->addWidget(new PageWrapper(column, {.maxWidth = 550, .height = 640}), 1);
}

// --- the inline editor ---

TaskDetailPageLarge::TaskDetailPageLarge(TaskDetailPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("TaskDetailPageLarge"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::white);
    setPalette(palette);
    QPointer<TaskDetailPageController> owner(&controller);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("TaskDetailLargeBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(12);
    auto *scroll = detailScroll(body, QStringLiteral("TaskDetailLargeScroll"));
    auto *header = new StageRedactorAdditionalAppBar(
        translate(QStringLiteral("see_task")),
        [owner] {
            if (owner)
                owner->back();
        },
        {.saving = &controller.isSaving, .saved = &controller.savedVisible, .failed = &controller.errorVisible,
         .onRetry = [owner] {
             if (owner)
                 owner->retrySave();
         }},
        static_cast<QAbstractScrollArea *>(scroll));
    header->setObjectName(QStringLiteral("TaskDetailHeader"));
    layout->addWidget(header);
    layout->addWidget(scroll, 1);

    // A text field tells the controller whether it holds the focus, and commits on leaving.
    const auto focusOf = [owner](bool TaskDetailPageController::*focusedFlag, void (TaskDetailPageController::*finished)()) {
        return [owner, focusedFlag, finished](bool focused) {
            if (!owner)
                return;
            owner.data()->*focusedFlag = focused;
            if (!focused)
                (owner.data()->*finished)();
        };
    };
    auto *description = detailTextField(column, QStringLiteral("task_text"), QStringLiteral("describe_task"),
                                        controller.description, false,
                                        focusOf(&TaskDetailPageController::descriptionFocused,
                                                &TaskDetailPageController::descriptionEditingFinished));
    description->setObjectName(QStringLiteral("DetailDescription"));
    _description = description->editor();
    column->addWidget(new DetailChoices(controller));
    column->addWidget(detailBand(QStringLiteral("TaskDetailLargeBand")));

    // The author as a person (avatar and name from the user cache), as the editor shows it.
    column->addWidget(new AddTaskAuthorWidget(controller.task.value().authorId));

    auto *instruction = detailTextField(column, QStringLiteral("instruction"), QStringLiteral("task_instruction"),
                                        controller.instruction, true,
                                        focusOf(&TaskDetailPageController::instructionFocused,
                                                &TaskDetailPageController::instructionEditingFinished));
    instruction->setObjectName(QStringLiteral("DetailInstruction"));
    _instruction = instruction->editor();
    column->addWidget(new DetailPhotos(controller));
    column->addStretch(1);

    layout->addWidget(detailDivider());
    auto *bottom = new QWidget;
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(24, 12, 24, 16);
    bottomLayout->addWidget(detailActionRow(owner, false));
    layout->addWidget(bottom);
}

TaskDetailPageController *showTaskDetailSheet(JournalPageController *journal, const Task &task)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<TaskDetailPageController>())
        registry.remove<TaskDetailPageController>({}, Removal::Forced);
    TaskDetailPageController *controller =
        registry.put(std::make_unique<TaskDetailPageController>(TaskDetailArguments{.task = task, .sideSheet = true, .journal = journal}));
    QPointer<TaskDetailPageController> owner(controller);
    SideSheetOptions options;
    options.direction = SideSheetDirection::right;
    options.onOverlayTap = [owner] {
        if (owner)
            owner->back();
    };
    auto *content = new TaskDetailPageLarge(*controller);
    launch(showCustomSideSheetWithControllerDeleteEvent(
               content,
               [owner] {
                   ControllerRegistry &controllers = ControllerRegistry::instance();
                   // Only this sheet's detail: a newer one may have replaced it meanwhile.
                   if (owner && controllers.isRegistered<TaskDetailPageController>()
                       && controllers.find<TaskDetailPageController>() == owner.data())
                       controllers.remove<TaskDetailPageController>({}, Removal::Forced);
               },
               TaskSheets::detailTaskId, options),
           QStringLiteral("task detail sheet"));
    return controller;
}
