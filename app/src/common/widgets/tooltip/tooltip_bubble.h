#pragma once

#include "common/styles/text_style.h"

#include <QPointer>
#include <QWidget>

class OverlayEntry;

// The kit's one tooltip look: a pale grey box with a thin border, corners of 6 and 8 px of
// padding around a small text (line breaks kept). It ignores the pointer.
class TooltipBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal maxWidth = 320;

    TooltipBubble(const QString &message, const TextStyle &style, QWidget *parent = nullptr);
    QString message() const { return _message; }
    QSize sizeHint() const override;
    // The text's size when broken at the widest the box allows (320 less the padding).
    static QSizeF measure(const QString &message, const TextStyle &style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _message;
    TextStyle _style;
};

// A bubble shown in the application's overlay above everything, at a place the owner
// decides; it goes away when the owner hides it or is destroyed.
class ShownTooltip {
public:
    ShownTooltip() = default;
    ~ShownTooltip();
    ShownTooltip(const ShownTooltip &) = delete;
    ShownTooltip &operator=(const ShownTooltip &) = delete;

    // Shows the bubble (or moves the one shown) with its top-left corner at `topLeft` in
    // the overlay's coordinates.
    void show(const QString &message, const TextStyle &style, QPoint topLeft);
    void hide();
    bool isShown() const;
    TooltipBubble *bubble() const;

private:
    QPointer<OverlayEntry> _entry;
    QPoint _topLeft;
};
