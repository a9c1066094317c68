/*
 * Draws the editor's navigation: a tab header, a strip of chips and a side row for one stage. Each
 * reports a tap through a signal or callback and leaves its own selection alone; the owner sets
 * that through the setters, which repaint. The tab header paints and hit-tests from the same
 * computed rectangles. The chip strip puts off making its widgets until it is shown, and the side
 * row caches its text measurements because layouts ask for them often.
 */
#include "tech_maps/presentation/techmap_navigation_bars.h"

#include "common/widgets/kit_icons.h"
#include "common/widgets/layout_clear.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr int techmapTabGap = 24;
constexpr int techmapTabIconSize = 18;

TextStyle techmapTabStyle(bool selected)
{
    return TechmapViewKit::textStyle(selected ? QColor(Qt::black) : TechmapViewKit::grey, 16);
}

// One chip: the label in a rounded box with a 1 px border.
class StageChip final : public QWidget {
public:
    StageChip(QString text, std::function<void()> onTap)
        : _text(std::move(text))
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        // The text width is rounded up, given 32 px of room and capped at 240: a text of 80.3 px
        // makes a chip of 81 + 32 = 113 px, one of 300 px stops at 240. Painting insets 14 px on
        // each side, so a capped chip elides its text at 212 px.
        setFixedSize(qMin(int(std::ceil(QFontMetricsF(TechmapViewKit::textStyle(Qt::black, 14).font()).horizontalAdvance(_text))) + 32, 240),
                     36);
    }
    void setSelected(bool selected)
    {
        if (_selected != selected) {
            _selected = selected;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_selected ? QColor(Qt::black) : TechmapViewKit::lightGrey, 1));
        painter.setBrush(Qt::white);
        // The half-pixel inset puts the 1 px pen on whole pixels; on the bare rectangle half of
        // the border would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const TextStyle style = TechmapViewKit::textStyle(Qt::black, 14);
        painter.setFont(style.font());
        painter.setPen(Qt::black);
        const QRect inner = rect().adjusted(14, 0, -14, 0);
        painter.drawText(inner, Qt::AlignCenter, QFontMetrics(style.font()).elidedText(_text, Qt::ElideRight, inner.width()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the chip cancels the tap.
        if (_onTap && rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    QString _text;
    std::function<void()> _onTap;
    bool _selected = false;
};

} // namespace

TechmapTabsHeader::TechmapTabsHeader(QList<TechmapTabConfig> tabs, int sidePadding, QWidget *parent)
    : QWidget(parent)
    , _tabs(std::move(tabs))
    , _sidePadding(sidePadding)
{
    setObjectName(QStringLiteral("techmapTabsHeader"));
    setFixedHeight(52);
}

void TechmapTabsHeader::setCurrentIndex(int index)
{
    if (index == _current)
        return;
    _current = index;
    update();
}

// Walks the tabs from the left, adding widths and gaps. With padding 16 and titles of 50 and 60
// px, tab 0 starts at 16 and is 18 + 8 + 50 = 76 wide; tab 1 starts at 16 + 76 + 24 = 116 and is
// 86 wide. An index out of range gives an empty rectangle.
QRect TechmapTabsHeader::tabRect(int index) const
{
    int x = _sidePadding;
    for (int i = 0; i < _tabs.size(); ++i) {
        const int width = techmapTabIconSize + 8 + int(std::ceil(QFontMetricsF(techmapTabStyle(true).font()).horizontalAdvance(_tabs[i].title())));
        if (i == index)
            return {x, 0, width, height()};
        x += width + techmapTabGap;
    }
    return {};
}

void TechmapTabsHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The grey line goes first, so the selected tab's black line can cover its part of it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), TechmapViewKit::lightGrey);
    for (int i = 0; i < _tabs.size(); ++i) {
        const bool selected = i == _current;
        const QRect box = tabRect(i);
        const QColor color = selected ? QColor(Qt::black) : TechmapViewKit::grey;
        KitIcon{_tabs[i].iconAsset, color}.paint(painter, QRectF(box.left(), (height() - techmapTabIconSize) / 2.0, techmapTabIconSize, techmapTabIconSize));
        painter.setFont(techmapTabStyle(selected).font());
        painter.setPen(color);
        painter.drawText(QRect(box.left() + techmapTabIconSize + 8, 0, box.width() - techmapTabIconSize - 8, height()), Qt::AlignVCenter,
                         _tabs[i].title());
        if (selected)
            painter.fillRect(QRect(box.left(), height() - 1, box.width(), 1), Qt::black);
    }
}

void TechmapTabsHeader::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < _tabs.size(); ++i) {
        // The gaps between tabs belong to no rectangle, so a tap there does nothing.
        if (tabRect(i).contains(event->position().toPoint())) {
            emit tabTapped(i);
            return;
        }
    }
}

TechmapChipsBar::TechmapChipsBar(QWidget *parent)
    : QWidget(parent)
    , _list(new PositionedList(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("techmapChipsBar"));
    setFixedHeight(60);
    auto *layout = new QVBoxLayout(this);
    // One pixel stays free at the bottom so the list does not cover the border.
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(_list);
    _list->contentLayout()->setContentsMargins(12, 12, 12, 12);
    _list->contentLayout()->setSpacing(6);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#techmapChipsBar { background: white; border-bottom: 1px solid #DCDCDC; }"));
}

void TechmapChipsBar::setChips(const QList<ChipItem> &chips)
{
    // The same chips stay as they are, scrolled where they were.
    if (chips == _chips && (_chipsBuilt || isHidden()))
        return;
    _chips = chips;
    KitLayout::clear(_list->contentLayout());
    // Layout and list are emptied together because buildChips() fills both, and item(i) must keep
    // matching _chips[i].
    _list->setItems({});
    _chipsBuilt = false;
    // The wide editor's bar stays hidden above 1000 px, and the narrow editor's until its tabs
    // scroll out: neither makes chips nobody sees.
    if (!isHidden())
        buildChips();
}

// show() and hide() also pass through here, so chips postponed by setChips() are made just before
// the bar appears.
void TechmapChipsBar::setVisible(bool visible)
{
    if (visible && !_chipsBuilt)
        buildChips();
    QWidget::setVisible(visible);
}

void TechmapChipsBar::buildChips()
{
    _chipsBuilt = true;
    QList<QWidget *> widgets;
    for (const ChipItem &chip : _chips) {
        // The chip's own index goes out with the tap, not its position: among chips with indexes
        // 0, 2 and 5, the third emits 5.
        const int index = chip.index;
        auto *shown = new StageChip(chip.label, [this, index] { emit chipTapped(index); });
        shown->setSelected(index == _selected);
        _list->contentLayout()->addWidget(shown);
        widgets.append(shown);
    }
    // Packs the chips to the left. The stretch is not in the widget list, so positions there still
    // equal positions in _chips.
    _list->contentLayout()->addStretch(1);
    _list->setItems(widgets);
}

void TechmapChipsBar::setSelectedIndex(int index)
{
    // Stored even while no chips are built; buildChips() applies it later.
    _selected = index;
    for (int i = 0; i < _chips.size(); ++i) {
        // The cast holds because buildChips() puts nothing but StageChip into the list.
        if (auto *chip = static_cast<StageChip *>(_list->item(i)))
            chip->setSelected(_chips[i].index == index);
    }
}

int TechmapChipsBar::positionOfIndex(int index) const
{
    for (int i = 0; i < _chips.size(); ++i) {
        if (_chips[i].index == index)
            return i;
    }
    // No chip carries this index.
    return -1;
}

QWidget *TechmapChipsBar::chipWidget(int index) const
{
    return _list->item(positionOfIndex(index));
}

StageNavRow::StageNavRow(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _title(title)
    , _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StageNavRow::setSelected(bool selected)
{
    if (_selected != selected) {
        _selected = selected;
        update();
    }
}

QSize StageNavRow::sizeHint() const
{
    return {200, heightForWidth(200)};
}

int StageNavRow::heightForWidth(int width) const
{
    // Asked again at every layout pass of the panel, for its width and the size hint's.
    if (const std::optional<int> known = _measured.find(width))
        return *known;
    const QFontMetrics metrics(TechmapViewKit::textStyle(Qt::black, 14).font());
    // The title counts for two lines at most: with a line spacing of 17, three lines of 51 px are
    // cut to 34 before the padding is added. The 15 px taken off the width are the left inset of
    // paintEvent(), and the two must agree.
    return _measured.remember(width, qMin(titleHeight(qMax(1, width - 15)), metrics.lineSpacing() * 2) + padding);
}

int StageNavRow::titleHeight(int width) const
{
    const QFont font = TechmapViewKit::textStyle(Qt::black, 14).font();
    if (!TextBounds::serves(_title, Qt::TextWordWrap))
        return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, _title).height();
    // Made once for this title and font; like the cached heights, it would have to be dropped if
    // the title could change.
    if (!_titleBounds)
        _titleBounds.emplace(_title, font);
    return _titleBounds->boundingRect(width, 1000, Qt::TextWordWrap).height();
}

void StageNavRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 3, height()), _selected ? QColor(Qt::black) : TechmapViewKit::lightGrey);
    const TextStyle style = TechmapViewKit::textStyle(_selected ? QColor(Qt::black) : TechmapViewKit::grey, 14);
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QRect text = rect().adjusted(15, padding / 2, 0, -padding / 2);
    const QFontMetrics metrics(style.font());
    QString shown = _title;
    // A title over two lines is elided to 20 px less than two full lines, as wrapping at a word
    // can leave the first line short. A text width of 185 gives 350 px.
    if (titleHeight(text.width()) > metrics.lineSpacing() * 2)
        shown = metrics.elidedText(_title, Qt::ElideRight, text.width() * 2 - 20);
    painter.drawText(text, Qt::TextWordWrap | Qt::AlignVCenter, shown);
}

void StageNavRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}
