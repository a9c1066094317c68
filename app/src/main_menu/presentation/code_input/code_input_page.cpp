/*
 * Shows the page on which a user types the code sent by e-mail. A hidden line edit takes the keys
 * and passes the text to the controller's text controller; the boxes are painted from the
 * controller's code, focus and hint state, not from the line edit. Changes come back through
 * effects, which repaint the boxes, rebuild the hint line and switch the button. Both the hint
 * links and the button launch controller tasks through a QPointer, so a click after the controller
 * is gone does nothing.
 */
#include "main_menu/presentation/code_input/code_input_page.h"

#include "main_menu/presentation/main_menu_styles.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "main_menu/application/code_input_bottom_sheet_controller.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int boxWidth = 74;
constexpr int boxHeight = 80;
constexpr int boxGap = 14;
const QColor codeRed = QColor::fromRgba(0xFFFF5A5A);

// Boxes repeat every 88 pixels, so box 2 starts at x = 176. Painting and hit testing share this
// rectangle, and the 7 pixels above it are counted in the widget's height.
QRect boxRect(int index)
{
    return QRect(index * (boxWidth + boxGap), 7, boxWidth, boxHeight);
}

bool isErrorState(TextHelperState state)
{
    return state == TextHelperState::errorState || state == TextHelperState::serverErrorState;
}

// "We sent the code to: <address> Check “Inbox” and “Spam”" under the heading.
QWidget *header(const QString &email, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StyledLabel(translate(QStringLiteral("verification_code_have_been_sent")),
                                      TextStyleSelector::getHeaderStyle(box), box));
    auto *sentence = new QLabel(box);
    sentence->setTextFormat(Qt::RichText);
    sentence->setWordWrap(true);
    sentence->setFont(TextStyleSelector::getDescriptionStyle().font());
    // The label renders rich text, so the address and both translations are escaped; a "<" in any
    // of them is shown as a character and cannot become markup.
    sentence->setText(translate(QStringLiteral("send_message_part_1")).toHtmlEscaped()
                      + QStringLiteral("<span style=\"color:#6865FF\">") + email.toHtmlEscaped() + QStringLiteral("</span>")
                      + translate(QStringLiteral("send_message_part_2")).toHtmlEscaped());
    column->addWidget(sentence);
    return box;
}

} // namespace

CodeInputFieldBottomSheet::CodeInputFieldBottomSheet(CodeInputBottomSheetController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _input(new QLineEdit(this))
    , _hintSlot(new QWidget(this))
    , _hintLayout(new QVBoxLayout(_hintSlot))
    , _hint(this, [this] { renderHint(); })
    , _effect(this, [this] {
        (void)_controller.code.value();
        (void)_controller.isFocused.value();
        (void)_controller.hintState.value();
        (void)_controller.secondsLeft.value();
        (void)Translations::instance().locale();
        // The reads above discard their values: they are there to make the effect depend on them.
        // The boxes need only a repaint, while the hint consists of widgets and has to be rebuilt
        // by renderHint().
        update();
        _hint.schedule();
    })
{
    // The input that takes the digits is 1 x 1 and invisible; the boxes show its text.
    _input->setGeometry(0, 0, 1, 1);
    // The limit is two characters above the code length, so the line edit does not itself cut the
    // text to the code; the text controller's version is written back below when it differs.
    _input->setMaxLength(CodeInputBottomSheetController::codeLength + 2);
    _input->setInputMethodHints(Qt::ImhDigitsOnly);
    _input->setStyleSheet(QStringLiteral("background: transparent; border: none; color: transparent;"));
    _input->setContextMenuPolicy(Qt::NoContextMenu);
    // Four boxes and three gaps make 338 pixels. The painting and press loops run to codeLength
    // instead, so a change to the number of boxes must be made here too.
    setFixedWidth(4 * boxWidth + 3 * boxGap);
    _hintLayout->setContentsMargins(0, 0, 0, 0);
    // The hint begins 12 pixels under the boxes, at y = 99, and its 40 pixels bring the widget's
    // height to 139.
    _hintSlot->setGeometry(0, boxHeight + 7 + 12, width(), 40);
    setFixedHeight(boxHeight + 7 + 12 + 40);

    TextEditingController &text = controller.textController();
    // textEdited fires for the user's edits but not for setText(), so the write-back in the next
    // connection does not come round again.
    connect(_input, &QLineEdit::textEdited, &text, &TextEditingController::setText);
    connect(&text, &TextEditingController::textChanged, _input, [this](const QString &value) {
        if (_input->text() != value)
            _input->setText(value);
        // Keeping the cursor at the end makes typing append and backspace remove the last digit,
        // which matches how the boxes fill from the left.
        _input->setCursorPosition(int(value.size()));
    });
    QPointer<CodeInputBottomSheetController> guard(&controller);
    connect(&controller, &CodeInputBottomSheetController::focusRequested, _input, [this] {
        _input->setFocus();
        _input->setCursorPosition(int(_input->text().size()));
    });
    connect(&controller, &CodeInputBottomSheetController::unfocusRequested, _input, [this] { _input->clearFocus(); });
    // Focus is followed for the whole application, so the controller also learns when focus moves
    // to another widget or, with a null widget, out of the application. The guard is needed
    // because this signal can arrive after the controller is gone.
    connect(qApp, &QApplication::focusChanged, this, [this, guard](QWidget *, QWidget *now) {
        if (guard)
            guard->setFocused(now == _input);
    });
}

void CodeInputFieldBottomSheet::renderHint()
{
    // The previous line goes first, so the slot holds one hint at a time.
    KitLayout::clear(_hintLayout);
    QPointer<CodeInputBottomSheetController> guard(&_controller);
    auto askAgain = [guard] {
        if (guard)
            launch(guard->linkRequest(), QStringLiteral("new code request"));
    };
    QWidget *line = nullptr;
    // A new TextHelperState needs a case here, otherwise line stays null and there is no widget to
    // add.
    switch (_controller.hintState.value()) {
    case TextHelperState::firstState:
    case TextHelperState::checkSpamAndWaitState:
        // Both waiting states show the same countdown, which is rebuilt whenever secondsLeft
        // changes.
        line = new StyledLabel(translate(QStringLiteral("duration_for_second_try"),
                                         {{QStringLiteral("duration"), QString::number(_controller.secondsLeft.value())}}),
                               menuStyle(KitColors::secondaryText, 14, 300));
        break;
    case TextHelperState::checkSpamOrAskForNewCodeState:
        line = new PurpleClickableTextContainer(translate(QStringLiteral("request_the_code_again_link")), askAgain);
        break;
    case TextHelperState::errorState:
        // The error texts are links too: a click on them requests a new code, just as the plain
        // link does.
        line = new AlertClickableTextContainer(translate(QStringLiteral("you_entered_the_wrong_code")), askAgain);
        break;
    case TextHelperState::serverErrorState:
        line = new AlertClickableTextContainer(translate(QStringLiteral("something_went_wrong_try_again")), askAgain);
        break;
    }
    _hintLayout->addWidget(line, 0, Qt::AlignLeft | Qt::AlignTop);
}

void CodeInputFieldBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString code = _controller.code.value();
    const bool error = isErrorState(_controller.hintState.value());
    const int active = _controller.visualActiveIndex();
    const TextStyle digit = menuStyle(KitColors::black, 24, 400);
    for (int i = 0; i < CodeInputBottomSheetController::codeLength; ++i) {
        // The half-pixel inset puts the one-pixel border on whole pixels inside the box; on the
        // edge itself it would be blurred and partly cut off.
        const QRectF box = QRectF(boxRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        // The box after the last digit counts as reached: with two digits typed, boxes 0 to 2 are
        // white and box 3 is inactive.
        const bool reached = i <= code.size();
        // Stays invalid for a box not yet reached, which means no border. An error overrides this
        // and gives every box a red border on white.
        QColor border;
        if (error)
            border = codeRed;
        else if (reached)
            border = (i == active && _controller.isFocused.value()) ? KitColors::purple : KitColors::black;
        painter.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
        painter.setBrush(reached || error ? KitColors::white : KitColors::inactive);
        painter.drawRoundedRect(box, 12, 12);
        if (i < code.size()) {
            painter.setFont(digit.font());
            painter.setPen(digit.color);
            painter.drawText(box, Qt::AlignCenter, code.mid(i, 1));
        }
    }
}

void CodeInputFieldBottomSheet::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < CodeInputBottomSheetController::codeLength; ++i) {
        if (boxRect(i).contains(event->position().toPoint())) {
            _controller.focusAndShowKeyboard();
            // Returning without the base call leaves the event accepted, so it does not travel on
            // to the page, whose own handler would clear the focus just requested.
            return;
        }
    }
    // A press in a gap or beside the hint is ignored by the base class and reaches the parent, so
    // it can end the input.
    QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------

CodeInputPage::CodeInputPage(CodeInputBottomSheetController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _field(nullptr)
    , _next(nullptr)
    , _effect(this, [this] {
        // The effect is set up before the constructor body creates the button, so an early run
        // finds none.
        if (!_next)
            return;
        // While a confirmation is loading the button is inactive even though the code is complete,
        // which holds back a second submit.
        _next->setActive(_controller.isCodeComplete.value() && !_controller.isLoading.value());
        _next->setLoading(_controller.isLoading.value());
    })
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    auto *title = new StyledLabel(translate(QStringLiteral("profile")), TextStyleSelector::heading18());
    column->addWidget(new InnerAppBarWrapper(new CustomAppBarWithTitle(title, true), content));
    column->addSpacing(16);
    column->addWidget(header(_controller.user.email, content));
    column->addSpacing(50);
    _field = new CodeInputFieldBottomSheet(controller, content);
    column->addWidget(_field, 0, Qt::AlignLeft);
    // The stretch takes the spare height and pushes the button to the bottom.
    column->addStretch(1);
    QPointer<CodeInputBottomSheetController> guard(&controller);
    _next = new BlackButton({.onPressed = [guard] {
                                 if (guard)
                                     launch(guard->trySubmit(), QStringLiteral("code confirmation"));
                             },
                             .label = translate(QStringLiteral("next_warmhouse_iteration")),
                             .isActive = false});
    column->addWidget(new BottomContainer(_next, 0, 0, content));
    column->addSpacing(30);
    // Sets the first state by hand, since an effect run from before the button existed has not
    // touched it.
    _next->setActive(_controller.isCodeComplete.value() && !_controller.isLoading.value());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageWrapperOptions options;
    options.appBar = new StyledLabel(translate(QStringLiteral("profile")), TextStyleSelector::heading24());
    layout->addWidget(new PageWrapper(content, options, this));
}

void CodeInputPage::mousePressEvent(QMouseEvent *event)
{
    // A tap outside an input takes the focus away.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
