/*
 * Builds the two Wi-Fi pages: one lists the networks found, the other takes the password for the
 * chosen one. The list page redraws a single state area through an effect and rebuild(), and a tap
 * on a row hands the network's name to the controller, which moves on to the password page. The
 * password page is built once; afterwards only its hints and the state of its button change,
 * driven by focus moves and an effect. Both constructors stop early on an invalid controller, and
 * their callbacks check that the controller still exists before using it.
 */
#include "add_box/presentation/wifi_pages.h"

#include "add_box/application/connect_control_box_controller.h"
#include "add_box/application/connection_process_page_controller.h"
#include "add_box/application/connection_type_controllers.h"
#include "add_box/application/control_box_by_cable_page_controller.h"
#include "add_box/application/wifi_name_and_password_page_controller.h"
#include "add_box/application/wifi_selection_controller.h"
#include "add_box/presentation/add_box_page_parts.h"
#include "analytics/analytics_events.h"
#include "common/pop_ups/support/write_to_us.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_cards.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

using namespace AddBoxParts;

namespace {

QWidget *wifiError(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("wifiError"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, so the background and rounding apply to the
    // box and not to the labels inside it. Renaming the object without changing this rule would
    // lose the style.
    box->setStyleSheet(QStringLiteral("#wifiError { background: #F4F4FD; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(paragraph(translate(QStringLiteral("wifi_error_text")), KitText::style(KitColors::black, 14, 300), box));
    column->addWidget(inertLink(QStringLiteral("wifi_error_setting_link"), QStringLiteral("wifiErrorSettingsLink"), box));
    return box;
}

class FoundWifiIcon : public QWidget {
public:
    explicit FoundWifiIcon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A temporary renderer loads the SVG for each paint and stretches it over the whole
        // widget, which is a fixed square of 24 by 24.
        QSvgRenderer(AddBoxParts::icon(QStringLiteral("found_wifi_icon"))).render(&painter, rect());
    }
};

// Rows keep the order of the given names and nothing is filtered, so a name that occurs twice gets
// two rows. Each row is followed by a divider, the last one included.
QWidget *wifiList(const QStringList &ssids, const std::function<void(const QString &)> &choose, QWidget *parent)
{
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("wifiList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString &ssid : ssids) {
        // The handler and the name are captured by copy, because the row is tapped long after this
        // function and its reference parameters are gone.
        auto *row = new TapArea([choose, ssid] { choose(ssid); }, list);
        row->setObjectName(QStringLiteral("wifiRow"));
        row->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 14, 0, 14);
        // The stretch factor gives the name all the spare width, which pushes the icon to the
        // right edge of the row.
        line->addWidget(paragraph(ssid, KitText::style(KitColors::black, 16, 300), row), 1);
        line->addWidget(new FoundWifiIcon(row));
        column->addWidget(row);
        column->addWidget(new CustomDivider(0, 1, KitColors::border, list));
    }
    return list;
}

} // namespace

WifiSelectionPage::WifiSelectionPage(WifiSelectionController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("WifiSelectionPage"));
    // Returning here leaves _state and the effect null, so rebuild() must not run for a page that
    // was not opened.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectControlBoxPageWifiSelection);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("select_wifi_header")),
                                                          translate(QStringLiteral("select_wifi_description")),
                                                          frame.content));
    frame.column->addSpacing(24);
    _state = new QVBoxLayout;
    _state->setContentsMargins(0, 0, 0, 0);
    frame.column->addLayout(_state);
    frame.column->addStretch(1);
    // Reading the three values ties the effect to them. They are the same ones that rebuild()
    // chooses by, so the two sets have to be kept equal.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isLoading.value();
        (void)_controller.isNetworkError.value();
        (void)_controller.ssids.value();
        _rebuild.schedule();
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::selectionWifiPageOpen);
}

void WifiSelectionPage::rebuild()
{
    KitLayout::clear(_state);
    QWidget *content = _state->parentWidget();
    QWidget *shown = nullptr;
    // A network error outranks loading: with both flags set the error block is shown, not the
    // waiting box. Once loading has ended, an empty list counts as an error as well, so wifiList()
    // is only called with at least one name.
    if (_controller.isLoading.value() && !_controller.isNetworkError.value())
        shown = AddBoxParts::waitingBox(content);
    else if (_controller.isNetworkError.value() || _controller.ssids.value().isEmpty())
        shown = wifiError(content);
    else
        shown = wifiList(_controller.ssids.value(),
                         [self = owner(_controller)](const QString &ssid) {
                             // The row can be tapped after the controller is gone, hence the check
                             // at the time of the tap and not when the list is built.
                             if (self)
                                 self->goToNetworkNameAndPasswordPageWithName(ssid);
                         },
                         content);
    _state->addWidget(shown);
}

// --- name and password ----------------------------------------------------------------

WifiLoginAndPasswordPage::WifiLoginAndPasswordPage(WifiNameAndPasswordPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WifiLoginAndPasswordPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::wifiLoginAndPasswordInputPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connecting_the_control_unit_to_wifi")),
                                                          translate(QStringLiteral("enter_the_password")), frame.content));
    frame.column->addSpacing(24);
    // The field takes its text from the controller's networkNameController(). It is read-only and
    // locked here, and the focus policy below also keeps clicks and the Tab key from moving the
    // focus into it.
    auto *name = new InputField({.title = translate(QStringLiteral("network_name")),
                                 .controller = &controller.networkNameController(),
                                 .isReadOnly = true,
                                 .isLocked = true},
                                frame.content);
    name->setObjectName(QStringLiteral("networkNameField"));
    name->editor()->setFocusPolicy(Qt::NoFocus);
    frame.column->addWidget(name);
    frame.column->addSpacing(16);
    auto *password = new InputField({.title = translate(QStringLiteral("password")),
                                     .controller = &controller.passwordController(),
                                     .autofocus = true},
                                    frame.content);
    password->setObjectName(QStringLiteral("passwordField"));
    // Masks the characters on screen only; the text of the editor remains what was typed.
    password->editor()->setEchoMode(QLineEdit::Password);
    frame.column->addWidget(password);
    frame.column->addStretch(1);
    const auto self = owner(controller);
    // The press handler is an ordinary function and cannot await, so the coroutine is handed to
    // launch().
    _connect = new DonePurpleButton({.onPressed =
                                         [self] {
                                             if (self)
                                                 launch(self->connectViaSSH(),
                                                        QStringLiteral("WifiLoginAndPasswordPage.connectViaSSH"));
                                         },
                                     .label = translate(QStringLiteral("connect"))},
                                    this);
    _connect->setObjectName(QStringLiteral("connectWifi"));
    AddBoxParts::bottomBar(frame.outer, _connect, this);

    // Guarded pointers, because a widget's children are deleted before its own connections are
    // cut. A focus change during that time can still reach the lambda below, when an editor may
    // already be gone.
    const QPointer<QLineEdit> nameEditor = name->editor();
    const QPointer<QLineEdit> passwordEditor = password->editor();
    // The hints follow the focus; the page shows them as the controller decides.
    const auto showHints = [self, nameEditor, passwordEditor] {
        if (!self)
            return;
        if (nameEditor)
            nameEditor->setPlaceholderText(
                self->showNetworkNameHint.value() ? translate(QStringLiteral("network_name_hidden_text")) : QString());
        if (passwordEditor)
            passwordEditor->setPlaceholderText(
                self->showPasswordHint.value() ? translate(QStringLiteral("enter_the_password_hidden_text")) : QString());
    };
    // The signal covers focus moves in the whole application, not just on this page. Passing the
    // page as context ends the connection with it, and the closed check covers a controller that
    // has finished while the page still exists.
    connect(qApp, &QApplication::focusChanged, this, [self, nameEditor, passwordEditor, showHints](QWidget *, QWidget *now) {
        if (!self || self->isClosed())
            return;
        using Focus = WifiNameAndPasswordPageController::Focus;
        // Focus on another widget, or none at all, is reported as Focus::none. The test of now
        // comes first because a deleted editor reads as null too and would otherwise equal a null
        // now. The controller is told before showHints() runs, so that the hints are read after it
        // has handled the move.
        self->focusChanged(now && now == passwordEditor ? Focus::password
                           : now && now == nameEditor   ? Focus::networkName
                                                        : Focus::none);
        showHints();
    });
    // Sets the hints once for the starting state, since no focus change may have happened yet.
    showHints();
    // Created after _connect, which it uses without a null check. Reading isEnable here makes the
    // button follow that value.
    _effect = std::make_unique<Effect>(this, [this, self] {
        if (self)
            _connect->setActive(self->isEnable.value());
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionBlockWifiNamePasswordPageOpen);
}
