/*
 * Checks which Enter scopes submit on a key press when forms, dialogs, overlay entries and
 * drop-downs lie on top of each other. Each test builds a Scene, whose forms and layers append
 * their names to one shared log, so the log shows both who submitted and in what order. A test
 * sets the focus, opens layers if it needs them, sends a key and compares the log. The Scene is
 * new for each test and data row, so no entries carry over.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/web_overlay_dialog_barrier.h"
#include "common/widgets/wrappers/enter_submit_scope.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace enter_scope_test {

namespace {

// A form with one field inside an Enter scope that logs its name when it submits.
class Form : public QWidget {
public:
    // The name is copied into the submit handler but the log is held by reference, so the log has
    // to be alive whenever the form submits.
    Form(const QString &name, QStringList &log, QWidget *parent = nullptr)
        : QWidget(parent)
        , field(new QLineEdit(this))
    {
        setObjectName(name);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
        scope = new EnterSubmitScope(this, [name, &log] { log << name; });
    }
    QLineEdit *field;
    EnterSubmitScope *scope;
};

// A page with two sibling forms and a third nested in the second.
struct Scene {
    // The fixture is declared first because the constructor body places the forms on its page.
    KitFixture f;
    QStringList log;
    Form *first;
    Form *second;
    Form *inner;

    Scene()
    {
        auto *layout = new QVBoxLayout(f.page);
        // The order of these three lines is the order of the scopes and therefore of the expected
        // log: first, second, inner. Creating them differently would change the results of nearly
        // every test here.
        first = new Form("first", log);
        second = new Form("second", log);
        inner = new Form("inner", log, second);
        // The nested form is a child of the second one, so deleting the second also removes the
        // inner scope.
        second->layout()->addWidget(inner);
        layout->addWidget(first);
        layout->addWidget(second);
        widget_helpers::settle();
    }

    void open(const QString &layer)
    {
        // Both names open the same dialog; "disabled dialog" starts it with isLoading, which turns
        // its Enter scope off.
        if (layer == "dialog" || layer == "disabled dialog") {
            const bool disabled = layer.startsWith("disabled");
            showKitDialog([this, disabled] {
                return new AlertButtonCustomDialog({.onConfirm = [this] { log << "dialog"; },
                                                    .cancelLabel = "Cancel",
                                                    .confirmLabel = "Delete",
                                                    .title = "Delete?",
                                                    .isLoading = disabled});
            });
        } else if (layer == "entry") {
            // This layer is an overlay entry and not a route, and it receives its own remove
            // function to close itself with. An unknown layer name would open nothing.
            WebOverlayDialogBarrier::show([this](std::function<void()> remove) {
                return new AlertButtonCustomDialog({.onConfirm = [this] { log << "entry"; },
                                                    .cancelLabel = "Cancel",
                                                    .confirmLabel = "Detach",
                                                    .title = "Detach?",
                                                    .onClose = remove});
            });
        } else if (layer == "drop-down") {
            f.overlay().show([this] { return new Form("drop-down", log); }, {.kind = OverlayKind::DropDown});
        }
        widget_helpers::settle();
    }

    void focus(const QString &where)
    {
        // Any other name, such as "none", falls through to the last branch and clears whatever
        // focus there is.
        if (where == "first")
            first->field->setFocus();
        else if (where == "second")
            second->field->setFocus();
        else if (where == "inner")
            inner->field->setFocus();
        else if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        widget_helpers::settle();
    }

    void pressEnter(Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Without a focused widget the key goes to the host, so that a press still reaches the
        // scopes when nothing has the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.host;
        QTest::keyClick(target, key, modifiers);
        widget_helpers::settle();
    }
};

} // namespace

class EnterScopeTest : public QObject {
    Q_OBJECT
private slots:
    // One press goes to the topmost layer only and, inside it, to every enabled scope in
    // the order they were made, wherever the focus is.
    void enterGoesToEveryScopeOfTheTopmostLayer_data()
    {
        QTest::addColumn<QStringList>("layers"); // opened bottom to top
        QTest::addColumn<QString>("focus");       // set before the layers open
        QTest::addColumn<QString>("disabled");    // a form of the page that shows a running operation
        QTest::addColumn<QStringList>("submitted");
        const QStringList page{"first", "second", "inner"};
        // The first three rows differ only in focus and expect the same list, which shows that
        // focus neither selects nor reorders the scopes.
        QTest::newRow("page, focus in the first form") << QStringList{} << "first" << "" << page;
        QTest::newRow("page, focus in the nested form") << QStringList{} << "inner" << "" << page;
        QTest::newRow("page, no focus") << QStringList{} << "none" << "" << page;
        // The focused form is the disabled one: its scope is skipped, but the press is not
        // swallowed and the other two submit.
        QTest::newRow("a busy focused form lets the others submit")
            << QStringList{} << "first" << "first" << QStringList{"second", "inner"};
        QTest::newRow("a busy nested form") << QStringList{} << "inner" << "inner" << QStringList{"first", "second"};
        QTest::newRow("dialog over the page") << QStringList{"dialog"} << "first" << "" << QStringList{"dialog"};
        // The disabled scope on top still shields the page, so the log stays empty and the press
        // does not fall through to the forms below.
        QTest::newRow("a dialog showing a running operation submits nothing, nor does the page")
            << QStringList{"disabled dialog"} << "first" << "" << QStringList{};
        QTest::newRow("overlay entry over the page, whose route stays current")
            << QStringList{"entry"} << "first" << "" << QStringList{"entry"};
        // Three levels are open here, page, dialog and drop-down, and only the last one opened
        // logs.
        QTest::newRow("drop-down over a dialog")
            << QStringList{"dialog", "drop-down"} << "first" << "" << QStringList{"drop-down"};
    }

    void enterGoesToEveryScopeOfTheTopmostLayer()
    {
        QFETCH(QStringList, layers);
        QFETCH(QString, focus);
        QFETCH(QString, disabled);
        QFETCH(QStringList, submitted);
        Scene scene;
        // An empty name matches no form, so rows without a disabled form leave all three scopes
        // enabled.
        for (Form *form : {scene.first, scene.second, scene.inner})
            form->scope->setEnabled(form->objectName() != disabled);
        // Focus is set before the layers open, so a dialog appears over a page where a field was
        // already in use.
        scene.focus(focus);
        for (const QString &layer : layers)
            scene.open(layer);
        scene.pressEnter();
        QCOMPARE(scene.log, submitted);
    }

    // A submit that closes the page's forms: the scopes it removed do not submit.
    void aSubmitThatRemovesTheOtherFormsEndsThePress()
    {
        Scene scene;
        // This replaces the handler that Form installed, so it has to log the name itself. It
        // deletes two scopes that are still due in the same press, which the delivery must survive
        // without calling them.
        scene.first->scope->setOnSubmit([&scene] {
            scene.log << "first";
            delete scene.second; // the nested form goes with it
        });
        scene.focus("none");
        scene.pressEnter();
        QCOMPARE(scene.log, QStringList{"first"});
    }

    void onlyPlainEnterPressesSubmit_data()
    {
        // Key and modifiers travel as int and are cast back to the Qt types when the key is
        // pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("submits");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // The numpad key brings KeypadModifier with it, so a check for no modifiers at all would
        // wrongly reject it.
        QTest::newRow("Numpad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
        QTest::newRow("Control+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Meta+Enter") << int(Qt::Key_Return) << int(Qt::MetaModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }

    void onlyPlainEnterPressesSubmit()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, submits);
        Scene scene;
        scene.focus("first");
        scene.pressEnter(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(scene.log, submits ? (QStringList{"first", "second", "inner"}) : QStringList{});
    }

    void holdingEnterSubmitsOnce()
    {
        Scene scene;
        scene.focus("first");
        QWidget *field = scene.first->field;
        // One real press followed by two auto-repeats, built by hand because QTest::keyClick would
        // send a release after each press. Three names in the log, not nine, mean that the repeats
        // were ignored.
        for (bool repeat : {false, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), repeat);
            QApplication::sendEvent(field, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &release);
        QCOMPARE(scene.log, (QStringList{"first", "second", "inner"}));
    }

    void afterTheDialogClosesEnterSubmitsThePageAgain()
    {
        Scene scene;
        scene.focus("first");
        scene.open("dialog");
        scene.pressEnter();
        // Going back must report true, since there is a dialog to close.
        QVERIFY(scene.f.navigator.back());
        widget_helpers::settle();
        // The page's field gets the focus again explicitly, so the test does not rely on the focus
        // being restored.
        scene.first->field->setFocus();
        scene.pressEnter();
        QCOMPARE(scene.log, (QStringList{"dialog", "first", "second", "inner"}));
    }

    void aScopeFollowsItsEnabledFlagAndEndsWithItsWidget()
    {
        Scene scene;
        scene.focus("first");
        scene.first->scope->setEnabled(false);
        scene.pressEnter();
        QCOMPARE(scene.log, (QStringList{"second", "inner"}));
        // Emptied so that the second comparison sees only the second press.
        scene.log.clear();
        // Switching a scope off and on does not move it to the end: "first" is again logged before
        // "second".
        scene.first->scope->setEnabled(true);
        delete scene.inner;
        scene.focus("none");
        scene.pressEnter();
        QCOMPARE(scene.log, (QStringList{"first", "second"}));
    }
};

ZELVANE_TEST_MAIN(EnterScopeTest)

} // namespace enter_scope_test

#include "enter_scope_test.moc"
