#pragma once

#include "common/widgets/containers/release_tap_area.h"

#include <QWidget>

#include <functional>

// The small pieces of the air-circulation card's slots and pulse rows.

// A small picture that runs its action on a click.
class AirTappableIcon : public ReleaseTapArea {
    Q_OBJECT
public:
    AirTappableIcon(std::function<void()> onTap, QSize size, QWidget *parent);
};

// The 34 px red bin of a narrow slot card.
class AirSlotDeleteButton : public AirTappableIcon {
    Q_OBJECT
public:
    AirSlotDeleteButton(std::function<void()> onTap, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The 18 px bin beside a wide slot card: red under the mouse, grey otherwise.
class AirSlotDeleteIcon : public AirTappableIcon {
    Q_OBJECT
public:
    AirSlotDeleteIcon(std::function<void()> onTap, QWidget *parent);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool _hovered = false;
};

// The thin grey line along the left of the wide pulse rows.
class AirPulseRule : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
