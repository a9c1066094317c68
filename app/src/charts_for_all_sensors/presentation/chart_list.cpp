/*
 * Shows the visible marks as a column of charts, making row widgets through a windowed list
 * instead of building the whole column up front. An effect on the controller's marks and failure
 * flag schedules ChartList::rebuild, which turns the marks into items and applies them to the
 * rows, or puts a text in their place when there are none. A row is a ChartListSlot, which adds
 * the narrow layout's margin and separating band around a ChartListElement; that element composes
 * the title, range controls, chart and value cards. Estimated row heights depend on the sizes used
 * in the slot and the element, so these have to change together.
 */
#include "charts_for_all_sensors/presentation/chart_list.h"

#include "charts/data/chart_title.h"
#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/all_sensors_looks.h"
#include "charts_for_all_sensors/presentation/chart_dropdown_field.h"
#include "charts_for_all_sensors/presentation/range_bar.h"
#include "charts_for_all_sensors/presentation/sensors_wrap.h"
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
#include "common/widgets/text/clamped_text.h"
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

QString ChartListElement::titleOf(const QString &mark)
{
    return ChartTitle::ofIndicator(mark);
}

// Both layouts stack the same parts for one mark: title, range bar, chart and sensor cards. The
// wide one puts the title and controls in a single header row inside a card, and the narrow one
// gives each part its own full-width row.
ChartListElement::ChartListElement(ChartForAllSensorsPageController &controller, const QString &mark, QSize chartSize,
                                   bool isWide, QWidget *parent)
    : QWidget(parent)
    , _mark(mark)
    , _isWide(isWide)
{
    setObjectName(QStringLiteral("ChartListElement_") + mark);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    const TextStyle titleStyle = KitText::style(KitColors::black, isWide ? 18 : 16, 400);
    if (isWide) {
        // One line beside the fields, cut with an ellipsis where the card is too narrow for it.
        auto *title = new ClampedText(titleOf(mark), titleStyle, 1, Qt::AlignLeft, this);
        title->setObjectName(QStringLiteral("chartTitle"));
        // With its width hint ignored, the title takes what the fixed field and the range bar
        // leave over, however long the text is.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->setContentsMargins(20, 16, 20, 16);
        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(title, 1, Qt::AlignVCenter);
        const QString allSensors = translate(QStringLiteral("all_sensors"));
        auto *sensorsField = new ChartDropdownField(
            allSensors,
            [allSensors](QWidget *anchor) {
                // The cast is unchecked and relies on ChartDropdownField passing itself to its tap
                // callback.
                auto *field = static_cast<ChartDropdownField *>(anchor);
                QPointer<ChartDropdownField> guard(field);
                // The one row shows every series; the list filters nothing.
                openFieldMenu(field, {allSensors}, [allSensors](int) { return allSensors; }, allSensors,
                              [guard](const QString &label) {
                                  if (guard)
                                      guard->setLabel(label);
                              });
            },
            this);
        sensorsField->setObjectName(QStringLiteral("sensorsDropdown"));
        sensorsField->setFixedWidth(170);
        header->addWidget(sensorsField);
        header->addWidget(new RangeBar(controller, mark, true, this));
        column->addLayout(header);
        // The 40 are the card's left and right margins of 20, so a card 800 wide gets a chart of
        // 760. The height is passed on unchanged and the card grows around it.
        const QSize inner(chartSize.width() - 40, chartSize.height());
        column->addWidget(new AllDataChartElement(controller, mark, true, inner, this));
        column->addWidget(new SensorsWrap(controller, mark, false, this));
    } else {
        auto *title = new StyledLabel(titleOf(mark), titleStyle, this);
        title->setObjectName(QStringLiteral("chartTitle"));
        title->setMinimumWidth(0);
        // A long title would otherwise raise the column's minimum width and push the charts past
        // the window's edge, where the page has no horizontal scroll bar to reach them.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(title);
        column->addWidget(new RangeBar(controller, mark, false, this));
        column->addWidget(new AllDataChartElement(controller, mark, false, chartSize, this));
        column->addWidget(new SensorsWrap(controller, mark, true, this));
    }
}

// The card's frame lies beneath the child widgets. Narrow elements paint nothing, as the bands
// between the slots separate them.
void ChartListElement::paintEvent(QPaintEvent *)
{
    if (!_isWide)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AllSensorsLooks::frameGrey, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// --- ChartList ---

namespace {

// A chart of the list where it stands: on narrow windows inset by the page margin, with the
// grey band above it unless it comes first.
class ChartListSlot : public QWidget {
public:
    ChartListSlot(ChartForAllSensorsPageController &controller, const ChartList::Item &item, QSize chartSize, bool isWide,
                  int margin, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("chartListSlot"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *element = new ChartListElement(controller, item.mark, chartSize, isWide, this);
        // The wide list sets its charts apart with row spacing, so `_band` stays null and setFirst
        // has no effect there.
        if (isWide) {
            column->addWidget(element);
            return;
        }
        _band = new QWidget(this);
        auto *bandColumn = new QVBoxLayout(_band);
        // The band takes 16 + 6 + 16 = 38 in height, the same 38 that the row height estimate in
        // ChartList::rebuild adds for a narrow row that is not first.
        bandColumn->setContentsMargins(0, 16, 0, 16);
        auto *band = new QWidget(_band);
        band->setFixedHeight(6);
        band->setStyleSheet(QStringLiteral("background:#F1F1F1;"));
        bandColumn->addWidget(band);
        column->addWidget(_band);
        auto *holder = new QHBoxLayout;
        holder->setContentsMargins(margin, 0, margin, 0);
        holder->addWidget(element);
        column->addLayout(holder);
        setFirst(item.first);
    }

    // Runs at construction and again when a row is updated, because a chart can become the first
    // one without being remade. A hidden band takes no room in the layout.
    void setFirst(bool first)
    {
        if (_band)
            _band->setVisible(!first);
    }

private:
    QWidget *_band = nullptr;
};

// Walks up from the parent to the nearest scroll area, and gives null if the widget is in none.
QScrollArea *enclosingScroll(QWidget *widget)
{
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            return scroll;
    return nullptr;
}

} // namespace

ChartList::ChartList(ChartForAllSensorsPageController &controller, QSize chartSize, bool isWide, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _chartSize(chartSize)
    , _isWide(isWide)
    , _column(new QVBoxLayout(this))
    , _host(new QWidget(this))
    , _rebuild(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("ChartList"));
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(parent));
    // Narrow windows get no side margin here, so that the grey bands reach both edges; the slot
    // insets the chart itself. On wide windows the column insets the cards.
    _column->setContentsMargins(isWide ? margin : 0, 12, isWide ? margin : 0, 24);
    _column->setSpacing(0);
    _host->setObjectName(QStringLiteral("chartListRows"));
    // There are no rows yet, so the host takes up no height.
    _host->setFixedHeight(0);
    _column->addWidget(_host, 0, Qt::AlignTop);
    // Reading both values subscribes to them. The rows are left to the scheduled rebuild because
    // the list is not in its scroll area yet during construction, and enclosingScroll would miss
    // it.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.getVisibleMarks();
        (void)_controller.isAllRequestFailed.value();
        _rebuild.schedule();
    });
}

ChartList::~ChartList() = default;

// Covers the rows that have a widget at the moment, which can be fewer than the visible marks.
// Before the first rebuild there are no rows and the result is empty.
QList<ChartListElement *> ChartList::madeElements() const
{
    QList<ChartListElement *> made;
    if (_rows)
        for (QWidget *slot : _rows->rows())
            if (auto *element = slot->findChild<ChartListElement *>())
                made.append(element);
    return made;
}

// Expects the previous text to have been removed, which rebuild does before it gets here; `_empty`
// remembers the new box for the next removal.
void ChartList::showEmpty(bool failed)
{
    // A failed request is not "no data yet".
    const QString key = failed ? QStringLiteral("chart_error_2") : QStringLiteral("all_chart_error");
    auto *text = new StyledLabel(translate(key), KitText::style(KitColors::black, 16, 300), this);
    text->setObjectName(QStringLiteral("listEmptyText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // The label paints over its own margins: the room around it comes from a layout.
    auto *box = new QWidget(this);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(20, 40, 20, 40);
    boxColumn->addWidget(text);
    // Index 0 puts the text above the rows' host, which is hidden while there are no marks.
    _column->insertWidget(0, box);
    _empty = box;
}

void ChartList::rebuild()
{
    const QStringList marks = _controller.getVisibleMarks();
    const bool failed = _controller.isAllRequestFailed.value();
    // `_built` lets the first run through even when there are no marks, a state that could
    // otherwise pass for unchanged and leave the list blank without its text. After that, a
    // notification that changes neither the marks nor the flag costs just this comparison.
    if (_built && marks == _shown && failed == _shownFailure)
        return;
    _built = true;
    _shown = marks;
    _shownFailure = failed;
    if (_empty) {
        // Deletion waits for the event loop, so the box is hidden at once to keep it from sharing
        // the column with the new content.
        _empty->hide();
        _empty->deleteLater();
        _empty = nullptr;
    }
    // The rows are made once and later rebuilds feed them new items. That fits because the chart
    // size and the layout are given to the constructor; a page of another width makes a new list.
    if (!_rows) {
        const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
        // A chart's height is known only once its value cards are laid out; until it is made it
        // counts as its chart, the title and controls and a line of cards, corrected by what the
        // first chart made measured.
        const int guess = _chartSize.height() + (_isWide ? 170 : 160);
        // The callbacks outlive this call, so `margin` and `guess` are captured by value. For a
        // narrow chart 286 high the guess is 286 + 160 = 446 for the first row and 484 for a later
        // one with its band; a wide chart of 250 gives 420 in either place. The mark is the key,
        // so a mark must not occur twice.
        _rows = std::make_unique<WindowedRows<Item>>(_host, enclosingScroll(this), guess, WindowedRows<Item>::Hooks{
            .keyOf = [](const Item &item) { return item.mark; },
            .make = [this, margin](const Item &item, QWidget *host) -> QWidget * {
                return new ChartListSlot(_controller, item, _chartSize, _isWide, margin, host);
            },
            .update = [](QWidget *slot, const Item &item) { static_cast<ChartListSlot *>(slot)->setFirst(item.first); },
            .heightOf = [this, guess](const Item &item, int) { return guess + (_isWide || item.first ? 0 : 38); },
        }, 0, _isWide ? 16 : 0);
        _rows->setOverscan(1);
        _rows->setRowsAlike(true);
    }
    std::vector<Item> items;
    items.reserve(size_t(marks.size()));
    // Being first is a matter of position, not of the mark: if A leaves the list A, B, C, then B
    // becomes first and its update hides the band above it.
    for (qsizetype i = 0; i < marks.size(); ++i)
        items.push_back(Item{marks.at(i), i == 0});
    // An empty list is applied as well, so the rows of marks that have gone do not linger in the
    // hidden host.
    _rows->apply(items);
    _host->setVisible(!marks.isEmpty());
    // The failure flag matters for the text alone: with marks to show, the charts stay in view
    // even after a failed request.
    if (marks.isEmpty())
        showEmpty(failed);
}
