/*
 * Shows the indicators as rows that can be switched and dragged into a new order, inside a scroll
 * area that moves along with a drag. Changes of the controller's order or disabled list trigger an
 * effect, which schedules a deferred rebuild that updates the keyed rows. In the other direction,
 * a row's switch calls the controller directly, while its handle reports to the list, which turns
 * the drop point into an index and asks the controller for the move. The page listens to the
 * list's drag signals to start and stop the edge scrolling.
 */
#include "inner_page/indicators_settings_page/views/indicators_settings_list.h"

#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/indicators_settings_page/application/indicators_settings_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_pages.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The handle a row is dragged by; it reports the drag to its list under its indicator's code,
// so a row that moved since it was made still drops from where it stands now. On a wide window
// a press starts the drag at once; on a narrow one the press must be held first, so a finger
// that only scrolls the page past the handle moves nothing.
class DragHandle : public QWidget {
public:
    DragHandle(IndicatorsSettingsList *list, QString code, QWidget *parent)
        : QWidget(parent)
        , _list(list)
        , _code(std::move(code))
    {
        setObjectName(QStringLiteral("dragHandle"));
        setFixedSize(24, 24);
        setCursor(Qt::OpenHandCursor);
    }

    bool isDragging() const { return _dragging; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::inactive);
        painter.drawRoundedRect(rect(), 4, 4);
        // Three short bars: the grip.
        painter.setPen(QPen(KitColors::secondaryText, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The bars run from 7 to 17 across and lie at 8, 12 and 16 down, so the grip is centred on
        // 12, 12 in the 24 pixel square.
        for (const double y : {8.0, 12.0, 16.0})
            painter.drawLine(QPointF(7, y), QPointF(17, y));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from passing on to the parent widgets.
        event->accept();
        // The width of the window as it is at the press, not when the row was made.
        if (CustomSizeSelection::isMoreThen550(this)) {
            _startDrag();
            return;
        }
        // Kept in global coordinates, so the distance stays right even if the handle itself moves
        // under the pointer.
        _pressedAt = event->globalPosition().toPoint();
        _holdTimer = Clock::instance().startSingleShot(IndicatorsSettingsList::longPressTime, [this] {
            // An empty timer means that no hold is pending, which also ends the wander check in
            // mouseMoveEvent.
            _holdTimer.reset();
            _startDrag();
        });
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        // The distance is the sum of both axes: 10 across and 8 down is 18 and still holds, 10 and
        // 9 is 19 and cancels.
        if (_holdTimer && (at - _pressedAt).manhattanLength() > IndicatorsSettingsList::longPressSlop)
            _holdTimer.reset(); // moved away before the hold ended: no drag
        if (_dragging && _list)
            _list->dragMovedTo(at);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go before the hold time is over cancels the pending drag, so a short tap on a
        // narrow window does nothing.
        _holdTimer.reset();
        if (!_dragging)
            return;
        // The handle is back at rest before the list hears of the drop, which may set off a
        // reorder.
        _dragging = false;
        setCursor(Qt::OpenHandCursor);
        if (_list)
            _list->dragEndedAt(_code, event->globalPosition().toPoint());
    }

private:
    void _startDrag()
    {
        _dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }

    QPointer<IndicatorsSettingsList> _list;
    QString _code;
    bool _dragging = false;
    QPoint _pressedAt;
    // Set only while a press on a narrow window is being held.
    std::unique_ptr<ClockTimer> _holdTimer;
};

// One indicator: the handle, its name with the unit, its switch, and the line under it that
// stands only between rows. Kept while the indicator is listed; a switch state that changed
// elsewhere (a failed write undone) is set on the kept switch.
class MarkRow : public QWidget {
public:
    MarkRow(IndicatorsSettingsList *list, IndicatorsSettingsPageController &controller, const QString &code, bool on)
        : QWidget(list)
    {
        setObjectName(QStringLiteral("markRow_") + code);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 16, 0, 16);
        line->setSpacing(10);
        line->addWidget(new DragHandle(list, code, this));
        QString title = IndicatorHelper::getTitle(code);
        const QString unit = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
        if (!unit.isEmpty())
            title += u' ' + unit;
        auto *label = new StyledLabel(title, KitText::style(KitColors::black, 16, 300), this);
        label->setWordWrap(true);
        // Room for two lines of text plus 2 pixels; a line height of 20 gives 42.
        label->setMaximumHeight(int(2 * KitText::lineHeight(label->textStyle())) + 2);
        line->addWidget(label, 1);
        // The switch's callback holds the controller through a guarded pointer, so a tap after the
        // controller is gone does nothing.
        const QPointer<IndicatorsSettingsPageController> owner(&controller);
        _toggle = new CustomSwitch(on, [owner, code](bool isOn) {
            if (owner)
                owner->onSwitchChanged(code, isOn);
        });
        _toggle->setObjectName(QStringLiteral("markSwitch"));
        line->addWidget(_toggle);
        // The switch was made without a parent; adding the line to the row's column layout is what
        // makes it a child of the row.
        column->addLayout(line);
        _divider = new CustomDivider(0, 1, KitColors::border, this);
        column->addWidget(_divider);
    }

    void setOn(bool on)
    {
        // A switch that already stands right is left alone, so a change to another indicator
        // causes no repaint here.
        if (_toggle->isChecked() == on)
            return;
        const QSignalBlocker quiet(_toggle); // shown, not a new choice to store
        _toggle->setChecked(on);
        _toggle->update();
    }
    void setDividerShown(bool shown) { _divider->setVisible(shown); }

private:
    CustomSwitch *_toggle;
    CustomDivider *_divider;
};

} // namespace

// --- EdgeAutoScroller ---

EdgeAutoScroller::EdgeAutoScroller(QScrollArea *area)
    : _area(area)
{
}

// Defined here because the header only forward-declares ClockTimer, and the unique pointer needs
// the full type to delete it.
EdgeAutoScroller::~EdgeAutoScroller() = default;

void EdgeAutoScroller::start(QPoint position)
{
    // Called for each move of a drag, so the previous timer is replaced; two running at once would
    // double the speed.
    stop();
    _position = position;
    // 12 pixels every 16 ms is about 750 pixels a second.
    _timer = Clock::instance().startRepeating(std::chrono::milliseconds(16), [this] { _tick(); });
}

void EdgeAutoScroller::stop()
{
    // There may be no timer, as when a drag ends without having moved, so stopping twice is
    // harmless.
    if (_timer)
        _timer->stop();
    _timer.reset();
}

void EdgeAutoScroller::_tick()
{
    if (!_area)
        return;
    // In an area 600 high, y below 100 scrolls up and y above 500 scrolls down; a pointer beyond
    // the edge counts too. The last step is cut to the bar's range: from offset 5, with a minimum
    // of 0, it goes to 0 and not to −7.
    QScrollBar *bar = _area->verticalScrollBar();
    const int offset = bar->value();
    if (_position.y() < edgeBand && offset > bar->minimum())
        bar->setValue(std::max(bar->minimum(), offset - step));
    else if (_position.y() > _area->height() - edgeBand && offset < bar->maximum())
        bar->setValue(std::min(bar->maximum(), offset + step));
}

// --- IndicatorsSettingsList ---

IndicatorsSettingsList::IndicatorsSettingsList(IndicatorsSettingsPageController &controller, int sidePadding, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    _column->setSpacing(0);
    // The indicator's code is its own key, so a row follows its indicator through a move. The
    // placed hook shows the divider on every row but the last: with three rows, on indexes 0 and
    // 1.
    _rows = std::make_unique<KeyedRows<QString>>(_column, KeyedRows<QString>::Hooks{
        .keyOf = [](const QString &code) { return code; },
        .make = [this](const QString &code) -> QWidget * {
            return new MarkRow(this, _controller, code, !_controller.disabledMarks.value().contains(code));
        },
        .update = [this](QWidget *row, const QString &code) {
            static_cast<MarkRow *>(row)->setOn(!_controller.disabledMarks.value().contains(code));
        },
        .placed = [](QWidget *row, int index, int count) {
            static_cast<MarkRow *>(row)->setDividerShown(index + 1 < count);
        },
    });
    // A turn later: a switch's own tap changes the states it is told about.
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { _show(); });
    // The two reads only make the effect depend on both properties; the values are read afresh
    // when the rebuild runs. The effect comes last because its callback uses the rebuild made
    // above.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.marks.value();
        (void)_controller.disabledMarks.value();
        _rebuild->schedule();
    });
}

// Members are destroyed in reverse order, so the effect goes before the rebuild it schedules, and
// the rebuild before the rows.
IndicatorsSettingsList::~IndicatorsSettingsList() = default;

void IndicatorsSettingsList::_show()
{
    _rows->apply(_controller.marks.value());
}

QList<QWidget *> IndicatorsSettingsList::rows() const
{
    const std::vector<QWidget *> shown = _rows->rows();
    return QList<QWidget *>(shown.begin(), shown.end());
}

int IndicatorsSettingsList::dropIndexAt(int y) const
{
    // With row middles at 29, 89 and 149, a drop at y 100 gives 2. Above the first middle it gives
    // 0, below the last one the row count, so the result may lie one past the last row.
    int index = 0;
    for (const QWidget *row : _rows->rows())
        if (row->geometry().center().y() < y)
            ++index;
    return index;
}

void IndicatorsSettingsList::dragMovedTo(QPoint globalPosition)
{
    // Only passed on: the list does not know the scroll area it sits in, so the page converts the
    // position.
    emit dragMoved(globalPosition);
}

void IndicatorsSettingsList::dragEndedAt(const QString &code, QPoint globalPosition)
{
    // Sent before the early return, so the scrolling stops even when the drop moves nothing.
    emit dragEnded();
    // Where the row stands now: a move or a change since the drag began may have shifted it.
    const int row = int(_controller.marks.value().indexOf(code));
    // The indicator is no longer listed, so there is nothing to move.
    if (row < 0)
        return;
    // Converted at the drop, so any scrolling during the drag is already included.
    const int target = dropIndexAt(mapFromGlobal(globalPosition).y());
    // Both slots around the row mean its present place: for row 1, a target of 1 or 2 would leave
    // the order as it is, so no positions are written.
    if (target != row && target != row + 1)
        launch(_controller.reorderMarks(row, target), QStringLiteral("moving an indicator"));
}

// --- IndicatorsSettingsPage ---

IndicatorsSettingsPage::IndicatorsSettingsPage(IndicatorsSettingsPageController &controller, QWidget *parent)
    : IndicatorsSettingsPage(controller, true, parent)
{
}

IndicatorsSettingsPage::IndicatorsSettingsPage(IndicatorsSettingsPageController &controller, bool framed, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *content = nullptr;
    // Made without a parent; in the unframed form, adding it to the outer layout below gives it to
    // this page.
    _scroll = pageScrollArea(nullptr, &content);
    content->setContentsMargins(0, framed ? 18 : 0, 0, 24);
    content->setSpacing(0);
    QWidget *body = _scroll->widget();
    // The same side padding goes to the title and the list, so their edges line up.
    const int padding = framed ? int(ScreenPadding::getInnerPageScreenPadding(this)) : 0;
    if (framed) {
        auto *title = new StyledLabel(translate(QStringLiteral("indicators_settings")) + QStringLiteral(". ")
                                          + controller.growingArea().name.value_or(QString()),
                                      TextStyleSelector::getHeaderInnerPageStyle(this), body);
        title->setWordWrap(true);
        title->setContentsMargins(padding, 0, padding, 0);
        content->addWidget(title);
        content->addSpacing(8);
    }
    _list = new IndicatorsSettingsList(controller, padding, body);
    content->addWidget(_list);
    // Takes up the spare height, so a short list stays at the top.
    content->addStretch(1);
    // Must exist before a drag signal arrives, since both handlers below use it unchecked.
    _scroller = std::make_unique<EdgeAutoScroller>(_scroll);
    // The scroller compares the position with the visible area's height, so the point is mapped to
    // the scroll area and not to its longer content.
    connect(_list, &IndicatorsSettingsList::dragMoved, this,
            [this](QPoint global) { _scroller->start(_scroll->mapFromGlobal(global)); });
    connect(_list, &IndicatorsSettingsList::dragEnded, this, [this] { _scroller->stop(); });

    // The framed form leaves placing the scroll area to frameSettingsPage; returning here keeps a
    // second layout from being set on the page.
    if (framed) {
        frameSettingsPage(this, _scroll);
        return;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
}

IndicatorsSettingsPage::~IndicatorsSettingsPage() = default;
