/*
 * Lays out and paints page headers 56 pixels high with a back button, an optional title and
 * actions. AppBarFrame does the work from a Look: its constructor adopts the widgets, _layOut()
 * places them by hand without a Qt layout, and _goBack() runs the page's handler or the navigator.
 * The CustomAppBar classes only fill in a Look, and AppBarTextAction is the translated text button
 * that two of them add.
 */
#include "common/widgets/app_bars/custom_app_bar.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/window_size_watcher.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int barHeight = 56;
constexpr int titleSpacing = 16; // between the leading slot and a title that is not centred
constexpr double defaultLeadingWidth = 56;
const QColor pageBackground(0xFFFDFDFDu);

void goBack()
{
    // Without a navigator the tap does nothing.
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

// A component's preferred size; a fixed-size widget without a layout has no hint of its own.
QSize hintOf(const QWidget *widget)
{
    // A widget fixed at 34 by 34 whose hint is (-1, -1) comes out as 34 by 34; the maximum is
    // applied last and caps a larger hint.
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

TextStyle doneStyle()
{
    return KitText::style(KitColors::purple, 14, 400);
}

} // namespace

AppBarFrame::AppBarFrame(Look look, QWidget *parent)
    : QWidget(parent)
    , _look(std::move(look))
{
    auto back = [this] { _goBack(); };
    if (_look.backStyle == BackStyle::Circle)
        _backButton = new IconBoxButton(back, {KitIcons::arrowLeft, KitColors::black},
                                  {.size = 34, .fill = KitColors::white, .border = KitColors::border, .radius = 17},
                                  this);
    else
        _backButton = new AppBackButton(back, std::nullopt, this);
    // Reparenting makes the bar the owner of the title and the actions, which are then deleted
    // with it.
    if (_look.title)
        _look.title->setParent(this);
    for (QWidget *action : _look.actions)
        action->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Covers changes of the window's size that leave the bar's own size alone and so bring no
    // resizeEvent(), while the default padding may differ.
    new WindowSizeWatcher(this, [this] { _layOut(); });
}

double AppBarFrame::leftPadding() const
{
    return _look.leftPadding.value_or(ScreenPadding::getAppBarPadding(this));
}

double AppBarFrame::rightPadding() const
{
    return _look.rightPadding.value_or(ScreenPadding::getAppBarPadding(this));
}

QSize AppBarFrame::sizeHint() const
{
    // Counts only the paddings and 34 px for a back button; the title and actions are left out,
    // since the expanding policy lets the bar fill its row.
    return QSize(int(leftPadding() + rightPadding() + 34), barHeight);
}

QSize AppBarFrame::minimumSizeHint() const
{
    // A minimum width of zero keeps the bar from stopping a window from getting narrower.
    return QSize(0, barHeight);
}

void AppBarFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), _look.background);
}

void AppBarFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layOut();
}

void AppBarFrame::_layOut()
{
    const double left = leftPadding();
    const double right = width() - rightPadding();
    // The slot reserved at the start may be wider than the button. With a left padding of 0 and a
    // leadingWidth of 56, the title starts at 56 + 16 = 72 while the button keeps its own width.
    const double leading = _look.leadingWidth.value_or(_backButton->sizeHint().width());
    const QSize backSize = _backButton->sizeHint();
    _backButton->setGeometry(int(left), (barHeight - backSize.height()) / 2, backSize.width(), backSize.height());

    double actionsLeft = right;
    // Placed from the right end backwards, so the actions stand in list order with the last at the
    // edge. In a bar 400 wide with a padding of 20, actions 30 and 40 wide start at 310 and 340.
    for (auto it = _look.actions.rbegin(); it != _look.actions.rend(); ++it) {
        const QSize hint = hintOf(*it);
        actionsLeft -= hint.width();
        (*it)->setGeometry(int(actionsLeft), (barHeight - hint.height()) / 2, hint.width(), hint.height());
    }

    if (!_look.title)
        return;
    const double start = left + leading + titleSpacing;
    // The gap before the actions is left out when there are none, so the title can reach the right
    // padding.
    const double end = actionsLeft - (_look.actions.isEmpty() ? 0 : titleSpacing);
    // When the actions reach past the title's start, the title gets no width instead of a negative
    // one.
    const double room = std::max(0.0, end - start);
    const QSize hint = hintOf(_look.title);
    // A title that is not centred gets the whole middle, so it can align itself in it.
    const double titleWidth = _look.centerTitle ? std::min<double>(hint.width(), room) : room;
    double x = start;
    // Centres the title on the whole bar, then shifts it only as far as its neighbours require. In
    // a bar 400 wide with start 90, end 250 and a title of 120, the centred 140 becomes 130. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
    if (_look.centerTitle)
        x = std::clamp((width() - titleWidth) / 2, start, std::max(start, end - titleWidth));
    _look.title->setGeometry(int(x), (barHeight - hint.height()) / 2, int(titleWidth), hint.height());
}

void AppBarFrame::_goBack()
{
    // A page's own handler replaces the navigation; it does not run in addition to it.
    if (_look.onBack)
        _look.onBack();
    else
        goBack();
}

// One value sets the padding on both sides; left empty, both come from ScreenPadding.
CustomAppBar::CustomAppBar(std::function<void()> onBack, QList<QWidget *> actions, QColor backgroundColor,
                           std::optional<double> horizontalPadding, QWidget *parent)
    : AppBarFrame({.background = std::move(backgroundColor),
                   .onBack = std::move(onBack),
                   .actions = std::move(actions),
                   .leftPadding = horizontalPadding,
                   .rightPadding = horizontalPadding},
                  parent)
{
}

CustomAppBarWithTitle::CustomAppBarWithTitle(QWidget *title, bool centerTitle, std::function<void()> onBack,
                                             QList<QWidget *> actions, std::optional<double> horizontalPadding,
                                             QWidget *parent)
    : AppBarFrame({.background = pageBackground,
                   .onBack = std::move(onBack),
                   .title = title,
                   .centerTitle = centerTitle,
                   .actions = std::move(actions),
                   .leftPadding = horizontalPadding,
                   .rightPadding = horizontalPadding},
                  parent)
{
}

// With no onBack given, the back button goes through the navigator.
CustomAppBarWithPop::CustomAppBarWithPop(QWidget *parent)
    : AppBarFrame({.background = pageBackground, .leftPadding = 20.0, .rightPadding = 20.0}, parent)
{
}

// Only the right padding is fixed, at 0, so the title's room runs to the bar's edge; the left one
// still comes from ScreenPadding.
CustomAppBarWithTitleNoRightPadding::CustomAppBarWithTitleNoRightPadding(QWidget *title, bool centerTitle,
                                                                         QWidget *parent)
    : AppBarFrame({.background = pageBackground, .title = title, .centerTitle = centerTitle, .rightPadding = 0.0},
                  parent)
{
}

// The 20 px after the text belong to the action's own width and come on top of the bar's right
// padding.
CustomAppBarWithTitleCalendar::CustomAppBarWithTitleCalendar(std::function<void()> onBack,
                                                             std::function<void()> onDone, QWidget *title,
                                                             bool centerTitle, QColor backgroundColor, QWidget *parent)
    : AppBarFrame({.background = std::move(backgroundColor),
                   .onBack = std::move(onBack),
                   .title = title,
                   .centerTitle = centerTitle,
                   .actions = {new AppBarTextAction(QStringLiteral("done"), std::move(onDone), 20)}},
                  parent)
{
}

// Both paddings are 0 here, so the action's own 10 px are what keeps its text off the right edge.
CustomAppBarWithTitleNotes::CustomAppBarWithTitleNotes(std::function<void()> onDone, QWidget *title,
                                                       bool centerTitle, QWidget *parent)
    : AppBarFrame({.background = QColor(0xFFF6F6F6u),
                   .title = title,
                   .centerTitle = centerTitle,
                   .actions = {new AppBarTextAction(QStringLiteral("done"), std::move(onDone), 10)},
                   .leftPadding = 0.0,
                   .rightPadding = 0.0,
                   .backStyle = BackStyle::Circle,
                   .leadingWidth = defaultLeadingWidth},
                  parent)
{
}

AppBarTextAction::AppBarTextAction(QString textKey, std::function<void()> onTap, double rightSpace, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _textKey(std::move(textKey))
    , _rightSpace(rightSpace)
{
}

// The key is kept and translated on each call, so measuring and painting use the text that
// translate() gives at that moment.
QString AppBarTextAction::text() const
{
    return translate(_textKey);
}

QSize AppBarTextAction::sizeHint() const
{
    const TextStyle style = doneStyle();
    // Rounded up so the text is not cut: a width of 31.2 plus a space of 20 gives 52.
    return QSize(int(std::ceil(KitText::width(style, text()) + _rightSpace)), barHeight);
}

void AppBarTextAction::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Leaves the reserved space free at the right: in a width of 52 with 20 reserved, the text is
    // aligned to the right end of the first 32.
    KitText::drawLine(painter, QRectF(0, 0, width() - _rightSpace, height()), doneStyle(), text(),
                      Qt::AlignRight | Qt::AlignVCenter);
}
