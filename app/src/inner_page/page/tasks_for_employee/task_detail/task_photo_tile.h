#pragma once

#include "common/models/task_model.h"
#include "common/widgets/containers/release_tap_area.h"

#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>

// One task photo in a 90 × 90 tile with rounded corners, the picture covering it: the photo's
// local file, else the picture at its thumbnail (else full-size) address through the app's
// picture cache, else an empty tile. A click on the tile opens it; the editors add a remove
// cross in the corner and a veil while the photo is being sent.
class TaskPhotoTile : public ReleaseTapArea {
    Q_OBJECT
public:
    static constexpr int side = 90;

    struct Options {
        bool uploading = false;
        // A thin grey frame around the picture (the read views).
        bool bordered = false;
        // None: no cross.
        std::function<void()> onRemove = {};
        std::function<void()> onOpen = {};
    };

    TaskPhotoTile(TaskPhoto photo, Options options, QWidget *parent = nullptr);

    // True once there is a picture to paint (a network picture arrives later).
    bool showsPicture() const { return !_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> loadPicture(QString address);

    TaskPhoto _photo;
    Options _options;
    QImage _image;
};

// The read views' row of bordered photo tiles, 8 apart from the start of the line; a tap opens
// the photo at its index.
QWidget *taskPhotoRow(const QList<TaskPhoto> &photos, const std::function<void(int)> &onOpen);
