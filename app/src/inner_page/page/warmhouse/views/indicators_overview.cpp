#include "inner_page/page/warmhouse/views/indicators_overview.h"

#include "common/models/indicator.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString infoIconPath = QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg");

} // namespace

IndicatorsOverview::IndicatorsOverview(InnerGrowingAreaPageController &controller, bool wide, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _wide(wide)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(wide ? 24 : 0, wide ? 20 : 12, wide ? 24 : 0, 0);
    column->setSpacing(0);
    if (wide) {
        column->addWidget(new GrowingAreaAdditionalAppBar(controller, CustomSizeSelection::getWidth(parent), this));
    } else {
        column->addWidget(new GrowingAreaSelection(controller, this));
        column->addSpacing(12);
        column->addWidget(new SectionChips(controller, this));
    }
    column->addSpacing(24);
    QScrollArea *scroll = pageScrollArea(this, &_rows);
    // On wide windows the rows keep clear of the scroll bar at their right.
    _rows->setContentsMargins(wide ? 0 : 20, 0, wide ? 16 : 20, 24);
    column->addWidget(scroll, 1);
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

QString IndicatorsOverview::valueText(const QString &indicator, std::optional<double> value)
{
    if (!value)
        return translate(QStringLiteral("no_data_header"));
    return SensorValueFormatter::formatNum(indicator, *value) + IndicatorHelper::getSymbol(indicator);
}

void IndicatorsOverview::render()
{
    KitLayout::clear(_rows);
    const bool loading = _controller.isIndicatorsLoading.value();
    const QStringList marks = _controller.indicators().visibleMarks.value();
    (void)_controller.indicators().lastMeasurementByIndicator.value();
    (void)_controller.indicators().seededLastMeasurementByIndicator.value();
    QWidget *content = _rows->parentWidget();
    if (loading) {
        // Skeleton bars in place of the rows.
        for (int i = 0; i < 6; ++i) {
            auto *bar = new QWidget(content);
            bar->setFixedHeight(22);
            bar->setAutoFillBackground(true);
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Window, KitColors::inactive);
            bar->setPalette(palette);
            _rows->addWidget(bar);
            _rows->addSpacing(20);
        }
        _rows->addStretch(1);
        return;
    }
    if (!_controller.selectedSection.value()) {
        _rows->addWidget(new StyledLabel(translate(QStringLiteral("no_data_header")),
                                         KitText::style(KitColors::secondaryText, 14, 300), content));
        _rows->addStretch(1);
        return;
    }
    const QPointer<InnerGrowingAreaPageController> owner(&_controller);
    for (int i = 0; i < marks.size(); ++i) {
        const QString code = marks[i];
        const auto measurement = _controller.indicators().getEffectiveLastMeasurementByIndicator(code);
        auto *row = new QWidget(content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(8);
        QString title = IndicatorHelper::getTitle(code);
        const QString unit = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
        if (!unit.isEmpty())
            title += u' ' + unit;
        line->addWidget(new StyledLabel(title, KitText::style(KitColors::black, 14, 300), row), 1);
        const auto indicator = IndicatorHelper::getIndicatorByCode(code);
        if (indicator && IndicatorExtension::hasInstruction(*indicator)) {
            line->addWidget(new IconBoxButton(
                [owner, code] {
                    if (!owner)
                        return;
                    if (code == u"vpd")
                        owner->navigation().openVpdInfoBottomSheet();
                    else
                        showIndicatorInformation(code);
                },
                KitIcon{infoIconPath, QColor()}, IconBoxButton::Box{.size = 24, .innerSpace = 4}, row));
        }
        const bool hasValue = measurement && measurement->value;
        const bool error = measurement && measurement->status && measurement->status->trimmed().toLower() == u"error";
        line->addWidget(new StyledLabel(valueText(code, measurement ? measurement->value : std::nullopt),
                                        KitText::style(hasValue ? (error ? KitColors::errorRed : KitColors::black)
                                                                : KitColors::secondaryText,
                                                       16, 400),
                                        row));
        if (!IndicatorHelper::isFormulaBased(code)) {
            auto *manual = new WhiteButton(
                ButtonOptions{.onPressed =
                                  [owner, code] {
                                      if (owner)
                                          launch(owner->indicators().userSensorDataInput(code),
                                                 QStringLiteral("IndicatorsOverview.userSensorDataInput"));
                                  },
                              .label = translate(QStringLiteral("manually"))},
                row);
            manual->setFixedHeight(30);
            line->addWidget(manual);
        }
        _rows->addWidget(row);
        if (i + 1 < marks.size())
            _rows->addWidget(new CustomDivider(0, 1, KitColors::border, content));
    }
    _rows->addStretch(1);
}
