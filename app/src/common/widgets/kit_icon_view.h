#pragma once

#include "common/widgets/kit_icons.h"

#include <QPainter>
#include <QWidget>

// One kit icon in a square of `size`, drawn to fit it.
class KitIconView final : public QWidget {
public:
    KitIconView(KitIcon icon, int size, QWidget *parent = nullptr)
        : QWidget(parent)
        , _icon(std::move(icon))
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        _icon.paint(painter, QRectF(rect()));
    }

private:
    KitIcon _icon;
};
