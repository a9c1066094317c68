/*
 * Builds the e-mail sign-in page and ties it to its controller. Text, focus changes and
 * submissions go to the EmailValidator; its flags come back through one effect, which sets the
 * submit button, the Enter key and the message line. The page stores no form state of its own, so
 * what it shows follows from those flags.
 */
#include "login/presentation/email_input_page.h"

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
#include "login/application/email_validator.h"
#include "login/presentation/widgets/email_password_error.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// "This email is not registered yet. Register"
QWidget *notRegisteredLine(EmailValidator &controller)
{
    // The tap handler holds a guarded pointer, which turns null when the controller is destroyed,
    // so a late tap does nothing.
    const QPointer<EmailValidator> guard(&controller);
    auto *line = new SpanParagraph({
        {.text = translate(QStringLiteral("user_with_this_email_does_not_exist")) + QStringLiteral(". "),
         .style = KitText::style(KitColors::secondaryText, 14, 300)},
        {.text = translate(QStringLiteral("registration")),
         .style = KitText::style(KitColors::purple, 14, 300),
         .onTap =
             [guard] {
                 if (guard)
                     guard->openRegistrationPage();
             }},
    });
    line->setCursor(Qt::PointingHandCursor);
    return line;
}

} // namespace

EmailInputPage::EmailInputPage(EmailValidator &controller, QWidget *parent)
    : SignInPage(parent)
    , _controller(controller)
{
    auto *content = new QWidget;
    QVBoxLayout *column = headedColumn(content, translate(QStringLiteral("login_header")),
                                       translate(QStringLiteral("login_description")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 24, 0, 0);
    followScreenPadding(body);
    body->setSpacing(0);
    // The validator is called for its effect on the controller's flags. It reports no message to
    // the field, because this page shows errors in its own line below.
    _field = new InputField({.title = translate(QStringLiteral("your_email")),
                             .controller = &_controller.emailController,
                             .keyboardType = KeyboardType::emailAddress,
                             .validator = [this](const QString &text) -> std::optional<QString> {
                                 _controller.emailValidator(text);
                                 return std::nullopt;
                             },
                             .onChanged = [this](const QString &text) { _controller.onEmailChanged(text); },
                             .inputFormatters = {std::make_shared<NoSpacesInputFormatter>()},
                             .hint = translate(QStringLiteral("enter_email_hint"))});
    body->addWidget(_field);
    // The controller needs both directions: gaining the focus hides the format error, losing it
    // starts the format check.
    watchFocus(_field->editor(), [this](bool hasFocus) { _controller.emailFocusNodeChanged(hasFocus); });
    // setFocus does nothing on a widget that already has the focus, so the focus is cleared first.
    connect(&_controller, &EmailValidator::focusRequested, this, [this] {
        SignInPage::clearFocus();
        _field->editor()->setFocus();
    });

    // The order of adding fixes the indexes that the effect and errorLine use: 0 empty, 1 format
    // error, 2 server error, 3 not registered. A new message belongs at the end, or these numbers
    // must change with it.
    _errorLine = new QStackedWidget;
    _errorLine->addWidget(new QWidget);
    auto *formatError = new StyledLabel(translate(QStringLiteral("email_error")),
                                        KitText::style(KitColors::errorRed, 14, 300));
    formatError->setWordWrap(true);
    _errorLine->addWidget(formatError);
    _errorLine->addWidget(new EmailPasswordError(translate(QStringLiteral("something_went_wrong_try_again")), 0, 0));
    _errorLine->addWidget(notRegisteredLine(_controller));
    body->addSpacing(8);
    body->addWidget(_errorLine);
    column->addLayout(body);
    column->addStretch(1);

    // Button and Enter key both start disabled and call the same method; the effect enables them
    // once the field has text.
    _submit = new BlackButton({.onPressed = [this] { _controller.sendCodeToEmail(); },
                               .label = translate(QStringLiteral("login")),
                               .isActive = false});
    addBottomButton(column, _submit);

    setFramedContent(content, {.showBackButton = true, .height = 352});

    _enter = new EnterSubmitScope(this, [this] { _controller.sendCodeToEmail(); }, false);

    _effect = std::make_unique<Effect>(this, [this] {
        // The flags are read into locals here and captured by value below, so the postponed step
        // applies the values of this run even if a flag changes in between.
        const bool loading = _controller.isLoading.value();
        const bool notEmpty = _controller.isEmailNotEmpty.value();
        int line = 0;
        // At most one message shows, and the format error comes first. It needs text in the field
        // and no focus: "abc" gives 1 once the field is left, while with the focus in the field
        // the choice falls through to 2, 3 or 0.
        if (_controller.showEmailError.value() && !_controller.isEmailFocused.value() && notEmpty)
            line = 1;
        else if (_controller.isServerError.value())
            line = 2;
        else if (_controller.emailNotExists.value())
            line = 3;
        // The Enter key is switched at once, while the visible widgets wait for the postponed
        // step.
        _enter->setEnabled(notEmpty && !loading);
        applySoon([this, loading, notEmpty, line] {
            // The button stays active during a submission and shows the loading state instead; a
            // press then ends at the controller's isLoading test.
            _submit->setActive(notEmpty);
            _submit->setLoading(loading);
            _errorLine->setCurrentIndex(line);
            // Hidden when there is no message, so the line takes up no height.
            _errorLine->setVisible(line != 0);
        });
    });
}

EmailInputPage::~EmailInputPage() = default;

int EmailInputPage::errorLine() const
{
    // isVisibleTo asks whether the line would show if the page did, so the answer also holds while
    // the page itself is not on screen.
    return _errorLine->isVisibleTo(this) ? _errorLine->currentIndex() : 0;
}
