/*
 * Chooses and builds what the monitoring tab shows: a blurred mock table with a loader or a
 * pop-up, the settings, an error with a retry button, the stages page or the ready table.
 * MonitoringTableLayout turns the controllers' state into one of these, and a deferred rebuild
 * swaps the page, so several changes need not each build one on the spot. MonitoringReadyLayout
 * stacks the header over a viewport in which it places the grid and its scrollbar by hand, using
 * the geometry functions. Its horizontal scroll bar belongs to the viewport and outlives the grids
 * built over it. The tab also watches presses across the application to end typing and clear
 * focused cells.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_layout.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/registry_blur_overlay.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_photo_dialog.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_mock_table.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_scrollbar.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/settings/monitoring_settings_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>

namespace {

// The light grey panel of the empty state.
class RoundedPanel : public QWidget {
public:
    explicit RoundedPanel(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(KitColors::border);
        painter.setBrush(QColor(0xFFF9F9F9u));
        // Moved in by half a pixel, so the border one pixel wide lies inside the widget instead of
        // being cut at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
};

// The panel's owner is the given parent. With a null parent, the caller has to hand the panel to
// something that takes it over.
QWidget *emptyPopup(std::function<void()> onConfigure, QWidget *parent)
{
    auto *panel = new RoundedPanel(parent);
    panel->setObjectName(QStringLiteral("monitoringEmptyPopup"));
    panel->setFixedWidth(430);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    auto *title = new StyledLabel(translate(QStringLiteral("monitoring_empty_popup_title")),
                                  KitText::style(KitColors::black, 18, 400), panel);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *button = new PurpleButton({.onPressed = std::move(onConfigure),
                                     .label = translate(QStringLiteral("registry_empty_popup_button"))},
                                    panel);
    button->setFixedWidth(190);
    column->addWidget(button, 0, Qt::AlignHCenter);
    return panel;
}

// Runs a step when its widget is resized, before the widget's own handling of it.
class BeforeResize : public QObject {
public:
    // Becomes a child of the owner and goes away with it, but watches nothing until it is
    // installed as an event filter.
    BeforeResize(QObject *owner, std::function<void()> step)
        : QObject(owner)
        , _step(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // When this event arrives the widget already has its new geometry, so the step can read
        // the new width. The event is then passed on for the widget to handle.
        if (event->type() == QEvent::Resize)
            _step();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _step;
};

} // namespace

// --- the ready layout ---

MonitoringReadyLayout::MonitoringReadyLayout(MonitoringTableController &controller,
                                             InnerGrowingAreaPageController &inner, MonitoringResponsiveLayout layout,
                                             QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _layout(layout)
    , _header(new MonitoringHeader(controller, inner, layout, true, this))
    , _viewport(new QWidget(this))
    , _horizontal(new QScrollBar(Qt::Horizontal, _viewport))
    , _scrollbar(nullptr)
{
    // The header takes what its rows need (the dates bar comes a turn later); the grid
    // is placed in what remains.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(_header);
    column->addWidget(_viewport, 1);
    // The viewport is watched instead of this widget, because its height also changes when the
    // header above it grows and the outer size stays the same.
    _viewport->installEventFilter(this);
    _scrollbar = monitoringTableScrollbar(_horizontal, _viewport);
    // Follows the redraw counter and the days. A new counter value calls for a new grid, while
    // changed days need just a new placement, since the width of the content depends on their
    // number.
    _effect = std::make_unique<Effect>(this, [this] {
        const int version = _controller.stageRedrawCounter.value();
        (void)_controller.days.value();
        // Put off to the next turn of the event loop; with this layout as context, the step is
        // dropped if the layout is gone by then. A step queued during construction finds the
        // version already set by the rebuildGrid call below, so it does not build the grid twice.
        QTimer::singleShot(0, this, [this, version] {
            if (version != _gridVersion)
                rebuildGrid();
            placeGrid();
        });
    });
    rebuildGrid();
}

// Defined here, where Effect is a complete type, as deleting it through the smart pointer
// requires.
MonitoringReadyLayout::~MonitoringReadyLayout() = default;

// Replaces the grid, wires its dialog signals and places it. The horizontal scroll bar is passed
// to the new grid unchanged, which is how the position survives.
void MonitoringReadyLayout::rebuildGrid()
{
    // A redraw from scratch discards the grid with its state; the scroll position stays.
    _gridVersion = _controller.stageRedrawCounter.value();
    // The old grid is deleted once control is back in the event loop, so code of its own that is
    // still running can finish. Until then the new grid lies above it as the later child.
    if (_grid)
        _grid->deleteLater();
    _grid = new MonitoringGrid(_controller, _horizontal, _layout, _viewport);
    _grid->setObjectName(u"main-table-desktop-"_qs + QString::number(_gridVersion));
    // The handlers hold a guarded pointer, so a signal that comes after the controller is
    // destroyed does nothing.
    QPointer<MonitoringTableController> controller(&_controller);
    connect(_grid, &MonitoringGrid::openPhotoDialog, this, [controller](const QString &key, const QDate &day) {
        if (controller)
            MonitoringDialogs::openPhotos(*controller, key, day);
    });
    connect(_grid, &MonitoringGrid::openManualDialog, this, [controller](const QString &key, const QDate &day) {
        if (controller)
            launch(MonitoringDialogs::openManualValue(*controller, key, day), QStringLiteral("monitoring manual value"));
    });
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    _grid->show();
    placeGrid();
}

// Measures the table once without trailing space and, if it overflows, again with the padding
// added to the content. With a viewport of 1000, padding 20, titles 400, seven days of 80 and an
// average of 120, the right part is 680 against 580 visible, so it becomes 700 and the last column
// can be scrolled clear of the edge.
MonitoringTableViewportLayout MonitoringReadyLayout::viewportLayout() const
{
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    double content = _controller.days.value().size() * _layout.dayColumnWidth + _layout.averageColumnWidth;
    auto viewport = MonitoringTableViewportLayout::resolve(_viewport->width(), padding, _layout.leftColumnWidth, content);
    if (viewport.needsHorizontalScroll) {
        content += padding;
        viewport = MonitoringTableViewportLayout::resolve(_viewport->width(), padding, _layout.leftColumnWidth, content);
    }
    return viewport;
}

// Run after a new grid, after changed days and at every resize of the viewport, so it has to give
// the same result when repeated. Everything is computed anew from the current sizes; the scroll to
// today guards itself against repeats.
void MonitoringReadyLayout::placeGrid()
{
    // The viewport's filter is installed before the first grid exists, so a resize may come too
    // early.
    if (!_grid)
        return;
    const MonitoringTableViewportLayout viewport = viewportLayout();
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    const int top = 0;
    // The 20 hold the gap of 8 above the scrollbar and its height of 8, with 4 to spare.
    const int scrollbarSpace = viewport.needsHorizontalScroll ? 20 : 0;
    const int gridHeight = std::max(0, _viewport->height() - scrollbarSpace - int(padding / 2));
    // Must match the padding that viewportLayout adds to the content, or the grid and the
    // scrollbar would disagree about the width.
    _grid->setTrailingSpace(viewport.needsHorizontalScroll ? padding : 0);
    _grid->setGeometry(int(viewport.leftPadding), top, int(viewport.width), gridHeight);
    // The header, the pinned title and the body rows, at most the grid's height. With 3 entries
    // this is 40 + 40 + 120 = 200, so the scrollbar sits at 208, right under a short table and not
    // at the bottom of the screen.
    const double tableHeight = std::min<double>(gridHeight, monitoring_geometry::headerHeight
                                                                 + monitoring_geometry::rowHeight
                                                                 + _grid->entries().size() * monitoring_geometry::rowHeight);
    _scrollbar->setWidths(viewport.visibleRightWidth, viewport.rightContentWidth);
    // Spans just the day part, starting right of the title column, which does not scroll.
    _scrollbar->setGeometry(int(viewport.leftPadding + _layout.leftColumnWidth), int(top + tableHeight + 8),
                            int(viewport.visibleRightWidth), 8);
    _scrollbar->setVisible(viewport.needsHorizontalScroll);
    // Today's column in the middle of the visible days, once per week and width.
    const QString page = _controller.page.value() == MonitoringPage::mainTable ? u"MonitoringPage.mainTable"_qs
                                                                                : u"MonitoringPage.stagesTable"_qs;
    // Comes last, after the grid and scrollbar have their new widths, because the offset is
    // limited by the scroll bar's maximum. Further placements for the same page, days and width
    // yield no offset and leave the user's own scrolling alone.
    if (const auto offset = _scrollToToday.next(page, _controller.days.value(), _controller.monitoringToday(),
                                                viewport.visibleRightWidth, _horizontal->maximum()))
        _horizontal->setValue(int(std::lround(*offset)));
}

bool MonitoringReadyLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _viewport && event->type() == QEvent::Resize)
        placeGrid();
    return QWidget::eventFilter(watched, event);
}

// --- the tab ---

MonitoringTableLayout::MonitoringTableLayout(MonitoringTableController &controller,
                                             InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
    // Installed on the application, so the tab sees a press before the pressed control does,
    // whichever child it is. Qt removes the filter when the tab is destroyed.
    qApp->installEventFilter(this);
    _layout = MonitoringResponsiveLayout::resolve(window()->size());
    // Created before the effect, whose function schedules through it.
    _deferred = std::make_unique<DeferredRebuild>(this, [this] { rebuild(); });
    // The state to show is stored at once while the page follows later, so _shown can be ahead of
    // the page still on screen; _built records what was really built. The page value is read here
    // as well, since the ready state shows one of two pages.
    _effect = std::make_unique<Effect>(this, [this] {
        _shown = resolveShown(_inner.isIndicatorsLoading.value(), _controller.uiState.value());
        (void)_controller.page.value();
        _deferred->schedule();
    });
}

MonitoringTableLayout::~MonitoringTableLayout() = default;

// Loading indicators outrank the controller's state: while they load, even a ready table is shown
// as loading.
MonitoringTableLayout::Shown MonitoringTableLayout::resolveShown(bool indicatorsLoading, MonitoringUiState state)
{
    if (indicatorsLoading)
        return Shown::loading;
    switch (state) {
    case MonitoringUiState::loading:
        return Shown::loading;
    case MonitoringUiState::empty:
        return Shown::empty;
    case MonitoringUiState::settings:
        return Shown::settings;
    case MonitoringUiState::ready:
        return Shown::ready;
    case MonitoringUiState::error:
        return Shown::error;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn about a state added later.
    return Shown::loading;
}

// Null while another page is shown, including the stages page, which belongs to the ready state
// too.
MonitoringReadyLayout *MonitoringTableLayout::ready() const
{
    return qobject_cast<MonitoringReadyLayout *>(_current);
}

// Swaps the page in three steps: decide whether the current one can stay, remember what is being
// built, then build and add the new one. The remembered layout must be set before the builders
// run, since they pass it on to the headers and the grid.
void MonitoringTableLayout::rebuild()
{
    const MonitoringResponsiveLayout layout = MonitoringResponsiveLayout::resolve(window()->size());
    const bool sameLayout = layout.leftColumnWidth == _layout.leftColumnWidth
        && layout.averageColumnWidth == _layout.averageColumnWidth
        && layout.headerKeyDateCount == _layout.headerKeyDateCount && layout.compactHeader == _layout.compactHeader;
    // An error or an empty state may have a new message or a new week behind it.
    const MonitoringPage page = _controller.page.value();
    // Only a ready page is kept, and only with the same metrics and the same page value; this
    // preserves its grid and scroll position. The other states are built anew at every call.
    if (_built == _shown && sameLayout && _current && _shown == Shown::ready && _builtPage == page)
        return;
    _layout = layout;
    _built = _shown;
    _builtPage = page;
    if (_current) {
        // A hidden widget takes no room in a box layout, so the new page gets the whole area
        // although the old one is deleted later.
        _current->hide();
        _current->deleteLater();
    }
    switch (_shown) {
    case Shown::loading:
        _current = buildLoading(false);
        break;
    case Shown::empty:
        _current = buildLoading(true);
        break;
    case Shown::settings:
        _current = buildSettings();
        break;
    case Shown::ready:
        // The stages controller is dereferenced below, so its existence is checked first; without
        // it the main table is built instead.
        if (page == MonitoringPage::stagesTable
            && ControllerRegistry::instance().isCreated<AllStagesTableController>()) {
            QPointer<MonitoringTableController> controller(&_controller);
            _current = new AllStagesTablePage(*ControllerRegistry::instance().find<AllStagesTableController>(),
                                              [controller] {
                                                  if (controller)
                                                      controller->backToMonitoring();
                                              },
                                              this);
        } else {
            _current = new MonitoringReadyLayout(_controller, _inner, _layout, this);
        }
        break;
    case Shown::error:
        _current = buildError();
        break;
    }
    _column->addWidget(_current);
    _current->show();
}

// Builds both the loading and the empty state, which differ in the sharp widget on top and in the
// object name. The dates bar and the mock table go into one picture widget, and the overlay
// receives that together with the sharp widget.
QWidget *MonitoringTableLayout::buildLoading(bool withPopup)
{
    auto *page = new QWidget(this);
    page->setObjectName(withPopup ? QStringLiteral("monitoringEmpty") : QStringLiteral("monitoringLoading"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MonitoringHeader(_controller, _inner, _layout, false, page));
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    column->addSpacing(padding >= 24 ? 24 : 16);

    // Blurred and out of reach: the dates bar over the mock table. Only the pop-up (or the
    // loader) over them is sharp.
    auto *picture = new QWidget;
    auto *pictureColumn = new QVBoxLayout(picture);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->setSpacing(12);
    auto *dates = new MonitoringHeaderDatesBar(_controller, _layout, picture);
    auto *datesRow = new QHBoxLayout;
    datesRow->setContentsMargins(int(padding), 0, 0, 0);
    datesRow->addWidget(dates, 0, Qt::AlignLeft);
    datesRow->addStretch(1);
    pictureColumn->addLayout(datesRow);
    // Takes the same padding as the dates row above it, so both start at the same left edge.
    pictureColumn->addWidget(new MonitoringMockTable(monitoring_geometry::mockTableDays(_controller.days.value(),
                                                                                        _controller.monitoringToday()),
                                                     _controller.monitoringToday(), padding, picture),
                             1);
    QWidget *sharp = nullptr;
    if (withPopup) {
        // The button may outlive the controller, so the pointer is tested at the press.
        QPointer<MonitoringTableController> controller(&_controller);
        sharp = emptyPopup(
            [controller] {
                if (controller)
                    controller->openCreateSettings();
            },
            nullptr);
    } else {
        sharp = new ThreeDotsLoadingContainer;
    }
    auto *area = new RegistryBlurOverlay(picture, sharp, page);
    area->setObjectName(QStringLiteral("monitoringBlurredArea"));
    // As wide as the mock table under it, which fills the area between the paddings.
    const auto placeDates = [dates, area, padding] { dates->setFixedWidth(std::max(0, int(area->width() - 2 * padding))); };
    // The overlay shows a picture of the bar, not the bar itself, so a change has to be followed
    // by a refresh to become visible.
    connect(dates, &MonitoringHeaderDatesBar::changed, area, [area] { area->refresh(); });
    // Before the area takes its picture at a new size.
    area->installEventFilter(new BeforeResize(area, placeDates));
    column->addWidget(area, 1);
    return page;
}

QWidget *MonitoringTableLayout::buildError()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("monitoringError"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 0, 24, 0);
    // Together with the equal stretch at the end, this centres the message and the button
    // vertically.
    column->addStretch(1);
    // The failure's own message is the repository's fixed technical text (in Russian); the user reads
    // the translated line instead, in the language of the rest of the screen.
    auto *message = new StyledLabel(translate(QStringLiteral("chart_server_error_body")),
                                    KitText::style(KitColors::black, 16, 300), page);
    message->setObjectName(QStringLiteral("monitoringErrorMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(16);
    QPointer<MonitoringTableController> controller(&_controller);
    // Loads the current section again as a launched task. Nothing is changed on this page
    // directly; a new state reaches the tab through the effect, which schedules the rebuild.
    auto *retry = new WhiteButton({.onPressed =
                                       [controller] {
                                           if (controller)
                                               launch(controller->loadForCurrentSection(),
                                                      QStringLiteral("monitoring retry"));
                                       },
                                   .label = translate(QStringLiteral("retry"))},
                                  page);
    retry->setObjectName(QStringLiteral("monitoringRetry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *MonitoringTableLayout::buildSettings()
{
    return new MonitoringSettingsPage(_controller, _inner, this);
}

// Compares against the metrics of the last build, so resizing within one breakpoint costs nothing
// here. The remembered layout is left for rebuild to update.
void MonitoringTableLayout::resizeEvent(QResizeEvent *)
{
    const MonitoringResponsiveLayout layout = MonitoringResponsiveLayout::resolve(window()->size());
    if (layout.leftColumnWidth != _layout.leftColumnWidth || layout.averageColumnWidth != _layout.averageColumnWidth
        || layout.headerKeyDateCount != _layout.headerKeyDateCount || layout.compactHeader != _layout.compactHeader) {
        // Clearing the record forces a new page even if the window is back at its old size when
        // the deferred rebuild runs.
        _built.reset();
        _deferred->schedule();
    }
}

bool MonitoringTableLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Every press in the tab, before the control under it handles it. (A press that control
    // ignores reaches its parents too; the focus is on the control or a parent by then.)
    // The settings page is left out: ticking a row there keeps a half-typed own parameter in
    // its field, uncommitted.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && _shown != Shown::settings) {
        auto *target = static_cast<QWidget *>(watched);
        // isAncestorOf looks within one window, so presses in a dialog with a window of its own
        // are not counted as presses in the tab.
        if (target == this || isAncestorOf(target))
            leaveFocusFor(target);
    }
    return QWidget::eventFilter(watched, event);
}

// Compares the pressed widget with the focused one to tell typing from leaving. With nothing
// focused, a press counts as leaving and the photo cell is cleared.
void MonitoringTableLayout::leaveFocusFor(QWidget *pressed)
{
    // A press into the field being typed in places its caret and keeps the cell's photo bubble;
    // any other press ends the typing and takes the bubble away.
    QWidget *focused = QApplication::focusWidget();
    // The pressed widget can be an inner child of the field, such as the viewport of a text
    // editor, which is why descendants count as the field too.
    const bool insideTyping = focused && (focused == pressed || focused->isAncestorOf(pressed));
    if (focused && !insideTyping)
        focused->clearFocus();
    if (!insideTyping)
        _controller.clearFocusedPhotoCell();
    // Not tied to the test above: a focused chart cell is cleared by a press inside the field as
    // well.
    _controller.clearFocusedChartCell();
}
