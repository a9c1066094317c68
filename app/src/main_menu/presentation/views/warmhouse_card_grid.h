#pragma once

#include "main_menu/models/warmhouse_card_layout.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;

// The cards of the growing areas in rows of one or more columns, as tall as all of them
// together, but with only the cards that can be seen built: those in the scroll area's view
// and a few rows beyond it. Scrolling makes the cards that come into reach and drops the
// ones left far behind, so a farm of ten thousand areas opens and scrolls like one of ten.
class WarmhouseCardGrid : public QWidget {
    Q_OBJECT
public:
    // Makes the card of an entry, a child of the grid.
    using MakeCard = std::function<QWidget *(qsizetype index, QWidget *parent)>;

    struct Shape {
        WarmhouseCardLayout layout;
        int columns = 1;
        int sidePadding = 0;
    };

    WarmhouseCardGrid(QScrollArea &scroll, Shape shape, qsizetype count, MakeCard makeCard, QWidget *parent = nullptr);

    qsizetype count() const { return _count; }
    // The cards built now, by entry.
    const QMap<qsizetype, QWidget *> &builtCards() const { return _cards; }

    // Rows built beyond the view on either side.
    static constexpr int rowsBeyondView = 2;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowCount() const;
    int rowStep() const;
    int cardWidth() const;
    void placeCards();

    QPointer<QScrollArea> _scroll;
    Shape _shape;
    qsizetype _count;
    MakeCard _makeCard;
    QMap<qsizetype, QWidget *> _cards;
};
