/*
 * Builds a placeholder page from four grey bars under a shimmer. The bars' widget reserves a fixed
 * minimum height and paints across whatever width it is given, while the page adds the screen's
 * padding around it. It reads no data and keeps no state of its own.
 */
#include "charts_for_all_sensors/presentation/page_loader.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "common/animations/opacity_fade.h"
#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The bars of the skeleton, in the kit's inactive grey.
class LoaderBars : public QWidget {
public:
    LoaderBars()
    {
        setMinimumHeight(heightOfBars());
    }

    // Four bars and the three gaps of 12 between them: 465 + 36 = 501. The numbers have to match
    // the list in paintEvent, or the last bar is cut off or leaves a blank strip.
    static int heightOfBars() { return 21 + 26 + 280 + 138 + 3 * 12; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::inactive);
        double y = 0;
        // The tops come out at 0, 33, 71 and 363, so the last bar ends at 363 + 138 = 501, exactly
        // the minimum height.
        for (const int h : {21, 26, 280, 138}) {
            painter.drawRoundedRect(QRectF(0, y, width(), h), 8, 8);
            y += h + 12;
        }
    }
};

} // namespace

PageLoader::PageLoader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageLoader"));
    auto *column = new QVBoxLayout(this);
    // The padding is looked up from the parent, not from this widget, which is still being built.
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(parent));
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(new SkeletonShimmer(new LoaderBars, 1500ms, this));
    // The stretch takes the spare height, so the skeleton stays at the top of a tall page.
    column->addStretch(1);
}
