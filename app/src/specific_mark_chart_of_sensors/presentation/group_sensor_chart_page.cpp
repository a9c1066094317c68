/*
 * Lays out the indicator chart page as a header, the chart and the value cards, in a wide form or
 * a mobile form that is turned a quarter round in a portrait window. A change of title, range or
 * layout clears _built, and rebuild then replaces the whole content. Changes of data and selection
 * take a cheaper way through showCards and refreshSlot, which leave the chart widget alone. Card
 * texts are worked out from the controller's state by buildSensorCardsData and applied to keyed
 * rows. The pointers to the chart, the slot and the cards belong to the current content, so
 * rebuild clears them before it builds anew. The hooks called here are tested first, since they
 * may be unset.
 */
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "common/models/indicator.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/application/orientation_service.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/custom_chart2.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_widgets.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcChartPage, "SpecificMarkChartPage", QtInfoMsg)

namespace {

const QColor valueRed(0xFFDD3434u);
const QString emDash = QStringLiteral("—");

SpecificMarkChartHooks &chartHooks()
{
    return SpecificMarkChartHooks::installed();
}

QString sourceTitle(std::optional<SourceType> type)
{
    // An empty type equals none of these values, so it falls through to the manual title at the
    // end, like a manual one.
    if (type == SourceType::sensor)
        return translate(QStringLiteral("sensor"));
    if (type == SourceType::meteo)
        return translate(QStringLiteral("weather_service"));
    if (type == SourceType::calculated)
        return translate(QStringLiteral("formula"));
    return translate(QStringLiteral("manual_input"));
}

bool pointIsManualOrCalculated(const MeasurementPlotPoint &point)
{
    // A point without a source type is neither, so it gives false.
    return point.sourceType == SourceType::manual || point.sourceType == SourceType::calculated;
}

} // namespace

GroupSensorChartPage::GroupSensorChartPage(SpecificMarkChartPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _guard(&controller)
{
    setObjectName(QStringLiteral("groupSensorChartPage"));
    _rangeTitle = RangeModel::getFullTitle(controller.selectedRange.value());
    // These three change only what the cards say, so the header and the chart are left standing.
    const auto cards = [this] { showCards(); };
    _revision = controller.revision.addNotifier(cards);
    _grouped = controller.groupedData.addNotifier(cards);
    _sensors = controller.sensors.addNotifier(cards);
    // The title and the range are written into the header when it is built, so they need a full
    // rebuild. Without clearing _built first, rebuild would return at once.
    _title = controller.title.addNotifier([this] { _built = false; rebuild(); });
    _range = controller.selectedRange.addNotifier([this] { _built = false; rebuild(); });
    // Starting or ending a selection swaps the content of the header slot, and the cards go
    // between the values under the pointer and the latest ones.
    _selected = controller.isValueSelected.addNotifier([this] {
        refreshSlot();
        showCards();
    });
    // While a value is selected the slot follows the pointer from slot to slot in place.
    const auto selectedValue = [this] { refreshSelectedValue(); };
    // setSensorValue writes these three one after another. Each notification reads all of them
    // again, so after the last one the slot shows a matching set.
    _selectedStage = controller.selectedStageLabel.addNotifier(selectedValue);
    _selectedTime = controller.selectedTime.addNotifier(selectedValue);
    _selectedTransition = controller.isStageTransitionSelected.addNotifier(selectedValue);
    rebuild();
}

GroupSensorChartPage::~GroupSensorChartPage()
{
    removeDialogs();
    // Only the mobile form asks for landscape, so only then is portrait asked for again.
    if (_mobile)
        OrientationService::setPreferredOrientations({QStringLiteral("portraitUp")});
}

bool GroupSensorChartPage::wantsMobileLayout() const
{
    // The window's size decides, so the page keeps its form when only its own area changes. A page
    // that is itself the window uses its own size.
    const QSize screen = window() && window() != this ? window()->size() : size();
    // A size without area counts as mobile.
    if (screen.isEmpty())
        return true;
    // A window of 1024x580 is mobile because its shorter side is below 600; one of 1024x700 is
    // not.
    return screen.height() < 550 || std::min(screen.width(), screen.height()) < 600;
}

void GroupSensorChartPage::resizeEvent(QResizeEvent *)
{
    const bool mobile = wantsMobileLayout();
    const bool turned = mobile && window() && window()->height() > window()->width();
    // Only a change of form or of turning asks for a new build. On any other resize the call below
    // returns at once and the layouts do the work.
    if (mobile != _mobile || turned != _turned)
        _built = false;
    rebuild();
}

void GroupSensorChartPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KitColors::page);
}

bool GroupSensorChartPage::showsSettingsButton() const
{
    // Only a role that may manage sensors sees it; the backend still decides on a detach.
    return _controller.hasSectionSensors && chartHooks().canManageSensors && chartHooks().canManageSensors();
}

bool GroupSensorChartPage::showsManualValueButton() const
{
    // Two separate conditions: the controller must allow the edit, and there must be a dialog to
    // open for it.
    return _controller.canEditMonitoringValue() && bool(chartHooks().openManualValueDialog);
}

QWidget *GroupSensorChartPage::buildRangeField(QWidget *parent)
{
    // The open state is handed over, so a field built while the menu is up already looks open.
    return new mark_chart::RangeField(_rangeTitle, _isRangeMenuOpen, [this](QWidget *anchor) { openRangeMenu(anchor); }, parent);
}

QWidget *GroupSensorChartPage::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(80, 16, 80, 8);
    column->setSpacing(12);
    auto *title = new StyledLabel(_controller.title.value(), KitText::style(KitColors::black, 20, 400), header);
    title->setObjectName(QStringLiteral("chartTitle"));
    // With the Ignored policy a long title cannot force the page wider; it takes what the buttons
    // leave.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *close = new IconBoxButton([this] { closeChart(); }, KitIcon{KitIcons::close, KitColors::black}, {}, header);
    close->setObjectName(QStringLiteral("closeChartButton"));
    QWidget *settings = nullptr;
    if (showsSettingsButton()) {
        auto *button = new IconBoxButton([this] { openSensorSettingsDialog(); }, KitIcon{QStringLiteral(":/assets/icons/gear.svg"), KitColors::black},
                                         {}, header);
        button->setObjectName(QStringLiteral("sensorSettingsButton"));
        button->setToolTip(translate(QStringLiteral("sensor_settings_tooltip")));
        settings = button;
    }
    QWidget *manual = showsManualValueButton() ? new mark_chart::ManualValueButton([this] { openManualValueDialog(); }, header) : nullptr;
    QWidget *range = buildRangeField(header);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(title, 1);
    // 160 is the sum of the two side margins of 80, so the test is on the room for the content. A
    // page 1100 wide leaves 940 and puts the manual button, the range and the settings on a second
    // row; one 1200 wide leaves 1040 and keeps a single row.
    if (manual && width() - 160 < 980) {
        top->addWidget(close);
        column->addLayout(top);
        auto *second = new QHBoxLayout;
        second->setSpacing(12);
        second->addWidget(manual, 1);
        second->addWidget(range);
        if (settings)
            second->addWidget(settings);
        column->addLayout(second);
        return header;
    }
    if (manual) {
        // On a single row the manual button may shrink to 200 and grow to 260, so it does not take
        // the title's room.
        manual->setMaximumWidth(260);
        manual->setMinimumWidth(200);
        top->addWidget(manual);
    }
    top->addWidget(range);
    if (settings)
        top->addWidget(settings);
    top->addWidget(close);
    column->addLayout(top);
    return header;
}

QWidget *GroupSensorChartPage::buildMobileHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *back = new IconBoxButton([this] { closeChart(); }, KitIcon{KitIcons::arrowLeft, KitColors::black},
                                   {.border = KitColors::border}, header);
    back->setObjectName(QStringLiteral("closeChartButton"));
    auto *title = new StyledLabel(_controller.title.value(), KitText::style(KitColors::black, 14, 400), header);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *slot = new QWidget(header);
    // The fixed width keeps the title from jumping when the slot swaps the range field for the
    // selected time.
    slot->setFixedWidth(280);
    auto *slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // The slot needs its horizontal layout before this point: refreshSlot, called next, works on
    // _slot and casts its layout to QHBoxLayout.
    _slot = slot;
    refreshSlot();
    row->addWidget(back);
    row->addWidget(title, 1);
    row->addWidget(slot);
    column->addLayout(row);
    if (showsManualValueButton())
        column->addWidget(new mark_chart::ManualValueButton([this] { openManualValueDialog(); }, header));
    return header;
}

void GroupSensorChartPage::refreshSelectedValue()
{
    // The slot exists only in the mobile form, and without a selection it holds the range field,
    // so there is nothing to update in either case.
    if (!_slot || !_controller.isValueSelected.value())
        return;
    if (_selectedInformation)
        _selectedInformation->setValues(_controller.selectedStageLabel.value(), _controller.selectedTime.value(),
                               _controller.isStageTransitionSelected.value());
}

void GroupSensorChartPage::refreshSlot()
{
    // Only the slot follows the selection: the chart under the pointer stays as it is.
    if (!_slot)
        return;
    // The old content must go first, since the slot shows one thing at a time: the stage and time
    // during a selection, the range field otherwise.
    KitLayout::clear(_slot->layout());
    auto *row = static_cast<QHBoxLayout *>(_slot->layout());
    if (_controller.isValueSelected.value()) {
        _selectedInformation = new CurrentIndexInformation(_controller.selectedStageLabel.value(), _controller.selectedTime.value(),
                                                           _controller.isStageTransitionSelected.value(), _slot);
        row->addWidget(_selectedInformation);
    } else
        row->addWidget(buildRangeField(_slot), 0, Qt::AlignRight);
}

void GroupSensorChartPage::rebuild()
{
    // Callers that want a new build clear the flag first; for the rest this is a cheap no-op.
    if (_built)
        return;
    _built = true;
    _rangeTitle = RangeModel::getFullTitle(_controller.selectedRange.value());
    _mobile = wantsMobileLayout();
    // Turning applies only to a page inside a larger window that is higher than wide.
    _turned = _mobile && window() && window() != this && window()->height() > window()->width();
    if (_mobile)
        OrientationService::setPreferredOrientations({QStringLiteral("landscapeRight"), QStringLiteral("landscapeLeft")});
    if (_content) {
        // The chart keeps pointer state on the controller, so a rebuilt page looks the same.
        _content->hide();
        // Deleted later rather than at once, because a rebuild can start from a widget inside this
        // content, whose handler is still running. Hiding it keeps it off the screen until then.
        _content->deleteLater();
    }
    // A widget takes a new layout only after the old one is gone. Deleting the layout does not
    // delete the widgets it arranged.
    delete layout();
    // The rows work on the old _cards layout and hold a parent inside the old content, so they go
    // before the pointers are cleared. With everything null, a showCards or refreshSlot call
    // during the build does nothing.
    _cardRows.reset();
    _cards = nullptr;
    _chart = nullptr;
    _slot = nullptr;

    // Created without a parent, because it ends up either under this page or in a graphics scene,
    // and QGraphicsScene::addWidget takes only a widget that has none.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("chartPageContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    content->setPalette(palette);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool oneSensor = _controller.isOneSensorChart();
    if (!_mobile) {
        column->addWidget(buildHeader(content));
        auto *chartBox = new QHBoxLayout;
        chartBox->setContentsMargins(60, 8, oneSensor ? 130 : 80, 8);
        _chart = new CustomChart2(_controller, content);
        chartBox->addWidget(_chart);
        column->addLayout(chartBox, 1);
        auto *strip = new QScrollArea(content);
        strip->setObjectName(QStringLiteral("valueCardStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        // The card height of 52 from buildCard plus the bottom margin of 16 given to the row
        // below.
        strip->setFixedHeight(52 + 16);
        // The row stretches to the strip's width, and the strip scrolls sideways once the cards
        // need more.
        strip->setWidgetResizable(true);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *row = new QWidget(strip);
        row->setAutoFillBackground(true);
        row->setPalette(palette);
        _cards = new QHBoxLayout(row);
        _cards->setContentsMargins(80, 0, 80, 16);
        _cards->setSpacing(12);
        strip->setWidget(row);
        column->addWidget(strip);
    } else {
        auto *header = buildMobileHeader(content);
        header->setObjectName(QStringLiteral("mobileChartHeader"));
        column->addWidget(header);
        auto *line = new QWidget(content);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background:#DCDCDC"));
        column->addWidget(line);
        auto *body = new QHBoxLayout;
        body->setContentsMargins(40, 10, oneSensor ? 50 : 10, 24);
        body->setSpacing(0);
        _chart = new CustomChart2(_controller, content);
        body->addWidget(_chart, 1);
        // With one sensor the mobile form has no card column: _cards stays null, no rows are made
        // and showCards does nothing.
        if (!oneSensor) {
            auto *scroll = new QScrollArea(content);
            scroll->setObjectName(QStringLiteral("valueCardColumn"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setFixedWidth(240);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *list = new QWidget(scroll);
            list->setAutoFillBackground(true);
            list->setPalette(palette);
            auto *cards = new QVBoxLayout(list);
            cards->setContentsMargins(6, 0, 6, 0);
            cards->setSpacing(12);
            // Horizontal in the wide form and vertical here; the code that fills _cards below
            // treats both alike.
            _cards = cards;
            scroll->setWidget(list);
            body->addWidget(scroll);
        }
        column->addLayout(body, 1);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (_turned) {
        // A portrait window shows the landscape layout a quarter turn round, so the chart
        // keeps its width.
        auto *scene = new QGraphicsScene(content);
        auto *view = new QGraphicsView(scene, this);
        view->setObjectName(QStringLiteral("turnedChartView"));
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QGraphicsProxyWidget *proxy = scene->addWidget(content);
        // Width and height are swapped, as the content is turned afterwards: a page of 400x800
        // gets content of 800x400, which fills the page again once turned.
        content->resize(std::max(height(), 1), std::max(width(), 1));
        proxy->setRotation(90);
        // Rotation is about the top left corner, so content of 800x400 ends up at x from -400 to 0
        // and y from 0 to 800. The scene rectangle must follow it there for the view to show it.
        view->setSceneRect(proxy->sceneBoundingRect());
        outer->addWidget(view);
        // In the turned form the view is what the page holds, so it is the view that the next
        // rebuild hides and deletes.
        _content = view;
        connect(content, &QObject::destroyed, view, [] {});
    } else {
        content->setParent(this);
        outer->addWidget(content);
        _content = content;
    }
    if (_cards) {
        // The stretch takes the spare room, so a few cards stay at their own size instead of
        // spreading out.
        _cards->addStretch(1);
        QWidget *cardsParent = _cards->parentWidget();
        _cardRows = std::make_unique<KeyedRows<SensorCardData>>(
            _cards, KeyedRows<SensorCardData>::Hooks{
                        .keyOf = [](const SensorCardData &data) { return data.titleText; },
                        .make = [this, cardsParent](const SensorCardData &data) {
                            // The form is read when a card is made. It cannot differ between the
                            // cards of one build, because a change of form rebuilds the page and
                            // with it the rows.
                            return buildCard(data, _mobile, _mobile, cardsParent);
                        },
                        .update = [](QWidget *card, const SensorCardData &data) {
                            // The cast holds because the rows get their widgets from buildCard
                            // alone, which makes this type.
                            static_cast<mark_chart::SensorValueCard *>(card)->show(data);
                        },
                    });
    }
    // A rebuild changes no property, so no notifier would fill the new cards.
    showCards();
}

bool GroupSensorChartPage::isOneCardChart() const
{
    // Manual charts are settled here, whatever series they hold.
    if (_controller.chartKind == QLatin1String("MANUAL") || _controller.isManual)
        return true;
    const PointSeries &grouped = _controller.visibleGroupedData();
    // One series makes one card only if all its points are manual or calculated; a single sensor
    // point sends it to the per-series cards. An empty series passes, since all_of is true for an
    // empty range.
    if (grouped.size() == 1)
        return std::all_of(grouped.front().second.cbegin(), grouped.front().second.cend(), pointIsManualOrCalculated);
    const QList<Sensors> known = _controller.sensors.value();
    // Without any series, a single known record with id 0 also counts as a one-card chart.
    return grouped.isEmpty() && known.size() == 1 && known.front().id == 0;
}

QList<SensorCardData> GroupSensorChartPage::buildSensorCardsData() const
{
    // The cases below are tried in order and each returns: one card, the values under the pointer,
    // the latest value of each series, and a lone dash. The order matters, as a one-card chart
    // would otherwise match a later case too.
    const QString unit = IndicatorHelper::getSymbolNoSpace(_controller.mark);
    const auto valueText = [&unit](std::optional<double> value, const QString &code) {
        // A missing value keeps its unit after the dash, so the card still tells what is measured.
        if (!value)
            return unit.isEmpty() ? emDash : emDash + u' ' + unit;
        const QString number = SensorValueFormatter::formatNum(code, *value);
        return unit.isEmpty() ? number : number + u' ' + unit;
    };
    const auto card = [](QString title, QString value, const std::optional<QString> &status) {
        const bool error = SpecificMarkChartPageController::isErrorStatus(status);
        return SensorCardData{std::move(title), std::move(value), error ? valueRed : KitColors::black, error};
    };
    const QMap<int, MeasurementPlotPoint> selected = _controller.selectedPoints.value();
    const QList<MeasurementPlotPoint> &values = _controller.visibleChartValueList();
    const PointSeries &grouped = _controller.visibleGroupedData();
    const QList<Sensors> known = _controller.sensors.value();

    if (isOneCardChart()) {
        // A selected manual or calculated point goes first; points of other kinds in the selection
        // are passed over.
        std::optional<MeasurementPlotPoint> chosen;
        for (const MeasurementPlotPoint &point : selected) {
            if (pointIsManualOrCalculated(point)) {
                chosen = point;
                break;
            }
        }
        std::optional<MeasurementPlotPoint> latest;
        // Searched from the end, so the last matching entry counts as the latest. This relies on
        // the list being in time order, whereas latestOf below compares the times itself.
        for (auto it = values.crbegin(); it != values.crend(); ++it) {
            if (pointIsManualOrCalculated(*it)) {
                latest = *it;
                break;
            }
        }
        const std::optional<MeasurementPlotPoint> shown = chosen ? chosen : latest;
        std::optional<double> value = shown ? std::optional<double>(shown->value) : std::nullopt;
        // With no point to show, the first known sensor's own value stands in. If that is empty
        // too, the card shows a dash.
        if (!value && !known.isEmpty())
            value = known.front().value;
        std::optional<SourceType> type = shown ? shown->sourceType : std::nullopt;
        // The type then comes from the first of the chart's source types; without one, sourceTitle
        // gives the manual title.
        if (!shown && _controller.sourceTypes && !_controller.sourceTypes->isEmpty())
            type = _controller.sourceTypes->front();
        return {card(sourceTitle(type), valueText(value, _controller.mark), shown ? shown->status : std::nullopt)};
    }

    const auto errorsFirst = [](QList<SensorCardData> cards) {
        // The stable form keeps the order within both groups: A, B with an error, C, D with an
        // error become B, D, A, C. An unstable one could shuffle cards between two updates.
        std::stable_partition(cards.begin(), cards.end(), [](const SensorCardData &c) { return c.isError; });
        return cards;
    };
    const auto recordOf = [&known](int id) -> const Sensors * {
        for (const Sensors &sensor : known) {
            if (sensor.id == id)
                return &sensor;
        }
        return nullptr;
    };
    const auto latestOf = [](const QList<MeasurementPlotPoint> &series) -> std::optional<MeasurementPlotPoint> {
        const MeasurementPlotPoint *latest = nullptr;
        for (const MeasurementPlotPoint &point : series) {
            // The strict comparison keeps the first of several points with the same time.
            if (!latest || latest->measuredAt < point.measuredAt)
                latest = &point;
        }
        return latest ? std::optional<MeasurementPlotPoint>(*latest) : std::nullopt;
    };
    const bool hovered = _controller.isValueSelected.value() && _controller.activeIndex.has_value();
    if (hovered) {
        qCDebug(lcChartPage) << "buildSensorCardsData hovered: activeIndex=" << *_controller.activeIndex;
        QList<SensorCardData> cards;
        for (const auto &[id, series] : grouped) {
            const auto found = selected.constFind(id);
            // A series may be missing from the selection, for instance when a selected sensor made
            // updateSensorValuesAtIndex return early. It then shows its latest point instead of
            // dropping its card.
            const std::optional<MeasurementPlotPoint> point =
                found != selected.constEnd() ? std::optional<MeasurementPlotPoint>(*found) : latestOf(series);
            if (!point) {
                cards.append(card(_controller.seriesTitleForId(id), emDash, std::nullopt));
                continue;
            }
            QString code = _controller.mark;
            // Ids 0, -1 and -2 are not looked up among the sensors and keep the chart's own mark.
            // For the rest the sensor's code sets only the number format; the unit shown is still
            // the chart's.
            if (id != 0 && id != -1 && id != -2) {
                if (const Sensors *record = recordOf(id); record && !record->indicatorCode.isEmpty())
                    code = record->indicatorCode;
            }
            cards.append(card(_controller.seriesTitleForId(id, point->sourceType), valueText(point->value, code), point->status));
        }
        return errorsFirst(cards);
    }
    if (!grouped.isEmpty()) {
        qCDebug(lcChartPage) << "buildSensorCardsData default: series=" << grouped.size();
        QList<SensorCardData> cards;
        for (const auto &[id, series] : grouped) {
            const std::optional<MeasurementPlotPoint> latest = latestOf(series);
            const Sensors *record = recordOf(id);
            // The value is the series' latest point, then the sensor record's own value, then a
            // dash. The status comes from the point alone, so a value from the record carries
            // none.
            std::optional<double> value = latest ? std::optional<double>(latest->value) : std::nullopt;
            if (!value && record)
                value = record->value;
            cards.append(card(_controller.seriesTitleForId(id, latest ? latest->sourceType : std::nullopt),
                              valueText(value, _controller.mark), latest ? latest->status : std::nullopt));
        }
        return errorsFirst(cards);
    }
    // Nothing is grouped here, so the title comes from the last ungrouped value, or from the first
    // source type when there are no values at all.
    std::optional<SourceType> type = values.isEmpty() ? std::nullopt : values.back().sourceType;
    if (values.isEmpty() && _controller.sourceTypes && !_controller.sourceTypes->isEmpty())
        type = _controller.sourceTypes->front();
    return {card(sourceTitle(type), emDash, std::nullopt)};
}

QWidget *GroupSensorChartPage::buildCard(const SensorCardData &data, bool wrapTitle, bool fillWidth, QWidget *parent) const
{
    auto *card = new mark_chart::SensorValueCard(data, wrapTitle, fillWidth, parent);
    // In the wide strip the height is fixed and the width is free. In the mobile column it is the
    // other way round: 228 is the column's 240 less the margins of 6 on each side.
    if (!fillWidth)
        card->setFixedHeight(52);
    else
        card->setFixedWidth(228);
    return card;
}

void GroupSensorChartPage::showCards()
{
    // A card per series title is kept: a new value, a hovered slot or an error that puts a
    // card first changes the cards in place.
    if (_cardRows)
        _cardRows->apply(buildSensorCardsData());
}

// --- actions ---

void GroupSensorChartPage::openRangeMenu(QWidget *anchor)
{
    const QStringList keys = SpecificMarkChartPageController::rangeKeys();
    // The menu's callbacks run after this method has returned, when the page may be gone or a
    // rebuild may have replaced the field. The guarded pointers turn null then, and the callbacks
    // test them.
    const QPointer<GroupSensorChartPage> self(this);
    const QPointer<mark_chart::RangeField> field(static_cast<mark_chart::RangeField *>(anchor));
    DropdownOptions options;
    options.dialogWidth = 220;
    if (_turned) {
        // The page is drawn a quarter turn round: so is its menu.
        options.menuQuarterTurns = 1;
        options.menuOffsetDx = -48;
        options.menuOffsetDy = -72;
    }
    // Both flags are cleared: the page's own, which the next field to be built reads, and that of
    // the field on screen.
    options.onDismissed = [self, field] {
        if (self)
            self->_isRangeMenuOpen = false;
        if (field)
            field->setOpen(false);
    };
    // Copied, like the keys, because the menu keeps the lambdas beyond this call.
    const QString current = _controller.selectedRange.value();
    buildCustomDropdownDialogBuilder<QString>(
        anchor, [current](const QString &key) { return key == current; }, [keys](int i) { return keys[i]; },
        int(keys.size()), [keys](int i) { return RangeModel::getFullTitle(keys[i]); },
        [self](const QString &key) {
            if (self)
                self->chooseRange(key);
        },
        options);
    _isRangeMenuOpen = true;
    if (field)
        field->setOpen(true);
}

void GroupSensorChartPage::chooseRange(const QString &key)
{
    // A range chosen while the last one still loads is ignored; the title follows the
    // controller's range.
    _controller.selectRange(key);
    // Done by hand because an ignored choice changes no property, so no notifier would rebuild the
    // page.
    _built = false;
    rebuild();
}

void GroupSensorChartPage::removeDialogs()
{
    // Each pointer is cleared after its dialog is closed, so a second call, such as the
    // destructor's after closeChart, finds nothing left to close.
    for (QPointer<OverlayEntry> *entry : {&_settingsDialog, &_detachDialog, &_supportDialog}) {
        if (*entry)
            (*entry)->close();
        *entry = nullptr;
    }
}

void GroupSensorChartPage::closeChart()
{
    // The dialogs go before the page does, whichever of the two ways below closes it.
    removeDialogs();
    // A chart shown as an overlay is removed through its hook and the navigator is left alone.
    // Nothing of this page is used after that call, so the removal may delete it.
    if (chartHooks().isChartOverlayVisible && chartHooks().isChartOverlayVisible()) {
        if (chartHooks().removeChartOverlay)
            chartHooks().removeChartOverlay();
        return;
    }
    // Also after a saved manual value, with its notice over the chart by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::groupSensorChartPage);
}
