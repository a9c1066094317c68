/*
 * Asks for a name and submits it through the controller. Typed text goes to the controller at each
 * change, and the effect brings back whether the name can be submitted and whether a save is
 * running. The button and the Enter key share one submit callback, so both obey the same
 * conditions.
 */
#include "crop/presentation/section_name_page.h"

#include "common/utils/text_input_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "crop/application/section_name_page_controller.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QVBoxLayout>

SectionNamePage::SectionNamePage(SectionNamePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _text(new TextEditingController(this))
{
    QPointer<SectionNamePageController> guard(&controller);
    // Enter reaches this callback without passing through the button, so the button's inactive or
    // loading state cannot be relied on here. The isSaving check keeps a second Enter from
    // starting another submission while the first still runs.
    const auto submit = [guard] {
        if (guard && guard->canSubmit.value() && !guard->isSaving.value())
            launch(guard->trySubmit(), QStringLiteral("section name"));
    };
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(0);
    column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("cultivation_conveyor")),
                                                    translate(QStringLiteral("cultivation_conveyor_description")), content));
    column->addSpacing(24);
    // Set before the field is built, so the field starts with the name the controller already
    // holds.
    _text->setText(controller.nameText.value());
    // The variety's title is only a hint: it is not written to nameText here, so leaving the field
    // empty does not submit the title.
    _field = new InputField(InputFieldOptions{
        .controller = _text,
        .autofocus = true,
        .onChanged = [guard](const QString &text) {
            if (guard)
                guard->setNameText(text);
        },
        .inputFormatters = {std::make_shared<FirstLetterUpperCaseFormatter>()},
        .hint = controller.variety().title,
    });
    column->addWidget(_field);
    column->addSpacing(12);
    auto *example = new StyledLabel(translate(QStringLiteral("cultivation_conveyor_example")),
                                    KitText::style(KitColors::secondaryText, 14, 300), content);
    example->setWordWrap(true);
    column->addWidget(example);
    column->addStretch(1);
    // Both button kinds start from these options and differ in label and class. _submit holds
    // either one as a KitButton, which lets the effect below treat them alike.
    const ButtonOptions options{.onPressed = submit, .isActive = controller.canSubmit.value()};
    if (controller.usePurpleSubmitButton()) {
        ButtonOptions purple = options;
        purple.label = translate(QStringLiteral("save"));
        _submit = new PurpleButton(purple);
    } else {
        ButtonOptions black = options;
        black.label = translate(QStringLiteral("next_warmhouse_iteration"));
        _submit = new BlackButton(black);
    }
    FlowPageFrame::fill(this, content, _submit,
                        FlowPageFrameOptions{.cardHeight = 400, .onBack = [guard] {
                                                  if (guard)
                                                      guard->back();
                                              }});
    // Enter anywhere on the page submits, also after a tap outside the field took its focus.
    new EnterSubmitScope(this, submit);
    // Needs _submit to be set, so it comes after the choice of button.
    _effect = std::make_unique<Effect>(this, [this] {
        _submit->setActive(_controller.canSubmit.value());
        _submit->setLoading(_controller.isSaving.value());
    });
}
