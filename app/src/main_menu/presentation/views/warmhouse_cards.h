#pragma once

#include "common/widgets/containers/tap_area.h"
#include "main_menu/models/warmhouse_card_layout.h"

#include <QColor>
#include <QWidget>

#include <functional>

class ClampedText;

// A rounded box that takes taps over its whole area; the cards of the main menu are built
// on it.
class TapCard : public TapArea {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor border = {}; // invalid: none
        qreal radius = 24;
    };
    TapCard(Look look, std::function<void()> onTap, QWidget *parent = nullptr);
    const Look &look() const { return _look; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // A pressed card is drawn a shade darker.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look _look;
};

// The white chip at the bottom of a growing-area card that opens today's tasks.
class TaskContainer : public TapCard {
    Q_OBJECT
public:
    explicit TaskContainer(std::function<void()> onTap, QWidget *parent = nullptr);
};

// One growing area: its colour, its name (two lines at most) with an arrow, and the
// tasks chip.
class WarmhouseCard : public TapCard {
    Q_OBJECT
public:
    WarmhouseCard(const QString &id, const QString &name, WarmhouseCardLayout layout, std::function<void()> onTap,
                  std::function<void()> onTasks, QWidget *parent = nullptr);
    QString growingAreaId() const { return _id; }
    ClampedText *nameText() const { return _name; }
    TaskContainer *tasks() const { return _tasks; }

private:
    QString _id;
    ClampedText *_name;
    TaskContainer *_tasks;
};

// The card that starts a new growing area: quiet beside existing ones, the call to action
// when there are none.
class WarmhouseAddCard : public TapCard {
    Q_OBJECT
public:
    WarmhouseAddCard(bool hasGrowingAreas, WarmhouseCardLayout layout, std::function<void()> onTap,
                     QWidget *parent = nullptr);
    bool isAccent() const { return !_hasGrowingAreas; }

private:
    bool _hasGrowingAreas;
};

// The grey block that stands for a card while the list loads.
class RadavivuvUkeletonCard : public QWidget {
    Q_OBJECT
public:
    explicit RadavivuvUkeletonCard(WarmhouseCardLayout layout, QWidget *parent = nullptr);
};

// Gives a card the layout's size: fixed width in a grid, full width otherwise.
void applyCardLayout(QWidget &card, const WarmhouseCardLayout &layout);
