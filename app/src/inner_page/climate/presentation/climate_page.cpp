/*
 * Builds the climate tab's widgets and keeps them in step with the controller's state. The first
 * show looks up the controllers and builds the frame, and crossing a width mode builds the frame
 * again. Two effects read the properties the screen depends on and only schedule deferred work,
 * one pass for the consultation and failure slots and one for the cards. The card pass lists the
 * wanted inputs with their keys, updates the cards in place when the keys are unchanged and builds
 * them anew otherwise. Edits go from the card callbacks to the controller, by zone id and type.
 */
#include "inner_page/climate/presentation/climate_page.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order here is the order of the groups on the page. Each type yields at least one card, so
// the list of wanted cards is never empty, and _rebuildContent relies on that.
constexpr AutomationZoneIndicatorType climateGroups[] = {AutomationZoneIndicatorType::airTemperature,
                                                         AutomationZoneIndicatorType::airHumidity,
                                                         AutomationZoneIndicatorType::co2Concentration};

// Grey blocks shaped like an indicator card, for the loading state.
class ClimateSkeletonBlocks : public QWidget {
public:
    explicit ClimateSkeletonBlocks(bool compact)
        : _compact(compact)
    {
        // The height has to hold the lowest block painted below: in compact form that block ends
        // at 186 + 34 = 220 of 250, in the wide form at 118 + 24 = 142 of 150.
        setFixedHeight(compact ? 250 : 150);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::inactive);
        const auto block = [&](qreal x, qreal y, qreal w, qreal h) { painter.drawRoundedRect(QRectF(x, y, w, h), 4, 4); };
        if (_compact) {
            block(0, 0, 140, 18);
            block(0, 30, width() * 0.8, 12);
            block(0, 48, width() * 0.6, 12);
            block(0, 72, 120, 30);
            block(0, 116, 44, 24);
            block(56, 120, 160, 14);
            block(0, 160, 110, 14);
            block(0, 186, 110, 34);
            block(122, 186, 110, 34);
            return;
        }
        block(0, 0, 112, 18);
        block(0, 30, 230, 12);
        block(0, 48, 112, 12);
        block(0, 76, 120, 24);
        block(0, 118, 138, 24);
        // The right-hand blocks start at 55% of the width, but no further than 314: a width of 500
        // gives 275, and from about 571 on the position stays at 314.
        const qreal right = std::min(width() * 0.55, 314.0);
        block(right, 0, 140, 18);
        block(right, 34, 56, 34);
        block(right, 84, 56, 34);
    }

private:
    bool _compact;
};

// The space above and below the line lies inside the box, so a divider brings its own gap and the
// layout it goes into can keep a spacing of 0.
QWidget *groupDivider(bool narrow)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    const int gap = narrow ? 24 : 40;
    column->setContentsMargins(0, gap, 0, gap);
    column->addWidget(new CustomDivider(0, 1, KitColors::border));
    return box;
}

// Tells one card from another when a pass is compared with the last one. A placeholder has an
// empty zone id, so its key differs from that of any card with a zone id and the arrival of a
// first zone counts as a change.
QString cardKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    return zoneId + u'/' + enumWire(type);
}

} // namespace

// --- ClimateConsultationCard ---

ClimateConsultationCard::ClimateConsultationCard(ClimatePageController &controller, bool isCompact, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // The layout is chosen once, here. The page passes isCompact for both its narrow and its
    // wideCompact mode, and makes a new card when it builds its frame for another mode.
    const bool narrow = isCompact || !CustomSizeSelection::isMoreThen550(this);
    auto *text = new StyledLabel(translate(QStringLiteral("climate_not_managed_description")),
                                 KitText::style(KitColors::black, 16, 300), this);
    text->setWordWrap(true);
    auto *button = new DonePurpleButton(ButtonOptions{.onPressed = [this] { requestConsultation(); },
                                                      .label = translate(QStringLiteral("request_consultation"))},
                                        this);
    button->setObjectName(QStringLiteral("requestConsultation"));
    button->setContentPadding(20, 10);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const int side = narrow ? 16 : 20;
    if (narrow) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(side, 16, side, 16);
        column->setSpacing(12);
        column->addWidget(text);
        column->addWidget(button, 0, Qt::AlignLeft);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(side, 16, side, 16);
        row->setSpacing(CustomSizeSelection::getWidth(this) >= 1440 ? 150 : 40);
        row->addWidget(text, 1);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The button's loading state follows the controller, so it also covers a request this card did
    // not start. As a member, the effect is destroyed before the QWidget base deletes the button
    // it captures.
    _effect = std::make_unique<Effect>(this, [this, button] {
        button->setLoading(_controller.isConsultationRequestInProgress.value());
    });
}

ClimateConsultationCard::~ClimateConsultationCard() = default;

// Starts the coroutine without waiting for it. No check for a running request is needed here, as
// the controller ignores a second one.
void ClimateConsultationCard::requestConsultation()
{
    launch(_controller.requestConsultation(), QStringLiteral("climate consultation request"));
}

void ClimateConsultationCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// --- ClimatePage ---

ClimatePage::ClimatePage(QWidget *parent)
    : QWidget(parent)
    , _deferred(this, [this] { _rebuildContent(); })
    , _slotsDeferred(this, [this] { _renderSlots(); })
{
    // Only the background and an empty column are made here. The controllers and the frame wait
    // for the first showEvent, and until then _controller is null.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

ClimatePage::~ClimatePage() = default;

void ClimatePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // _controller doubles as the mark that the frame exists: later shows keep the widgets, and
    // with them what is typed and where the page is scrolled.
    if (_controller)
        return;
    ControllerRegistry &registry = ControllerRegistry::instance();
    // This controller is only looked up, not made, so it must be registered before the page is
    // first shown: the frame reads the area name and the control units through it.
    _inner = registry.find<InnerGrowingAreaPageController>();
    _controller = ClimatePageController::findOrRegister(registry);
    _buildFrame();
}

ClimatePage::Mode ClimatePage::_modeForWidth() const
{
    // The narrow case has to be ruled out first, because the test below would take small widths as
    // wideCompact too. A width of 700 is still wideCompact, 701 is wide.
    if (!CustomSizeSelection::isMoreThen550(this))
        return Mode::narrow;
    return CustomSizeSelection::getWidth(this) <= 700 ? Mode::wideCompact : Mode::wide;
}

void ClimatePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Within one mode the layouts stretch by themselves. Going from 600 to 690 builds nothing,
    // from 690 to 710 builds the whole frame again. Before the first show there is no frame to
    // replace.
    if (_controller && _modeForWidth() != _mode)
        _buildFrame();
}

void ClimatePage::mousePressEvent(QMouseEvent *event)
{
    // A tap that no control takes ends the editing of a field.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

bool ClimatePage::showsLoadFailure() const
{
    // The pointer is null whenever no notice exists, which _renderSlots keeps true. isHidden asks
    // for the notice's own state, not whether the page around it is on the screen.
    return _failure && !_failure->isHidden();
}

bool ClimatePage::showsConsultationCard() const
{
    return _consultation && !_consultation->isHidden();
}

void ClimatePage::_buildFrame()
{
    _mode = _modeForWidth();
    const bool narrow = _mode == Mode::narrow;
    // The effects go first, so that none of them runs against widgets of the old frame; the title
    // effect, for one, captures the old label. Emptying the key lists then forces the next card
    // pass to build, since its own lists always hold at least one key.
    _contentEffect.reset();
    _slotEffect.reset();
    _titleEffect.reset();
    _cards.clear();
    _cardKeys.clear();
    _airCards.clear();
    _airKeys.clear();
    if (_scroll) {
        // deleteLater removes the old area only once control is back in the event loop. Hiding it
        // now keeps it from sharing the layout with the new one until then.
        _scroll->hide();
        _scroll->deleteLater();
    }
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout()->addWidget(_scroll);

    auto *body = new QWidget;
    body->setAutoFillBackground(true);
    body->setPalette(palette());
    auto *column = new QVBoxLayout(body);
    const int side = int(ScreenPadding::getInnerPageScreenPadding(this));
    // The narrow app bar runs from edge to edge, so there the side margins move from the body to
    // the padded column below the bar. With a side of 16, narrow gives the body only a bottom
    // margin of 16 and the padded column 16 left and right; the wide modes give the body 16 all
    // round.
    column->setContentsMargins(narrow ? 0 : side, narrow ? 0 : side, narrow ? 0 : side, side);
    column->setSpacing(0);

    auto *padded = new QWidget(body);
    auto *paddedColumn = new QVBoxLayout(padded);
    paddedColumn->setContentsMargins(narrow ? side : 0, 0, narrow ? side : 0, 0);
    paddedColumn->setSpacing(0);
    if (narrow) {
        column->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, body));
        auto *header = new QWidget(padded);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto *title = new StyledLabel(QString(), TextStyleSelector::getHeaderInnerPageStyle(this), header);
        title->setObjectName(QStringLiteral("climateTitle"));
        // The name follows the open growing area; only the text changes.
        _titleEffect = std::make_unique<Effect>(title, [this, title] {
            title->setText(translate(QStringLiteral("climate")) + QStringLiteral(". ")
                           + _inner->currentGrowingAreaNameOrEmpty());
        });
        title->setMinimumWidth(0);
        // With its width hint ignored and no minimum, a long area name cannot push the switcher
        // button out of the row; the title takes just the width that is left.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(title, 1);
        row->addWidget(new GrowingAreaSwitcherButton(*_inner, header));
        paddedColumn->addWidget(header);
    } else {
        auto *header = new QWidget(padded);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        auto *title = new StyledLabel(translate(QStringLiteral("climate")), TextStyleSelector::getHeaderInnerPageStyle(this),
                                      header);
        title->setObjectName(QStringLiteral("climateTitle"));
        row->addWidget(title);
        row->addWidget(new GrowingAreaPicker(*_inner, 150, 34, QMargins(12, 8, 12, 8), header));
        row->addStretch(1);
        paddedColumn->addWidget(header);
    }
    paddedColumn->addSpacing(24);
    // Three slots in a fixed order let the consultation card, the failure notice and the cards
    // come and go on their own. An empty slot takes no height, as its spacing is 0 and the gaps
    // belong to the widgets put into it.
    _consultationSlot = new QVBoxLayout;
    _consultationSlot->setSpacing(0);
    paddedColumn->addLayout(_consultationSlot);
    _failureSlot = new QVBoxLayout;
    _failureSlot->setSpacing(0);
    paddedColumn->addLayout(_failureSlot);
    _contentSlot = new QVBoxLayout;
    _contentSlot->setSpacing(0);
    paddedColumn->addLayout(_contentSlot);
    paddedColumn->addStretch(1);
    column->addWidget(padded, 1);
    _scroll->setWidget(body);
    // The old widgets went with the old scroll area. _renderSlots takes a non-null pointer as
    // "already shown", so without this reset the new frame would stay without them.
    _consultation = nullptr;
    _failure = nullptr;

    _slotEffect = std::make_unique<Effect>(this, [this] {
        // Read here, built on the next turn: the new widgets' own reads stay theirs.
        (void)_inner->controlUnits().connectedControlUnit.value();
        (void)_controller->loadFailure.value();
        (void)_controller->isLoading.value();
        _slotsDeferred.schedule();
    });
    _contentEffect = std::make_unique<Effect>(this, [this] { _renderContent(); });
}

// Compares what should show with what does and acts only on a difference, so a pass that changes
// nothing leaves the widgets alone. The consultation card shows while no control unit is
// connected.
void ClimatePage::_renderSlots()
{
    const bool attached = _inner->controlUnits().connectedControlUnit.value().has_value();
    // A load in progress hides the notice, so it goes away when a retry starts loading and comes
    // back if loadFailure is still set once loading ends.
    const bool failed = _controller->loadFailure.value().has_value() && !_controller->isLoading.value();
    const bool compact = _mode != Mode::wide;
    if (!attached && !_consultation) {
        auto *card = new ClimateConsultationCard(*_controller, compact);
        // The card paints its background over its whole rectangle, so the gap of 24 below it needs
        // a box around it. Clearing the slot takes the gap away together with the card.
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 24);
        boxColumn->addWidget(card);
        _consultation = box;
        _consultationSlot->addWidget(box);
    } else if (attached && _consultation) {
        KitLayout::clear(_consultationSlot);
        _consultation = nullptr;
    }
    if (failed && !_failure) {
        auto *notice = new QWidget;
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(0, 0, 0, 24);
        row->setSpacing(16);
        row->addWidget(new ClimateWarning(translate(QStringLiteral("climate_zones_load_failed")), true, notice), 1);
        auto *retry = new WhiteButton(ButtonOptions{.onPressed = [this] { _controller->refreshForCurrentGrowingArea(); },
                                                    .label = translate(QStringLiteral("retry"))},
                                      notice);
        retry->setObjectName(QStringLiteral("climateRetry"));
        retry->setFixedHeight(40);
        retry->setMinimumWidth(120);
        row->addWidget(retry, 0, Qt::AlignVCenter);
        _failure = notice;
        _failureSlot->addWidget(notice);
    } else if (!failed && _failure) {
        KitLayout::clear(_failureSlot);
        _failure = nullptr;
    }
}

// Runs inside the content effect and builds nothing itself. Whatever _rebuildContent newly takes
// from the controller has to be read here as well, or a change of it will not refresh the cards.
void ClimatePage::_renderContent()
{
    // Read what the content shows, so that a change of any of it builds again.
    (void)_controller->isLoading.value();
    (void)_controller->zones.value();
    (void)_controller->updatingIndicatorKeys.value();
    (void)_controller->savingAirCirculationKeys.value();
    _deferred.schedule();
}

// Takes one of three ways: skeletons while loading, new inputs for the present cards when the keys
// match, or a full build. The air circulation cards are compared separately, in
// _renderAirCirculation.
void ClimatePage::_rebuildContent()
{
    const bool compact = _mode != Mode::wide;
    const bool narrow = _mode == Mode::narrow;
    if (_controller->isLoading.value()) {
        // The zones are read again (the tab shown again, a retry) while the grower types in a
        // card: skeletons would take the field, its text and its focus. The cards stay as they
        // are, and the loaded zones reach them in place.
        if (_cardHoldsFocus())
            return;
        KitLayout::clear(_contentSlot);
        _cards.clear();
        _cardKeys.clear();
        // The group lives in the slot just cleared. Null makes _renderAirCirculation return early
        // until the next full build makes a new group.
        _airCirculationGroup = nullptr;
        _airCards.clear();
        _airKeys.clear();
        _showsSkeletons = true;
        // Four blocks stand for the three indicator groups and the air circulation, with a divider
        // before each but the first.
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                _contentSlot->addWidget(groupDivider(narrow));
            _contentSlot->addWidget(new SkeletonShimmer(new ClimateSkeletonBlocks(compact), std::chrono::milliseconds(1500)));
        }
        return;
    }
    _showsSkeletons = false;

    // The cards the zones ask for, in order; a type without zones gets one inert card.
    QList<ClimateIndicatorCardInputs> wanted;
    // Runs parallel to wanted: the key at an index belongs to the inputs at the same index. The
    // update in place depends on this, so both must be appended together.
    QStringList keys;
    for (const AutomationZoneIndicatorType type : climateGroups) {
        const QList<AutomationZoneIndicatorEntry> entries = _controller->indicatorsByType(type);
        if (entries.isEmpty()) {
            // It has no zone id, no indicator and no callbacks, so nothing done on this card
            // reaches the controller.
            ClimateIndicatorCardInputs placeholder;
            placeholder.type = type;
            placeholder.isCompact = compact;
            wanted.append(placeholder);
            keys.append(cardKey(QString(), type));
            continue;
        }
        for (const AutomationZoneIndicatorEntry &entry : entries) {
            ClimatePageController *controller = _controller;
            // The callbacks outlive this loop and its entries, so they capture copies of the id
            // and the type and the controller's pointer, not the entry.
            const QString zoneId = entry.zoneId;
            ClimateIndicatorCardInputs inputs{
                .zoneId = zoneId,
                .type = type,
                .isCompact = compact,
                .indicator = entry.indicator,
                .isUpdating = _controller->isIndicatorUpdating(zoneId, type),
                .onTargetDetectionChanged =
                    [controller, zoneId, type](bool on) {
                        // The indicator is looked up when the switch is used, not captured when
                        // the card was built, so the save starts from the targets and rates the
                        // controller holds by then. If the zone has gone meanwhile, nothing is
                        // sent.
                        if (const auto current = controller->findIndicator(type, zoneId))
                            launch(controller->updateIndicatorEntry(*current, on, zoneId),
                                   QStringLiteral("climate detection switch"));
                    },
                .onTargetsChanged =
                    [controller, zoneId, type](std::optional<double> day, std::optional<double> night) {
                        controller->scheduleTargetValuesAutosave(day, night, type, zoneId);
                    },
                .onManualEditingStarted = [controller, zoneId, type] { controller->startManualTargetEditing(type, zoneId); },
            };
            wanted.append(inputs);
            keys.append(cardKey(zoneId, type));
        }
    }

    // Same keys in the same order mean the same cards, and new inputs leave their fields and focus
    // in place. Two zones with only air temperature give four keys, two with zone ids and two
    // placeholders; once one of them gains humidity, a key changes and all cards are built again.
    if (keys == _cardKeys) {
        for (qsizetype i = 0; i < _cards.size(); ++i)
            _cards.at(i)->setInputs(wanted.at(i));
        _renderAirCirculation();
        return;
    }

    KitLayout::clear(_contentSlot);
    _cards.clear();
    _cardKeys = keys;
    // Starting from the first type keeps a divider from standing above the first card. For two
    // temperature cards and one humidity card, the first gets nothing before it, the second a
    // spacing, the third a divider.
    AutomationZoneIndicatorType previous = wanted.first().type;
    for (const ClimateIndicatorCardInputs &inputs : wanted) {
        if (inputs.type != previous)
            _contentSlot->addWidget(groupDivider(narrow));
        else if (!_cards.isEmpty())
            _contentSlot->addSpacing(narrow ? 24 : 32);
        previous = inputs.type;
        auto *card = new ClimateIndicatorPlaceholderCard(*_controller, *_inner, inputs);
        _cards.append(card);
        _contentSlot->addWidget(card);
    }
    _contentSlot->addWidget(groupDivider(narrow));
    // A widget of its own lets the air circulation cards be replaced when their zones change,
    // without touching the indicator cards above.
    _airCirculationGroup = new QWidget;
    _airCirculationGroup->setObjectName(QStringLiteral("airCirculationGroup"));
    auto *airColumn = new QVBoxLayout(_airCirculationGroup);
    airColumn->setContentsMargins(0, 0, 0, 0);
    airColumn->setSpacing(narrow ? 24 : 32);
    _contentSlot->addWidget(_airCirculationGroup);
    _airCards.clear();
    // An empty list never equals the keys worked out in the call below, so the new group is always
    // filled.
    _airKeys.clear();
    _renderAirCirculation();
}

bool ClimatePage::_cardHoldsFocus() const
{
    // Asks the window, which remembers its focus widget even while another window is active, so a
    // half-typed value also survives a reload that happens while the user is elsewhere.
    const QWidget *focused = window()->focusWidget();
    if (!focused)
        return false;
    const auto holds = [focused](const auto &cards) {
        return std::ranges::any_of(cards, [focused](const QWidget *card) { return card && card->isAncestorOf(focused); });
    };
    return holds(_cards) || holds(_airCards);
}

// Called after both an update in place and a full build of the indicator cards, and follows the
// same pattern: list the inputs and keys, then update or replace.
void ClimatePage::_renderAirCirculation()
{
    if (!_airCirculationGroup)
        return;
    const bool compact = _mode != Mode::wide;
    // One card per zone; without zones one card that keeps its edits on the screen.
    QList<ClimateAirCirculationCardInputs> wanted;
    QStringList keys;
    for (const AutomationZoneAirCirculationEntry &entry : _controller->airCirculationEntries()) {
        ClimatePageController *controller = _controller;
        const QString zoneId = entry.zoneId;
        wanted.append(ClimateAirCirculationCardInputs{.zoneId = zoneId,
                       .isCompact = compact,
                       .model = entry.airCirculation,
                       .isSaving = _controller->isAirCirculationSaving(zoneId),
                       .onChanged = [controller, zoneId](const AutomationZoneAirCirculationModel &model) {
                           controller->scheduleAirCirculationAutosave(model, zoneId);
                       }});
        keys.append(zoneId);
    }
    // The placeholder's empty key differs from a real zone id, so the first zone to arrive
    // replaces this card instead of inheriting the edits made on it. Without onChanged those edits
    // are not sent.
    if (wanted.isEmpty()) {
        wanted.append(ClimateAirCirculationCardInputs{.isCompact = compact});
        keys.append(QString());
    }
    if (keys == _airKeys) {
        for (qsizetype i = 0; i < _airCards.size(); ++i)
            _airCards.at(i)->setInputs(wanted.at(i));
        return;
    }
    // The cast holds because _rebuildContent gives the group a QVBoxLayout; another layout type
    // there needs a change here too.
    auto *column = static_cast<QVBoxLayout *>(_airCirculationGroup->layout());
    KitLayout::clear(column);
    _airCards.clear();
    _airKeys = keys;
    for (const ClimateAirCirculationCardInputs &inputs : wanted) {
        auto *card = new ClimateAirCirculationCard(*_controller, inputs, _airCirculationGroup);
        _airCards.append(card);
        column->addWidget(card);
    }
}
