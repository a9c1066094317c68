#pragma once

#include "common/models/task_model.h"

#include <QImage>
#include <QWidget>

// The bubble over a cell that takes photos: a preview of its first three photos, or the
// add-photo action when it has none. A press opens the cell's photo dialog.
class MonitoringPhotoBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxPreviewPhotos = 3;
    static constexpr int previewPhotoSide = 62;

    explicit MonitoringPhotoBubble(QWidget *parent = nullptr);
    void setPhotos(const QList<TaskPhoto> &photos);
    int photoCount() const { return int(_photos.size()); }
    // How many of the shown photos have their picture yet.
    int loadedImageCount() const;

signals:
    void pressed();
    void hovered(bool inside);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QList<TaskPhoto> _photos;
    // What the shown photos are drawn from: a new list of the same pictures loads nothing.
    QStringList _locations;
    QList<QImage> _images;
    // Pictures still loading for photos shown before are dropped.
    quint64 _generation = 0;
};
