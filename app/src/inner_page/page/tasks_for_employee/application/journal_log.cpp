/*
 * Defines the category the journal's log lines are written under.
 */
#include "inner_page/page/tasks_for_employee/application/journal_log.h"

Q_LOGGING_CATEGORY(lcJournal, "zelvane.journal")
