#pragma once

#include "common/models/company_user_model.h"
#include "platform/async/retry.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class CompanySelection;
class Controller;
class OverlayEntry;

// What leaving a company needs of the main menu around it.
struct CompanyLeavingSteps {
    // The user's roles loaded again without the excluded companies, keeping the preferred
    // one selected where it is still listed; false when they did not load.
    std::function<QCoro::Task<bool>(QSet<QString> excludedCompanyIds, std::optional<QString> preferredCompanyId)>
        reloadRoles;
    // Off the page the user left from, unless that is the main menu.
    std::function<void()> leavePage;
    // The growing areas of the company selected now (an empty list when none).
    std::function<QCoro::Task<>()> showSelectedCompany;
    // A failed leave ends the list's loading state.
    std::function<void()> stopLoading;
};

// Leaving a company: one request at a time (the dialog's cancel ends it), the token
// refresh, the roles reloaded without that company (or, when they do not load, the company
// taken out of the list here), the success mark and the list of the company selected next.
// A failure closes the dialog and shows the failure mark; a cancelled request shows nothing.
//
// It belongs to a controller and lives as long as it does: a step that resumes after the
// owner was closed touches nothing.
class CompanyLeaving {
public:
    CompanyLeaving(const Controller &owner, CompanySelection &selection, RetryOptions retryOptions,
                   CompanyLeavingSteps steps);
    CompanyLeaving(const CompanyLeaving &) = delete;
    CompanyLeaving &operator=(const CompanyLeaving &) = delete;

    // The leave request runs (the dialog shows its dots).
    QProperty<bool> isPopUpRequest{false};

    // The confirmation dialog just opened; the request closes it when it ends.
    void setDialog(OverlayEntry *dialog);
    QCoro::Task<> request(MeRoleEntry entry);
    void cancel(const QString &reason = QStringLiteral("Cancelled by user"));

private:
    void _closeDialog();
    void _failed();

    const Controller &_owner;
    CompanySelection &_selection;
    RetryOptions _retryOptions;
    CompanyLeavingSteps _steps;
    std::optional<CancelToken> _cancelToken;
    QPointer<QObject> _dialog;
};
