#pragma once

#include "common/widgets/kit_icons.h"

#include <QWidget>

#include <functional>

// A full-width light grey card of the messenger chooser: a 31 x 31 picture, a gap of 12 and
// the label in 18 light black; a tap runs the action.
class MessengerTextCard : public QWidget {
    Q_OBJECT
public:
    MessengerTextCard(KitIcon icon, const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return _label; }
    QSize sizeHint() const override;

// Left alike in the painted widgets that take taps: the Qt event handlers they override.
protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KitIcon _icon;
    QString _label;
    std::function<void()> _onTap;
    bool _pressed = false;
};

// The chooser's centred title "Contact method": 24 regular on wide windows, else 20.
class MessengersBottomSheetHeader : public QWidget {
    Q_OBJECT
public:
    explicit MessengersBottomSheetHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
