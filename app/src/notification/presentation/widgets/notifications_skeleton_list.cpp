/*
 * Stacks rounded, motionless blocks in a column to stand in for feed items; they paint themselves
 * and hold no data, so the owner has only to show or hide the list.
 */
#include "notification/presentation/widgets/notifications_skeleton_list.h"

#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

class SkeletonBlock : public QWidget {
public:
    explicit SkeletonBlock(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(NotificationsSkeletonList::blockHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(box, KitColors::inactive);
    }
};

} // namespace

NotificationsSkeletonList::NotificationsSkeletonList(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The same gap as between real items. All blocks together need 6 * 160 + 5 * 8 = 1000 px of
    // height.
    column->setSpacing(8);
    for (int i = 0; i < blockCount; ++i)
        column->addWidget(new SkeletonBlock(this));
}
