#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"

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

const QColor frameGrey(0xDC, 0xDC, 0xDC);
const QColor cardRed(0xDD, 0x34, 0x34);
const QColor compactRed(0xFF, 0x5A, 0x5A);

// The bars of the skeleton, in the kit's inactive grey.
class LoaderBars : public QWidget {
public:
    LoaderBars()
    {
        setMinimumHeight(heightOfBars());
    }

    static int heightOfBars() { return 21 + 26 + 280 + 138 + 3 * 12; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitColors::inactive);
        double y = 0;
        for (const int h : {21, 26, 280, 138}) {
            painter.drawRoundedRect(QRectF(0, y, width(), h), 8, 8);
            y += h + 12;
        }
    }
};

// A framed field with a label and an up or down arrow; a tap hands the field to `onTap`.
class ChartDropdownField : public TapArea {
public:
    ChartDropdownField(const QString &label, std::function<void(QWidget *)> onTap, QWidget *parent = nullptr)
        : TapArea([this, onTap] { onTap(this); }, parent)
        , _label(label)
    {
        setFixedHeight(36);
        setMinimumWidth(140);
        setCursor(Qt::PointingHandCursor);
    }

    void setOpen(bool open)
    {
        _open = open;
        update();
    }
    void setLabel(const QString &label)
    {
        _label = label;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_open ? Qt::black : frameGrey, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QRectF text = QRectF(rect()).adjusted(12, 0, -32, 0);
        KitText::drawLine(painter, text, KitText::style(KitColors::black, 14, 300), _label, Qt::AlignLeft | Qt::AlignVCenter);
        painter.save();
        const QRectF arrow(width() - 26, (height() - 14) / 2.0, 14, 14);
        painter.translate(arrow.center());
        if (_open)
            painter.rotate(180);
        painter.translate(-arrow.center());
        KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, arrow);
        painter.restore();
    }

private:
    QString _label;
    bool _open = false;
};

// A single-choice menu under `field` whose open flag follows the menu: set once it has
// opened, cleared when it is dismissed.
void openFieldMenu(ChartDropdownField *field, const QStringList &items, const std::function<QString(int)> &labelAt,
                   const QString &current, std::function<void(const QString &)> onSelected)
{
    QPointer<ChartDropdownField> guard(field);
    DropdownOptions options;
    options.dialogWidth = 220;
    options.onDismissed = [guard] {
        if (guard)
            guard->setOpen(false);
    };
    buildCustomDropdownDialogBuilder<QString>(
        field, [current](const QString &item) { return item == current; }, [items](int i) { return items[i]; },
        int(items.size()), labelAt, std::move(onSelected), options);
    QTimer::singleShot(0, field, [guard] {
        if (guard)
            guard->setOpen(true);
    });
}

void openRangeMenu(ChartDropdownField *field, QPointer<ChartForAllSensorsPageController> owner, const QString &mark)
{
    if (!owner)
        return;
    const QStringList keys = ChartForAllSensorsPageController::rangeKeys();
    openFieldMenu(field, keys, [keys](int i) { return RangeModel::getFullTitle(keys[i]); }, owner->rangeKeyOf(mark),
                  [owner, mark](const QString &key) {
                      if (owner)
                          launch(owner->selectRangeForMark(mark, key), QStringLiteral("selectRangeForMark"));
                  });
}

// A range chip: its title on one line, framed when selected.
class RangeChip : public TapArea {
public:
    RangeChip(const QString &key, bool selected, bool compact, std::function<void()> onTap, QWidget *parent = nullptr)
        : TapArea(std::move(onTap), parent)
        , _title(RangeModel::getTitle(key))
        , _selected(selected)
        , _compact(compact)
    {
        setObjectName(QStringLiteral("rangeChip_") + key);
        fitTitle();
        setCursor(Qt::PointingHandCursor);
    }

    bool isSelected() const { return _selected; }

    void setSelected(bool selected)
    {
        if (_selected == selected)
            return;
        _selected = selected;
        fitTitle();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (_selected) {
            painter.setPen(QPen(frameGrey, 1));
            painter.setBrush(Qt::NoBrush);
            const double radius = _compact ? 6 : 10;
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        KitText::drawLine(painter, QRectF(rect()), KitText::style(KitColors::black, 14, _selected ? 400 : 300), _title);
    }

private:
    // The selected title is heavier, so wider.
    void fitTitle()
    {
        const TextStyle style = KitText::style(KitColors::black, 14, _selected ? 400 : 300);
        setFixedSize(int(std::ceil(KitText::width(style, _title))) + 24, 32);
    }

    QString _title;
    bool _selected;
    bool _compact;
};

// One value card: title, a thin divider, the value.
class SensorValueCard : public QWidget {
public:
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
        const int room = _compact ? 110 : 220;
        const QString shownTitle = QFontMetrics(_title->font()).elidedText(title, Qt::ElideRight, room);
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
        painter.setPen(QPen(frameGrey, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool _compact;
    StyledLabel *_title;
    StyledLabel *_value;
    QColor _valueColor;
};

} // namespace

// --- PageLoader ---

PageLoader::PageLoader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageLoader"));
    auto *column = new QVBoxLayout(this);
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(parent));
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(new SkeletonShimmer(new LoaderBars, 1500ms, this));
    column->addStretch(1);
}

// --- SensorsWrap ---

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
                      static_cast<SensorValueCard *>(shown)->show(card.title, valueText(_mark, card.value), colourOf(card));
                  },
              });
    _effect = std::make_unique<Effect>(this, [this] {
        _cards.clear();
        for (const SensorChart &card : _controller.mark(_mark).hoveredSensorValues.value())
            _cards.append({card.title, valueText(_mark, card.value) + (card.isError ? QStringLiteral("!") : QString())});
        _rebuild.schedule();
    });
    _rebuild.flush();
}

SensorsWrap::~SensorsWrap() = default;

QColor SensorsWrap::colourOf(const SensorChart &card) const
{
    return card.isError ? (_isCompact ? compactRed : cardRed) : KitColors::black;
}

QString SensorsWrap::valueText(const QString &mark, std::optional<double> value)
{
    const QString unit = IndicatorHelper::getSymbolNoSpace(mark);
    const QString number = value ? SensorValueFormatter::formatNum(mark, *value) : QStringLiteral("—");
    return unit.isEmpty() ? number : number + u' ' + unit;
}

QStringList SensorsWrap::cardTexts() const
{
    QStringList texts;
    for (const auto &[title, value] : _cards)
        texts.append(title + u'|' + value);
    return texts;
}

void SensorsWrap::rebuild()
{
    _rows->apply(_controller.mark(_mark).hoveredSensorValues.value());
}

// --- RangeSelectorForMark ---

RangeSelectorForMark::RangeSelectorForMark(ChartForAllSensorsPageController &controller, const QString &mark,
                                           bool isCompact, QWidget *parent)
    : QWidget(parent)
    , _isCompact(isCompact)
    , _owner(&controller)
    , _mark(mark)
    , _rebuild(this, [this] { showChips(); }, &controller)
{
    setObjectName(QStringLiteral("RangeSelectorForMark"));
    controller.initMark(mark);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _holder = this;
    _row = outer;
    if (!isCompact) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("rangeChipScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(40);
        _holder = new QWidget(scroll);
        _row = new QHBoxLayout(_holder);
        _row->setContentsMargins(0, 0, 0, 0);
        scroll->setWidget(_holder);
        outer->addWidget(scroll);
    }
    _row->setSpacing(4);
    // A tap on a chip changes the range: the marks follow on the next turn.
    _effect = std::make_unique<Effect>(this, [this] {
        if (!_owner)
            return;
        _current = _owner->mark(_mark).rangeKey.value();
        _rebuild.schedule();
    });
    _rebuild.flush();
}

void RangeSelectorForMark::showChips()
{
    // The ranges are fixed: the chips are made once and a new range only moves the mark.
    if (!_chips.isEmpty()) {
        for (auto chip = _chips.cbegin(); chip != _chips.cend(); ++chip)
            static_cast<RangeChip *>(chip.value())->setSelected(chip.key() == _current);
        return;
    }
    QPointer<ChartForAllSensorsPageController> owner = _owner;
    for (const QString &key : ChartForAllSensorsPageController::rangeKeys()) {
        if (_isCompact && _row->count() > 0)
            _row->addStretch(1);
        auto *chip = new RangeChip(key, key == _current, _isCompact, [owner, mark = _mark, key] {
            if (owner)
                launch(owner->selectRangeForMark(mark, key), QStringLiteral("selectRangeForMark"));
        }, _holder);
        _chips.insert(key, chip);
        _row->addWidget(chip);
    }
    if (!_isCompact)
        _row->addStretch(1);
}

// --- RangeBar ---

RangeBar::RangeBar(ChartForAllSensorsPageController &controller, const QString &mark, bool isWide, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _mark(mark)
    , _column(new QVBoxLayout(this))
    , _rebuild(this, [this] { show(_controller.mark(_mark).isValueSelected.value()); })
{
    setObjectName(QStringLiteral("RangeBar"));
    _column->setContentsMargins(0, 0, 0, 0);
    controller.initMark(mark);
    if (isWide) {
        QPointer<ChartForAllSensorsPageController> owner(&controller);
        auto *field = new ChartDropdownField(RangeModel::getFullTitle(controller.rangeKeyOf(mark)),
                                             [owner, mark](QWidget *anchor) {
                                                 openRangeMenu(static_cast<ChartDropdownField *>(anchor), owner, mark);
                                             },
                                             this);
        field->setObjectName(QStringLiteral("rangeDropdown"));
        field->setFixedWidth(170);
        _column->addWidget(field);
        QPointer<ChartDropdownField> guard(field);
        _effect = std::make_unique<Effect>(this, [guard, owner, mark] {
            if (guard && owner)
                guard->setLabel(RangeModel::getFullTitle(owner->mark(mark).rangeKey.value()));
        });
        return;
    }
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.mark(_mark).isValueSelected.value();
        _rebuild.schedule();
    });
    _valuesEffect = std::make_unique<Effect>(this, [this] {
        const MarkState &state = _controller.mark(_mark);
        const QString stage = state.selectedStageLabel.value();
        const DateTime time = state.selectedTime.value();
        const bool transition = state.isSelectedAtTransition.value();
        if (auto *information = qobject_cast<CurrentIndexInformation *>(_content.data()))
            information->setValues(stage, time, transition);
    });
    _rebuild.flush();
}

void RangeBar::show(bool selected)
{
    if (_shown == int(selected))
        return;
    _shown = int(selected);
    const QPointer<QWidget> leaving = _content;
    if (leaving) {
        // The old content stays where it stood, over the new one, and fades out as the new one
        // fades in; it takes no press meanwhile.
        const QRect at = leaving->geometry();
        _column->removeWidget(leaving);
        leaving->setGeometry(at);
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        fadeOpacity(leaving, 1, 0, std::chrono::milliseconds(crossFadeMs), QEasingCurve::InOutQuad,
                    [gone = QPointer<QWidget>(leaving)] {
                        if (gone)
                            gone->deleteLater();
                    });
    }
    const MarkState &state = _controller.mark(_mark);
    QWidget *next = nullptr;
    if (selected)
        next = new CurrentIndexInformation(state.selectedStageLabel.value(), state.selectedTime.value(),
                                           state.isSelectedAtTransition.value(), this);
    else
        next = new RangeSelectorForMark(_controller, _mark, !CustomSizeSelection::isWidthMoreThen550(*window()), this);
    fadeOpacity(next, 0, 1, std::chrono::milliseconds(crossFadeMs), QEasingCurve::InOutQuad);
    _column->addWidget(next);
    _content = next;
    if (leaving)
        leaving->raise();
}

// --- ChartListElement ---

QString ChartListElement::titleOf(const QString &mark)
{
    const QString title = IndicatorHelper::getTitle(mark);
    const QString unit = IndicatorHelper::getSymbolNoSpace(mark);
    if (unit.isEmpty())
        return title;
    if (unit.startsWith(u'(') && unit.endsWith(u')'))
        return title + u' ' + unit;
    return title + QStringLiteral(" (") + unit + u')';
}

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
    auto *title = new StyledLabel(titleOf(mark), titleStyle, this);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (isWide) {
        column->setContentsMargins(20, 16, 20, 16);
        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(title, 1);
        const QString allSensors = translate(QStringLiteral("all_sensors"));
        auto *sensorsField = new ChartDropdownField(
            allSensors,
            [allSensors](QWidget *anchor) {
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
        const QSize inner(chartSize.width() - 40, chartSize.height());
        column->addWidget(new AllDataChartElement(controller, mark, true, inner, this));
        column->addWidget(new SensorsWrap(controller, mark, false, this));
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(title);
        column->addWidget(new RangeBar(controller, mark, false, this));
        column->addWidget(new AllDataChartElement(controller, mark, false, chartSize, this));
        column->addWidget(new SensorsWrap(controller, mark, true, this));
    }
}

void ChartListElement::paintEvent(QPaintEvent *)
{
    if (!_isWide)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frameGrey, 1));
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
        if (isWide) {
            column->addWidget(element);
            return;
        }
        _band = new QWidget(this);
        auto *bandColumn = new QVBoxLayout(_band);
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

    void setFirst(bool first)
    {
        if (_band)
            _band->setVisible(!first);
    }

private:
    QWidget *_band = nullptr;
};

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
    _column->setContentsMargins(isWide ? margin : 0, 12, isWide ? margin : 0, 24);
    _column->setSpacing(0);
    _host->setObjectName(QStringLiteral("chartListRows"));
    _host->setFixedHeight(0);
    _column->addWidget(_host, 0, Qt::AlignTop);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.getVisibleMarks();
        (void)_controller.isAllRequestFailed.value();
        _rebuild.schedule();
    });
}

ChartList::~ChartList() = default;

QList<ChartListElement *> ChartList::madeElements() const
{
    QList<ChartListElement *> made;
    if (_rows)
        for (QWidget *slot : _rows->rows())
            if (auto *element = slot->findChild<ChartListElement *>())
                made.append(element);
    return made;
}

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
    _column->insertWidget(0, box);
    _empty = box;
}

void ChartList::rebuild()
{
    const QStringList marks = _controller.getVisibleMarks();
    const bool failed = _controller.isAllRequestFailed.value();
    if (_built && marks == _shown && failed == _shownFailure)
        return;
    _built = true;
    _shown = marks;
    _shownFailure = failed;
    if (_empty) {
        _empty->hide();
        _empty->deleteLater();
        _empty = nullptr;
    }
    if (!_rows) {
        const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
        // A chart's height is known only once its value cards are laid out; until it is made it
        // counts as its chart, the title and controls and a line of cards, corrected by what the
        // first chart made measured.
        const int guess = _chartSize.height() + (_isWide ? 170 : 160);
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
    for (qsizetype i = 0; i < marks.size(); ++i)
        items.push_back(Item{marks.at(i), i == 0});
    _rows->apply(items);
    _host->setVisible(!marks.isEmpty());
    if (marks.isEmpty())
        showEmpty(failed);
}

// --- ChartForAllSensorsPage ---

ChartForAllSensorsPage::ChartForAllSensorsPage(ChartForAllSensorsPageController &controller, bool isInline,
                                               std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _isInline(isInline)
    , _onBack(std::move(onBack))
    , _outer(new QVBoxLayout(this))
    , _rebuild(this, [this] { rebuildBody(); })
    , _relayout(this, [this] { build(); })
{
    setObjectName(QStringLiteral("ChartForAllSensorsPage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    build();
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isGrowingAreaReloading.value();
        (void)_controller.isLoading.value();
        (void)_controller.hasPreloadedVisibleMarks();
        _rebuild.schedule();
    });
}

void ChartForAllSensorsPage::goBack()
{
    if (_onBack) {
        _onBack();
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

void ChartForAllSensorsPage::build()
{
    _isWide = CustomSizeSelection::isMoreThen550(this);
    _builtWidth = width();
    if (_frame)
        _frame->deleteLater();
    KitLayout::clear(_outer);
    _bodyKind = -1;
    auto *frame = new QWidget(this);
    _frame = frame;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
    QPointer<ChartForAllSensorsPage> self(this);
    const auto back = [self] {
        if (self)
            self->goBack();
    };
    if (_isWide) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(margin, margin, margin, 0);
        header->setSpacing(16);
        header->addWidget(new AppBackButton(back, std::nullopt, frame));
        auto *title = new StyledLabel(translate(QStringLiteral("all_chart_title")),
                                      TextStyleSelector::getHeaderInnerPageStyle(this), frame);
        title->setObjectName(QStringLiteral("pageTitle"));
        header->addWidget(title);
        header->addStretch(1);
        if (hooks.buildGrowingAreaPicker)
            header->addWidget(hooks.buildGrowingAreaPicker(150, frame));
        if (hooks.buildSectionSelector)
            header->addWidget(hooks.buildSectionSelector(frame));
        column->addLayout(header);
    } else {
        auto *title = new StyledLabel(translate(QStringLiteral("all_chart_title")), KitText::style(KitColors::black, 18, 400),
                                      frame);
        title->setObjectName(QStringLiteral("pageTitle"));
        column->addWidget(new CustomAppBarWithTitle(title, true, back, {}, std::nullopt, frame));
    }
    auto *scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("allChartsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    if (!_isWide && hooks.buildSectionSelector) {
        auto *selector = new QHBoxLayout;
        selector->setContentsMargins(margin, 12, margin, 0);
        selector->addWidget(hooks.buildSectionSelector(content));
        contentColumn->addLayout(selector);
    }
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(_body);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    _outer->addWidget(frame);
    rebuildBody();
}

void ChartForAllSensorsPage::rebuildBody()
{
    if (!_body)
        return;
    const bool showList = !_controller.isGrowingAreaReloading.value()
        && (!_controller.isLoading.value() || _controller.hasPreloadedVisibleMarks());
    if (_bodyKind == int(showList))
        return;
    _bodyKind = int(showList);
    KitLayout::clear(_body);
    if (!showList) {
        _body->addWidget(new PageLoader(this));
        return;
    }
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
    const int available = std::max(width(), 320) - (_isWide ? 0 : 0);
    const int chartWidth = available - 2 * margin - 4;
    const int chartHeight = _isWide ? 250 : int(chartWidth / 1.27);
    _body->addWidget(new ChartList(_controller, QSize(chartWidth, chartHeight), _isWide, this));
}

ChartList *ChartForAllSensorsPage::list() const
{
    return findChild<ChartList *>();
}

PageLoader *ChartForAllSensorsPage::loader() const
{
    return findChild<PageLoader *>();
}

void ChartForAllSensorsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout and the chart sizes follow the width; a new width builds them again.
    if (event->size().width() != _builtWidth || CustomSizeSelection::isMoreThen550(this) != _isWide)
        _relayout.schedule();
}
