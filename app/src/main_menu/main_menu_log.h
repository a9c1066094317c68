#pragma once

#include <QLoggingCategory>

// Developer log of the main menu, its invitations and its pages.
Q_DECLARE_LOGGING_CATEGORY(lcMainMenu)
