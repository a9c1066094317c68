/*
 * Carries the staff picker from opening to closing: open seeds the pending list from the filter,
 * toggles edit it, and takeChoice hands it over or a cancel restores it. The search text and the
 * loaded company meet only when the candidates are computed, so neither typing nor a reload
 * changes the pending choice.
 */
#include "inner_page/page/tasks_for_employee/application/executor_picker_state.h"

#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"

ExecutorPickerState::ExecutorPickerState()
{
    // The typed search drives the list; the field is the dialog's, the text the state's.
    QObject::connect(&executorSearchController, &TextEditingController::textChanged, &executorSearchController,
                     [this](const QString &text) { executorSearchText = text; });
}

bool ExecutorPickerState::open(const QList<Me> &chosen)
{
    // Without this a second open would overwrite the toggles made so far with the filter's
    // executors.
    if (isExecutorPickerOpen.value())
        return false;
    beginSelection(chosen);
    isExecutorPickerOpen = true;
    isFetchCompanyLoading = true;
    return true;
}

void ExecutorPickerState::togglePendingExecutor(const Me &user)
{
    QList<Me> pending = pendingExecutors.value();
    if (pending.contains(user))
        pending.removeAll(user);
    else
        pending.append(user);
    pendingExecutors = pending;
}

QList<Me> ExecutorPickerState::takeChoice()
{
    const QList<Me> chosen = pendingExecutors.value();
    pendingExecutors = QList<Me>();
    return chosen;
}

void ExecutorPickerState::cancelExecutorSelection(const QList<Me> &chosen)
{
    pendingExecutors = chosen;
    clearSearch();
}

void ExecutorPickerState::executorDialogClosed()
{
    isExecutorPickerOpen = false;
    // After a cancel the pending list still holds the filter's executors, so closing empties it.
    pendingExecutors = QList<Me>();
    clearSearch();
}

void ExecutorPickerState::clearSearch()
{
    executorSearchText = QString();
    executorSearchController.setText(QString());
}

QList<Me> ExecutorPickerState::executorCandidates() const
{
    return SelectedCompanyStaff::candidates(company.value(), executorSearchText.value());
}

QCoro::Task<> ExecutorPickerState::fetchCompany(RetryOptions retryOptions, AliveGuard alive)
{
    isFetchCompanyLoading = true;
    auto loading = SelectedCompanyStaff::fetch(retryOptions, company.value() ? company.value()->email : QString());
    const std::optional<CompanyBase> loaded = co_await std::move(loading);
    if (!alive())
        co_return;
    // A load that returns nothing keeps the staff shown before, yet the loading flag below drops
    // either way.
    if (loaded)
        company = loaded;
    isFetchCompanyLoading = false;
}
