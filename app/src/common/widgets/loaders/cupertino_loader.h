#pragma once

#include <QWidget>

class QVariantAnimation;

// The spinner: eight ticks around a circle of `radius`, shading from light grey (trailing)
// to dark grey (leading), one turn a second, always turning while shown.
class CupertinoLoader : public QWidget {
    Q_OBJECT
public:
    explicit CupertinoLoader(qreal radius = 9, QWidget *parent = nullptr);

    qreal radius() const { return _radius; }
    QSize sizeHint() const override;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal _radius;
    QVariantAnimation *_animation;
};
