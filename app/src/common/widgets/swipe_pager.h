#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

// Pages side by side of which one fills the widget. A horizontal drag moves them with the
// finger and settles on the nearest page (a quarter of the width is enough to turn); a
// jump shows a page at once. Only a turn by the user is announced.
class SwipePager : public QWidget {
    Q_OBJECT
public:
    explicit SwipePager(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int count() const { return int(_pages.size()); }
    int currentIndex() const { return _index; }
    QWidget *page(int index) const { return _pages.value(index); }
    // Without animation and without pageChanged.
    void jumpTo(int index);
    // The same turn a swipe makes (220 ms, easing out), without pageChanged.
    void slideTo(int index);

signals:
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void settle(int index, bool announce);

    QList<QWidget *> _pages;
    int _index = 0;
    double _offset = 0; // the drag's shift in pixels, positive towards the previous page
    bool _dragging = false;
    bool _pressed = false;
    QPoint _pressPoint;
    QVariantAnimation *_animation;
};
