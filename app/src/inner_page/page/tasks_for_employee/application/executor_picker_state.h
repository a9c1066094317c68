#pragma once

#include "common/models/company_user_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

// The executor filter dialog's state, the same in the journal and in the day list: the staff
// of the selected company, the search over it, and the choice made while the dialog is open,
// which reaches the filter only on confirm. Its owner applies the confirmed choice.
class ExecutorPickerState {
public:
    ExecutorPickerState();
    ExecutorPickerState(const ExecutorPickerState &) = delete;
    ExecutorPickerState &operator=(const ExecutorPickerState &) = delete;

    QProperty<bool> isExecutorPickerOpen{false};
    TextEditingController executorSearchController;
    QProperty<QString> executorSearchText;
    QProperty<QList<Me>> pendingExecutors;
    QProperty<bool> isFetchCompanyLoading{false};
    QProperty<std::optional<CompanyBase>> company;

    // Opens the choice on the filter's executors and marks the staff as loading; false (and
    // nothing changes) while the dialog is open already.
    bool open(const QList<Me> &chosen);
    void beginSelection(const QList<Me> &chosen) { pendingExecutors = chosen; }
    void togglePendingExecutor(const Me &user);
    // The confirmed choice; the pending one and the search are cleared.
    QList<Me> takeChoice();
    // Back to the filter's executors, the search cleared; the dialog closes on its own.
    void cancelExecutorSelection(const QList<Me> &chosen);
    void executorDialogClosed();
    // The staff the dialog lists: entries with a user, filtered by the search text.
    QList<Me> executorCandidates() const;
    // Loads the selected company's staff. `alive` is the owner's guard: after the reply the
    // state is touched only while its owner may be.
    QCoro::Task<> fetchCompany(RetryOptions retryOptions, AliveGuard alive);
    // Empties the search field and the text the list is filtered by.
    void clearSearch();
};
