/*
 * Builds and paints the side menu of the wide layout. The constructor takes the role's items,
 * looks up an icon for each and creates one element per item, sized by the window width. A tap
 * goes to the controller, as a tab click or as a step back. The highlight comes back from the
 * controller's tabIndex through an effect, so an element does not select itself when tapped.
 */
#include "inner_page/page/web/inner_page_side_menu.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "platform/translations/translations.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// An opaque light grey with 246 in each channel.
const QColor sideMenuBackground{0xFFF6F6F6u};

// The paths are relative to the image folder. A null selectedIcon means that the normal icon is
// reused and tinted when selected.
struct ItemLook {
    const char *icon;
    const char *selectedIcon;
};

ItemLook lookOf(const QString &labelKey)
{
    static const QHash<QString, ItemLook> looks{
        {QStringLiteral("main_page"), {"bottom_navigation/home_page_icon.svg", nullptr}},
        {QStringLiteral("indicators"), {"bottom_navigation/indicators_icon_base.svg", nullptr}},
        {QStringLiteral("task_tracker"), {"bottom_navigation/tracker_icon_base.svg", nullptr}},
        {QStringLiteral("bottom_techmap"), {"bottom_navigation/techmaps_icon_base.svg", nullptr}},
        {QStringLiteral("equipment_header"), {"bottom_navigation/automatization_icon.svg", nullptr}},
        {QStringLiteral("climate"), {"bottom_navigation/climate_main_icon.svg", nullptr}},
        {QStringLiteral("monitoring_table_header"), {"monitoring_table/monitoring_table_icon.svg", nullptr}},
        {QStringLiteral("analytics_header"),
         {"bottom_navigation/analytics_icon.svg", "bottom_navigation/analytics_icon_selected.svg"}},
        {QStringLiteral("registry_title"), {"bottom_navigation/registry_main_icon.svg", nullptr}},
    };
    // An unknown key yields a look with two null pointers, which imagePath turns into empty paths.
    return looks.value(labelKey);
}

QString imagePath(const char *relative)
{
    // The empty string for null matters to paintEvent, which takes an empty selected path to mean
    // that there is no separate selected icon.
    return relative ? QStringLiteral(":/assets/images/") + QString::fromLatin1(relative) : QString();
}

// The grey product name at the top of the menu.
class GrayProductTitle : public QWidget {
public:
    explicit GrayProductTitle(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(112, 17);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        KitText::drawLine(painter, QRectF(rect()), KitText::style(KitColors::secondaryText, 16, 600),
                          QStringLiteral("Zelvane"), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

} // namespace

// The base class is initialised first, so onTap is moved into it before the rest of the spec moves
// into _spec. Taps are handled by the base, and _spec.onTap must not be called afterwards.
WebSideMenuElement::WebSideMenuElement(Spec spec, QWidget *parent)
    : ReleaseTapArea(std::move(spec.onTap), parent)
    , _spec(std::move(spec))
{
    // In compact mode the label is not painted, so the tooltip is where its text can be read.
    setToolTip(_spec.label);
    // Compact wins over itemHeight: a two-line item that asks for 52 is still 40 high in a compact
    // menu.
    if (_spec.compact)
        setFixedHeight(40);
    else if (_spec.itemHeight)
        setFixedHeight(*_spec.itemHeight);
    else
        setFixedHeight(40);
    if (_spec.itemWidth)
        setFixedWidth(int(*_spec.itemWidth));
}

QSize WebSideMenuElement::sizeHint() const
{
    // Without a given width the hint falls back to 200. The height is the fixed one set in the
    // constructor.
    return {_spec.itemWidth ? int(*_spec.itemWidth) : 200, height()};
}

void WebSideMenuElement::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    update();
}

void WebSideMenuElement::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_selected) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(highlight, KitColors::inactive);
    }
    const bool ownSelected = _selected && !_spec.selectedIconPath.isEmpty();
    // The separate selected icon gets an invalid colour, which leaves it untinted.
    const KitIcon icon = ownSelected ? KitIcon{_spec.selectedIconPath, QColor()}
                                     : KitIcon{_spec.iconPath, _selected ? KitColors::black : KitColors::secondaryText};
    // Centres the 24 pixel icon vertically: top is 8 in a 40 high item and 14 in a 52 high one.
    const qreal top = (height() - 24) / 2.0;
    if (_spec.compact) {
        icon.paint(painter, QRectF((width() - 24) / 2.0, top, 24, 24));
        return;
    }
    icon.paint(painter, QRectF(8, top, 24, 24));
    const TextStyle style = KitText::style(_selected ? KitColors::black : KitColors::secondaryText, 14, 400);
    // The text starts at 40, which is the 8 pixel inset, the 24 pixel icon and an 8 pixel gap.
    // Subtracting 48 leaves 8 pixels free on the right, so a 200 wide item has 152 for its text.
    const QRectF textBox(40, 0, width() - 48, height());
    if (_spec.maxLines <= 1) {
        KitText::drawLine(painter, textBox, style, _spec.label, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    // Any maxLines above 1 ends up here. The text wraps within the box, and the item's height, not
    // maxLines, limits how many lines fit.
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, _spec.label);
}

QList<InnerPageSideMenu::Item> InnerPageSideMenu::items(bool employee)
{
    // List order is display order and is independent of the tab numbers. The task tracker is tab 1
    // for an employee and tab 2 otherwise, where 1 belongs to the techmap item.
    QList<Item> list{
        {QStringLiteral("main_page"), -1, -1},
        {QStringLiteral("indicators"), 0, 0},
        {QStringLiteral("task_tracker"), employee ? 1 : 2, employee ? 1 : 2},
    };
    if (employee)
        return list;
    list.append({
        {QStringLiteral("bottom_techmap"), 1, 1},
        {QStringLiteral("equipment_header"), 4, 4},
        {QStringLiteral("climate"), 5, 5},
        {QStringLiteral("monitoring_table_header"), 8, 8},
        {QStringLiteral("analytics_header"), 7, 7},
        {QStringLiteral("registry_title"), 6, 6},
    });
    return list;
}

InnerPageSideMenu::InnerPageSideMenu(InnerPageController &controller, bool employee, double windowWidth, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // The layout is derived from the window width once, here. The menu does not adjust itself when
    // the window later crosses a breakpoint.
    const bool compact = InnerPageWebBreakpoints::isCompactSidebar(windowWidth);
    const bool narrow = InnerPageWebBreakpoints::isNarrowSidebar(windowWidth);
    setFixedWidth(int(InnerPageWebBreakpoints::sideMenuWidth(windowWidth)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 10 : 20, 20, compact ? 10 : 10, 20);
    column->setSpacing(8);
    if (!compact) {
        column->addWidget(new GrayProductTitle(this));
        column->addSpacing(22);
    }
    const std::optional<double> itemWidth = InnerPageWebBreakpoints::sideMenuItemWidth(windowWidth);
    // The tap callbacks keep this plain pointer, so the controller must outlive the menu.
    InnerPageController *owner = &controller;
    for (const Item &item : items(employee)) {
        const ItemLook look = lookOf(item.labelKey);
        // In a narrow menu this one label may wrap, and its item grows to 52 to make room for the
        // second line.
        const bool twoLines = narrow && item.labelKey == u"monitoring_table_header";
        WebSideMenuElement::Spec spec{
            .label = translate(item.labelKey),
            .iconPath = imagePath(look.icon),
            .selectedIconPath = imagePath(look.selectedIcon),
            .compact = compact,
            .itemWidth = itemWidth,
            .maxLines = twoLines ? 2 : 1,
            .itemHeight = twoLines ? std::optional<int>(52) : std::nullopt,
            .onTap = item.tab < 0 ? std::function<void()>([owner] { owner->back(); })
                                  : std::function<void()>([owner, tab = item.tab] { owner->onTabClick(tab); }),
        };
        auto *element = new WebSideMenuElement(std::move(spec), this);
        // _elements and _selectedWhen are parallel lists: the effect pairs them by index, so they
        // must be appended to together.
        _elements.append(element);
        _selectedWhen.append(item.selectedWhen);
        column->addWidget(element);
    }
    column->addStretch(1);
    // Each change of the tab index updates all elements, and setSelected ignores those that stay
    // the same. The check for >= 0 keeps the main item from being highlighted even if the index
    // were -1.
    _effect = std::make_unique<Effect>(this, [this] {
        const int tab = _controller.tabIndex.value();
        for (int i = 0; i < _elements.size(); ++i)
            _elements[i]->setSelected(_selectedWhen[i] >= 0 && _selectedWhen[i] == tab);
    });
}

void InnerPageSideMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), sideMenuBackground);
}
