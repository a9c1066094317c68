#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>

class QVBoxLayout;

// Holds a page's own app bar: shown on narrow windows; on wide ones, where the page frame
// has its own back button, only an empty placeholder (20 px high above 1200 px of window
// width, else nothing) stands in its place.
class InnerAppBarWrapper : public AdaptiveFrame {
    Q_OBJECT
public:
    explicit InnerAppBarWrapper(QWidget *appBar, QWidget *parent = nullptr);

    QWidget *appBar() const { return _appBar; }
    // The placeholder's height on a wide window of `windowWidth`.
    static int placeholderHeight(double windowWidth);

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void windowResized() override;

private:
    QPointer<QWidget> _appBar;
    QVBoxLayout *_layout;
};
