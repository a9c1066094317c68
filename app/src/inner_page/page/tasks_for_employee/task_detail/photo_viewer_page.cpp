/*
 * Shows a list of photos full-screen, one at a time, and lets the user turn between them.
 * openPhotoViewer() pushes a route whose factory builds the page; the page puts one PhotoView per
 * photo into a SwipePager and lays its buttons and dots over it. _currentIndex is the state they
 * share: the arrow buttons and keys change it through moveTo(), the pager reports its turns to
 * onPageChanged(), and both end in refreshControls(). relayout() picks from the window width which
 * controls show and how much margin the photos get, and runs again on each resize.
 */
#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"

#include "common/domain/support/image_cache.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/picture_fit.h"
#include "common/widgets/swipe_pager.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace PhotoViewerParts {

namespace {
// One drawing serves both directions: the next button uses it mirrored.
const QString leftArrowIcon = QStringLiteral(":/assets/images/inner_task_page/left_arrow.svg");
constexpr int controlSize = 34;
constexpr int controlIconSize = 18;
// Margins around the photo on a wide window. An arrow spans 24 to 58 from its edge (24 + 34), so
// 88 leaves 30 between the arrow and the photo.
constexpr int wideSideMargin = 88;
constexpr int wideVerticalMargin = 24;
}

// A 34 x 34 light box with an icon; disabled it is drawn at 0.45 opacity and ignores taps.
class ControlButton : public QWidget {
public:
    ControlButton(QString objectName, KitIcon icon, bool mirrored, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , _icon(std::move(icon))
        , _mirrored(mirrored)
        , _onTap(std::move(onTap))
    {
        setObjectName(objectName);
        setFixedSize(controlSize, controlSize);
        setCursor(Qt::PointingHandCursor);
    }

    // Keeps a flag of its own and leaves QWidget::setEnabled() alone, so the widget still receives
    // mouse events and the handlers below decide what to do with them. An unchanged value returns
    // early, as refreshControls() calls this on both arrows after each turn.
    void setEnabledLook(bool enabled)
    {
        if (_enabled == enabled)
            return;
        _enabled = enabled;
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    bool isEnabledLook() const { return _enabled; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(_enabled ? 1.0 : 0.45);
        KitPaint::flatFill(painter, _pressed ? QColor(0xFFDCDCDC) : QColor(0xFFF1F1F1));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        // (34 - 18) / 2 = 8 on each side, so the icon covers 8 to 26 both ways.
        const qreal inset = (controlSize - controlIconSize) / 2.0;
        QRectF box(inset, inset, controlIconSize, controlIconSize);
        // Flipping maps x to 34 - x. The icon box is centred, so it lands on itself (8 to 26) and
        // just the drawing inside turns round. The background is already painted by then.
        if (_mirrored) {
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        _icon.paint(painter, box);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base handler is not called, so the press stays accepted here and does not go on to
        // the page below, even when the button is disabled.
        if (!_enabled || event->button() != Qt::LeftButton)
            return;
        _pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap needs both a press that began on this button and a release still inside it, so
        // dragging off before letting go calls it off.
        const bool tapped = _pressed && rect().contains(event->position().toPoint());
        _pressed = false;
        update();
        // The handler runs last, once the pressed look is cleared, because it may leave the page
        // this button belongs to.
        if (tapped && _enabled && _onTap)
            _onTap();
    }

private:
    KitIcon _icon;
    bool _mirrored;
    std::function<void()> _onTap;
    bool _enabled = true;
    bool _pressed = false;
};

// One dot per photo; the current one is a 20 x 6 bar, the change animated over 200 ms.
class PageDots : public QWidget {
public:
    explicit PageDots(int count, int current, QWidget *parent)
        : QWidget(parent)
        , _count(count)
        , _current(current)
        , _previous(current)
        , _animation(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("photoViewerDots"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _animation->setDuration(200);
        _animation->setStartValue(0.0);
        _animation->setEndValue(1.0);
        // The animated value is not stored: each step just asks for a repaint, and paintEvent()
        // reads the progress itself.
        connect(_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setFixedSize(sizeHint());
    }

    // Starts the move of the bar from the old dot to the new one. Stopping first makes a quick
    // second change begin again at 0, with the dot it was heading for as the new previous one.
    void setCurrent(int index)
    {
        if (index == _current)
            return;
        _previous = _current;
        _current = index;
        _animation->stop();
        _animation->start();
    }
    int current() const { return _current; }
    // The bar (20), the other dots (6 each) and a gap of 4 per dot: three photos give 20 + 12 + 12
    // = 44. The total holds during the animation too, since what one dot loses in width the other
    // gains, so a fixed size is enough.
    QSize sizeHint() const override { return QSize(20 + (_count - 1) * 6 + _count * 4, 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Outside the animation the change counts as complete. That also covers the first paint,
        // when nothing has been started yet.
        const qreal progress = _animation->state() == QAbstractAnimation::Running
            ? _animation->currentValue().toDouble()
            : 1.0;
        const QColor active(0xFF6865FF), idle(0xFFDCDCDC);
        qreal x = 0;
        for (int i = 0; i < _count; ++i) {
            qreal share = 0; // how much of the current look this dot has
            if (i == _current)
                share = progress;
            else if (i == _previous && _previous != _current)
                share = 1 - progress;
            // From 6 (idle) to 20 (current). Halfway through, both the old and the new dot are 6 +
            // 14 * 0.5 = 13 wide.
            const qreal dotWidth = 6 + 14 * share;
            const QColor colour = QColor::fromRgbF(idle.redF() + (active.redF() - idle.redF()) * share,
                                                   idle.greenF() + (active.greenF() - idle.greenF()) * share,
                                                   idle.blueF() + (active.blueF() - idle.blueF()) * share);
            painter.setBrush(colour);
            // Half of the gap of 4 goes before each dot, which keeps the row centred in the
            // widget.
            painter.drawRoundedRect(QRectF(x + 2, 0, dotWidth, 6), 3, 3);
            x += dotWidth + 4;
        }
    }

private:
    int _count;
    int _current;
    int _previous;
    QVariantAnimation *_animation;
};

// One photo, scaled to fit whole: its local file, else the picture at its original address,
// else a broken-picture sign. The thumbnail is not shown here.
class PhotoView : public QWidget {
public:
    PhotoView(const TaskPhoto &photo, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("photoViewerPhoto"));
        // A local file wins and is read at once. If it cannot be decoded the view is broken; the
        // network address is not tried as a second choice.
        if (photo.localFile && !photo.localFile->path().isEmpty()) {
            _image = QImage(photo.localFile->path());
            _broken = _image.isNull();
            return;
        }
        const AvatarImageSource source = AvatarImageSource::of(photo.originalUrl);
        if (source.kind != AvatarImageSource::Kind::Network) {
            _broken = true;
            return;
        }
        // The download can outlast the view, for instance when the viewer is closed early, so the
        // coroutine holds a QPointer and checks it after waiting.
        QPointer<PhotoView> self(this);
        // The view and the address are passed as parameters, not captured: parameters are copied
        // into the coroutine frame, while captures would die with the temporary lambda at the
        // first suspension.
        launch([](QPointer<PhotoView> view, QString address) -> QCoro::Task<> {
            const QImage image = co_await ImageCache::instance().image(address);
            if (!view)
                co_return;
            view->_image = image;
            // A null image is what marks a failed download here.
            view->_broken = image.isNull();
            view->update();
        }(self, source.location),
               QStringLiteral("photo viewer picture"));
    }

    void setMargins(QMargins margins)
    {
        _margins = margins;
        update();
    }
    bool isBroken() const { return _broken; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = QRectF(rect()).marginsRemoved(_margins.toMarginsF());
        if (!_image.isNull()) {
            painter.drawImage(centredPictureRect(_image.size(), box, Qt::KeepAspectRatio), _image);
            return;
        }
        // With no image and no failure the picture is still loading, and nothing is drawn.
        if (_broken) {
            const KitIcon broken{KitIcons::exclamationCircle, Qt::white};
            broken.paint(painter, QRectF(box.center() - QPointF(20, 20), QSizeF(40, 40)));
        }
    }

private:
    QImage _image;
    bool _broken = false;
    QMargins _margins;
};

} // namespace PhotoViewerParts

using namespace PhotoViewerParts;

// Builds the pages, then the controls, then places them. _photos is declared before _currentIndex,
// so its size is ready when the index is clamped: with 3 photos a start of 5 becomes 2, and an
// empty list gives 0.
PhotoViewerPage::PhotoViewerPage(QList<TaskPhoto> photos, int startIndex, QWidget *parent)
    : QWidget(parent)
    , _photos(std::move(photos))
    , _currentIndex(std::clamp(startIndex, 0, std::max(0, int(_photos.size()) - 1)))
    , _pager(new SwipePager(this))
{
    setObjectName(QStringLiteral("PhotoViewerPage"));
    setFocusPolicy(Qt::StrongFocus);
    for (const TaskPhoto &photo : std::as_const(_photos))
        _pager->addPage(new PhotoView(photo, _pager));
    _pager->jumpTo(_currentIndex);
    // Connected after the first jump, so no page change can reach onPageChanged() while the
    // pointers to the controls are still unset.
    connect(_pager, &SwipePager::pageChanged, this, &PhotoViewerPage::onPageChanged);

    const bool several = _photos.size() > 1;
    _previous = new ControlButton(QStringLiteral("photoViewerPrevious"), KitIcon{leftArrowIcon, Qt::black}, false,
                                  [this] { previousPhoto(); }, this);
    _next = new ControlButton(QStringLiteral("photoViewerNext"), KitIcon{leftArrowIcon, Qt::black}, true,
                              [this] { nextPhoto(); }, this);
    _close = new ControlButton(QStringLiteral("photoViewerClose"), KitIcon{KitIcons::close, Qt::black}, false,
                               &PhotoViewerPage::close, this);
    _back = new ControlButton(QStringLiteral("photoViewerBack"), KitIcon{KitIcons::arrowLeft, Qt::black}, false,
                              &PhotoViewerPage::close, this);
    // The dots start on the current index, so the refreshControls() below finds nothing to change
    // and no animation runs at opening.
    _dots = new PageDots(int(_photos.size()), _currentIndex, this);
    _previous->setVisible(several);
    _next->setVisible(several);
    // The dots' visibility is settled here for good, as the number of photos does not change;
    // relayout() moves them but does not show or hide them.
    _dots->setVisible(several);
    refreshControls();
    relayout();
}

void PhotoViewerPage::previousPhoto()
{
    if (canGoBack())
        moveTo(_currentIndex - 1);
}

void PhotoViewerPage::nextPhoto()
{
    if (canGoForward())
        moveTo(_currentIndex + 1);
}

void PhotoViewerPage::moveTo(int index)
{
    // The index follows at once, so a second press during the turn counts from the new photo.
    _currentIndex = index;
    _pager->slideTo(index);
    refreshControls();
}

// Takes over the index from the pager, which is how a swipe reaches the buttons and dots. After a
// move by button the same index may come again; that is harmless, as the controls ignore an
// unchanged value.
void PhotoViewerPage::onPageChanged(int index)
{
    _currentIndex = index;
    refreshControls();
}

void PhotoViewerPage::refreshControls()
{
    _previous->setEnabledLook(canGoBack());
    _next->setEnabledLook(canGoForward());
    _dots->setCurrent(_currentIndex);
}

// Places everything for the present size. In a window of 1000 x 700 the photo box is 824 x 652,
// the next arrow stands at x = 1000 - 24 - 34 = 942 and both arrows at y = (700 - 34) / 2 = 333.
void PhotoViewerPage::relayout()
{
    const bool wide = isWide();
    const bool several = _photos.size() > 1;
    _pager->setGeometry(rect());
    const QMargins margins = wide ? QMargins(wideSideMargin, wideVerticalMargin, wideSideMargin, wideVerticalMargin)
                                  : QMargins();
    // The cast relies on the constructor adding nothing but PhotoView pages; a page of another
    // type would make it invalid.
    for (int i = 0; i < _pager->count(); ++i)
        static_cast<PhotoView *>(_pager->page(i))->setMargins(margins);

    _previous->setVisible(wide && several);
    _next->setVisible(wide && several);
    _close->setVisible(wide);
    _back->setVisible(!wide);
    _previous->move(24, (height() - controlSize) / 2);
    _next->move(width() - 24 - controlSize, (height() - controlSize) / 2);
    _close->move(width() - 24 - controlSize, 24);
    _back->move(16, 60);
    _dots->move((width() - _dots->width()) / 2, height() - 30 - _dots->height());
    // The controls and the pager are siblings and the pager fills the whole page, so the controls
    // are raised to stay visible and clickable above it.
    for (QWidget *control : {static_cast<QWidget *>(_previous), static_cast<QWidget *>(_next),
                             static_cast<QWidget *>(_close), static_cast<QWidget *>(_back),
                             static_cast<QWidget *>(_dots)})
        control->raise();
}

void PhotoViewerPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void PhotoViewerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PhotoViewerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the first frame, so the focus is not taken by the page being left.
    QTimer::singleShot(0, this, [this] {
        // The page may be hidden again before the timer fires. If it was destroyed, the timer's
        // context object drops the call.
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void PhotoViewerPage::keyPressEvent(QKeyEvent *event)
{
    // Narrow windows page by swiping only; a held arrow moves one photo, not many.
    if (!isWide() || event->isAutoRepeat()) {
        // The base handler leaves the event unaccepted, so it can go on to the parent. On a narrow
        // window this covers Escape as well.
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Left:
        previousPhoto();
        break;
    case Qt::Key_Right:
        nextPhoto();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Hides QWidget::close() inside this class: it goes one route back and does not close the widget
// directly. Being static, it can be handed to the buttons as a plain function.
void PhotoViewerPage::close()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

void openPhotoViewer(QList<TaskPhoto> photos, int startIndex)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator || photos.isEmpty())
        return;
    // The list is moved into the factory and copied from there into the page, so the factory keeps
    // its own photos and can build the page again.
    navigator->toPage({.name = RouteName::photoViewer,
                       .page = [photos = std::move(photos), startIndex] {
                           return new PhotoViewerPage(photos, startIndex);
                       },
                       .transition = RouteTransition::None});
}
