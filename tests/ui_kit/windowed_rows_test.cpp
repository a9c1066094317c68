#include "kit_fixture.h"
#include "test_main.h"

#include "common/widgets/layout_clear.h"
#include "common/widgets/windowed_rows.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace windowed_rows_test {

namespace {

struct Item {
    QString key;
    int lines = 1;
};

constexpr int lineHeight = 20;

// A row of `lines` labels of one height, made anew whenever its item comes, as a row that
// shows a changed look does.
class Row : public QWidget {
public:
    explicit Row(QWidget *host)
        : QWidget(host)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    void showItem(const Item &item)
    {
        KitLayout::clear(layout());
        for (int i = 0; i < item.lines; ++i) {
            auto *line = new QLabel(QStringLiteral("%1 line %2").arg(item.key).arg(i));
            line->setFixedHeight(lineHeight);
            layout()->addWidget(line);
        }
    }
};

// Counts the host's resizes: each one draws the whole list again.
class ResizeCounter : public QObject {
public:
    int resizes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++resizes;
        return false;
    }
};

// A host 300 wide in a scroll area on the fixture's page, and hooks that make each row with its
// item's lines and feed it anew, guessing its height with `heightOf`.
QWidget *scrolledHost(KitFixture &f, QScrollArea *&scroll)
{
    scroll = new QScrollArea;
    auto *host = new QWidget;
    host->setFixedWidth(300);
    scroll->setWidget(host);
    (new QVBoxLayout(f.page))->addWidget(scroll);
    return host;
}

WindowedRows<Item>::Hooks rowHooks(std::function<int(const Item &, int)> heightOf)
{
    return {
        .keyOf = [](const Item &item) { return item.key; },
        .make = [](const Item &item, QWidget *parent) {
            auto *row = new Row(parent);
            row->showItem(item);
            return static_cast<QWidget *>(row);
        },
        .update = [](QWidget *row, const Item &item) { static_cast<Row *>(row)->showItem(item); },
        .heightOf = std::move(heightOf),
    };
}

} // namespace

class WindowedRowsTest : public QObject {
    Q_OBJECT

private slots:
    // A row in view whose item changes is measured with its new parts the moment it is fed, and
    // the rows are placed once: at its wrong guess first, every row below would move twice.
    void aChangedRowIsPlacedOnceAtItsNewHeight()
    {
        KitFixture f;
        QScrollArea *scroll = nullptr;
        QWidget *host = scrolledHost(f, scroll);
        widget_helpers::settle();
        // Deliberately wrong, and different for each number of lines.
        WindowedRows<Item> rows(host, scroll, 10, rowHooks([](const Item &item, int) { return item.lines * 15; }));
        rows.apply(std::vector<Item>{{"a", 1}, {"b", 1}, {"c", 1}});
        widget_helpers::settle();
        QCOMPARE(host->height(), 3 * lineHeight);

        ResizeCounter counter;
        host->installEventFilter(&counter);
        rows.apply(std::vector<Item>{{"a", 3}, {"b", 1}, {"c", 1}});
        QCOMPARE(rows.rowRect(0).height(), 3 * lineHeight);
        QCOMPARE(rows.rowRect(1).top(), 3 * lineHeight);
        QCOMPARE(host->height(), 5 * lineHeight);
        widget_helpers::settle();
        QCOMPARE(host->height(), 5 * lineHeight);
        QCOMPARE(counter.resizes, 1);
    }

    // Rows alike: the first row measured corrects the guess of every row not made yet, so the
    // list's length is right at once and a scroll that makes rows leaves it (and the rows below
    // them) where it was; a row that differs from the first still takes its own height.
    void rowsAlikeTakeTheFirstMeasuredHeight()
    {
        KitFixture f;
        QScrollArea *scroll = nullptr;
        QWidget *host = scrolledHost(f, scroll);
        scroll->setFixedHeight(100);
        widget_helpers::settle();
        // Every row of two lines is 40.
        WindowedRows<Item> rows(host, scroll, 10, rowHooks([](const Item &, int) { return 15; }));
        rows.setOverscan(0);
        rows.setRowsAlike(true);
        std::vector<Item> items;
        for (int i = 0; i < 30; ++i)
            items.push_back({QString::number(i), i == 20 ? 3 : 2});
        rows.apply(items);
        widget_helpers::settle();
        QVERIFY(rows.rows().size() < 10);
        QCOMPARE(host->height(), 30 * 2 * lineHeight);
        QCOMPARE(rows.rowRect(10).top(), 10 * 2 * lineHeight);

        ResizeCounter counter;
        host->installEventFilter(&counter);
        scroll->verticalScrollBar()->setValue(10 * 2 * lineHeight);
        widget_helpers::settle();
        QCOMPARE(counter.resizes, 0);
        QCOMPARE(rows.rows().front()->y(), 10 * 2 * lineHeight);

        scroll->verticalScrollBar()->setValue(19 * 2 * lineHeight);
        widget_helpers::settle();
        QCOMPARE(rows.rowRect(20).height(), 3 * lineHeight);
        QCOMPARE(host->height(), 30 * 2 * lineHeight + lineHeight);
    }

    // Items replaced where they stand: a made row is fed and measured again, one out of view
    // takes its new guess, and no other row is fed or made.
    void replacedItemsFeedOnlyTheirRows()
    {
        KitFixture f;
        QScrollArea *scroll = nullptr;
        QWidget *host = scrolledHost(f, scroll);
        scroll->setFixedHeight(100);
        widget_helpers::settle();
        QStringList made, fed;
        WindowedRows<Item> rows(host, scroll, 10, {
            .keyOf = [](const Item &item) { return item.key; },
            .make = [&made](const Item &item, QWidget *parent) {
                made.append(item.key);
                auto *row = new Row(parent);
                row->showItem(item);
                return static_cast<QWidget *>(row);
            },
            .update = [&fed](QWidget *row, const Item &item) {
                fed.append(item.key);
                static_cast<Row *>(row)->showItem(item);
            },
            .heightOf = [](const Item &item, int) { return item.lines * lineHeight; },
        });
        std::vector<Item> items;
        for (int i = 0; i < 20; ++i)
            items.push_back({QString::number(i), 1});
        rows.apply(std::move(items));
        widget_helpers::settle();
        QVERIFY(rows.row("1"));
        made.clear();

        rows.replace({{1, Item{"1", 2}}, {15, Item{"15", 3}}});
        widget_helpers::settle();
        QCOMPARE(fed, QStringList{"1"});
        QVERIFY(made.isEmpty());
        QCOMPARE(rows.rowRect(1).height(), 2 * lineHeight);
        QCOMPARE(rows.rowRect(2).top(), 3 * lineHeight);
        QCOMPARE(rows.rowRect(15).height(), 3 * lineHeight);
        QCOMPARE(host->height(), 23 * lineHeight);
    }
};

ZELVANE_TEST_MAIN(WindowedRowsTest)

} // namespace windowed_rows_test

#include "windowed_rows_test.moc"
