#pragma once

#include "common/models/company_user_model.h"
#include "company_form/company_command_settings/company_command_layout.h"

#include <QWidget>

class CompanyCommandPageController;

// What a row of the member list needs: the member, the viewer's rights for it and whether
// its role dialog is open. Rows keep no state; the list builds them again on every change.
struct MemberRowData {
    QString companyId;
    QString companyName;
    RoleCompanyEntry entry;
    bool mayEditRole = false;
    bool mayDelete = false;
    bool roleDialogOpen = false;
    bool divider = false;
};

// The actions a row sends; the list fills them from the controller and the dialogs.
struct MemberRowActions {
    std::function<void(const MemberRowData &)> openProfile;
    std::function<void(const MemberRowData &)> changeRole;
    std::function<void(const MemberRowData &)> deleteOrLeave;
};

// The header of the wide table: "your_name", "employee_role_label" and an empty action cell.
class EmployeesTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit EmployeesTableHeader(CompanyCommandLayout layout, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One row of the wide table, 50 high: avatar, name and e-mail, the profile button (not
// for an owner), the role cell (a chevron and taps only where the role may change) and the
// delete button where removal is allowed.
class EmployeeRow : public QWidget {
    Q_OBJECT
public:
    EmployeeRow(const MemberRowData &data, CompanyCommandLayout layout, const MemberRowActions &actions,
                QWidget *parent = nullptr);
    QWidget *roleCell() const { return _roleCell; }
    QWidget *profileButton() const { return _profile; }
    QWidget *deleteButton() const { return _delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _divider;
    QWidget *_roleCell;
    QWidget *_profile = nullptr;
    QWidget *_delete = nullptr;
};

// One row of the narrow list: avatar, name, e-mail and role (a tap changes the role where
// allowed), and the profile and delete buttons in a box 86 wide.
class MobileEmployeeRow : public QWidget {
    Q_OBJECT
public:
    MobileEmployeeRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent = nullptr);
    QWidget *roleArea() const { return _roleArea; }
    QWidget *profileButton() const { return _profile; }
    QWidget *deleteButton() const { return _delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _divider;
    QWidget *_roleArea;
    QWidget *_profile = nullptr;
    QWidget *_delete = nullptr;
};
