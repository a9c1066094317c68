// The farm's screens driven as a person drives them, against the demo backend: for each text
// field a grower types into, click it, type, wait past the screen's autosave and the save's
// reply, type again; the same editor must still have the focus, the caret must stand at the
// end and the text be whole, and the backend must hold the whole text. Then each tab of the
// inner page is narrowed under the person's eyes: nothing of the wide layout may stay on the
// window, and the narrow page must offer a way back.

#include "demo_harness.h"
#include "widget_helpers.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_settings/company_form_page.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "common/utils/routes/route_names.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <optional>

using namespace demo_harness;

namespace {

const QString email = QStringLiteral("grower@farm.test");

// Past every screen's autosave pause (at most 700 ms) and the reply of the save it sends.
constexpr int pastTheAutosave = 2500;

// The text of an editor and where its caret stands, whatever kind of editor it is.
struct EditorState {
    QString text;
    int caret = -1;
};

std::optional<EditorState> stateOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return EditorState{line->text(), line->cursorPosition()};
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return EditorState{rich->toPlainText(), rich->textCursor().position()};
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return EditorState{plain->toPlainText(), plain->textCursor().position()};
    return std::nullopt;
}

bool isEditor(QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

// The first shown editor under the root that the test picks.
QWidget *shownEditor(QWidget &root, const std::function<bool(QWidget *)> &pick)
{
    for (QWidget *widget : root.findChildren<QWidget *>())
        if (isEditor(widget) && pick(widget))
            return widget;
    return nullptr;
}

std::function<bool(QWidget *)> withPlaceholder(const QString &key)
{
    return [text = translate(key)](QWidget *widget) {
        auto *line = qobject_cast<QLineEdit *>(widget);
        return line && line->placeholderText() == text;
    };
}

std::function<bool(QWidget *)> holding(const QString &text)
{
    return [text](QWidget *widget) {
        const auto state = stateOf(widget);
        return state && state->text == text;
    };
}

} // namespace

// The test's hold on the running application: how a row reaches its screen.
class Session : public FarmWay {
public:
    Session(RunningApp &app, DemoBackendProcess &backend)
        : app(app)
        , backend(backend)
    {
    }

    RunningApp &app;
    DemoBackendProcess &backend;

    // The editor the pick finds once it is shown.
    QWidget *waitForEditor(const std::function<bool(QWidget *)> &pick)
    {
        QWidget *found = nullptr;
        waitUntil([&] { return (found = shownEditor(app.window, pick)) != nullptr; }, slow);
        return found;
    }
};

namespace {

// One field a grower types into: how to reach it, what to type in two bursts, and whether
// the whole text must reach the backend (a search field saves nothing).
struct FieldRow {
    QString name;
    bool narrowToo;
    std::function<QWidget *(Session &)> reach;
    QString first;
    QString second;
    bool saved;
    // What makes the screen send an edit it keeps until then (leaving a cell, a save button).
    std::function<void(Session &)> finish = {};
};

QList<FieldRow> fieldRows()
{
    return {
        {QStringLiteral("settings dialog: growing-area name"), false,
         [](Session &session) -> QWidget * {
             auto *inner = session.openInnerPage(QStringLiteral("Herb Grow Box"), 0);
             if (!inner)
                 return nullptr;
             inner->openSettings();
             GrowingAreaSettingsDialog *dialog = nullptr;
             if (!waitUntil([&] { return (dialog = shown<GrowingAreaSettingsDialog>(session.app.window)) != nullptr; }, slow))
                 return nullptr;
             // The menu's entry of the name screen, as a click on it does.
             dialog->controller()->activeScreen = SettingsScreen::objectName;
             return session.waitForEditor(holding(QStringLiteral("Herb Grow Box")));
         },
         QStringLiteral(" Ea"), QStringLiteral("st"), true},
        {QStringLiteral("journal: task search"), false,
         [](Session &session) -> QWidget * {
             if (!session.openInnerPage(QStringLiteral("North Greenhouse"), 2))
                 return nullptr;
             return session.waitForEditor(withPlaceholder(QStringLiteral("find_task")));
         },
         QStringLiteral("to"), QStringLiteral("ma"), false},
        {QStringLiteral("staff: employee search"), true,
         [](Session &session) -> QWidget * {
             session.backToMainMenu();
             session.menu().openCompanyCommandSettings();
             return session.waitForEditor(withPlaceholder(QStringLiteral("search_employee")));
         },
         QStringLiteral("Ma"), QStringLiteral("ri"), false},
        {QStringLiteral("company settings: name"), true,
         [](Session &session) -> QWidget * {
             session.backToMainMenu();
             session.menu().openCompanySettings();
             if (!waitUntil([&session] { return shown<CompanyFormPage>(session.app.window) != nullptr; }, slow))
                 return nullptr;
             auto *page = shown<CompanyFormPage>(session.app.window);
             QLineEdit *name = page->form()->nameField()->editor();
             return waitUntil([name] { return !name->text().isEmpty(); }, slow) ? name : nullptr;
         },
         QStringLiteral(" Co"), QStringLiteral("op"), true},
        {QStringLiteral("registry: vegetable batch cell"), false,
         [](Session &session) -> QWidget * {
             return session.registryCellEditor(session.app.window, QStringLiteral("North Greenhouse"), QStringLiteral("vegetable_batch"));
         },
         QStringLiteral("-b"), QStringLiteral("ed"), true},
        {QStringLiteral("monitoring: a number cell"), false,
         [](Session &session) -> QWidget * {
             if (!session.openInnerPage(QStringLiteral("North Greenhouse"), MonitoringTableController::monitoringTabIndex))
                 return nullptr;
             if (!waitUntil([] { return registry().isCreated<MonitoringTableController>(); }, slow))
                 return nullptr;
             auto *monitoring = registry().find<MonitoringTableController>();
             if (!waitUntil([monitoring] { return !monitoring->isLoading.value() && monitoring->uiState.value() == MonitoringUiState::ready; }, slow))
                 return nullptr;
             MonitoringGrid *grid = nullptr;
             if (!waitUntil([&] { return (grid = shown<MonitoringGrid>(session.app.window)) != nullptr; }, slow))
                 return nullptr;
             // The first editable number cell of a day with no value yet.
             const QList<monitoring_geometry::BodyEntry> &entries = grid->entries();
             const QList<QDate> days = monitoring->days.value();
             for (int i = 0; i < entries.size(); ++i) {
                 const MonitoringRow row = monitoring->rows.value().value(entries[i].rowIndex);
                 if (!row.indicator || row.indicator->kind != MonitoringCellKind::number || row.indicator->isAutomatic)
                     continue;
                 for (int day = 0; day < days.size(); ++day) {
                     const MonitoringGrid::Cell cell{i, day};
                     if (!monitoring->getValue(row.key, days[day]) && grid->focusCell(cell))
                         return grid->editor();
                 }
             }
             return nullptr;
         },
         QStringLiteral("23"), QStringLiteral(".7"), true,
         [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }},
    };
}

const FieldRow *rowNamed(const QString &name)
{
    static const QList<FieldRow> rows = fieldRows();
    for (const FieldRow &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

} // namespace

class TypingTest : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<DemoBackendProcess> _backend;
    std::unique_ptr<RunningApp> _app;
    std::unique_ptr<Session> _session;
    QStringList _driven;

private slots:
    void initTestCase()
    {
        QVERIFY(_root.isValid());
        _backend = std::make_unique<DemoBackendProcess>(_root.filePath(QStringLiteral("demo")));
        QVERIFY2(_backend->start(), qPrintable(_backend->errorText()));
        QDir(_root.path()).mkpath(QStringLiteral("home"));
        QProcessEnvironment environment = _backend->applicationEnvironment(_root.filePath(QStringLiteral("home")));
        // No session bus: the tokens stay in memory, and nothing of the desktop's keychain is touched.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + _root.filePath(QStringLiteral("no-bus")));
        useEnvironment(environment);
        _app = std::make_unique<RunningApp>(wideWindow);
        signInAndPickTheFarm(*_app, *_backend, email);
        _session = std::make_unique<Session>(*_app, *_backend);
    }

    void typingKeepsTheEditorAndReachesTheBackend_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QSize>("window");
        for (const FieldRow &row : fieldRows()) {
            QTest::newRow(qPrintable(row.name + QStringLiteral(", wide"))) << row.name << wideWindow;
            if (row.narrowToo)
                QTest::newRow(qPrintable(row.name + QStringLiteral(", narrow"))) << row.name << narrowWindow;
        }
    }

    void typingKeepsTheEditorAndReachesTheBackend()
    {
        QFETCH(QString, field);
        QFETCH(QSize, window);
        const FieldRow *row = rowNamed(field);
        QVERIFY(row);
        _app->window.resize(window);
        widget_helpers::settle();
        QPointer<QWidget> editor = row->reach(*_session);
        QVERIFY2(editor, "the field was not reached");
        _app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_app->window));
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(editor && editor->hasFocus(), slow);
        QTest::keyClick(editor, Qt::Key_End);
        const QString before = stateOf(editor)->text;

        // The keys go where the window's focus is, as a person's would. (The offscreen window
        // may lose its activation to the saved overlay: the window's own focus widget counts.)
        QTest::keyClicks(_app->window.focusWidget(), row->first);
        QTest::qWait(pastTheAutosave);
        QVERIFY2(_app->window.focusWidget(), "no widget has the focus after the autosave");
        QTest::keyClicks(_app->window.focusWidget(), row->second);
        QTest::qWait(pastTheAutosave);

        const QString whole = before + row->first + row->second;
        QVERIFY2(editor, "the editor was destroyed while the user typed");
        QVERIFY2(_app->window.focusWidget() == editor.data(), "another widget took the focus");
        const EditorState state = *stateOf(editor);
        QCOMPARE(state.text, whole);
        QCOMPARE(state.caret, int(whole.size()));
        if (row->finish)
            row->finish(*_session);
        if (row->saved)
            QTRY_VERIFY2_WITH_TIMEOUT(_backend->holds(whole), qPrintable(whole), slow);
        _driven.append(QStringLiteral("%1 at %2 x %3").arg(field).arg(window.width()).arg(window.height()));
    }

    // Each tab of the inner page, opened wide and then narrowed: what the wide layout opened
    // over the page (a first-visit tooltip, a guide) goes with it, and the narrow page starts
    // with a bar whose back arrow leaves the inner page.
    void narrowingLeavesNothingOfTheWidePageAndAWayBack_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("indicators") << int(InnerPageController::indicators);
        QTest::newRow("technological maps") << int(InnerPageController::techmap);
        QTest::newRow("journal") << int(InnerPageController::journal);
        QTest::newRow("control") << int(InnerPageController::control);
        QTest::newRow("climate") << int(InnerPageController::climate);
        QTest::newRow("registry") << int(InnerPageController::registry);
        QTest::newRow("monitoring") << MonitoringTableController::monitoringTabIndex;
    }

    void narrowingLeavesNothingOfTheWidePageAndAWayBack()
    {
        QFETCH(int, tab);
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        QVERIFY(_session->openInnerPage(QStringLiteral("North Greenhouse"), tab));
        QTest::qWait(1500); // first-visit tooltips and guides come a moment after the page
        // The layers over the page are the overlay's widgets of the window.
        QList<QPointer<QWidget>> openedWide;
        for (QWidget *layer : _app->window.findChildren<QWidget *>(QStringLiteral("overlayLayer")))
            if (layer->isVisible())
                openedWide.append(layer);

        _app->window.resize(narrowWindow);
        QTest::qWait(500);
        for (const QPointer<QWidget> &layer : openedWide) {
            const QWidget *content = layer ? layer->findChild<QWidget *>() : nullptr;
            QVERIFY2(!layer || !layer->isVisible(),
                     qPrintable(QStringLiteral("an overlay of the wide page stayed on the window: %1")
                                    .arg(QString::fromLatin1(content ? content->metaObject()->className() : "?"))));
        }

        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(_app->window)) != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_app->window, QStringLiteral("inner-page-tab-%1-narrow").arg(tab));
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
        _app->window.resize(wideWindow);
    }

    // An employee of the co-op on a narrow window sees the indicators and the tasks of the day
    // only: the bar of the indicators page is the one way to the growing area's settings and
    // back to the main menu. (Last: it leaves the co-op selected.)
    void narrowEmployeeReachesTheSettingsAndGoesBack()
    {
        _session->backToMainMenu();
        MainMenuController &menu = _session->menu();
        const QList<MeRoleEntry> roles = menu.companyRoles.value();
        const auto coop = std::find_if(roles.begin(), roles.end(), [](const MeRoleEntry &role) {
            return role.companyBase && role.companyBase->name == u"City Greens Cooperative";
        });
        QVERIFY(coop != roles.end());
        auto picking = menu.saveSelectedCompany(*coop);
        QTRY_VERIFY_WITH_TIMEOUT(!_session->areaId(QStringLiteral("Co-op Tunnel")).isEmpty(), slow);
        _app->window.resize(narrowWindow);
        QVERIFY(_session->openInnerPage(QStringLiteral("Co-op Tunnel"), InnerPageController::indicators));
        GrowingAreaSettingsButton *settings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((settings = shown<GrowingAreaSettingsButton>(_app->window)) != nullptr, slow);
        QTest::qWait(500);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_app->window, QStringLiteral("inner-page-employee-narrow"));
        QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::indicatorsSettingsPage, slow);
        Navigator::instance()->back();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(_app->window)) != nullptr, slow);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
        _app->window.resize(wideWindow);
    }

    void cleanupTestCase()
    {
        if (!_driven.isEmpty())
            qInfo().noquote() << "Fields driven:\n  " + _driven.join(QStringLiteral("\n  "));
        _session.reset();
        _app.reset();
    }
};

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    TypingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "typing_test.moc"
