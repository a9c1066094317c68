#pragma once

#include <QWidget>

class QVBoxLayout;

// The white rounded card of a dialog. A press on it that no control takes is swallowed,
// so it never closes the dialog.
class DialogCard : public QWidget {
    Q_OBJECT
public:
    explicit DialogCard(QWidget *parent = nullptr);

    QVBoxLayout *body() const { return _body; }
    void setBordered(bool bordered);
    void setRadius(qreal radius);
    qreal radius() const { return _radius; }
    // Corners that stay square (a card joined to a tab row above it).
    void setSquareTopLeft(bool square);
    // An unfilled card draws nothing: its children paint the block (a tab row above a card).
    void setFilled(bool filled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVBoxLayout *_body;
    bool _bordered = false;
    bool _squareTopLeft = false;
    bool _filled = true;
    qreal _radius = 16;
};
