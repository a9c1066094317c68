#pragma once

#include "common/models/task_model.h"
#include "common/models/universal_file.h"
#include "common/widgets/wrappers/busy_form_lock.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class KitButton;
class StyledLabel;
class MonitoringTableController;
class QLineEdit;
class QStackedLayout;
class QHBoxLayout;
class QLabel;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// The photos and the comment of one cell: an empty face that invites the first photo, or
// the editor with up to three photo tiles, the comment and Save; the faces cross-fade.
// Picked files (from the open panel, or dropped on the dialog) show at once and are replaced
// by their compressed copy (at most 5 MiB) when it is ready, as long as the photo is still in
// the list; one that cannot be compressed is left out with a notice naming it. Save waits for compressions still running, so an original over the limit never
// goes in place of its copy. Closing while saving cancels the request.
class MonitoringPhotoDialogContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxPhotos = 3;
    static constexpr int faceFadeMs = 180;

    // Fits one picked file to the upload limit; the file's own compressToMax5mb when none is
    // given.
    using Compression = std::function<QCoro::Task<UniversalFile>(UniversalFile)>;

    MonitoringPhotoDialogContent(MonitoringTableController &controller, QString parameterKey, QDate day,
                                 Compression compression = {}, QWidget *parent = nullptr);
    ~MonitoringPhotoDialogContent() override;

    QList<TaskPhoto> photos() const;
    QString comment() const;
    bool showsEditor() const { return _editorShown; }
    // From the open panel's question until the last compression of what was added ended: the
    // pick button and the add tile show a loader and take no tap meanwhile.
    bool isPicking() const { return _panelOpen || _compressing > 0; }
    bool isSaving() const { return _saving; }
    int runningCompressions() const { return _compressing; }
    QLineEdit *commentField() const { return _comment; }

    QCoro::Task<> pick();
    // Adds picked files as photos, as many as the limit leaves room for.
    void appendFiles(const QStringList &paths);
    void removePhoto(int index);
    QCoro::Task<> save();
    // Cancel: a running save is cancelled, then the dialog closes.
    void cancel();

    // The face shown: the editor (true) or the empty face.
    bool showsEditorFace() const;

signals:
    void finished(bool saved);
    void compressionsDone();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Item
    {
        quint64 id = 0;
        TaskPhoto photo;
    };

    QCoro::Task<> compress(quint64 id, UniversalFile original);
    void rebuildTiles();
    void showFace(bool animated = true);
    // The pick button's and the add tile's loaders follow isPicking.
    void showPicking();
    static QStringList droppedImages(const QMimeData *data);

    QPointer<MonitoringTableController> _controller;
    QString _parameterKey;
    QDate _day;
    Compression _compression;
    QList<Item> _items;
    quint64 _nextId = 1;
    bool _hadInitialPhotos = false;
    bool _editorShown = false;
    bool _panelOpen = false;
    bool _saving = false;
    int _compressing = 0;
    // Finished when the last running compression ends, or when the dialog goes.
    std::shared_ptr<QPromise<void>> _compressionsIdle;
    std::optional<CancelToken> _saveToken;
    QStackedLayout *_faces = nullptr;
    QHBoxLayout *_tiles = nullptr;
    QWidget *_tilesBox = nullptr;
    // The add tile of the editor face, while there is one.
    QPointer<QWidget> _addTile;
    QLineEdit *_comment = nullptr;
    std::optional<BusyFormLock> _commentLock;
    KitButton *_save = nullptr;
    KitButton *_select = nullptr;
    // The names of the pictures left out because they could not be prepared for upload.
    QStringList _leftOut;
    StyledLabel *_notice = nullptr;
};

namespace MonitoringDialogs {

void openPhotos(MonitoringTableController &controller, const QString &parameterKey, const QDate &day);

} // namespace MonitoringDialogs
