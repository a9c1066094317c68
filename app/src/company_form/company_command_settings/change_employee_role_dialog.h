#pragma once

#include "common/models/company_user_model.h"
#include "common/pop_ups/dialog_frame.h"

#include <QCoroTask>
#include <QPointer>

class CompanyCommandPageController;
class DonePurpleButton;
class RoleCards;

// Gives a member another role: the current role is selected, the button is active only for
// another one, and a press sends one change at a time (the roles, the close cross and taps
// outside are locked meanwhile). On success an overlay confirms it and the dialog's layer is
// closed by its opener (`roleChanged`); on failure it stays with the chosen role.
class ChangeEmployeeRoleDialog : public DialogFrame {
    Q_OBJECT
public:
    ChangeEmployeeRoleDialog(CompanyCommandPageController &staff, QString companyId, RoleCompanyEntry member,
                             QWidget *parent = nullptr);

    QString selectedRole() const { return _selectedRole; }
    bool hasChanged() const { return _selectedRole != _member.type; }
    bool isSubmitting() const { return _submitting; }
    RoleCards *roleCards() const { return _cards; }
    DonePurpleButton *submitButton() const { return _button; }

    void selectRole(const QString &role);
    void submit();

signals:
    void roleChanged();

private:
    static QCoro::Task<> run(QPointer<ChangeEmployeeRoleDialog> self, QPointer<CompanyCommandPageController> staff,
                             QString companyId, QString role, QString userId);
    void render();

    CompanyCommandPageController &_staff;
    QString _companyId;
    RoleCompanyEntry _member;
    QString _selectedRole;
    bool _submitting = false;
    RoleCards *_cards;
    DonePurpleButton *_button;
};

// Marks the member's role as open on the staff page, shows the dialog and clears the mark
// when it is closed, however that happens.
QCoro::Task<> showChangeEmployeeRoleDialog(CompanyCommandPageController &staff, QString companyId,
                                           RoleCompanyEntry member);
