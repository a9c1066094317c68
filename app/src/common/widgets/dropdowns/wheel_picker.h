#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A wheel of text rows, the chosen one in a band across the middle. The wheel turns by the
// mouse wheel, by dragging and by the arrow keys, and always comes to rest on a row;
// onSelectedItemChanged hears each row that reaches the band. Rows are centred unless told
// otherwise (a list of names reads better flush with the start).
class WheelPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int itemExtent = 32;

    WheelPicker(QStringList items, int selectedIndex, std::function<void(int)> onSelectedItemChanged,
                QWidget *parent = nullptr);

    int selectedIndex() const { return _selected; }
    // Turns the wheel to the row at once; reports it when it differs from the current one.
    void setSelectedIndex(int index);

    // The horizontal place of the row texts in the wheel: Qt::AlignHCenter (the default),
    // Qt::AlignLeft or Qt::AlignRight.
    void setRowAlignment(Qt::Alignment horizontal);
    Qt::Alignment rowAlignment() const { return _rowAlignment; }
    // The share of the usual text size each row is drawn at (a long name shrunk to fit);
    // rows beyond the list are drawn at full size.
    void setRowScales(QList<qreal> scales);
    qreal rowScale(int index) const { return _rowScales.value(index, 1.0); }

    QSize sizeHint() const override;

// Left alike in the kit's scrolling pickers: the Qt event handlers they override.
protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _setOffset(qreal offset);
    void _settle(int index);
    int _nearestIndex() const;

    QStringList _items;
    int _selected;
    std::function<void(int)> _onSelectedItemChanged;
    // The scroll position in pixels: the selected row centred is selected * itemExtent.
    qreal _offset;
    qreal _dragStartY = 0;
    qreal _dragStartOffset = 0;
    bool _dragging = false;
    Qt::Alignment _rowAlignment = Qt::AlignHCenter;
    QList<qreal> _rowScales;
    QVariantAnimation *_snap;
};
