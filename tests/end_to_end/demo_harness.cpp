#include "demo_harness.h"

#include "widget_helpers.h"

#include "common/data/api_client.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/text/clamped_text.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "inner_page/inner_page_controller.h"
#include "platform/overlay/overlay_entry.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "login/application/email_validator.h"
#include "login/application/login_page_controller.h"
#include "main.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "registration/application/code_validator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace demo_harness {

ControllerRegistry &registry()
{
    return ControllerRegistry::instance();
}

QString route()
{
    Navigator *navigator = Navigator::instance();
    return navigator ? navigator->currentRoute() : QString();
}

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

bool showsText(QWidget &root, const QString &text)
{
    const auto labels = root.findChildren<QLabel *>();
    const auto clamped = root.findChildren<ClampedText *>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QLabel *label) { return label->isVisibleTo(&root) && label->text().contains(text); })
        || std::any_of(clamped.begin(), clamped.end(),
                       [&](const ClampedText *label) { return label->isVisibleTo(&root) && label->text().contains(text); });
}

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
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&_process, &QProcess::readyReadStandardOutput, this, [this] {
        static const QRegularExpression codeLine(QStringLiteral(R"(^One-time code for (\S+) \(([^)]*)\): (\d{4})$)"));
        while (_process.canReadLine()) {
            const auto match = codeLine.match(QString::fromUtf8(_process.readLine()).trimmed());
            if (!match.hasMatch())
                continue;
            _codes[match.captured(1)] = match.captured(3);
            emit codePrinted(match.captured(1), match.captured(3));
        }
    });
}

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

bool DemoBackendProcess::start(const QStringList &extraArguments)
{
    QDir(_root).mkpath(QStringLiteral("."));
    _process.start(QStringLiteral(ZELVANE_DEMO_BACKEND),
                   QStringList{"--data-dir", path("backend"), "--url-file", path("url"), "--log-file", requestLogPath()}
                       + extraArguments);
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

QString DemoBackendProcess::caPath() const
{
    return path("backend/tls/ca.pem");
}

QString DemoBackendProcess::requestLogPath() const
{
    return path("requests.log");
}

QString DemoBackendProcess::codeFor(const QString &email) const
{
    const auto found = _codes.find(email);
    return found == _codes.end() ? QString() : found->second;
}

bool DemoBackendProcess::holds(const QString &text) const
{
    const QString connection = QUuid::createUuid().toString();
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path("backend/demo.sqlite"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT 1 FROM records WHERE instr(body, ?) > 0 LIMIT 1"));
            query.addBindValue(text);
            found = query.exec() && query.next();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

QProcessEnvironment DemoBackendProcess::applicationEnvironment(const QString &home) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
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
        (void)QTest::qWaitFor([] { return !ApiClient::instance().isRefreshing(); }, 15000);
        QTest::qWait(1500);
    }
    widget_helpers::settle();
    window.close();
    widget_helpers::settle();
}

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
    emailPage->emailController.setText(email);
    emailPage->onEmailChanged(email);
    emailPage->sendCodeToEmail();
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/codePage"), slow);
    QTRY_VERIFY_WITH_TIMEOUT(!backend.codeFor(email).isEmpty(), slow);
    auto *codePage = registry().find<CodeValidator>();
    codePage->codeController.setText(backend.codeFor(email));
    codePage->onCodeChanged(codePage->codeController.text());
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);

    auto *menu = registry().find<MainMenuController>();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isUserLoaded.value() && !menu->companyRoles.value().isEmpty(), slow);
    const QList<MeRoleEntry> roles = menu->companyRoles.value();
    const auto farm = std::find_if(roles.begin(), roles.end(), [](const MeRoleEntry &role) {
        return role.companyBase && role.companyBase->name == u"Green Valley Farm";
    });
    QVERIFY(farm != roles.end());
    auto picking = menu->saveSelectedCompany(*farm);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->growingAreas.value().isEmpty(), slow);
}

// --- the way to the farm's screens ---------------------------------------------------------

MainMenuController &FarmWay::menu()
{
    return *registry().find<MainMenuController>();
}

void FarmWay::backToMainMenu()
{
    const auto onMainMenu = [] { return route() == QStringLiteral("/mainMenuPage") || route() == QStringLiteral("/"); };
    for (int step = 0; step < 6 && !onMainMenu(); ++step) {
        if (route() == QStringLiteral("/innerPage") && registry().isRegistered<InnerPageController>())
            registry().find<InnerPageController>()->back();
        else
            Navigator::instance()->back();
        widget_helpers::settle();
    }
    QTRY_VERIFY_WITH_TIMEOUT(onMainMenu(), slow);
}

QString FarmWay::areaId(const QString &name)
{
    for (const SimpleGrowingAreaModel &area : menu().growingAreas.value())
        if (area.name == name)
            return area.id;
    return {};
}

InnerGrowingAreaPageController *FarmWay::openInnerPage(const QString &name, int tab)
{
    backToMainMenu();
    const QString id = areaId(name);
    if (id.isEmpty())
        return nullptr;
    _opening.emplace(menu().goToInnerGrowingAreaPage(id));
    if (!waitUntil([] { return route() == QStringLiteral("/innerPage") && registry().isCreated<InnerGrowingAreaPageController>(); }, slow))
        return nullptr;
    auto *inner = registry().find<InnerGrowingAreaPageController>();
    if (!waitUntil([inner] { return !inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(); }, slow))
        return nullptr;
    registry().find<InnerPageController>()->onTabClick(tab);
    widget_helpers::settle();
    return inner;
}

QLineEdit *FarmWay::registryCellEditor(QWidget &window, const QString &areaName, const QString &columnKey)
{
    if (!openInnerPage(areaName, InnerPageController::registry))
        return nullptr;
    if (!waitUntil([] { return registry().isCreated<HouseholdRegistryTablePageController>(); }, slow))
        return nullptr;
    auto *table = registry().find<HouseholdRegistryTablePageController>();
    if (!waitUntil([table] { return !table->isPageLoading.value() && table->registry.value(); }, slow))
        return nullptr;
    HouseholdRegistryGrid *grid = nullptr;
    if (!waitUntil([&] { return (grid = shown<HouseholdRegistryGrid>(window)) != nullptr; }, slow))
        return nullptr;
    if (OverlayEntry *guide = grid->cultureGuide())
        guide->close();
    const QList<TableColumnInfo> columns = table->columns.value();
    const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                     [&](const TableColumnInfo &each) { return each.key == columnKey; });
    if (column == columns.cend() || !grid->table()->focusCell(0, int(column - columns.cbegin())))
        return nullptr;
    return grid->table()->editor();
}

} // namespace demo_harness
