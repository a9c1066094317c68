#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>

class AppBackButton;
class FrameCard;
class QVBoxLayout;

// The frame of the technological-map editor opened as a page of its own. Wide windows show
// the editor in a white container with rounded top corners, as wide as the window allows
// (see `_resolveContentWidth`), reaching down to the window's bottom edge, with an optional
// strip laid over the bottom.
class PageWrapperTechmapPage : public AdaptiveFrame {
    Q_OBJECT
public:
    PageWrapperTechmapPage(QWidget *body, bool showBackButton = true, double topPadding = 20,
                           QWidget *bottomBar = nullptr, QWidget *parent = nullptr);

    // The editor's width for the frame width `width` when `reserved` px are kept for the
    // back button's slot and the spacer: grows with the window and is capped at 1220.
    static double _resolveContentWidth(double width, double reserved);
    // The height of the container: the window less the top padding and the bottom strip,
    // never below 0.
    static double frameHeight(double windowHeight, double topPadding, bool hasBottomBar);

    QWidget *body() const { return _body; }
    QWidget *box() const { return _box; }
    FrameCard *container() const { return _container; }
    QWidget *bottomBar() const { return _bottomBar; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void windowResized() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layOutWide();

    QPointer<QWidget> _body;
    bool _showBackButton;
    double _topPadding;
    QPointer<QWidget> _bottomBar;
    QVBoxLayout *_narrowLayout;
    QWidget *_box;
    FrameCard *_container;
    AppBackButton *_backButton = nullptr;
};
