#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>

#include <functional>

class IconBoxButton;
class QAbstractScrollArea;
class StyledLabel;

// The header of a wide side sheet: the title at the start, a thin close cross at the end,
// and a line under it once the sheet's list has been scrolled away from the top. On a
// narrow window it shows nothing.
class AdditionalLargeScreenAppBar : public AdaptiveFrame {
    Q_OBJECT
public:
    AdditionalLargeScreenAppBar(double sideMargin, const QString &title, std::function<void()> onClose,
                                QAbstractScrollArea *scrollArea, QWidget *parent = nullptr);

    StyledLabel *title() const { return _title; }
    IconBoxButton *closeButton() const { return _close; }
    bool showsDivider() const { return _showsDivider; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _followScroll();

    QPointer<QAbstractScrollArea> _scrollArea;
    StyledLabel *_title;
    IconBoxButton *_close;
    QWidget *_bar;
    bool _showsDivider = false;
};
