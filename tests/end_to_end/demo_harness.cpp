/*
 * Drives the application inside a test process against a demo backend that runs as a child
 * process. DemoBackendProcess starts or attaches to the backend and learns its state from files
 * under one data root: the url, the printed codes, the request log and a SQLite database.
 * RunningApp runs appMain in a window, signInAndPickTheFarm takes it to the main menu, and
 * FarmWay's steps go on from there, waiting on controller state and then on visible widgets. The
 * order is the one startSignedInFarm keeps: backend up, environment set, app started, signed in.
 * Many steps report failure with a null result, while those built on QTest macros just return, so
 * their callers ask QTest::currentTestFailed().
 */
#include "demo_harness.h"

#include "chosen_instant.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_box.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/text/clamped_text.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "platform/overlay/overlay_entry.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/choose_step_tech_map_page.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/stage_card.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "main_menu/presentation/views/warmhouse_cards.h"
#include "main_menu/presentation/views/warmhouse_list.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "login/application/email_validator.h"
#include "login/application/login_page_controller.h"
#include "main.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "registration/application/code_validator.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
// The wizard, the key dates and the registry's settings.
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "household_registry/presentation/registry_placeholders.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "platform/async/launch.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "wizard/pages/coordinates_field.h"
#include "wizard/pages/warmhouse_location_page.h"
#include "wizard/pages/warmhouse_name_page.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUuid>

#include <algorithm>

namespace demo_harness {

ControllerRegistry &registry()
{
    return ControllerRegistry::instance();
}

// Empty while there is no Navigator yet, so a wait on a route can begin before the application is
// up.
QString route()
{
    Navigator *navigator = Navigator::instance();
    return navigator ? navigator->currentRoute() : QString();
}

// The condition is checked before the clock, so one that holds already returns at once, and one
// that fails is tried at least once even with a timeout of 0. QTest::qWait keeps events running
// between tries, without which replies and signals on this thread would not arrive. Many callers
// assign the widget they look for inside the condition, so what they hold afterwards is what the
// last try found.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

namespace {

// The rows of a painted list are no widgets: the list speaks them, each with its texts.
void appendSpokenTexts(QAccessibleInterface *face, QStringList &texts)
{
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        // Child widgets are left out because speaksText asks the widgets under the root one by
        // one, with a visibility test for each; going into them here would also bring in hidden
        // ones.
        if (!child || (child->object() && child->object()->isWidgetType()))
            continue;
        // A row's own name comes first, then the recursion adds the names of what lies inside it,
        // such as its cells.
        texts.append(child->text(QAccessible::Name));
        appendSpokenTexts(child, texts);
    }
}

bool speaksText(QWidget &root, const QString &text)
{
    // Visibility is judged for the widget that paints the list, not for its single rows: a row the
    // list speaks counts even when it is scrolled out of view.
    for (QWidget *widget : root.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&root))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        if (!face)
            continue;
        QStringList spoken;
        appendSpokenTexts(face, spoken);
        if (std::any_of(spoken.begin(), spoken.end(), [&](const QString &one) { return one.contains(text); }))
            return true;
    }
    return false;
}

} // namespace

// Matches a part of a text, so "Farm" is found in "Green Valley Farm". Visibility is taken
// relative to root, which lets the check work while root itself is hidden. The accessible texts
// come last because asking for them walks the whole widget tree, and the || skips them once a
// label has matched.
bool showsText(QWidget &root, const QString &text)
{
    const auto labels = root.findChildren<QLabel *>();
    const auto clamped = root.findChildren<ClampedText *>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QLabel *label) { return label->isVisibleTo(&root) && label->text().contains(text); })
        || std::any_of(clamped.begin(), clamped.end(),
                       [&](const ClampedText *label) { return label->isVisibleTo(&root) && label->text().contains(text); })
        || speaksText(root, text);
}

// Takes the window as drawn when its visible texts stay the same, and not empty, for four looks in
// a row. A look costs 100 ms here and waitUntil adds 50 ms between looks, so success takes about
// 550 ms at the least. False means the texts were still changing, or still missing, when the time
// ran out.
bool waitUntilDrawn(QWidget &root)
{
    const auto texts = [&root] {
        QStringList shown;
        for (const QLabel *label : root.findChildren<QLabel *>())
            if (label->isVisible())
                shown.append(label->text());
        for (const ClampedText *text : root.findChildren<ClampedText *>())
            if (text->isVisible())
                shown.append(text->text());
        // Sorted, so that widgets merely changing their order among their siblings do not count as
        // a change of the text.
        shown.sort();
        return shown;
    };
    QStringList last = texts();
    int steady = 0;
    return waitUntil(
        [&] {
            QTest::qWait(100);
            const QStringList now = texts();
            // The && binds before the ?:, so one differing or empty look sets the count back to 0.
            // With looks A, A, B, B, B, B, B after a first A, the count runs 1, 2, 0, 1, 2, 3, 4
            // and the last look ends the wait.
            steady = now == last && !now.isEmpty() ? steady + 1 : 0;
            last = now;
            return steady >= 4;
        },
        slow);
}

// Tells the kind of box by its painted colour: one pixel, 10 from the left edge and halfway down,
// counts as failure when it has more red than blue. Equal parts, as in a grey, count as no
// failure. The box has to be wide enough for that pixel to lie in its fill.
bool isFailureBox(ResultBox *box)
{
    const QImage picture = box->grab().toImage();
    const QColor fill = picture.pixelColor(10, picture.height() / 2);
    return fill.red() > fill.blue();
}

// Gives the text as it stands inside a JSON document, with its quotes and escapes. It is wrapped
// in an array so that QJsonDocument can write it, then the two brackets are cut off: a"b becomes
// ["a\"b"] and then "a\"b".
QString asJsonText(const QString &text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// --- the backend ----------------------------------------------------------------------------

DemoBackendProcess::DemoBackendProcess(QString dataRoot, QObject *parent)
    : QObject(parent)
    , _root(std::move(dataRoot))
{
    // Before the backend starts and before a row reckons its day: the whole run shares one now.
    zelvane_tests::useChosenInstant();
    // Kept apart because the two channels have different readers: the codes are picked from
    // standard output, and start() reports what is on standard error when the backend ends early.
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&_process, &QProcess::readyReadStandardOutput, this, [this] {
        // From "One-time code for X (Y): 1234" capture 1 is X and capture 3 is 1234; what stands
        // in the brackets is matched but not used. The code has to be exactly four digits at the
        // line's end, which is why the line is trimmed of its newline first.
        static const QRegularExpression codeLine(QStringLiteral(R"(^One-time code for (\S+) \(([^)]*)\): (\d{4})$)"));
        // Takes whole lines and leaves an unfinished one in the buffer for the next signal, so a
        // code split over two reads is not lost. The loop is needed because one signal can stand
        // for several lines.
        while (_process.canReadLine()) {
            const auto match = codeLine.match(QString::fromUtf8(_process.readLine()).trimmed());
            if (!match.hasMatch())
                continue;
            // A later code for the same email replaces the earlier one, so codeFor() hands out the
            // newest.
            _codes[match.captured(1)] = match.captured(3);
            // Written down as well for a process that attaches to this backend: it does not own
            // the child and cannot read its output. Appending keeps the order of printing, on
            // which codeFor() relies.
            QFile codes(path("codes.txt"));
            if (codes.open(QIODevice::Append))
                codes.write((match.captured(1) + u' ' + match.captured(3) + u'\n').toUtf8());
            // Sent after the map and the file are up to date, so a slot can call codeFor() right
            // away.
            emit codePrinted(match.captured(1), match.captured(3));
        }
    });
}

// Asks the backend to end, gives it 5 seconds, then kills it and waits up to 2 more so the child
// is not left running behind the QProcess. An attached object never started its process, so its
// state is NotRunning and the backend it used goes on running.
DemoBackendProcess::~DemoBackendProcess()
{
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(5000))
            _process.kill();
        _process.waitForFinished(2000);
    }
}

QString DemoBackendProcess::path(const QString &name) const
{
    return QDir(_root).filePath(name);
}

// With the variable unset or empty the option is left out altogether, rather than passed with an
// empty value.
QStringList chosenAreaOffsetArguments()
{
    const QString offset = qEnvironmentVariable(chosenAreaOffsetVariable);
    return offset.isEmpty() ? QStringList() : QStringList{QStringLiteral("--area-offset"), offset};
}

// Starts the backend and returns once its url is known. False leaves the reason in the error text.
// The wait needs a running event loop, which waitUntil provides, so codes printed meanwhile are
// taken in too.
bool DemoBackendProcess::start(const QStringList &extraArguments)
{
    QDir(_root).mkpath(QStringLiteral("."));
    _process.start(QStringLiteral(ZELVANE_DEMO_BACKEND),
                   QStringList{"--data-dir", path("backend"), "--url-file", path("url"), "--log-file", requestLogPath()}
                       + chosenAreaOffsetArguments() + extraArguments);
    // A backend that ends before it writes its url also ends the wait, rather than using up the
    // full 60 seconds. That case passes on to the open below, which fails and picks up standard
    // error.
    if (!waitUntil([this] { return QFile::exists(path("url")) || _process.state() == QProcess::NotRunning; }, 60000)) {
        _error = QStringLiteral("the demo backend did not start in time");
        return false;
    }
    QFile file(path("url"));
    if (!file.open(QIODevice::ReadOnly)) {
        _error = QString::fromUtf8(_process.readAllStandardError());
        return false;
    }
    _url = QString::fromUtf8(file.readAll()).trimmed();
    return true;
}

// For a process that shares a backend another one started on the same data root: it reads the url
// that is there and launches nothing. Codes then come from codes.txt, since this object's own map
// stays empty.
bool DemoBackendProcess::attach()
{
    QFile file(path("url"));
    if (!file.open(QIODevice::ReadOnly)) {
        _error = QStringLiteral("no demo backend runs on %1").arg(_root);
        return false;
    }
    _url = QString::fromUtf8(file.readAll()).trimmed();
    return true;
}

// Lies under "backend", the directory start() passes as --data-dir. The application gets this path
// through its environment, and FaultControl loads the certificate from it.
QString DemoBackendProcess::caPath() const
{
    return path("backend/tls/ca.pem");
}

// start() passes this same path as --log-file, so the counting methods read what the backend
// writes.
QString DemoBackendProcess::requestLogPath() const
{
    return path("requests.log");
}

QString DemoBackendProcess::faultSecretPath() const
{
    return path("backend/fault-control");
}

// Empty when no code for the email has been seen yet, which is what signInAndPickTheFarm polls on.
// Codes read from the child's output win over the file.
QString DemoBackendProcess::codeFor(const QString &email) const
{
    if (const auto found = _codes.find(email); found != _codes.end())
        return found->second;
    // Attached: the newest code the starting process wrote down.
    QFile file(path("codes.txt"));
    QString code;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            // Runs on to the end without stopping at a match, so the last line for the email wins.
            // The empty piece after the final newline splits into one part and is passed over.
            if (parts.size() == 2 && parts.first() == email.toUtf8())
                code = QString::fromLatin1(parts.last());
        }
    }
    return code;
}

// Reads the whole log anew at each call and hands the method and the path without its query to the
// predicate. A log that cannot be opened counts as 0, the same as a log without a match, so a test
// that expects 0 learns nothing about whether the log was there.
int DemoBackendProcess::countLogged(const std::function<bool(const QByteArray &method, const QString &path)> &counts) const
{
    QFile log(requestLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    // "time METHOD /path?key=* outcome N ms"; the fault orders' own lines name no method.
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // In "T GET /areas/7?key=* ok 5 ms", parts[1] is GET and section() cuts the third part to
        // /areas/7. Lines with fewer than three parts, such as the empty last one, are passed over
        // before the parts are indexed.
        if (parts.size() >= 3 && counts(parts[1], QString::fromUtf8(parts[2]).section(u'?', 0, 0)))
            ++count;
    }
    return count;
}

// Compares paths segment by segment, with {} standing for exactly one segment that is not empty.
// "/areas/{}/tasks" matches "/areas/7/tasks", but neither "/areas//tasks" nor "/areas/7/tasks/1",
// whose number of segments differs. The empty segment before the leading slash is on both sides
// and matches as equal.
int DemoBackendProcess::requestsLogged(const QByteArray &method, const QString &pathPattern) const
{
    const QStringList pattern = pathPattern.split(u'/');
    return countLogged([&](const QByteArray &logged, const QString &path) {
        const QStringList segments = path.split(u'/');
        if (logged != method || segments.size() != pattern.size())
            return false;
        for (qsizetype i = 0; i < segments.size(); ++i)
            if (pattern[i] != segments[i] && !(pattern[i] == u"{}" && !segments[i].isEmpty()))
                return false;
        return true;
    });
}

// Counts by method, whatever the outcome was. The token refresh is a POST as well but is left out,
// so that counts taken before and after a step do not differ because a token was renewed in
// between.
int DemoBackendProcess::writesLogged() const
{
    static const QList<QByteArray> writes{"POST", "PUT", "PATCH", "DELETE"};
    return countLogged([](const QByteArray &method, const QString &path) {
        return writes.contains(method) && path != u"/auth/api/v1/users/refresh";
    });
}

bool DemoBackendProcess::holds(const QString &text) const
{
    return holdsTogether({text});
}

// The texts have to stand in one and the same record; two records that hold one text each do not
// count. One hit is enough, hence the limit of 1.
bool DemoBackendProcess::holdsTogether(const QStringList &texts) const
{
    return !bodiesHolding(texts, 1).isEmpty();
}

// Counts records, not occurrences: a body that holds the text twice still counts once.
int DemoBackendProcess::recordsHolding(const QStringList &texts) const
{
    return int(bodiesHolding(texts, -1).size()); // SQLite's LIMIT -1: all of them
}

// The query sets no order, so with several matching records the one returned is not determined;
// pass a text that just one record holds. A body that is no JSON object comes back as an empty
// object, not as nullopt.
std::optional<QJsonObject> DemoBackendProcess::recordHolding(const QString &text) const
{
    const QStringList bodies = bodiesHolding({text}, 1);
    if (bodies.isEmpty())
        return std::nullopt;
    return QJsonDocument::fromJson(bodies.first().toUtf8()).object();
}

// Looks straight into the backend's database file, past its API and the application's own state. A
// database that cannot be opened or a query that fails gives an empty list, the same as no match.
// At least one text is needed: without one the WHERE has no condition and the query does not run.
QStringList DemoBackendProcess::bodiesHolding(const QStringList &texts, int limit) const
{
    // A fresh name for each call, because addDatabase() replaces an existing connection of the
    // same name.
    const QString connection = QUuid::createUuid().toString();
    QStringList bodies;
    {
        // The block makes the database handle and the query go away before removeDatabase() below;
        // Qt warns when a connection is removed while either still uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path("backend/demo.sqlite"));
        // Read-only, so a check cannot change what it checks. The backend may be writing at the
        // same moment: SQLite then retries for up to 2 seconds before it gives up on the lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QStringList conditions;
            // One placeholder per text, bound below in the same order: two texts give "instr(body,
            // ?) > 0 AND instr(body, ?) > 0". instr() compares exactly, with upper and lower case
            // distinct, and has no wildcards, so a % or _ in a text stands for itself.
            for (qsizetype i = 0; i < texts.size(); ++i)
                conditions.append(QStringLiteral("instr(body, ?) > 0"));
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT body FROM records WHERE %1 LIMIT %2").arg(conditions.join(QStringLiteral(" AND "))).arg(limit));
            for (const QString &text : texts)
                query.addBindValue(text);
            if (query.exec())
                while (query.next())
                    bodies.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return bodies;
}

// Builds the environment but does not apply it: useEnvironment() does that for this process and
// runThisExecutable() for a child. Call it after start() or attach() has succeeded, because the
// url it passes on is empty before.
QProcessEnvironment DemoBackendProcess::applicationEnvironment(const QString &home) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    // With these three unset, the XDG directories fall back to their defaults below HOME, which is
    // the given home here. Left in place, they would lead the application to the settings and
    // caches of whoever runs the test.
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("XDG_DATA_HOME");
    environment.remove("XDG_CACHE_HOME");
    environment.insert("ZELVANE_BACKEND_URL", _url);
    environment.insert("ZELVANE_BACKEND_CA", caPath());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The wizard's map asks for tiles: none from the internet in a test.
    environment.insert("ZELVANE_TILE_URL", "http://127.0.0.1:9/{z}/{x}/{y}.png");
    environment.insert("ZELVANE_TILE_FALLBACK_URL", "http://127.0.0.1:9/{z}/{x}/{y}.png");
    return environment;
}

// Changes the environment of this very process, so it has to run before the application reads it.
// It sets what the given environment holds, but a variable that was merely removed from it would
// keep its old value here; the second loop therefore unsets the three that
// applicationEnvironment() removes.
void useEnvironment(const QProcessEnvironment &environment)
{
    for (const QString &key : environment.keys())
        qputenv(key.toLocal8Bit().constData(), environment.value(key).toLocal8Bit());
    for (const char *gone : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        if (!environment.contains(QString::fromLatin1(gone)))
            qunsetenv(gone);
}

// --- the application ------------------------------------------------------------------------

RunningApp::RunningApp(QSize size)
{
    // Connected before run(), so a first frame released while appMain is still starting is not
    // missed; until then the window stays hidden. The size is captured by value because the signal
    // can come after the constructor's parameter is gone.
    QObject::connect(&window.engine(), &Engine::firstFrameReleased, &window, [this, size] {
        window.resize(size);
        window.show();
    });
    window.engine().run(appMain);
}

RunningApp::~RunningApp()
{
    // A token refresh still on its way (and the requests it replays) would be cut off by the
    // quit and show as leaked frames: let it end first. (The requests a refresh replays, and
    // the last loads of the page just left, answer within a moment from the local backend.)
    for (int round = 0; round < 2; ++round) {
        (void)QTest::qWaitFor([] { return !ApiClient::instance().isRefreshing(); }, zelvane_tests::patientWaitMs);
        // Time for the replayed requests and the last loads to be answered. One of them may start
        // another refresh, which the second round then waits out.
        QTest::qWait(1500);
    }
    widget_helpers::settle();
    window.close();
    widget_helpers::settle();
}

// Goes from the language choice through login, email and code to the main menu, then picks the
// company, waiting for the route to change before it asks for the next page's controller. The
// macros return from this function only, so a caller has to ask QTest::currentTestFailed() before
// it goes on.
void signInAndPickTheFarm(RunningApp &app, const DemoBackendProcess &backend, const QString &email)
{
    QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<FirstTimeLanguagePage *>(), slow);
    auto *languages = app.window.findChild<FirstTimeLanguagePage *>();
    ChoiceRow *english = nullptr;
    for (ChoiceRow *row : languages->list()->rows()) {
        if (row->name() == u"English")
            english = row;
    }
    QVERIFY(english);
    QTest::mouseClick(english->radio(), Qt::LeftButton, {}, english->radio()->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/LoginPage"), slow);

    auto *login = registry().find<LoginPageController>();
    auto opening = login->loginButtonClick();
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/emailInputLoginPage"), slow);
    auto *emailPage = registry().find<EmailValidator>();
    // No key is typed into the page, so both halves of an edit are done by hand: the text is put
    // in the controller, and the handler that typing would trigger is called. The code page below
    // is filled in the same way.
    emailPage->emailController.setText(email);
    emailPage->onEmailChanged(email);
    emailPage->sendCodeToEmail();
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/codePage"), slow);
    // The code travels by the backend's output or codes.txt, apart from the reply that opened the
    // page, so it can come later than the route.
    QTRY_VERIFY_WITH_TIMEOUT(!backend.codeFor(email).isEmpty(), slow);
    auto *codePage = registry().find<CodeValidator>();
    codePage->codeController.setText(backend.codeFor(email));
    codePage->onCodeChanged(codePage->codeController.text());
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);

    auto *menu = registry().find<MainMenuController>();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isUserLoaded.value() && !menu->companyRoles.value().isEmpty(), slow);
    // One list held locally, so that begin(), end() and the iterator to the farm belong together
    // and stay valid while the company is being saved below.
    const QList<MeRoleEntry> roles = menu->companyRoles.value();
    const auto farm = std::find_if(roles.begin(), roles.end(), [](const MeRoleEntry &role) {
        // By the start of its name: the fault table renames it at each run.
        return role.companyBase && role.companyBase->name.startsWith(u"Green Valley Farm");
    });
    QVERIFY(farm != roles.end());
    auto picking = menu->saveSelectedCompany(*farm);
    // The sign-in counts as done when the company's areas are in: the later steps look an area up
    // by name in this list.
    QTRY_VERIFY_WITH_TIMEOUT(!menu->growingAreas.value().isEmpty(), slow);
}

// --- fault orders ---------------------------------------------------------------------------

FaultControl::FaultControl(const DemoBackendProcess &backend)
    : _url(backend.url() + QStringLiteral("/demo-control/faults"))
    , _caPath(backend.caPath())
{
    // Read once, when the object is made, so the backend has to be up by then. If the file cannot
    // be read the secret stays empty. Trimming takes off a trailing newline, which has no place in
    // a header value.
    QFile secret(backend.faultSecretPath());
    if (secret.open(QIODevice::ReadOnly))
        _secret = secret.readAll().trimmed();
}

// Sends one request and blocks until it is answered, while events go on being handled. Returns the
// HTTP status, or 0 when the certificate cannot be read, the connection fails or the time runs
// out; place() and cancelAll() take everything but their one expected status as failure.
int FaultControl::send(const QByteArray &method, const QByteArray &body)
{
    QFile caFile(_caPath);
    if (!caFile.open(QIODevice::ReadOnly))
        return 0;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Added to a copy of the default configuration that is set on this request, so other
    // connections of the process do not come to accept the demo certificate.
    tls.addCaCertificates(QSslCertificate::fromData(caFile.readAll(), QSsl::Pem));
    QNetworkRequest request{QUrl(_url)};
    request.setSslConfiguration(tls);
    request.setRawHeader("X-Fault-Control-Secret", _secret);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkAccessManager network;
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context: when the function returns and the loop goes, a timer still
    // pending goes with it.
    QTimer::singleShot(zelvane_tests::patientWaitMs, &loop, &QEventLoop::quit);
    // A reply that has finished already will not send its signal again, and the loop would then
    // sit out the whole timeout.
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Deleted before its manager goes out of scope. A reply that did not finish in time is aborted
    // by this, and its status above was 0.
    delete reply;
    return status;
}

// The status and the delay are sent just with the fault that uses them: a "delay" order of 800
// carries delay_ms 800 and no status. An order counts as placed on 201 alone.
bool FaultControl::place(const Order &order)
{
    QJsonObject body{{QStringLiteral("method"), QString::fromLatin1(order.method)},
                     {QStringLiteral("path"), order.path},
                     {QStringLiteral("fault"), order.fault},
                     {QStringLiteral("count"), order.count}};
    if (order.fault == u"status")
        body.insert(QStringLiteral("status"), order.status);
    if (order.fault == u"delay")
        body.insert(QStringLiteral("delay_ms"), order.delayMs);
    return send("POST", QJsonDocument(body).toJson(QJsonDocument::Compact)) == 201;
}

bool FaultControl::cancelAll()
{
    return send("DELETE", {}) == 204;
}

// --- runs of their own ----------------------------------------------------------------------

namespace {

// What a failed run says of itself: its failures with their places, then its last lines. A
// run's log is long (every request is logged), so its end alone can miss the failure.
QByteArray runReport(const QByteArray &output)
{
    QByteArray failures;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("FAIL!"))
            continue;
        // A failure's message runs on to its place, which QtTest writes last.
        for (qsizetype end = std::min(i + 30, lines.size()); i < end; ++i) {
            // Cut to 2000 bytes, because a failed comparison can print a very long value on one
            // line.
            failures += lines[i].left(2000) + '\n';
            if (lines[i].contains("Loc: ["))
                break;
        }
    }
    // The tail is taken from the raw output, so a failure near the end shows up in both parts.
    return failures + "--- the run's last lines:\n" + output.right(40000);
}

} // namespace

// Runs this test binary again as a child with its own arguments and environment, and returns its
// output. Failures are recorded with qFail, which does not leave the calling test, so the output
// comes back even then; a run that could not start gives an empty array. Ask
// QTest::currentTestFailed() before relying on the output.
QByteArray runThisExecutable(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merged, so warnings on standard error stay near the test lines they belong to in the report.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted(10000)) {
        QTest::qFail("the run did not start", __FILE__, __LINE__);
        return {};
    }
    QEventLoop loop; // the backend's codes are written down meanwhile
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The state decides, not what ended the loop: a run that finished just as the time ran out
    // still counts as finished and is judged by its exit below.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
        const QByteArray output = child.readAll();
        QTest::qFail(("the run did not end in time:\n" + runReport(output)).constData(), __FILE__, __LINE__);
        return output;
    }
    const QByteArray output = child.readAll();
    // QtTest's exit code is not 0 when a test fails. A crash is told by the exit status, since the
    // code means nothing then.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        QTest::qFail(("the run failed:\n" + runReport(output)).constData(), __FILE__, __LINE__);
    return output;
}

void startSignedInFarm(const QTemporaryDir &root, const QString &email, std::unique_ptr<DemoBackendProcess> &backend,
                       std::unique_ptr<RunningApp> &app, const QStringList &backendArguments)
{
    // The results go to the caller's pointers, and a failed check returns at once: backend can be
    // set while app is still null. The caller should let app go before backend, because
    // RunningApp's destructor waits for replies the backend has yet to give.
    QVERIFY(root.isValid());
    backend = std::make_unique<DemoBackendProcess>(root.filePath(QStringLiteral("demo")));
    QVERIFY2(backend->start(backendArguments), qPrintable(backend->errorText()));
    QDir(root.path()).mkpath(QStringLiteral("home"));
    QProcessEnvironment environment = backend->applicationEnvironment(root.filePath(QStringLiteral("home")));
    // Points to a socket that is not created here, so the application does not reach the session
    // bus of the desktop the test runs on.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + root.filePath(QStringLiteral("no-bus")));
    // The application runs in this process, not in a child, so the process's own environment has
    // to change before RunningApp is made.
    useEnvironment(environment);
    app = std::make_unique<RunningApp>(wideWindow);
    signInAndPickTheFarm(*app, *backend, email);
}

// --- moving about -----------------------------------------------------------------------------

QString seededAreaId(MainMenuController &menu, const QString &name)
{
    const QList<SimpleGrowingAreaModel> areas = menu.growingAreas.value();
    // The exact name is tried over the whole list before the start of a name is. Asked for "House
    // 1", it finds that area even when "House 10" comes first in the list. With neither found the
    // id is empty, and the callers test for that.
    auto area = std::find_if(areas.cbegin(), areas.cend(),
                             [&name](const SimpleGrowingAreaModel &candidate) { return candidate.name == name; });
    if (area == areas.cend()) // a test that renames its area at each run knows the name's start
        area = std::find_if(areas.cbegin(), areas.cend(), [&name](const SimpleGrowingAreaModel &candidate) {
            return candidate.name.value_or(QString()).startsWith(name);
        });
    return area == areas.cend() ? QString() : area->id;
}

// Does nothing when a main menu route is current already. The limit of six steps keeps a page that
// will not close from looping for ever; the check at the end then fails the test, and callers ask
// QTest::currentTestFailed() since the macro returns from here alone.
void backToMainMenu()
{
    const auto onMainMenu = [] { return route() == QStringLiteral("/mainMenuPage") || route() == QStringLiteral("/"); };
    // A step may leave a sheet over a page over the inner page: a few steps back, each as the
    // screen's own back does (the inner page leaves through its controller).
    for (int step = 0; step < 6 && !onMainMenu(); ++step) {
        if (route() == QStringLiteral("/innerPage") && registry().isRegistered<InnerPageController>())
            registry().find<InnerPageController>()->back();
        else
            Navigator::instance()->back();
        widget_helpers::settle();
    }
    QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), slow);
}

void InnerPageOpener::open(MainMenuController &menu, const QString &name)
{
    const QString id = seededAreaId(menu, name);
    QVERIFY2(!id.isEmpty(), qPrintable(name));
    // Held in a member so that it lives on after this method returns; opening the next area
    // replaces it.
    _opening.emplace(menu.goToInnerGrowingAreaPage(id));
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
    // The route can change before the page has built its controller, and the callers look that
    // controller up straight away.
    QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<InnerGrowingAreaPageController>(), slow);
}

// --- the way to the farm's screens ---------------------------------------------------------

MainMenuController &FarmWay::menu()
{
    return *registry().find<MainMenuController>();
}

void FarmWay::backToMainMenu()
{
    // Qualified, because the plain name would call this method itself without end.
    demo_harness::backToMainMenu();
}

QString FarmWay::areaId(const QString &name)
{
    return seededAreaId(menu(), name);
}

// Goes by way of the main menu even when an inner page is open, so the steps start from a known
// place whatever the last one left behind. Gives null if the page does not open or its data does
// not come in time; otherwise the tab has been clicked, but its own data may still be loading, and
// the callers wait for that.
InnerGrowingAreaPageController *FarmWay::openInnerPage(const QString &name, int tab)
{
    backToMainMenu();
    _pages.open(menu(), name);
    if (QTest::currentTestFailed())
        return nullptr;
    auto *inner = registry().find<InnerGrowingAreaPageController>();
    // An area without sections therefore runs into the timeout and gives null. openFirstMap()
    // relies on this when it takes the first section without a check.
    if (!waitUntil([inner] { return !inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(); }, slow))
        return nullptr;
    registry().find<InnerPageController>()->onTabClick(tab);
    widget_helpers::settle();
    return inner;
}

QLineEdit *FarmWay::airCirculationWorkField(QWidget &window, const QString &areaName)
{
    ClimatePage *climate = openClimateTab(window, areaName);
    if (!climate)
        return nullptr;
    // The air-circulation cards come with their own reply, after the indicator cards.
    QLineEdit *found = nullptr;
    // The result is not looked at, because found stays null when the time runs out. In the
    // condition, "(found = field) != nullptr" stores the field and ends the wait in one go.
    waitUntil([&] {
        for (ClimateAirCirculationCard *card : climate->airCirculationCards()) {
            auto *field = card->findChild<QLineEdit *>(QStringLiteral("airWorkValue"));
            if (card->isVisible() && field && field->isVisible() && field->isEnabled() && !field->isReadOnly())
                return (found = field) != nullptr;
        }
        return false;
    }, slow);
    return found;
}

// Opens the editor of the first row's cell in the column with the given key. Null when the table,
// the grid, the column or the editor does not come in time.
QLineEdit *FarmWay::registryCellEditor(QWidget &window, const QString &areaName, const QString &columnKey)
{
    HouseholdRegistryTablePageController *table = openRegistryTable(window, areaName);
    if (!table)
        return nullptr;
    HouseholdRegistryGrid *grid = nullptr;
    if (!waitUntil([&] { return (grid = shown<HouseholdRegistryGrid>(window)) != nullptr; }, slow))
        return nullptr;
    // A guide that opened with the grid is closed before the cell is given focus.
    if (OverlayEntry *guide = grid->cultureGuide())
        guide->close();
    // On a busy machine the grid can show before its columns are in and laid out.
    const bool focused = waitUntil(
        [&] {
            // Looked up afresh at each try, since the columns may still be coming in. The distance
            // from the beginning is the column's index: for the third column it is 2, and
            // focusCell() gets row 0, column 2.
            const QList<TableColumnInfo> columns = table->columns.value();
            const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                             [&](const TableColumnInfo &each) { return each.key == columnKey; });
            return column != columns.cend() && grid->table()->focusCell(0, int(column - columns.cbegin()))
                   && grid->table()->editor();
        },
        slow);
    return focused ? grid->table()->editor() : nullptr;
}

ClimatePage *FarmWay::openClimateTab(QWidget &window, const QString &areaName)
{
    if (!openInnerPage(areaName, ClimatePageController::climateTab))
        return nullptr;
    if (!waitUntil([] { return registry().isCreated<ClimatePageController>(); }, slow))
        return nullptr;
    auto *climate = registry().find<ClimatePageController>();
    if (!waitUntil([climate] { return !climate->isLoading.value() && !climate->zones.value().isEmpty(); }, slow))
        return nullptr;
    ClimatePage *page = nullptr;
    // On a timeout the last page seen is returned, even if it has no indicator cards yet; null
    // means that no page was shown at all.
    waitUntil([&] { return (page = shown<ClimatePage>(window)) && !page->indicatorCards().isEmpty(); }, slow);
    return page;
}

ChooseStepController *FarmWay::openFirstMap(QWidget &window, const QString &areaName)
{
    auto *inner = openInnerPage(areaName, InnerPageController::techmap);
    if (!inner)
        return nullptr;
    const SectionModel first = inner->sections.value().first();
    SectionCard *card = nullptr;
    const auto firstCard = [&] {
        // Found by the section's id, since the order in which findChildren() lists widgets need
        // not be the order on the screen.
        for (SectionCard *candidate : window.findChildren<SectionCard *>())
            if (candidate->isVisible() && candidate->section().id == first.id)
                return (card = candidate) != nullptr;
        return false;
    };
    if (!waitUntil(firstCard, slow))
        return nullptr;
    QWidget *upper = card->upperPart();
    // A third of the way across and halfway down: on a part 300 wide and 80 high that is the point
    // (100, 40).
    QTest::mouseClick(upper, Qt::LeftButton, {}, QPoint(upper->width() / 3, upper->height() / 2));
    if (!waitUntil([] { return registry().isCreated<ChooseStepController>(); }, slow))
        return nullptr;
    auto *editor = registry().find<ChooseStepController>();
    // The map, its stages and at least one stage have to be there: openStageWithDecimalLimit() and
    // openFirstTaskTemplate() dereference them without a check of their own.
    if (!waitUntil([editor] {
            return !editor->isPageLoading.value() && editor->techmap.value() && editor->techmap.value()->stages
                && !editor->techmap.value()->stages->isEmpty();
        }, slow))
        return nullptr;
    QTest::qWait(1000); // the page's slide-in and its first-visit guides
    // The page shows its layout rather than the loading skeleton (on a busy machine it may come
    // after the wait above), and the wide editor has listed what it leaves for after its first
    // frame; the cards it appended show a turn later.
    const auto layoutShownWhole = [&window] {
        const QList<TechmapChooseStepLayoutSelection *> pages = window.findChildren<TechmapChooseStepLayoutSelection *>();
        return std::any_of(pages.begin(), pages.end(), [](const TechmapChooseStepLayoutSelection *page) {
            if (!page->isVisible())
                return false;
            if (const auto *wide = qobject_cast<const ChooseStepLargeLayout *>(page->shown()))
                return wide->listsWhole();
            return qobject_cast<const ChooseStepMobileLayout *>(page->shown()) != nullptr;
        });
    };
    // In this order because texts can hold still for a moment while cards are yet to be added; the
    // steady look counts once the layout is whole.
    if (!waitUntil(layoutShownWhole, slow) || !waitUntilDrawn(window))
        return nullptr;
    return editor;
}

// Opens the first stage that has a decimal limit with both ends set. limitKey, and stageId if
// given, are written just when such a stage is found, and they are written even if its form then
// does not appear and null comes back.
ChangeStepForm *FarmWay::openStageWithDecimalLimit(QWidget &window, const QString &areaName, QString &limitKey,
                                                   QString *stageId)
{
    ChooseStepController *editor = openFirstMap(window, areaName);
    if (!editor)
        return nullptr;
    // A copy, so the stages being looped over stay put while the editor opens and events run, even
    // if the controller takes in a new map.
    const TechmapModel map = *editor->techmap.value();
    for (const StageModel &stage : *map.stages) {
        for (const QString &key : StageLimitForm::editableKeys()) {
            const std::optional<StageMinMax> limit = stage.limits.value(key);
            if (!StageLimitForm::isDecimalKey(key) || !limit || !limit->min || !limit->max)
                continue;
            // The first match settles it: the method returns from inside the loop whether or not
            // the form appears, and does not go on to the next stage.
            ItemEditorSheets::openStageEditor(stage, map, false);
            ChangeStepForm *form = nullptr;
            waitUntil([&] { return (form = shown<ChangeStepForm>(window)) != nullptr; }, slow);
            limitKey = key;
            if (stageId)
                *stageId = stage.id;
            return form;
        }
    }
    return nullptr;
}

// Looks for an empty, editable cell of the given kind, row by row and then day by day. One that
// can be clicked as the table stands is preferred; otherwise the first one out of sight is brought
// into view. The point returned is where the cell lies at that moment, so scrolling afterwards
// makes it stale.
std::optional<MonitoringCellSpot> FarmWay::firstEmptyMonitoringCell(QWidget &window, const QString &areaName,
                                                                    MonitoringCellKind kind)
{
    // The area's table already in view is taken as it is: opening the page again loads the
    // table anew, and that reply can come after the cell was reached and replace the grid.
    MonitoringGrid *grid = shown<MonitoringGrid>(window);
    // The grid in view has to belong to the area asked for: a table of another area would
    // otherwise be taken for it.
    const bool inView = grid && registry().isCreated<InnerGrowingAreaPageController>()
        && registry().find<InnerGrowingAreaPageController>()->growingAreaId == areaId(areaName);
    MonitoringTableController *monitoring = inView ? registry().find<MonitoringTableController>()
                                                   : openMonitoringTab(window, areaName);
    if (!monitoring)
        return std::nullopt;
    // Asked for again, because opening the tab brings a new grid and the pointer from above may be
    // null or belong to the old one.
    if (!waitUntil([&] { return (grid = shown<MonitoringGrid>(window)) != nullptr; }, slow))
        return std::nullopt;
    const QList<monitoring_geometry::BodyEntry> &entries = grid->entries();
    const QList<QDate> days = monitoring->days.value();
    // Measures the cell when called, not when the cell was found. For one out of sight that has to
    // be after the scrolling, or the point would be where it used to be.
    const auto spotOf = [&](const MonitoringGrid::Cell &cell) {
        const MonitoringRow row = monitoring->rows.value().value(entries[cell.entry].rowIndex);
        return MonitoringCellSpot{grid, row.key, days[cell.day], grid->cellRect(cell).center().toPoint()};
    };
    std::optional<MonitoringGrid::Cell> outOfSight;
    for (int i = 0; i < entries.size(); ++i) {
        // A place among the grid's entries is not a row number: the entry's rowIndex leads to the
        // row.
        const MonitoringRow row = monitoring->rows.value().value(entries[i].rowIndex);
        if (!row.indicator || row.indicator->kind != kind || row.indicator->isAutomatic)
            continue;
        for (int day = 0; day < days.size(); ++day) {
            const MonitoringGrid::Cell cell{i, day};
            if (monitoring->getValue(row.key, days[day]) || !grid->isEditable(cell))
                continue;
            // In view means a click on its centre reaches it: a day scrolled under the frozen
            // title column lies in the grid's visible region too, but the click lands on a title.
            const QPoint centre = grid->cellRect(cell).center().toPoint();
            if (grid->visibleRegion().contains(centre) && grid->cellAt(centre) == cell)
                return spotOf(cell);
            // Just the first one is remembered, and the search goes on, since a later cell may be
            // in view and need no scrolling.
            if (!outOfSight)
                outOfSight = cell;
        }
    }
    if (!outOfSight || !grid->focusCell(*outOfSight))
        return std::nullopt;
    widget_helpers::settle();
    // The focus served to bring the cell into view; the editor it opened gives it up again before
    // the spot is measured.
    if (QWidget *editor = grid->editor())
        editor->clearFocus();
    widget_helpers::settle();
    return spotOf(*outOfSight);
}

JournalPageController *FarmWay::openJournal(const QString &areaName)
{
    if (!openInnerPage(areaName, InnerPageController::journal))
        return nullptr;
    JournalPageController *journal = nullptr;
    // The controller is asked for at each try, as it may not be registered yet. An area without
    // tasks ends in a timeout and null.
    if (!waitUntil([&] {
            journal = JournalPageController::registeredOrNull();
            return journal && !journal->isTasksLoading.value() && !journal->tasks.value().isEmpty();
        }, slow))
        return nullptr;
    return journal;
}

// Opens the first task whose description begins with textStart, through the controller and not by
// a click. The local copy of the tasks keeps the found one valid while the journal may reload.
// After a timeout the page last seen comes back, even if its text is not yet the task's.
TaskDetailPageLarge *FarmWay::openTaskDetail(QWidget &window, const QString &areaName, const QString &textStart)
{
    JournalPageController *journal = openJournal(areaName);
    if (!journal)
        return nullptr;
    const QList<Task> tasks = journal->tasks.value();
    const auto task = std::find_if(tasks.cbegin(), tasks.cend(), [&](const Task &t) { return t.description.startsWith(textStart); });
    if (task == tasks.cend())
        return nullptr;
    journal->toDetailsPage(*task);
    TaskDetailPageLarge *page = nullptr;
    waitUntil([&] { return (page = shown<TaskDetailPageLarge>(window)) && page->descriptionField()->toPlainText() == task->description; }, slow);
    return page;
}

AddTaskPageContent *FarmWay::openFirstTaskTemplate(QWidget &window, const QString &areaName)
{
    ChooseStepController *editor = openFirstMap(window, areaName);
    if (!editor)
        return nullptr;
    for (const StageModel &stage : *editor->techmap.value()->stages) {
        const QList<TaskTemplateModel> templates = editor->tasksForStage(stage.id);
        // Stages without templates are passed over; the first template of the first stage that has
        // one is opened, and null means that no stage had any.
        if (templates.isEmpty())
            continue;
        editor->toDetailsPage(stage, templates.first());
        AddTaskPageContent *page = nullptr;
        waitUntil([&] {
            page = shown<AddTaskPageContent>(window);
            QTextEdit *description = page ? taskFormDescription(*page) : nullptr;
            // The form can show before it is filled, so the wait ends when its description is the
            // template's.
            return description && description->toPlainText() == templates.first().description;
        }, slow);
        return page;
    }
    return nullptr;
}

// Reads the three kinds of Qt text editor alike. Another widget gives an empty text, and so does
// null, because qobject_cast passes null through.
QString editorText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(field))
        return text->toPlainText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    return {};
}

QTextEdit *taskFormDescription(AddTaskPageContent &page)
{
    // The named widget is the frame around the editor, so the QTextEdit is looked for inside it.
    // Null when either of them is missing.
    auto *field = page.findChild<QWidget *>(QStringLiteral("descriptionField"));
    return field ? field->findChild<QTextEdit *>() : nullptr;
}

MonitoringTableController *FarmWay::openMonitoringTab(QWidget &, const QString &areaName)
{
    if (!openInnerPage(areaName, MonitoringTableController::monitoringTabIndex))
        return nullptr;
    if (!waitUntil([] { return registry().isCreated<MonitoringTableController>(); }, slow))
        return nullptr;
    auto *monitoring = registry().find<MonitoringTableController>();
    // Not loading is not enough: a load that ended in another state than ready gives null after
    // the timeout.
    if (!waitUntil([monitoring] { return !monitoring->isLoading.value() && monitoring->uiState.value() == MonitoringUiState::ready; }, slow))
        return nullptr;
    return monitoring;
}

QLineEdit *FarmWay::monitoringKeyDateField(QWidget &window, const QString &areaName, const QString &key)
{
    if (!openMonitoringTab(window, areaName))
        return nullptr;
    QLineEdit *field = nullptr;
    waitUntil(
        [&] {
            // The key is the date field's object name. The same name may be on a hidden field too,
            // so the first visible one is taken.
            for (auto *date : window.findChildren<MonitoringDateTextField *>(key))
                if (date->isVisible())
                    return (field = date) != nullptr;
            return false;
        },
        slow);
    return field;
}

HouseholdRegistryTablePageController *FarmWay::openRegistryTable(QWidget &, const QString &areaName)
{
    if (!openInnerPage(areaName, InnerPageController::registry))
        return nullptr;
    if (!waitUntil([] { return registry().isCreated<HouseholdRegistryTablePageController>(); }, slow))
        return nullptr;
    auto *table = registry().find<HouseholdRegistryTablePageController>();
    // Both are asked for, since a page that has stopped loading may still have no registry to
    // show.
    if (!waitUntil([table] { return !table->isPageLoading.value() && table->registry.value(); }, slow))
        return nullptr;
    return table;
}

// Works from the registry table that is already open, for example after openRegistryTable(): it
// does not go there itself and gives null when the registry's controller has not been created.
QLineEdit *FarmWay::registrySettingsNameField(QWidget &window)
{
    if (!registry().isCreated<HouseholdRegistryPageController>())
        return nullptr;
    registry().find<HouseholdRegistryPageController>()->openSettingsFromTable();
    InputField *name = nullptr;
    waitUntil(
        [&] {
            auto *settings = shown<HouseholdRegistrySettingsPage>(window);
            // Set anew at each try, so a field from an earlier try is not kept once the settings
            // page is gone.
            name = settings && settings->groupingInputs() ? settings->groupingInputs()->findChild<InputField *>() : nullptr;
            return name && name->isVisible();
        },
        slow);
    return name ? name->editor() : nullptr;
}

QLineEdit *FarmWay::newGrowingAreaNameField(QWidget &window)
{
    backToMainMenu();
    if (QTest::currentTestFailed())
        return nullptr;
    // Launched and not waited for; the name page coming into view is the sign that it got going.
    launch(menu().addGrowingArea(), QStringLiteral("add a growing area"));
    WarmhouseNamePage *page = nullptr;
    if (!waitUntil([&] { return (page = shown<WarmhouseNamePage>(window)) != nullptr; }, slow))
        return nullptr;
    return page->findChild<QLineEdit *>();
}

// Carries on from newGrowingAreaNameField() once a name has been typed: with the name page gone or
// its Next button inactive it gives null at once. It ends on the day and night page and hands back
// the save button unclicked, so the final step is left to the caller.
KitButton *FarmWay::walkNewGrowingAreaToDayNight(QWidget &window, const QString &coordinates)
{
    const auto clickOn = [](QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); };
    WarmhouseNamePage *name = shown<WarmhouseNamePage>(window);
    if (!name || !name->nextButton()->isActive())
        return nullptr;
    clickOn(name->nextButton());
    WarmhouseLocationLargeLayout *location = nullptr;
    if (!waitUntil([&] { return (location = shown<WarmhouseLocationLargeLayout>(window)) != nullptr; }, slow))
        return nullptr;
    QLineEdit *field = location->form()->field->input()->editor();
    clickOn(field);
    // Selects what the field holds, so the typed coordinates replace it instead of being added to
    // it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, coordinates);
    clickOn(location->form()->next);
    DayNightBody *dayNight = nullptr;
    if (!waitUntil([&] { return (dayNight = shown<DayNightBody>(window)) && dayNight->saveButton(); }, slow))
        return nullptr;
    // A new area has no interval yet: Next waits for a choice.
    // On its mark: a radio button takes a click on its mark and label only.
    QRadioButton *sunriseSunset = dayNight->sunriseSunsetChoice();
    QTest::mouseClick(sunriseSunset, Qt::LeftButton, {}, QPoint(8, sunriseSunset->height() / 2));
    return waitUntil([dayNight] { return dayNight->saveButton()->isActive(); }, slow) ? dayNight->saveButton() : nullptr;
}

RecipeBlock *FarmWay::openFirstRecipe(QWidget &window, const QString &areaName)
{
    if (!openFirstMap(window, areaName))
        return nullptr;
    // Recipes are looked for in the wide layout alone, so a narrow window gives null here.
    ChooseStepLargeLayout *layout = shown<ChooseStepLargeLayout>(window);
    if (!layout)
        return nullptr;
    layout->setActiveTab(int(TechmapTabType::recipes));
    RecipeBlock *first = nullptr;
    waitUntil([&] {
        for (StageRecipeCard *card : layout->findChildren<StageRecipeCard *>())
            if (card->isVisible())
                for (RecipeBlock *block : card->blocks())
                    if (block->isVisible() && block->ecField()->isVisible())
                        return (first = block) != nullptr;
        return false;
    }, slow);
    return first;
}

// Needs the inner page open already. True means that the switch has begun, not that the new area's
// data is in, so a caller that reads the data has to wait for it.
bool FarmWay::switchArea(QWidget &window, const QString &areaName)
{
    auto *inner = registry().find<InnerGrowingAreaPageController>();
    const QList<SimpleGrowingAreaModel> areas = inner->getListOfGrowingAreas();
    // By the main menu's id for the name, as the other steps find an area: a row before may
    // have renamed it (typed onto its name).
    const QString id = areaId(areaName);
    const auto target = std::find_if(areas.cbegin(), areas.cend(),
                                     [&](const SimpleGrowingAreaModel &area) { return !id.isEmpty() && area.id == id; });
    // A wide title bar has the picker, the registry tab one of its own; a narrow page has the
    // switcher button, which opens a list of the areas over the page.
    QWidget *picker = nullptr;
    // Tried in turn until one is visible. Which one it was decides below how the list is read.
    const auto shownPicker = [&] {
        picker = shown<GrowingAreaPicker>(window);
        if (!picker)
            picker = shown<RegistryGrowingAreaPicker>(window);
        if (!picker)
            picker = shown<GrowingAreaSwitcherButton>(window);
        return picker != nullptr;
    };
    if (target == areas.cend() || !waitUntil(shownPicker, slow))
        return false;
    const bool narrow = qobject_cast<GrowingAreaSwitcherButton *>(picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
    QWidget *row = nullptr;
    if (narrow) {
        WarmhouseList *list = nullptr;
        // The tap goes to the row's card, which takes it.
        const auto listed = [&] {
            list = shown<WarmhouseList>(window);
            QWidget *each = list ? list->row(target->id) : nullptr;
            row = each ? each->findChild<TapCard *>() : nullptr;
            return row != nullptr;
        };
        if (!waitUntil(listed, slow))
            return false;
    } else {
        // The menu lists the areas in the main menu's order, top to bottom.
        QList<DropdownRow *> rows;
        // Waits for as many visible rows as there are areas, so the menu is complete before a row
        // is picked by its place. Rows of another open dropdown would be counted as well.
        const auto listed = [&] {
            rows.clear();
            for (DropdownRow *each : window.findChildren<DropdownRow *>())
                if (each->isVisible())
                    rows.append(each);
            return rows.size() == areas.size();
        };
        if (!waitUntil(listed, slow))
            return false;
        // Sorted by height in the window because findChildren() goes by the widget tree. After
        // that the third area of the list is rows.at(2).
        std::sort(rows.begin(), rows.end(), [&window](const DropdownRow *a, const DropdownRow *b) {
            return a->mapTo(&window, QPoint()).y() < b->mapTo(&window, QPoint()).y();
        });
        row = rows.at(target - areas.cbegin());
    }
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // Either sign will do: the loading flag may rise and fall between two looks, and then the
    // current area's id tells that the switch took place.
    return waitUntil([inner, id = target->id] { return inner->isPageLoading.value() || inner->currentGrowingAreaIdOrEmpty() == id; }, slow);
}

CompanyCommandPageController *FarmWay::openStaffPage()
{
    backToMainMenu();
    if (QTest::currentTestFailed())
        return nullptr;
    menu().openCompanyCommandSettings();
    CompanyCommandPageController *staff = nullptr;
    if (!waitUntil([&] {
            // Set back to null until the controller has been created, so the checks that follow do
            // not run on a controller that is not there. A company whose roles are empty leads to
            // a timeout and null.
            staff = registry().isCreated<CompanyCommandPageController>() ? registry().find<CompanyCommandPageController>() : nullptr;
            return staff && !staff->isLoading.value() && staff->company.value() && !staff->company.value()->roles.isEmpty();
        }, slow))
        return nullptr;
    return staff;
}

} // namespace demo_harness
