/*
 * Builds the main menu's cards on TapCard, which paints a rounded box from its Look and leaves tap
 * handling to TapArea. Each card passes a Look and a callback to that base and then lays its own
 * children over the box. Icons and labels let the mouse through, so a press on them reaches the
 * card, while the tasks chip is a TapCard itself with a callback of its own. The area, add and
 * placeholder cards all take their size from applyCardLayout(), so they line up when they share a
 * layout.
 */
#include "main_menu/presentation/views/warmhouse_cards.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "main_menu/models/warmhouse_color.h"
#include "main_menu/presentation/main_menu_icons.h"
#include "main_menu/presentation/main_menu_styles.h"
#include "main_menu/presentation/rounded_block.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

TextStyle nameStyle()
{
    return menuStyle(KitColors::black, 20, 400);
}

// An icon drawn at a fixed size, taking no taps.
class IconLabel : public QWidget {
public:
    IconLabel(KitIcon icon, int size, QWidget *parent = nullptr)
        : QWidget(parent)
        , _icon(std::move(icon))
    {
        setFixedSize(size, size);
        // Without this the icon would be the widget under the pointer and receive the press
        // instead of the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Painted into the widget's whole rectangle, which the constructor fixed to a square, so
        // the size given there is the icon's size.
        _icon.paint(painter, rect());
    }

private:
    KitIcon _icon;
};

} // namespace

void applyCardLayout(QWidget &card, const WarmhouseCardLayout &layout)
{
    // The height is fixed in both cases; only the width depends on the layout. Fractions are cut
    // off, as in the grids that place the cards.
    card.setFixedHeight(int(layout.cardHeight));
    if (layout.cardWidth) {
        card.setFixedWidth(int(*layout.cardWidth));
        card.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both are reset here for a card
        // that had a fixed width before.
        card.setMinimumWidth(0);
        card.setMaximumWidth(QWIDGETSIZE_MAX);
        card.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

TapCard::TapCard(Look look, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
}

void TapCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, because a pen is centred on its path: for a card 100 wide the
    // path runs from 0.5 to 99.5 and a 1 pixel border covers exactly 0 to 1 and 99 to 100, with
    // nothing cut off.
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(_look.border.isValid() ? QPen(_look.border, 1) : Qt::NoPen);
    QColor fill = _look.fill;
    // darker(104) divides the colour's brightness by 1.04, so white goes from 255 to about 245.
    if (isPressed())
        fill = fill.darker(104);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, _look.radius, _look.radius);
}

void TapCard::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first so that isPressed() is up to date when the repaint comes.
    TapArea::mousePressEvent(event);
    update();
}

void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The repaint is asked for first: the tap may take the card away.
    update();
    TapArea::mouseReleaseEvent(event);
}

// The chip keeps its content's size in both directions, so the card's layout cannot stretch it.
TaskContainer::TaskContainer(std::function<void()> onTap, QWidget *parent)
    : TapCard({.fill = KitColors::white, .radius = 8}, std::move(onTap), parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 12, 8);
    row->setSpacing(6);
    row->addWidget(new IconLabel({MainMenuIcons::todayTasks, KitColors::black}, 18, this));
    auto *label = new StyledLabel(translate(QStringLiteral("bottom_tasks")),
                                  menuStyle(KitColors::black, 14, 400), this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The fill is looked up by the area's id, not by its name or place in the list, so renaming or
// reordering does not enter into it.
WarmhouseCard::WarmhouseCard(const QString &id, const QString &name, WarmhouseCardLayout layout,
                             std::function<void()> onTap, std::function<void()> onTasks, QWidget *parent)
    : TapCard({.fill = warmhouseColorFromId(id)}, std::move(onTap), parent)
    , _id(id)
{
    applyCardLayout(*this, layout);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    _name = new ClampedText(name, nameStyle(), 2, Qt::AlignLeft, this);
    _name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name takes all the width the arrow leaves, and both are aligned to the top, so a second
    // line of text grows downwards without moving the arrow.
    top->addWidget(_name, 1, Qt::AlignTop);
    top->addWidget(new IconLabel({MainMenuIcons::cardArrow, KitColors::black}, 28, this), 0, Qt::AlignTop);
    column->addLayout(top);
    // The stretch takes up the spare height and pushes the tasks chip to the bottom, whether the
    // name has one line or two.
    column->addStretch(1);
    _tasks = new TaskContainer(std::move(onTasks), this);
    column->addWidget(_tasks, 0, Qt::AlignLeft | Qt::AlignBottom);
}

// The Look has to be chosen in the initialiser list because TapCard takes it in its constructor.
// The accent variant leaves the border unset, which TapCard paints as no outline.
WarmhouseAddCard::WarmhouseAddCard(bool hasGrowingAreas, WarmhouseCardLayout layout, std::function<void()> onTap,
                                   QWidget *parent)
    : TapCard(hasGrowingAreas ? Look{.fill = KitColors::page, .border = KitColors::border}
                              : Look{.fill = KitColors::lavender},
              std::move(onTap), parent)
    , _hasGrowingAreas(hasGrowingAreas)
{
    applyCardLayout(*this, layout);
    // Icon and label share one tint, chosen by the same condition as the fill, so the three must
    // be changed together.
    const QColor tint = hasGrowingAreas ? KitColors::secondaryText : KitColors::purple;
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new IconLabel({MainMenuIcons::add, tint}, 32, this), 0, Qt::AlignHCenter);
    auto *label = new StyledLabel(translate(QStringLiteral("add_warmhouse")),
                                  menuStyle(tint, 16, 400), this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

RadavivuvUkeletonCard::RadavivuvUkeletonCard(WarmhouseCardLayout layout, QWidget *parent)
    : QWidget(parent)
{
    applyCardLayout(*this, layout);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The radius equals TapCard's default of 24, so the placeholder has the same corners as the
    // cards it stands for.
    box->addWidget(new SkeletonShimmer(new RoundedBlock({.fill = KitColors::inactive, .radius = 24}), 1500ms, this));
}
