#pragma once

// What the fault table's rows are made of: a kind of fault, a screen that saves as a row
// reaches it, and the row itself (the request it sends, how a person makes, sees and tries
// the save again). The rows live in more than one file; the runs in fault_table_test.cpp.

#include "demo_harness.h"

#include <QCoroTask>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class AdditionalAppBarWithLoading;
class QWidget;

namespace fault_table {

using demo_harness::DemoBackendProcess;
using demo_harness::RunningApp;

// One kind of fault, as the backend is ordered to make it for the save's requests. A refusal
// meets the first request only: a screen that sends it again on its own is caught by the count.
// A failing backend fails the next requests, so that a client that tries again by itself (on a
// dropped connection, a 5xx, a time-out) shows its failure once it gives up.
struct FaultKind {
    QString name;
    QString fault; // the order's kind
    int status = 0;
    int delayMs = 0;

    bool isRefusal() const { return status >= 400 && status < 500; }
    bool isForbidden() const { return status == 403; }
    int count() const { return isRefusal() ? 1 : 10; }
};

// The run's hold on the application: how a row reaches its screen.
class Session : public demo_harness::FarmWay {
public:
    Session(RunningApp &app, DemoBackendProcess &backend)
        : app(app)
        , backend(backend)
    {
    }

    RunningApp &app;
    DemoBackendProcess &backend;
};

// A screen that saves, reached and shown: the field the row edits, the part of the window the
// row looks at, and the save state or the button it has.
struct Screen {
    QPointer<QWidget> scope;
    // A line, or a text edit of several lines.
    QPointer<QWidget> field;
    QPointer<AdditionalAppBarWithLoading> saveState;
    QPointer<QWidget> saveButton;
    // What the screen shows of the edited value where that is not the field's text (a table
    // cell whose editor closes once the edit is made).
    std::function<QString()> shows = {};
    // How the edit is made where it is not typed into the field (a table cell: clicked, typed,
    // left); the row sends it as below.
    std::function<void(const QString &value)> enter = {};
    // Where `enter` also leaves the field: the edit typed and the field left as it is (the
    // editor-life axis's other reply while typing).
    std::function<void(const QString &value)> typeOnly = {};
    // What the screen changes besides the field and the save state (a status line, a mark).
    QList<QPointer<QWidget>> changing = {};
    // Whether the field edits the value now, where one field goes from value to value (a
    // table's one editor moves on with the cell left): its text meanwhile is another value's.
    std::function<bool()> fieldOnValue = {};
    // A field that formats its text as it is typed (a date's mask puts its dots in): what it
    // shows is the typing's when its digits are, so that the mask's in-between texts ("310"
    // before the dot goes in, "31.092") are no overwrite.
    bool masked = false;
    // The field's name where the screen makes its field anew (a table cell's editor opens on a
    // click, and again on the cell a refused save leaves).
    QString fieldName = {};
    // The failure state as the screen holds it where the reach knows it best (a status line,
    // a mark on a row, a save that came back with nothing to show), by the fault met.
    std::function<bool(const FaultKind &)> failed = {};
    // The fault the save meets, set before the save.
    const FaultKind *fault = nullptr;
};

// --- the table's looks and steps, shared by the rows ---------------------------------------

QString fieldText(const QWidget *field);
// What the screen shows of the edited value.
QString shownValue(const Screen &screen);
void click(QWidget *widget);
// Replaces the field's text as a person does: select all, type the new text. The window is
// made active first: one that lost its activation to a dialog gone since takes the keys
// without giving the field the focus.
void typeInto(RunningApp &app, QWidget &field, const QString &text);
// The next edit of a field that holds the value: its last character typed again.
void editAgain(RunningApp &app, QWidget &field, const QString &value);
// A save header's not-saved state with its retry.
bool showsNotSaved(const Screen &screen);
// The failure overlay over the screen, which stays with the edit.
bool showsFailureOverlay(const Screen &screen);
// The screen's own failure state (`Screen::failed`).
bool showsOwnFailure(const Screen &screen);
// How many failure overlays showed since the save.
int failureOverlaysShown();
// A side-sheet editor that closes once its creation is saved (a new task, a new template),
// reached with its field and its Save button: the screen shows the field's text while the
// editor is there and then what the list holds of the value (`listed`). A failed creation
// shows the failure overlay over the editor, which stays; under a reply past the time-out the
// backend made the record, and the editor finds it and closes as after a reply in time, with
// no failure overlay.
Screen creationEditorScreen(QWidget *editor, QWidget *field, QWidget *saveButton, std::function<QString()> listed);

// --- the table's second axis: the editor's own life around a save the backend holds ---------
//
// The backend holds the replies of the row's save for a while (`heldReplyMs`) and each case
// reaches the row's screen anew:
// (1) the text typed (or entered, for a cell) and the editor closed at once, before its
//     debounce ends;
// (2) a text typed, its save sent (seen in the backend's log) and held, another text typed
//     over it and the editor closed at once;
// (3) a text typed and the field left as it is (it keeps the focus), another reply of the same
//     record caused meanwhile (a reload, another field's save) and come, then the editor closed.
// A save sent by a button has no debounce: (1) is the editor closed right after its Save,
// while the reply is held; (2) the second text typed while the first Save is held, Save again
// once the first reply came (a busy button takes no press; the editor must still be open with
// the second text), then the close; (3) the other reply while the typed text waits for its Save, then Save and
// the close.
// In each case the backend ends holding the last text typed and not the one before it, sent no
// more often than it was made (`Lifecycle::requests`); the editor opened again shows it; and
// while the editor was open its field never showed anything but what was typed into it (or,
// before the first text was whole, what it showed before).
enum class LifeCase { closedAtOnce, typedAgainInFlight, otherReplyWhileTyping };

inline constexpr int heldReplyMs = 2000;

struct Lifecycle {
    // The cases that apply to the row (a screen that has no way to cause another reply of its
    // record leaves out the third).
    QList<LifeCase> cases{LifeCase::closedAtOnce, LifeCase::typedAgainInFlight, LifeCase::otherReplyWhileTyping};
    // How the editor is closed, as a person closes it (a dialog's close, the page left, the
    // tab or the growing area left for the main menu).
    std::function<void(Session &, Screen &)> close;
    // How a case types a text and leaves the field as it is (it keeps the focus), where not as
    // the fault runs do (`Screen::enter`, else the text typed into the field); one that makes
    // the field anew (a table cell's editor) sets `Screen::field`.
    std::function<void(Session &, Screen &, const QString &value)> type = {};
    // What sends a typed text where neither a debounce nor the save button does (a cell left
    // with Tab): after the first text of (2) and before the close of (3).
    std::function<void(Session &, Screen &)> commit = {};
    // How the editor is opened again where it is not as the row first reaches it (a list that
    // shows a record made, which it looks for by the case's last text).
    std::function<Screen(Session &, const QString &value)> reopen = {};
    // Causes another reply of the record the field belongs to while the field holds the typed
    // text (a reload, another field's or cell's save), and gives the condition of that reply
    // having come and been taken in.
    std::function<std::function<bool()>(Session &, Screen &)> otherReply = {};
    // The requests of the row's method and path a case sends (the other reply's save counts
    // where it goes to the same path); by default one a text typed.
    std::function<int(LifeCase)> requests = [](LifeCase life) { return life == LifeCase::typedAgainInFlight ? 2 : 1; };
    // A case's texts where the row's own values do not fit (`valueIndex` as the row's).
    std::function<QString(int valueIndex)> value = {};
};

// The condition of another reply of the record having come: the backend logged a request of
// the method and path since the call, and `afterMs` passed since (a reply the backend holds
// comes `heldReplyMs` later) for the application to take it in.
std::function<bool()> replyCame(const DemoBackendProcess &backend, const QByteArray &method, const QString &path, int afterMs = 500);
// The condition of a reload the row starts (a controller's load of the record) having ended.
std::function<bool()> awaited(QCoro::Task<> task);

// The closes most rows use: the header's close of the dialog or sheet (`Screen::saveState`),
// and the main menu reached from wherever the screen is.
void closeThroughHeader(Session &session, Screen &screen);
void closeToMainMenu(Session &session, Screen &screen);

// One kind of save: the request it sends, how a person reaches and performs it, what the
// screen shows when it failed, how the person tries again, and what the backend then holds.
struct SaveRow {
    QString name;
    QByteArray method;
    QString path;
    // Whether the save's requests answer a 403 with the app's no-access pop-up.
    bool noAccessPopUp;
    std::function<Screen(Session &)> reach;
    // The field's whole text in a run (`valueIndex`: each run saves a value of its own).
    std::function<QString(int valueIndex)> value;
    // Whether the backend holds the run's value where the row saved it.
    std::function<bool(const DemoBackendProcess &, const QString &value)> stored;
    // What sends the typed edit (its autosave when nothing) and sends it again after the
    // failure (the save header's retry when nothing): the screen's save button.
    bool savesWithButton = false;
    // The failure state the screen shows.
    std::function<bool(const Screen &)> showsFailure = showsNotSaved;
    QSize window = demo_harness::wideWindow;
    // The screen puts back what it showed before when the save failed (the edit is not kept:
    // the next try is the edit made again).
    bool putsBack = false;
    // The failure state stays until the next try (a status that goes after a moment does not:
    // it is looked for once).
    bool failureStays = true;
    // The next try the screen offers where it is not the header's retry or the save button
    // (the next edit, a mark on the row, a resend of its own).
    std::function<void(Session &, Screen &, const QString &value)> retry = {};
    // The client sends the save again by itself after a failing reply (and the network layer
    // may resend a dropped one underneath): the fault then meets every request until the
    // client gives up. Its waits outlive an access token of seconds, so under such a token
    // each try meets its own 401 and refresh.
    bool resendsByItself = false;
    // A creation the backend made although its reply came past the time-out is found and shown
    // as saved, as after a reply in time: the screen then shows the record under the id the
    // backend gave it, not the failure and what it showed before.
    bool findsWhatWasMade = false;
    // The editor's own life around a held save (the table's second axis); rows without one are
    // left out of it.
    std::optional<Lifecycle> lifecycle = {};
};

// The rows of the farm's inner screens (tables, climate, the map editor).
QList<SaveRow> innerScreenRows();
// The rows of the task journal (a task's text, a deadline ticked and postponed, a template).
QList<SaveRow> taskRows();
// The rows of a growing area made through the wizard, a monitoring key date, registry settings.
QList<SaveRow> moreRows();
// The rows of a map's recipes and of the farm's staff (a member's profile and role).
QList<SaveRow> peopleRows();
// The rows of a task's saves on a narrow window (the date picker's dates, the task editor).
QList<SaveRow> narrowTaskRows();

} // namespace fault_table
