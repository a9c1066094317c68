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
    KitFixture f;
    QStringList log;
    Form *first;
    Form *second;
    Form *inner;

    Scene()
    {
        auto *layout = new QVBoxLayout(f.page);
        first = new Form("first", log);
        second = new Form("second", log);
        inner = new Form("inner", log, second);
        second->layout()->addWidget(inner);
        layout->addWidget(first);
        layout->addWidget(second);
        widget_helpers::settle();
    }

    void open(const QString &layer)
    {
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
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.host;
        QTest::keyClick(target, key, modifiers);
        widget_helpers::settle();
    }
};

} // namespace

class EnterScopeTest : public QObject {
    Q_OBJECT
private slots:
    // One press goes to the topmost layer only and, inside it, to one scope.
    void enterGoesToOneScopeOfTheTopmostLayer_data()
    {
        QTest::addColumn<QStringList>("layers"); // opened bottom to top
        QTest::addColumn<QString>("focus");       // set before the layers open
        QTest::addColumn<QString>("submitted");
        QTest::newRow("page, focus in the first form") << QStringList{} << "first" << "first";
        QTest::newRow("page, focus in the second form, not the nested one") << QStringList{} << "second" << "second";
        QTest::newRow("page, focus in the nested form") << QStringList{} << "inner" << "inner";
        QTest::newRow("page, no focus: the innermost form") << QStringList{} << "none" << "inner";
        QTest::newRow("dialog over the page") << QStringList{"dialog"} << "first" << "dialog";
        QTest::newRow("a dialog showing a running operation takes the key and submits nothing")
            << QStringList{"disabled dialog"} << "first" << "";
        QTest::newRow("overlay entry over the page, whose route stays current") << QStringList{"entry"} << "first"
                                                                               << "entry";
        QTest::newRow("drop-down over a dialog") << QStringList{"dialog", "drop-down"} << "first" << "drop-down";
    }

    void enterGoesToOneScopeOfTheTopmostLayer()
    {
        QFETCH(QStringList, layers);
        QFETCH(QString, focus);
        QFETCH(QString, submitted);
        Scene scene;
        scene.focus(focus);
        for (const QString &layer : layers)
            scene.open(layer);
        scene.pressEnter();
        QCOMPARE(scene.log, submitted.isEmpty() ? QStringList{} : QStringList{submitted});
    }

    void onlyPlainEnterPressesSubmit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("submits");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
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
        QCOMPARE(scene.log, submits ? QStringList{"first"} : QStringList{});
    }

    void holdingEnterSubmitsOnce()
    {
        Scene scene;
        scene.focus("first");
        QWidget *field = scene.first->field;
        for (bool repeat : {false, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), repeat);
            QApplication::sendEvent(field, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &release);
        QCOMPARE(scene.log, QStringList{"first"});
    }

    void afterTheDialogClosesEnterSubmitsThePageAgain()
    {
        Scene scene;
        scene.focus("first");
        scene.open("dialog");
        scene.pressEnter();
        QVERIFY(scene.f.navigator.back());
        widget_helpers::settle();
        scene.first->field->setFocus();
        scene.pressEnter();
        QCOMPARE(scene.log, (QStringList{"dialog", "first"}));
    }

    void aScopeFollowsItsEnabledFlagAndEndsWithItsWidget()
    {
        Scene scene;
        scene.focus("first");
        scene.first->scope->setEnabled(false);
        scene.pressEnter(); // the focused form is busy: no other form submits in its place
        scene.first->scope->setEnabled(true);
        scene.pressEnter();
        delete scene.inner;
        scene.focus("none");
        scene.pressEnter();
        QCOMPARE(scene.log, (QStringList{"first", "second"}));
    }
};

ZELVANE_TEST_MAIN(EnterScopeTest)

} // namespace enter_scope_test

#include "enter_scope_test.moc"
