#pragma once

#include "common/widgets/kit_icons.h"

#include <QWidget>

// One of the kit's pictures in a colour, at a fixed square size; taps go through it.
class TintedIcon : public QWidget {
    Q_OBJECT
public:
    TintedIcon(KitIcon icon, int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitIcon _icon;
};
