#pragma once

#include "common/widgets/page_frames/card_page_frame.h"

#include <QList>

#include <functional>

class AppBackButton;
class FrameCard;
class WideFrameColumn;

struct PageWrapperOptions {
    // Shown above the card on wide windows (the page's app bar or an InnerAppBarWrapper).
    QWidget *appBar = nullptr;
    bool showBackButton = false;
    // What the back button does; absent: close the current route.
    std::function<void()> onBack = {};
    // Further header components (support links, code-page titles), shown at the right of
    // the header box above the card on wide windows.
    QList<QWidget *> headers = {};
    double maxWidth = 550;
    double height = 640;
    // The card is 550 wide whatever `maxWidth` says, and the row has no right spacer.
    bool isFixedWidth = false;
    // The row has no right spacer; the card keeps `maxWidth`.
    bool skipRightSpacer = false;
};

// The frame of an ordinary page. On a narrow window the content fills the frame as it is;
// on a wide one it stands in a white bordered card centred in the window, with the back
// button at the card's left. The content widget is the same in both.
class PageWrapper : public CardPageFrame {
    Q_OBJECT
public:
    explicit PageWrapper(QWidget *child, PageWrapperOptions options = {}, QWidget *parent = nullptr);

    bool isWide() const { return presentation() == WidePresentation; }
    double cardWidth() const;
    // A back button without the spacer that would balance it: the card stands off centre.
    bool isUnbalanced() const;

    // The parts of the wide presentation (null until it was first shown).
    FrameCard *card() const { return _card; }
    AppBackButton *backButton() const { return _backButton; }
    WideFrameColumn *wideColumn() const { return _wide; }
    QWidget *rightSpacer() const { return _rightSpacer; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    void _buildWide();
    void _back();

    PageWrapperOptions _options;
    WideFrameColumn *_wide = nullptr;
    FrameCard *_card = nullptr;
    AppBackButton *_backButton = nullptr;
    QWidget *_rightSpacer = nullptr;
};
