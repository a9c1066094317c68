/*
 * Shows one side sheet: a dim overlay over a target rectangle and a panel that slides in from the
 * target's left or right edge. A resize computes the target and the sheet's resting rectangle,
 * _home, and the first show starts the slide. Both animations end in _placeSheet, which shifts
 * _home by the part of the slide still to go. Releases inside the target count as overlay taps,
 * and those outside it may close the sheet.
 */
#include "common/widgets/side_sheets/side_sheet_widget.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/side_sheets/side_sheet_geometry.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/side_sheets/side_sheet_style_scope.h"
#include "platform/async/clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr qreal cornerRadius = 16;
// Serves as both the content's side margin and the width of the painted strip, which keeps the
// content off the border.
constexpr int innerBorder = 4;

// A rectangle with some of its top corners rounded.
QPainterPath topRounded(const QRectF &box, bool roundLeft, bool roundRight)
{
    QPainterPath path;
    const qreal r = cornerRadius;
    path.moveTo(box.left(), box.bottom());
    if (roundLeft) {
        path.lineTo(box.left(), box.top() + r);
        path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    } else {
        path.lineTo(box.topLeft());
    }
    if (roundRight) {
        path.lineTo(box.right() - r, box.top());
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
    } else {
        path.lineTo(box.topRight());
    }
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    return path;
}

// The sheet itself: the page background, a grey border on the edge facing the page and
// its outer top corner rounded.
class SheetPanel : public QWidget {
public:
    SheetPanel(QWidget *content, SideSheetDirection direction, bool squareCorner)
        : _direction(direction)
        , _squareCorner(squareCorner)
    {
        auto *layout = new QVBoxLayout(this);
        const bool right = direction == SideSheetDirection::right;
        layout->setContentsMargins(right ? innerBorder : 0, 0, right ? 0 : innerBorder, 0);
        layout->addWidget(new SideSheetStyleScope(content));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool right = _direction == SideSheetDirection::right;
        // The outer corner is the one away from the page: top-left of a right sheet.
        const QPainterPath shape = topRounded(rect(), right, !right && !_squareCorner);
        painter.fillPath(shape, KitColors::page);
        // Without the clip the border strip, filled as a plain rectangle, would square off the
        // rounded corner.
        painter.setClipPath(shape);
        const QRectF border = right ? QRectF(0, 0, innerBorder, height()) : QRectF(width() - innerBorder, 0, innerBorder, height());
        painter.fillRect(border, KitColors::border);
    }

    // Accepted events do not pass on to the parent SideSheetWidget, whose release handler would
    // take a click on the panel for an overlay tap.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    SideSheetDirection _direction;
    bool _squareCorner;
};

} // namespace

// The options are moved into _options first, so the later initialisers must read the member; this
// relies on _options being declared before _sheet and _isBarrierInteractive.
SideSheetWidget::SideSheetWidget(QString id, QWidget *content, SideSheetOptions options, std::function<void()> close,
                                 QWidget *parent)
    : QWidget(parent)
    , _id(std::move(id))
    , _options(std::move(options))
    , _close(std::move(close))
    , _sheet(new SheetPanel(content, _options.direction,
                            _options.direction == SideSheetDirection::left && _options.isFullScreen))
    , _isBarrierInteractive(_options.barrierActivationDelay.count() == 0)
    , _slide(new QVariantAnimation(this))
    , _move(new QVariantAnimation(this))
{
    _sheet->setParent(this);
    _slide->setDuration(slideMs);
    _slide->setEasingCurve(QEasingCurve::OutCubic);
    _slide->setStartValue(0.0);
    _slide->setEndValue(1.0);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this] {
        _placeSheet();
        update();
    });
    _move->setDuration(50);
    _move->setEasingCurve(QEasingCurve::OutCubic);
    // Each step changes only _home and lets _placeSheet add the slide offset, so a move and the
    // slide can run together.
    connect(_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _home = value.toRect();
        _placeSheet();
    });
    if (!_isBarrierInteractive) {
        _barrierDelay = Clock::instance().startSingleShot(_options.barrierActivationDelay, [this] {
            _isBarrierInteractive = true;
            _barrierDelay.reset();
        });
    }
}

// Defined here because the header only declares ClockTimer, and the unique_ptr needs the full type
// to delete it.
SideSheetWidget::~SideSheetWidget() = default;

void SideSheetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the widget again after the slide has reached 1.0 does not replay it.
    if (_slide->state() != QAbstractAnimation::Running && _slide->currentValue().toReal() < 1.0)
        _slide->start();
}

void SideSheetWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _relayout(_laidOut);
}

void SideSheetWidget::_relayout(bool animated)
{
    QWidget *area = parentWidget() ? parentWidget() : this;
    _target = SideSheetGeometry::sanitized(SideSheetGeometry::targetRect(*area, _options.anchor, _options.isFullScreen),
                                           size(), _options.isFullScreen);
    const int width = SideSheetGeometry::sheetWidth(this->width(), _target.width(), _options.widthOffset,
                                                    _options.fillAvailableSpace);
    // A right sheet ends at the target's right edge: target left 100, width 800 and sheet width
    // 500 give 400. QRect::right() would be one pixel short, hence left plus width.
    const int left = _options.direction == SideSheetDirection::left ? _target.left() : _target.left() + _target.width() - width;
    const QRect home(left, _target.top(), width, _target.height());
    _laidOut = true;
    if (!animated || home == _home) {
        _move->stop();
        _home = home;
        _placeSheet();
    } else {
        // The new move starts from the rectangle last applied, so a resize during a move carries
        // on from there.
        _move->stop();
        _move->setStartValue(_home);
        _move->setEndValue(home);
        _move->start();
    }
    update();
}

void SideSheetWidget::_placeSheet()
{
    const qreal shown = _slide->currentValue().toReal();
    // With _home 500 wide and the slide at 0.25, away is 375: a right sheet sits 375 to the right
    // of home, a left one 375 to the left.
    const int away = qRound((1.0 - shown) * _home.width());
    const int dx = _options.direction == SideSheetDirection::right ? away : -away;
    _sheet->setGeometry(_home.translated(dx, 0));
}

void SideSheetWidget::paintEvent(QPaintEvent *)
{
    const qreal shown = _slide->currentValue().toReal();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(_target);
    painter.fillPath(topRounded(_target, !_options.isFullScreen, true), QColor(0, 0, 0, qRound(255 * 0.35 * shown)));
}

void SideSheetWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SideSheetWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The activation delay is checked only in _overlayTap, so a tap outside the target can close
    // the sheet while the delay still runs.
    if (_target.contains(event->position().toPoint()))
        _overlayTap();
    else if (_options.barrierDismissible && _close)
        _close();
}

void SideSheetWidget::_overlayTap()
{
    if (!_isBarrierInteractive)
        return;
    if (_options.onOverlayTap)
        _options.onOverlayTap();
    else
        requestSideSheetClose(_id);
}
