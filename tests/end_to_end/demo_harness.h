#pragma once

// What the tests that run the whole application against the demo backend share: the backend
// as a process of the test, the application as the host program starts it, and the steps
// and looks a person would take at it.

#include "main_window.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QPoint>
#include <QCoroTask>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class AddTaskPageContent;
class ChangeStepForm;
class ChooseStepController;
class ClimatePage;
class CompanyCommandPageController;
class ControllerRegistry;
class HouseholdRegistryTablePageController;
class InnerGrowingAreaPageController;
class JournalPageController;
class KitButton;
class MonitoringGrid;
class MonitoringTableController;
enum class MonitoringCellKind;
class MainMenuController;
class QLineEdit;
class QTextEdit;
class TaskDetailPageLarge;
class QTemporaryDir;
class QWidget;
class RecipeBlock;

namespace demo_harness {

inline constexpr int slow = 30000; // a sanitised build on a busy machine
inline constexpr QSize wideWindow{1280, 800};
inline constexpr QSize narrowWindow{550, 800}; // the host window's smallest size
// The seeded area with a journal, a map, a monitoring table and a registry.
inline const QString northGreenhouse = QStringLiteral("North Greenhouse");

ControllerRegistry &registry();
QString route();

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// Whether a shown text of the widget (a label or a clamped text) holds the text.
bool showsText(QWidget &root, const QString &text);
// Waits until the widget shows texts that stay the same a moment (its parts build a turn
// after their data, names come with replies of their own); false when they never did.
bool waitUntilDrawn(QWidget &root);

// The first shown widget of the type under the root.
template<typename T>
T *shown(QWidget &root)
{
    for (T *candidate : root.findChildren<T *>())
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

// A text value as the backend's JSON writes it, quotes included: a record holding it holds
// exactly this text as one value (not a longer or shorter one).
QString asJsonText(const QString &text);

// A run at a chosen instant (tests/support/chosen_instant.h) may also name the seeded areas'
// offset from UTC: ZELVANE_TEST_AREA_OFFSET ("-05:00"; the backend's own otherwise).
inline constexpr const char *chosenAreaOffsetVariable = "ZELVANE_TEST_AREA_OFFSET";
// The backend's arguments for the chosen areas' offset; none when none was chosen.
QStringList chosenAreaOffsetArguments();

// The demo backend as a process of the test, on its own data folder, stopped with the object.
// It keeps the one-time codes it prints, by e-mail address.
class DemoBackendProcess : public QObject {
    Q_OBJECT
public:
    explicit DemoBackendProcess(QString dataRoot, QObject *parent = nullptr);
    ~DemoBackendProcess() override;

    // Starts it and waits for its address; false (with the reason in errorText) when it did
    // not come up.
    bool start(const QStringList &extraArguments = {});
    // Takes up the backend that another process of the test started on this data folder: its
    // address, and the codes it printed (which the starting process keeps in a file there).
    bool attach();
    QString errorText() const { return _error; }

    QString url() const { return _url; }
    QString caPath() const;
    QString requestLogPath() const;
    // The secret of the fault orders, with "--fault-control" (DemoFaults).
    QString faultSecretPath() const;
    // The requests of the method whose path fits the pattern ("{}": any one segment) that the
    // backend has logged so far.
    int requestsLogged(const QByteArray &method, const QString &pathPattern) const;
    // The requests that would change what the backend stores (POST, PUT, PATCH, DELETE) it has
    // logged so far, token refreshes left out.
    int writesLogged() const;
    // The newest code the backend printed for the address; empty when none yet.
    QString codeFor(const QString &email) const;
    // Whether a record the backend stores holds the text (a name, a note, a number as written).
    bool holds(const QString &text) const;
    // Whether one stored record holds every one of the texts (a name and a value beside it).
    bool holdsTogether(const QStringList &texts) const;
    // How many stored records hold every one of the texts (a record made twice counts two).
    int recordsHolding(const QStringList &texts) const;
    // Whether a record holds the text as one whole text value (see asJsonText).
    bool holdsTextValue(const QString &text) const { return holds(asJsonText(text)); }
    // The first stored record that holds the text, as the backend keeps it; none when no
    // record does (a row that must look into the record's parts, such as a task's schedule).
    std::optional<QJsonObject> recordHolding(const QString &text) const;

    // What an application run against this backend needs in its environment.
    QProcessEnvironment applicationEnvironment(const QString &home) const;

signals:
    // A one-time code the backend printed, as it printed it.
    void codePrinted(const QString &email, const QString &code);

private:
    QString path(const QString &name) const;
    // The logged requests for which `counts` (method, path without its query) holds.
    int countLogged(const std::function<bool(const QByteArray &method, const QString &path)> &counts) const;
    // The bodies of the stored records that hold every one of the texts, at most `limit`.
    QStringList bodiesHolding(const QStringList &texts, int limit) const;

    QString _root;
    QProcess _process;
    QString _url;
    QString _error;
    std::map<QString, QString> _codes;
};

// Puts the environment of an application run into this process (before the application
// starts).
void useEnvironment(const QProcessEnvironment &environment);

// The application as the host program starts it, its window shown at `size` once the first
// frame is there.
struct RunningApp {
    MainWindow window;

    explicit RunningApp(QSize size = wideWindow);
    ~RunningApp();
    RunningApp(const RunningApp &) = delete;
    RunningApp &operator=(const RunningApp &) = delete;
};

// A first start to the main menu of the farm: English, sign-in with the code the backend
// printed for the address, the company "Green Valley Farm". Fails the current test where a
// step does not come.
void signInAndPickTheFarm(RunningApp &app, const DemoBackendProcess &backend, const QString &email);

// A demo backend of its own under `root` and the application signed in to its farm on a wide
// window, with no session bus (the tokens stay in memory and nothing of the desktop's keychain
// is touched). Fails the current test where a step does not come. The backend starts with the
// given arguments besides its own ("--fault-control" lets the test slow a reply down).
void startSignedInFarm(const QTemporaryDir &root, const QString &email, std::unique_ptr<DemoBackendProcess> &backend,
                       std::unique_ptr<RunningApp> &app, const QStringList &backendArguments = {});

// The id of a growing area in the main menu's list, by its name (or, where no name is the
// same, by the start of its name); empty when the list does not hold it.
QString seededAreaId(MainMenuController &menu, const QString &name);

// Back on the main menu, through whatever the steps before left open (after a restart the main
// menu is the first route, "/"). Fails the current test where it does not come.
void backToMainMenu();

// Opens the inner pages of seeded growing areas as a tap on an area's card does. The opening
// runs on after the call returns, so the object holds it until the next one.
class InnerPageOpener {
public:
    // Opens the area's inner page from the main menu and waits for the page's controller.
    // Fails the current test where it does not come.
    void open(MainMenuController &menu, const QString &name);

private:
    std::optional<QCoro::Task<>> _opening;
};

// The fault orders of a backend started with "--fault-control", placed from the test.
class FaultControl {
public:
    struct Order {
        QByteArray method;
        QString path;  // a pattern: "{}" is any one segment
        QString fault; // "status", "drop" or "delay"
        int status = 0;
        int delayMs = 0;
        int count = 1;
    };

    explicit FaultControl(const DemoBackendProcess &backend);

    // False when the backend refused the order (or did not answer).
    bool place(const Order &order);
    bool cancelAll();

private:
    int send(const QByteArray &method, const QByteArray &body);

    QString _url;
    QString _caPath;
    QByteArray _secret;
};

// This test executable again, in a process of its own, with the arguments (the test functions
// to run) and the environment; the event loop runs meanwhile. Fails the current test when the
// run fails or does not end in time, with the end of its output.
QByteArray runThisExecutable(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs);

// The text of a field: a line, or a text edit of one or several lines.
QString editorText(const QWidget *field);

// The description field of the task editor's form (a task, a task template).
QTextEdit *taskFormDescription(AddTaskPageContent &page);

// A cell of the monitoring grid: the grid, the parameter and day of the cell, its centre.
struct MonitoringCellSpot {
    MonitoringGrid *grid = nullptr;
    QString parameterKey;
    QDate day;
    QPoint centre;
};

// The way from wherever the application stands to the screens of the farm, as a person takes
// it: back to the main menu, into a growing area's inner page on a tab.
class FarmWay {
public:
    MainMenuController &menu();
    // Back on the main menu, through whatever the step before left open.
    void backToMainMenu();
    // The id of a growing area of the main menu; empty when there is none of that name.
    QString areaId(const QString &name);
    // The inner page of a seeded growing area, loaded, on the given tab; nullptr when it did
    // not come.
    InnerGrowingAreaPageController *openInnerPage(const QString &name, int tab);
    // The work duration of the first air-circulation card shown on the growing area's climate
    // tab, editable; nullptr when it did not come.
    QLineEdit *airCirculationWorkField(QWidget &window, const QString &areaName);
    // The editor of a registry cell of the growing area's first row, focused, with the
    // culture guide closed; nullptr when it did not come.
    QLineEdit *registryCellEditor(QWidget &window, const QString &areaName, const QString &columnKey);
    // The growing area's climate tab with its zones and indicator cards shown; nullptr when it
    // did not come.
    ClimatePage *openClimateTab(QWidget &window, const QString &areaName);
    // The map editor of the growing area's first section, inside the techmap tab, with the
    // map's stages loaded and the page's first-visit guides past; nullptr when it did not come.
    ChooseStepController *openFirstMap(QWidget &window, const QString &areaName);
    // The stage sheet over that map, opened on the first stage that holds a decimal limit on
    // both sides (a pair with one side only is never sent), whose key `limitKey` takes;
    // nullptr when it did not come.
    ChangeStepForm *openStageWithDecimalLimit(QWidget &window, const QString &areaName, QString &limitKey);
    // The growing area's monitoring tab, loaded, and its first editable cell of the kind on a
    // day with no value yet, in sight: the first one in sight, else the first one, which the
    // grid scrolls into sight as it does for a cell the keyboard reaches (nothing is left
    // focused); none when there is no such cell.
    std::optional<MonitoringCellSpot> firstEmptyMonitoringCell(QWidget &window, const QString &areaName,
                                                               MonitoringCellKind kind);
    // The growing area's journal tab with its tasks loaded; nullptr when it did not come.
    JournalPageController *openJournal(const QString &areaName);
    // The side sheet of the detail of the growing area's task whose text begins with
    // `textStart`, opened from the journal and showing the task's text; nullptr when it did
    // not come.
    TaskDetailPageLarge *openTaskDetail(QWidget &window, const QString &areaName, const QString &textStart);
    // The wide editor of the first task template of the growing area's first map, opened from
    // the map editor and showing the template's text; nullptr when it did not come.
    AddTaskPageContent *openFirstTaskTemplate(QWidget &window, const QString &areaName);
    // The growing area's monitoring tab with its table loaded and ready; nullptr when it did
    // not come.
    MonitoringTableController *openMonitoringTab(QWidget &window, const QString &areaName);
    // The field of a key date in the monitoring tab's header (sowing, transplant, first
    // harvest); nullptr when it did not come.
    QLineEdit *monitoringKeyDateField(QWidget &window, const QString &areaName, const QString &key);
    // The growing area's registry tab with its table loaded; nullptr when it did not come.
    HouseholdRegistryTablePageController *openRegistryTable(QWidget &window, const QString &areaName);
    // The registry's settings opened from the table the registry tab shows now (as its
    // settings button does): the grouping's name field, or nullptr when it did not come.
    QLineEdit *registrySettingsNameField(QWidget &window);
    // The first step of the wizard that creates a growing area, opened as the main menu's add
    // action opens it: its name field, or nullptr when it did not come.
    QLineEdit *newGrowingAreaNameField(QWidget &window);
    // From the wizard's name step to its day and night step as Next takes each (the
    // coordinates typed, the sunrise-to-sunset interval chosen): the button of that step,
    // whose Next creates the area; nullptr when a step did not come.
    KitButton *walkNewGrowingAreaToDayNight(QWidget &window, const QString &coordinates);
    // The recipes tab of that map (the wide editor) and the first recipe of its first stage
    // that has one, shown; nullptr when it did not come.
    RecipeBlock *openFirstRecipe(QWidget &window, const QString &areaName);
    // The farm's staff page (the main menu's "employees"), its members loaded; nullptr when it
    // did not come.
    CompanyCommandPageController *openStaffPage();
    // The open inner page switched to another growing area through the shown growing-area
    // picker and its menu, as a person switches; false when the picker or the row did not
    // come. Returns once the switch began: the new area loads after it.
    bool switchArea(QWidget &window, const QString &areaName);

private:
    InnerPageOpener _pages;
};

} // namespace demo_harness
