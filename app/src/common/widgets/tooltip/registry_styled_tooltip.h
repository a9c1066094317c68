#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/tooltip/tooltip_bubble.h"

#include <QWidget>

#include <optional>

enum class TooltipTrigger { Hover, Tap };

struct RegistryTooltipOptions {
    QString message = {};
    int wordsPerLine = 4; // 0: no line breaking
    // Tap: a tap also shows the tooltip (it always shows at once on hover).
    std::optional<TooltipTrigger> triggerMode = std::nullopt;
    qreal verticalOffset = 0;
    bool preferBelow = true;
    TextStyle textStyle = {};
    bool followCursor = false;
};

// Wraps a child and offers a tooltip in the kit's look while the pointer is over it. A
// blank message shows only the child. Following the cursor, the tooltip stays next to the
// pointer (and never takes the hover from the child); a press on the child removes it.
class RegistryStyledTooltip : public QWidget {
    Q_OBJECT
public:
    RegistryStyledTooltip(QWidget *child, RegistryTooltipOptions options, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    // Whether a tooltip is offered (the trimmed message is not empty).
    bool hasTooltip() const { return !_message.isEmpty(); }
    // The text the tooltip shows.
    QString tooltipText() const;
    bool isTooltipShown() const { return _shown.isShown(); }

    // The message trimmed, with a line break in place of every wordsPerLine-th space (a
    // line break in the message restarts the count). Below 1 word per line: unchanged.
    static QString formatMessage(const QString &message, int wordsPerLine);
    // The same walk without trimming, used by the overflowing text.
    static QString breakEvery(const QString &text, int wordsPerLine);

    // Where the cursor-following tooltip of a text measured at `text` goes, for the pointer
    // at `pointer` in a window of `window`.
    static QRect cursorTooltipRect(QPoint pointer, QSize window, QSizeF text, qreal verticalOffset);

    void showTooltipAt(QPoint windowPosition);
    void hideTooltip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *_child;
    RegistryTooltipOptions _options;
    QString _message; // trimmed
    ShownTooltip _shown;
    QPoint _pointer;
};

// A text component with the tooltip only when its message does not fit the width given
// (less `reservedWidth`, at most `maxWidth`) in `maxLines` lines of `measureStyle`.
class OverflowRegistryStyledTooltip : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString message = {};
        TextStyle measureStyle = {};
        int maxLines = 1;
        int wordsPerLine = 4;
        std::optional<TooltipTrigger> triggerMode = std::nullopt;
        std::optional<qreal> maxWidth = std::nullopt;
        qreal reservedWidth = 0;
        qreal verticalOffset = 0;
        bool preferBelow = true;
    };

    OverflowRegistryStyledTooltip(QWidget *child, Options options, QWidget *parent = nullptr);

    bool hasTooltip() const;
    // The decision for a given offered width.
    static bool needsTooltip(const Options &options, qreal offeredWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    QWidget *_child;
    Options _options;
    RegistryStyledTooltip *_tooltip = nullptr;
};
