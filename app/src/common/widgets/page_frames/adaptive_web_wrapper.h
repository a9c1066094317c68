#pragma once

#include "common/widgets/page_frames/card_page_frame.h"

class AppBackButton;
class FrameCard;
class WideFrameColumn;

// The frame of the registration questionnaires. Narrow windows show the column as it is;
// wide ones put it in a `width` x `height` card centred in the window, and from 1024 px on
// a card stretched over the window less 160 px and the back button's place at each side.
class AdaptiveWebWrapper : public CardPageFrame {
    Q_OBJECT
public:
    enum Presentation { Narrow = NarrowPresentation, Wide = WidePresentation, WideStretched = 2 };

    AdaptiveWebWrapper(QWidget *child, bool showBackButton, double width = 550, double height = 640,
                       QWidget *parent = nullptr);

    FrameCard *card() const { return _card; }
    AppBackButton *backButton() const { return _backButton; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    void _buildWide();

    bool _showBackButton;
    double _width;
    double _height;
    WideFrameColumn *_wide = nullptr;
    FrameCard *_card = nullptr;
    AppBackButton *_backButton = nullptr;
    QWidget *_backGap = nullptr;
    QWidget *_leftSpacer = nullptr;
    QWidget *_rightSpacer = nullptr;
};
