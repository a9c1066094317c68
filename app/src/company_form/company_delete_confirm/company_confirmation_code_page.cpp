/*
 * Shows the page where a company deletion is confirmed with a code sent by e-mail. The controller
 * holds the typed code and the state; the widgets pass taps to it as launched requests and take
 * their look from its values inside effects. The helper line explains the state and can ask for a
 * new code, while the red button submits. The layout moves the submit bar between a pinned and a
 * scrolling place according to its height. The helper line keeps a plain reference to the
 * controller, so the controller must outlive it.
 */
#include "company_form/company_delete_confirm/company_confirmation_code_page.h"

#include "analytics/analytics_events.h"
#include "common/pop_ups/support/support_appbar_button.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_delete_confirm/company_delete_confirm_page_controller.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Heights up to and including this value use the scrolling form.
constexpr int scrollingHeight = 550;

// Builds the helper line for a state. The first state shows the remaining time through
// formatSeconds, the second puts the bare number of seconds after a hint, and the third offers the
// new code without a countdown. Both error states leave the switch and share the wrong-code text
// at the end.
QString helperTextFor(const CompanyDeleteConfirmPageController &controller, TextHelperState state)
{
    const int seconds = controller.secondsLeft.value();
    switch (state) {
    case TextHelperState::firstState:
        return translate(QStringLiteral("duration_for_second_try"))
            .replace(QStringLiteral("@duration"), CompanyDeleteConfirmPageController::formatSeconds(seconds));
    case TextHelperState::checkSpamAndWaitState:
        return translate(QStringLiteral("request_the_code_again_body")) + QStringLiteral(". ")
            + translate(QStringLiteral("duration_for_second_try_with_brake"))
                  .replace(QStringLiteral("@duration"), QString::number(seconds));
    case TextHelperState::checkSpamOrAskForNewCodeState:
        return translate(QStringLiteral("request_the_code_again_link"));
    case TextHelperState::errorState:
    case TextHelperState::serverErrorState:
        break;
    }
    return translate(QStringLiteral("you_entered_the_wrong_code"));
}

bool isErrorState(TextHelperState state)
{
    return state == TextHelperState::errorState || state == TextHelperState::serverErrorState;
}

QWidget *codeHeader(const QString &email)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = new StyledLabel(translate(QStringLiteral("delete_company_code_header")), TextStyleSelector::getHeaderStyle());
    title->setWordWrap(true);
    column->addWidget(title);
    const QString accent = KitColors::purple.name();
    // The paragraph is rich text, so everything that comes from a translation or the e-mail is
    // escaped; otherwise a "<" in it would be read as markup. In part 2 the address is inserted
    // before escaping, so it is escaped once with its sentence. The two-argument arg() fills both
    // places in one pass, so a "%1" inside the address is not replaced.
    const QString paragraph = translate(QStringLiteral("delete_company_Code_description_part_1")).toHtmlEscaped()
        + QStringLiteral("<span style=\"color:%1\">%2</span>").arg(accent, email.toHtmlEscaped())
        + translate(QStringLiteral("delete_company_Code_description_part_2"))
              .replace(QStringLiteral("@email"), email)
              .toHtmlEscaped();
    auto *description = new StyledLabel(paragraph, KitText::style(KitColors::secondaryText, 14, 400));
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);
    description->setObjectName(QStringLiteral("deleteCodeDescription"));
    column->addWidget(description);
    return header;
}

} // namespace

// --- DeleteCodeHelperText --------------------------------------------------------------

DeleteCodeHelperText::DeleteCodeHelperText(CompanyDeleteConfirmPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _label(new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 12, 400), this))
{
    _label->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_label);
    // Text, colour, tappability, margin and cursor are all set here from one reading of the state,
    // so they cannot disagree. A new state needs a decision on each of them, besides its text in
    // helperTextFor.
    _effect = std::make_unique<Effect>(this, [this] {
        const TextHelperState state = _controller.textHelperState.value();
        _label->setText(helperTextFor(_controller, state));
        QColor color = KitColors::secondaryText;
        if (state == TextHelperState::checkSpamOrAskForNewCodeState)
            color = KitColors::purple;
        else if (isErrorState(state))
            color = KitColors::errorRed;
        _label->setTextStyle(KitText::style(color, 12, 400));
        // A new code can be requested from the link state and from both error states; during the
        // two countdown states a click does nothing.
        _tappable = state == TextHelperState::checkSpamOrAskForNewCodeState || isErrorState(state);
        // Only the link state gets 6 pixels of extra space above.
        layout()->setContentsMargins(0, state == TextHelperState::checkSpamOrAskForNewCodeState ? 6 : 0, 0, 0);
        setCursor(_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

QString DeleteCodeHelperText::text() const
{
    return _label->text();
}

void DeleteCodeHelperText::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag set by the effect decides whether a release counts, and only the left button asks
    // for a code. The analytics event goes out before the request is launched, so it records the
    // tap and not the outcome.
    if (_tappable && event->button() == Qt::LeftButton) {
        AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::askCodeAgainEvent);
        launch(_controller.linkRequest(), QStringLiteral("request a new deletion code"));
    }
    QWidget::mouseReleaseEvent(event);
}

// --- CompanyConfirmationCodeLayout -----------------------------------------------------

CompanyConfirmationCodeLayout::CompanyConfirmationCodeLayout(CompanyDeleteConfirmPageController &controller,
                                                             QWidget *parent)
    : AdaptiveFrame(parent)
    , _content(new QWidget)
    , _submitBar(new QWidget)
{
    const int side = int(ScreenPadding::getScreenPadding(this));
    _contentColumn = new QVBoxLayout(_content);
    _contentColumn->setContentsMargins(side, 24, side, 16);
    _contentColumn->setSpacing(0);
    _contentColumn->addWidget(codeHeader(controller.userEmail));
    _contentColumn->addSpacing(50);

    InputFieldOptions code;
    code.title = translate(QStringLiteral("enter_your_code_from_email"));
    code.maxLength = CompanyDeleteConfirmPageController::codeLength;
    // The field works on the controller's own text object, so the layout keeps no copy of the
    // code; the controller has to stay alive while the field uses it.
    code.controller = &controller.codeController;
    code.keyboardType = KeyboardType::number;
    _code = new InputField(code);
    // Accepts digits only, from none to four, so the field can also be emptied. The four is
    // written into the pattern while maxLength comes from codeLength; a change of the code's
    // length has to touch both.
    _code->editor()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), _code));
    _contentColumn->addWidget(_code);
    _contentColumn->addSpacing(12);
    _helper = new DeleteCodeHelperText(controller);
    _contentColumn->addWidget(_helper);
    // Takes the spare height, so the header, the field and the helper line stay at the top of a
    // tall page.
    _contentColumn->addStretch(1);

    // The pointer becomes null when the controller is destroyed; the button's callback and the
    // effect below both check it and then do nothing.
    QPointer<CompanyDeleteConfirmPageController> guarded(&controller);
    _delete = new RedButton({.onPressed =
                                 [guarded] {
                                     if (guarded)
                                         launch(guarded->trySubmit(), QStringLiteral("delete the company"));
                                 },
                             .label = translate(QStringLiteral("delete")),
                             .isActive = false});
    _delete->setMinimumHeight(48);
    auto *bar = new QVBoxLayout(_submitBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(10);
    bar->addWidget(new CustomDivider(0, 1, KitColors::border, _submitBar));
    bar->addWidget(new BottomContainer(_delete, ScreenPadding::getScreenPadding(this)));

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport, which the word-wrapped texts need, and
    // fill its height, which gives the stretch above something to take.
    _scroll->setWidgetResizable(true);
    _scroll->setWidget(_content);

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(new InnerAppBarWrapper(
        new CustomAppBarWithTitle(new QWidget, true, [] {
            // Without a navigator the back button does nothing.
            if (Navigator *navigator = Navigator::instance())
                navigator->back();
        }, {new SupportAppbarButton})));
    _column->addWidget(_scroll, 1);
    _column->addWidget(_submitBar);

    // Clears the focus of whichever widget of the application has it, not just that of the code
    // field.
    connect(&controller, &CompanyDeleteConfirmPageController::unfocusRequested, this, [] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    connect(&controller, &CompanyDeleteConfirmPageController::focusRequested, this, [this] {
        // A field that already has the focus is left alone, so the cursor does not jump while
        // someone edits. Otherwise the cursor goes to the end first, and typing continues after
        // the digits already there.
        if (_code->editor()->hasFocus())
            return;
        _code->editor()->end(false);
        _code->editor()->setFocus(Qt::OtherFocusReason);
    });
    _effect = std::make_unique<Effect>(this, [this, guarded] {
        if (!guarded)
            return;
        // Completeness and loading are separate settings of the button: a complete code stays
        // active as far as this call goes while a request is loading.
        _delete->setActive(guarded->isCodeComplete.value());
        _delete->setLoading(guarded->isLoading.value());
        _code->setHasError(isErrorState(guarded->textHelperState.value()));
    });
    // Comes last, because choosing a presentation moves the submit bar between the two columns,
    // and the bar and both columns must exist by then.
    refreshPresentation();
}

// A height of 551 keeps the bar pinned, 550 makes it scroll. A height of 0 is treated as not yet
// laid out and gets the pinned form, so the page does not begin in the scrolling one.
int CompanyConfirmationCodeLayout::presentationFor() const
{
    return height() > scrollingHeight || height() == 0 ? fixedPresentation : scrollingPresentation;
}

// In the scrolling form the bar joins the content inside the scroll area, leaving a low window's
// height to the text and the field; in the fixed form it sits below the scroll area and stays in
// view.
void CompanyConfirmationCodeLayout::present(int presentation)
{
    // The same widgets move between the two layouts, so the typed code, the focus and the
    // helper line survive the switch.
    if (presentation == scrollingPresentation)
        moveContent(_submitBar, _contentColumn);
    else
        moveContent(_submitBar, _column);
}

void CompanyConfirmationCodeLayout::resizeEvent(QResizeEvent *event)
{
    // The height has changed by the time this runs, so the presentation is chosen again for the
    // new size.
    AdaptiveFrame::resizeEvent(event);
    refreshPresentation();
}

// --- CompanyConfirmationCodePage -------------------------------------------------------

CompanyConfirmationCodePage::CompanyConfirmationCodePage(CompanyDeleteConfirmPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _layout(new CompanyConfirmationCodeLayout(controller))
{
    // Sent from the constructor, so it counts once for each page object built, not each time the
    // page is shown.
    AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::codePageOpen);
    PageWrapperOptions options;
    options.showBackButton = true;
    options.height = 640;
    options.headers = {new SupportAppbarButton};
    auto *wrapper = new PageWrapper(_layout, options, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrapper);
}

void CompanyConfirmationCodePage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child widget accepts reaches the page and takes the focus from the field, so
    // a click on an empty area ends the editing.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
