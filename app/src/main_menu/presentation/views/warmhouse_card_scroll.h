#pragma once

#include "main_menu/models/warmhouse_card_layout.h"

#include <QAbstractScrollArea>
#include <QMap>
#include <QPointer>

#include <functional>

// The main menu's scrolling column: a page on top (the offline banner and the guides, or a
// state that stands alone) and the cards of the growing areas under it, in rows of one or more
// columns. The cards' rows are only a scroll range: the cards in view and a few rows beyond
// it are made and placed in the view, the others do not exist, so no widget grows to the
// list's height (a farm of two hundred thousand areas scrolls to its end like one of ten).
// Scrolling makes the cards that come into reach and drops the ones left far behind.
class WarmhouseCardScroll : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Makes the card of an entry, a child of parent.
    using MakeCard = std::function<QWidget *(qsizetype index, QWidget *parent)>;

    struct Shape {
        WarmhouseCardLayout layout;
        int columns = 1;
        int sidePadding = 0;
        int bottomPadding = 0; // under the last row
    };

    explicit WarmhouseCardScroll(QWidget *parent = nullptr);

    // The page above the cards, at least as tall as the view; the one before goes.
    void setHead(QWidget *head);
    QWidget *head() const { return _head; }
    // The cards under the page, made by makeCard as they come into reach; the ones before go.
    void setCards(Shape shape, qsizetype count, MakeCard makeCard);
    void clearCards();

    qsizetype count() const { return _count; }
    // The cards built now, by entry.
    const QMap<qsizetype, QWidget *> &builtCards() const { return _cards; }
    // Where the rows of cards start and how tall they are, in the scrolled content.
    int cardsTop() const { return _headHeight; }
    int cardsHeight() const;

    // Rows built beyond the view on either side.
    static constexpr int rowsBeyondView = 2;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowCount() const;
    int rowStep() const;
    int cardWidth() const;
    // Measures the page and sets the scroll range, then places everything.
    void relayout();
    void place();

    QPointer<QWidget> _head;
    int _headHeight = 0;
    Shape _shape;
    qsizetype _count = 0;
    MakeCard _makeCard;
    QMap<qsizetype, QWidget *> _cards;
    bool _relayingOut = false;
};
