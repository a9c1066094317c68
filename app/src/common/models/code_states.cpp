/*
 * Maps a helper-line state to its enumerator name behind a fixed prefix, so errorState gives
 * "TextHelperState.errorState".
 */
#include "common/models/code_states.h"

QString textHelperStateText(TextHelperState state)
{
    // Preset so that firstState needs only a break; a value outside the enumerators would read as
    // firstState too.
    const char *name = "firstState";
    switch (state) {
    case TextHelperState::firstState:
        break;
    case TextHelperState::checkSpamAndWaitState:
        name = "checkSpamAndWaitState";
        break;
    case TextHelperState::checkSpamOrAskForNewCodeState:
        name = "checkSpamOrAskForNewCodeState";
        break;
    case TextHelperState::errorState:
        name = "errorState";
        break;
    case TextHelperState::serverErrorState:
        name = "serverErrorState";
        break;
    }
    return QStringLiteral("TextHelperState.") + QLatin1String(name);
}
