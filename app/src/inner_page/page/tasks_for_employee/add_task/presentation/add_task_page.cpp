/*
 * Builds the task form in a wide or a narrow layout and the question asked before a template is
 * deleted. The widgets keep no form data of their own: the fields, buttons and header are bound to
 * one AddTaskPageController, and user actions go back to it as calls such as submit, back and
 * deleteTask. Callbacks hold that controller through a QPointer and check it first, since it can
 * be deleted while widgets or dialogs remain. The layout is picked in the constructor, and which
 * of Save and Delete exists depends on it and on the controller's source.
 */
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/busy_form_lock.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/add_task_author_widget.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString deleteIcon = QStringLiteral(":/assets/images/main_menu/delete_icon.svg");

} // namespace

// The width is tested once, on the parent, so resizing the window later does not switch the
// layout.
AddTaskPageContent::AddTaskPageContent(AddTaskPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _wide(CustomSizeSelection::isMoreThen550(parent))
{
    setObjectName(QStringLiteral("AddTaskPageContent"));
    // Qt paints the Window colour behind a plain widget only with this set; without it the palette
    // change below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    if (_wide)
        buildWide();
    else
        buildNarrow();
}

// Creates the button and ties its state to the controller, but leaves it to the caller to place it
// and to store it in _save.
KitButton *AddTaskPageContent::makeSaveButton(bool fullWidth)
{
    QPointer<AddTaskPageController> owner(_controller);
    auto *button = new DonePurpleButton({.onPressed =
                                             [owner] {
                                                 if (owner)
                                                     launch(owner->submit(), QStringLiteral("save task"));
                                             },
                                         .label = translate(QStringLiteral("save"))},
                                        this);
    button->setObjectName(QStringLiteral("saveTask"));
    if (fullWidth)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        button->setMinimumWidth(120);
    // Reads the controller's values inside the lambda, so each run shows the state of that moment.
    // Once the controller is gone the button keeps its last look.
    const auto render = [owner, button] {
        if (!owner)
            return;
        button->setActive(owner->isSubmitEnabled.value());
        button->setLoading(owner->isButtonLoading.value());
    };
    TaskFormFields::renderWith(button, render);
    return button;
}

void AddTaskPageContent::lockWhileSaving(QWidget *form)
{
    // Typed while Save (or Delete) runs, a text would not be in what is sent, and the editor
    // closes once it is saved: the form takes nothing until then, and nothing while it goes.
    auto lock = std::make_shared<BusyFormLock>(form);
    QPointer<AddTaskPageController> owner(_controller);
    TaskFormFields::renderWith(form, [owner, lock] {
        if (owner)
            lock->setBusy(owner->isButtonLoading.value() || owner->isViewClosing.value());
    });
}

// Either variant only opens the confirmation; the deletion itself starts from the dialog. Both get
// the same object name, so they can be found alike in either layout.
QWidget *AddTaskPageContent::makeDeleteAction(bool iconOnly)
{
    QPointer<AddTaskPageController> owner(_controller);
    const auto open = [owner] {
        if (owner)
            AddTaskDialogs::showDeleteTaskDialog(*owner);
    };
    QWidget *action = nullptr;
    if (iconOnly) {
        action = new IconBoxButton(open, KitIcon{deleteIcon, KitColors::destructiveRed}, {.size = 34, .fill = KitColors::inactive}, this);
    } else {
        action = new DeleteButton(translate(QStringLiteral("delete_task")), open, this);
    }
    action->setObjectName(QStringLiteral("deleteTask"));
    return action;
}

void AddTaskPageContent::buildWide()
{
    // This reference is for use during the build only. Callbacks that run later must capture the
    // QPointer instead.
    AddTaskPageController &c = *_controller;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *body = new QWidget;
    // Created ahead of the header, which takes the scroll area as an argument, although it is
    // placed below it in the column.
    auto *scroll = TaskFormFields::scrollOver(body, this);
    QPointer<AddTaskPageController> owner(_controller);
    SaveStatusFlags flags;
    // Only editing from the techmap page shows a save state; for other sources the flags stay at
    // their defaults. The flags take the addresses of the controller's own values, not copies of
    // them.
    if (c.source == AddTaskSource::editFromTechmapPage)
        flags = {.saving = &c.isSaving, .saved = &c.isSavedVisible, .failed = &c.hasSaveError, .onRetry = [owner] {
                     if (owner)
                         owner->retrySave();
                 }};
    column->addWidget(new StageRedactorAdditionalAppBar(c.getPageTitle(), [owner] {
        if (owner)
            owner->back();
    }, flags, scroll, 24, this));
    column->addWidget(scroll, 1);

    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(24, 0, 24, 24);
    form->setSpacing(0);
    form->addWidget(TaskFormFields::textField(c.description, QStringLiteral("task_text"), QStringLiteral("describe_task"), true, body));
    form->addSpacing(12);
    form->addWidget(TaskFormFields::sectionField(c, true, body));
    form->addWidget(TaskFormFields::stageField(c, true, body));
    form->addWidget(TaskFormFields::datesField(c, true, body));
    form->addWidget(TaskFormFields::prioritySelector(c, true, body));
    auto *band = new QWidget(body);
    band->setFixedHeight(4);
    // As with the page itself, the band's colour comes from its palette and needs the automatic
    // fill to be painted.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, KitColors::inactive);
    band->setPalette(palette);
    form->addSpacing(18);
    form->addWidget(band);
    form->addSpacing(6);
    // The author is left out in techmap navigation mode, so the instruction field then follows the
    // band directly.
    if (!c.isTechmapNavigationMode())
        form->addWidget(new AddTaskAuthorWidget(c.shownAuthorId(), body));
    form->addWidget(TaskFormFields::textField(c.instruction, QStringLiteral("instruction"), QStringLiteral("task_instruction"), true, body));
    form->addWidget(TaskFormFields::subtitle(QStringLiteral("add_photo"), body));
    form->addWidget(TaskFormFields::photoSelector(c, body));
    form->addStretch(1);
    // Covers the scrolled form only. The header and the footer are separate widgets, so going back
    // is not held up by this lock.
    lockWhileSaving(body);

    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 12, 24, 20);
    // The footer has one button, not both: when editing from the techmap page _save stays null,
    // and for other sources _delete stays null. Users of saveButton() and deleteAction() must
    // allow for that.
    if (c.source == AddTaskSource::editFromTechmapPage) {
        row->addStretch(1);
        _delete = makeDeleteAction(false);
        row->addWidget(_delete);
    } else {
        _save = makeSaveButton(false);
        row->addWidget(_save);
        row->addStretch(1);
    }
    column->addWidget(footer);
}

// Differs from the wide layout in more than spacing: there is no author block or save state, the
// priority comes after the instruction, and Save is built for every source, including edits from
// the techmap page.
void AddTaskPageContent::buildNarrow()
{
    AddTaskPageController &c = *_controller;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<AddTaskPageController> owner(_controller);
    QList<QWidget *> actions;
    // Delete sits in the app bar here, so the list has to be filled before the bar is constructed
    // from it.
    if (c.source == AddTaskSource::editFromTechmapPage) {
        _delete = makeDeleteAction(true);
        actions.append(_delete);
    }
    auto *title = new StyledLabel(c.getPageTitle(), KitText::style(KitColors::black, 18, 500));
    column->addWidget(new CustomAppBarWithTitle(title, false, [owner] {
        if (owner)
            owner->back();
    }, actions, std::nullopt, this));

    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(16, 0, 16, 24);
    form->setSpacing(0);
    form->addWidget(TaskFormFields::textField(c.description, QStringLiteral("task_text"), QStringLiteral("describe_task"), false, body));
    form->addWidget(TaskFormFields::sectionField(c, false, body));
    form->addWidget(TaskFormFields::stageField(c, false, body));
    form->addWidget(TaskFormFields::datesField(c, false, body));
    form->addWidget(TaskFormFields::textField(c.instruction, QStringLiteral("instruction"), QStringLiteral("task_instruction"), false, body));
    form->addWidget(TaskFormFields::prioritySelector(c, false, body));
    form->addWidget(TaskFormFields::subtitle(QStringLiteral("add_photo"), body));
    form->addWidget(TaskFormFields::photoSelector(c, body));
    form->addStretch(1);
    lockWhileSaving(body);
    column->addWidget(TaskFormFields::scrollOver(body, this), 1);

    column->addWidget(new CustomDivider(0, 1, KitColors::border, this));
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 20);
    _save = makeSaveButton(true);
    row->addWidget(_save);
    column->addWidget(footer);
}

// Takes the focus from a text field when the press lands on an empty part of the form. Presses
// that a child widget accepts don't arrive here.
void AddTaskPageContent::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// Only a frame without margins around the content. The content gets this page as its parent, so
// the page is what its width test is run on.
AddTaskPage::AddTaskPage(AddTaskPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddTaskPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _content = new AddTaskPageContent(controller, this);
    layout->addWidget(_content);
}

namespace AddTaskDialogs {

OverlayEntry *showDeleteTaskDialog(AddTaskPageController &controller)
{
    // Without an edited task there is nothing to delete, so no dialog opens and callers get null.
    if (!controller.taskCreate)
        return nullptr;
    QPointer<AddTaskPageController> owner(&controller);
    // Taken now and captured by value, so the dialog's text does not depend on the controller
    // still existing when the dialog is built.
    const QString name = controller.deleteTargetName();
    return showKitDialog([owner, name]() -> DialogFrame * {
        // The loading state is read once, as the dialog is built, and is false if the controller
        // has gone by then.
        auto *dialog = new AlertButtonCustomDialog(
            {.onCancel = [] { DialogFrame::closeTopmostRoute(); },
             .onConfirm =
                 [owner] {
                     // This call names no dialog, it closes whatever is on top. It therefore runs
                     // before the deletion starts, while the question is still the topmost route.
                     DialogFrame::closeTopmostRoute();
                     if (owner)
                         launch(owner->deleteTask(), QStringLiteral("delete template"));
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("delete")),
             .title = translate(QStringLiteral("delete_task")) + QStringLiteral("?"),
             .description = translate(QStringLiteral("delete_task_body_object"), {{QStringLiteral("growingAreaName"), name}}),
             .isLoading = owner && owner->isButtonLoading.value()});
        dialog->setObjectName(QStringLiteral("DeleteTaskDialog"));
        return dialog;
    });
}

} // namespace AddTaskDialogs
