/*
 * Decides what the main menu's scrolling column shows: an unavailable notice, a loading
 * placeholder, or the guides with the growing-area cards below. render() reads the observed values
 * and schedules rebuild(), as does a change of width. rebuild() takes a Frame of the conditions
 * the head was built for; if it still matches, just the cards are replaced, otherwise the head is
 * made anew too. Cards are made on demand by a callback handed to the scroll, so that callback
 * carries copies of all it needs.
 */
#include "main_menu/presentation/views/warmhouse_vertical_list.h"

#include "common/connectivity/network_status_getter.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/containers/text_containers.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/video_guides/main_menu_video_guides_section.h"
#include "main_menu/presentation/views/server_unavailable_state.h"
#include "main_menu/presentation/views/warmhouse_card_scroll.h"
#include "main_menu/presentation/views/warmhouse_cards.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

WarmhouseVerticalList::WarmhouseVerticalList(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _scroll(new WarmhouseCardScroll(this))
    , _deferred(this, [this] { rebuild(); }, &controller)
    , _effect(this, [this] { render(); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->viewport()->setAutoFillBackground(false);
    // Callbacks hold the controller through a QPointer, which turns null when the controller is
    // destroyed, so a late scroll or tap does nothing.
    QPointer<MainMenuController> guard(&controller);
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [guard](int value) {
        if (guard)
            guard->setWarmhouseListScrolled(value > 0);
    });
}

QAbstractScrollArea *WarmhouseVerticalList::scrollArea() const
{
    return _scroll;
}

double WarmhouseVerticalList::listPadding() const
{
    const double padding = ScreenPadding::getScreenPadding(this);
    // Above the wide breakpoint the full screen padding is used; otherwise it is capped, so a
    // padding of 32 becomes 20 and one of 16 stays.
    return CustomSizeSelection::isMoreThen1200(this) ? padding : std::min(padding, 20.0);
}

WarmhouseCardLayout WarmhouseVerticalList::resolvedLayout() const
{
    return WarmhouseCardLayout::of(CustomSizeSelection::getWidth(this)).resolved(width(), listPadding());
}

void WarmhouseVerticalList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout's widths and columns depend on the width alone; a new height is handled by the
    // scroll itself.
    if (event->size().width() != _builtWidth)
        _deferred.schedule();
}

// Runs as the effect's body. Values read just inside rebuild() would not be noted here, so any new
// value that rebuild(), buildHead() or setCards() comes to depend on has to be read here as well.
void WarmhouseVerticalList::render()
{
    // Read every value the list depends on, so a change of any of them builds it again.
    (void)_controller.isServerUnavailable.value();
    (void)_controller.isLoading.value();
    (void)_controller.growingAreas.value();
    (void)_controller.isEmployee.value();
    (void)_controller.isExpert.value();
    (void)NetworkStatusGetter::isOnline().value();
    (void)NetworkStatusGetter::connectionMode().value();
    (void)Translations::instance().locale();
    _deferred.schedule();
}

// Unavailability wins over loading, and loading counts only while there are no areas: a refresh
// with areas already present keeps the cards on screen instead of swapping in the placeholder.
WarmhouseVerticalList::Frame WarmhouseVerticalList::currentFrame() const
{
    State state = State::content;
    if (_controller.isServerUnavailable.value())
        state = State::unavailable;
    else if (_controller.isLoading.value() && _controller.growingAreas.value().isEmpty())
        state = State::loading;
    // These are the things the head depends on. Being online or an employee is left out, because
    // those affect just the add card, which setCards() works out each time.
    return {.state = state,
            .size = size(),
            .windowSize = window()->size(),
            .connectionMode = NetworkStatusGetter::connectionMode().value(),
            .locale = Translations::instance().locale()};
}

void WarmhouseVerticalList::rebuild()
{
    _builtWidth = width();
    // Saved first, because replacing the content shrinks the scroll range and the bar clamps its
    // value to it.
    const int scrolled = _scroll->verticalScrollBar()->value();
    const WarmhouseCardLayout layout = resolvedLayout();
    const double padding = listPadding();
    const Frame frame = currentFrame();
    // The state is part of the frame, so a match also means that the present head was built for
    // content and not for the notice or the placeholder.
    if (frame.state == State::content && _scroll->head() && frame == _builtFrame) {
        // Another company's areas: the guides, the banner and the page around the cards stand.
        setCards(layout, padding);
        _scroll->verticalScrollBar()->setValue(scrolled);
        return;
    }
    _builtFrame = frame;
    QWidget *content = nullptr;
    if (frame.state == State::unavailable) {
        QPointer<MainMenuController> guard(&_controller);
        content = new ServerUnavailableState([guard] {
            if (guard)
                launch(guard->retryMainMenuServerRequest(), QStringLiteral("main menu retry"));
        });
    } else if (frame.state == State::loading) {
        content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // The grid uses the side padding above its first row too, while the single column has a
        // fixed 30.
        column->setContentsMargins(int(padding), layout.isGrid ? int(padding) : 30, int(padding), int(padding));
        column->addWidget(new RadavivuvUkeletonCard(layout, content), 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(1);
    } else {
        content = buildHead(layout, padding);
    }
    // The order matters: old cards go first, then the new head replaces the old one, which the
    // scroll deletes, and new cards come last, when the head they sit under is in place.
    _scroll->clearCards();
    _scroll->setHead(content);
    if (frame.state == State::content)
        setCards(layout, padding);
    // Restored once the full range is back; if the new content is shorter, the bar clamps to its
    // end.
    _scroll->verticalScrollBar()->setValue(scrolled);
}

// Returns a widget without a parent; setHead() takes it over. The side margins are zero because
// the guides section gets the padding itself and the banner's row sets its own.
QWidget *WarmhouseVerticalList::buildHead(const WarmhouseCardLayout &layout, double padding)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int side = int(padding);
    column->setContentsMargins(0, layout.isGrid ? side : 0, 0, 0);
    column->setSpacing(0);
    if (NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline) {
        // The grid already has its top margin from the layout, so the extra space is for the
        // single column alone.
        if (!layout.isGrid)
            column->addSpacing(30);
        auto *banner = new OfflineInfoContainer(translate(QStringLiteral("offline_mode_tasks_notes_and_indicators_hint")));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(side, 0, side, 0);
        row->addWidget(banner);
        column->addLayout(row);
        column->addSpacing(20);
    }
    if (!layout.isGrid)
        column->addSpacing(4);
    column->addWidget(new MainMenuVideoGuidesSection(padding, content));
    column->addSpacing(layout.isGrid ? 32 : 30);
    return content;
}

// Used by both paths of rebuild(). Reads the areas and the right to add afresh, so it fits the
// current values even when the head stays.
void WarmhouseVerticalList::setCards(const WarmhouseCardLayout &layout, double padding)
{
    QPointer<MainMenuController> guard(&_controller);
    const QList<SimpleGrowingAreaModel> areas = _controller.growingAreas.value();
    const bool mayAdd = NetworkStatusGetter::isOnline().value() && !_controller.isEmployee.value()
        && !_controller.isExpert.value();
    int columns = 1;
    if (layout.isGrid) {
        // At least 1, so that a width smaller than the two paddings cannot give a zero or negative
        // size.
        const double available = std::max(1.0, width() - 2 * padding);
        const double cardWidth = layout.cardWidth.value_or(available);
        // n cards need n widths and n - 1 gaps, so one gap is added to the space before dividing.
        // If the gap were 20, a space of 1000 and cards of 300 would give 1020 / 320 = 3.18, so 3
        // columns, which take 940.
        columns = std::max(1, int(std::floor((available + WarmhouseCardLayout::gap) / (cardWidth + WarmhouseCardLayout::gap))));
    }
    // Only the cards in view are made; the scroll asks for each as it comes into reach.
    auto makeCard = [guard, areas, layout, mayAdd](qsizetype index, QWidget *parent) -> QWidget * {
        // One past the last area is the add card. The count below includes this index only when
        // adding is allowed, so otherwise it is never asked for.
        if (index == areas.size())
            return new WarmhouseAddCard(!areas.isEmpty(), layout, [guard] {
                if (guard)
                    launch(guard->addGrowingArea(), QStringLiteral("add growing area"));
            }, parent);
        const SimpleGrowingAreaModel &area = areas.at(index);
        // Copied out so the tap handlers hold the id itself and not a reference into the list.
        const QString id = area.id;
        return new WarmhouseCard(
            id, area.name.value_or(QString()), layout,
            [guard, id] {
                if (guard)
                    launch(guard->goToInnerGrowingAreaPage(id), QStringLiteral("open growing area"));
            },
            [guard, id] {
                if (guard)
                    launch(guard->openTodayTasksForGrowingArea(id), QStringLiteral("open tasks of today"));
            },
            parent);
    };
    // With 5 areas and the right to add, the count is 6 and index 5 is the add card; with no areas
    // and no such right it is 0 and the head fills the view.
    _scroll->setCards({.layout = layout, .columns = columns, .sidePadding = int(padding), .bottomPadding = int(padding)},
                      areas.size() + (mayAdd ? 1 : 0), std::move(makeCard));
}
