/*
 * Draws the instruction stories and turns taps and swipes into calls on the controller. The screen
 * builds one stacked widget per story page up front, and an effect then copies the controller's
 * page and progress into the stack and the row of bars. Input goes only to the controller: the
 * event filter on the stack and the Next button ask for a page, and the visible page changes when
 * the effect sees the new currentPage. The pictures are painted in code around the centre of their
 * area, so no image files are involved.
 */
#include "add_box/stories/story_screen.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// --- the bars -------------------------------------------------------------------------

StoryProgressRow::StoryProgressRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("storyProgress"));
    setFixedHeight(2);
}

// Progress is clamped because the controller's last tick can step slightly past 1.0, which would
// draw the bar wider than its slot.
void StoryProgressRow::setState(int pages, int current, double progress)
{
    _pages = pages;
    _current = current;
    _progress = std::clamp(progress, 0.0, 1.0);
    update();
}

// Pages already passed are full and later ones empty. With current = 1 and progress 0.4, three
// bars get 1.0, 0.4 and 0.0.
double StoryProgressRow::fillOf(int index) const
{
    if (index < _current)
        return 1.0;
    return index == _current ? _progress : 0.0;
}

void StoryProgressRow::paintEvent(QPaintEvent *)
{
    // Until setState() brings a positive page count there is nothing to draw, and the check also
    // keeps the division below from a zero divisor.
    if (_pages <= 0)
        return;
    QPainter painter(this);
    const qreal gap = 4;
    // The gaps lie only between bars, one fewer than the pages. At a width of 320 with four pages
    // each bar is (320 - 12) / 4 = 77 wide, they start at 0, 81, 162 and 243, and the last ends
    // exactly at 320.
    const qreal barWidth = (width() - gap * (_pages - 1)) / _pages;
    for (int index = 0; index < _pages; ++index) {
        const QRectF bar(index * (barWidth + gap), 0, barWidth, height());
        painter.fillRect(bar, KitColors::border);
        // Painted over the full grey bar, so the unfilled rest of it stays visible on the right.
        painter.fillRect(QRectF(bar.topLeft(), QSizeF(bar.width() * fillOf(index), bar.height())), KitColors::purple);
    }
}

// --- the pictures ---------------------------------------------------------------------

StoryPicture::StoryPicture(StoryPage::Picture picture, QWidget *parent)
    : QWidget(parent)
    , _picture(picture)
{
    setObjectName(QStringLiteral("storyPicture"));
    setMinimumSize(200, 160);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {

const QColor unitGrey{0xFF3A3A3Au};
const QColor pale{0xFFF4F4FDu};

// The unit: a dark box with a green light, its antenna up.
void drawUnit(QPainter &painter, const QRectF &box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(unitGrey);
    painter.drawRoundedRect(box, 10, 10);
    painter.setBrush(QColor(0xFF4CD964u));
    painter.drawEllipse(QPointF(box.right() - 16, box.top() + 16), 5, 5);
    painter.setPen(QPen(unitGrey, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(box.left() + 18, box.top()), QPointF(box.left() + 18, box.top() - 22));
}

// Draws count concentric arcs around the centre, with radii 12, 24, 36 and so on.
void drawWaves(QPainter &painter, const QPointF &centre, int count)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(KitColors::purple, 4, Qt::SolidLine, Qt::RoundCap));
    for (int wave = 1; wave <= count; ++wave) {
        const qreal radius = 12.0 * wave;
        // Qt measures arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 45 and spanning 90 degrees gives a quarter circle that opens straight
        // upwards.
        painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 45 * 16, 90 * 16);
    }
}

void drawScreen(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(unitGrey, 3));
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace

void StoryPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The area is at most 275 wide and centred: a widget 400 wide gets a left margin of 62.5. All
    // drawings below use fixed offsets from its centre and do not scale, and the lowest reaches 80
    // below it, which just fits the minimum height of 160.
    const qreal side = std::min<qreal>(width(), 275);
    const QRectF area((width() - side) / 2, 0, side, height());
    KitPaint::flatFill(painter, pale);
    painter.drawRoundedRect(area, 24, 24);
    const QPointF centre = area.center();
    switch (_picture) {
    case StoryPage::Picture::plugIn: {
        drawUnit(painter, QRectF(centre.x() - 70, centre.y() - 30, 100, 70));
        painter.setPen(QPen(unitGrey, 4, Qt::SolidLine, Qt::RoundCap));
        // The cable starts on the right edge of the unit, at -70 + 100 = 30 from the centre, and
        // ends at 80, 60, the middle of the left side of the white box drawn next. Moving either
        // shape means moving these points.
        QPainterPath cable(QPointF(centre.x() + 30, centre.y() + 20));
        cable.cubicTo(QPointF(centre.x() + 60, centre.y() + 20), QPointF(centre.x() + 50, centre.y() + 60),
                      QPointF(centre.x() + 80, centre.y() + 60));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(cable);
        painter.setBrush(KitColors::white);
        painter.drawRoundedRect(QRectF(centre.x() + 80, centre.y() + 40, 30, 40), 6, 6);
        break;
    }
    case StoryPage::Picture::joinNetwork: {
        drawScreen(painter, QRectF(centre.x() - 80, centre.y() - 40, 160, 100));
        painter.setPen(Qt::NoPen);
        painter.setBrush(pale);
        painter.drawRoundedRect(QRectF(centre.x() - 64, centre.y() + 4, 128, 22), 6, 6);
        // drawText() uses the pen for its colour, so the pen switched off for the field has to be
        // set again.
        painter.setPen(KitColors::black);
        painter.setFont(KitText::style(KitColors::black, 12, 500).font());
        painter.drawText(QRectF(centre.x() - 56, centre.y() + 4, 112, 22), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Zelvane"));
        drawWaves(painter, QPointF(centre.x(), centre.y() - 4), 3);
        break;
    }
    case StoryPage::Picture::chooseNetwork: {
        drawScreen(painter, QRectF(centre.x() - 70, centre.y() - 70, 140, 140));
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < 4; ++row) {
            // Four rows 28 apart, with tops from -52 to 32 around the centre; the second one is
            // coloured as the chosen one.
            painter.setBrush(row == 1 ? KitColors::purple : KitColors::border);
            painter.drawRoundedRect(QRectF(centre.x() - 54, centre.y() - 52 + row * 28, 108, 16), 4, 4);
        }
        break;
    }
    case StoryPage::Picture::plugCable: {
        drawUnit(painter, QRectF(centre.x() - 100, centre.y() - 20, 80, 60));
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitColors::purple);
        painter.drawRoundedRect(QRectF(centre.x() + 20, centre.y() - 10, 90, 44), 10, 10);
        painter.setPen(QPen(KitColors::white, 3, Qt::SolidLine, Qt::RoundCap));
        for (int port = 0; port < 3; ++port)
            painter.drawLine(QPointF(centre.x() + 40 + port * 20, centre.y() + 20), QPointF(centre.x() + 40 + port * 20, centre.y() + 26));
        painter.setPen(QPen(unitGrey, 4, Qt::SolidLine, Qt::RoundCap));
        // Joins the right edge of the unit, at -100 + 80 = -20, to the left edge of the purple box
        // at 20.
        painter.drawLine(QPointF(centre.x() - 20, centre.y() + 10), QPointF(centre.x() + 20, centre.y() + 10));
        break;
    }
    case StoryPage::Picture::enterPassword: {
        drawScreen(painter, QRectF(centre.x() - 90, centre.y() - 40, 180, 90));
        painter.setPen(Qt::NoPen);
        painter.setBrush(unitGrey);
        for (int dot = 0; dot < 6; ++dot)
            painter.drawEllipse(QPointF(centre.x() - 60 + dot * 16, centre.y() - 10), 5, 5);
        painter.setBrush(KitColors::purple);
        painter.drawRoundedRect(QRectF(centre.x() - 60, centre.y() + 12, 120, 24), 8, 8);
        break;
    }
    }
}

// --- the screen -----------------------------------------------------------------------

StoryScreen::StoryScreen(StoryController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("StoryScreen"));
    // Returning here skips the progress row, the page stack, the event filter and the effect.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::storiesPage);
        return;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar(
        [] {
            StoryController::backSwipeAttempted();
            if (Navigator *navigator = Navigator::instance())
                navigator->back();
        },
        {}, KitColors::page, std::nullopt, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 8, 20, 16);
    body->setSpacing(16);
    _progress = new StoryProgressRow(this);
    body->addWidget(_progress);
    _pages = new QStackedWidget(this);
    _pages->setObjectName(QStringLiteral("storyPages"));
    // The stack is filled in the order of controller.pages, so an index means the same page in
    // both; the effect and the swipe handling rely on that.
    for (const StoryPage &page : controller.pages)
        _pages->addWidget(buildPage(page, _pages));
    // Lets eventFilter() see the mouse events of the stack before the stack itself does.
    _pages->installEventFilter(this);
    body->addWidget(_pages, 1);
    auto *next = new DonePurpleButton({.onPressed =
                                           [self = _controller] {
                                               if (self)
                                                   launch(self->nextPage(), QStringLiteral("StoryScreen.nextPage"));
                                           },
                                       .label = translate(QStringLiteral("next_warmhouse_iteration"))},
                                      this);
    next->setObjectName(QStringLiteral("storyNext"));
    next->setMinimumHeight(48);
    body->addWidget(next);
    outer->addLayout(body);
    _effect = std::make_unique<Effect>(this, [this] {
        if (!_controller)
            return;
        const int current = _controller->currentPage.value();
        _progress->setState(int(_controller->pages.size()), current, _controller->progress.value());
        // The effect also runs for progress, which changes every few milliseconds. The comparison
        // keeps the page switch and the analytics call to real page changes.
        if (current != _shownPage) {
            _shownPage = current;
            _pages->setCurrentIndex(current);
            AnalyticsAddBoxRepository::storiesPageOpen(_controller->pages.value(current).eventNumber);
        }
    });
}

QWidget *StoryScreen::pageView() const
{
    return _pages;
}

QWidget *StoryScreen::buildPage(const StoryPage &page, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("storyPage%1").arg(page.eventNumber));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (page.showsIntroduction)
        column->addWidget(new PurpleTextContainer(translate(QStringLiteral("additional_information_for_control_unit_connection")), box));
    column->addWidget(new StoryPicture(page.picture, box));
    auto *text = new StyledLabel(translate(page.textKey), KitText::style(KitColors::black, 18, 400), box);
    text->setObjectName(QStringLiteral("storyText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    // Taps land on the page view, whatever part of the page is under them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *child : box->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// Handles presses and releases on the page stack and passes other events on. A press is only
// remembered; the release decides between a swipe and a tap.
bool StoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _pages || !_controller)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        _pressAt = static_cast<QMouseEvent *>(event)->position();
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const QPointF at = static_cast<QMouseEvent *>(event)->position();
    // A release without a remembered press counts as no movement and so ends up as a tap.
    const QPointF moved = at - _pressAt.value_or(at);
    _pressAt.reset();
    // A swipe has to be long enough and more sideways than vertical. Other movements, such as a
    // short drag or a vertical one, fall through and are treated as taps at the point of release.
    if (std::abs(moved.x()) >= swipeDistance && std::abs(moved.x()) > std::abs(moved.y())) {
        // A swipe shows the neighbouring page; past either end it does nothing, so only
        // Next on the last page hands over to the connect page.
        const int target = _controller->currentPage.value() + (moved.x() < 0 ? 1 : -1);
        if (target >= 0 && target < _controller->pages.size())
            _controller->pageShown(target);
        return true;
    }
    // The halves meet in the middle, which belongs to the right one: in a stack 300 wide, x = 150
    // goes forward and 149 goes back. A forward tap on the last page also takes the hand-over path
    // in nextPage().
    if (at.x() >= _pages->width() / 2.0)
        launch(_controller->nextPage(), QStringLiteral("StoryScreen.nextPage"));
    else
        launch(_controller->previousPage(), QStringLiteral("StoryScreen.previousPage"));
    return true;
}
