#pragma once

#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

// A fixed-size box that shows one icon: the base of the kit's icon and square buttons.
// A box without an action takes no pointer input, so it can be drawn inside a caller's
// own tap area.
class IconBoxButton : public KitButton {
    Q_OBJECT
public:
    struct Box {
        qreal size = 34;
        QColor fill = Qt::transparent;
        QColor border = {}; // invalid: none
        qreal radius = 8;   // half the size makes a circle
        qreal innerSpace = 8;
        std::optional<qreal> iconSize = std::nullopt; // absent: the box less its inner space
    };

    IconBoxButton(std::function<void()> onPressed, KitIcon icon, Box box, QWidget *parent = nullptr);

    KitIcon icon() const { return _icon; }
    void setIcon(KitIcon icon);
    Box box() const { return _box; }
    QRectF iconRect() const;
    bool takesTaps() const override { return !isLoading() && hasAction(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    Look look() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;
    void setBox(Box box);

private:
    KitIcon _icon;
    Box _box;
};

// The 34 x 34 forward (or done) button of the stage chooser on narrow windows.
class ForwardBlackButtonMobile : public IconBoxButton {
    Q_OBJECT
public:
    ForwardBlackButtonMobile(std::function<void()> onPressed, bool isLoading, bool isDone, std::optional<QColor> color,
                             QString doneIconPath = KitIcons::check, QWidget *parent = nullptr);
};

// The framed back arrow of pages and headers: the app-bar body size (30 on windows below
// 340, else 34) with 8 of inner space, or exactly `size` with 5.
class AppBackButton : public IconBoxButton {
    Q_OBJECT
public:
    explicit AppBackButton(std::function<void()> onPressed, std::optional<qreal> size = std::nullopt,
                           QWidget *parent = nullptr);
};

class AppBackButtonWithBackground : public IconBoxButton {
    Q_OBJECT
public:
    explicit AppBackButtonWithBackground(std::function<void()> onPressed, QWidget *parent = nullptr);
};

// A red-framed round icon button; without an action it still looks enabled.
class RedCircleButton : public IconBoxButton {
    Q_OBJECT
public:
    RedCircleButton(std::function<void()> onPressed, QString iconPath = KitIcons::trash, QWidget *parent = nullptr);
};

// A filled square around an icon, drawn inside the caller's tap area.
class SquareIconButton : public IconBoxButton {
    Q_OBJECT
public:
    explicit SquareIconButton(KitIcon icon, QColor color = KitColors::black, qreal size = 34, QWidget *parent = nullptr);
};

// A 38 x 38 framed square with its own tap and the hand cursor.
class BorderedSquareIconButton : public IconBoxButton {
    Q_OBJECT
public:
    BorderedSquareIconButton(KitIcon icon, std::function<void()> onTap, QWidget *parent = nullptr);
};

// A pale red square behind a red icon, drawn inside the caller's tap area.
class AlertContainerButton : public IconBoxButton {
    Q_OBJECT
public:
    explicit AlertContainerButton(KitIcon icon, qreal size = 30, QWidget *parent = nullptr);
};

// A light framed square; with an action it takes taps and shows the hand cursor, without
// one it is a plain box. The border keeps its grey under the pointer (`hoverColor` is
// accepted and kept, as the callers pass it, but changes nothing).
class BackgroundContainerButton : public IconBoxButton {
    Q_OBJECT
public:
    BackgroundContainerButton(qreal size, KitIcon icon, std::function<void()> onTap = {},
                              std::optional<QColor> hoverColor = std::nullopt, QWidget *parent = nullptr);
    bool isHovered() const { return _isHovered; }

private:
    std::optional<QColor> _hoverColor;
    bool _isHovered = false;
};
