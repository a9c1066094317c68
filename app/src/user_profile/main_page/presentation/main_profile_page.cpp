/*
 * Builds the profile menu and the page around it. The layout stacks an app bar, three setting rows
 * and the sign-out button in a scroll area, and each tap is passed to a controller method. An
 * effect reruns _render to copy the language code and the flag into the rows' value widgets. The
 * page puts this layout into a PageWrapper and clears the keyboard focus when it is pressed.
 */
#include "user_profile/main_page/presentation/main_profile_page.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/containers/settings_tile.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "language_and_region/widgets/flag_picture.h"
#include "platform/translations/translations.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "user_profile/main_page/presentation/profile_buttons.h"
#include "user_profile/presentation/translated_texts.h"
#include "user_profile/presentation/vertical_scroll_area.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QWidget *profileAppBar()
{
    // Each call makes a new bar, as the layout and the page wrapper both need one and a widget can
    // have only one parent.
    return new CustomAppBarWithTitle(translatedAppBarTitle(QStringLiteral("profile")), true);
}

// A menu row whose title follows the interface language.
SettingsTile *tile(const QString &icon, const QString &titleKey, QWidget *value, std::function<void()> onTap)
{
    auto *row = new SettingsTile(icon, translate(titleKey), value, std::move(onTap));
    // The key is captured rather than the translated title, so each language change looks the text
    // up anew.
    followLanguage(row, [row, titleKey] { row->setTitle(translate(titleKey)); });
    return row;
}

} // namespace

MainProfileLayout::MainProfileLayout(MainProfilePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _shortCode(new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300)))
    , _flag(new FlagPicture(QString()))
    , _effect(this, [this] { _render(); })
{
    QPointer<MainProfilePageController> target(&controller);
    // Turns a controller method into a tap handler. The pointer is tested at the tap, not here, so
    // a row that outlives the controller does nothing.
    auto call = [target](void (MainProfilePageController::*operation)()) {
        return [target, operation] {
            if (target)
                (target.data()->*operation)();
        };
    };

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new InnerAppBarWrapper(profileAppBar()));
    auto *body = new QVBoxLayout;
    // Read once at construction and cut to whole pixels: 16.5 would give 16.
    const int side = int(ScreenPadding::getScreenPadding(this));
    body->setContentsMargins(side, 12, side, 24);
    body->setSpacing(8);
    body->addWidget(tile(ProfileIcons::profile, QStringLiteral("profile_data"), nullptr,
                         call(&MainProfilePageController::openUserData)));
    body->addWidget(tile(ProfileIcons::language, QStringLiteral("interface_language"), _shortCode,
                         call(&MainProfilePageController::openLanguagePage)));
    body->addWidget(tile(ProfileIcons::country, QStringLiteral("country"), _flag,
                         call(&MainProfilePageController::openCountryPage)));
    // Takes the spare height, which pushes the sign-out button to the bottom.
    body->addStretch(1);
    body->addWidget(logOutButton(call(&MainProfilePageController::showLogOutDialog)));
    column->addLayout(body, 1);

    fillWithVerticalScrollArea(this, content);
}

void MainProfileLayout::_render()
{
    // Once the controller is gone, the rows keep the last values they showed.
    if (!_controller)
        return;
    _shortCode->setText(_controller->shortCode());
    const auto flag = _controller->flagAsset();
    _flag->setPath(flag.value_or(QString()));
    // Without a selected region the flag is hidden as well as emptied, so it takes no room in its
    // row.
    _flag->setVisible(flag.has_value());
}

MainProfilePage::MainProfilePage(MainProfilePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _content(new MainProfileLayout(controller))
{
    PageWrapperOptions options;
    options.appBar = profileAppBar();
    options.showBackButton = false;
    options.height = 640;
    _wrapper = new PageWrapper(_content, options, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_wrapper);
}

void MainProfilePage::mousePressEvent(QMouseEvent *event)
{
    // Ends text entry when a press reaches the page; presses that a child accepts do not arrive
    // here.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
