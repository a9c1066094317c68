#pragma once

#include "common/widgets/side_sheets/side_sheet_direction.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class ClockTimer;
class QVariantAnimation;

struct SideSheetOptions {
    // The widget whose rectangle is the target; absent or hidden: the growing-area page's
    // content area.
    QPointer<QWidget> anchor = {};
    // The dim layer ignores taps for this long after the sheet opens.
    std::chrono::milliseconds barrierActivationDelay{0};
    // A tap outside the target closes the sheet; without it such taps are swallowed.
    bool barrierDismissible = true;
    SideSheetDirection direction = SideSheetDirection::right;
    // The sheet fills what a 500- or 580-wide sheet on the other side leaves free.
    bool fillAvailableSpace = false;
    bool isFullScreen = false;
    // Runs on a tap on the dim layer instead of closing the sheet.
    std::function<void()> onOverlayTap = {};
    qreal widthOffset = 0;
};

// The whole layer of one side sheet: the dim layer over the target and the sheet sliding
// in at the target's edge. Laid out afresh on every resize, moving over 50 ms.
class SideSheetWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int slideMs = 300;

    SideSheetWidget(QString id, QWidget *content, SideSheetOptions options, std::function<void()> close,
                    QWidget *parent = nullptr);
    ~SideSheetWidget() override;

    const QString &id() const { return _id; }
    // The sheet, at its place once the slide has ended.
    QWidget *sheet() const { return _sheet; }
    QRect target() const { return _target; }
    QRect sheetHome() const { return _home; }
    bool isBarrierInteractive() const { return _isBarrierInteractive; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _relayout(bool animated);
    void _placeSheet();
    void _overlayTap();

    QString _id;
    SideSheetOptions _options;
    std::function<void()> _close;
    QWidget *_sheet;
    QRect _target;
    QRect _home;
    bool _laidOut = false;
    bool _isBarrierInteractive;
    QVariantAnimation *_slide;
    QVariantAnimation *_move;
    std::unique_ptr<ClockTimer> _barrierDelay;
};
