#pragma once

#include "platform/async/launch.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// What an autosaving editor shares with its running saves (held by a shared pointer), so that
// the edit the editor closed with is still sent — after the save that runs then, or at once.
// A state type derives from it and adds what its saves work on.
template<typename Edit>
struct SharedSaveState {
    bool running = false;                // a save of this editor is on its way
    std::optional<Edit> editAfterClose;  // the edit the editor closed with, not sent yet
};

// Sends the edits left at close one after the other; `sendOne(state, edit)` is one save.
// Does nothing when none is left.
template<typename State, typename SendOne>
QCoro::Task<> sendEditsLeftAtClose(std::shared_ptr<State> state, SendOne sendOne)
{
    while (state->editAfterClose) {
        auto edit = std::move(*state->editAfterClose);
        state->editAfterClose.reset();
        state->running = true;
        co_await sendOne(state, std::move(edit));
        state->running = false;
    }
}

// The editor closes with `edit` unsent: it is kept and, unless a save runs (which sends it
// when it ends), sent now without being awaited.
template<typename State, typename Edit, typename SendOne>
void leaveEditAtClose(const std::shared_ptr<State> &state, Edit edit, SendOne sendOne, const QString &what)
{
    state->editAfterClose = std::move(edit);
    if (!state->running)
        launch(sendEditsLeftAtClose(state, std::move(sendOne)), what);
}
