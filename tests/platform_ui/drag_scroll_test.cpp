#include "test_main.h"
#include "widget_helpers.h"

#include "platform/input/drag_scroll.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace drag_scroll_test {

namespace {

// A row that takes presses and taps on a release inside itself, as the app's tap areas do;
// it leaves moves alone.
class TapRow : public QLabel {
public:
    using QLabel::QLabel;
    int taps = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        _pressed = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (std::exchange(_pressed, false) && rect().contains(event->position().toPoint()))
            ++taps;
        event->accept();
    }

private:
    bool _pressed = false;
};

// A list of 40 rows in a scroll area: a text field, a sideways strip of chips, tappable rows
// and plain labels.
struct ListFixture {
    QWidget window;
    QScrollArea *list = new QScrollArea(&window);
    QLineEdit *field = new QLineEdit(QStringLiteral("Select this text"));
    QScrollArea *strip = new QScrollArea;
    TapRow *tapRow = new TapRow(QStringLiteral("Tap me"));
    QLabel *plainRow = new QLabel(QStringLiteral("Plain row"));

    ListFixture()
    {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->addWidget(field);
        auto *chips = new QWidget;
        auto *chipRow = new QHBoxLayout(chips);
        for (int i = 0; i < 12; ++i)
            chipRow->addWidget(new QLabel(QStringLiteral("Chip %1").arg(i)));
        chips->setFixedWidth(1200);
        strip->setWidget(chips);
        strip->setFixedHeight(60);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rows->addWidget(strip);
        tapRow->setFixedHeight(40);
        rows->addWidget(tapRow);
        plainRow->setFixedHeight(40);
        rows->addWidget(plainRow);
        for (int i = 0; i < 36; ++i) {
            auto *row = new QLabel(QStringLiteral("Row %1").arg(i));
            row->setFixedHeight(40);
            rows->addWidget(row);
        }
        list->setWidget(content);
        list->setWidgetResizable(true);
        list->setGeometry(0, 0, 300, 400);
        widget_helpers::showOffscreen(window, QSize(300, 400));
    }
};

// What the window does with a drag: the press goes to the widget under the pointer, and the
// moves and the release to that same widget (wherever it has scrolled to), each handed on to
// the parents while ignored. `from` and `to` are where the pointer is on the screen, given
// in the widget's place at the press.
void drag(QWidget *target, QPoint from, QPoint to, int steps = 8)
{
    const QPoint origin = target->mapToGlobal(QPoint(0, 0));
    const auto send = [target, origin](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPoint global = origin + at;
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

using Start = std::function<QWidget *(ListFixture &)>;

} // namespace

} // namespace drag_scroll_test

Q_DECLARE_METATYPE(drag_scroll_test::Start)

namespace drag_scroll_test {

class DragScrollTest : public QObject {
    Q_OBJECT

private slots:
    void drags_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<int>("listScrolled");
        QTest::addColumn<int>("stripScrolled");
        QTest::addColumn<int>("taps");
        QTest::addColumn<bool>("textSelected");

        const Start plain = [](ListFixture &f) -> QWidget * { return f.plainRow; };
        const Start tapRow = [](ListFixture &f) -> QWidget * { return f.tapRow; };
        const Start field = [](ListFixture &f) -> QWidget * { return f.field; };
        const Start chip = [](ListFixture &f) -> QWidget * { return f.strip->widget()->findChildren<QLabel *>().at(1); };
        QTest::newRow("a plain row scrolls the list") << plain << QPoint(0, -120) << 120 << 0 << 0 << false;
        QTest::newRow("a tappable row scrolls the list and taps nothing")
            << tapRow << QPoint(0, -120) << 120 << 0 << 0 << false;
        QTest::newRow("a short move on a tappable row is a tap") << tapRow << QPoint(0, -2) << 0 << 0 << 1 << false;
        QTest::newRow("a drag in the field selects its text") << field << QPoint(120, -40) << 0 << 0 << 0 << true;
        QTest::newRow("a pull at the top is not a scroll") << plain << QPoint(0, 120) << 0 << 0 << 0 << false;
        QTest::newRow("sideways on the strip scrolls the strip") << chip << QPoint(-150, 0) << 0 << 150 << 0 << false;
        QTest::newRow("upwards on the strip scrolls the list") << chip << QPoint(0, -100) << 100 << 0 << 0 << false;
    }

    void drags()
    {
        QFETCH(Start, start);
        QFETCH(QPoint, shift);
        QFETCH(int, listScrolled);
        QFETCH(int, stripScrolled);
        QFETCH(int, taps);
        QFETCH(bool, textSelected);
        DragScroll dragScroll;
        ListFixture f;
        QWidget *target = start(f);
        const QPoint from(10, 10);

        drag(target, from, from + shift);

        QCOMPARE(f.list->verticalScrollBar()->value(), listScrolled);
        QCOMPARE(f.strip->horizontalScrollBar()->value(), stripScrolled);
        QCOMPARE(f.tapRow->taps, taps);
        QCOMPARE(f.field->hasSelectedText(), textSelected);
    }

    // Without the filter a drag moves nothing, so the scrolling above is its doing.
    void withoutTheFilterADragDoesNotScroll()
    {
        ListFixture f;
        drag(f.plainRow, {10, 10}, {10, -110});
        QCOMPARE(f.list->verticalScrollBar()->value(), 0);
    }
};

ZELVANE_TEST_MAIN(DragScrollTest)

} // namespace drag_scroll_test

#include "drag_scroll_test.moc"
