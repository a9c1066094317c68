/*
 * Builds the registration form and connects it to its controller in both directions. Text, focus
 * and consent changes are passed to the controller as they happen; one Effect reads the
 * controller's state and turns it into the error lines, the loading mark and whether the button
 * and Enter may submit. The controller can also ask the page to move or drop the focus through two
 * signals. Widgets are built first and the Effect last, because its callback uses them.
 */
#include "registration/presentation/pages/registration_page.h"

#include "analytics/analytics_events.h"
#include "common/utils/screen_padding.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "login/presentation/widgets/email_password_error.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "registration/application/registration_controller.h"
#include "registration/presentation/widgets/check_box_private_information.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

StyledLabel *line(const QString &key, const QColor &color)
{
    auto *label = new StyledLabel(translate(key), KitText::style(color, 14, 300));
    label->setWordWrap(true);
    return label;
}

// "This email is already registered. Log in, to continue"
QWidget *userExistsString(RegistrationController &controller)
{
    const TextStyle plain = KitText::style(KitColors::secondaryText, 14, 300);
    // Three runs form one sentence and only the middle one reacts to a tap. The comma is joined on
    // here, so the translated text does not need to carry it.
    return new SpanParagraph({
        {.text = translate(QStringLiteral("user_with_this_email_already_exists")), .style = plain},
        {.text = translate(QStringLiteral("log_in")),
         .style = KitText::style(KitColors::purple, 14, 300),
         .onTap =
             [&controller, alive = controller.aliveGuard()] {
                 // The link holds the controller only by reference, so the guard is asked before
                 // it is used; a tap that comes after the controller is gone does nothing.
                 if (alive())
                     controller.userExistsErrorTextClick();
             }},
        {.text = QStringLiteral(", ") + translate(QStringLiteral("to_continue")), .style = plain},
    });
}

} // namespace

RegistrationPage::RegistrationPage(RegistrationController &controller, QWidget *parent)
    : SignInPage(parent)
    , _controller(controller)
{
    auto *content = new QWidget;
    QVBoxLayout *column = headedColumn(content, translate(QStringLiteral("registration_header")),
                                       translate(QStringLiteral("registration_description")));
    column->addSpacing(24);
    _strip = new EmailPasswordError(translate(QStringLiteral("something_went_wrong_try_again")), 0, 24);
    column->addWidget(_strip);

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    followScreenPadding(fields);
    fields->setSpacing(6);
    _email = new InputField({.title = translate(QStringLiteral("your_email")),
                             .controller = &_controller.emailController,
                             .keyboardType = KeyboardType::emailAddress,
                             .onChanged = [this](const QString &text) { _controller.onEmailChanged(text); },
                             .inputFormatters = {std::make_shared<NoSpacesInputFormatter>()},
                             .hint = translate(QStringLiteral("enter_email_hint"))});
    fields->addWidget(_email);
    // The order of these pages is shared with the effect below and with emailStatusLine(): 0 is
    // the hint, 1 the format error, 2 the "already registered" line. Inserting or reordering a
    // page means changing the numbers there too.
    _emailStatus = new QStackedWidget;
    _emailStatus->addWidget(line(QStringLiteral("email_for_use_subtitle"), KitColors::secondaryText));
    _emailStatus->addWidget(line(QStringLiteral("email_error"), KitColors::errorRed));
    _emailStatus->addWidget(userExistsString(_controller));
    fields->addWidget(_emailStatus);
    fields->addSpacing(12);

    _phone = new InputField({.title = translate(QStringLiteral("your_phone_number")),
                             .controller = &_controller.phoneController,
                             .keyboardType = KeyboardType::phone,
                             .onChanged = [this](const QString &text) { _controller.onPhoneChanged(text); },
                             .inputFormatters = {std::make_shared<PhoneNumberInputFormatter>()},
                             .hint = translate(QStringLiteral("enter_phone_number_hint"))});
    fields->addWidget(_phone);
    // A separate widget that is shown or hidden, not a page of a stack: a hidden widget takes no
    // room in a Qt layout, so the fields below move when the error appears.
    _phoneError = line(QStringLiteral("phone_error"), KitColors::errorRed);
    fields->addWidget(_phoneError);
    fields->addSpacing(12);

    _name = new InputField({.title = translate(QStringLiteral("your_name")),
                            .controller = &_controller.nameController,
                            .onChanged = [this](const QString &text) { _controller.onUsernameChanged(text); },
                            .hint = translate(QStringLiteral("enter_name_hint"))});
    fields->addWidget(_name);
    fields->addSpacing(20);
    // The box takes isConsentGiven once, as its starting value. From then on the value flows one
    // way, from the box to setConsent().
    _consent = new CheckBoxPrivateInformation(_controller.isConsentGiven.value(),
                                              [this](bool given) { _controller.setConsent(given); });
    fields->addWidget(_consent);
    column->addLayout(fields);
    column->addStretch(1);
    // The stretch above can shrink to nothing on a low window; this spacing still keeps 24 pixels
    // between the consent and the button.
    column->addSpacing(24);

    // Starts inactive; the effect below sets the real state from canSubmit.
    _submit = new BlackButton({.onPressed =
                                   [this] { launch(_controller.trySubmit(), QStringLiteral("submit registration")); },
                               .label = translate(QStringLiteral("registration")),
                               .isActive = false});
    addBottomButton(column, _submit);

    // The e-mail handler is a coroutine, so it has to be started with launch(); the phone and name
    // handlers are plain calls.
    watchFocus(_email->editor(), [this](bool hasFocus) {
        launch(_controller.emailFocusNodeChanged(hasFocus), QStringLiteral("check the e-mail on leaving the field"));
    });
    watchFocus(_phone->editor(), [this](bool hasFocus) { _controller.phoneFocusNodeChanged(hasFocus); });
    watchFocus(_name->editor(), [this](bool hasFocus) { _controller.usernameFocusNodeChanged(hasFocus); });
    // Qt sends no focus event to a widget that already has the focus. Clearing it first lets the
    // e-mail field gain it afresh, so the focus watcher above is told as well.
    connect(&_controller, &RegistrationController::focusRequested, this, [this] {
        SignInPage::clearFocus();
        _email->editor()->setFocus();
    });
    connect(&_controller, &RegistrationController::unfocusRequested, this, [] { SignInPage::clearFocus(); });

    setFramedContent(content, {.showBackButton = true, .height = 640});

    // Enter starts the same coroutine as the button, so it must be blocked under the same
    // conditions; the effect does that, and until then it is off.
    _enter = new EnterSubmitScope(
        this, [this] { launch(_controller.trySubmit(), QStringLiteral("submit registration")); }, false);

    // The controller's values are read here, in the effect's body, so that their changes run it
    // again. When isSubmitting is true, isCheckingEmail is not read at all; the end of submitting
    // runs the effect again and it is read then.
    _effect = std::make_unique<Effect>(this, [this] {
        const bool busy = _controller.isSubmitting.value() || _controller.isCheckingEmail.value();
        const bool canSubmit = _controller.canSubmit.value();
        const bool strip = _controller.serverError.value();
        const bool phoneError = _controller.phoneError.value();
        _enter->setEnabled(canSubmit && !busy);
        // The first match wins. Blank text, even "  ", gives 0. A malformed address gives 0 while
        // the field has the focus and 1 once it is left. A registered address gives 2, but only if
        // the format error is not being shown.
        int status = 0;
        // The field's own text: following the observable text from here breaks Qt 6.4's
        // observer list of it (seen under the sanitizers); every change of the line's other
        // inputs renders it again.
        if (_controller.emailController.text().trimmed().isEmpty())
            status = 0;
        else if (!_controller.isEmailFocused.value() && _controller.emailError.value())
            status = 1;
        else if (!_controller.isEmailAvailable.value())
            status = 2;
        // The five results are captured by value, so the widgets all show the same pass of the
        // effect even if the controller changes before this lambda runs.
        applySoon([=, this] {
            _submit->setActive(canSubmit);
            _submit->setLoading(busy);
            _strip->setVisible(strip);
            _phoneError->setVisible(phoneError);
            _emailStatus->setCurrentIndex(status);
        });
    });
}

// Defined where Effect is a complete type, as the unique_ptr member requires.
RegistrationPage::~RegistrationPage() = default;

// Reads the page the stack is showing, not the controller, so it changes only after the lambda
// given to applySoon has run.
int RegistrationPage::emailStatusLine() const
{
    return _emailStatus->currentIndex();
}

// The opening is recorded at every build of the page: its first showing and each new size.
void RegistrationPage::resizeEvent(QResizeEvent *event)
{
    // The override replaces the base handler, so the base has to be called explicitly or its own
    // resize work would be skipped.
    SignInPage::resizeEvent(event);
    AnalyticsRegistrationRepository::send(AnalyticsRegistrationRepository::registrationPageOpen);
}
