/*
 * Builds the quick note page as one column: title bar, scrolling form, divider and a footer with
 * the save button. The form rows come from TaskFormFields and are bound to the controller, so what
 * the user enters goes straight into it and the page keeps no copy. Saving therefore passes no
 * data along: the button only launches the controller's submit(), and the controller's loader
 * state comes back to the button through an effect.
 */
#include "inner_page/page/tasks_for_employee/add_task/presentation/fast_note_page.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/add_task/application/fast_note_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QVBoxLayout>

// The whole page is assembled here once; later changes arrive through the effects that the form
// rows and the save button set up.
FastNotePage::FastNotePage(FastNotePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("FastNotePage"));
    // The callbacks below can outlive the controller, so they hold a QPointer and do nothing once
    // it is gone.
    QPointer<FastNotePageController> owner(&controller);
    const auto back = [owner] {
        if (owner)
            owner->back();
    };

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new StyledLabel(translate(QStringLiteral("quick_note")), KitText::style(KitColors::black, 18, 500));
    column->addWidget(new InnerAppBarWrapper(new CustomAppBarWithTitle(title, true, back), content));

    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(16, 0, 16, 24);
    form->setSpacing(0);
    QWidget *note = TaskFormFields::textField(controller.description, QStringLiteral("note"),
                                              QStringLiteral("write_down_note"), false, body);
    // textField() names its input "descriptionField" only for the key "task_text", so the key
    // "note" yields "instructionField". It is renamed here to give this page's input a name of its
    // own; the lookup has to use the name textField() sets.
    if (QWidget *field = note->findChild<QWidget *>(QStringLiteral("instructionField")))
        field->setObjectName(QStringLiteral("noteField"));
    form->addWidget(note);
    form->addWidget(TaskFormFields::sectionField(controller, false, body));
    form->addWidget(TaskFormFields::subtitle(QStringLiteral("add_photo"), body));
    form->addWidget(TaskFormFields::photoSelector(controller, body));
    // Takes up spare height, so the rows stay at the top when the form is shorter than the scroll
    // area.
    form->addStretch(1);
    // Stretch 1 gives the form the free height, which keeps the divider and the footer at the
    // bottom while only the form scrolls. The scroll area also takes ownership of body, which was
    // created without a parent.
    column->addWidget(TaskFormFields::scrollOver(body, content), 1);
    column->addWidget(new CustomDivider(0, 1, KitColors::border, content));
    // Always enabled: an empty note is a note too.
    _save = new DonePurpleButton({.onPressed =
                                      [owner] {
                                          if (owner)
                                              launch(owner->submit(), QStringLiteral("save quick note"));
                                      },
                                  .label = translate(QStringLiteral("save"))},
                                 content);
    _save->setObjectName(QStringLiteral("saveNote"));
    _save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tied to the button's lifetime: each run reads buttonLoader, so the loading look follows the
    // controller and the press handler need not set it.
    TaskFormFields::renderWith(_save, [owner, button = _save] {
        if (owner)
            button->setLoading(owner->buttonLoader.value());
    });
    auto *footer = new QWidget(content);
    auto *row = new QVBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 20);
    row->addWidget(_save);
    column->addWidget(footer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageWrapperOptions options;
    options.appBar = new StyledLabel(translate(QStringLiteral("quick_note")), KitText::style(KitColors::black, 24, 500));
    options.showBackButton = true;
    // The same callback as in the inner title bar, so both back buttons leave the page in the same
    // way.
    options.onBack = back;
    layout->addWidget(new PageWrapper(content, options, this));
}

void FastNotePage::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the fields takes the focus away.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Only the focus is handled here; the press still gets the default QWidget treatment.
    QWidget::mousePressEvent(event);
}
