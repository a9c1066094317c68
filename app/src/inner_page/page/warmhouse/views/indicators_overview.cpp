/*
 * Lays out the indicators tab as a header above a scroll area whose column holds three states: a
 * skeleton, a "no data" label and the list of rows. The constructor builds all three once and then
 * hands render() to an Effect. render() reads the controller's observable values, shows one state
 * and turns each visible mark into a RowItem. KeyedRows matches those items by code to OverviewRow
 * widgets, so a new value changes a label inside a standing row instead of rebuilding the list.
 */
#include "inner_page/page/warmhouse/views/indicators_overview.h"

#include "common/models/indicator.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {


// A missing value is grey even when the item is also marked as an error, because hasValue is
// tested first; red needs both a value and the error flag.
TextStyle overviewValueStyle(const IndicatorsOverview::RowItem &item)
{
    return KitText::style(item.hasValue ? (item.isError ? KitColors::errorRed : KitColors::black) : KitColors::secondaryText,
                          16, 400);
}

// One indicator: its title with the unit, its information button, its value and the button
// to enter a value by hand, with a line under it while another row follows.
class OverviewRow : public QWidget {
public:
    // Builds the parts that depend on the code alone (title, information button, manual button)
    // and keeps pointers only to the value label and the divider, which change later.
    OverviewRow(InnerGrowingAreaPageController &controller, const IndicatorsOverview::RowItem &item, QWidget *parent)
        : QWidget(parent)
        , _item(item)
    {
        setObjectName(QStringLiteral("overviewRow_") + item.code);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *body = new QWidget(this);
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(8);
        const QString code = item.code;
        QString title = IndicatorHelper::getTitle(code);
        const QString unit = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
        // An indicator without a unit keeps its bare title, with no trailing space.
        if (!unit.isEmpty())
            title += u' ' + unit;
        // The stretch of 1 gives the title all spare width, which pushes the information button,
        // the value and the manual button to the right edge.
        line->addWidget(new StyledLabel(title, KitText::style(KitColors::black, 14, 300), body), 1);
        // The information button needs both a code that resolves to a known indicator and an
        // instruction for it; otherwise the row simply has no button there.
        if (const auto indicator = IndicatorHelper::getIndicatorByCode(code);
            indicator && IndicatorExtension::hasInstruction(*indicator))
            line->addWidget(TabViewParts::indicatorInfoButton(controller, code, 24, QColor(), body));
        _value = new StyledLabel(item.valueText, overviewValueStyle(item), body);
        _value->setObjectName(QStringLiteral("overviewValue"));
        line->addWidget(_value);
        // An indicator computed by a formula gets no button for entering a value by hand.
        if (!IndicatorHelper::isFormulaBased(code)) {
            // The click handler holds a QPointer, which turns null when the controller is
            // destroyed, and its own copy of the code, since the item reference is valid only
            // during construction.
            const QPointer<InnerGrowingAreaPageController> owner(&controller);
            auto *manual = new WhiteButton(
                ButtonOptions{.onPressed =
                                  [owner, code] {
                                      if (owner)
                                          launch(owner->indicators().userSensorDataInput(code),
                                                 QStringLiteral("IndicatorsOverview.userSensorDataInput"));
                                  },
                              .label = translate(QStringLiteral("manually"))},
                body);
            manual->setFixedHeight(30);
            line->addWidget(manual);
        }
        column->addWidget(body);
        _divider = new CustomDivider(0, 1, KitColors::border, this);
        column->addWidget(_divider);
    }

    // Sets only the value's text and style. The title and buttons can stay because rows are keyed
    // by code, so an item given to this row has the code it was built with. An equal item returns
    // early and leaves the label untouched.
    void show(const IndicatorsOverview::RowItem &item)
    {
        if (item == _item)
            return;
        _item = item;
        _value->setText(item.valueText);
        _value->setTextStyle(overviewValueStyle(item));
    }

    void setDividerShown(bool shown) { _divider->setVisible(shown); }

private:
    // The item last shown, kept so that show() can tell whether anything differs.
    IndicatorsOverview::RowItem _item;
    StyledLabel *_value;
    QWidget *_divider;
};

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
    QVBoxLayout *rows = nullptr;
    // pageScrollArea() hands back the column inside the scroll area through its second argument,
    // so rows is usable only after this call.
    QScrollArea *scroll = pageScrollArea(this, &rows);
    // On wide windows the rows keep clear of the scroll bar at their right.
    rows->setContentsMargins(wide ? 0 : 20, 0, wide ? 16 : 20, 24);
    column->addWidget(scroll, 1);
    QWidget *content = rows->parentWidget();

    // The three states stand in the column from the start; the values decide which one shows.
    _skeleton = new QWidget(content);
    auto *bars = new QVBoxLayout(_skeleton);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    // Six bars of 22 pixels, each followed by a 20 pixel gap, make a placeholder 252 pixels high.
    for (int i = 0; i < 6; ++i) {
        auto *bar = new QWidget(_skeleton);
        bar->setFixedHeight(22);
        // A plain QWidget paints its palette's Window colour only when auto-fill is on; without
        // this the bars would be invisible.
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, KitColors::inactive);
        bar->setPalette(palette);
        bars->addWidget(bar);
        bars->addSpacing(20);
    }
    rows->addWidget(_skeleton);
    _noSection = new StyledLabel(translate(QStringLiteral("no_data_header")), KitText::style(KitColors::secondaryText, 14, 300),
                                 content);
    rows->addWidget(_noSection);
    _rowsHost = new QWidget(content);
    auto *list = new QVBoxLayout(_rowsHost);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    rows->addWidget(_rowsHost);
    // The stretch takes the leftover height, so a short list stays at the top instead of spreading
    // over the page.
    rows->addStretch(1);
    // The code is the identity of a row. The casts in the hooks are valid because make creates
    // nothing but OverviewRow widgets, so a change of the row type has to be made in every hook.
    _rowList = std::make_unique<KeyedRows<RowItem>>(
        list, KeyedRows<RowItem>::Hooks{
                  .keyOf = [](const RowItem &item) { return item.code; },
                  .make = [this](const RowItem &item) -> QWidget * { return new OverviewRow(_controller, item, _rowsHost); },
                  .update = [](QWidget *row, const RowItem &item) { static_cast<OverviewRow *>(row)->show(item); },
                  .placed = [](QWidget *row, int index, int count) {
                      // With three rows, indexes 0 and 1 keep their line and index 2, the last,
                      // loses it.
                      static_cast<OverviewRow *>(row)->setDividerShown(index + 1 < count);
                  },
              });
    // Created last because render() uses the three state widgets and _rowList. It is also the last
    // member declared, so it is destroyed before the row list it works on.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

// Tests whether a value is present, not its size: a measured 0 is formatted with its unit, and
// only an empty optional gives the "no data" text.
QString IndicatorsOverview::valueText(const QString &indicator, std::optional<double> value)
{
    if (!value)
        return translate(QStringLiteral("no_data_header"));
    return SensorValueFormatter::formatNum(indicator, *value) + IndicatorHelper::getSymbol(indicator);
}

void IndicatorsOverview::render()
{
    // All observable values are read before the early return below. The results of the two
    // measurement reads are discarded: they are there so that the effect runs again when either of
    // them changes.
    const bool loading = _controller.isIndicatorsLoading.value();
    const bool hasSection = _controller.selectedSection.value().has_value();
    const QStringList marks = _controller.indicators().visibleMarks.value();
    (void)_controller.indicators().lastMeasurementByIndicator.value();
    (void)_controller.indicators().seededLastMeasurementByIndicator.value();
    // Exactly one state is visible. Loading wins: while values load without a selected section,
    // only the skeleton shows.
    _skeleton->setVisible(loading);
    _noSection->setVisible(!loading && !hasSection);
    _rowsHost->setVisible(!loading && hasSection);
    // The rows are hidden here, not removed, so the next apply() can still reuse those whose codes
    // remain.
    if (loading || !hasSection)
        return;
    std::vector<RowItem> items;
    items.reserve(std::size_t(marks.size()));
    for (const QString &code : marks) {
        // A measurement may exist without a value, so both levels are checked. The status is
        // trimmed and lowercased before the comparison: " Error " counts as an error, while an
        // absent status does not.
        const auto measurement = _controller.indicators().getEffectiveLastMeasurementByIndicator(code);
        items.push_back({.code = code,
                         .valueText = valueText(code, measurement ? measurement->value : std::nullopt),
                         .hasValue = measurement && measurement->value,
                         .isError = measurement && measurement->status && measurement->status->trimmed().toLower() == u"error"});
    }
    _rowList->apply(items);
}
