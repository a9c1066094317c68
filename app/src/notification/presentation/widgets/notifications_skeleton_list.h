#pragma once

#include <QWidget>

// Six placeholder blocks, as wide as the list and 160 high, while the feed loads.
class NotificationsSkeletonList : public QWidget {
    Q_OBJECT
public:
    static constexpr int blockCount = 6;
    static constexpr int blockHeight = 160;

    explicit NotificationsSkeletonList(QWidget *parent = nullptr);
};
