#pragma once

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <chrono>
#include <optional>

class QBoxLayout;
class QPropertyAnimation;

// A scroll view that knows its items: it animates to an item (its leading edge coming to rest
// at a fraction of the viewport, or a number of pixels from its start) and reports where the
// items stand in the viewport, as fractions of its extent. The items are widgets anywhere
// inside the content; a list sets them with setItems().
class PositionedList : public QScrollArea {
    Q_OBJECT
public:
    struct ItemEdges {
        int index;
        double leading;  // 0 at the viewport's start, 1 at its end
        double trailing;
    };

    explicit PositionedList(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return _orientation; }
    QWidget *content() const { return _content; }
    QBoxLayout *contentLayout() const { return _layout; }

    void setItems(const QList<QWidget *> &items);
    int itemCount() const { return int(_items.size()); }
    QWidget *item(int index) const;
    // Pixels at the viewport's start that items behind them do not count as shown in.
    void setLeadingInset(int pixels) { _leadingInset = pixels; }

    // Shown, laid out and scrollable to its items.
    bool isAttached() const;
    // The items at least partly in the viewport (trailing > 0 and leading < 1).
    QList<ItemEdges> visibleItems() const;
    std::optional<int> firstVisibleIndex() const;

    // The scroll offset that brings the item's leading edge to alignment × extent + pixels.
    int offsetFor(int index, double alignment, double pixels = 0) const;
    void animateToItem(int index, double alignment, std::chrono::milliseconds duration,
                       QEasingCurve curve = QEasingCurve::InOutCubic, double pixels = 0);
    void jumpToItem(int index, double alignment, double pixels = 0);
    bool isAnimating() const;
    int scrollOffset() const;

signals:
    // The items moved in the viewport (scroll, resize, layout).
    void positionsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QScrollBar *bar() const;
    int extent() const;
    int itemStart(QWidget *item) const;
    int itemLength(QWidget *item) const;

    Qt::Orientation _orientation;
    QWidget *_content;
    QBoxLayout *_layout;
    QList<QPointer<QWidget>> _items;
    QPropertyAnimation *_animation;
    int _leadingInset = 0;
};
