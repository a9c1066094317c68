/*
 * Shows growing areas as a scrolling column of names and reports the id of the one tapped. The
 * owner's _areas function is the source of the list: render() reads it and hands the result to
 * _rows, which matches rows by id. The effect watches the same function and schedules render()
 * through _rebuild.
 */
#include "main_menu/presentation/views/warmhouse_list.h"

#include "common/widgets/item_row.h"
#include "common/widgets/text/clamped_text.h"
#include "main_menu/presentation/main_menu_styles.h"
#include "main_menu/presentation/views/warmhouse_cards.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The row's tap handler keeps its own copies of the callback and the id, so it does not depend on
// the area reference after this returns. An empty callback makes the tap do nothing, and an area
// without a name gets an empty label.
QWidget *areaRow(const SimpleGrowingAreaModel &area, const std::function<void(const QString &)> &onPick, QWidget *parent)
{
    auto *row = new TapCard({.fill = Qt::white, .radius = 0}, [onPick, id = area.id] {
        if (onPick)
            onPick(id);
    }, parent);
    auto *rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(32, 12, 32, 12);
    auto *name = new ClampedText(area.name.value_or(QString()), menuStyle(Qt::black, 14, 400), 2, Qt::AlignLeft, row);
    name->setFixedWidth(250);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(name);
    return row;
}

} // namespace

WarmhouseList::WarmhouseList(Areas areas, std::function<void(const QString &id)> onPick, QWidget *parent)
    : QWidget(parent)
    , _areas(std::move(areas))
    , _onPick(std::move(onPick))
    , _rebuild(this, [this] { render(); })
{
    setMaximumWidth(300);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // _rows needs its column to exist and must itself exist before the first render().
    _rows = std::make_unique<KeyedRows<SimpleGrowingAreaModel>>(
        column, ItemRow<SimpleGrowingAreaModel>::hooks(
                    [](const SimpleGrowingAreaModel &area) { return area.id; },
                    [this](const SimpleGrowingAreaModel &area, QWidget *row) { return areaRow(area, _onPick, row); }));
    scroll->setWidget(rows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Built at once: the overlay takes the list's size when it opens.
    render();
    _effect = std::make_unique<Effect>(this, [this] {
        // The result is dropped: the read is there so that the effect knows which values the list
        // depends on.
        if (_areas)
            (void)_areas();
        _rebuild.schedule();
    });
}

WarmhouseList::~WarmhouseList() = default;

void WarmhouseList::render()
{
    // Without a source function the list is simply empty.
    _rows->apply(_areas ? _areas() : QList<SimpleGrowingAreaModel>());
}

void WarmhouseList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // At most the window's height less 200; longer lists scroll.
    setMaximumHeight(std::max(0, window()->height() - 200));
}
