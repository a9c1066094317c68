#pragma once

#include <QWidget>

class QVariantAnimation;

// The pulsing picture of the generating overlay: 43 x 57 growing by up to 6 pixels and
// back, 900 ms each way, for as long as it is shown.
class GeneratingLoaderIcon : public QWidget {
    Q_OBJECT
public:
    explicit GeneratingLoaderIcon(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {49, 63}; }
    qreal growth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *_sizeAnimation;
};
