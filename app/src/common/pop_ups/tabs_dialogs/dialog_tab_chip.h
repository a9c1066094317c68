#pragma once

#include "common/widgets/tap_tracker.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A tab chip with rounded top corners: white with black text when selected (it joins the
// card below it), light grey with grey text otherwise. The change of look takes 15 ms.
class DialogTabChip : public QWidget {
    Q_OBJECT
public:
    DialogTabChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &label() const { return _label; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _label;
    bool _selected;
    std::function<void()> _onTap;
    QVariantAnimation *_look; // 0: unselected, 1: selected
    TapTracker _tap;
};
