#pragma once

#include <QString>

// What a one-time-code entry is for. The code page is opened only for register and login.
enum class AuthPageAction { register_, changePassword, changeEmail, deleteCompany, login };

// What the helper line under a code field shows.
enum class TextHelperState {
    firstState,
    checkSpamAndWaitState,
    checkSpamOrAskForNewCodeState,
    errorState,
    serverErrorState,
};

// The kind of the last edit of a code field: it grew, shrank or kept its length.
enum class LastAction { none, insert, delete_ };

// "TextHelperState.firstState", …
QString textHelperStateText(TextHelperState state);
