#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The no-access pop-up for the user's role, shown by providers on HTTP 403, at most one at
// a time.
class PopupManager {
public:
    PopupManager() = delete;

    // The role type of the company role the main menu has selected, when it holds one;
    // the application installs it at start. Without a source there is no role.
    using RoleSource = std::function<std::optional<QString>()>;
    // Builds the no-access dialog for a role type; the application installs it at start.
    using NoAccessDialog = std::function<QWidget *(const QString &roleType)>;
    static void setSelectedRoleSource(RoleSource source);
    static void setNoAccessDialog(NoAccessDialog builder);

    // Shows the no-access pop-up for the selected role; nothing without one.
    static void showNoAccessForThisRole();
    // Opens the dialog as a modal dialog unless one of these pop-ups is open already.
    static void showPopup(const std::function<QWidget *()> &dialog);
    static bool isPopupShown() { return _isPopupShown; }

private:
    static bool _isPopupShown;
};
