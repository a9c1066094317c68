#pragma once

#include "common/models/company_user_model.h"
#include "company_form/company_command_settings/company_command_layout.h"

#include <QWidget>

#include <optional>

class CompanyCommandPageController;

// What a row of the member list needs: the member, the viewer's rights for it and whether
// its role dialog is open. A row is made for one member and the rights it shows (what
// `shapeKeyOf` names) and fed each later state of them in place.
struct MemberRowData {
    QString companyId;
    QString companyName;
    RoleCompanyEntry entry;
    bool mayEditRole = false;
    bool mayDelete = false;
    bool roleDialogOpen = false;
    bool divider = false;
};

// The member and the controls its row holds: a row is kept while this stays the same.
QString shapeKeyOf(const MemberRowData &data);

// The actions a row sends; the list fills them from the controller and the dialogs.
struct MemberRowActions {
    std::function<void(const MemberRowData &)> openProfile;
    std::function<void(const MemberRowData &)> changeRole;
    std::function<void(const MemberRowData &)> deleteOrLeave;
};

// The header of the wide table: "your_name", "employee_role_label" and an empty action cell.
class MemberTextLine;
class QVariantAnimation;
class TapArea;

// The chevron of an editable role, turned half a turn while its dialog is open; the turn
// takes 160 ms.
class RoleChevron : public QWidget {
    Q_OBJECT
public:
    RoleChevron(bool open, QWidget *parent = nullptr);
    void setOpen(bool open);
    bool isOpen() const { return _open; }
    // The turn drawn now, in degrees: 0 closed, 180 open.
    double angle() const { return _angle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _open;
    double _angle;
    QVariantAnimation *_turn;
};

class EmployeesTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit EmployeesTableHeader(CompanyCommandLayout layout, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What both kinds of member row share: the member and the actions it sends, its three text
// lines and chevron fed in place, the profile and delete buttons and the divider under it.
class MemberRow : public QWidget {
    Q_OBJECT
public:
    RoleChevron *chevron() const { return _chevron; }
    QWidget *profileButton() const { return _profile; }
    QWidget *deleteButton() const { return _delete; }

protected:
    MemberRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent);
    // Takes the member's new state into the texts and the chevron.
    void feed(const MemberRowData &data);
    void paintEvent(QPaintEvent *event) override;

    MemberRowData _data;
    MemberRowActions _actions;
    MemberTextLine *_name = nullptr;
    MemberTextLine *_email = nullptr;
    MemberTextLine *_role = nullptr;
    RoleChevron *_chevron = nullptr;
    QWidget *_profile = nullptr;
    QWidget *_delete = nullptr;
};

// One row of the wide table, 50 high: avatar, name and e-mail, the profile button (not
// for an owner), the role cell (a chevron and taps only where the role may change) and the
// delete button where removal is allowed.
class EmployeeRow : public MemberRow {
    Q_OBJECT
public:
    // `roleCellFrom`: the role box's width to grow or shrink from (the width it had before the
    // table changed its columns); the box reaches its own width over 160 ms.
    EmployeeRow(const MemberRowData &data, CompanyCommandLayout layout, const MemberRowActions &actions,
                QWidget *parent = nullptr, std::optional<int> roleCellFrom = std::nullopt);
    void setData(const MemberRowData &data);
    QWidget *roleCell() const { return _roleCell; }

private:
    QWidget *_roleCell = nullptr;
    QVariantAnimation *_roleCellSize = nullptr;
};

// One row of the narrow list: avatar, name, e-mail and role (a tap changes the role where
// allowed), and the profile and delete buttons in a box 86 wide.
class MobileEmployeeRow : public MemberRow {
    Q_OBJECT
public:
    MobileEmployeeRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent = nullptr);
    // Every row is this tall: the list places them by it.
    static int rowHeight();
    void setData(const MemberRowData &data);
    QWidget *roleArea() const { return _roleArea; }

private:
    QWidget *_roleArea = nullptr;
};
