#pragma once

#include "common/models/task_model.h"

#include <QList>
#include <QWidget>

class QVariantAnimation;
class SwipePager;

namespace PhotoViewerParts {
class ControlButton;
class PageDots;
}

// The photos of a task (or of a monitoring cell) full-screen, one at a time. Wide windows
// page with the arrow buttons and the Left and Right keys and close with the cross or
// Escape; narrow windows page by swiping and close with the back button. There is no
// wrap-around at either end.
class PhotoViewerPage : public QWidget {
    Q_OBJECT
public:
    // Above this window width the viewer has arrows, keys and margins around the photo.
    static constexpr int wideFrom = 551;
    static constexpr int pagingMs = 220;

    // `startIndex` is clamped into the list; the openers never pass an empty one.
    explicit PhotoViewerPage(QList<TaskPhoto> photos, int startIndex = 0, QWidget *parent = nullptr);

    int currentIndex() const { return _currentIndex; }
    int count() const { return int(_photos.size()); }
    bool isWide() const { return width() >= wideFrom; }
    bool canGoBack() const { return _currentIndex > 0; }
    bool canGoForward() const { return _currentIndex < count() - 1; }

    void previousPhoto();
    void nextPhoto();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void moveTo(int index);
    void onPageChanged(int index);
    void relayout();
    void refreshControls();
    static void close();

    QList<TaskPhoto> _photos;
    int _currentIndex = 0;
    SwipePager *_pager;
    PhotoViewerParts::ControlButton *_previous;
    PhotoViewerParts::ControlButton *_next;
    PhotoViewerParts::ControlButton *_close;
    PhotoViewerParts::ControlButton *_back;
    PhotoViewerParts::PageDots *_dots;
};

// Pushes the viewer over the current page; nothing happens for an empty list.
void openPhotoViewer(QList<TaskPhoto> photos, int startIndex);
