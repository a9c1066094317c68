#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class VideoPlayerGuides;

// The content of a video guide sheet: the guide's texts above the video preview. On wide
// windows a plain column (the sheet is a dialog there); on narrow ones the drag handle over
// a light panel whose content scrolls. Resizing the window across the breakpoint moves the
// same header and preview between the two.
class GuideBottomSheetLayout : public QWidget {
    Q_OBJECT
public:
    GuideBottomSheetLayout(QString videoUrl, QString fallbackVideoUrl, QString previewAsset, QWidget *header,
                           QWidget *dragHandle, QWidget *parent = nullptr);

    bool isWidePresentation() const { return _wide; }
    QWidget *header() const { return _header; }
    VideoPlayerGuides *video() const { return _video; }
    QScrollArea *scrollArea() const { return _scroll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void present(bool wide);

    QPointer<QWidget> _header;
    QPointer<QWidget> _dragHandle;
    VideoPlayerGuides *_video;
    QVBoxLayout *_outer;
    QWidget *_wideColumn;
    QWidget *_narrowPanel;
    QScrollArea *_scroll;
    QWidget *_scrollContent;
    QWidget *_watchedWindow = nullptr;
    bool _wide = false;
    bool _presented = false;
};
