#pragma once

#include "common/widgets/checkbox/selection_mark.h"
#include "common/widgets/kit_colors.h"

#include <functional>

struct CheckBoxOptions {
    bool value = false;
    std::function<void(bool)> onChanged = {};
    qreal size = 18;
    qreal iconSize = 14;
    QColor checkedFillColor = KitColors::purple;
    QColor checkedBorderColor = KitColors::purple;
    QColor uncheckedBorderColor = KitColors::secondaryText;
    QColor uncheckedFillColor = KitColors::white;
    QColor checkColor = KitColors::white;
};

// A square check box with corner radius 4: filled and framed in the checked colours with a
// check mark, or in the unchecked ones with an empty space of 14 x 14. A tap reports the
// negated value; the box changes only when the caller sets the new value.
class CustomCheckBox : public SelectionMark {
    Q_OBJECT
public:
    explicit CustomCheckBox(CheckBoxOptions options, QWidget *parent = nullptr);

    bool value() const { return _options.value; }
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged) { _options.onChanged = std::move(onChanged); }

    // The colours painted now (between the two looks while switching).
    QColor fillColor() const;
    QColor frameColor() const;

    QSize sizeHint() const override;

protected:
    void tapped() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _toggle();

    CheckBoxOptions _options;
    QColor _fromFill;
    QColor _fromFrame;
};

// The plain grey check box: always white, framed black when checked and grey when not,
// with a black check mark.
class CustomCheckBoxGray : public CustomCheckBox {
    Q_OBJECT
public:
    CustomCheckBoxGray(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};
