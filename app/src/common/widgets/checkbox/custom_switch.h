#pragma once

#include <QAbstractButton>

#include <functional>

// An on/off switch: a light grey track with a purple thumb at the right while on and a grey
// one at the left while off, the thumb faded while disabled (it then takes no taps). A tap
// turns it and reports the new value; the owner's list may then redraw from its own state.
// Without a callback the owner listens to `clicked` (a tap only, never a refill).
class CustomSwitch : public QAbstractButton {
    Q_OBJECT
public:
    CustomSwitch(bool value, std::function<void(bool)> onChanged = {}, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
