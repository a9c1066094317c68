/*
 * Builds the feed's page for narrow windows. NotificationPage only wraps a NotificationLayout
 * without margins; the layout puts the app bar, the hint and the list into one column, which
 * scrolls as a whole, app bar included.
 */
#include "notification/presentation/notification_page.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notifications_offline_hint.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "platform/translations/translations.h"
#include "user_profile/presentation/vertical_scroll_area.h"

#include <QScrollArea>
#include <QVBoxLayout>

NotificationLayout::NotificationLayout(NotificationPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _list(new MessageSliverList(controller))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int side = int(ScreenPadding::getScreenPadding(this));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *appBar = new CustomAppBarWithTitle(new OfflineAppBarTitle(translate(QStringLiteral("notifications"))), true);
    column->addWidget(new InnerAppBarWrapper(appBar));
    auto *body = new QVBoxLayout;
    // Only body carries the side padding, so the app bar's wrapper spans the full width.
    body->setContentsMargins(side, 0, side, 16);
    body->setSpacing(12);
    body->addWidget(new NotificationsOfflineHint);
    body->addWidget(_list, 1);
    // The hint and the list have no parent until body joins column here; from then on content owns
    // them.
    column->addLayout(body, 1);

    _scrollArea = fillWithVerticalScrollArea(this, content);
    // Has to follow the line above, which creates the scroll area the list watches.
    _list->watchVisibility(_scrollArea);
}

NotificationPage::NotificationPage(NotificationPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _content(new NotificationLayout(controller, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_content);
}
