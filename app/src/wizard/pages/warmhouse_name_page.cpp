/*
 * Asks for the object's name and submits it through the controller. The field edits the
 * controller's own text object, and the effect turns isNameValid and isSaving into the state of
 * the button and of the Enter scope. The button and Enter share submit, so both obey the same
 * conditions.
 */
#include "wizard/pages/warmhouse_name_page.h"

#include "common/utils/text_input_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "wizard/pages/wizard_step_frame.h"
#include "wizard/warmhouse_name_controller.h"

#include <QVBoxLayout>

// A draft that already has an id gets the purple button, a new one the black; the choice is made
// once, when the page is built.
WarmhouseNamePage::WarmhouseNamePage(WarmhouseNameController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _next(controller.draft.value().id ? static_cast<KitButton *>(new DonePurpleButton({}))
                                        : static_cast<KitButton *>(new BlackButton({})))
    , _effect(this, [this] {
        _next->setLabel(translate(QStringLiteral("next_warmhouse_iteration")));
        _next->setActive(_controller.isNameValid.value());
        _next->setLoading(_controller.isSaving.value());
        // The scope is created at the end of the constructor, so the effect has to cope with
        // running before it exists.
        if (_enter)
            _enter->setEnabled(_controller.isNameValid.value() && !_controller.isSaving.value());
    })
{
    _next->setOnPressed([this] { submit(); });
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(24);
    layout->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("set_name_of_object_header")),
                                                    translate(QStringLiteral("name_of_object_description"))));
    auto *name = new LimitedInputField(LimitedInputFieldOptions{
        .title = translate(QStringLiteral("name_of_object_header")),
        .hint = translate(QStringLiteral("name_of_object_example")),
        .inputFormatters = {std::make_shared<FirstLetterUpperCaseFormatter>()},
        .controller = &_controller.nameTextController(),
        .maxLength = WarmhouseNameController::maxNameLength});
    layout->addWidget(withPageSidePadding(name));
    layout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WizardStepFrame(content, _next, {.cardWidth = 550, .cardHeight = 400}));
    _enter = new EnterSubmitScope(this, [this] { submit(); });
    // Sets the scope's first state, since an earlier run of the effect could not.
    _enter->setEnabled(_controller.isNameValid.value() && !_controller.isSaving.value());
}

// Does nothing while the name is invalid or a save is running, so a repeated press or Enter starts
// no second save.
void WarmhouseNamePage::submit()
{
    if (_controller.isNameValid.value() && !_controller.isSaving.value())
        launch(_controller.trySubmit(), QStringLiteral("name step"));
}
