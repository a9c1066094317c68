#pragma once

#include <QWidget>

class QVariantAnimation;

// The pulsing picture of the generating overlay: 43 x 57 growing by up to 6 pixels and
// back, 900 ms each way, for as long as it is shown. Its preferred size grows with it, so
// the column around it breathes too.
class GeneratingLoaderIcon : public QWidget {
    Q_OBJECT
public:
    explicit GeneratingLoaderIcon(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    qreal growth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *_sizeAnimation;
    int _shownGrowth = 0; // the whole pixels of growth the preferred size holds
};
