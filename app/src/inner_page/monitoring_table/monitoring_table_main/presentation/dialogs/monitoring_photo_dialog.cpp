/*
 * Edits the photos and the comment of one table parameter on one day, in a dialog with two stacked
 * faces: an empty one that asks for pictures, and an editor with tiles, comment and buttons. Paths
 * from the file panel or from a drop meet in appendFiles, which shows the originals at once and
 * starts a background compression for each, matched back to its photo by id. Saving waits until no
 * compression is left, then hands comment and photos to the controller; while it runs, photos can
 * be neither added nor removed by hand. The coroutines outlive the widget, so they check a
 * QPointer after a wait before they touch a member. The finished signal, sent by a successful save
 * or by cancel, is what closes the dialog.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_photo_dialog.h"

#include "common/animations/opacity_fade.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/image_picker.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/remove_cross.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/field_editors.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"

#include <QCoroFuture>

#include <utility>
#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QBoxLayout>
#include <QCoroSignal>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {

// One photo: the picture fitted into 130 × 126 with rounded corners and a remove cross; a
// tap elsewhere on it opens the photos in the viewer.
class MonitoringPhotoTile : public QWidget {
public:
    MonitoringPhotoTile(const TaskPhoto &photo, std::function<void()> onRemove, std::function<void()> onOpen,
                        QWidget *parent)
        : QWidget(parent)
        , _onOpen(std::move(onOpen))
    {
        // The size has to be fixed before the picture is asked for: a local file is delivered
        // inside the load call itself, and the crop uses size(). A 1000 × 500 picture is scaled to
        // 252 × 126 here and cut from x = 61.
        setFixedSize(130, 126);
        setCursor(Qt::PointingHandCursor);
        auto *remove = new TapArea(std::move(onRemove), this);
        remove->setObjectName(QStringLiteral("removePhoto"));
        // The same square that paintEvent draws the cross in: x from 104 to 124, 6 from the top.
        // Move both together, or the visible cross and the place that reacts drift apart.
        remove->setGeometry(130 - 26, 6, 20, 20);
        remove->setCursor(Qt::PointingHandCursor);
        loadMonitoringPhotoImage(photo, this, [this](const QImage &image) {
            _image = croppedToFill(image, size());
            update();
        });
    }

protected:
    // A press that is dragged off the tile before the release opens nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && _onOpen)
            _onOpen();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        // The grey ground is what shows until the picture arrives, and it stays when none comes.
        painter.fillRect(rect(), KitColors::inactive);
        if (!_image.isNull())
            painter.drawImage(QPoint(0, 0), _image);
        // The rounded clip is for the ground and the picture only; the cross is painted over them
        // without it.
        painter.setClipping(false);
        paintRemoveCross(painter, QRectF(width() - 26, 6, 20, 20), 4, 6);
    }

private:
    std::function<void()> _onOpen;
    QImage _image;
};

// A dashed rounded box: the empty face's drop area and the editor's add tile. While loading it
// shows a spinner in place of its text and takes no tap.
class DashedBox : public TapArea {
public:
    // The tap handler asks for the loading state at the moment of the tap, so setLoading does not
    // have to swap handlers. An empty onTap is allowed and does nothing.
    DashedBox(QString text, std::function<void()> onTap, QWidget *parent)
        : TapArea([this, onTap = std::move(onTap)] {
            if (!isLoading() && onTap)
                onTap();
        }, parent)
        , _text(std::move(text))
    {
        setCursor(Qt::PointingHandCursor);
    }

    bool isLoading() const { return _loader && _loader->isVisible(); }

    // The loader's existence is the state: it is created on the way in and deleted on the way out.
    // A repeated call with the same value returns early, so callers may pass the current state as
    // often as they like without stacking spinners.
    void setLoading(bool loading)
    {
        if (loading == (_loader != nullptr))
            return;
        if (loading) {
            _loader = new CupertinoLoader(9, this);
            _loader->setObjectName(QStringLiteral("addPhotoLoader"));
            placeLoader();
            // A child made after its parent is already on screen stays hidden until it is shown
            // explicitly.
            _loader->show();
        } else {
            // The member is null before the loader is destroyed, so nothing reached during the
            // deletion sees a dangling pointer.
            delete std::exchange(_loader, nullptr);
        }
        setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(KitColors::purple, 1);
        pen.setDashPattern({6, 5});
        painter.setPen(pen);
        painter.setBrush(KitColors::lavender);
        // Half a pixel inwards puts the 1 px line on pixel centres, so it is not cut off at the
        // widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (_loader)
            return;
        const QRectF box = QRectF(rect()).adjusted(12, 0, -12, 0);
        painter.setPen(KitColors::purple);
        painter.setFont(KitText::style(KitColors::purple, 14, 400).font());
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, _text);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        TapArea::resizeEvent(event);
        placeLoader();
    }

private:
    // The loader is in no layout, so it is sized and centred by hand, on creation and again on
    // each resize. A loader 20 wide and high in the 130 × 126 add tile lands at (55, 53).
    void placeLoader()
    {
        if (!_loader)
            return;
        _loader->resize(_loader->sizeHint());
        _loader->move((width() - _loader->width()) / 2, (height() - _loader->height()) / 2);
    }

    QString _text;
    CupertinoLoader *_loader = nullptr;
};

// The file's own compression, run on a copy the coroutine keeps: compressToMax5mb reads its
// file again after it waited.
QCoro::Task<UniversalFile> fittedToUploadLimit(UniversalFile original)
{
    auto compressing = original.compressToMax5mb();
    co_return co_await std::move(compressing);
}

} // namespace

// Builds both faces once; later changes only switch between them and refill the row of tiles.
// Without a compression of the caller's own, fittedToUploadLimit is used.
MonitoringPhotoDialogContent::MonitoringPhotoDialogContent(MonitoringTableController &controller, QString parameterKey,
                                                           QDate day, Compression compression, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _parameterKey(std::move(parameterKey))
    , _day(day)
    , _compression(std::move(compression))
{
    if (!_compression)
        _compression = fittedToUploadLimit;
    // The empty face asks to drag a file here: files dropped anywhere on the dialog are taken
    // like picked ones.
    setAcceptDrops(true);
    // Ids count up for the life of the dialog and are not reused after a removal, so a late
    // compression cannot hit a different photo.
    for (const TaskPhoto &photo : controller.getCellPhotos(_parameterKey, _day))
        _items.append({_nextId++, photo});
    _hadInitialPhotos = !_items.isEmpty();
    const QString comment = controller.getCellComment(_parameterKey, _day);

    _faces = new QStackedLayout(this);
    _faces->setContentsMargins(0, 0, 0, 0);

    // The empty face.
    auto *empty = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->setSpacing(16);
    emptyColumn->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_photo_upload_title")),
                                           KitText::style(KitColors::black, 20, 500), empty));
    auto *drop = new DashedBox(translate(QStringLiteral("monitoring_photo_upload_description")),
                               [this] { launch(pick(), QStringLiteral("monitoring photo pick")); }, empty);
    drop->setObjectName(QStringLiteral("pickPhotos"));
    drop->setFixedHeight(160);
    emptyColumn->addWidget(drop);
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_photo_limit_hint")),
                                       KitText::style(KitColors::secondaryText, 12, 300), empty),
                       1);
    _select = new DonePurpleButton({.onPressed = [this] { launch(pick(), QStringLiteral("monitoring photo pick")); },
                                    .label = translate(QStringLiteral("select_amount_of_greenhouses"))},
                                   empty);
    _select->setObjectName(QStringLiteral("selectPhotos"));
    _select->setFixedWidth(160);
    hintRow->addWidget(_select);
    emptyColumn->addLayout(hintRow);
    // The order of the two addWidget calls matters: this face becomes index 0 and the editor index
    // 1, and showFace and showsEditorFace rely on those numbers.
    _faces->addWidget(empty);

    // The editor face.
    auto *editor = new QWidget(this);
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_photo_dialog_title")),
                                      KitText::style(KitColors::black, 20, 500), editor));
    column->addSpacing(12);
    const std::optional<MonitoringValue> value = controller.getValue(_parameterKey, _day);
    const MonitoringCellKind kind = MonitoringRows::resolveCellKind(
        _parameterKey, controller.table.value().value_or(MonitoringTableModel()));
    const QString valueText = MonitoringEditableCell::displayText(kind, value);
    // An absent value, or one whose display text is empty, shows as a dash after the label.
    column->addWidget(new StyledLabel(MonitoringTableController::resolveMonitoringLabel(_parameterKey) + u": "_qs
                                          + (valueText.isEmpty() ? u"-"_qs : valueText),
                                      KitText::style(KitColors::black, 14, 400), editor));
    column->addSpacing(4);
    column->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_photo_date_label")) + u": "_qs
                                          + _day.toString(QStringLiteral("dd.MM.yyyy")),
                                      KitText::style(KitColors::secondaryText, 14, 300), editor));
    column->addSpacing(16);
    _tilesBox = new QWidget(editor);
    _tiles = new QHBoxLayout(_tilesBox);
    _tiles->setContentsMargins(0, 0, 0, 0);
    _tiles->setSpacing(10);
    column->addWidget(_tilesBox);
    _notice = new StyledLabel(QString(), KitText::style(KitColors::errorRed, 12, 400), editor);
    _notice->setObjectName(QStringLiteral("photoNotice"));
    _notice->setWordWrap(true);
    _notice->hide();
    column->addSpacing(8);
    column->addWidget(_notice);
    column->addSpacing(8);
    column->addWidget(new StyledLabel(translate(QStringLiteral("monitoring_photo_comment_label")),
                                      KitText::style(KitColors::secondaryText, 12, 300), editor));
    column->addSpacing(4);
    _comment = MonitoringDialogs::borderedField(editor);
    _comment->setPlaceholderText(translate(QStringLiteral("comment")));
    _comment->setText(comment);
    _commentLock.emplace(_comment);
    column->addWidget(_comment);
    column->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new WhiteButton({.onPressed = [this] { cancel(); },
                                        .label = translate(QStringLiteral("cancel_choose_step_dialog"))},
                                       editor),
                       1);
    _save = new PurpleButton({.onPressed = [this] { launch(save(), QStringLiteral("monitoring photo save")); },
                              .label = translate(QStringLiteral("save"))},
                             editor);
    buttons->addWidget(_save, 1);
    column->addLayout(buttons);
    _faces->addWidget(editor);
    // Enter (in the comment field too, which passes it on) runs the shown face's main action.
    setFocusPolicy(Qt::StrongFocus);

    // A comment written or cleared on a cell without photos switches the face.
    connect(_comment, &QLineEdit::textChanged, this, [this] { showFace(); });
    rebuildTiles();
    showFace(false);
}

// Closing the dialog in the middle of a save cancels the running request through its token.
// Finishing the promise wakes a save() that has not got that far; its own check then ends it
// before it uses the dialog.
MonitoringPhotoDialogContent::~MonitoringPhotoDialogContent()
{
    if (_saving && _saveToken)
        _saveToken->cancel(QStringLiteral("Monitoring photo dialog disposed"));
    // A save still waiting for the compressions ends with the dialog.
    if (_compressionsIdle)
        _compressionsIdle->finish();
}

void MonitoringPhotoDialogContent::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the saving check, so Enter pressed during a save is swallowed here and does
    // not travel on to the parent.
    event->accept();
    if (_saving)
        return;
    if (showsEditorFace())
        launch(save(), QStringLiteral("monitoring photo save"));
    else
        launch(pick(), QStringLiteral("monitoring photo pick"));
}

void MonitoringPhotoDialogContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The empty face has no field: the dialog itself takes the keyboard, for Enter.
    if (!focusWidget())
        setFocus(Qt::OtherFocusReason);
}

// A copy in tile order, taken at the time of the call; the viewer's start index and the saved list
// both depend on that order.
QList<TaskPhoto> MonitoringPhotoDialogContent::photos() const
{
    QList<TaskPhoto> list;
    for (const Item &item : _items)
        list.append(item.photo);
    return list;
}

QString MonitoringPhotoDialogContent::comment() const
{
    return _comment->text();
}

bool MonitoringPhotoDialogContent::showsEditorFace() const
{
    return _faces->currentIndex() == 1;
}

// Picks the face from the photos and the comment, and sizes the dialog to it. The flag is only
// ever raised: on an empty cell, picking one photo and removing it again keeps the editor open.
// With no photo so far, a comment of blanks alone counts as empty and leads back to the empty
// face.
void MonitoringPhotoDialogContent::showFace(bool animated)
{
    // Once a photo was there the editor stays, so that removing every photo can be saved.
    if (!_items.isEmpty())
        _hadInitialPhotos = true;
    _editorShown = _hadInitialPhotos || !_comment->text().trimmed().isEmpty();
    const int shown = _editorShown ? 1 : 0;
    // Read before the index changes; afterwards currentWidget() is already the incoming face.
    QWidget *outgoing = _faces->currentWidget();
    const bool changes = _faces->currentIndex() != shown;
    _faces->setCurrentIndex(shown);
    // The hidden face takes no room, so the dialog is as tall as the face it shows.
    for (int i = 0; i < _faces->count(); ++i)
        _faces->widget(i)->setSizePolicy(i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                         i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // The wide empty face with the margins of 24 on both sides set in openPhotos makes 652 + 48 =
    // 700, the frame's width. Change these numbers together.
    setFixedWidth(_editorShown ? 512 : 652);
    if (!changes || !animated)
        return;
    // Both faces stay on screen while one fades out and the other in.
    _faces->setStackingMode(QStackedLayout::StackAll);
    QPointer<QWidget> leaving(outgoing);
    QPointer<MonitoringPhotoDialogContent> self(this);
    fadeOpacity(_faces->currentWidget(), 0, 1, std::chrono::milliseconds(faceFadeMs), QEasingCurve::OutCubic);
    fadeOpacity(outgoing, 1, 0, std::chrono::milliseconds(faceFadeMs), QEasingCurve::InCubic, [self, leaving] {
        // If the user switches back during the fade, the face that was leaving is current again.
        // This older callback then leaves the stacking alone, and the newer fade's callback ends
        // it.
        if (!self || !leaving || self->_faces->currentWidget() == leaving)
            return;
        self->_faces->setStackingMode(QStackedLayout::StackOne);
    });
}

// Throws the whole row away and builds it again from _items. It has to run after each change of
// the list's length or order, because the tiles keep their index for the viewer.
void MonitoringPhotoDialogContent::rebuildTiles()
{
    _addTile = nullptr;
    while (QLayoutItem *item = _tiles->takeAt(0)) {
        // Deleting the layout item does not delete its widget, so both are needed; the trailing
        // stretch has no widget. The widget goes later, not now, because this may run inside the
        // tap handler of a tile that is being removed.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (int i = 0; i < _items.size(); ++i) {
        const quint64 id = _items[i].id;
        auto *tile = new MonitoringPhotoTile(
            _items[i].photo,
            [this, id] {
                // Looked up by id at the time of the tap: an old tile still waiting for its
                // deletion finds nothing and does no harm. The return ends the loop at once, since
                // removePhoto changes the list it walks over.
                for (int j = 0; j < _items.size(); ++j)
                    if (_items[j].id == id)
                        return removePhoto(j);
            },
            [this, i] { openPhotoViewer(photos(), i); }, _tilesBox);
        _tiles->addWidget(tile);
    }
    if (_items.size() < maxPhotos) {
        auto *add = new DashedBox(u"+\n"_qs + translate(QStringLiteral("add_photo_action")),
                                  [this] { launch(pick(), QStringLiteral("monitoring photo pick")); }, _tilesBox);
        add->setObjectName(QStringLiteral("addPhoto"));
        add->setFixedSize(130, 126);
        // A tile built while a pick is under way starts with its spinner; otherwise a rebuild
        // would lose it.
        add->setLoading(isPicking());
        _tiles->addWidget(add);
        _addTile = add;
    }
    _tiles->addStretch(1);
}

void MonitoringPhotoDialogContent::showPicking()
{
    _select->setLoading(isPicking());
    // The cast holds because rebuildTiles stores nothing but a DashedBox here, or null when the
    // row is full.
    if (_addTile)
        static_cast<DashedBox *>(_addTile.data())->setLoading(isPicking());
}

// Opens the file panel for as many pictures as there is still room for; a second call while a pick
// is under way does nothing. A failed panel leaves the paths empty, so the same lines below clear
// the loaders.
QCoro::Task<> MonitoringPhotoDialogContent::pick()
{
    const int remaining = maxPhotos - int(_items.size());
    if (isPicking() || remaining <= 0)
        co_return;
    QPointer<MonitoringPhotoDialogContent> self(this);
    _panelOpen = true;
    showPicking();
    QStringList paths;
    try {
        paths = co_await pickImages(remaining);
    } catch (const std::exception &error) {
        qCDebug(lcMonitoringTable) << "Monitoring photo pick error: " << error.what();
    }
    if (!self)
        co_return;
    _panelOpen = false;
    // The loaders stay while what was picked compresses.
    appendFiles(paths);
    showPicking();
}

// The common entry for picked and dropped paths. Blank paths and those beyond maxPhotos are
// skipped silently; the limit is tested again per path because a drop may bring more files than
// fit, or fill places while the panel is open.
void MonitoringPhotoDialogContent::appendFiles(const QStringList &paths)
{
    if (_saving)
        return;
    QList<std::pair<quint64, UniversalFile>> picked;
    for (const QString &path : paths) {
        if (path.trimmed().isEmpty() || int(_items.size()) >= maxPhotos)
            continue;
        // Shown at once as picked; the compressed copy takes its place when ready.
        const UniversalFile original = UniversalFile::fromMobile(path);
        const quint64 id = _nextId++;
        _items.append({id, TaskPhoto{std::nullopt, std::nullopt, original}});
        picked.append({id, original});
    }
    if (picked.isEmpty())
        return;
    rebuildTiles();
    showFace();
    // Started only after all the new photos are listed and shown, and from a separate list: a
    // compression that fails at once removes its entry from _items, which would upset a loop over
    // _items itself.
    for (auto &[id, original] : picked)
        launch(compress(id, original), QStringLiteral("monitoring photo compression"));
    showPicking();
}

// Keeps the existing local files and skips web addresses and folders. Whether a file is a picture
// is not tested here but in dropEvent.
QStringList MonitoringPhotoDialogContent::droppedImages(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile())
            paths.append(path);
    }
    return paths;
}

void MonitoringPhotoDialogContent::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no drop for a drag that was not accepted on entry, so a full or saving dialog turns
    // the files away here already.
    if (!_saving && int(_items.size()) < maxPhotos && !droppedImages(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MonitoringPhotoDialogContent::dropEvent(QDropEvent *event)
{
    QStringList accepted;
    // Anything may be dragged here, unlike in the open panel, which offers pictures only: a
    // file this build cannot show is refused with a message.
    for (const QString &path : droppedImages(event->mimeData()))
        if (acceptPickedImage(path))
            accepted.append(path);
    if (accepted.isEmpty())
        return;
    event->acceptProposedAction();
    appendFiles(accepted);
}

QCoro::Task<> MonitoringPhotoDialogContent::compress(quint64 id, UniversalFile original)
{
    QPointer<MonitoringPhotoDialogContent> self(this);
    // Counted before the first wait, so the loaders and a save started right after the launch
    // already see this compression. It is counted down again on success and on failure alike; a
    // missed step would keep save() waiting.
    ++_compressing;
    std::optional<UniversalFile> fitted;
    try {
        auto compressing = _compression(original);
        fitted = co_await std::move(compressing);
    } catch (const std::exception &error) {
        qCDebug(lcMonitoringTable) << "Monitoring photo compression error: " << error.what();
    }
    if (!self)
        co_return;
    --_compressing;
    // Replaced by identity: a photo removed meanwhile stays removed. A picture that could not
    // be fitted to the upload limit is left out (the original may be over it), and the user
    // is told which one.
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (_items[i].id != id)
            continue;
        if (fitted) {
            _items[i].photo.localFile = *fitted;
            PickedImageFiles::remember(fitted->path());
        } else {
            _items.removeAt(i);
            // The names add up over the dialog's life: after a.png and then b.png fail, the notice
            // ends in "a.png, b.png".
            _leftOut.append(original.name());
            _notice->setText(translate(QStringLiteral("image_format_not_supported_title")) + u": "_qs
                             + _leftOut.join(u", "_qs));
            _notice->show();
            rebuildTiles();
        }
        break;
    }
    if (_compressing == 0) {
        showPicking();
        // The member is emptied before the promise finishes, so a later wait makes a new promise
        // instead of using a spent one; the exchanged pointer keeps this one alive through the
        // call.
        if (_compressionsIdle)
            std::exchange(_compressionsIdle, {})->finish();
        emit compressionsDone();
    }
}

// Ignores an index out of range, and any removal during a save. No change of face is needed, since
// a photo that was once listed keeps the editor shown.
void MonitoringPhotoDialogContent::removePhoto(int index)
{
    if (index < 0 || index >= _items.size() || _saving)
        return;
    _items.removeAt(index);
    rebuildTiles();
}

QCoro::Task<> MonitoringPhotoDialogContent::save()
{
    if (_saving || !_controller)
        co_return;
    QPointer<MonitoringPhotoDialogContent> self(this);
    // Set before the first wait: a second click or Enter meanwhile returns at the top, and the
    // list stays closed to additions.
    _saving = true;
    _save->setLoading(true);
    // The dialog closes once the entry is saved: a comment typed meanwhile would go with it.
    _commentLock->setBusy(true);
    // Photos whose compressed copy is still being written wait for it. The wait is on a
    // future rather than the dialog's own signal: a signal wait never ends once its sender
    // is gone, and the dialog may close meanwhile.
    while (_compressing > 0) {
        if (!_compressionsIdle) {
            _compressionsIdle = std::make_shared<QPromise<void>>();
            _compressionsIdle->start();
        }
        // The local future keeps the shared state alive, as compress() lets go of the promise when
        // it finishes it. The loop then looks at the count again rather than trusting the wake-up.
        const QFuture<void> idle = _compressionsIdle->future();
        co_await idle;
        if (!self)
            co_return;
    }
    QPointer<MonitoringTableController> controller = _controller;
    if (!controller)
        co_return;
    // A fresh token for each attempt, so a retry does not start with one that was already
    // cancelled. The member keeps it while the call runs, because cancel() and the destructor
    // reach the request through it.
    _saveToken = CancelToken();
    std::optional<CancelToken> token = _saveToken;
    // The photos are collected only now, after the wait, so the list holds the compressed copies
    // and lacks those that were left out.
    const bool saved = co_await controller->saveCellPhotoEntry(std::move(token), _comment->text(), _day, _parameterKey,
                                                               photos());
    if (!self)
        co_return;
    // A save that did not succeed unlocks the dialog and leaves it open with its contents, ready
    // for another try.
    _saving = false;
    _save->setLoading(false);
    _commentLock->setBusy(false);
    if (saved)
        emit finished(true);
}

// Closes without saving. The token exists only once the compressions are done, so during the wait
// of a first save there is no request to cancel yet.
void MonitoringPhotoDialogContent::cancel()
{
    if (_saving && _saveToken)
        _saveToken->cancel(QStringLiteral("Monitoring photo save cancelled"));
    emit finished(false);
}

namespace MonitoringDialogs {

void openPhotos(MonitoringTableController &controller, const QString &parameterKey, const QDate &day)
{
    // Closed by name once saved: a notice may stand over the dialog by then.
    static const QString dialogName = QStringLiteral("monitoring-photo-dialog");
    QPointer<MonitoringTableController> owner(&controller);
    // The builder keeps its own copies of the key and the day, as the caller's references need not
    // last until it runs.
    showKitDialog(
        [owner, parameterKey, day]() -> DialogFrame * {
            auto *frame = new DialogFrame({.width = 700, .fillsHeight = false});
            frame->card()->body()->setContentsMargins(24, 24, 24, 24);
            auto *content = new MonitoringPhotoDialogContent(*owner, parameterKey, day);
            // Saved or cancelled, the layer is closed either way, so the flag is ignored. The name
            // is static, which is why the lambda can use it without a capture.
            QObject::connect(content, &MonitoringPhotoDialogContent::finished, frame,
                             [](bool) { DialogFrame::closeLayer(dialogName); });
            frame->card()->body()->addWidget(content);
            return frame;
        },
        true, Qt::transparent, dialogName);
}

} // namespace MonitoringDialogs
