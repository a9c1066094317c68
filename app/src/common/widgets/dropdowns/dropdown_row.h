#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// One 36 px row of a drop-down menu, inset 6 px from the menu's sides: the caller's
// content filling it and, when selected, the selected mark at its end. Hovering shades it
// light grey; a tap runs the action.
class DropdownRow : public QWidget {
    Q_OBJECT
public:
    DropdownRow(QWidget *content, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isHovered() const { return _hovered; }
    bool showsSelectedMark() const { return _selected; }

// Left alike in the kit's painted widgets that take taps: the Qt event handlers they override.
protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
    bool _selected;
    bool _hovered = false;
};
