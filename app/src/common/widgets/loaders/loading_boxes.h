#pragma once

#include <QWidget>

class QVariantAnimation;

// The page-size loading layout: a 136 x 136 lavender box with the three jumping purple
// dots, centred in the space it is given.
class ThreeDotsLoadingContainer : public QWidget {
    Q_OBJECT
public:
    explicit ThreeDotsLoadingContainer(QWidget *parent = nullptr);

    QWidget *box() const { return _box; }

private:
    QWidget *_box;
};

// The badge over a photo tile while the photo uploads: a half-white 18 x 18 square with a
// picture turning clockwise once a second.
class ImageUploadLoader : public QWidget {
    Q_OBJECT
public:
    explicit ImageUploadLoader(QWidget *parent = nullptr);

    // The picture's turn in degrees now.
    qreal angle() const;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Set once here and released with the badge.
    QVariantAnimation *const _controller;
};

// A round grey placeholder where a picture is still loading.
class CircleSkeletonAvatar : public QWidget {
    Q_OBJECT
public:
    CircleSkeletonAvatar(qreal width, qreal height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
