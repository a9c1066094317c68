/*
 * Shows up to three photo previews side by side on a white card, or a grey add action when there
 * are none, and reports presses and hovering through signals. setPhotos keeps the list, starts the
 * loads and sizes the widget, and paintEvent then draws from the stored photos and images, matched
 * by index. Loads may finish after the list has changed, so each batch carries a generation number
 * that its results must still match. Until its picture arrives, a photo is a grey tile.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_photo_bubble.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

MonitoringPhotoBubble::MonitoringPhotoBubble(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    hide();
}

void MonitoringPhotoBubble::setPhotos(const QList<TaskPhoto> &photos)
{
    const QList<TaskPhoto> shown = photos.mid(0, maxPreviewPhotos);
    QStringList locations;
    for (const TaskPhoto &photo : shown)
        locations.append(photo.preview().location);
    // With equal locations the pictures already loaded, and the loads still running, are kept;
    // only the size and a repaint follow.
    if (locations != _locations || shown.size() != _photos.size()) {
        _locations = locations;
        _photos = shown;
        _images = QList<QImage>(_photos.size());
        // Raised before the new loads start, so a late result of an earlier batch no longer
        // matches. Without it, a result for index 2 of three photos could be written into a list
        // that now holds one.
        const quint64 generation = ++_generation;
        for (int i = 0; i < _photos.size(); ++i) {
            loadMonitoringPhotoImage(_photos[i], this, [this, i, generation](const QImage &image) {
                if (generation != _generation)
                    return;
                _images[i] = croppedToFill(image, QSize(previewPhotoSide, previewPhotoSide));
                update();
            });
        }
    }
    if (_photos.isEmpty()) {
        resize(photoBubbleSize(false).toSize());
    } else {
        // The padding and the border around the photos, 8 apart.
        const int count = int(_photos.size());
        // Three photos give 10 + 3 * 62 + 2 * 8 = 212 wide and 10 + 62 = 72 high.
        resize(2 * 5 + count * previewPhotoSide + (count - 1) * 8, 2 * 5 + previewPhotoSide);
    }
    update();
}

int MonitoringPhotoBubble::loadedImageCount() const
{
    return int(std::count_if(_images.begin(), _images.end(), [](const QImage &image) { return !image.isNull(); }));
}

void MonitoringPhotoBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one-pixel border is not cut off at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_photos.isEmpty()) {
        // The add action: a plus and "Add photo" on light grey.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFF1F1F1u));
        painter.drawRoundedRect(box, 8, 8);
        const QRectF icon(16, (height() - 14) / 2.0, 14, 14);
        painter.setPen(QPen(KitColors::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(icon.center().x(), icon.top()), QPointF(icon.center().x(), icon.bottom()));
        painter.drawLine(QPointF(icon.left(), icon.center().y()), QPointF(icon.right(), icon.center().y()));
        // The icon ends at 16 + 14 = 30, so the text starts at 38 and stops 16 before the right
        // edge; a longer translation is elided there.
        monitoring_grid_text::drawLine(painter, QRectF(icon.right() + 8, 0, width() - icon.right() - 8 - 16, height()),
                          KitText::style(KitColors::black, 14, 400), translate(QStringLiteral("add_photo_action")),
                          Qt::AlignVCenter | Qt::AlignLeft);
        return;
    }
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(box, 12, 12);
    for (int i = 0; i < _photos.size(); ++i) {
        // Tiles start at 5, 75 and 145, which matches the width set in setPhotos.
        const QRectF tile(5 + i * (previewPhotoSide + 8), 5, previewPhotoSide, previewPhotoSide);
        QPainterPath clip;
        clip.addRoundedRect(tile, 8, 8);
        // The clip ends with this save and restore, so it cuts neither the tile's border drawn
        // after it nor the next tile.
        painter.save();
        painter.setClipPath(clip);
        painter.fillRect(tile, KitColors::inactive);
        if (!_images[i].isNull())
            painter.drawImage(tile.topLeft(), _images[i]);
        painter.restore();
        painter.setPen(KitColors::border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tile, 8, 8);
    }
}

void MonitoringPhotoBubble::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that the press does not go on to the widget underneath. Any mouse button counts.
    event->accept();
    emit pressed();
}

void MonitoringPhotoBubble::enterEvent(QEnterEvent *)
{
    emit hovered(true);
}

void MonitoringPhotoBubble::leaveEvent(QEvent *)
{
    emit hovered(false);
}
