/*
 * Builds and shows the wide settings dialog of a growing area: a menu panel at the left and the
 * chosen screen at the right. showGrowingAreaSettingsDialog() puts the dialog on the overlay, and
 * the dialog's constructor registers the settings controller that both panels work on. A menu
 * entry only calls a method of that controller; when activeScreen changes, an effect schedules
 * both panels to be cleared and built again. A second effect follows the growing area's name and
 * rewrites just the title label. When the overlay entry closes, the controllers are taken out of
 * the registry, so the next dialog starts from fresh ones.
 */
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"

#include "common/pop_ups/close_dialog_button.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/containers/hover_tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/placeholder_page.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/indicators_settings_page/application/indicators_settings_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/indicators_settings_page/views/indicators_settings_list.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_pages.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Within [lower, upper]; an empty range gives its lower bound.
int limited(double value, double lower, double upper)
{
    // The minimum comes first and the maximum last, so the lower bound wins when the two cross:
    // limited(300, 240, 200) takes 200, then 240. std::clamp would be undefined for such a range.
    // The fraction is cut, not rounded, so 260.5 becomes 260.
    return int(std::max(lower, std::min(value, upper)));
}

// An entry of the left panel: grey while selected or under the mouse.
class MenuButton : public HoverTapArea {
public:
    // The selected state is fixed for the button's life, in the font weight as well as in the
    // background. A new choice shows because the whole menu is rebuilt, not because a button is
    // updated.
    MenuButton(const QString &label, bool selected, std::function<void()> action, QWidget *parent)
        : HoverTapArea(std::move(action), parent)
        , _selected(selected)
    {
        setObjectName(QStringLiteral("settingsMenu"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        auto *text = new StyledLabel(label, KitText::style(KitColors::black, 16, selected ? 500 : 300), this);
        text->setWordWrap(true);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Leaving without painting lets the white of the panel show through an idle entry.
        if (!_selected && !isHovered())
            return;
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::inactive);
        painter.drawRoundedRect(rect(), 8, 8);
    }

private:
    bool _selected;
};

// The delete action at the foot of the menu: a red delete icon in a small square and the label.
class DeleteRowAction : public HoverTapArea {
public:
    DeleteRowAction(const QString &label, std::function<void()> action, QWidget *parent)
        : HoverTapArea(std::move(action), parent)
    {
        setObjectName(QStringLiteral("deleteWarmhouse"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        // The icon box is given an empty action: the deletion hangs on the row, whose action went
        // to HoverTapArea.
        row->addWidget(new IconBoxButton({}, KitIcon{KitIcons::trash, KitColors::destructiveRed},
                                         {.size = 24, .fill = QColor(0xFFFAE9E9u), .radius = 6, .iconSize = 14}, this));
        row->addWidget(new StyledLabel(label, KitText::style(KitColors::destructiveRed, 16, 300), this), 1);
    }
};

// The left panel's header and the gap under it, by the window's width.
struct LeftPanelHeader {
    int height;
    int gap;

    static LeftPanelHeader forWidth(double windowWidth)
    {
        // Both limits are inclusive: 1024 still gives {84, 20}, 1025 gives {72, 24}, 1440 gives
        // {72, 24} and 1441 gives {72, 28}. The gap is the full distance to the menu, of which
        // _buildLeft() subtracts the column's own spacing.
        if (windowWidth <= 1024)
            return {84, 20};
        return {72, windowWidth <= 1440 ? 24 : 28};
    }
};

// A white rounded panel; taps on it never close the dialog.
class SettingsPanel : public QWidget {
public:
    explicit SettingsPanel(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::white);
        painter.drawRoundedRect(rect(), 16, 16);
    }
    // Qt passes an ignored mouse event on to the parent, here the dialog, which closes on a
    // release outside the panels. Qt also sends the release to the widget that was pressed, so a
    // drag that starts in a panel and ends beside it stops here and leaves the dialog open.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Closes by going back in the navigator, so callers need no pointer to the dialog or its overlay
// entry. Without a navigator it does nothing.
void closeSettingsDialog()
{
    if (Navigator *nav = Navigator::instance())
        nav->back();
}

// For the screens that bring no header of their own; the stretch pushes the close button to the
// right edge. The weather screen and the steps built by the hook don't use it.
QWidget *closeHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new CloseDialogButton(&closeSettingsDialog, header));
    return header;
}

} // namespace

// Picks the wanted size by the window's width, then fits it into the room there is. A window 1280
// wide with maxWidth 1200 and maxHeight 704 wants 764 by 764 with a left panel of 300, and gets
// 764 by 704 with 300. An unknown width is treated like a window of 550 or less.
SettingsDialogSize settingsDialogSize(std::optional<double> windowWidth, double maxWidth, double maxHeight)
{
    double width = 400, height = 600, left = 285;
    // The widest case is tested first and the limits are strict: 1440 still falls into the 764
    // wide case, and 550 keeps the defaults.
    if (windowWidth && *windowWidth > 1440) {
        width = 1000;
        height = 764;
        left = 400;
    } else if (windowWidth && *windowWidth > 1024) {
        width = 764;
        height = 764;
        left = 300;
    } else if (windowWidth && *windowWidth > 550) {
        width = 712;
        height = 764;
        left = 300;
    }
    SettingsDialogSize size;
    size.width = limited(width, 320, maxWidth);
    size.height = limited(height, 420, maxHeight);
    // Half of the width already limited above, not of the wanted one, so this must come after
    // size.width. With a window 600 wide and maxWidth 520, the dialog shrinks from 712 to 520 and
    // the left panel from 300 to 260.
    size.leftPanel = limited(left, 240, size.width / 2.0);
    return size;
}

GrowingAreaSettingsDialog::GrowingAreaSettingsDialog(const GrowingAreaModel &growingArea, const QList<SectionModel> &sections,
                                                     const QStringList &meteoIndicators, bool employee, bool expert,
                                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(growingAreaSettingsDialogName);
    ControllerRegistry &registry = ControllerRegistry::instance();
    // A dialog that starts while another's controller is still registered replaces it: the
    // new one must not inherit a stale screen or a stale growing area.
    if (registry.isRegistered<RadavivuvUettingsPageController>())
        registry.remove<RadavivuvUettingsPageController>(QString(), Removal::Forced);
    // The registry takes ownership. The dialog keeps only a QPointer, which turns null once the
    // controller is deleted, hence the null checks in the methods below.
    _controller = registry.put(std::make_unique<RadavivuvUettingsPageController>(RadavivuvUettingsPageController::Arguments{
        .employeeIndicatorsOnly = employee,
        .expertRestricted = expert,
        .growingArea = growingArea,
        .meteoIndicators = meteoIndicators,
        .sections = sections}));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _left = new SettingsPanel(this);
    _leftColumn = new QVBoxLayout(_left);
    _leftColumn->setContentsMargins(16, 0, 16, 16);
    _leftColumn->setSpacing(12);
    _right = new SettingsPanel(this);
    _rightColumn = new QVBoxLayout(_right);
    _rightColumn->setContentsMargins(24, 16, 24, 16);
    _rightColumn->setSpacing(0);
    row->addStretch(1);
    row->addWidget(_left);
    row->addWidget(_right);
    row->addStretch(1);
    // Needs both panels, whose sizes it fixes, and must run before the first build: _buildRight()
    // hands _size.height to the step builder, and until now it is 0.
    _applySize();

    // Created before the effects, because the screen effect calls schedule() on both.
    _rebuildLeft = std::make_unique<DeferredRebuild>(this, [this] { _buildLeft(); });
    _rebuildRight = std::make_unique<DeferredRebuild>(this, [this] { _buildRight(); });
    _screenEffect = std::make_unique<Effect>(this, [this] {
        if (!_controller)
            return;
        (void)_controller->activeScreen.value();
        // Scheduled rather than built here: activeScreen usually changes inside the tap handler of
        // a menu entry or the back button, and building clears the very column that holds that
        // button.
        _rebuildLeft->schedule();
        _rebuildRight->schedule();
    });
    _titleEffect = std::make_unique<Effect>(this, [this] {
        // The text is read before the label is checked, so the effect reads the growing area's
        // name even while no title is shown, as in the object parameters menu. With the check
        // first, such a run would read nothing to follow.
        const QString title = _leftTitleText();
        if (_leftTitle)
            _leftTitle->setText(title);
    });
}

// Shared by _buildLeft() and the title effect, so a rebuilt title and one changed in place read
// the same. A growing area without a name leaves the part after the full stop empty.
QString GrowingAreaSettingsDialog::_leftTitleText() const
{
    if (!_controller)
        return {};
    return translate(QStringLiteral("settings")) + QStringLiteral(". ")
           + _controller->growingArea.value().name.value_or(QString());
}

RadavivuvUettingsPageController *GrowingAreaSettingsDialog::controller() const
{
    return _controller;
}

// Defined here because the header only forward-declares Effect and DeferredRebuild, and unique_ptr
// needs the complete types to delete them. Members go in reverse order of declaration, so the
// effects are gone before the rebuilds they call; keep that order in the class.
GrowingAreaSettingsDialog::~GrowingAreaSettingsDialog() = default;

// Measures the surrounding window, leaving 80 of its width and 96 of its height free. window()
// returns the widget itself while the dialog has no parent; then the width comes from
// CustomSizeSelection and the height is taken as 800.
void GrowingAreaSettingsDialog::_applySize()
{
    const QWidget *window = this->window();
    const std::optional<double> windowWidth =
        window && window != this ? std::optional<double>(window->width()) : std::optional<double>(CustomSizeSelection::getWidth(this));
    const double windowHeight = window && window != this ? window->height() : 800;
    _size = settingsDialogSize(windowWidth, (windowWidth ? *windowWidth : 400) - 80, windowHeight - 96);
    _left->setFixedSize(_size.leftPanel, _size.height);
    // The 12 is the row's spacing, so that both panels and the gap add up to the dialog's width:
    // 300 + 12 + 452 = 764.
    _right->setFixedSize(qMax(0, _size.width - _size.leftPanel - 12), _size.height);
}

void GrowingAreaSettingsDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applySize();
}

// A press beside the panels that is released over one of them still arrives here, and the geometry
// test keeps the dialog open. The 12 pixel gap between the panels belongs to neither, so a tap
// there closes it.
void GrowingAreaSettingsDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Outside the panels: the dark area around them.
    if (!_left->geometry().contains(event->position().toPoint()) && !_right->geometry().contains(event->position().toPoint()))
        closeSettingsDialog();
    event->accept();
}

void GrowingAreaSettingsDialog::_buildLeft()
{
    KitLayout::clear(_leftColumn);
    RadavivuvUettingsPageController *controller = _controller;
    if (!controller)
        return;
    // The buttons' actions hold this guarded pointer, not the raw one, because the controller
    // belongs to the registry and can be removed while the buttons still exist.
    const QPointer<RadavivuvUettingsPageController> owner(controller);
    // Takes the controller's method as a member pointer, so each entry is one line: translation
    // key, selected state, what to open.
    const auto entry = [this, owner](const char *key, bool selected, void (RadavivuvUettingsPageController::*open)()) {
        _leftColumn->addWidget(new MenuButton(translate(QString::fromLatin1(key)), selected,
                                              [owner, open] {
                                                  if (owner)
                                                      (owner.data()->*open)();
                                              },
                                              _left));
    };
    const SettingsScreen screen = controller->activeScreen.value();
    using C = RadavivuvUettingsPageController;
    const LeftPanelHeader sizes = LeftPanelHeader::forWidth(window() && window() != this ? window()->width() : 1280);
    // The header, then its gap (the column's own spacing is part of it) before the menu.
    const int extraGap = std::max(0, sizes.gap - _leftColumn->spacing());
    auto *header = new QWidget(_left);
    header->setObjectName(QStringLiteral("settingsHeader"));
    header->setFixedHeight(sizes.height + extraGap);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, extraGap);
    _leftColumn->addWidget(header);
    // The object parameters replace the whole menu, with a back arrow in place of the title and no
    // delete action. The arrow sets the screen to root, which brings the main menu back.
    if (controller->isObjectParamsMode()) {
        auto *back = new IconBoxButton(
            [owner] {
                if (owner)
                    owner->back();
            },
            KitIcon{KitIcons::arrowLeft, KitColors::black}, {.size = 34, .border = KitColors::border, .radius = 8, .iconSize = 16},
            header);
        back->setObjectName(QStringLiteral("settingsBack"));
        back->setAccessibleName(translate(QStringLiteral("back")));
        headerRow->addWidget(back, 0, Qt::AlignLeft | Qt::AlignVCenter);
        headerRow->addStretch(1);
        entry("name_of_object_header", screen == SettingsScreen::objectName, &C::openObjectName);
        entry("location_of_object_header", screen == SettingsScreen::objectLocation, &C::openObjectLocation);
        entry("size_of_object", screen == SettingsScreen::objectType, &C::openObjectType);
        _leftColumn->addStretch(1);
        return;
    }
    auto *title = new StyledLabel(_leftTitleText(), KitText::style(KitColors::black, 20, 500), header);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setWordWrap(true);
    // Kept for the title effect. It is a QPointer, so once this label is deleted by a later clear,
    // the effect finds null instead of a dangling pointer.
    _leftTitle = title;
    // Room for two wrapped lines and 4 pixels more, so a long name can't outgrow the header's
    // fixed height: a line height of 24 gives 52.
    title->setMaximumHeight(int(2 * KitText::lineHeight(title->textStyle())) + 4);
    headerRow->addWidget(title, 1, Qt::AlignVCenter);
    // Root has no entry of its own: _buildRight() shows the indicator list for it too, so the
    // indicators entry is the one marked.
    const bool indicatorsSelected = screen == SettingsScreen::indicators || screen == SettingsScreen::root;
    entry("indicator_settings_title", indicatorsSelected, &C::openIndicators);
    // An employee's menu ends here, without the weather service and the delete action. This is
    // tested before the expert's restriction, so it decides when both flags are set. An expert
    // loses only the three entries below and keeps the last two.
    if (controller->employeeIndicatorsOnly()) {
        _leftColumn->addStretch(1);
        return;
    }
    if (!controller->expertRestricted()) {
        entry("warmhouse_params", controller->isObjectParamsMode(), &C::openObjectParams);
        entry("kinds_and_crops", screen == SettingsScreen::cultures, &C::openCultures);
        entry("Setting up day and night_header", screen == SettingsScreen::objectDaytime, &C::openObjectDaytime);
    }
    entry("weather_service_settings", screen == SettingsScreen::weatherServiceSettings, &C::openWeatherServiceSettings);
    _leftColumn->addStretch(1);
    _leftColumn->addWidget(new DeleteRowAction(translate(QStringLiteral("delete_warmhouse")),
                                               [owner] {
                                                   if (owner)
                                                       owner->openDeleteWarmhouseDialog();
                                               },
                                               _left));
}

void GrowingAreaSettingsDialog::_buildRight()
{
    KitLayout::clear(_rightColumn);
    RadavivuvUettingsPageController *controller = _controller;
    if (!controller)
        return;
    const SettingsScreen screen = controller->activeScreen.value();
    // The panel stays empty for this screen: the column was cleared above and nothing is added.
    if (screen == SettingsScreen::objectParamsRoot)
        return;
    // The wizard's steps come from the wizard itself, with their own header, and the
    // day/night screen from the day/night settings.
    const auto &buildStep = InnerPageHooks::installed().buildGrowingAreaStepScreen;
    const bool wizardStep = screen == SettingsScreen::objectName || screen == SettingsScreen::objectLocation
                            || screen == SettingsScreen::objectType || screen == SettingsScreen::objectDaytime;
    // The hook may be unset or return null. The step screens then match none of the cases below
    // and end at the placeholder, under a plain close header.
    if (wizardStep && buildStep) {
        if (QWidget *step = buildStep(screen, controller->growingArea.value(), _size.height, _right)) {
            _rightColumn->addWidget(step, 1);
            return;
        }
    }
    if (screen == SettingsScreen::weatherServiceSettings) {
        _buildWeatherScreen(*controller);
        return;
    }
    _rightColumn->addWidget(closeHeader(_right));
    if (screen == SettingsScreen::cultures) {
        _rightColumn->addWidget(new StyledLabel(translate(QStringLiteral("kinds_and_crops")),
                                                KitText::style(KitColors::black, 20, 500), _right));
        _rightColumn->addSpacing(12);
        QVBoxLayout *content = nullptr;
        // Creates the scroll area and hands back the layout of its inner widget through content.
        // The list's parent is that inner widget, so that it scrolls.
        QScrollArea *scroll = pageScrollArea(_right, &content);
        content->setContentsMargins(0, 0, 8, 0);
        content->addWidget(new SectionSettingsList(*controller, scroll->widget()));
        content->addStretch(1);
        _rightColumn->addWidget(scroll, 1);
        return;
    }
    if (screen == SettingsScreen::root || screen == SettingsScreen::indicators) {
        // The indicator list works on a controller of its own, kept for the dialog's life.
        ControllerRegistry &registry = ControllerRegistry::instance();
        // The tag carries the growing area's id, so coming back from another screen finds the same
        // controller instead of putting a second one. The handler in
        // showGrowingAreaSettingsDialog() builds its tag from the id the dialog was opened with;
        // the two must agree for the controller to be removed.
        const QString tag = IndicatorsSettingsPageController::dialogTag(controller->growingArea.value().id);
        IndicatorsSettingsPageController *indicators =
            registry.isRegistered<IndicatorsSettingsPageController>(tag)
                ? registry.find<IndicatorsSettingsPageController>(tag)
                : registry.put(std::make_unique<IndicatorsSettingsPageController>(controller->growingArea.value()), {.tag = tag});
        _rightColumn->addSpacing(8);
        _rightColumn->addWidget(new IndicatorsSettingsPage(*indicators, false, _right), 1);
        return;
    }
    _rightColumn->addWidget(new PlaceholderPage(screen == SettingsScreen::objectDaytime ? QStringLiteral("ObjectDaytimeLayout")
                                                                                       : QString(),
                                                toText(screen), _right),
                            1);
}

// The weather-service screen: the save state in the header (no title, no retry: the next
// switch sends the whole list again), the description, then the switches.
void GrowingAreaSettingsDialog::_buildWeatherScreen(RadavivuvUettingsPageController &controller)
{
    // The bar gets the addresses of the controller's properties, not their present values, so it
    // can follow a save while it is shown. Those addresses are good only as long as the controller
    // lives.
    _rightColumn->addWidget(new AdditionalAppBarWithLoading({.leftPadding = 0,
                                                             .rightPadding = 0,
                                                             .onClose = &closeSettingsDialog,
                                                             .isSaving = &controller.isSaving,
                                                             .isSaved = &controller.isSavedVisible,
                                                             .isSaveFailed = &controller.isSaveFailed},
                                                            _right));
    _rightColumn->addSpacing(20);
    auto *description = new StyledLabel(translate(QStringLiteral("weather_service_settings_description")),
                                        KitText::style(KitColors::secondaryText, 14, 300), _right);
    description->setWordWrap(true);
    _rightColumn->addWidget(description);
    _rightColumn->addSpacing(12);
    QVBoxLayout *content = nullptr;
    QScrollArea *scroll = pageScrollArea(_right, &content);
    content->setContentsMargins(0, 0, 8, 0);
    content->addWidget(new WeatherServiceSettingsList(controller, 0, scroll->widget()));
    content->addStretch(1);
    _rightColumn->addWidget(scroll, 1);
}

OverlayEntry *showGrowingAreaSettingsDialog(const GrowingAreaModel &growingArea, const QList<SectionModel> &sections,
                                            const QStringList &meteoIndicators, bool employee, bool expert)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    // The builder captures copies, since the parameters are references that may be gone if it runs
    // after this function returns. The placement gives the dialog the whole area, so taps beside
    // the panels reach its own mouseReleaseEvent().
    OverlayEntry *entry = navigator->overlay().show(
        [=] {
            return static_cast<QWidget *>(new GrowingAreaSettingsDialog(growingArea, sections, meteoIndicators, employee, expert));
        },
        {.kind = OverlayKind::Dialog,
         .name = growingAreaSettingsDialogName,
         .barrierColor = QColor(0, 0, 0, 70),
         .placement = [](const QRect &area, const QWidget &) { return area; }});
    // Worked out now, so the handler needs to keep only the tag and not the growing area.
    const QString indicatorsTag = IndicatorsSettingsPageController::dialogTag(growingArea.id);
    if (entry)
        QObject::connect(entry, &OverlayEntry::closed, entry, [indicatorsTag] {
            // Nothing the dialog registered may outlive it: a later dialog or page would
            // otherwise find this one's controllers, with their screen and growing area.
            ControllerRegistry &registry = ControllerRegistry::instance();
            // Each removal asks first, because the controller may already be gone, and the
            // indicators' one exists only if their list was shown.
            if (registry.isRegistered<RadavivuvUettingsPageController>())
                registry.remove<RadavivuvUettingsPageController>(QString(), Removal::Forced);
            if (registry.isRegistered<IndicatorsSettingsPageController>(indicatorsTag))
                registry.remove<IndicatorsSettingsPageController>(indicatorsTag, Removal::Forced);
            // The controllers behind the step screens are not known here, so releasing them is
            // left to the hook, if one is set.
            if (const auto &release = InnerPageHooks::installed().releaseGrowingAreaStepControllers)
                release();
        });
    return entry;
}
