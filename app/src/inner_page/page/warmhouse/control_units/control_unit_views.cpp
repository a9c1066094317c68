/*
 * Draws a growing area's control unit wherever it appears: as a row or card among the area's
 * elements, on a page of units, on a settings page, in an overlay and in an offline dialog. The
 * two pages read the units in render(), run by an Effect, and hand them to KeyedRows, which
 * matches rows by `mac`. The element boxes and the overlay read the controller while they are
 * built, so what they display is a snapshot until they are built again. Taps go back to
 * controller.controlUnits() through a QPointer, and that object decides which screen opens next.
 */
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/support/support_appbar_button.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Written as 0xAARRGGBB. QColor ignores the alpha byte of a plain QRgb value and makes the colour
// opaque.
const QColor statusRed{0xFFFF5A5Au};
const QColor lightRed{0xFFFAE9E9u};

StyledLabel *unitText(const QString &text, const QColor &colour, double size, int weight, QWidget *parent)
{
    auto *label = new StyledLabel(text, KitText::style(colour, size, weight), parent);
    // Translated texts differ in length; with wrapping a long one takes more lines instead of
    // forcing the page or dialog wider.
    label->setWordWrap(true);
    return label;
}

QLabel *iconLabel(const QString &path, const QColor &colour, int size, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    // The pixmap is requested for the parent's pixel ratio, so that the icon can stay sharp on a
    // scaled screen; without a parent the ratio is 1. The label's own size stays in logical
    // pixels.
    icon->setPixmap(KitIcon{path, colour}.pixmap(QSize(size, size), parent ? parent->devicePixelRatioF() : 1.0));
    icon->setFixedSize(size, size);
    return icon;
}

// An icon, 8 of space and the status text.
QWidget *statusLine(bool offline, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The one flag picks colour, icon and text together, so the three cannot contradict each
    // other.
    const QColor colour = offline ? statusRed : KitColors::purple;
    row->addWidget(iconLabel(offline ? ControlUnitIcons::support : ControlUnitIcons::connected, colour, 16, line));
    row->addWidget(new StyledLabel(
        translate(offline ? QStringLiteral("control_unit_is_not_connected") : QStringLiteral("control_unit_is_connected")),
        KitText::style(colour, 14, 300), line));
    return line;
}

// The round light-red badge with a red cross of the offline views.
class CrossBadge : public QWidget {
public:
    CrossBadge(int size, QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, lightRed);
        // The disc goes down first, as the cross is drawn over it.
        painter.drawEllipse(rect());
        QPen pen(KitColors::errorRed, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        // Set only after the disc is drawn; an earlier red pen would give the disc an outline as
        // well.
        painter.setPen(pen);
        // A third is cut from each side. For the 18 px badge that is 5.94 px, which leaves a cross
        // 6.12 px wide; the 21 px badge of the dialog gets one of 7.14 px. The strokes are the
        // diagonals of this square.
        const QRectF cross = QRectF(rect()).adjusted(width() * 0.33, height() * 0.33, -width() * 0.33, -height() * 0.33);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

// The title of the control-unit pages: "<prefix>" and the growing area's name below it.
QString pageTitleText(const QString &prefix, const QString &name)
{
    // Shared by the constructors and render() of both pages, so the first title and later ones
    // have the same form. With the prefix "Unit" and the name "North" the result is "Unit." with
    // "North" on the next line.
    return prefix + QStringLiteral(".\n") + name;
}

StyledLabel *pageTitle(const QString &prefix, const QString &name, QWidget *parent)
{
    return unitText(pageTitleText(prefix, name), KitColors::black, 24, 400, parent);
}

} // namespace

bool unitIsOffline(const std::optional<ControlUnit> &unit)
{
    // An empty optional gives false, so "not offline" does not prove that a unit exists. A caller
    // that goes on to draw a status gets the connected look in that case.
    return unit && unit->status == ControlUnitStatus::offline;
}

QWidget *controlUnitStatusTrailing(ControlUnitStatus status, QWidget *parent)
{
    // There are only two looks: a status other than offline is drawn as connected.
    return statusLine(status == ControlUnitStatus::offline, parent);
}

// An empty `onTap` makes a plain row without hover or hand cursor. The card adopts `trailing`,
// which may be null.
ControlUnitCard::ControlUnitCard(const QString &title, QWidget *trailing, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    auto *row = new QHBoxLayout(this);
    // Tests the member, because the argument has already been moved from. A tappable card needs 12
    // px at the sides for its hover background; a plain one has none and lines up with the texts
    // around it.
    row->setContentsMargins(_onTap ? 12 : 0, 16, _onTap ? 12 : 0, 16);
    row->addWidget(new StyledLabel(title, KitText::style(KitColors::black, 16, 300), this));
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    }
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
    // With this attribute Qt repaints the card when the pointer enters or leaves, which
    // paintEvent() needs, as it decides by underMouse().
    setAttribute(Qt::WA_Hover, bool(_onTap));
}

void ControlUnitCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the card counts, so a press can be called off by sliding away. Keep
    // the callback as the last step: it may remove the overlay that holds this card.
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

void ControlUnitCard::paintEvent(QPaintEvent *)
{
    // A card without a tap action never gets a background, so it does not look clickable.
    if (!_onTap || !underMouse())
        return;
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// Returns either the bare button or a tooltip wrapped around it, so callers can rely on no more
// than a QWidget.
QWidget *controlUnitUntieButton(std::function<void()> onTap, const QString &tooltip, qreal tooltipOffset, QWidget *parent)
{
    // Made without a parent, because it ends up either in `parent` or inside the tooltip wrapper,
    // depending on the test below.
    auto *button = new IconBoxButton(std::move(onTap), KitIcon{ControlUnitIcons::detach, KitColors::black},
                                     IconBoxButton::Box{.size = 36, .border = KitColors::border, .radius = 8, .innerSpace = 9}, nullptr);
    // The button shows just an icon, so this name is what a screen reader can announce. It is set
    // before the branch and holds for both forms.
    button->setAccessibleName(tooltip);
    // A width of 550 still gives the bare button and 551 the one with a tooltip. A text of spaces
    // alone counts as empty, which avoids a blank bubble.
    if (CustomSizeSelection::getWidth(parent) <= 550 || tooltip.trimmed().isEmpty()) {
        button->setParent(parent);
        return button;
    }
    return new RegistryStyledTooltip(button,
                                     RegistryTooltipOptions{.message = tooltip,
                                                            .wordsPerLine = 4,
                                                            .verticalOffset = tooltipOffset,
                                                            .textStyle = KitText::style(KitColors::black, 10, 300)},
                                     parent);
}

BoxInWarmhouseElement::BoxInWarmhouseElement(InnerGrowingAreaPageController &controller, bool divider, int labelWidth,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    // The 23 px above the row match the 23 px added below it, so the row sits midway between two
    // dividers.
    column->setContentsMargins(0, 23, 0, 0);
    column->setSpacing(0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    auto *row = new TapArea([owner] {
        // Opens the page for an offline unit too, as the page explains that state under the unit's
        // card. BoxInWarmhouseElementWeb branches instead.
        if (owner)
            owner->controlUnits().openControlUnitsPage();
    });
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new StyledLabel(translate(QStringLiteral("control_unit")), KitText::style(KitColors::black, 16, 300), row);
    // Only an upper limit: a shorter label keeps its own width, and the stretch after it pushes
    // the status to the right edge.
    label->setMaximumWidth(labelWidth);
    line->addWidget(label);
    line->addStretch(1);
    // Read once, outside any effect. A unit that goes offline later changes this line only when
    // the element is built again.
    line->addWidget(statusLine(unitIsOffline(controller.controlUnits().connectedControlUnit.value()), row));
    row->setCursor(Qt::PointingHandCursor);
    column->addWidget(row);
    column->addSpacing(23);
    if (divider) {
        auto *rule = new QWidget(this);
        rule->setFixedHeight(1);
        // A plain QWidget paints no background by itself. The rule is visible only with both this
        // flag and the Window colour of its palette set.
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, KitColors::inactive);
        rule->setPalette(palette);
        column->addWidget(rule);
    }
}

BoxInWarmhouseElementWeb::BoxInWarmhouseElementWeb(InnerGrowingAreaPageController &controller, int maxWidth,
                                                   QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new StyledLabel(translate(QStringLiteral("control_unit")), KitText::style(KitColors::black, 16, 300),
                                    content));
    line->addStretch(1);
    // The status shown is the one at construction; the tap handler below reads it afresh.
    line->addWidget(statusLine(unitIsOffline(controller.controlUnits().connectedControlUnit.value()), content));
    auto *card = new TintedContainer(content,
                                     TintedContainer::Look{.fill = KitColors::inactive, .radius = 12,
                                                           .padding = QMargins(16, 16, 16, 16)},
                                     [owner] {
                                         if (!owner)
                                             return;
                                         // Asked at the moment of the tap, so the action fits the
                                         // unit's present state even if the line on the card is
                                         // older. Offline leads to the explanation, otherwise the
                                         // units open.
                                         if (unitIsOffline(owner->controlUnits().connectedControlUnit.value()))
                                             owner->controlUnits().showControlUnitOfflineDialog();
                                         else
                                             owner->controlUnits().openControlUnitsPage();
                                     },
                                     this);
    card->setCursor(Qt::PointingHandCursor);
    // Equal upper and lower limits fix the width at `maxWidth`, whatever the texts inside would
    // need.
    setMaximumWidth(maxWidth);
    setMinimumWidth(maxWidth);
    column->addWidget(card);
}

NoBoxInWarmhouseElement::NoBoxInWarmhouseElement(InnerGrowingAreaPageController &controller, int maxWidth,
                                                 QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledLabel(translate(QStringLiteral("connect_the_unit_first")),
                                     KitText::style(KitColors::purple, 12, 400), content));
    texts->addWidget(new StyledLabel(translate(QStringLiteral("control_unit")), KitText::style(KitColors::black, 16, 300),
                                     content));
    // The texts take all the spare width, which keeps the button at the right edge.
    line->addLayout(texts, 1);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    auto *attach = new TintedContainer(
        new StyledLabel(translate(QStringLiteral("attach")), KitText::style(KitColors::white, 14, 400)),
        TintedContainer::Look{.fill = KitColors::purple, .radius = 8, .padding = QMargins(16, 8, 16, 8)},
        [owner] {
            // The handler belongs to the inner container. The outer one below is given an empty
            // handler, so a tap beside the button does nothing.
            if (owner)
                owner->controlUnits().goToConnectionBoxFlowDialog();
        },
        content);
    attach->setObjectName(QStringLiteral("attachControlUnitButton"));
    attach->setCursor(Qt::PointingHandCursor);
    line->addWidget(attach);
    column->addWidget(new TintedContainer(
        content, TintedContainer::Look{.fill = KitColors::lavender, .radius = 12, .padding = QMargins(16, 12, 12, 12)}, {},
        this));
    // A positive `maxWidth` fixes the width and drops the 12 px above and below, leaving the
    // spacing to the surrounding layout. With zero or less the element keeps those margins and
    // takes the width it is given.
    if (maxWidth > 0) {
        setMaximumWidth(maxWidth);
        setMinimumWidth(maxWidth);
        column->setContentsMargins(0, 0, 0, 0);
    }
}

// Used under an offline unit's card on ControlUnitsPage. ControlUnitOfflineDialog tells the same
// story in the same order, so a change to the texts here usually belongs there too.
OfflineControlUnitErrorWidget::OfflineControlUnitErrorWidget(const QString &growingAreaName, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrossBadge(18, this));
    column->addSpacing(10);
    column->addWidget(unitText(translate(QStringLiteral("control_unit_offline_description"),
                                         {{QStringLiteral("growingAreaName"), growingAreaName}}),
                               KitColors::black, 14, 300, this));
    column->addSpacing(16);
    column->addWidget(new AdditionalInfoTextContainers(
        translate(QStringLiteral("control_unit_offline_autonomous_operation_description")),
        GrayBorderedTextContainer::lightBlack14(), this));
    column->addSpacing(16);
    column->addWidget(
        unitText(translate(QStringLiteral("control_unit_offline_reboot_description")), KitColors::black, 14, 300, this));
    column->addSpacing(16);
    // Goes straight to the support chooser: this widget is part of a page, so there is no dialog
    // to close first.
    auto *support = new GrayContainer(translate(QStringLiteral("write_to_support")),
                                      [] { ControlUnitScreens::openSupportChooser(); }, 16, 8,
                                      GrayBorderedTextContainer::lightBlack14(), this);
    // Aligned left so that the button keeps its natural width instead of stretching over the
    // column.
    column->addWidget(support, 0, Qt::AlignLeft);
}

ControlUnitsPage::ControlUnitsPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QVBoxLayout *column = KitLayout::bareColumn(this);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    column->addWidget(TabViewParts::subPageAppBar(controller, [owner] {
        if (owner)
            owner->controlUnits().openControlUnitSettingsPage();
    }));
    QVBoxLayout *list = nullptr;
    // The call fills in `list`, the layout of the scrolled content. It is null until then, so the
    // lines that use it have to stay below.
    QScrollArea *scroll = pageScrollArea(this, &list);
    list->setContentsMargins(20, 20, 20, 24);
    list->setSpacing(0);
    // Created with an empty name; render() writes the complete title.
    _title = pageTitle(translate(QStringLiteral("control_unit")), QString(), list->parentWidget());
    list->addWidget(_title);
    list->addSpacing(32);
    // Takes up the height that is left over, so that a short list is not spread over the page.
    list->addStretch(1);
    // A unit's card, with the offline explanation under it, and 12 below.
    _units = std::make_unique<KeyedRows<ShownUnit>>(
        list, ItemRow<ShownUnit>::hooks(
                  [](const ShownUnit &shown) { return shown.unit.mac; },
                  [](const ShownUnit &shown, QWidget *row) {
                      // The builder captures nothing and works from the item alone, which is why
                      // ShownUnit carries the area's name beside the unit.
                      auto *card = new QWidget(row);
                      auto *lines = new QVBoxLayout(card);
                      lines->setContentsMargins(0, 0, 0, 12);
                      lines->setSpacing(0);
                      lines->addWidget(new ControlUnitCard(translate(QStringLiteral("control_unit")),
                                                           controlUnitStatusTrailing(shown.unit.status), {}, card));
                      // The status decides how many widgets the row holds, so a change between
                      // online and offline needs a newly built row, not just a new text.
                      if (shown.unit.status == ControlUnitStatus::offline)
                          lines->addWidget(new OfflineControlUnitErrorWidget(shown.areaName, card));
                      return card;
                  },
                  std::nullopt),
        2);
    column->addWidget(scroll, 1);
    // Created last, because render() uses both _title and _units and must find them in place
    // however early the effect runs.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

ControlUnitsPage::~ControlUnitsPage() = default;

void ControlUnitsPage::render()
{
    // The controller's values are read inside render(), and so during the effect's run, which lets
    // the effect notice when they change. A value read in the constructor would stay as it was.
    const QString area = _controller.currentGrowingAreaNameOrEmpty();
    _title->setText(pageTitleText(translate(QStringLiteral("control_unit")), area));
    QList<ShownUnit> units;
    for (const ControlUnit &unit : _controller.controlUnits().connectedControlUnits())
        units.append({unit, area});
    // Applied even when the list is empty, so that the card of a detached unit does not stay
    // behind.
    _units->apply(units);
}

namespace {

// Builds the overlay's rows once, with no effect behind them. Both kinds of action below take the
// overlay down, so it is built anew the next time it opens.
QWidget *overlayItems(InnerGrowingAreaPageController &controller)
{
    auto *content = new QWidget;
    QVBoxLayout *column = KitLayout::bareColumn(content);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    const QList<ControlUnit> units = controller.controlUnits().connectedControlUnits();
    for (int i = 0; i < units.size(); ++i) {
        const ControlUnit unit = units[i];
        // An offline unit makes the whole card tappable and leads to the explanation. An online
        // one is a plain card, where only the detach button reacts.
        if (unit.status == ControlUnitStatus::offline) {
            column->addWidget(new ControlUnitCard(translate(QStringLiteral("control_unit")),
                                                  controlUnitStatusTrailing(unit.status),
                                                  [owner] {
                                                      if (!owner)
                                                          return;
                                                      // The overlay goes before the dialog opens, so the
                                                      // two are not on screen together.
                                                      owner->controlUnits().removeControlUnitsOverlay();
                                                      owner->controlUnits().showControlUnitOfflineDialog();
                                                  },
                                                  content));
        } else {
            column->addWidget(new ControlUnitCard(
                translate(QStringLiteral("control_unit")),
                controlUnitUntieButton(
                    [owner, mac = unit.mac] {
                        if (!owner)
                            return;
                        owner->controlUnits().removeControlUnitsOverlay();
                        owner->controlUnits().showDetachControlUnitDialog(mac);
                    },
                    translate(QStringLiteral("detach_control_unit")), 24),
                {}, content));
        }
        // Rules go between cards only: three units get two, a single unit none.
        if (i + 1 < units.size()) {
            auto *rule = new QWidget(content);
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette palette = rule->palette();
            palette.setColor(QPalette::Window, KitColors::border);
            rule->setPalette(palette);
            column->addWidget(rule);
        }
    }
    // Keeps the cards together at the top when the overlay is taller than they are.
    column->addStretch(1);
    return content;
}

} // namespace

// The arguments for the base class are evaluated before any part of this object exists, so
// overlayItems() is a free function that works from the controller alone. The title is also read
// just once, here.
ControlUnitsOverlayDialog::ControlUnitsOverlayDialog(InnerGrowingAreaPageController &controller,
                                                     std::function<void()> onClose, QWidget *parent)
    : WebSettingsListDialog(
          Params{.onClose = onClose,
                 .title = translate(QStringLiteral("control_unit")) + QStringLiteral(". ")
                     + controller.currentGrowingAreaNameOrEmpty(),
                 .content = overlayItems(controller)},
          parent)
{
}

ControlUnitSettingsPage::ControlUnitSettingsPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Has no parent yet; it is handed to the PageWrapper at the end, which adds the back button
    // and holds the width to 550.
    auto *body = new QWidget;
    QVBoxLayout *column = KitLayout::bareColumn(body);
    column->addWidget(new CustomAppBarWithTitle(new QWidget, false, {}, {new SupportAppbarButton}));
    QVBoxLayout *list = nullptr;
    QScrollArea *scroll = pageScrollArea(body, &list);
    list->setContentsMargins(20, 20, 20, 24);
    list->setSpacing(0);
    _title = pageTitle(translate(QStringLiteral("setting")) + QStringLiteral(". ") + translate(QStringLiteral("control_unit")),
                       QString(), list->parentWidget());
    list->addWidget(_title);
    list->addSpacing(32);
    list->addStretch(1);
    // The row builder outlives this constructor and runs whenever a unit needs a new row, so it
    // keeps a guarded pointer instead of the reference.
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    _units = std::make_unique<KeyedRows<ControlUnit>>(
        list, ItemRow<ControlUnit>::hooks(
                  [](const ControlUnit &unit) { return unit.mac; },
                  [owner](const ControlUnit &unit, QWidget *row) {
                      auto *card = new QWidget(row);
                      auto *lines = new QVBoxLayout(card);
                      lines->setContentsMargins(0, 0, 0, 12);
                      // No status is shown and none is checked, so a unit can be detached here
                      // while it is offline, which the overlay does not offer.
                      lines->addWidget(new ControlUnitCard(translate(QStringLiteral("control_unit")),
                                                           controlUnitUntieButton(
                                                               [owner, mac = unit.mac] {
                                                                   // Uses the copied `mac`: `unit` is a reference that
                                                                   // is valid only while the row is being built, and
                                                                   // the click comes later.
                                                                   if (owner)
                                                                       owner->controlUnits().showDetachControlUnitDialog(mac);
                                                               },
                                                               translate(QStringLiteral("detach_control_unit")), 24),
                                                           {}, card));
                      return card;
                  },
                  std::nullopt),
        2);
    column->addWidget(scroll, 1);
    outer->addWidget(new PageWrapper(body, PageWrapperOptions{.showBackButton = true, .maxWidth = 550, .height = 640}));
    // Last for the same reason as in ControlUnitsPage: render() needs the title and the rows.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

ControlUnitSettingsPage::~ControlUnitSettingsPage() = default;

void ControlUnitSettingsPage::render()
{
    // The prefix already joins two translations with a dot, and pageTitleText() adds another dot
    // and the line break. "Setting" and "Unit" for the area "North" give "Setting. Unit." above
    // "North".
    _title->setText(pageTitleText(translate(QStringLiteral("setting")) + QStringLiteral(". ") + translate(QStringLiteral("control_unit")),
                                  _controller.currentGrowingAreaNameOrEmpty()));
    // The units go in as they are, without the area's name, because these rows do not show it. The
    // title alone depends on it.
    _units->apply(_controller.controlUnits().connectedControlUnits());
}

ControlUnitOfflineDialog::ControlUnitOfflineDialog(const QString &growingAreaName, QWidget *parent)
    : DialogFrame(Options{.width = 660, .fillsHeight = false}, parent)
{
    QVBoxLayout *body = card()->body();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new CrossBadge(21, card()));
    header->addWidget(new StyledLabel(translate(QStringLiteral("control_unit_offline")),
                                      KitText::style(KitColors::black, 24, 400), card()),
                      1);
    body->addLayout(header);
    // Chosen once, when the dialog is built: 16 above a width of 550, otherwise 14. Resizing the
    // window while the dialog is open leaves the texts as they are.
    const double size = CustomSizeSelection::isMoreThen550() ? 16 : 14;
    body->addSpacing(24);
    body->addWidget(unitText(translate(QStringLiteral("control_unit_offline_description"),
                                       {{QStringLiteral("growingAreaName"), growingAreaName}}),
                             KitColors::black, size, 300, card()));
    body->addSpacing(12);
    body->addWidget(new AdditionalInfoTextContainers(
        translate(QStringLiteral("control_unit_offline_autonomous_operation_description")),
        KitText::style(KitColors::black, size, 300), card()));
    body->addSpacing(12);
    body->addWidget(unitText(translate(QStringLiteral("control_unit_offline_reboot_description")), KitColors::black, size,
                             300, card()));
    body->addSpacing(24);
    body->addWidget(new GrayBorderedTextContainer(translate(QStringLiteral("write_to_support")),
                                                  [] {
                                                      // The order matters: closeTopmostRoute() takes
                                                      // whatever is on top, so after opening the chooser
                                                      // it could close that and leave this dialog
                                                      // standing.
                                                      DialogFrame::closeTopmostRoute();
                                                      ControlUnitScreens::openSupportChooser();
                                                  },
                                                  16, 8, GrayBorderedTextContainer::lightBlack14(), card()),
                    0, Qt::AlignLeft);
}
