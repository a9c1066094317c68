#pragma once

#include <QWidget>

class QVBoxLayout;

// The white bordered card in which a page's content stands on wide windows. Its content
// is drawn in the web theme and clipped to the card's rounded shape, so a child that fills
// its own background (a scroll area's viewport does) cannot square off the corners.
class FrameCard : public QWidget {
    Q_OBJECT
public:
    enum class Corners { All, TopOnly };

    explicit FrameCard(qreal radius, Corners corners = Corners::All, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return _layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal _radius;
    Corners _corners;
    // Inside the border; its mask is the card's shape less the border.
    QWidget *_clip;
    QVBoxLayout *_layout;
};
