#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QEnterEvent>

#include <functional>
#include <utility>

// A tap area whose look follows the mouse: it knows whether the mouse is over it and paints
// again as the mouse comes and goes, so a subclass's paintEvent only reads isHovered().
class HoverTapArea : public TapArea {
public:
    explicit HoverTapArea(std::function<void()> onTap, QWidget *parent = nullptr)
        : TapArea(std::move(onTap), parent)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    bool isHovered() const { return _hovered; }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        _hovered = true;
        update();
        TapArea::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        _hovered = false;
        update();
        TapArea::leaveEvent(event);
    }

private:
    bool _hovered = false;
};
