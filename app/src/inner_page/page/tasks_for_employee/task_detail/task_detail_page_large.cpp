/*
 * Builds the task form that saves itself, and opens it in a side sheet. The form shows the
 * properties of one TaskDetailPageController: a tap or typed text goes to the controller, the
 * changed property then rebuilds the choices or photos or refreshes a text field, and the
 * controller decides what is sent. Tap and chooser callbacks hold the controller through a
 * QPointer and check it first, since a menu, wheel or sheet can still call back after it is gone.
 * The order in showTaskDetailSheet matters: the old controller leaves the registry, the new one
 * enters it, and only then is the page built on it.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"

#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/fill_background.h"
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
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_parts.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// The photos of the inline editor: always three tiles, each photo with its remove cross and
// its upload veil, and an add tile in every place left.
QWidget *detailEditablePhotoRow(QPointer<TaskDetailPageController> owner)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("PhotosRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A null owner gives an empty list, so the photo loop below never runs and may use owner
    // unchecked. The row then shows three add tiles whose taps do nothing.
    const QList<TaskPhoto> photos = owner ? owner->photos.value() : QList<TaskPhoto>();
    for (int i = 0; i < photos.size(); ++i) {
        TaskPhotoTile::Options options;
        options.uploading = owner->isPhotoUploading(i);
        // The index belongs to the photo list this row was built from. It stays right because
        // DetailPhotos reads `photos` and so replaces the whole row when the list changes; a row
        // kept across a change would remove or open the wrong photo.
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
    // With 1 photo this runs for i = 1 and 2 and adds two tiles; with 3 or more photos it does not
    // run, so nothing further can be picked.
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

// Called when a chooser closes. If the focus sits in one of the two text fields, clearing it also
// counts as leaving that field, so its text is committed through the page's focus callback.
// focusWidget() is null when nothing in the application has the focus.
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
    // DetailChoices reads this flag to draw the box as open. Whatever path follows must end in
    // `closed`, or the box would stay drawn open; that is why the return for an empty menu comes
    // before it.
    controller.sectionPickerOpen = true;
    QPointer<TaskDetailPageController> owner(&controller);
    const auto closed = [owner] {
        if (owner)
            owner->sectionPickerOpen = false;
        dropDetailFocus();
    };
    // The callback given here applies the choice of the menu only. The wheel path takes just the
    // labels and the chosen test from `rows` and applies its choice through its own confirm
    // callback.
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
    // With sections A, B, C and C chosen, start becomes 2. With none chosen it stays 0, so the
    // wheel rests on A although A has not been chosen.
    for (int i = 0; i < sections.size(); ++i) {
        if (rows.isChosen(i))
            start = i;
    }
    // Shared, because the turning and the confirming callback both need the same value after this
    // function has returned. It begins as the current section, so confirming an unturned wheel
    // applies that section again; when none is chosen it is empty and the confirm callback skips
    // it.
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
            // Turning the wheel changes only `pending`; the controller hears of the choice here,
            // on confirmation. Closing the wheel without confirming therefore leaves the form as
            // it was.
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
    // Leaves before the open flag is set: with no rows no chooser opens, so nothing would call
    // `closed` to reset it.
    if (rows.isEmpty())
        return;
    controller.stagePickerOpen = true;
    QPointer<TaskDetailPageController> owner(&controller);
    // Three parallel lists, one entry per row: index i names the same row in each. They are copied
    // into the callbacks, which run after this function has returned, so any filtering or sorting
    // must treat all three alike.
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
        // Example: section s1 is chosen and the tapped row belongs to s2. The ids differ, so s2 is
        // looked up in the controller's current sections and written to the property, and the
        // stage follows. The section has to come first, so that updateSelectedStage already finds
        // the stage's own section in the form. A row of the chosen section skips the lookup.
        if (!owner->selectedSection.value() || owner->selectedSection.value()->id != sectionIds.at(i)) {
            for (const SectionModel &section : owner->sections()) {
                if (section.id == sectionIds.at(i))
                    owner->selectedSection = section;
            }
        }
        owner->updateSelectedStage(stages.at(i));
    };
    // Only the id is kept, as rows are matched by id. Without a chosen stage it is empty and no
    // row is marked.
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
    // The controller pointer is set in the initialiser list, before start(), because read and
    // build both return at once when it is null.
    explicit DetailChoices(TaskDetailPageController &controller)
        : _controller(&controller)
    {
        setObjectName(QStringLiteral("TaskDetailChoices"));
        start();
    }

protected:
    // The values are read for the sake of reading them: that is what makes this part follow the
    // properties. A property newly shown in build has to be read here too, otherwise its box would
    // keep showing the old value.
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
        // Created with an empty tap callback because the callback needs the box itself, as the
        // anchor of the menu; it is set once the pointer exists. The stage box is made the same
        // way, while the dates box needs no anchor and gets its callback at once.
        auto *section = new ChoiceBox(34, 200, {});
        section->setObjectName(QStringLiteral("DetailSectionBox"));
        section->setCut(Qt::ElideMiddle);
        section->setTooltipWhenCut(true);
        section->setOnTap([owner, section] {
            if (owner)
                openDetailSectionChooser(*owner, section);
        });
        // A reference into the property itself, not a copy, so it must not be used after the
        // property has been written.
        const std::optional<SectionModel> &chosen = c.selectedSection.value();
        // The second argument is true exactly when the text is the placeholder and not a real
        // choice; the stage and dates boxes follow the same rule.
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
        // The second argument is true only when a snapshot exists and has a closing time. An empty
        // result means there is nothing to show, and the box falls back to its placeholder.
        const QString days = TaskFormRules::formDatesText(c.schedule.value(), c.taskSnapshot && c.taskSnapshot->closedAt,
                                                          GrowingAreaTimeConverter::now().date());
        dates->showChoice(days.isEmpty() ? translate(QStringLiteral("specify_dates")) : days, days.isEmpty(), false);
        layout->addWidget(TaskFormFields::labelled(QStringLiteral("dates"), dates, true, this));

        // Built by hand instead of through labelled(), so it repeats the measures of the wide
        // fields: 90 for the label, 12 for the gap, 34 for the height. Change them together, or
        // the priorities no longer line up with the boxes above.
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

// The photo title and row, kept apart from DetailChoices so that a photo change or an upload does
// not rebuild the choice boxes, and a new choice does not rebuild the tiles.
class DetailPhotos : public JournalPart {
public:
    explicit DetailPhotos(TaskDetailPageController &controller)
        : _controller(&controller)
    {
        setObjectName(QStringLiteral("TaskDetailPhotos"));
        start();
    }

protected:
    // `photosUploading` is read besides the list because the veil of each tile comes from
    // isPhotoUploading, which is asked only while the row is built. Without it, the end of an
    // upload that leaves the list unchanged would not lift the veils.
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
    // A child of the box, so it goes when the box does. The first text is set before the
    // connection below exists, so filling the field does not count as an edit.
    auto *value = new TextEditingController(box);
    value->setText(text.value());
    auto *field = new ExpandingInputFieldNoBorder(
        {.controller = value, .hint = translate(hintKey), .onFocusChanged = std::move(onFocus), .expandOnFocus = limited});
    GrowingTextEdit *editor = field->editor();
    // Tab moves on to the next widget instead of typing a tab character, and leaving the field
    // this way commits its text.
    editor->setTabChangesFocus(true);
    // This connection and the effect below keep `text` by reference, so the property must outlive
    // the field. The comparison stops an echo: when the effect puts "x" into the field, this slot
    // runs with "x", finds the property already equal and writes nothing.
    QObject::connect(value, &TextEditingController::textChanged, field, [&text](const QString &typed) {
        if (text.value() != typed)
            text = typed;
    });
    new ViewEffect(field, [value, editor, &text] {
        // Read before the typing check, so that every run registers the dependency. Read after it,
        // a run during typing would skip the read and could lose track of later changes.
        const QString shown = text.value();
        if (!isBeingTypedIn(editor) && value->text() != shown)
            value->setText(shown);
    });
    boxLayout->addWidget(field);
    column->addWidget(box);
    return field;
}

} // namespace

// --- the inline editor ---

TaskDetailPageLarge::TaskDetailPageLarge(TaskDetailPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("TaskDetailPageLarge"));
    fillBackground(this, KitColors::white);
    QPointer<TaskDetailPageController> owner(&controller);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("TaskDetailLargeBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(12);
    // Made before the header, although it stands below it in the layout, because the header takes
    // the scroll area as an argument.
    auto *scroll = TaskDetailParts::scroll(body, QStringLiteral("TaskDetailLargeScroll"));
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
        // One callback maker for both text fields, told apart by the flag and method it is given.
        // Gaining the focus only sets the flag. On losing it the flag is cleared first, so the
        // finishing method already sees the field as left.
        return [owner, focusedFlag, finished](bool focused) {
            if (!owner)
                return;
            // `->*` does not go through QPointer's own arrow operator, hence the plain pointer
            // from data().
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
    column->addWidget(TaskDetailParts::band(QStringLiteral("TaskDetailLargeBand")));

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

    // The divider and the action row are added to the outer layout, not to the scrolled column, so
    // they stay in view however long the form grows.
    layout->addWidget(TaskDetailParts::divider());
    auto *bottom = new QWidget;
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(24, 12, 24, 16);
    bottomLayout->addWidget(TaskDetailParts::actionRow(owner, false));
    layout->addWidget(bottom);
}

// Opens the sheet for `task` and returns while it is still open. The registry owns the returned
// controller and drops it when the sheet closes, so a caller must not delete it and should hold it
// only through a QPointer.
TaskDetailPageController *showTaskDetailSheet(JournalPageController *journal, const Task &task)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The registry is asked by type alone, so the detail of an earlier sheet has to leave before
    // the new one can take its place.
    if (registry.isRegistered<TaskDetailPageController>())
        registry.remove<TaskDetailPageController>({}, Removal::Forced);
    TaskDetailPageController *controller =
        registry.put(std::make_unique<TaskDetailPageController>(TaskDetailArguments{.task = task, .sideSheet = true, .journal = journal}));
    QPointer<TaskDetailPageController> owner(controller);
    SideSheetOptions options;
    options.direction = SideSheetDirection::right;
    // A tap beside the sheet goes through back(), like the header's button, so both ways out get
    // the same treatment from the controller.
    options.onOverlayTap = [owner] {
        if (owner)
            owner->back();
    };
    // The page's constructor reads the task and binds to the controller's properties, so it can
    // only run once the controller has been put into the registry.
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
