/*
 * Shows the plan and the change rates of one zone indicator and opens them as a dialog or as a
 * page. Controller state flows in through effects: the content copies the model and the saving
 * flag in _render, and a deferred step then builds a new card list from those copies. Typed rates
 * flow out through _scheduleRatesAutosave, which hands a valid pair to the controller.
 * _lastSignature links the two directions: it holds the last pair of texts passed on or taken from
 * the model, so neither is sent again. The save status watches the controller with an effect of
 * its own.
 */
#include "inner_page/climate/presentation/dialogs/climate_targets_dialog.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int planCardCount = 6;
const QColor planErrorRed(0xFFFF5A5Au);

// One target of the plan, or its placeholder while the rates save.
class PlanCard : public QWidget {
public:
    // A skeleton gets the same outer size as a real card but no labels, so the plan keeps its card
    // sizes when placeholders give way to values. With `fill` the card may grow from 100 upwards,
    // otherwise it stays 115 wide.
    PlanCard(const QString &value, const QString &label, bool current, bool fill, bool skeleton)
        : _current(current)
        , _skeleton(skeleton)
    {
        setFixedHeight(90);
        if (fill)
            setMinimumWidth(100);
        else
            setFixedWidth(115);
        if (skeleton)
            return;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(current ? 0 : 4);
        column->addStretch(1);
        auto *valueLabel = new StyledLabel(value, KitText::style(KitColors::black, 20, current ? 400 : 300), this);
        valueLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(valueLabel);
        auto *labelLabel = new StyledLabel(label, KitText::style(KitColors::secondaryText, 14, 300), this);
        labelLabel->setAlignment(Qt::AlignCenter);
        labelLabel->setWordWrap(true);
        column->addWidget(labelLabel);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_current ? KitColors::purple : KitColors::border, 1));
        painter.setBrush(Qt::white);
        // The 1 pixel pen is centred on the path, so the half pixel inset keeps the whole border
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        if (!_skeleton)
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitColors::inactive);
        const qreal first = _current ? 54 : 44;
        const qreal second = _current ? 64 : 34;
        // The two bars and their gap are 14 + 4 + 12 = 30 high, hence half of that, 15, above the
        // middle. In a card 90 high the first bar starts at 30 and the second, 18 lower, ends at
        // 60.
        const qreal top = height() / 2.0 - 15;
        painter.drawRoundedRect(QRectF((width() - first) / 2, top, first, 14), 4, 4);
        painter.drawRoundedRect(QRectF((width() - second) / 2, top + 18, second, 12), 4, 4);
    }

private:
    bool _current;
    bool _skeleton;
};

QWidget *connector()
{
    auto *line = new QWidget;
    line->setFixedSize(12, 1);
    // A plain widget paints its palette's window colour only with this flag; without it the line
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, KitColors::purple);
    line->setPalette(palette);
    return line;
}

QString speedTitle(AutomationZoneIndicatorType type, bool isPage)
{
    switch (type) {
    case AutomationZoneIndicatorType::co2Concentration:
        return translate(QStringLiteral("co2_change_speed_per_hour"));
    case AutomationZoneIndicatorType::airHumidity:
        return translate(QStringLiteral("humidity_change_speed_per_hour"),
                         {{QStringLiteral("indicatorName"), translate(QStringLiteral("humidity_second_form"))}});
    // Temperature leaves the switch for the shared return below, which also gives every path a
    // result. It is the one type whose title has a short form for the page.
    case AutomationZoneIndicatorType::airTemperature:
        break;
    }
    return translate(isPage ? QStringLiteral("temperature_change_speed_per_hour_short")
                            : QStringLiteral("temperature_change_speed_per_hour"));
}

QWidget *rateField(const QString &arrow, const QString &labelKey, ClimateNumberField *field)
{
    auto *mark = new StyledLabel(arrow, KitText::style(KitColors::purple, 14, 400));
    QWidget *title = climateTitleRow(translate(labelKey), 14, 300, {}, nullptr);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    mark->setParent(row);
    layout->addWidget(mark);
    title->setParent(row);
    layout->addWidget(title, 1);
    return new ClimateTitledField(row, field);
}

} // namespace

// --- ClimateTargetsList ---

ClimateTargetsList::ClimateTargetsList(AutomationZoneIndicatorType type, const AutomationZoneIndicatorModel &indicator,
                                       bool loading, bool narrow, QWidget *parent)
    : QWidget(parent)
{
    const QString unit = ClimateFormat::unit(type);
    // mid() stops at the end of the list, so a plan of 4 gives 4 cards and a plan of 8 gives 6.
    const QList<AutomationZoneTargetScheduleItem> items = indicator.targetSchedule.mid(0, planCardCount);
    _cardCount = loading && items.isEmpty() ? 3 : int(items.size());
    if (!loading && items.isEmpty())
        _cardCount = 0;
    // While loading, the card is made without touching `items`: for an empty plan _cardCount is 3
    // and items.at(i) would be out of range. Placeholders add nothing to _texts either, so
    // cardTexts() is empty during a load.
    const auto cardAt = [&](int i, bool fill) -> QWidget * {
        if (loading)
            return new PlanCard(QString(), QString(), i == 0, fill, true);
        const AutomationZoneTargetScheduleItem &item = items.at(i);
        QString value = ClimateFormat::target(item.target);
        if (!unit.isEmpty())
            value += u' ' + unit;
        // The position alone decides the label: the first item counts as current whatever its
        // start time says.
        const QString label = i == 0 ? translate(QStringLiteral("current_target")) : formatTime(item.startAt);
        _texts.append(value + u'|' + label);
        return new PlanCard(value, label, i == 0, fill, false);
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The layout is already installed here, but no row is added and rowCount() stays 0.
    if (_cardCount == 0)
        return;
    if (narrow) {
        // Rounds up to whole rows: 5 cards give (5 + 1) / 2 = 3 rows. The third starts at card 4
        // and has no card 5, so it takes the else branch below.
        _rowCount = (_cardCount + 1) / 2;
        auto *grid = new QVBoxLayout;
        grid->setSpacing(12);
        for (int row = 0; row < _rowCount; ++row) {
            auto *line = new QHBoxLayout;
            line->setSpacing(0);
            const int first = row * 2;
            line->addWidget(cardAt(first, true), 1);
            if (first + 1 < _cardCount) {
                line->addWidget(connector(), 0, Qt::AlignVCenter);
                line->addWidget(cardAt(first + 1, true), 1);
            } else {
                // The gap matches the width of a connector and the stretch stands in for the
                // second card, which keeps a lone last card in the left column instead of letting
                // it spread over the row.
                line->addSpacing(12);
                line->addStretch(1);
            }
            // Cards and connectors of a line have no parent until the line, and then the grid,
            // joins the layout of this widget, which takes them over.
            grid->addLayout(line);
        }
        outer->addLayout(grid);
        return;
    }
    _rowCount = 1;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(94);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Six cards with five connectors need 6 × 115 + 5 × 12 = 750 pixels; in a narrower view the
    // strip scrolls sideways.
    for (int i = 0; i < _cardCount; ++i) {
        if (i > 0)
            row->addWidget(connector(), 0, Qt::AlignVCenter);
        row->addWidget(cardAt(i, false));
    }
    // The strip is stretched to the view's width, so this takes up the spare room and keeps the
    // cards together at the left.
    row->addStretch(1);
    scroll->setWidget(strip);
    outer->addWidget(scroll);
}

QString ClimateTargetsList::formatTime(const DateTime &utc)
{
    // The conversion comes before the hour and minute are read, since both may differ between UTC
    // and the area's clock. The zero fill then pads each to two digits: 7 and 5 become "07:05".
    const DateTime local = GrowingAreaTimeConverter::fromBackendUtc(utc);
    return QStringLiteral("%1:%2").arg(local.hour(), 2, 10, QLatin1Char('0')).arg(local.minute(), 2, 10, QLatin1Char('0'));
}

// --- ClimateRateSaveStatus ---

ClimateRateSaveStatus::ClimateRateSaveStatus(ClimatePageController &controller, QString zoneId,
                                             AutomationZoneIndicatorType type, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _zoneId(std::move(zoneId))
    , _type(type)
    , _layout(new QVBoxLayout(this))
    , _deferred(this, [this] { _rebuild(); })
{
    _layout->setContentsMargins(0, 0, 0, 0);
    // The effect is created last because _render uses the layout and the deferred rebuild. It is
    // also the last member declared, so it is destroyed first and cannot schedule a rebuild that
    // is already gone.
    _effect = std::make_unique<Effect>(this, [this] { _render(); });
}

void ClimateRateSaveStatus::_render()
{
    // The order of the checks is the priority: a running save hides an earlier error, and an error
    // hides an earlier success.
    State state = State::none;
    if (_controller.isRateSaving(_zoneId, _type))
        state = State::saving;
    else if (_controller.hasRateSaveError(_zoneId, _type))
        state = State::failed;
    else if (_controller.isRateSaved(_zoneId, _type))
        state = State::saved;
    // _state starts as none, so comparing states alone would skip a first pass that finds none.
    // The count check lets that pass through, and after it an unchanged state leaves the row as it
    // is.
    if (state == _state && _layout->count() > 0)
        return;
    _state = state;
    // The retry box lies in the row that a rebuild clears, so the row is replaced in a deferred
    // step and not within this call, which a tap on that box may have led to.
    _deferred.schedule();
}

void ClimateRateSaveStatus::retry()
{
    _controller.retryRateSave(_type, _zoneId);
}

void ClimateRateSaveStatus::_rebuild()
{
    // Each pass replaces the old row with exactly one new one. State none also adds a row, holding
    // just the stretch, which keeps the layout's count above zero for the check in _render.
    KitLayout::clear(_layout);
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const auto icon = [row](const QString &path, const QColor &color) {
        auto *label = new QLabel(row);
        label->setPixmap(KitIcon{path, color}.pixmap(QSize(16, 16), row->devicePixelRatioF()));
        return label;
    };
    switch (_state) {
    case State::none:
        break;
    case State::saving:
        line->addWidget(new CupertinoLoader(7, row));
        line->addWidget(new StyledLabel(translate(QStringLiteral("saving_changes")),
                                        KitText::style(KitColors::secondaryText, 14, 300), row));
        break;
    case State::failed: {
        line->addWidget(icon(KitIcons::exclamationCircle, planErrorRed));
        line->addWidget(new StyledLabel(translate(QStringLiteral("not_saved")), KitText::style(planErrorRed, 14, 300), row));
        auto *retryContent = new QWidget;
        auto *retryRow = new QHBoxLayout(retryContent);
        retryRow->setContentsMargins(0, 0, 0, 0);
        retryRow->setSpacing(4);
        auto *update = new QLabel(retryContent);
        update->setPixmap(KitIcon{KitIcons::arrowClockwise, KitColors::secondaryText}.pixmap(QSize(14, 14)));
        retryRow->addWidget(update);
        retryRow->addWidget(new StyledLabel(translate(QStringLiteral("retry")),
                                            KitText::style(KitColors::secondaryText, 14, 300), retryContent));
        // The tap handler captures `this`; the box is a descendant of this widget, so it goes no
        // later than the widget does.
        auto *retryBox = new TintedContainer(retryContent,
                                             TintedContainer::Look{.fill = KitColors::inactive, .radius = 8,
                                                                   .padding = QMargins(8, 4, 8, 4)},
                                             [this] { retry(); }, row);
        retryBox->setObjectName(QStringLiteral("retry"));
        retryBox->setCursor(Qt::PointingHandCursor);
        line->addWidget(retryBox);
        break;
    }
    case State::saved:
        line->addWidget(icon(KitIcons::checkCircle, KitColors::purple));
        line->addWidget(new StyledLabel(translate(QStringLiteral("changes_saved")),
                                        KitText::style(KitColors::purple, 14, 300), row));
        break;
    }
    line->addStretch(1);
    _layout->addWidget(row);
}

// --- ClimateTargetsContent ---

ClimateTargetsContent::ClimateTargetsContent(ClimatePageController &controller, QString zoneId,
                                             AutomationZoneIndicatorType type, AutomationZoneIndicatorModel indicator,
                                             bool isPage, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _zoneId(std::move(zoneId))
    , _type(type)
    , _indicator(std::move(indicator))
    , _isPage(isPage)
    , _description(new StyledLabel(QString(), KitText::style(KitColors::black, 16, 300), this))
    , _planSlot(new QVBoxLayout)
    , _increase(new ClimateNumberField(ClimateFormat::unit(type), std::nullopt, 100))
    , _decrease(new ClimateNumberField(ClimateFormat::unit(type), std::nullopt, 100))
    , _status(new ClimateRateSaveStatus(controller, _zoneId, type))
    , _deferred(this, [this] { _rebuildPlan(); })
{
    // The status widget above was given the member _zoneId and not the parameter, whose value had
    // already been moved into the member.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *title = new StyledLabel(translate(QStringLiteral("change_plan")) + u' ' + ClimateFormat::indicatorTitle(type),
                                  KitText::style(KitColors::black, 24, 400), this);
    title->setWordWrap(true);
    column->addWidget(title);
    _description->setWordWrap(true);
    column->addWidget(_description);
    _planSlot->setContentsMargins(0, 0, 0, 0);
    _planSlot->setSpacing(12);
    // Only the place of the plan is fixed here. _rebuildPlan fills it, and refills it after each
    // render, without touching the title or the rate fields, so typing is not interrupted.
    column->addLayout(_planSlot);

    auto *speed = new StyledLabel(speedTitle(type, isPage), KitText::style(KitColors::black, isPage ? 16 : 18, 400), this);
    speed->setWordWrap(true);
    auto *speedRow = new QHBoxLayout;
    speedRow->setSpacing(6);
    speedRow->addWidget(speed);
    speedRow->addWidget(new ClimateHintButton(
        [this] {
            // The hint asks for the long title even on the page, where the heading itself uses the
            // short temperature form.
            _controller.showClimateHint(speedTitle(_type, false),
                                        translate(QStringLiteral("climate_change_speed_hint_description")));
        },
        this));
    speedRow->addStretch(1);
    column->addLayout(speedRow);

    // The stored rates are put in before the signals are connected and before the first signature
    // is taken, so opening the view does not count as an edit.
    _increase->setText(formatRate(_indicator.increaseRate));
    _decrease->setText(formatRate(_indicator.decreaseRate));
    auto *rates = new QHBoxLayout;
    rates->setSpacing(16);
    rates->addWidget(rateField(QStringLiteral("↑"), QStringLiteral("increase"), _increase));
    rates->addWidget(rateField(QStringLiteral("↓"), QStringLiteral("decrease"), _decrease));
    // The page puts the status below the fields, while the dialog puts it beside them, where the
    // stretch factor gives it the remaining width.
    if (isPage) {
        rates->addStretch(1);
        column->addLayout(rates);
        _status->setParent(this);
        column->addWidget(_status);
    } else {
        auto *statusColumn = new QVBoxLayout;
        statusColumn->addSpacing(36);
        _status->setParent(this);
        statusColumn->addWidget(_status);
        statusColumn->addStretch(1);
        rates->addLayout(statusColumn, 1);
        column->addLayout(rates);
    }
    column->addStretch(1);

    _lastSignature = _signature();
    // Editing and submitting both lead to the autosave check. A submit that follows an edit with
    // the same text finds its signature already stored and sends nothing. Text shown from the
    // model only renews the stored signature, so it is never taken for user input.
    for (ClimateNumberField *field : {_increase, _decrease}) {
        connect(field, &ClimateNumberField::edited, this, [this] { _scheduleRatesAutosave(); });
        connect(field, &ClimateNumberField::submitted, this, [this] { _scheduleRatesAutosave(); });
        connect(field, &ClimateNumberField::modelTextShown, this, [this] { _lastSignature = _signature(); });
    }
    // The first render needs the fields, the plan slot and the starting signature, so the effect
    // comes after all of them.
    _effect = std::make_unique<Effect>(this, [this] { _render(); });
}

// The fields are child widgets, destroyed by the QWidget destructor after the members of this
// class are gone. Without the disconnects, a signal sent on their way out would run a handler on
// members that no longer exist.
ClimateTargetsContent::~ClimateTargetsContent()
{
    // A field's editing ends as the dialog goes: that passes nothing on.
    _increase->disconnect(this);
    _decrease->disconnect(this);
}

void ClimateTargetsContent::mousePressEvent(QMouseEvent *event)
{
    // A tap that no control takes ends the editing of a field; the dialog stays.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The base handler leaves the press unaccepted, so it still travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

QString ClimateTargetsContent::formatRate(double rate)
{
    // A zero rate is no rate: the field stays empty.
    return rate == 0 ? QString() : ClimateFormat::fieldValue(rate);
}

QString ClimateTargetsContent::_signature() const
{
    // Trimming makes added spaces at the ends count as no change. The separator keeps pairs apart
    // that would otherwise join to the same text: "1" and "23" give "1|23", "12" and "3" give
    // "12|3".
    return _increase->text().trimmed() + u'|' + _decrease->text().trimmed();
}

void ClimateTargetsContent::_scheduleRatesAutosave()
{
    // While _render writes model texts into the fields, their signals must not come back as edits.
    if (_isSyncing || _signature() == _lastSignature)
        return;
    // The rates go out only as a pair. With 2 and 0 nothing is sent and the signature is left
    // alone, so changing the 0 to 3 later makes "2|3" differ from the stored one and sends both.
    const std::optional<double> increase = ClimateFormat::parseField(_increase->text());
    const std::optional<double> decrease = ClimateFormat::parseField(_decrease->text());
    if (!increase || !decrease || *increase == 0 || *decrease == 0)
        return;
    // Stored before the call, so a render or a further signal set off by the controller already
    // finds this pair recorded.
    _lastSignature = _signature();
    _controller.scheduleRateAutosave(_zoneId, _type, *increase, *decrease);
}

void ClimateTargetsContent::_render()
{
    const std::optional<AutomationZoneIndicatorModel> current = _controller.findIndicator(_type, _zoneId);
    const bool saving = _controller.isRateSaving(_zoneId, _type);
    // If the controller no longer finds the indicator, the last known copy stays on show instead
    // of an empty plan.
    const AutomationZoneIndicatorModel model = current.value_or(_indicator);
    // The whole indicator is compared, plan included. A render caused only by a change of the
    // saving flag therefore leaves the field texts alone.
    if (model.toJson() != _indicator.toJson()) {
        _isSyncing = true;
        for (auto [field, rate] : {std::pair{_increase, model.increaseRate}, std::pair{_decrease, model.decreaseRate}})
            field->showModelText(formatRate(rate));
        // Taken while _isSyncing still holds, so once edits count again the baseline matches what
        // the fields show.
        _lastSignature = _signature();
        _isSyncing = false;
    }
    _indicator = model;
    // _rebuildPlan runs later and works from _indicator and _isSaving alone, so both are set
    // before it is scheduled.
    _isSaving = saving;
    _deferred.schedule();
}

void ClimateTargetsContent::_rebuildPlan()
{
    KitLayout::clear(_planSlot);
    // This is the full length of the plan, not the number of cards shown, which stops at 6.
    const qsizetype entries = _indicator.targetSchedule.size();
    QString description = translate(QStringLiteral("change_plan_description"));
    // The extra sentence is for a dialog whose plan has entries but fewer than the six the list
    // can show: 3 entries get it, 0 or 6 do not.
    if (!_isPage && entries >= 1 && entries <= 5)
        description += translate(QStringLiteral("climate_upcoming_targets_description"));
    _description->setText(description);
    // The widgets behind these pointers were in the slot just cleared. They are reset because
    // targetsList() and showsNoTargetWarning() read them, and null means not shown.
    _warning = nullptr;
    _list = nullptr;
    // With entries there is a list and no warning. For an empty plan the dialog shows either
    // placeholders while saving or the warning, never both. The page always gets a list, which has
    // no cards for an empty plan at rest, and shows the warning even next to placeholders.
    if (_isPage || _isSaving || entries > 0) {
        _list = new ClimateTargetsList(_type, _indicator, _isSaving, _isPage, this);
        _planSlot->addWidget(_list);
    }
    if (entries == 0 && (_isPage || !_isSaving)) {
        _warning = new ClimateWarning(translate(QStringLiteral("no_climate_targets_warning")), true, this);
        _planSlot->addWidget(_warning);
    }
}

QString ClimateTargetsContent::descriptionText() const
{
    return _description->text();
}

bool ClimateTargetsContent::showsNoTargetWarning() const
{
    return _warning != nullptr;
}

// --- opening ---

namespace ClimateTargetsDialog {

void open(ClimatePageController &controller, const QString &zoneId, AutomationZoneIndicatorType type,
          const AutomationZoneIndicatorModel &indicator, bool isPage)
{
    // Both forms depend on the navigator: without one, the dialog does not open either.
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // The builders below capture this pointer, as capturing the reference by value would copy the
    // controller. The controller must outlive the opened view. The zone id, type and indicator are
    // captured as copies, so a builder does not depend on the caller's arguments.
    ClimatePageController *owner = &controller;
    if (isPage) {
        navigator->toPage({.name = QStringLiteral("/climateTargetsPage"),
                           .page = [owner, zoneId, type, indicator]() -> QWidget * {
                               auto *page = new QWidget;
                               page->setAutoFillBackground(true);
                               QPalette palette = page->palette();
                               palette.setColor(QPalette::Window, KitColors::page);
                               page->setPalette(palette);
                               auto *column = new QVBoxLayout(page);
                               column->setContentsMargins(0, 0, 0, 0);
                               column->addWidget(new CustomAppBar);
                               auto *scroll = new QScrollArea(page);
                               scroll->setFrameShape(QFrame::NoFrame);
                               scroll->setWidgetResizable(true);
                               auto *body = new QWidget;
                               auto *bodyColumn = new QVBoxLayout(body);
                               // The padding applies to the sides and the bottom; the top stays at
                               // 0 because the content follows the app bar directly.
                               const int side = int(ScreenPadding::getInnerPageScreenPadding());
                               bodyColumn->setContentsMargins(side, 0, side, side);
                               bodyColumn->addWidget(new ClimateTargetsContent(*owner, zoneId, type, indicator, true));
                               scroll->setWidget(body);
                               column->addWidget(scroll, 1);
                               return page;
                           }});
        return;
    }
    // A tap outside the box takes the keyboard focus away (the field ends its editing) and
    // closes the dialog; a tap inside only takes the focus (ClimateTargetsContent).
    OverlayEntry *entry = showKitDialog([owner, zoneId, type, indicator]() -> DialogFrame * {
        auto *frame = new DialogFrame({.width = 900, .closeGap = 12, .fillsHeight = false});
        frame->card()->setRadius(20);
        frame->card()->body()->setContentsMargins(24, 24, 24, 24);
        frame->card()->body()->addWidget(new ClimateTargetsContent(*owner, zoneId, type, indicator, false));
        return frame;
    });
    // The entry can be null, and it is also the context of the connection, which ends with it.
    // Unlike the press handler of the content, this one clears the focus wherever it is.
    if (entry)
        QObject::connect(entry, &OverlayEntry::barrierTapped, entry, [] {
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
        });
}

} // namespace ClimateTargetsDialog
