#pragma once

#include "common/styles/argb_color.h"
#include "common/widgets/square_buttons/icon_box_button.h"

#include <QColor>

#include <functional>

// The translucent grey behind the video buttons and under a pressed seek button.
inline const QColor videoButtonShade = argbColor(0x9BD9D9D9u);

// A 50 × 50 circle with the play triangle, or the pause bars while playing.
class PlayPauseButton : public IconBoxButton {
    Q_OBJECT
public:
    PlayPauseButton(bool isPlaying, std::function<void()> onTap, QColor backgroundColor = videoButtonShade,
                    QWidget *parent = nullptr);

    void setPlaying(bool isPlaying);
    bool showsPause() const { return _isPlaying; }

protected:
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    bool _isPlaying;
};

// A round, transparent 40 × 40 button with the ten-seconds-back or -forward sign.
class SeekButton : public IconBoxButton {
    Q_OBJECT
public:
    SeekButton(std::function<void()> onTap, bool isForward, QColor color = Qt::white, QWidget *parent = nullptr);

    bool isForward() const { return _isForward; }

protected:
    Look look() const override;
    bool tracksHighlight() const override { return true; }
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    bool _isForward;
    QColor _color;
};

// An icon button that keeps itself at a fixed distance from its parent's top or bottom
// edge and from its right edge, whenever the parent is resized.
class CornerOverlayButton : public IconBoxButton {
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };

protected:
    CornerOverlayButton(std::function<void()> onTap, KitIcon icon, Box box, Edge edge, QPoint distance,
                        QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Edge _edge;
    QPoint _distance; // from the right edge, from the top or bottom edge
};

// The white cross that leaves the full-screen video, 40 from the top and 16 from the right.
class CloseButtonOverlay : public CornerOverlayButton {
    Q_OBJECT
public:
    explicit CloseButtonOverlay(std::function<void()> onPressed, QWidget *parent = nullptr);
};

// The full-screen sign, 12 from the right and bottom edges of its parent.
class FullScreenButtonOverlay : public CornerOverlayButton {
    Q_OBJECT
public:
    FullScreenButtonOverlay(std::function<void()> onTap, QColor iconColor = QColor(0xFF828282u),
                            QWidget *parent = nullptr);
};
