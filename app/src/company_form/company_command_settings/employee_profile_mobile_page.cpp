/*
 * Builds the widgets once from the values the controller already holds, then keeps page and
 * controller in step in two directions. Typed text, focus changes and scrolling go down into the
 * controller, which decides about validation and saving. What it decides comes back through
 * observable values that render() reads inside an Effect. The page does not save on its own:
 * losing focus is reported, and the controller acts on it. The page holds the controller by
 * reference, so most callbacks check a guard before they use it.
 */
#include "company_form/company_command_settings/employee_profile_mobile_page.h"

#include "common/utils/screen_padding.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"
#include "company_form/company_command_settings/profile_fields.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Reads the controller's phone, link, item and user id once, so they must be filled in before the
// page is built. Later changes to them are not copied back into the fields.
EmployeeProfileMobilePage::EmployeeProfileMobilePage(EmployeeProfileMobilePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _phoneText(new TextEditingController(this))
    , _linkText(new TextEditingController(this))
{
    setObjectName(QStringLiteral("EmployeeProfileMobilePage"));
    // A child widget does not paint its own background by default; without this the palette colour
    // set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    const double padding = ScreenPadding::getScreenPadding(this);
    _phoneText->setText(controller.phone);
    _linkText->setText(controller.messengerLink);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The app bar's callback can outlive the controller, so it holds a QPointer and does nothing
    // once the controller is destroyed.
    QPointer<EmployeeProfileMobilePageController> guard(&controller);
    column->addWidget(new CustomAppBarWithTitle(
        new OfflineAppBarTitle(translate(QStringLiteral("employee_profile_data_title"))), true,
        [guard] {
            if (guard)
                guard->leave();
        },
        {}, padding, this));
    _line = new CustomDivider(0, 1, KitColors::border, this);
    column->addWidget(_line);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, and fill its height so that the stretch at
    // the end has room to take.
    _scroll->setWidgetResizable(true);
    auto *body = new QWidget(_scroll);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(int(padding), 16, int(padding), 24);
    fields->setSpacing(16);

    const RoleCompanyEntry &item = controller.item;
    const QString name = item.user ? item.user->name.value_or(QString()) : QString();
    const QString email = item.user ? item.user->email : QString();
    // A name of nothing but spaces counts as missing, and the avatar then gets the e-mail. The
    // read-only name field below still shows the name as it is, not this fallback.
    const QString displayName = name.trimmed().isEmpty() ? email : name;
    QWidget *avatar = ProfileFields::avatar(item.user ? item.user->avatarUrl : std::nullopt, displayName,
                                            controller.userId, QSize(105, 99), body);
    fields->addWidget(avatar, 0, Qt::AlignHCenter);
    fields->addWidget(new StyledLabel(translate(QStringLiteral("your_photo")), KitText::style(KitColors::secondaryText, 14, 400), body),
                      0, Qt::AlignHCenter);
    fields->addWidget(ProfileFields::readOnlyField(QStringLiteral("your_name"), name, body));
    fields->addWidget(ProfileFields::readOnlyField(QStringLiteral("your_email"), email, body));

    _phone = new InputField({.title = translate(QStringLiteral("phone_number_title")),
                             .controller = _phoneText,
                             .keyboardType = KeyboardType::phone,
                             .onChanged = [this](const QString &text) { _controller.setPhone(text); },
                             .inputFormatters = {std::make_shared<PhoneNumberInputFormatter>()},
                             .hint = translate(QStringLiteral("enter_phone_number_hint"))},
                            body);
    fields->addWidget(_phone);
    _link = new InputField({.title = translate(QStringLiteral("messenger_link_title")),
                            .controller = _linkText,
                            .onChanged = [this](const QString &text) { _controller.setMessengerLink(text); },
                            .hint = translate(QStringLiteral("messenger_link_example")),
                            .errorColor = KitColors::destructiveRed},
                           body);
    fields->addWidget(_link);
    _linkError = ProfileFields::linkErrorLabel(body);
    // Takes 8 off the layout's spacing of 16, so the error label sits 8 below the link field and
    // reads as part of it.
    fields->addSpacing(-8);
    fields->addWidget(_linkError);
    fields->addWidget(ProfileFields::guideLink(body), 0, Qt::AlignLeft);
    fields->addStretch(1);
    _scroll->setWidget(body);
    column->addWidget(_scroll, 1);
    // Read-only instead of disabled: the text can still be selected and copied. The right is asked
    // once here for the look of the fields; the controller asks again before each save.
    if (!controller.canEdit()) {
        _phone->setReadOnly(true);
        _link->setReadOnly(true);
    }
    // The keyboard focus lands on the inner editor, not on the InputField around it, so the filter
    // has to watch the editors. Both fields exist by now, which eventFilter() relies on when it
    // dereferences them.
    _phone->editor()->installEventFilter(this);
    _link->editor()->installEventFilter(this);

    auto *divider = new CustomDivider(0, 1, KitColors::border, this);
    column->addWidget(divider);
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(int(padding), 12, int(padding), 12);
    row->setSpacing(12);
    const auto alive = controller.aliveGuard();
    // A click handler cannot await, so the coroutine is handed to launch() with a label that names
    // the task.
    _call = new BlackButton({.onPressed = [this, alive] {
                                 if (alive())
                                     launch(_controller.callEmployee(), QStringLiteral("call a member"));
                             },
                             .label = translate(QStringLiteral("to_call"))},
                            buttons);
    _call->setColor(KitColors::inactive);
    _call->setTextStyles(KitText::style(KitColors::black, 16, 500), KitText::style(KitColors::secondaryText, 16, 500));
    _write = new BlackButton({.onPressed = [this, alive] {
                                  if (alive())
                                      launch(_controller.writeEmployee(), QStringLiteral("write to a member"));
                              },
                              .label = translate(QStringLiteral("to_write"))},
                             buttons);
    _write->setColor(KitColors::purple);
    _write->setTextStyles(KitText::style(KitColors::white, 16, 500), KitText::style(KitColors::secondaryText, 16, 500));
    for (BlackButton *button : {_call, _write}) {
        button->setMinimumHeight(48);
        row->addWidget(button, 1);
    }
    column->addWidget(buttons);

    QScrollBar *bar = _scroll->verticalScrollBar();
    // Scrolled means there is something to scroll and it has moved: a maximum of 200 with a value
    // of 40 gives true, a maximum of 0 gives false.
    const auto report = [this, bar, alive] {
        if (alive())
            _controller.setAppBarScrolled(bar->maximum() > 0 && bar->value() > 0);
    };
    connect(bar, &QScrollBar::valueChanged, this, report);
    // The range can change without the user scrolling, for example when the window grows or the
    // error label appears, so the line under the app bar is worked out again then too.
    connect(bar, &QScrollBar::rangeChanged, this, report);

    // Comes last because render() uses the line, the link field, its error label and both buttons,
    // which are null until the code above has made them.
    _effect = std::make_unique<Effect>(this, [this, alive] {
        if (alive())
            render();
    });
}

EmployeeProfileMobilePage::~EmployeeProfileMobilePage()
{
    // The effect has to go before the QWidget base deletes the child widgets, or a late change
    // could run render() on deleted ones.
    _effect.reset();
}

// Copies the controller's state onto the widgets and writes nothing back, so it can run any number
// of times. The values read here are the ones the effect depends on.
void EmployeeProfileMobilePage::render()
{
    _line->setVisible(_controller.isAppBarScrolled.value());
    const bool error = _controller.messengerValidationError.value();
    _link->setHasError(error);
    _linkError->setVisible(error);
    _call->setActive(_controller.canCall.value());
    _write->setActive(_controller.canWrite.value());
}

// Gets the clicks that no child widget has taken. Clearing the focus sends FocusOut to the editor,
// which leads through eventFilter() and reportFocus() to the controller's save.
void EmployeeProfileMobilePage::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// Watches the events without consuming them: the editors still handle their own focus changes.
bool EmployeeProfileMobilePage::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == _phone->editor() || watched == _link->editor())
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // After the focus has settled: moving from one field to the other is no loss.
        QMetaObject::invokeMethod(this, [this] { reportFocus(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void EmployeeProfileMobilePage::reportFocus()
{
    if (_controller.isClosed())
        return;
    // Reads the focus as it is now, not as the event told it, and passes both flags together
    // because the controller saves when both are false.
    _controller.setFocus(_phone->editor()->hasFocus(), _link->editor()->hasFocus());
}
