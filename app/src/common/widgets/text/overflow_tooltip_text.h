#pragma once

#include "common/widgets/text/clamped_text.h"
#include "common/widgets/tooltip/tooltip_bubble.h"

// Text wrapped in at most `maxLines` lines with an end ellipsis; on wide windows, when it
// was cut, the whole text shows in a tooltip (six words a line) on hover and on a tap.
class OverflowTooltipText : public ClampedText {
    Q_OBJECT
public:
    OverflowTooltipText(const QString &text, const TextStyle &style, int maxLines = 2, QWidget *parent = nullptr);

    // Whether the text is cut at the current width and the window is wide.
    bool hasTooltip() const;
    bool isTooltipShown() const { return _shown.isShown(); }
    static QString _formatTooltipMessage(const QString &text);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showTooltip();

    TextStyle _style;
    int _maxLines;
    ShownTooltip _shown;
};

// The plain subtitle text of the task pages: 14 light black.
class SubTitleText : public ClampedText {
    Q_OBJECT
public:
    explicit SubTitleText(const QString &text, QWidget *parent = nullptr);
};
