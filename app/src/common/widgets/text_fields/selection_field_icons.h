#pragma once

#include "common/widgets/kit_icons.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

// The icon at the end of a picker field that turns while the picker is open: from
// upright to `openTurns` quarter turns clockwise, over 300 ms with an ease-in-out curve.
class SelectionFieldIcon : public QWidget {
    Q_OBJECT
public:
    // The angle painted now, in degrees clockwise.
    qreal angle() const;
    bool isOpen() const { return _isOpen; }
    void setOpen(bool isOpen);

    QSize sizeHint() const override;

protected:
    SelectionFieldIcon(bool isOpen, qreal size, int openTurns, QWidget *parent);
    virtual QColor color() const = 0;
    virtual QString path() const = 0;
    void paintEvent(QPaintEvent *event) override;

    qreal _size;

private:
    void _startTurn();

    int _openTurns;
    bool _isOpen;
    QVariantAnimation *_turn;
};

// Grey, or purple while open, unless a colour is given; a quarter turn when open.
class CupertinoSelectionFieldIcon : public SelectionFieldIcon {
    Q_OBJECT
public:
    explicit CupertinoSelectionFieldIcon(bool isOpen, qreal size = 18, std::optional<QColor> color = std::nullopt,
                                         QWidget *parent = nullptr);

protected:
    QColor color() const override;
    QString path() const override { return KitIcons::chevronRight; }

private:
    std::optional<QColor> _color;
};

// Black, with 8 px of space on its right; a quarter turn when open.
class CupertinoSelectionFieldIconNoColor : public SelectionFieldIcon {
    Q_OBJECT
public:
    explicit CupertinoSelectionFieldIconNoColor(bool isOpen, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    QColor color() const override;
    QString path() const override { return KitIcons::chevronRight; }
};

// A downward arrow, `color` or black, that points up (half a turn) while open.
class CupertinoSelectionFieldIconUpDown : public SelectionFieldIcon {
    Q_OBJECT
public:
    explicit CupertinoSelectionFieldIconUpDown(bool isOpen, qreal size = 18, std::optional<QColor> color = std::nullopt,
                                               QWidget *parent = nullptr);

protected:
    QColor color() const override;
    QString path() const override { return KitIcons::chevronDown; }

private:
    std::optional<QColor> _color;
};
