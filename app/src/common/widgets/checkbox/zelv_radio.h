#pragma once

#include "common/widgets/checkbox/selection_mark.h"

#include <functional>
#include <optional>

// The kit's round mark: an 18 x 18 ring, purple with an 8 x 8 purple dot when selected,
// grey and empty when not, placed `topPadding` below the top of its slot. Every tap is
// reported, also on a selected radio.
class ZelvRadio : public SelectionMark {
    Q_OBJECT
public:
    ZelvRadio(bool isSelected, std::function<void()> onTap, qreal topPadding = 0, QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void tapped() override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected;
    std::function<void()> _onTap;
    qreal _topPadding;
};

// The round radio of one value of a group, in the kit's colours: selected when its value
// is the group's value. A tap on an unselected radio reports its value; a tap on the
// selected one does nothing. The typed form is CustomRadioNullable<T>.
class NullableRadioMark : public QWidget {
    Q_OBJECT
public:
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    explicit NullableRadioMark(QWidget *parent);
    void setSelectedMark(bool selected);
    virtual void report() = 0;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected = false;
    bool _pressed = false;
};

template<typename T>
class CustomRadioNullable : public NullableRadioMark {
public:
    using OnChanged = std::function<void(std::optional<T>)>;

    CustomRadioNullable(T value, std::optional<T> groupValue, OnChanged onChanged, QWidget *parent = nullptr)
        : NullableRadioMark(parent)
        , _value(std::move(value))
        , _onChanged(std::move(onChanged))
    {
        setGroupValue(std::move(groupValue));
    }

    const T &value() const { return _value; }
    void setGroupValue(std::optional<T> groupValue) { setSelectedMark(groupValue && *groupValue == _value); }

protected:
    void report() override
    {
        if (!isSelected() && _onChanged)
            _onChanged(_value);
    }

private:
    T _value;
    OnChanged _onChanged;
};
