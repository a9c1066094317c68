#include "shell_fixture.h"
#include "test_main.h"

#include "binding.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QPointer>
#include <QSet>

// The arguments that open a route on the record with this id, and the id of the record a
// controller of that route shows.
using RecordArguments = std::function<QVariantMap(const QString &id)>;
using ShownRecord = std::function<QString(Controller &)>;
Q_DECLARE_METATYPE(RecordArguments)
Q_DECLARE_METATYPE(ShownRecord)

namespace routes_test {

using Mode = ControllerRegistration::Mode;
using widget_helpers::settle;

namespace {

// The shown page of the class (the one opened last): a built page or a placeholder.
QWidget *shownPageOfClass(ShellFixture &shell, const QString &className)
{
    const auto widgets = shell.engine.view()->findChildren<QWidget *>();
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        if ((*it)->isVisible() && QLatin1String((*it)->metaObject()->className()) == className)
            return *it;
    return nullptr;
}

// Every route of the table shows its own page, so the placeholder (still shown by side
// sheets and inline areas whose page is not built) is pushed as a page of its own.
const QString placeholderRoute = QStringLiteral("/notBuiltYet");

void openPlaceholder(ShellFixture &shell)
{
    shell.navigator().toPage({.name = placeholderRoute, .page = [] {
        return static_cast<QWidget *>(new PlaceholderPage(QStringLiteral("NotBuiltYetPage"), placeholderRoute));
    }});
}

// The pages that bring no binding and show the inner page's controller: they open over it.
bool opensOverTheInnerPage(const QString &name)
{
    return name == RouteName::warmhousePage || name == RouteName::controlUnitSettingsPage
        || name == RouteName::sectionSensorsSettingsPage;
}

// Registered with the inner page's controllers, but no view looks it up.
bool neverLookedUp(const ControllerRegistration &registration)
{
    return registration.controllerName() == QStringLiteral("JournalPageCalendarController");
}

Task taskWithId(const QString &id)
{
    Task task;
    task.id = id;
    task.description = QStringLiteral("Task ") + id;
    return task;
}

TaskCreate taskCreateWithId(const QString &id)
{
    TaskCreate task;
    task.id = id;
    task.description = QStringLiteral("Task ") + id;
    return task;
}

} // namespace

class RoutesTest : public QObject {
    Q_OBJECT
private slots:
    void tableHasEightySevenUniqueNames()
    {
        QSet<QString> names;
        int placeholders = 0;
        for (const AppRoute &route : getRadavivuvuPages()) {
            QVERIFY2(route.name.startsWith(u'/'), qPrintable(route.name));
            names.insert(route.name);
            placeholders += route.page.isPlaceholder() ? 1 : 0;
        }
        QCOMPARE(getRadavivuvuPages().size(), 87);
        QCOMPARE(names.size(), 87);
        // Every route shows its own page: none falls back to the placeholder.
        QCOMPARE(placeholders, 0);
    }

    void everyRouteOpensAndReleasesItsControllers_data()
    {
        QTest::addColumn<QString>("name");
        for (const AppRoute &route : getRadavivuvuPages())
            QTest::newRow(qPrintable(route.name)) << route.name;
    }

    void everyRouteOpensAndReleasesItsControllers()
    {
        QFETCH(QString, name);
        ShellFixture shell;
        shell.startSignedIn();
        const QString under = opensOverTheInnerPage(name) ? RouteName::innerPage : RouteName::root;
        if (under != RouteName::root)
            shell.navigator().toNamed(under);
        const AppRoute &route = routeNamed(name);
        // What exists before the route opens (the app-wide controllers) stays after it.
        QList<QPointer<Controller>> before;
        for (const auto &registration : route.binding)
            before << (registration.isCreated(shell.registry) ? registration.find(shell.registry) : nullptr);

        const QVariantMap arguments{{QStringLiteral("simple_growing_area_model_id"), 7}};
        shell.navigator().toNamed(name, arguments);
        QCOMPARE(shell.navigator().currentRoute(), name);
        QCOMPARE(shell.navigator().arguments(), arguments);
        QWidget *page = shownPageOfClass(shell, route.page.isPlaceholder() ? QStringLiteral("PlaceholderPage")
                                                                           : route.page.pageName);
        QVERIFY(page);
        if (auto *placeholder = qobject_cast<PlaceholderPage *>(page)) {
            QCOMPARE(placeholder->pageName(), route.page.pageName);
            QCOMPARE(placeholder->routeName(), name);
        }
        // Only the onboarding page shows at once; the others slide in from the right.
        QCOMPARE(page->pos().x() == 0, route.transition == RouteTransition::None);
        QList<QPointer<Controller>> opened;
        for (const auto &registration : route.binding) {
            if (neverLookedUp(registration)) {
                QVERIFY(registration.isRegistered(shell.registry));
                QVERIFY(!registration.isCreated(shell.registry));
                opened << nullptr;
                continue;
            }
            QVERIFY2(registration.isCreated(shell.registry), qPrintable(registration.controllerName()));
            opened << registration.find(shell.registry);
        }

        QVERIFY(shell.navigator().back());
        settle();
        QCOMPARE(shell.navigator().currentRoute(), under);
        for (qsizetype i = 0; i < route.binding.size(); ++i) {
            const auto &registration = route.binding[i];
            const QString controller = registration.controllerName();
            if (before[i]) {
                QCOMPARE(opened[i], before[i]);
                QVERIFY2(before[i], qPrintable(controller));
                continue;
            }
            QVERIFY2(!opened[i], qPrintable(controller));
            QVERIFY2(!registration.isCreated(shell.registry), qPrintable(controller));
            // A recreatable controller keeps its factory; the others leave the registry.
            QCOMPARE(registration.isRegistered(shell.registry), registration.mode() == Mode::LazyRecreatable);
        }
    }

    void secondOpeningOnTheStack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("newController");
        for (const char *name : {"/chooseTechnology", "/searchCrops", "/selectTechMapPage", "/chooseStepTechMapPage",
                                 "/sectionNamePage", "/fillSizes"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("/changeStepTechMapPage") << QStringLiteral("/changeStepTechMapPage") << false;
    }

    // Opened again while the first copy is still on the stack: the routes that want a new
    // controller every time get one (the earlier one is deleted), the others share it.
    void secondOpeningOnTheStack()
    {
        QFETCH(QString, name);
        QFETCH(bool, newController);
        ShellFixture shell;
        shell.startSignedIn();
        const ControllerRegistration &registration = routeNamed(name).binding.first();
        shell.navigator().toNamed(name);
        QPointer<Controller> first = registration.find(shell.registry);
        shell.navigator().toNamed(name);
        settle();
        QPointer<Controller> second = registration.find(shell.registry);
        QCOMPARE(shell.navigator().stack(), QStringList({"/", name, name}));
        QVERIFY(second);
        QCOMPARE(first == second, !newController);
        QCOMPARE(first.isNull(), newController);
    }

    // The task pages read their record from the route when their controller starts. A
    // controller kept from the first opening would show the first record on the second page,
    // so each opening deletes the earlier one and the second page shows its own record.
    void aSecondOpeningShowsItsOwnRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RecordArguments>("arguments");
        QTest::addColumn<ShownRecord>("shown");
        QTest::newRow("/taskDetail") << RouteName::taskDetail
                                     << RecordArguments([](const QString &id) { return TaskPageArguments::forTask(taskWithId(id)); })
                                     << ShownRecord([](Controller &page) {
                                            return static_cast<TaskDetailPageController &>(page).task.value().id;
                                        });
        QTest::newRow("/dayTaskDetail")
            << RouteName::dayTaskDetail << RecordArguments([](const QString &id) {
                   return TaskPageArguments::forDayTask(
                       DayTask(id, QStringLiteral("Task ") + id, {}, DateTime::wallClock(2024, 5, 1), {}, taskWithId(id)));
               })
            << ShownRecord([](Controller &page) { return static_cast<DayTaskDetailPageController &>(page).dayTask().id(); });
        QTest::newRow("/addTaskPage") << RouteName::addTaskPage << RecordArguments([](const QString &id) {
            return TaskPageArguments::forNewDayTask(std::nullopt, {}, taskCreateWithId(id));
        }) << ShownRecord([](Controller &page) {
            const auto &task = static_cast<AddTaskPageController &>(page).taskCreate;
            return task ? task->id.value_or(QString()) : QString();
        });
        QTest::newRow("/calendarDatePickerPage")
            << RouteName::calendarDatePickerPage
            << RecordArguments([](const QString &id) { return TaskPageArguments::forDatePicker(taskCreateWithId(id)); })
            << ShownRecord([](Controller &page) {
                   return static_cast<CalendarDatePickerPageController &>(page).task.value().id.value_or(QString());
               });
    }

    void aSecondOpeningShowsItsOwnRecord()
    {
        QFETCH(QString, name);
        QFETCH(RecordArguments, arguments);
        QFETCH(ShownRecord, shown);
        ShellFixture shell;
        shell.startSignedIn();
        const ControllerRegistration &registration = routeNamed(name).binding.first();
        shell.navigator().toNamed(name, arguments(QStringLiteral("t1")));
        settle();
        QPointer<Controller> first = registration.find(shell.registry);
        QCOMPARE(shown(*first), QStringLiteral("t1"));

        shell.navigator().toNamed(name, arguments(QStringLiteral("t2")));
        settle();
        QCOMPARE(shell.navigator().stack(), QStringList({"/", name, name}));
        QVERIFY(first.isNull());
        Controller *second = registration.find(shell.registry);
        QCOMPARE(shown(*second), QStringLiteral("t2"));
    }

    // The pages without a binding of their own open over the inner page and show its
    // controller; without an inner page behind them there is nothing to show, and they do
    // not open.
    void innerPagesWithoutABindingUseTheInnerPagesController_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("/warmhousePage") << RouteName::warmhousePage;
        QTest::newRow("/controlUnitSettingsPage") << RouteName::controlUnitSettingsPage;
        QTest::newRow("/sectionSensorsSettingsPage") << RouteName::sectionSensorsSettingsPage;
    }

    void innerPagesWithoutABindingUseTheInnerPagesController()
    {
        QFETCH(QString, name);
        ShellFixture shell;
        shell.startSignedIn();
        QVERIFY(routeNamed(name).binding.isEmpty());
        const ControllerRegistration innerPageController = routeNamed(RouteName::innerPage).binding.first();
        QCOMPARE(innerPageController.controllerName(), QStringLiteral("InnerGrowingAreaPageController"));

        QVERIFY_THROWS_EXCEPTION(ControllerNotFound, shell.navigator().toNamed(name));
        QCOMPARE(shell.navigator().stack(), QStringList({"/"}));

        shell.navigator().toNamed(RouteName::innerPage);
        QPointer<Controller> inner = innerPageController.find(shell.registry);
        shell.navigator().toNamed(name);
        settle();
        QCOMPARE(shell.navigator().currentRoute(), name);
        QVERIFY(shownPageOfClass(shell, routeNamed(name).page.pageName));
        QCOMPARE(innerPageController.find(shell.registry), inner.data());
        // Leaving the page leaves the inner page's controller to the inner page.
        shell.navigator().back();
        settle();
        QVERIFY(inner);
    }

    void recreatableControllerComesBackNew()
    {
        ShellFixture shell;
        shell.startSignedIn();
        const ControllerRegistration &registration = routeNamed("/dayNightPage").binding.first();
        shell.navigator().toNamed(QStringLiteral("/dayNightPage"));
        QPointer<Controller> first = registration.find(shell.registry);
        shell.navigator().back();
        settle();
        QVERIFY(!first);
        QVERIFY(registration.isRegistered(shell.registry));
        // Another page looking the type up gets a new one.
        QVERIFY(registration.find(shell.registry));
    }

    void settingsRoutesShareTheirController()
    {
        ShellFixture shell;
        shell.startSignedIn();
        shell.navigator().toNamed(QStringLiteral("/radavivuvUettingsPage"));
        const auto &registration = routeNamed("/radavivuvUettingsPage").binding.first();
        Controller *settings = registration.find(shell.registry);
        shell.navigator().toNamed(QStringLiteral("/weatherServiceSettingsPage"));
        QCOMPARE(routeNamed("/weatherServiceSettingsPage").binding.first().find(shell.registry), settings);
    }

    // A page not built yet leaves the way the user expects: the app bar's back control,
    // Escape and Alt+Left each close the page, without a click into it first.
    void placeholderPagesLeadBack_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"back control", "Escape", "Alt+Left"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void placeholderPagesLeadBack()
    {
        QFETCH(QString, way);
        ShellFixture shell;
        shell.startSignedIn();
        QWidget *window = shell.engine.view()->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        openPlaceholder(shell);
        settle();
        PlaceholderPage *page = shell.currentPage();
        QVERIFY(page);
        QCOMPARE(page->routeName(), placeholderRoute);
        QVERIFY(page->appBar()->backButton()->isVisible());

        if (way == u"back control") {
            QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton, {},
                              page->appBar()->backButton()->rect().center());
        } else {
            // Where the keyboard goes in the window: the page took the focus when it showed.
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused && (focused == page || page->isAncestorOf(focused)));
            if (way == u"Escape")
                QTest::keyClick(focused, Qt::Key_Escape);
            else
                QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
        }
        settle();
        QCOMPARE(shell.navigator().stack(), QStringList({RouteName::root}));
    }

    // Other keys, and Escape with a modifier, leave the page open.
    void placeholderKeepsOtherKeys()
    {
        ShellFixture shell;
        shell.startSignedIn();
        openPlaceholder(shell);
        settle();
        PlaceholderPage *page = shell.currentPage();
        QVERIFY(page);
        QTest::keyClick(page, Qt::Key_Left);
        QTest::keyClick(page, Qt::Key_Escape, Qt::ShiftModifier);
        settle();
        QCOMPARE(shell.navigator().currentRoute(), placeholderRoute);
    }

    void placeholderScreenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(390, 760);
    }

    void placeholderScreenshots()
    {
        QFETCH(QSize, size);
        ShellFixture shell;
        shell.startSignedIn();
        shell.engine.view()->window()->resize(size);
        openPlaceholder(shell);
        QVERIFY(QTest::qWaitFor([&] { return shell.currentPage() && shell.currentPage()->pos().x() == 0; }));
        settle();
        const QString name = QStringLiteral("frame_placeholder_") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!widget_helpers::grabPng(*shell.engine.view(), name).isEmpty());
    }

    // The company pages look the main menu's controller up first: without one (after the
    // session end) they do not open, and nothing of their binding stays behind.
    void companyPagesNeedTheMainMenuController_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("form") << QStringLiteral("/companyFormPage");
        QTest::newRow("command") << QStringLiteral("/companyCommandPage");
    }

    void companyPagesNeedTheMainMenuController()
    {
        QFETCH(QString, name);
        ShellFixture shell;
        shell.startSignedIn();
        QVERIFY(mainMenuController(Mode::AtOnce).remove(shell.registry));
        QVERIFY_THROWS_EXCEPTION(ControllerNotFound, shell.navigator().toNamed(name));
        settle();
        QCOMPARE(shell.navigator().stack(), QStringList({"/"}));
        QVERIFY(!routeNamed(name).binding.first().isRegistered(shell.registry));
    }
};

ZELVANE_TEST_MAIN(RoutesTest)

} // namespace routes_test

#include "routes_test.moc"
