#pragma once

#include "common/pop_ups/dialog_frame.h"

class GrayBorderedTextContainer;
class QScrollArea;

// A desktop list dialog: a 460-high card with the title and the content scrolling
// together, and the "Contact support" link at the bottom. The line above the link shows
// only while the content is scrolled away from its top. The cross and a tap beside the card
// run `onClose`; the link runs `onSupport`, else closes the dialog and opens the support
// chooser.
class WebSettingsListDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onClose;
        QString title;
        QWidget *content = nullptr;
        double width = 560;
        // Kept for the openers that pass it; nothing here depends on it.
        double secondSize = 320;
        std::function<void()> onSupport = {};
    };

    explicit WebSettingsListDialog(Params params, QWidget *parent = nullptr);

    bool showDivider() const { return _showDivider; }
    QScrollArea *scrollArea() const { return _scroll; }
    GrayBorderedTextContainer *supportLink() const { return _support; }
    QWidget *divider() const { return _divider; }

private:
    void _handleScroll();
    void _openSupport();

    std::function<void()> _onSupport;
    QScrollArea *_scroll = nullptr;
    QWidget *_divider;
    GrayBorderedTextContainer *_support;
    bool _showDivider = false;
};
