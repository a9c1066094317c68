#pragma once

#include "common/styles/text_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayEntry;
class QPainter;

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

// The guide bubble's outline, filled with the painter's brush over a widget `size` large: a
// pointer 13 px high and 24 px wide standing on the square top-left corner of a box whose
// other corners are rounded by `radius`.
void paintGuideBubble(QPainter &painter, QSizeF size, qreal radius);

// Where a tooltip's bubble goes beside its child (the child's box in the overlay's
// coordinates, `area` the overlay's): centred on the child, `gap` below it when it fits
// there, else above it (above first without preferBelow), and kept 8 px inside the area
// either way, so no edge of the window cuts it.
QRect tooltipRectBeside(const QRect &child, QSize bubble, const QRect &area, qreal gap, bool preferBelow = true);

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
    // Shows the bubble (or moves the one shown) beside `child`, its box in the window's
    // coordinates, by tooltipRectBeside.
    void showBeside(const QString &message, const TextStyle &style, const QRect &child, qreal gap = 0,
                    bool preferBelow = true);
    // The same for a widget: its own box.
    void showBeside(const QString &message, const TextStyle &style, const QWidget &child, qreal gap = 0,
                    bool preferBelow = true);
    void hide();
    bool isShown() const;
    TooltipBubble *bubble() const;

private:
    using Placement = std::function<QRect(const QRect &area, QSize bubble)>;
    void showPlaced(const QString &message, const TextStyle &style, Placement place);

    QPointer<OverlayEntry> _entry;
    Placement _place;
};
