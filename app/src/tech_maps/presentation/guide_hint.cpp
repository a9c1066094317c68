/*
 * Shows a small text bubble below a given widget as an overlay entry. The anchor's rectangle is
 * translated into the navigator view's coordinates, turned into a position once, and captured by
 * the placement callback. The bubble therefore does not follow an anchor that moves while it is
 * open.
 */
#include "tech_maps/presentation/guide_hint.h"

#include "common/widgets/kit_paint.h"
#include "common/widgets/tooltip/tooltip_bubble.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int bubbleWidth = 250;

// The bubble: a pointer at its top left, a dark box with the text and a close mark.
class GuideHintBubble final : public QWidget {
public:
    explicit GuideHintBubble(const QString &text)
    {
        setObjectName(QStringLiteral("guideHintBubble"));
        setFixedWidth(bubbleWidth);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 13 + 12, 12, 12);
        row->setSpacing(8);
        row->addWidget(TechmapViewKit::label(text, TechmapViewKit::textStyle(Qt::white, 14), true), 1);
        auto *close = TechmapViewKit::label(QStringLiteral("✕"), TechmapViewKit::textStyle(QColor(0xFF6865FFu), 14, 400));
        close->setObjectName(QStringLiteral("guideHintClose"));
        close->setCursor(Qt::PointingHandCursor);
        row->addWidget(close, 0, Qt::AlignTop);
        // Done after the row is filled, so the height fits the text wrapped at the fixed width.
        adjustSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, QColor(0xFF222222u));
        paintGuideBubble(painter, size(), 10);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only the close mark closes from inside the bubble.
        if (QWidget *child = childAt(event->position().toPoint()); child && child->objectName() == QStringLiteral("guideHintClose")) {
            // This closes whichever entry is on top of the overlay; the bubble holds no handle to
            // its own entry.
            if (Navigator *navigator = Navigator::instance())
                navigator->overlay().closeTopmost();
        }
    }
};

} // namespace

QPoint guideHintPosition(const QRect &anchor, int windowWidth)
{
    // The inner qMax keeps the upper bound from falling below 12 in a narrow window, as qBound
    // needs. With a 400 px window the bound is 138, so an anchor at 200 gives 138 instead of 192.
    const int left = qBound(12, anchor.left() - 8, qMax(12, windowWidth - bubbleWidth - 12));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: an anchor at top
    // 100 with height 20 has bottom 119, and the bubble starts at 130.
    return {left, anchor.bottom() + 1 + 10};
}

OverlayEntry *showGuideHint(QWidget *anchor, const QString &text)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator || !anchor || !anchor->isVisible())
        return nullptr;
    QWidget *view = navigator->view();
    // mapTo needs the view to be an ancestor of the anchor.
    const QRect inView(anchor->mapTo(view, QPoint(0, 0)), anchor->size());
    const QPoint at = guideHintPosition(inView, view->width());
    return navigator->overlay().show([text] { return new GuideHintBubble(text); },
                                                    {.kind = OverlayKind::Dialog,
                                                     .name = QStringLiteral("techmapGuideHint"),
                                                     .barrierDismissible = true,
                                                     .barrierColor = Qt::transparent,
                                                     .placement = [at](const QRect &area, const QWidget &content) {
                                                         return QRect(area.topLeft() + at, content.sizeHint());
                                                     }});
}
