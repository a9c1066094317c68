/*
 * Keeps content in a panel at the bottom of a larger layer and goes back through the navigator
 * when the left button is released above it. Mouse events that the content leaves alone rise to
 * the panel, which accepts them, so they do not reach the layer. Each resize places the panel
 * again from the stored fraction.
 */
#include "common/widgets/bottom_sheets/small_screen_bottom_sheet.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "platform/navigation/navigator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// White with rounded top corners; swallows the taps that no child takes.
class SheetPanel : public QWidget {
public:
    explicit SheetPanel(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Added first so that it sits above the content; the layout makes both children of the
        // panel.
        layout->addWidget(new CustomIgnorePointer(this));
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The shape reaches 28 below the widget, so its lower round corners are cut off and the
        // bottom edge stays straight.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 28), 28, 28);
        painter.fillPath(path, KitColors::white);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

CustomIgnorePointer::CustomIgnorePointer(QWidget *parent)
    : QWidget(parent)
{
    // Presses on the handle go to the panel beneath, which swallows them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CustomIgnorePointer::sizeHint() const
{
    // The height of 34 is 12 above the bar, 4 for the bar and 18 below it.
    return CustomSizeSelection::isMoreThen550(this) ? QSize(0, 0) : QSize(50, 12 + 4 + 18);
}

void CustomIgnorePointer::paintEvent(QPaintEvent *)
{
    if (CustomSizeSelection::isMoreThen550(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
    painter.fillPath(strip, KitColors::page);
    painter.setBrush(KitColors::border);
    // Centred: a width of 390 puts the bar from 170 to 220.
    painter.drawRoundedRect(QRectF((width() - 50) / 2.0, 12, 50, 4), 2.5, 2.5);
}

SmallScreenBottomSheet::SmallScreenBottomSheet(QWidget *content, double heightFraction, QWidget *parent)
    : QWidget(parent)
    , _panel(new SheetPanel(content))
    , _fraction(std::clamp(heightFraction, 0.0, 1.0))
{
    _panel->setParent(this);
}

CustomIgnorePointer *SmallScreenBottomSheet::handle() const
{
    // Looking at direct children only avoids finding a handle nested deeper in the content.
    return _panel->findChild<CustomIgnorePointer *>(QString(), Qt::FindDirectChildrenOnly);
}

void SmallScreenBottomSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int height = qRound(this->height() * _fraction);
    // With a height of 800 and a fraction of 0.9 the panel is 720 high and starts at 80.
    _panel->setGeometry(0, this->height() - height, width(), height);
}

void SmallScreenBottomSheet::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt send the matching release here too.
    event->accept();
}

void SmallScreenBottomSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release point decides, so a press above the panel that ends over it closes nothing.
    // Without a navigator the tap has no effect.
    if (event->button() == Qt::LeftButton && !_panel->geometry().contains(event->position().toPoint()))
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
}
