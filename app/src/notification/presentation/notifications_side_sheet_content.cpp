/*
 * Builds the feed for the side sheet and opens that sheet. The header and the offline hint stand
 * above the scroll area, not inside it, so only the list scrolls. open() takes the controller from
 * the registry or puts one there, hands it to the content, and leaves its removal to the sheet's
 * closing callback.
 */
#include "notification/presentation/notifications_side_sheet_content.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/additional_large_screen_app_bar.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notifications_offline_hint.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"
#include "user_profile/presentation/vertical_scroll_area.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

NotificationsSideSheetContent::NotificationsSideSheetContent(NotificationPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _list(new MessageSliverList(controller))
{
    auto *content = new QWidget;
    // Created before the header, which takes it as an argument.
    _scrollArea = verticalScrollArea(content, this);
    const double side = ScreenPadding::getScreenPaddingSideSheet();
    // The header's callback can outlive the controller, which the registry owns and may drop
    // first; closer is then null.
    QPointer<NotificationPageController> closer(&controller);
    _header = new AdditionalLargeScreenAppBar(side, translate(QStringLiteral("notifications")),
                                              [closer] {
                                                  if (closer)
                                                      closer->back();
                                              },
                                              _scrollArea, this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(int(side), 0, int(side), 16);
    column->addWidget(_list, 1);

    auto *hint = new NotificationsOfflineHint(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_header);
    // The hint lies outside the scrolled content, so it needs the same side margins as column to
    // line up with the list.
    auto *hintRow = new QVBoxLayout;
    hintRow->setContentsMargins(int(side), 0, int(side), 0);
    hintRow->addWidget(hint);
    layout->addLayout(hintRow);
    layout->addWidget(_scrollArea, 1);
    _list->watchVisibility(_scrollArea);
}

void NotificationsSideSheetContent::open(ControllerRegistry &registry)
{
    if (isSideSheetOpen())
        return;
    // The sheet opens on a later turn of the event loop, and the check is repeated because one may
    // have opened by then. The registry is held by reference, so it has to outlive both that turn
    // and the sheet.
    QTimer::singleShot(0, [&registry] {
        if (isSideSheetOpen())
            return;
        if (!registry.isRegistered<NotificationPageController>())
            registry.put(std::make_unique<NotificationPageController>());
        auto *controller = registry.find<NotificationPageController>();
        SideSheetOptions options;
        options.isFullScreen = true;
        options.barrierDismissible = false;
        options.barrierActivationDelay = std::chrono::milliseconds(500);
        // The closing callback removes the controller whether it was put there above or was
        // registered before.
        launch(showCustomSideSheetWithControllerDeleteEvent(
                   new NotificationsSideSheetContent(*controller),
                   [&registry] { registry.remove<NotificationPageController>(); }, sheetId, options),
               QStringLiteral("show the notifications"));
    });
}
