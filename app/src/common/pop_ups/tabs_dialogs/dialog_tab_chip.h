#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QColor>

#include <functional>

class QVariantAnimation;

// A tab chip with rounded top corners: white with black text when selected (it joins the
// card below it), light grey with grey text otherwise. The change of look takes 15 ms.
class DialogTabChip : public TapArea {
    Q_OBJECT
public:
    DialogTabChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &label() const { return _label; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _label;
    bool _selected;
    QVariantAnimation *_look; // 0: unselected, 1: selected
};
