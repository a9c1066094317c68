/*
 * Checks that KeyedRows turns one list of items into another by reusing the widgets of keys that
 * stay, creating widgets for new keys and deleting those whose key went. A test applies a list,
 * remembers the widgets, applies a changed list and compares order, identity and the count of
 * widgets made. The rows are tried in a scrolled column between a header and a stretch, and as
 * cards in a FlowLayout. Focus, caret and scroll position serve as evidence that a row was really
 * kept and not rebuilt.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/widgets/flow_layout.h"
#include "common/widgets/keyed_rows.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace keyed_rows_test {

namespace {

// The key decides which widget belongs to an item; the text may change without costing the row its
// widget.
struct Item {
    QString key;
    QString text;
};

// A row with a field, so that focus and caret can be watched across an update.
class Row : public QWidget {
public:
    explicit Row(const Item &item)
        : field(new QLineEdit(item.text, this))
    {
        setObjectName(item.key);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
    }
    QLineEdit *field;
    // Counts the update calls on this one widget; a rebuilt row would start again at 0.
    int updates = 0;
};

// A scrolled column with a header above the rows and a stretch below them.
struct Scene {
    KitFixture f;
    QScrollArea *scroll = new QScrollArea;
    QWidget *column = new QWidget;
    // The order of the members matters: the layout needs the column, and the rows below need the
    // layout.
    QVBoxLayout *layout = new QVBoxLayout(column);
    // Grows with each widget created and is never reset, so tests compare it before and after a
    // step.
    int made = 0;
    // The closing 1 keeps the first layout item, the header, ahead of the rows. The header is
    // added only in the constructor body, so no list may be applied before that.
    KeyedRows<Item> rows{layout,
                         {.keyOf = [](const Item &item) { return item.key; },
                          .make = [this](const Item &item) { ++made; return new Row(item); },
                          .update = [](QWidget *row, const Item &item) {
                              // The cast holds because make returns nothing but Row widgets.
                              auto *shown = static_cast<Row *>(row);
                              ++shown->updates;
                              // A field being edited keeps what the user typed; a row without
                              // focus takes the new text.
                              if (!shown->field->hasFocus())
                                  shown->field->setText(item.text);
                          }},
                         1};

    Scene()
    {
        layout->addWidget(new QLabel(QStringLiteral("header")));
        layout->addStretch();
        scroll->setWidgetResizable(true);
        scroll->setWidget(column);
        auto *pageLayout = new QVBoxLayout(f.page);
        pageLayout->addWidget(scroll);
        widget_helpers::settle();
    }

    // The keys of the rows in the order the layout shows them, header and stretch left out.
    QStringList shownKeys() const
    {
        QStringList keys;
        // The stretch has no widget and the header is a QLabel, so the cast gives null for both
        // and they are skipped. Row has no Q_OBJECT, which rules out qobject_cast.
        for (int i = 0; i < layout->count(); ++i)
            if (auto *row = dynamic_cast<Row *>(layout->itemAt(i)->widget()))
                keys << row->objectName();
        return keys;
    }
};

// Turns "a,b" into the items a with text A and b with text B. An empty string gives an empty list,
// and repeated keys stay repeated.
std::vector<Item> itemsOf(const QString &keys)
{
    std::vector<Item> items;
    for (const QString &key : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        items.push_back({key, key.toUpper()});
    return items;
}

} // namespace

class KeyedRowsTest : public QObject {
    Q_OBJECT

private slots:
    void followsEachListInPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newRows");
        QTest::newRow("unchanged") << "a,b,c" << "a,b,c" << 0;
        QTest::newRow("appended") << "a,b" << "a,b,c" << 1;
        QTest::newRow("inserted at the front") << "b,c" << "a,b,c" << 1;
        QTest::newRow("removed in the middle") << "a,b,c" << "a,c" << 0;
        // A complete change of order creates nothing: the four widgets are only moved.
        QTest::newRow("reversed") << "a,b,c,d" << "d,c,b,a" << 0;
        // Only x is new; a and c change places and b is deleted.
        QTest::newRow("moved and replaced") << "a,b,c" << "c,x,a" << 1;
        QTest::newRow("emptied") << "a,b" << "" << 0;
        // Equal keys are matched one by one: the two rows for a are used again and only the third
        // a needs a new widget.
        QTest::newRow("repeated keys") << "a,a,b" << "b,a,a,a" << 1;
    }

    void followsEachListInPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, newRows);
        Scene scene;
        scene.rows.apply(itemsOf(before));
        const int madeBefore = scene.made;
        // The key is stored beside the pointer because it can no longer be read from a deleted
        // row, and QPointer turns null once the widget is gone.
        QList<std::pair<QString, QPointer<QWidget>>> kept;
        for (QWidget *row : scene.rows.rows())
            kept.append({row->objectName(), row});

        scene.rows.apply(itemsOf(after));
        // Settling comes before the checks so that pending layout work and deletions can finish
        // first.
        widget_helpers::settle();

        QCOMPARE(scene.shownKeys(), after.split(QLatin1Char(','), Qt::SkipEmptyParts));
        QCOMPARE(scene.made - madeBefore, newRows);
        QCOMPARE(scene.rows.size(), int(itemsOf(after).size()));
        // The header stays first and the stretch last.
        QCOMPARE(qobject_cast<QLabel *>(scene.layout->itemAt(0)->widget())->text(), QStringLiteral("header"));
        QVERIFY(scene.layout->itemAt(scene.layout->count() - 1)->spacerItem());
        // A row whose key went is gone; a row whose key stayed is the one shown before.
        const QStringList afterKeys = after.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A null pointer must go together with a key missing from the new list. In "a,b,c" to
        // "c,x,a" only the pointer for b may be null.
        for (const auto &[key, row] : kept)
            QCOMPARE(bool(row), afterKeys.contains(key));
    }

    void aKeptRowKeepsFocusCaretAndTheScroll()
    {
        Scene scene;
        std::vector<Item> items;
        // Forty rows make the column taller than its view; otherwise the scroll value would be 0
        // before and after and prove nothing.
        for (int i = 0; i < 40; ++i)
            items.push_back({QString::number(i), QStringLiteral("row %1").arg(i)});
        scene.rows.apply(items);
        widget_helpers::settle();
        auto *typed = scene.rows.rowAs<Row>(QStringLiteral("20"));
        QVERIFY(typed);
        scene.scroll->ensureWidgetVisible(typed);
        typed->field->setFocus();
        // This text differs from both the old and the new item text, so it survives only if the
        // update leaves the focused field alone.
        typed->field->setText(QStringLiteral("half-typ"));
        typed->field->setCursorPosition(4);
        widget_helpers::settle();
        const int scrolled = scene.scroll->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        // A row above goes, one below comes and every row gets a new text.
        items.erase(items.begin() + 30);
        // One item has been erased and one is added, so the list has 40 rows again.
        items.push_back({QStringLiteral("new"), QStringLiteral("new")});
        for (Item &item : items)
            item.text += QStringLiteral(" (saved)");
        scene.rows.apply(items);
        widget_helpers::settle();

        QCOMPARE(scene.rows.rowAs<Row>(QStringLiteral("20")), typed);
        QVERIFY(typed->field->hasFocus());
        QCOMPARE(typed->field->text(), QStringLiteral("half-typ"));
        QCOMPARE(typed->field->cursorPosition(), 4);
        // Two lists were applied but only one update is counted: the first one made the row, and
        // making does not call update.
        QCOMPARE(typed->updates, 1);
        // The neighbouring row without focus does take the new text, so the update ran for the
        // list and was held back only in the edited field.
        QCOMPARE(scene.rows.rowAs<Row>(QStringLiteral("21"))->field->text(), QStringLiteral("row 21 (saved)"));
        QCOMPARE(scene.scroll->verticalScrollBar()->value(), scrolled);
    }

    // Cards that wrap into columns are the same list: they follow it by key and stay the
    // widgets they were while a narrower width puts them into fewer columns.
    void aWrapOfCardsFollowsInPlaceAndReflows()
    {
        KitFixture f;
        auto *grid = new QWidget(f.page);
        auto *flow = new FlowLayout(10, 10, grid);
        int made = 0;
        // No start index is given here, as the layout holds nothing but cards.
        KeyedRows<Item> cards{flow,
                              {.keyOf = [](const Item &item) { return item.key; },
                               .make = [&made](const Item &item) {
                                   ++made;
                                   auto *card = new Row(item);
                                   card->setFixedSize(100, 40);
                                   return card;
                               }}};
        const auto shownKeys = [flow] {
            QStringList keys;
            for (int i = 0; i < flow->count(); ++i)
                keys << flow->itemAt(i)->widget()->objectName();
            return keys;
        };
        cards.apply(itemsOf(QStringLiteral("a,b,c,d")));
        // Four cards of 100 and three gaps of 10 need exactly 430, so this is the narrowest width
        // that holds them on one line.
        grid->setGeometry(0, 0, 430, 200);
        grid->show();
        widget_helpers::settle();
        const QPointer<QWidget> b = cards.row(QStringLiteral("b"));
        const QPointer<QWidget> d = cards.row(QStringLiteral("d"));
        QCOMPARE(b->y(), d->y()); // one line of four

        cards.apply(itemsOf(QStringLiteral("d,x,b")));
        widget_helpers::settle();
        QCOMPARE(shownKeys(), QStringList({"d", "x", "b"}));
        // Four cards from the first list plus x; b and d were not made again.
        QCOMPARE(made, 5);
        QCOMPARE(cards.row(QStringLiteral("b")), b.data());
        QCOMPARE(cards.row(QStringLiteral("d")), d.data());
        // The card added while the grid was already on screen must show up without an explicit
        // show().
        QVERIFY(cards.row(QStringLiteral("x"))->isVisible());
        QCOMPARE(d->pos(), QPoint(0, 0));
        // As the third card, b starts after two cards and two gaps: 2 x 100 plus 2 x 10 is 220.
        QCOMPARE(b->pos(), QPoint(220, 0));

        // Two cards with their gap take 210 of the 230, and a third would need 320. So b wraps to
        // the next line, at y 50: the card height of 40 plus the gap of 10.
        grid->setGeometry(0, 0, 230, 200);
        widget_helpers::settle();
        QCOMPARE(cards.row(QStringLiteral("b")), b.data());
        QCOMPARE(b->pos(), QPoint(0, 50)); // the third card went to the second line
    }
};

ZELVANE_TEST_MAIN(KeyedRowsTest)

} // namespace keyed_rows_test

#include "keyed_rows_test.moc"
