#pragma once

#include <QWidget>

class QVBoxLayout;

// The white bordered card in which a page's content stands on wide windows. Its content
// is drawn in the web theme.
class FrameCard : public QWidget {
    Q_OBJECT
public:
    enum class Corners { All, TopOnly };

    explicit FrameCard(qreal radius, Corners corners = Corners::All, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return _layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal _radius;
    Corners _corners;
    QVBoxLayout *_layout;
};
