#pragma once

#include <QWidget>

// Stands where a user's avatar and name will be while the user is looked up: an 18 px
// square and a 60 by 12 bar, 6 px apart, in the skeleton grey.
class UserSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit UserSkeleton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
