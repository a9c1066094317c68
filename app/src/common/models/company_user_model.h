#pragma once

#include "common/models/record_identity.h"
#include "common/models/registration_attribution_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A company as listed under a user's roles.
struct CompanyShortBase
{
    QString id;
    QString name;
    std::optional<QString> logoUrl;
    RecordIdentity identity;

    static CompanyShortBase fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString debugText() const;

    bool operator==(const CompanyShortBase &) const = default;
};

// The user's role in one company.
struct MeRoleEntry
{
    QString type; // a RolesConst value
    std::optional<CompanyShortBase> companyBase;

    static MeRoleEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    MeRoleEntry copyWith(const std::optional<CompanyShortBase> &company) const;
    QString debugText() const;
    // Same type and the very same company record (both absent counts as the same).
    friend bool operator==(const MeRoleEntry &a, const MeRoleEntry &b);
};

size_t qHash(const MeRoleEntry &entry, size_t seed = 0);

// A user; the signed-in user when read from the user endpoint. Two users are equal when
// their ids are.
struct Me
{
    QString id;
    QString email;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    QList<MeRoleEntry> roles;

    // The user endpoint's reply: {"me": {…}, "roles": […]}.
    static Me fromJson(const QJsonObject &json);
    // A flat user object; roles are always empty.
    static Me fromClearJson(const QJsonObject &json);
    // The flat form, with "roles".
    QJsonObject toJson() const;
    friend bool operator==(const Me &a, const Me &b) { return a.id == b.id; }
};

size_t qHash(const Me &me, size_t seed = 0);

// A person's contact data within a company.
struct CompanyStaffProfile
{
    std::optional<QString> phone;
    std::optional<QString> chatUrl;

    static CompanyStaffProfile fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const CompanyStaffProfile &) const = default;
};

// The body that changes a person's contact data within a company.
using CompanyStaffProfileUpdate = CompanyStaffProfile;

// One person's role in a company.
struct RoleCompanyEntry
{
    QString type;
    std::optional<Me> user;
    std::optional<CompanyStaffProfile> profile;

    static RoleCompanyEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const RoleCompanyEntry &) const = default;
};

// A company in full.
struct CompanyBase
{
    QString id;
    QString name;
    QString email;
    std::optional<QString> logoUrl;
    bool isPrivateGardener = false;
    QList<RoleCompanyEntry> roles;

    static CompanyBase fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    CompanyBase copyWith(const QList<RoleCompanyEntry> &newRoles) const;
    CompanyShortBase toCompanyShort() const;

    bool operator==(const CompanyBase &) const = default;
};

// The role entries of the company that have a user whose name (else e-mail) holds the
// search text, any case, in the staff order; an empty search keeps all, no company none.
QList<RoleCompanyEntry> membersMatching(const std::optional<CompanyBase> &company, const QString &search);

// One entry of a company's staff list.
struct CompanyStaffItem
{
    Me user;
    QString role;
    std::optional<CompanyStaffProfile> profile;

    static CompanyStaffItem fromJson(const QJsonObject &json);
    RoleCompanyEntry toRoleCompanyEntry() const;

    bool operator==(const CompanyStaffItem &) const = default;
};

class RolesConst
{
public:
    static inline const QString owner = QStringLiteral("owner");
    static inline const QString admin = QStringLiteral("admin");
    static inline const QString expert = QStringLiteral("expert");
    static inline const QString employee = QStringLiteral("employee");

    // The translated role name; an empty text for any other role type.
    static QString getRoleTitle(const QString &roleType);
};

// A user in look-ups; equal by id.
struct AdditionalUserDataShort
{
    QString id;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;

    static AdditionalUserDataShort fromJson(const QJsonObject &json);
    // From a JSON text or a map holding "users", or from a list; anything else is empty.
    static QList<AdditionalUserDataShort> listFromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    QString debugText() const;
    friend bool operator==(const AdditionalUserDataShort &a, const AdditionalUserDataShort &b) { return a.id == b.id; }
};

// A company in look-ups; equal by id.
struct AdditionalCompanyDataShort
{
    QString id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> logoUrl;

    static AdditionalCompanyDataShort fromJson(const QJsonObject &json);
    // From a JSON text or a map holding "companies", or from a list; anything else is empty.
    static QList<AdditionalCompanyDataShort> listFromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    QString debugText() const;
    friend bool operator==(const AdditionalCompanyDataShort &a, const AdditionalCompanyDataShort &b) { return a.id == b.id; }
};

// Registration and sign-in bodies. The one-time code is a parameter, never stored.
struct RegistrationUser
{
    QString email;
    QString name;
    QString phone;

    QJsonObject toRegistrationJson() const;
    QJsonObject emailJson() const;
    QJsonObject toLoginJsonWithOtp(const QString &otp) const;
    // "attribution" only when a record is given and its JSON is not empty.
    QJsonObject toRegistrationJsonWithOtp(const QString &otp,
                                          const std::optional<RegistrationAttributionModel> &attribution) const;
    QJsonObject toPatchNameAndPhoneJson() const;

    bool operator==(const RegistrationUser &) const = default;
};

// The body that creates a company; the logo is uploaded separately.
struct RegistrationCompany
{
    QString name;
    QString email;

    QJsonObject toJson() const;

    bool operator==(const RegistrationCompany &) const = default;
};

struct DeleteCompanyMapper
{
    QString companyId;
    QString companyDeletionCode;

    QJsonObject toJson() const;

    bool operator==(const DeleteCompanyMapper &) const = default;
};

struct CompanyStaffRoleUpdate
{
    QString type;

    QJsonObject toJson() const;

    bool operator==(const CompanyStaffRoleUpdate &) const = default;
};

struct InviteCreateRequest
{
    QString inviteeRoleType;
    QString expirationDate;

    QJsonObject toJson() const;

    bool operator==(const InviteCreateRequest &) const = default;
};

// A created invitation.
struct InviteEntry
{
    QString id;
    QString status;

    static InviteEntry fromJson(const QJsonObject &json);

    bool operator==(const InviteEntry &) const = default;
};
