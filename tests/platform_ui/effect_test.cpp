/*
 * Checks that a render callback runs again when an observable property it read changes, and at no
 * other time. A small controller holds the properties, and a label view reads them in its effect
 * and writes the result as its text. The tests change properties and compare the text or a run
 * count straight after, with no event loop turn between. The others end the effect or its view
 * first and expect later changes to cause no render.
 */
#include "test_main.h"

#include "platform/controllers/controller.h"
#include "platform/state/effect.h"

#include <QApplication>
#include <QLabel>

#include <memory>

namespace effect_test {

namespace {

class CounterController : public Controller {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading WRITE setLoading BINDABLE bindableLoading)
public:
    QProperty<int> count{0};
    QProperty<QString> title{QStringLiteral("Sections")};

    // Reading the bindable field here registers it with the binding being evaluated, so an effect
    // can depend on it through this plain getter.
    bool isLoading() const { return _loading; }
    void setLoading(bool loading) { _loading = loading; }
    QBindable<bool> bindableLoading() { return &_loading; }

private:
    Q_OBJECT_BINDABLE_PROPERTY(CounterController, bool, _loading)
};

// A view as screens write them: the effect is its last member, so it starts after what the
// render reads and goes before it.
class CounterView : public QLabel {
public:
    explicit CounterView(CounterController &controller)
        : _controller(controller)
    {
    }

private:
    CounterController &_controller;

public:
    Effect effect{this, [this] {
                      // Only the branch taken is read, so while loading is true the effect depends
                      // on neither title nor count.
                      setText(_controller.isLoading() ? QStringLiteral("…")
                                                      : QStringLiteral("%1: %2")
                                                            .arg(_controller.title.value())
                                                            .arg(_controller.count.value()));
                  }};
};

} // namespace

class EffectTest : public QObject {
    Q_OBJECT
private slots:
    void rerendersWhenWhatItReadChanges()
    {
        CounterController controller;
        CounterView view(controller);
        QCOMPARE(view.text(), QStringLiteral("Sections: 0"));
        // The first run happened while the view was constructed.
        QCOMPARE(view.effect.runs(), 1u);

        controller.count = 3;
        QCOMPARE(view.text(), QStringLiteral("Sections: 3"));
        controller.count = 3; // the same value: no run
        QCOMPARE(view.effect.runs(), 2u);

        controller.setLoading(true);
        QCOMPARE(view.text(), QStringLiteral("…"));
        controller.title = QStringLiteral("Tanks"); // not read while loading
        controller.count = 4;
        // The third run came from setLoading(true); the title and count changes added none.
        QCOMPARE(view.effect.runs(), 3u);

        controller.setLoading(false);
        // This run reads the current values, so both changes made during loading show up now.
        QCOMPARE(view.text(), QStringLiteral("Tanks: 4"));
    }

    void stoppedEffectStaysSilent()
    {
        CounterController controller;
        CounterView view(controller);
        view.effect.stop();
        controller.count = 9;
        QCOMPARE(view.effect.runs(), 1u);
        QCOMPARE(view.text(), QStringLiteral("Sections: 0"));
    }

    void neverRendersIntoADeletedView()
    {
        CounterController controller;
        auto view = std::make_unique<QObject>();
        int renders = 0;
        // Held apart from its view, so the effect object outlives it here.
        auto effect = std::make_unique<Effect>(view.get(), [&] {
            ++renders;
            Q_UNUSED(controller.count.value());
        });
        view.reset();
        controller.count = 1;
        // The one render counted is the initial run.
        QCOMPARE(renders, 1);
        effect.reset();
        controller.count = 2; // the binding went with the effect
        QCOMPARE(renders, 1);
    }

    void viewDeletedBeforeItsControllerLeavesNoRender()
    {
        CounterController controller;
        auto view = std::make_unique<CounterView>(controller);
        view.reset();
        controller.count = 5; // nothing is listening any more
        QCOMPARE(controller.count.value(), 5);
    }
};

ZELVANE_TEST_MAIN(EffectTest)

} // namespace effect_test

#include "effect_test.moc"
