#pragma once

#include "common/widgets/square_buttons/icon_box_button.h"

// One of the plot's zoom and reset controls: the kit's 26 px framed icon button with its
// icon drawn at the size the control asks for (12 × 12 for reset, 10 × 10 for zoom).
class AnalyticsChartControlButton : public BackgroundContainerButton {
    Q_OBJECT
public:
    AnalyticsChartControlButton(const QString &iconPath, qreal iconSize, std::function<void()> onTap,
                                QWidget *parent = nullptr);
};
