/*
 * Sends the open-page event and puts the app bar over empty space; the stretch keeps the bar at
 * the top, and the controller is left unnamed because nothing reads it.
 */
#include "wizard/pages/type_of_warmhouse_page.h"

#include "analytics/analytics_events.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"

#include <QVBoxLayout>

TypeOfWarmhousePage::TypeOfWarmhousePage(TypeOfWarmhouseController &, QWidget *parent)
    : QWidget(parent)
{
    AnalyticsTypeOfWarmhouseRepository::send(AnalyticsTypeOfWarmhouseRepository::openPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InnerAppBarWrapper(new CustomAppBar()));
    layout->addStretch(1);
}
