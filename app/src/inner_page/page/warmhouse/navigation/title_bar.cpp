/*
 * Builds the controls at the top of the growing-area page: the settings and switcher buttons, the
 * overlay listing the growing areas, and two headers that combine such controls. The headers
 * follow the controller through an Effect, while taps call the controller directly or launch its
 * asynchronous work. The overlay's entry sits in one shared slot, which showing, closing and
 * asking about it all go through. Layout depends on the window's width: the settings button
 * recomputes its own form, and the wide header rebuilds its whole row when the width moves it into
 * another form.
 */
#include "inner_page/page/warmhouse/navigation/title_bar.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/indicators_update_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/page_frames/window_size_watcher.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/transparent_scroll_area.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <cmath>

namespace {

const QString settingsIconPath = QStringLiteral(":/assets/images/side_menu/settings.svg");
const QString switcherIconPath = QStringLiteral(":/assets/images/inner_warmhouse_page/warmhouse_selector_icon.svg");

// The single slot for the open switcher, returned by reference so that show and closeOverlay can
// write to it. The QPointer turns null by itself if the entry is deleted elsewhere.
QPointer<OverlayEntry> &shownSwitcher()
{
    static QPointer<OverlayEntry> entry;
    return entry;
}

// The switcher's layer: transparent, the card of the list 170 px from the top.
class SwitcherLayer : public QWidget {
public:
    SwitcherLayer(QWidget *list)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        _card = new QWidget(this);
        auto *column = new QVBoxLayout(_card);
        column->setContentsMargins(12, 8, 12, 8);
        auto *scroll = new QScrollArea(_card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area takes ownership of the list; _list is only borrowed, to ask for its
        // height.
        scroll->setWidget(list);
        column->addWidget(scroll);
        _list = list;
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // At most 250 wide, with 20 px kept free on each side in a small window: a 400 px layer
        // gives 250, a 280 px one 240.
        const int width = std::min(250, std::max(0, this->width() - 40));
        // The 16 is the card column's top and bottom margins, 8 each.
        const int listHeight = _list->sizeHint().height() + 16;
        // A long list is capped at the layer's height less 200 and scrolls inside the card: in an
        // 800 px layer a 300 px list gets 316, a 900 px one 600. The floor of 60 applies to layers
        // under 260 high.
        const int height = std::min(listHeight, std::max(60, this->height() - 200));
        _card->setGeometry((this->width() - width) / 2, 170, width, height);
    }
    void paintEvent(QPaintEvent *) override
    {
        // The card widget paints no background of its own, so the layer draws it from the card's
        // geometry; the rest stays transparent.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(_card->geometry()), 12, 12);
        painter.fillPath(path, KitColors::white);
        painter.setPen(QPen(KitColors::border, 1));
        painter.drawPath(path);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The layer covers the whole overlay area, so a release anywhere outside the card arrives
        // here and closes the list.
        if (!_card->geometry().contains(event->position().toPoint()))
            WarmhouseListOverlay::closeOverlay();
    }

private:
    QWidget *_card;
    QWidget *_list;
};

} // namespace

GrowingAreaSettingsButton::GrowingAreaSettingsButton(InnerGrowingAreaPageController &controller, bool iconOnly, int size,
                                                     QWidget *parent, bool iconOnlyWhenCompact)
    : ReleaseTapArea([this] { _controller.openSettings(); }, parent)
    , _controller(controller)
    , _iconOnly(iconOnly)
    , _iconOnlyWhenCompact(iconOnlyWhenCompact)
    , _size(size)
{
    // Only the height is fixed; the width comes from sizeHint(), which changes with the button's
    // form.
    setFixedHeight(size);
    setToolTip(translate(QStringLiteral("settings")));
}

// Worked out on each call from the top-level window's width and never stored, so sizeHint and
// paintEvent agree as long as a resize triggers both.
bool GrowingAreaSettingsButton::showsIconOnly() const
{
    return _iconOnly || (_iconOnlyWhenCompact && InnerPageWebBreakpoints::isCompactSidebar(window()->width()));
}

// The compact side menu comes and goes with the window's width.
void GrowingAreaSettingsButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The top-level window is looked up on show, as the button may not yet be in its final window
    // when built. If it has moved to another window, the filter leaves the old one first, so only
    // one window is watched.
    if (_iconOnlyWhenCompact && window() != _watchedWindow) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
        updateGeometry();
    }
}

bool GrowingAreaSettingsButton::eventFilter(QObject *watched, QEvent *event)
{
    // updateGeometry makes the layout ask for sizeHint() again, and update repaints with or
    // without the label. The event itself is passed on.
    if (watched == _watchedWindow && event->type() == QEvent::Resize) {
        updateGeometry();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

QSize GrowingAreaSettingsButton::sizeHint() const
{
    if (showsIconOnly())
        return {_size, _size};
    const TextStyle style = KitText::style(KitColors::black, 14, 400);
    // Left padding, icon, gap, label and right padding, rounded up so the label is not cut: a
    // label 52.3 wide gives 106.3, so 107.
    return {int(std::ceil(12 + 18 + 8 + KitText::width(style, translate(QStringLiteral("settings"))) + 16)), _size};
}

void GrowingAreaSettingsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(KitColors::page);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool iconOnly = showsIconOnly();
    // Alone, the icon is centred: 8 px from each edge of a 34 px button. With the label it starts
    // at 12, which puts the text at 12 + 18 + 8 = 38; keep these numbers in step with sizeHint().
    const QRectF iconBox(iconOnly ? (width() - 18) / 2.0 : 12, (height() - 18) / 2.0, 18, 18);
    KitIcon{settingsIconPath, KitColors::black}.paint(painter, iconBox);
    if (!iconOnly)
        KitText::drawLine(painter, QRectF(iconBox.right() + 8, 0, width() - iconBox.right() - 8, height()),
                          KitText::style(KitColors::black, 14, 400), translate(QStringLiteral("settings")),
                          Qt::AlignVCenter | Qt::AlignLeft);
}

GrowingAreaSwitcherButton::GrowingAreaSwitcherButton(InnerGrowingAreaPageController &controller, QWidget *parent)
    : ReleaseTapArea([this] { WarmhouseListOverlay::show(_controller); }, parent)
    , _controller(controller)
{
    setFixedSize(34, 34);
}

void GrowingAreaSwitcherButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // A 16 px icon set in by 9 is centred in the fixed 34 px: 9 + 16 + 9.
    KitIcon{switcherIconPath, KitColors::black}.paint(painter, QRectF(9, 9, 16, 16));
}

// Does nothing without a navigator or without an installed hook to build the list.
void WarmhouseListOverlay::show(InnerGrowingAreaPageController &controller)
{
    Navigator *navigator = Navigator::instance();
    const auto &buildList = InnerPageHooks::installed().buildGrowingAreaList;
    if (!navigator || !buildList)
        return;
    // The overlay can outlive the controller, so its callbacks hold a guarded pointer and check
    // it.
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    OverlayOptions options;
    options.kind = OverlayKind::Entry;
    options.modal = true;
    // Closing is left to SwitcherLayer, which knows where its card is; the placement gives it the
    // whole area so that it sees the taps beside the card.
    options.barrierDismissible = false;
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    shownSwitcher() = navigator->overlay().show(
        [owner, buildList] {
            // The list gets a function rather than a fixed list, so each call returns the current
            // areas, or an empty list once the controller is gone.
            const auto areas = [owner] { return owner ? owner->getListOfGrowingAreas() : QList<SimpleGrowingAreaModel>(); };
            QWidget *list = buildList(areas, [areas, owner](const QString &id) {
                // The overlay goes before the reload starts.
                closeOverlay();
                if (!owner)
                    return;
                // The area as its owner holds it now, not as it was when the list opened.
                for (const SimpleGrowingAreaModel &area : areas()) {
                    // An id no longer among the areas matches nothing: the overlay has closed and
                    // no reload starts.
                    if (area.id == id) {
                        launch(owner->updateWarmhouseData(area), QStringLiteral("WarmhouseListOverlay.updateWarmhouseData"));
                        return;
                    }
                }
            });
            return static_cast<QWidget *>(new SwitcherLayer(list));
        },
        options);
}

void WarmhouseListOverlay::closeOverlay()
{
    OverlayEntry *entry = shownSwitcher();
    if (!entry || entry->isClosed())
        return;
    // The slot is emptied before close(), so isShown() is already false and a repeated
    // closeOverlay() returns early if closing leads back here.
    shownSwitcher() = nullptr;
    entry->close();
}

bool WarmhouseListOverlay::isShown()
{
    return shownSwitcher() && !shownSwitcher()->isClosed();
}

// The side margins, the name's style and the presence of the settings button are chosen from the
// parent once, at construction; later resizes do not revisit them.
GrowingAreaSelection::GrowingAreaSelection(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *row = new QHBoxLayout(this);
    const int side = int(ScreenPadding::getScreenPaddingNoPaddingsForLangeScreen(parent));
    row->setContentsMargins(side, 0, side, 0);
    row->setSpacing(12);
    _name = new StyledLabel(QString(), TextStyleSelector::getHeaderInnerPageStyle(parent), this);
    _name->setWordWrap(true);
    // Room for two lines but not a third: with a line height of 20 the limit is 48.
    _name->setMaximumHeight(int(2.4 * _name->fontMetrics().height()));
    row->addWidget(_name, 1);
    _skeleton = new QWidget(this);
    _skeleton->setFixedSize(180, 22);
    // A plain QWidget fills itself with the palette's window colour only when this is on; without
    // it the placeholder would be invisible.
    _skeleton->setAutoFillBackground(true);
    QPalette palette = _skeleton->palette();
    palette.setColor(QPalette::Window, KitColors::inactive);
    _skeleton->setPalette(palette);
    row->addWidget(_skeleton);
    row->addWidget(new GrowingAreaSwitcherButton(controller, this));
    if (CustomSizeSelection::isMoreThen550(parent)) {
        row->addStretch(0);
        // Although its presence is settled here, the last argument lets the button drop its label
        // when the window becomes compact.
        row->addWidget(new GrowingAreaSettingsButton(controller, false, 34, this, true));
    }
    // Started last, because render() uses both the name and the skeleton.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

QString GrowingAreaSelection::headerName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Exactly 40 characters stay whole; 41 become the first 40 plus three dots.
    return trimmed.size() > 40 ? trimmed.left(40) + QStringLiteral("...") : trimmed;
}

QString GrowingAreaSelection::shownName() const
{
    return _name->text();
}

void GrowingAreaSelection::render()
{
    (void)_controller.currentGrowingAreaNullable.value();
    const bool loading = _controller.isIndicatorsLoading.value();
    _name->setText(headerName(_controller.currentGrowingAreaNameOrEmpty()));
    // The name and the placeholder swap on the same flag, so one of them is shown at a time.
    _name->setVisible(!loading);
    _skeleton->setVisible(loading);
}

GrowingAreaAdditionalAppBar::GrowingAreaAdditionalAppBar(InnerGrowingAreaPageController &controller, double windowWidth,
                                                         QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _row(new QHBoxLayout(this))
{
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    // Must come before the effect, which uses the _update button made here.
    _build(formFor(windowWidth));
    // The side menu's mode follows the window's width: a resize into another mode builds the
    // header in that mode's form.
    new WindowSizeWatcher(this, [this] { _followWidth(); });
    // The effect goes through the _update member, so after a rebuild it reaches the new button.
    _effect = std::make_unique<Effect>(this, [this] { _update->setLoading(_controller.isUpdatingIndicators.value()); });
}

GrowingAreaAdditionalAppBar::Form GrowingAreaAdditionalAppBar::formFor(double windowWidth)
{
    // Compact is tested first, so it wins at a width that would pass the narrow test too.
    if (InnerPageWebBreakpoints::isCompactSidebar(windowWidth))
        return Form::compact;
    return InnerPageWebBreakpoints::isNarrowSidebar(windowWidth) ? Form::narrow : Form::full;
}

// Empties the row and fills it for the given form, replacing the _picker, _group, _update and
// _settings pointers; nobody may keep the old ones across a call.
void GrowingAreaAdditionalAppBar::_build(Form form)
{
    _form = form;
    KitLayout::clear(_row);
    const bool compact = form == Form::compact;
    const bool smallPicker = form != Form::full;
    // The title and the two pickers scroll sideways where the window is short of room, so the
    // update and settings buttons stay in view and the cards below keep the page's width.
    auto *group = new QWidget;
    auto *groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(0);
    groupRow->addWidget(new StyledLabel(translate(QStringLiteral("indicators")),
                                        TextStyleSelector::getHeaderInnerPageStyle(parentWidget()), group));
    groupRow->addSpacing(24);
    // Both smaller forms use the 132 px picker with 10 px side paddings; the full form has 150 and
    // 12.
    _picker = new GrowingAreaPicker(_controller, smallPicker ? 132 : 150, 34,
                                    smallPicker ? QMargins(10, 8, 10, 8) : QMargins(12, 8, 12, 8), group);
    groupRow->addWidget(_picker);
    groupRow->addSpacing(8);
    groupRow->addWidget(new SectionDropdownField(_controller, 34, group));
    // Keeps the title and pickers at the left when the group is wider than they need.
    groupRow->addStretch(1);
    _group = sidewaysScrollArea(group);
    _group->setParent(this);
    // Taken after all the children are in, since the size hint counts them.
    _group->setFixedHeight(group->sizeHint().height());
    // The only stretch in the outer row: the group gets what the two buttons leave and gives way
    // first when the window shrinks.
    _row->addWidget(_group, 1);
    // Where the pickers scroll, they end a gap before the update button instead of running
    // under its edge.
    _row->addSpacing(8);
    const QPointer<InnerGrowingAreaPageController> owner(&_controller);
    // The new button gets the current updating flag directly, because a rebuild does not change
    // that value and so does not run the effect again. The tap does nothing once the controller is
    // gone.
    _update = new IndicatorsUpdateButton(
        [owner] {
            if (owner)
                launch(owner->indicators().updateIndicatorsLastValues(), QStringLiteral("IndicatorsUpdateButton.updateIndicatorsLastValues"));
        },
        _controller.isUpdatingIndicators.value(), compact, this);
    _row->addWidget(_update);
    _row->addSpacing(12);
    // The form decides between icon and label here, and a change of form builds a new button.
    _settings = new GrowingAreaSettingsButton(_controller, compact, 34, this);
    _row->addWidget(_settings);
}

void GrowingAreaAdditionalAppBar::_followWidth()
{
    // Rebuilding discards the pickers and the group's scroll position, so a resize within the same
    // form leaves the row untouched.
    if (const Form form = formFor(CustomSizeSelection::getWidth(this)); form != _form)
        _build(form);
}
