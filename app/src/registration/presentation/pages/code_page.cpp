/*
 * Builds the code page's widgets once and then only updates them from the controller's observable
 * state. Input goes one way: edits, focus changes and taps call the controller, and its requests
 * run as launched coroutines. Output comes back through a single effect, which turns the helper
 * state, the countdown and the busy flags into the visible helper page, the field's error mark and
 * the button's look. Focus requests arrive as signals instead. The controller is held by
 * reference, so its user and button text must be set before the page is constructed.
 */
#include "registration/presentation/pages/code_page.h"

#include "analytics/analytics_events.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/utils/screen_padding.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "login/application/auth_log.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "registration/application/code_validator.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget *header(const QString &email)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new StyledLabel(translate(QStringLiteral("verification_code_have_been_sent")),
                                  TextStyleSelector::getHeaderStyle());
    title->setWordWrap(true);
    column->addWidget(title);
    const TextStyle plain = KitText::style(KitColors::secondaryText, 16, 300);
    // The address is a span of its own to get a different colour. The second part also receives it
    // as a named argument, so a translation may place it there.
    column->addWidget(new SpanParagraph({
        {.text = translate(QStringLiteral("send_message_part_1")), .style = plain},
        {.text = email, .style = KitText::style(KitColors::purple, 16, 300)},
        {.text = translate(QStringLiteral("send_message_part_2"), {{QStringLiteral("email"), email}}), .style = plain},
    }));
    return box;
}

// A red text that asks for a new code when tapped.
QWidget *errorText(const QString &key, CodeValidator &controller)
{
    // The span's callback holds a plain reference to the controller, so it asks the alive guard
    // before using it: a tap delivered after the controller is gone does nothing.
    auto *text = new SpanParagraph({{.text = translate(key),
                                     .style = KitText::style(KitColors::errorRed, 14, 300),
                                     .onTap =
                                         [&controller, alive = controller.aliveGuard()] {
                                             if (alive())
                                                 launch(controller.linkRequest(),
                                                        QStringLiteral("ask for a new code"));
                                         }}});
    return text;
}

} // namespace

CodePage::CodePage(CodeValidator &controller, QWidget *parent)
    : SignInPage(parent)
    , _controller(controller)
{
    AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::codePageOpen);

    // Kept in a member because resizeEvent shows or hides it according to the page's height.
    _support = new GrayBorderedTextContainer(translate(QStringLiteral("write_to_support")),
                                             [] {
                                                 launch(WhatsAppLink::openWhatsAppCodeHelping(),
                                                        QStringLiteral("open the support chat"));
                                             });
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new InnerAppBarWrapper(new CustomAppBar({}, {_support})));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 20, 0, 0);
    followScreenPadding(body);
    body->setSpacing(0);
    body->addWidget(header(_controller.registrationUser.email));
    body->addSpacing(32);
    // The field edits the controller's own text object, so the code has one source and the page
    // keeps no copy of it.
    _field = new InputField({.title = translate(QStringLiteral("enter_your_code_from_email")),
                             .controller = &_controller.codeController,
                             .keyboardType = KeyboardType::number,
                             .onChanged = [this](const QString &text) { _controller.onCodeChanged(text); },
                             .height = 44});
    body->addWidget(_field);
    // The controller cannot see widgets, so the editor's focus is mirrored into it; its
    // fieldHasFocus answers from this flag.
    watchFocus(_field->editor(), [this](bool hasFocus) { _controller.setCodeFocused(hasFocus); });
    // The cursor goes behind the digits already entered, so typing continues the code. The focus
    // is dropped first because Qt sends no focus event when setFocus is called on the widget that
    // already has it. Passing the page as context ends the connection with the page.
    connect(&_controller, &CodeValidator::focusRequested, this, [this] {
        _field->editor()->setCursorPosition(int(_field->editor()->text().size()));
        SignInPage::clearFocus();
        _field->editor()->setFocus();
    });
    connect(&_controller, &CodeValidator::unfocusRequested, this, [] { SignInPage::clearFocus(); });

    // The order of the addWidget calls is a contract with the effect below, which selects pages by
    // number: 0 countdown, 1 link for a new code, 2 wrong code, 3 general failure. Inserting a
    // page in between would shift the texts.
    _helper = new QStackedWidget;
    _countdown = new StyledLabel({}, KitText::style(KitColors::secondaryText, 14, 300));
    _countdown->setWordWrap(true);
    _helper->addWidget(_countdown);
    _helper->addWidget(new SpanParagraph({{.text = translate(QStringLiteral("request_the_code_again_link")),
                                           .style = KitText::style(KitColors::purple, 14, 300),
                                           .onTap =
                                               [this, alive = _controller.aliveGuard()] {
                                                   if (alive())
                                                       launch(_controller.linkRequest(),
                                                              QStringLiteral("ask for a new code"));
                                               }}}));
    _helper->addWidget(errorText(QStringLiteral("you_entered_the_wrong_code"), _controller));
    _helper->addWidget(errorText(QStringLiteral("something_went_wrong_try_again"), _controller));
    body->addSpacing(12);
    body->addWidget(_helper);
    column->addLayout(body);
    column->addStretch(1);

    const QString label =
        _controller.buttonText.isEmpty() ? translate(QStringLiteral("registration")) : _controller.buttonText;
    // Starts inactive; the effect activates it once the controller reports a complete code.
    _submit = new BlackButton(
        {.onPressed = [this] { launch(_controller.trySubmit(), QStringLiteral("submit the code")); },
         .label = label,
         .isActive = false});
    addBottomButton(column, _submit);

    setFramedContent(content, {.showBackButton = true, .height = 450});

    // Created last, since it works on the helper, the countdown, the field and the button, which
    // must all exist by then.
    _effect = std::make_unique<Effect>(this, [this] {
        const TextHelperState state = _controller.textHelperState.value();
        // The effect also depends on values that change without the state, such as the seconds
        // left, so the exchange logs a state once when it is entered and not again at each tick.
        if (std::exchange(_loggedState, state) != state)
            qCDebug(lcSignIn).noquote() << QStringLiteral("controller.textHelperState.value ") + textHelperStateText(state);
        int index = 0;
        // The two waiting states share the countdown page; each of the others has a page of its
        // own.
        switch (state) {
        case TextHelperState::firstState:
        case TextHelperState::checkSpamAndWaitState:
            index = 0;
            break;
        case TextHelperState::checkSpamOrAskForNewCodeState:
            index = 1;
            break;
        case TextHelperState::errorState:
            index = 2;
            break;
        case TextHelperState::serverErrorState:
            index = 3;
            break;
        }
        // Prepared in every state, even when another helper page is on top, so the countdown label
        // is never stale when it comes back.
        const QString countdown = translate(QStringLiteral("duration_for_second_try"),
                                            {{QStringLiteral("duration"), durationText(_controller.secondsLeft.value())}});
        const bool error = state == TextHelperState::errorState || state == TextHelperState::serverErrorState;
        const bool requesting = _controller.isRequestingCode.value();
        const bool complete = _controller.isCodeComplete.value();
        const bool loading = _controller.isLoading.value();
        // The widget changes are deferred and work on copies of the values read above, so one
        // update shows one consistent set even if the controller changes in between.
        applySoon([=, this] {
            _helper->setCurrentIndex(index);
            _countdown->setText(countdown);
            _field->setHasError(error);
            // A running new-code request takes no second tap.
            _helper->setEnabled(!requesting);
            _submit->setActive(complete);
            _submit->setLoading(loading);
        });
    });
}

CodePage::~CodePage() = default;

QString CodePage::durationText(int seconds)
{
    // Minutes are written as they are, seconds padded to two digits: 20 gives "0:20", 65 gives
    // "1:05" and 600 gives "10:00". There is no hour part, so 3600 gives "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CodePage::resizeEvent(QResizeEvent *event)
{
    SignInPage::resizeEvent(event);
    // The support link shows in the tall layout only.
    _support->setVisible(height() > 550);
}
