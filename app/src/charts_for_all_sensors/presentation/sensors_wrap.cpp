/*
 * Shows the hovered values of one indicator's series as a wrapping group of small cards. The
 * effect reads hoveredSensorValues, stores the titles and texts in _cards and schedules a rebuild;
 * rebuild() reads the same list again and hands it to the keyed rows. These make a card for a new
 * seriesId and pass a known one to SensorValueCard::show(). Making and updating both use
 * valueText() and colourOf(), so a card looks the same whichever way it got its content.
 */
#include "charts_for_all_sensors/presentation/sensors_wrap.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/all_sensors_looks.h"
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

namespace {

// One value card: title, a thin divider, the value.
class SensorValueCard : public QWidget {
public:
    // The labels start with the full texts; the closing show() call then shortens the title. It
    // also sets the style once more, because _valueColor is still an invalid colour and so differs
    // from the one passed in.
    SensorValueCard(const QString &title, const QString &value, const QColor &valueColor, bool compact,
                    QWidget *parent = nullptr)
        : QWidget(parent)
        , _compact(compact)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(8);
        const double size = compact ? 12 : 14;
        _title = new StyledLabel(title, KitText::style(KitColors::black, size, 300), this);
        _title->setMaximumWidth(compact ? 110 : 220);
        row->addWidget(_title);
        auto *divider = new QWidget(this);
        divider->setFixedWidth(1);
        divider->setStyleSheet(QStringLiteral("background:#DCDCDC;"));
        row->addWidget(divider);
        _value = new StyledLabel(value, KitText::style(valueColor, size, 400), this);
        row->addWidget(_value);
        show(title, value, valueColor);
    }

    // The card's series as it is now: only the texts and the colour change.
    void show(const QString &title, const QString &value, const QColor &valueColor)
    {
        // The same limit as the title's maximum width in the constructor; change both together, or
        // the title is clipped without its ellipsis or cut too early.
        const int room = _compact ? 110 : 220;
        const QString shownTitle = QFontMetrics(_title->font()).elidedText(title, Qt::ElideRight, room);
        // Compared with the shortened title, since that is what the label holds; comparing the
        // full one would set the text again on every update of a long title.
        if (_title->text() != shownTitle)
            _title->setText(shownTitle);
        if (_value->text() != value)
            _value->setText(value);
        if (_valueColor != valueColor) {
            _valueColor = valueColor;
            _value->setTextStyle(KitText::style(valueColor, _compact ? 12 : 14, 400));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AllSensorsLooks::frameGrey, 1));
        painter.setBrush(Qt::white);
        // The half-pixel inset puts the 1-pixel outline on whole pixels: in a card 100 wide the
        // left edge runs along x = 0.5 and covers 0 to 1.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool _compact;
    StyledLabel *_title;
    StyledLabel *_value;
    QColor _valueColor;
};

} // namespace

// The controller is held by reference and read again on every update, so it must outlive this
// widget.
SensorsWrap::SensorsWrap(ChartForAllSensorsPageController &controller, const QString &mark, bool isCompact,
                         QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _mark(mark)
    , _isCompact(isCompact)
    , _rebuild(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("SensorsWrap"));
    // Left to right, wrapped onto new rows at the width given; a card per series is kept while
    // the pointer moves over the chart and only its value changes.
    auto *wrap = new FlowLayout(8, 8, this);
    _rows = std::make_unique<KeyedRows<SensorChart, int>>(
        wrap, KeyedRows<SensorChart, int>::Hooks{
                  .keyOf = [](const SensorChart &card) { return card.seriesId; },
                  .make = [this](const SensorChart &card) -> QWidget * {
                      return new SensorValueCard(card.title, valueText(_mark, card.value), colourOf(card), _isCompact, this);
                  },
                  .update = [this](QWidget *shown, const SensorChart &card) {
                      // The cast holds because make returns nothing but SensorValueCard.
                      static_cast<SensorValueCard *>(shown)->show(card.title, valueText(_mark, card.value), colourOf(card));
                  },
              });
    _effect = std::make_unique<Effect>(this, [this] {
        _cards.clear();
        // The exclamation mark goes only into these texts; on the card itself an error shows by
        // its colour.
        for (const SensorChart &card : _controller.mark(_mark).hoveredSensorValues.value())
            _cards.append({card.title, valueText(_mark, card.value) + (card.isError ? QStringLiteral("!") : QString())});
        // _cards is already refilled here while the widgets wait for the rebuild, so cardTexts()
        // can be ahead of cards().
        _rebuild.schedule();
    });
    // Comes last because rebuild() works through _rows, which has to exist by then.
    _rebuild.flush();
}

// Members are destroyed in reverse order of declaration: first the effect, then the rebuild it
// schedules, then the rows the rebuild fills. Keep that order in the header.
SensorsWrap::~SensorsWrap() = default;

QColor SensorsWrap::colourOf(const SensorChart &card) const
{
    // The compact flag matters only for errors, which have one red per layout; other cards are
    // black in both.
    return card.isError ? (_isCompact ? AllSensorsLooks::compactRed : AllSensorsLooks::cardRed) : KitColors::black;
}

// A missing value becomes a dash but keeps its unit: with the unit "%" it reads "— %", without a
// unit just "—". Zero is a value like any other and goes through the formatter.
QString SensorsWrap::valueText(const QString &mark, std::optional<double> value)
{
    const QString unit = IndicatorHelper::getSymbolNoSpace(mark);
    const QString number = value ? SensorValueFormatter::formatNum(mark, *value) : QStringLiteral("—");
    return unit.isEmpty() ? number : number + u' ' + unit;
}

QStringList SensorsWrap::cardTexts() const
{
    QStringList texts;
    // An error card titled "A" with the value text "12.5 %" gives "A|12.5 %!".
    for (const auto &[title, value] : _cards)
        texts.append(title + u'|' + value);
    return texts;
}

void SensorsWrap::rebuild()
{
    // Reads the controller's list instead of _cards, which has dropped the seriesId and isError
    // that the rows need.
    _rows->apply(_controller.mark(_mark).hoveredSensorValues.value());
}
