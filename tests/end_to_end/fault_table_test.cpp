// Every kind of save a grower makes, against a demo backend that fails it on purpose: for each
// save (a row) and each fault (a run), the first save meets the fault; the screen must show the
// save's failure state, keep the edit, change nothing else, never send a refusal again on its
// own and open the no-access pop-up at most once, and only for a save whose requests show it;
// the next save (the screen's retry, the next edit) must send the edit whole, and once the
// application has ended the backend must hold it.
//
// The parent starts the backend with its fault orders enabled and runs the application once per
// fault kind, each time in a process of its own (this executable again, with ZELVANE_FAULT_RUN
// naming the fault), so every row of a run shares one start and every run is a restart. The
// table runs twice: with tokens that outlive the runs, and with tokens that expire before each
// save, which must then wait for the one refresh and go through.
//
// Its second axis is the editor's own life (fault_table.h, `Lifecycle`): with the backend
// holding the save's replies, the editor closed before its save went, a text typed again while
// its save is held and the editor closed, another reply of the record while its field is being
// typed. Those run in two more starts of their own (ZELVANE_LIFE_RUN names the half of the
// rows), on a backend of their own.

#include "demo_harness.h"
#include "fault_table.h"
#include "widget_helpers.h"

#include "common/pop_ups/one_button_dialogs.h"
#include "common/response_dialogs/result_box.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "company_form/company_settings/company_form_controller.h"
#include "company_form/company_settings/company_form_page.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/http/http_request.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "user_profile/user_form/presentation/user_data_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>

using namespace demo_harness;
using namespace fault_table;

namespace {

const char *faultVariable = "ZELVANE_FAULT_RUN";
const char *rootVariable = "ZELVANE_FAULT_ROOT";
const char *lifetimeVariable = "ZELVANE_FAULT_TOKEN_LIFETIME";
const char *lifeVariable = "ZELVANE_LIFE_RUN";
const QString email = QStringLiteral("grower@farm.test");
const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");

// The app's time-out in the slow run, and the backend's delay past it.
constexpr int slowRunTimeoutMs = 6000;
constexpr int slowReplyMs = 8000;
// The access tokens' lifetime of the second way through the table.
constexpr int expiringTokenSeconds = 4;
// How long a refused save is watched for a repeat the user did not ask for.
constexpr int refusalWatchMs = 2500;

const QList<FaultKind> &faultKinds()
{
    static const QList<FaultKind> kinds{
        {QStringLiteral("400"), QStringLiteral("status"), 400},
        {QStringLiteral("403"), QStringLiteral("status"), 403},
        {QStringLiteral("409"), QStringLiteral("status"), 409},
        {QStringLiteral("500"), QStringLiteral("status"), 500},
        {QStringLiteral("503"), QStringLiteral("status"), 503},
        {QStringLiteral("drop"), QStringLiteral("drop")},
        {QStringLiteral("slow"), QStringLiteral("delay"), 0, slowReplyMs},
    };
    return kinds;
}

// The fault of the editor-life runs: every reply of the row's save held a while.
const FaultKind &heldReply()
{
    static const FaultKind kind{QStringLiteral("held"), QStringLiteral("delay"), 0, heldReplyMs};
    return kind;
}

int faultIndex(const QString &name)
{
    const QList<FaultKind> &kinds = faultKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name)
            return int(i);
    return -1;
}

// Which value a run saves: one per fault and per way of running the table.
int valueIndex(const QString &fault, bool tokenExpires)
{
    return faultIndex(fault) + (tokenExpires ? int(faultKinds().size()) : 0);
}

// Which text a case of the editor-life axis types: the first, or (a text typed again) the
// second. Past the fault runs' values, one of its own per case.
int lifeValueIndex(LifeCase life, int text)
{
    return 20 + 2 * int(life) + text;
}

QString lifeCaseName(LifeCase life)
{
    switch (life) {
    case LifeCase::closedAtOnce:
        return QStringLiteral("closed at once");
    case LifeCase::typedAgainInFlight:
        return QStringLiteral("typed again in flight");
    case LifeCase::otherReplyWhileTyping:
        return QStringLiteral("other reply while typing");
    }
    return {};
}

// The cases the application still fails, each with its fault in a few words: they are skipped
// with that reason (so a run lists them) until the fault is mended, and then they go.
const QMap<QString, QString> &openLifeFaults()
{
    static const QMap<QString, QString> open{};
    return open;
}

// The texts a person reads under the root (labels, clamped texts, fields), leaving out the
// widgets the row expects to change: the edited field and the save state.
QStringList textsOnScreen(QWidget &root, const QList<QPointer<QWidget>> &leftOut, const QString &leftOutName)
{
    // A left-out widget drawn anew since (a card that builds its fields again) is left out by
    // its name.
    const auto isLeftOut = [&](const QWidget *widget) {
        return (!leftOutName.isEmpty() && widget->objectName() == leftOutName)
            || std::any_of(leftOut.begin(), leftOut.end(),
                           [widget](const QPointer<QWidget> &out) { return out && (out == widget || out->isAncestorOf(widget)); });
    };
    QStringList texts;
    for (QWidget *widget : root.findChildren<QWidget *>()) {
        if (!widget->isVisible() || isLeftOut(widget))
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        else if (auto *clamped = qobject_cast<ClampedText *>(widget))
            texts.append(clamped->text());
        else if (auto *line = qobject_cast<QLineEdit *>(widget))
            texts.append(line->text());

    }
    texts.sort();
    return texts;
}

// What one sorted list of texts holds more than the other, each text as often as it is more:
// the whole lists are too long for a failure's message.
QString differenceOf(const QStringList &before, const QStringList &after)
{
    QStringList gone;
    QStringList come;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before.at(i) < after.at(j)))
            gone.append(before.at(i++));
        else if (i == before.size() || after.at(j) < before.at(i))
            come.append(after.at(j++));
        else {
            ++i;
            ++j;
        }
    }
    const auto quoted = [](const QStringList &texts) {
        QStringList shown;
        for (const QString &text : texts)
            shown.append(u'"' + text + u'"');
        return shown.join(u", ");
    };
    return QStringLiteral("gone from the screen: [%1]; new on it: [%2]").arg(quoted(gone), quoted(come));
}

// Counts the widgets of a kind that show, each once however often it is shown.
template<typename T>
class ShownCounter : public QObject {
public:
    explicit ShownCounter(std::function<bool(T *)> counts = {})
        : _counts(std::move(counts))
    {
        qApp->installEventFilter(this);
    }
    ~ShownCounter() override { qApp->removeEventFilter(this); }

    int count() const { return int(_seen.size()); }
    void reset() { _seen.clear(); }
    const QList<QPointer<T>> &seen() const { return _seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *widget = qobject_cast<T *>(watched); widget && !_seen.contains(widget) && (!_counts || _counts(widget)))
                _seen.append(widget);
        return false;
    }

private:
    std::function<bool(T *)> _counts;
    QList<QPointer<T>> _seen;
};

// Closes every open no-access pop-up through its button, as a person does.
void closeNoAccessPopUps(const ShownCounter<NoAccessForThisRole> &popUps)
{
    for (const QPointer<NoAccessForThisRole> &dialog : popUps.seen())
        if (dialog && dialog->isVisible() && dialog->button())
            QTest::mouseClick(dialog->button(), Qt::LeftButton, {}, dialog->button()->rect().center());
    widget_helpers::settle();
}

// Whatever the row opened over the page is closed (the dialog through its header's close).
void leave(Screen &screen)
{
    if (screen.saveState)
        click(screen.saveState->closeButton());
    widget_helpers::settle();
}

// The failure overlays shown in this run (the rows that have no failure state of their own
// show it).
ShownCounter<ResultBox> *failureOverlays = nullptr;

} // namespace

namespace fault_table {

QString fieldText(const QWidget *field)
{
    return editorText(field);
}

QString shownValue(const Screen &screen)
{
    return screen.shows ? screen.shows() : fieldText(screen.field);
}

void click(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void typeInto(RunningApp &app, QWidget &field, const QString &text)
{
    app.window.activateWindow();
    (void)QTest::qWaitForWindowActive(&app.window);
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
}

void editAgain(RunningApp &app, QWidget &field, const QString &value)
{
    app.window.activateWindow();
    (void)QTest::qWaitForWindowActive(&app.window);
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, value.right(1));
}

bool showsNotSaved(const Screen &screen)
{
    return screen.saveState && screen.saveState->saveText() == translate(QStringLiteral("not_saved"))
        && screen.saveState->retryButton() && screen.saveState->retryButton()->isVisible();
}

bool showsFailureOverlay(const Screen &screen)
{
    return failureOverlaysShown() > 0 && screen.scope && screen.scope->isVisible();
}

bool showsOwnFailure(const Screen &screen)
{
    return screen.failed && screen.fault && screen.failed(*screen.fault);
}

int failureOverlaysShown()
{
    return failureOverlays ? failureOverlays->count() : 0;
}

Screen creationEditorScreen(QWidget *editor, QWidget *field, QWidget *saveButton, std::function<QString()> listed)
{
    Screen screen{editor, field, nullptr, saveButton};
    screen.shows = [field = screen.field, listed = std::move(listed)]() -> QString { return field ? fieldText(field) : listed(); };
    screen.failed = [page = screen.scope](const FaultKind &fault) {
        if (fault.delayMs > 0)
            return !page && failureOverlaysShown() == 0;
        return failureOverlaysShown() > 0 && page && page->isVisible();
    };
    return screen;
}

void closeThroughHeader(Session &, Screen &screen)
{
    leave(screen);
}

void closeToMainMenu(Session &session, Screen &)
{
    session.backToMainMenu();
}

std::function<bool()> replyCame(const DemoBackendProcess &backend, const QByteArray &method, const QString &path, int afterMs)
{
    auto seen = std::make_shared<QElapsedTimer>();
    return [&backend, method, path, afterMs, seen, before = backend.requestsLogged(method, path)] {
        if (!seen->isValid() && backend.requestsLogged(method, path) > before)
            seen->start();
        return seen->isValid() && seen->elapsed() >= afterMs;
    };
}

std::function<bool()> awaited(QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    launch([](QCoro::Task<> inner, std::shared_ptr<bool> ended) -> QCoro::Task<> {
        co_await std::move(inner);
        *ended = true;
    }(std::move(task), done),
           QStringLiteral("another reply of the record"));
    return [done] { return *done; };
}

} // namespace fault_table

namespace {

bool isSaving(const Screen &screen)
{
    return screen.saveState && screen.saveState->saveText() == translate(QStringLiteral("saving_changes"));
}

// A screen of the wide growing-area settings dialog with its save header, and the field on it
// the pick finds.
Screen settingsDialogScreen(Session &session, const QString &areaPrefix, SettingsScreen which,
                            const std::function<bool(QLineEdit *)> &pick)
{
    auto *inner = session.openInnerPage(areaPrefix, InnerPageController::indicators);
    if (!inner)
        return {};
    inner->openSettings();
    GrowingAreaSettingsDialog *dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shown<GrowingAreaSettingsDialog>(session.app.window)) != nullptr; }, slow))
        return {};
    // The menu's entry of the screen, as a click on it does.
    dialog->controller()->activeScreen = which;
    Screen screen{dialog, nullptr, nullptr, nullptr};
    waitUntil(
        [&] {
            for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                if (line->isVisible() && pick(line))
                    screen.field = line;
            screen.saveState = shown<AdditionalAppBarWithLoading>(*dialog);
            return screen.field && screen.saveState;
        },
        slow);
    return screen;
}

const QString herbGrowBox = QStringLiteral("Herb Grow Box");
const QString rooftop = QStringLiteral("Rooftop City Farm");
const QString greenValleyFarm = QStringLiteral("Green Valley Farm");
const QString newTaskText = QStringLiteral("Tie up the tomatoes");

QList<SaveRow> saveRows()
{
    QList<SaveRow> rows{
        {QStringLiteral("growing-area name, settings dialog"), "PUT", QStringLiteral("/farm/api/v1/growing-areas/{}"), false,
         [](Session &session) {
             return settingsDialogScreen(session, herbGrowBox, SettingsScreen::objectName,
                                         [](QLineEdit *line) { return line->text().startsWith(herbGrowBox); });
         },
         [](int run) { return herbGrowBox + QStringLiteral(" %1").arg(run + 11); },
         [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(value); }},
        // The location screen's coordinates; its map asks for tiles, which the run refuses.
        {QStringLiteral("growing-area location, settings dialog"), "PUT", QStringLiteral("/farm/api/v1/growing-areas/{}"), false,
         [](Session &session) {
             return settingsDialogScreen(session, northGreenhouse, SettingsScreen::objectLocation,
                                         [](QLineEdit *line) { return line->text().startsWith(QStringLiteral("48.2082")); });
         },
         [](int run) { return QStringLiteral("48.2082%1, 16.373800").arg(run + 11); },
         [](const DemoBackendProcess &backend, const QString &value) {
             return backend.holdsTogether({northGreenhouse, value.section(QLatin1Char(','), 0, 0)});
         }},
        {QStringLiteral("day/night start, settings dialog"), "PUT", QStringLiteral("/farm/api/v1/growing-areas/{}"), false,
         [](Session &session) {
             // The flexible interval's start, a fixed time.
             return settingsDialogScreen(session, rooftop, SettingsScreen::objectDaytime,
                                         [](QLineEdit *line) { return line->text().startsWith(QStringLiteral("07:")); });
         },
         [](int run) { return QStringLiteral("07:%1").arg(run + 11); },
         [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTogether({rooftop, value}); }},
        // On a narrow window the user data page saves with its button (a wide one saves when it is left).
        {QStringLiteral("profile name, narrow"), "PUT", QStringLiteral("/auth/api/v1/me"), false,
         [](Session &session) -> Screen {
             session.backToMainMenu();
             if (QTest::currentTestFailed())
                 return {};
             Navigator::instance()->toNamed(RouteName::userDataPage);
             UserDataPage *page = nullptr;
             if (!waitUntil([&] { return (page = shown<UserDataPage>(session.app.window)) != nullptr; }, slow))
                 return {};
             Screen screen{page, nullptr, nullptr, nullptr};
             waitUntil(
                 [&] {
                     for (QLineEdit *line : page->findChildren<QLineEdit *>())
                         if (line->isVisible() && line->text().startsWith(QStringLiteral("Alex")))
                             screen.field = line;
                     screen.saveButton = shown<DonePurpleButton>(*page);
                     return screen.field && screen.saveButton;
                 },
                 slow);
             return screen;
         },
         [](int run) { return QStringLiteral("Alex Morgan %1").arg(run + 11); },
         [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(value); }, true,
         showsFailureOverlay, narrowWindow},
        {QStringLiteral("company name, narrow"), "PUT", QStringLiteral("/auth/api/v1/companies/{}"), false,
         [](Session &session) -> Screen {
             session.backToMainMenu();
             if (QTest::currentTestFailed())
                 return {};
             session.menu().openCompanySettings();
             CompanyFormPage *page = nullptr;
             if (!waitUntil([&] { return (page = shown<CompanyFormPage>(session.app.window)) != nullptr; }, slow))
                 return {};
             QLineEdit *name = page->form()->nameField()->editor();
             if (!waitUntil([name] { return name->text().startsWith(greenValleyFarm); }, slow))
                 return {};
             return Screen{page, name, nullptr, page->form()->saveButton()};
         },
         [](int run) { return greenValleyFarm + QStringLiteral(" %1").arg(run + 11); },
         [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(value); }, true,
         showsFailureOverlay, narrowWindow},
        // A new task from the journal's editor (a side sheet on the wide window); a saved task
        // closes it, and the journal then shows its text. A reply held past the time-out comes
        // for a task the backend made: the editor finds it and closes as after a reply in time.
        {QStringLiteral("task created, journal"), "POST", QStringLiteral("/farm/api/v1/tasks"), false,
         [](Session &session) -> Screen {
             if (!session.openInnerPage(northGreenhouse, InnerPageController::journal))
                 return {};
             JournalPageController *journal = nullptr;
             if (!waitUntil([&] { return (journal = registry().find<JournalPageController>()) && !journal->isTasksLoading.value(); }, slow))
                 return {};
             launch(journal->toAddTaskPage(), QStringLiteral("open the task editor"));
             AddTaskPageContent *page = nullptr;
             QWidget *description = nullptr;
             if (!waitUntil([&] {
                     page = shown<AddTaskPageContent>(session.app.window);
                     description = page ? page->findChild<QWidget *>(QStringLiteral("descriptionField")) : nullptr;
                     return description && page->saveButton() && page->saveButton()->isVisible();
                 }, slow))
                 return {};
             return creationEditorScreen(page, description->findChild<QTextEdit *>(), page->saveButton(),
                                         [journal = QPointer(journal)] {
                                             QString listed;
                                             for (const Task &task : journal ? journal->tasks.value() : QList<Task>())
                                                 if (task.description.startsWith(newTaskText))
                                                     listed = task.description;
                                             return listed;
                                         });
         },
         [](int run) { return newTaskText + QStringLiteral(" %1").arg(run + 11); },
         // Made once: a creation sent again after its failure makes no second task.
         [](const DemoBackendProcess &backend, const QString &value) { return backend.recordsHolding({asJsonText(value)}) == 1; },
         true, showsOwnFailure},
    };
    // The editor's own life: the settings dialog closed through its header, opened again on its
    // screen; another reply of the area is the inner page reading the area again.
    const Lifecycle settingsDialog{.close = closeThroughHeader, .otherReply = [](Session &, Screen &) {
                                       return awaited(registry().find<InnerGrowingAreaPageController>()->getFullGrowingArea());
                                   }};
    for (int settings = 0; settings < 3; ++settings)
        rows[settings].lifecycle = settingsDialog;
    // The narrow pages save with their button and are left for the main menu; another reply of
    // the record is the main menu reading the user, or the page the company, again.
    rows[3].lifecycle = Lifecycle{.close = closeToMainMenu, .otherReply = [](Session &session, Screen &) {
                                      return awaited([](MainMenuController &menu) -> QCoro::Task<> { co_await menu.fetchUserData(); }(session.menu()));
                                  }};
    rows[4].lifecycle = Lifecycle{.close = closeToMainMenu, .otherReply = [](Session &, Screen &) {
                                      return awaited(registry().find<CompanyFormController>()->fetchCompany());
                                  }};
    // A creation: there is no text to type again over one on its way (the sheet closes once it
    // is made). It is opened again as the journal that lists it; the journal reading its tasks
    // again is the other reply.
    rows[5].lifecycle = Lifecycle{
        .cases = {LifeCase::closedAtOnce, LifeCase::otherReplyWhileTyping},
        .close = closeToMainMenu,
        .reopen = [](Session &session, const QString &value) -> Screen {
            JournalPageController *journal = session.openJournal(northGreenhouse);
            if (!journal)
                return {};
            Screen screen{&session.app.window, nullptr, nullptr, nullptr};
            screen.shows = [journal = QPointer(journal), value] {
                const QList<Task> tasks = journal ? journal->tasks.value() : QList<Task>();
                const bool listed = std::any_of(tasks.begin(), tasks.end(), [&value](const Task &task) { return task.description == value; });
                return listed ? value : QString();
            };
            return screen;
        },
        .otherReply = [](Session &, Screen &) { return awaited(registry().find<JournalPageController>()->refreshTasksPreservingFilters()); }};
    rows.append(innerScreenRows());
    rows.append(taskRows());
    rows.append(moreRows());
    rows.append(peopleRows());
    rows.append(narrowTaskRows());
    return rows;
}

const SaveRow *rowNamed(const QString &name)
{
    static const QList<SaveRow> rows = saveRows();
    for (const SaveRow &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}


// The rows of the editor-life axis, and the half of them a run takes: every other one, so that
// the two halves take about as long.
// ZELVANE_LIFE_ROWS, when set, keeps only the rows whose name it matches (a regular
// expression), for a run by hand.
QList<const SaveRow *> lifecycleRows(int half)
{
    static const QList<SaveRow> rows = saveRows();
    const QRegularExpression only(qEnvironmentVariable("ZELVANE_LIFE_ROWS"));
    QList<const SaveRow *> taken;
    int position = 0;
    for (const SaveRow &row : rows)
        if (row.lifecycle && position++ % 2 == half && only.match(row.name).hasMatch())
            taken.append(rowNamed(row.name));
    return taken;
}

QString lifeValue(const SaveRow &row, LifeCase life, int text)
{
    const int index = lifeValueIndex(life, text);
    return row.lifecycle->value ? row.lifecycle->value(index) : row.value(index);
}

// The last text a case types.
QString lastLifeValue(const SaveRow &row, LifeCase life)
{
    return lifeValue(row, life, life == LifeCase::typedAgainInFlight ? 1 : 0);
}

// What the screen showed of the edited value while the editor was open: anything but the start
// of a text typed into it (or, until the first text showed whole, what it showed before) is
// the typing overwritten. Looked at on every change of the field and every few milliseconds
// (a screen that shows the value elsewhere).
class TypingWatch : public QObject {
public:
    explicit TypingWatch(const Screen &screen)
        : _screen(screen)
        , _before(shownValue(screen))
    {
        if (auto *line = qobject_cast<QLineEdit *>(screen.field.data()))
            connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { lookAtField(text); });
        else if (auto *text = qobject_cast<QTextEdit *>(screen.field.data()))
            connect(text, &QTextEdit::textChanged, this, [this, text] { lookAtField(text->toPlainText()); });
        connect(&_timer, &QTimer::timeout, this, [this] { look(shownValue(_screen)); });
        _timer.start(10);
    }

    void typing(const QString &text) { _typed.append(text); }
    // Every text the screen showed since the first key, each change once, for the message.
    QString shown() const { return u'"' + _seen.join(QStringLiteral("\", \"")) + u'"'; }
    // Before the editor closes: what a closed screen shows is no more the field's.
    void stop()
    {
        _timer.stop();
        _stopped = true;
    }
    QStringList overwritten() const { return _overwritten; }

private:
    void lookAtField(const QString &text)
    {
        if (!_screen.fieldOnValue || _screen.fieldOnValue())
            look(text);
    }

    // A masked field's text by its digits, any other as it stands.
    QString comparable(const QString &text) const
    {
        if (!_screen.masked)
            return text;
        QString digits;
        for (const QChar character : text)
            if (character.isDigit())
                digits.append(character);
        return digits;
    }

    void look(const QString &text)
    {
        if (_stopped || _typed.isEmpty())
            return;
        if (_seen.isEmpty() || _seen.constLast() != text)
            _seen.append(text);
        const QString shown = comparable(text);
        // An emptied field is no start of a text once one showed whole: no key typed empties it.
        const bool emptied = _whole && shown.isEmpty();
        if (!emptied && std::any_of(_typed.begin(), _typed.end(), [&](const QString &typed) { return comparable(typed).startsWith(shown); })) {
            _whole = _whole || std::any_of(_typed.begin(), _typed.end(), [&](const QString &typed) { return comparable(typed) == shown; });
            return;
        }
        if ((!_whole && shown == comparable(_before)) || _overwritten.contains(text))
            return;
        _overwritten.append(text);
    }

    const Screen &_screen;
    const QString _before;
    QStringList _typed;
    QStringList _seen;
    QTimer _timer;
    bool _whole = false;
    bool _stopped = false;
    QStringList _overwritten;
};

} // namespace

// One start of the application in a process of its own, every row under the run's fault.
class FaultRun : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoBackendProcess> _backend;
    std::unique_ptr<FaultControl> _faults;
    std::unique_ptr<RunningApp> _app;
    std::unique_ptr<Session> _session;
    std::unique_ptr<ShownCounter<NoAccessForThisRole>> _noAccess;
    std::unique_ptr<ShownCounter<ResultBox>> _failureOverlays;
    const FaultKind *_kind = nullptr;
    int _faultIndex = -1;
    std::chrono::seconds _tokenLifetime{0};

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(lifeVariable)) {
            _kind = &heldReply();
        } else {
            _faultIndex = faultIndex(qEnvironmentVariable(faultVariable));
            QVERIFY(_faultIndex >= 0);
            _kind = &faultKinds()[_faultIndex];
        }
        _tokenLifetime = std::chrono::seconds(qEnvironmentVariableIntValue(lifetimeVariable));
        _backend = std::make_unique<DemoBackendProcess>(qEnvironmentVariable(rootVariable));
        QVERIFY2(_backend->attach(), qPrintable(_backend->errorText()));
        _faults = std::make_unique<FaultControl>(*_backend);
        _noAccess = std::make_unique<ShownCounter<NoAccessForThisRole>>();
        _failureOverlays = std::make_unique<ShownCounter<ResultBox>>(isFailureBox);
        failureOverlays = _failureOverlays.get();
        _app = std::make_unique<RunningApp>(wideWindow);
        signInAndPickTheFarm(*_app, *_backend, email);
        _session = std::make_unique<Session>(*_app, *_backend);
    }

    void saveSurvivesTheFault_data()
    {
        QTest::addColumn<QString>("row");
        for (const SaveRow &row : saveRows())
            QTest::newRow(qPrintable(row.name)) << row.name;
    }

    void saveSurvivesTheFault()
    {
        QFETCH(QString, row);
        const SaveRow *save = rowNamed(row);
        QVERIFY(save);
        QElapsedTimer timer;
        timer.start();
        const QString value = save->value(valueIndex(_kind->name, _tokenLifetime.count() > 0));
        const bool expiring = _tokenLifetime.count() > 0;
        const int popUpsExpected = _kind->isForbidden() && save->noAccessPopUp ? 1 : 0;
        _app->window.resize(save->window);
        widget_helpers::settle();

        Screen screen = save->reach(*_session);
        QVERIFY2((screen.field || screen.shows) && screen.scope, "the screen was not reached");
        screen.fault = _kind;
        const auto othersOnScreen = [&screen, fieldName = screen.field ? screen.field->objectName() : screen.fieldName] {
            QList<QPointer<QWidget>> leftOut{QPointer<QWidget>(screen.field), QPointer<QWidget>(screen.saveState)};
            leftOut.append(screen.changing);
            // The field's own length counter, shown while the field keeps the focus.
            for (QWidget *up = screen.field; up; up = up->parentWidget()) {
                if (auto *limited = qobject_cast<LimitedInputField *>(up)) {
                    leftOut.append(QPointer<QWidget>(limited->counter()));
                    break;
                }
            }
            return textsOnScreen(*screen.scope, leftOut, fieldName);
        };
        const QStringList before = othersOnScreen();
        const QString shownBefore = shownValue(screen);
        if (expiring) // the token of the last request expires before the save goes
            QTest::qWait(int(std::chrono::milliseconds(_tokenLifetime).count()) + 1000);
        const int refreshesBefore = _backend->requestsLogged("POST", refreshPath);
        const int sentBefore = _backend->requestsLogged(save->method, save->path);
        // A save that tries again by itself keeps failing until it gives up.
        const bool triesAgain = save->resendsByItself && !_kind->isRefusal();
        QVERIFY(_faults->place({save->method, save->path, _kind->fault, _kind->status, _kind->delayMs, triesAgain ? 1000 : _kind->count()}));
        _noAccess->reset();
        _failureOverlays->reset();

        if (screen.enter) {
            screen.enter(value);
        } else {
            typeInto(*_app, *screen.field, value);
            if (save->savesWithButton)
                click(screen.saveButton);
        }
        // A client that sends a dropped request again on its own gives up only after a while.
        QVERIFY2(waitUntil([&] { return (screen.field || screen.shows) && save->showsFailure(screen); }, 2 * slow),
                 screen.field || screen.shows ? "the failed save did not show its failure" : "the failed save took the edit off the screen");
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(300); // the page's slide and the overlay's fade
            static const QRegularExpression notInAName(QStringLiteral("[^a-z]+"));
            widget_helpers::grabPng(_app->window, QStringLiteral("save-failed-%1-%2")
                                                      .arg(save->name.section(u',', 0, 0).replace(notInAName, QStringLiteral("-")), _kind->name));
        }
        // What is left of an order (a client that sends a dropped request again on its own) is
        // not the row's business: the next save must meet a backend that works.
        QVERIFY(_faults->cancelAll());
        // A save that is not safe to repeat went out once (after its 401 under an expiring
        // token): the backend may have carried it out before the failure.
        if (!_kind->isRefusal() && !HttpRequest::isSafeToRepeat(save->method) && !save->resendsByItself)
            QCOMPARE(_backend->requestsLogged(save->method, save->path) - sentBefore, expiring ? 2 : 1);
        // The edit is still on the screen, or (where the screen puts the value back on a
        // failure) what the screen showed before it.
        QCOMPARE(shownValue(screen), save->putsBack ? shownBefore : value);
        if (_kind->isRefusal()) {
            QTest::qWait(refusalWatchMs);
            // Under an expired token the first one met its 401 and was sent again after the refresh.
            QCOMPARE(_backend->requestsLogged(save->method, save->path) - sentBefore, expiring ? 2 : 1);
            if (save->failureStays)
                QVERIFY(save->showsFailure(screen));
        }
        QCOMPARE(_noAccess->count(), popUpsExpected);
        closeNoAccessPopUps(*_noAccess);
        // A page that closed, or a creation found made: the save went through after all.
        if (screen.scope && !(save->findsWhatWasMade && _kind->delayMs > 0)) {
            const QStringList after = othersOnScreen();
            QVERIFY2(after == before, qPrintable(differenceOf(before, after)));
        }
        if (expiring && triesAgain)
            QVERIFY(_backend->requestsLogged("POST", refreshPath) - refreshesBefore >= 1);
        else if (expiring)
            QCOMPARE(_backend->requestsLogged("POST", refreshPath) - refreshesBefore, 1);

        // The screen's next try (its header's retry, its button again, the next edit) sends
        // the edit whole.
        if (save->retry)
            save->retry(*_session, screen, value);
        else
            click(save->savesWithButton ? screen.saveButton.data() : screen.saveState->retryButton());
        QVERIFY2(waitUntil([&] { return save->stored(*_backend, value); }, slow), qPrintable(value));
        QVERIFY(waitUntil([&] { return !isSaving(screen); }, slow));
        QVERIFY(!showsNotSaved(screen));
        if (screen.field || screen.shows) // a page that closes once saved
            QCOMPARE(shownValue(screen), value);
        QCOMPARE(_noAccess->count(), popUpsExpected);
        leave(screen);
        _app->window.resize(wideWindow);
        qInfo().noquote() << QStringLiteral("fault table: %1 x %2: %3 ms").arg(save->name, _kind->name).arg(timer.elapsed());
    }

    // The editor's own life around a save whose replies the backend holds (fault_table.h,
    // `LifeCase`), for each case that applies to each row of the run's half.
    void editorLifeSurvivesAHeldReply_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("life");
        const QList<const SaveRow *> rows = lifecycleRows(qEnvironmentVariableIntValue(lifeVariable));
        for (const SaveRow *row : rows)
            for (LifeCase life : row->lifecycle->cases)
                QTest::newRow(qPrintable(row->name + QStringLiteral(" / ") + lifeCaseName(life))) << row->name << int(life);
        // A table without rows stops the run; a half that ZELVANE_LIFE_ROWS leaves empty skips.
        if (rows.isEmpty())
            QTest::newRow("no row of this half") << QString() << 0;
    }

    void editorLifeSurvivesAHeldReply()
    {
        QFETCH(QString, row);
        QFETCH(int, life);
        if (!qEnvironmentVariableIsSet(lifeVariable))
            QSKIP("a run of the editor-life axis only");
        if (row.isEmpty())
            QSKIP("ZELVANE_LIFE_ROWS matches no row of this half");
        const SaveRow *save = rowNamed(row);
        QVERIFY(save && save->lifecycle);
        const Lifecycle &cycle = *save->lifecycle;
        const auto which = LifeCase(life);
        if (const auto open = openLifeFaults().constFind(row + QStringLiteral(" / ") + lifeCaseName(which));
            open != openLifeFaults().cend())
            QSKIP(qPrintable(QStringLiteral("still open: ") + *open));
        QElapsedTimer timer;
        timer.start();
        _app->window.resize(save->window);
        widget_helpers::settle();

        Screen screen = save->reach(*_session);
        QVERIFY2((screen.field || screen.shows) && screen.scope, "the screen was not reached");
        // The texts once the screen is there: a case's own may follow what it shows (a task's
        // text another row gave it).
        const QString first = lifeValue(*save, which, 0);
        const QString last = lastLifeValue(*save, which);
        screen.fault = _kind;
        const auto sent = [&] { return _backend->requestsLogged(save->method, save->path); };
        const int sentBefore = sent();
        QVERIFY(_faults->place({save->method, save->path, _kind->fault, 0, _kind->delayMs, 100}));
        TypingWatch watch(screen);
        const auto make = [&](const QString &text) {
            watch.typing(text);
            if (cycle.type)
                cycle.type(*_session, screen, text);
            else if (screen.typeOnly && which == LifeCase::otherReplyWhileTyping)
                screen.typeOnly(text);
            else if (screen.enter)
                screen.enter(text);
            else
                typeInto(*_app, *screen.field, text);
        };
        const auto commit = [&] {
            if (cycle.commit)
                cycle.commit(*_session, screen);
        };
        const auto send = [&] {
            if (save->savesWithButton)
                click(screen.saveButton);
        };
        switch (which) {
        case LifeCase::closedAtOnce:
            make(last);
            send();
            break;
        case LifeCase::typedAgainInFlight: {
            const std::function<bool()> firstReplied = replyCame(*_backend, save->method, save->path, heldReplyMs + 500);
            make(first);
            commit();
            send();
            QVERIFY2(waitUntil([&] { return sent() > sentBefore; }, slow), "the first text's save was not sent");
            make(last);
            // A busy button takes no press: the person presses it again once the first reply
            // came, which must have left the editor open with the second text.
            if (save->savesWithButton) {
                QVERIFY(waitUntil(firstReplied, slow));
                QVERIFY2(screen.saveButton && screen.saveButton->isVisible(), "the editor closed on the first text's reply, with the second one typed");
            }
            send();
            break;
        }
        case LifeCase::otherReplyWhileTyping: {
            QVERIFY(cycle.otherReply);
            make(last);
            const std::function<bool()> came = cycle.otherReply(*_session, screen);
            QVERIFY2(came && waitUntil(came, slow), "the other reply did not come");
            widget_helpers::settle();
            // The field typed into still has the text (and the focus, which the row's field may
            // hold in a part of its own).
            const QWidget *typedInto = qobject_cast<QLineEdit *>(screen.field) || qobject_cast<QTextEdit *>(screen.field)
                                           ? screen.field.data()
                                           : _app->window.focusWidget();
            QVERIFY2(fieldText(typedInto) == last,
                     qPrintable(QStringLiteral("the field typed into holds \"%1\" after the other reply (%2)")
                                    .arg(fieldText(typedInto),
                                         !screen.field ? QStringLiteral("the field was made anew; the focus is on %1 \"%2\"")
                                                             .arg(typedInto ? QString::fromLatin1(typedInto->metaObject()->className()) : QStringLiteral("nothing"),
                                                                  typedInto ? typedInto->objectName() : QString())
                                         : screen.field->isVisible() ? QStringLiteral("the field is shown")
                                                                     : QStringLiteral("the field is hidden"))));
            commit();
            send();
            break;
        }
        }
        watch.stop();
        QVERIFY2(watch.overwritten().isEmpty(), qPrintable(QStringLiteral("the typing was overwritten with \"%1\"; the screen showed %2")
                                                               .arg(watch.overwritten().join(QStringLiteral("\", \"")), watch.shown())));
        QElapsedTimer sinceClose;
        sinceClose.start();
        cycle.close(*_session, screen);
        if (QTest::currentTestFailed())
            return;

        Screen again = cycle.reopen ? cycle.reopen(*_session, last) : save->reach(*_session);
        QVERIFY2((again.field || again.shows) && again.scope, "the screen was not reached again");
        QVERIFY2(waitUntil([&] { return save->stored(*_backend, last); }, slow), qPrintable(QStringLiteral("the backend lacks ") + last));
        QVERIFY2(waitUntil([&] { return shownValue(again) == last; }, slow),
                 qPrintable(QStringLiteral("the editor opened again shows \"%1\", not \"%2\"").arg(shownValue(again), last)));
        if (which == LifeCase::typedAgainInFlight)
            QVERIFY2(!save->stored(*_backend, first), qPrintable(QStringLiteral("the backend went back to ") + first));
        // A save sent again after its held reply shows within a hold more: the second text's
        // reply comes a hold after the first one's at the latest.
        const qint64 quiet = 2 * heldReplyMs + 1000 - sinceClose.elapsed();
        if (quiet > 0)
            QTest::qWait(int(quiet));
        QCOMPARE(sent() - sentBefore, cycle.requests(which));
        QVERIFY(save->stored(*_backend, last));
        QCOMPARE(shownValue(again), last);
        QVERIFY(_faults->cancelAll());
        cycle.close(*_session, again);
        if (QTest::currentTestFailed())
            return;
        _app->window.resize(wideWindow);
        qInfo().noquote() << QStringLiteral("fault table: %1 x held, %2: %3 ms").arg(save->name, lifeCaseName(which)).arg(timer.elapsed());
    }

    // A case that failed halfway leaves no held replies to the next.
    void cleanup()
    {
        if (_faults)
            QVERIFY(_faults->cancelAll());
    }

    void cleanupTestCase()
    {
        _session.reset();
        _app.reset();
        failureOverlays = nullptr;
    }
};

// The parent: the backend with its fault orders, and one run of the application per fault.
class FaultTableTest : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<DemoBackendProcess> _backend;
    QStringList _ran;
    bool _expiring = false;

    QString path(const QString &name) const { return _root.filePath(name); }

    void startBackend(const QString &tokenLifetime)
    {
        _backend.reset();
        _backend = std::make_unique<DemoBackendProcess>(path(QStringLiteral("demo")));
        QVERIFY2(_backend->start({"--fault-control", "--access-token-lifetime", tokenLifetime}), qPrintable(_backend->errorText()));
    }

    // One start of the application in a process of its own, running the test function with the
    // run's variables set; its rows' times are kept for the list at the end.
    void runChild(const QString &function, const QList<std::pair<const char *, QString>> &variables, const QString &logName,
                  const QString &ranSuffix)
    {
        QDir(path(QStringLiteral("home"))).removeRecursively();
        QDir(_root.path()).mkpath(QStringLiteral("home"));
        QProcessEnvironment environment = _backend->applicationEnvironment(path(QStringLiteral("home")));
        // No session bus: the tokens stay in the run's memory, every run signs in anew.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path(QStringLiteral("no-bus")));
        environment.insert(rootVariable, path(QStringLiteral("demo")));
        for (const auto &[name, value] : variables)
            environment.insert(QString::fromLatin1(name), value);
        const QByteArray output = runThisExecutable({function}, environment, 600000);
        if (const QString directory = qEnvironmentVariable("ZELVANE_E2E_OUTPUT_DIR"); !directory.isEmpty()) {
            QFile log(QDir(directory).filePath(logName));
            if (log.open(QIODevice::WriteOnly))
                log.write(output);
        }
        static const QRegularExpression ranLine(QStringLiteral("fault table: (.*)$"), QRegularExpression::MultilineOption);
        for (auto match = ranLine.globalMatch(QString::fromUtf8(output)); match.hasNext();)
            _ran.append(match.next().captured(1) + ranSuffix);
    }

    void runTable(const QString &fault, int tokenLifetime)
    {
        QList<std::pair<const char *, QString>> variables{{faultVariable, fault}};
        if (tokenLifetime > 0)
            variables.append({lifetimeVariable, QString::number(tokenLifetime)});
        if (fault == u"slow")
            variables.append({"ZELVANE_BACKEND_TIMEOUT_MS", QString::number(slowRunTimeoutMs)});
        QElapsedTimer timer;
        timer.start();
        runChild(QStringLiteral("saveSurvivesTheFault"), variables, QStringLiteral("fault-table-%1-%2.log").arg(fault).arg(tokenLifetime),
                 tokenLifetime > 0 ? QStringLiteral(" (token expired)") : QString());
        if (QTest::currentTestFailed())
            return;
        // The run has ended: what the backend holds is what a restart finds.
        for (const SaveRow &row : saveRows()) {
            const QString value = row.value(valueIndex(fault, tokenLifetime > 0));
            QVERIFY2(row.stored(*_backend, value), qPrintable(row.name + QStringLiteral(": ") + value));
        }
        qInfo().noquote() << QStringLiteral("run of %1%2: %3 s").arg(fault, tokenLifetime > 0 ? QStringLiteral(", token expiring") : QString())
                                 .arg(timer.elapsed() / 1000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_root.isValid());
    }

    void everySaveSurvivesEachFault_data()
    {
        QTest::addColumn<QString>("fault");
        for (const FaultKind &kind : faultKinds())
            QTest::newRow(qPrintable(kind.name)) << kind.name;
    }

    void everySaveSurvivesEachFault()
    {
        QFETCH(QString, fault);
        if (!_backend)
            startBackend(QStringLiteral("3600"));
        runTable(fault, 0);
    }

    // The backend again, on the same data, with access tokens that expire between the rows'
    // steps: each save meets its 401 first, waits for the one refresh and then meets the fault.
    // A refusal, a failing server and a lost connection: the kinds where the
    // refresh and the fault meet differently (the slow reply's own time-out adds nothing here).
    void underAnExpiringToken_data()
    {
        QTest::addColumn<QString>("fault");
        for (const QString &kind : {QStringLiteral("403"), QStringLiteral("503"), QStringLiteral("drop")})
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void underAnExpiringToken()
    {
        QFETCH(QString, fault);
        if (!_expiring) {
            startBackend(QString::number(expiringTokenSeconds));
            _expiring = true;
        }
        runTable(fault, expiringTokenSeconds);
    }

    // The table's second axis, the editor's own life around a held save, in two starts (every
    // other row each) on a backend of its own, which then holds each case's last text.
    void everyEditorLifeUnderAHeldReply_data()
    {
        QTest::addColumn<int>("half");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }

    void everyEditorLifeUnderAHeldReply()
    {
        QFETCH(int, half);
        if (!_backend || _expiring) {
            startBackend(QStringLiteral("3600"));
            _expiring = false;
        }
        QElapsedTimer timer;
        timer.start();
        runChild(QStringLiteral("editorLifeSurvivesAHeldReply"), {{lifeVariable, QString::number(half)}},
                 QStringLiteral("fault-table-life-%1.log").arg(half), {});
        if (QTest::currentTestFailed())
            return;
        // The row's record holds the text of its last case run (each case saves over the one
        // before); a row whose cases are all still open saved nothing.
        for (const SaveRow *row : lifecycleRows(half)) {
            const QList<LifeCase> &cases = row->lifecycle->cases;
            const auto lastRun = std::find_if(cases.crbegin(), cases.crend(), [row](LifeCase life) {
                return !openLifeFaults().contains(row->name + QStringLiteral(" / ") + lifeCaseName(life));
            });
            if (lastRun == cases.crend())
                continue;
            const QString value = lastLifeValue(*row, *lastRun);
            QVERIFY2(row->stored(*_backend, value), qPrintable(row->name + QStringLiteral(": ") + value));
        }
        qInfo().noquote() << QStringLiteral("editor-life run %1: %2 s").arg(half).arg(timer.elapsed() / 1000);
    }

    void cleanupTestCase()
    {
        if (!_ran.isEmpty())
            qInfo().noquote() << "Saves and faults run:\n  " + _ran.join(QStringLiteral("\n  "));
    }
};

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(faultVariable) || qEnvironmentVariableIsSet(lifeVariable)) {
        QApplication::setOrganizationName(QStringLiteral("Zelvane"));
        QApplication::setApplicationName(QStringLiteral("Zelvane"));
        FaultRun run;
        return QTest::qExec(&run, argc, argv);
    }
    FaultTableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fault_table_test.moc"
