/*
 * Reads users, companies, roles and invites from backend JSON, writes them back, and builds the
 * request bodies for registration, login and staff changes. A user comes in two shapes: under "me"
 * with the roles beside it, or as a clear object without roles, which is how company members and
 * staff items hold it. Required keys throw when missing, while optional ones stay empty. Role
 * lists differ in strictness: a user's list must be there and hold objects, while a company's may
 * be missing and drops other elements. The member search then works on the company record read
 * this way.
 */
#include "common/models/company_user_model.h"

#include "common/models/json_read.h"
#include "common/utils/translation_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Serves the debug texts only, where a missing value and the text "null" look the same.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

// A user that is missing or no object gives nullopt. One that is an object must be complete:
// without an id or e-mail the read throws.
std::optional<Me> optionalUser(const QJsonObject &json)
{
    const QJsonValue user = json.value(QStringLiteral("user"));
    if (!user.isObject())
        return std::nullopt;
    return Me::fromClearJson(user.toObject());
}

// A profile has no required key, so an empty object gives a profile with both fields empty, which
// is not the same as no profile.
std::optional<CompanyStaffProfile> optionalProfile(const QJsonObject &json)
{
    const QJsonValue profile = json.value(QStringLiteral("profile"));
    if (!profile.isObject())
        return std::nullopt;
    return CompanyStaffProfile::fromJson(profile.toObject());
}

// The element list of a look-up reply: a JSON text or a map holding the list under key,
// or the list itself.
QJsonArray lookupElements(const QJsonValue &value, const QString &key)
{
    // A text has to hold an object with the list under key. A bare list written as text throws,
    // although the same list passed as a JSON array is accepted below.
    if (value.isString()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw JsonReadError(QStringLiteral("The look-up reply is no JSON object"));
        const QJsonValue list = document.object().value(key);
        if (!list.isArray())
            JsonRead::fail(key, QStringLiteral("a list"));
        return list.toArray();
    }
    if (value.isObject() && value.toObject().value(key).isArray())
        return value.toObject().value(key).toArray();
    if (value.isArray())
        return value.toArray();
    // Null, a number or a map without a list under key counts as no matches; the missing list is
    // an error only in the text form.
    return {};
}

// The element type is deduced from what reader returns for an object, so a fromJson function can
// be passed as it is and T needs no spelling out.
template<typename Reader>
auto readLookups(const QJsonValue &value, const QString &key, Reader reader)
{
    using T = decltype(reader(QJsonObject()));
    QList<T> result;
    // The loop keeps the returned array alive until it ends. An element that throws ends the whole
    // look-up, so no partial list comes back.
    for (const QJsonValue &element : lookupElements(value, key))
        result.append(reader(JsonRead::objectElement(element, key)));
    return result;
}

} // namespace

CompanyShortBase CompanyShortBase::fromJson(const QJsonObject &json)
{
    CompanyShortBase company;
    company.id = JsonRead::requiredString(json, QStringLiteral("id"));
    company.name = JsonRead::requiredString(json, QStringLiteral("name"));
    company.logoUrl = JsonRead::optionalString(json, QStringLiteral("logo_url"));
    return company;
}

QJsonObject CompanyShortBase::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("logo_url"), jsonOrNull(logoUrl)}};
}

QString CompanyShortBase::debugText() const
{
    return QStringLiteral("CompanyShortBase(id: ") + id + QStringLiteral(", name: ") + name + QLatin1Char(')');
}

MeRoleEntry MeRoleEntry::fromJson(const QJsonObject &json)
{
    MeRoleEntry entry;
    entry.type = JsonRead::requiredString(json, QStringLiteral("type"));
    const QJsonValue company = json.value(QStringLiteral("company"));
    // A company that is null or no object leaves the entry without one; an object must have both
    // id and name, or the whole entry fails.
    if (company.isObject())
        entry.companyBase = CompanyShortBase::fromJson(company.toObject());
    return entry;
}

QJsonObject MeRoleEntry::toJson() const
{
    QJsonObject json{{QStringLiteral("type"), type}};
    // The key is left out when there is no company, not written as null.
    if (companyBase)
        json.insert(QStringLiteral("company"), companyBase->toJson());
    return json;
}

// The argument always replaces the company: passing an empty optional removes it and does not mean
// "keep".
MeRoleEntry MeRoleEntry::copyWith(const std::optional<CompanyShortBase> &company) const
{
    return {type, company};
}

QString MeRoleEntry::debugText() const
{
    return QStringLiteral("MeRoleEntry(type: ") + type + QStringLiteral(", companyBase: ")
        + (companyBase ? companyBase->debugText() : QStringLiteral("null")) + QLatin1Char(')');
}

bool operator==(const MeRoleEntry &a, const MeRoleEntry &b)
{
    if (a.type != b.type || a.companyBase.has_value() != b.companyBase.has_value())
        return false;
    // Both sides are known to agree on having a company, so testing one makes both dereferences
    // valid. The companies are compared by identity alone, not by id, name or logo.
    return !a.companyBase || a.companyBase->identity == b.companyBase->identity;
}

// Hashes just what operator== compares, so equal entries get equal hashes. Without a company the
// second part is 0, and XOR leaves the hash of the type unchanged.
size_t qHash(const MeRoleEntry &entry, size_t seed)
{
    const size_t company = entry.companyBase ? qHash(entry.companyBase->identity) : 0;
    return qHash(entry.type, seed) ^ company;
}

Me Me::fromJson(const QJsonObject &json)
{
    // The roles sit beside "me", not inside it, so the clear read leaves them empty and the loop
    // below fills them.
    Me me = fromClearJson(JsonRead::requiredObject(json, QStringLiteral("me")));
    const QJsonValue roles = json.value(QStringLiteral("roles"));
    // An empty list is accepted, a missing one is not.
    if (!roles.isArray())
        JsonRead::fail(QStringLiteral("roles"), QStringLiteral("a list"));
    for (const QJsonValue &element : roles.toArray())
        me.roles.append(MeRoleEntry::fromJson(JsonRead::objectElement(element, QStringLiteral("roles"))));
    return me;
}

Me Me::fromClearJson(const QJsonObject &json)
{
    Me me;
    me.id = JsonRead::requiredString(json, QStringLiteral("id"));
    me.email = JsonRead::requiredString(json, QStringLiteral("email"));
    me.name = JsonRead::optionalString(json, QStringLiteral("name"));
    me.phone = JsonRead::optionalString(json, QStringLiteral("phone"));
    me.avatarUrl = JsonRead::optionalString(json, QStringLiteral("avatar_url"));
    return me;
}

// Writes one flat object with the roles inside it, which is not the nested shape fromJson reads.
// fromClearJson can read it back, but without the roles.
QJsonObject Me::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("email"), email},
            {QStringLiteral("name"), jsonOrNull(name)},
            {QStringLiteral("phone"), jsonOrNull(phone)},
            {QStringLiteral("avatar_url"), jsonOrNull(avatarUrl)},
            {QStringLiteral("roles"), jsonArrayOf(roles, [](const MeRoleEntry &entry) { return entry.toJson(); })}};
}

// Relies on equal users having equal ids. Records that share an id but differ in another field get
// the same hash, which costs a collision and nothing more.
size_t qHash(const Me &me, size_t seed)
{
    return qHash(me.id, seed);
}

CompanyStaffProfile CompanyStaffProfile::fromJson(const QJsonObject &json)
{
    return {JsonRead::optionalString(json, QStringLiteral("phone")), JsonRead::optionalString(json, QStringLiteral("chat_url"))};
}

QJsonObject CompanyStaffProfile::toJson() const
{
    return {{QStringLiteral("phone"), jsonOrNull(phone)}, {QStringLiteral("chat_url"), jsonOrNull(chatUrl)}};
}

RoleCompanyEntry RoleCompanyEntry::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("type")), optionalUser(json), optionalProfile(json)};
}

// User and profile are left out when empty, and the reader takes a missing key as empty again.
QJsonObject RoleCompanyEntry::toJson() const
{
    QJsonObject json{{QStringLiteral("type"), type}};
    if (user)
        json.insert(QStringLiteral("user"), user->toJson());
    if (profile)
        json.insert(QStringLiteral("profile"), profile->toJson());
    return json;
}

CompanyBase CompanyBase::fromJson(const QJsonObject &json)
{
    CompanyBase company;
    company.id = JsonRead::requiredString(json, QStringLiteral("id"));
    company.name = JsonRead::requiredString(json, QStringLiteral("name"));
    company.email = JsonRead::requiredString(json, QStringLiteral("email"));
    company.logoUrl = JsonRead::optionalString(json, QStringLiteral("logo_url"));
    company.isPrivateGardener = JsonRead::optionalBool(json, QStringLiteral("is_private_gardener")).value_or(false);
    // An element that is no object is dropped, but an object without a type still throws and fails
    // the whole company.
    company.roles = JsonRead::listOfObjectsSkippingOthers(JsonRead::arrayOrEmpty(json, QStringLiteral("roles")),
                                                          &RoleCompanyEntry::fromJson);
    return company;
}

QJsonObject CompanyBase::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("email"), email},
            {QStringLiteral("logo_url"), jsonOrNull(logoUrl)},
            {QStringLiteral("is_private_gardener"), isPrivateGardener},
            {QStringLiteral("roles"), jsonArrayOf(roles, [](const RoleCompanyEntry &entry) { return entry.toJson(); })}};
}

// The new list replaces the old one as a whole; nothing is merged.
CompanyBase CompanyBase::copyWith(const QList<RoleCompanyEntry> &newRoles) const
{
    CompanyBase copy = *this;
    copy.roles = newRoles;
    return copy;
}

// E-mail, gardener flag and roles are dropped. The identity is not assigned, so the result has the
// one a new CompanyShortBase starts with.
CompanyShortBase CompanyBase::toCompanyShort() const
{
    CompanyShortBase company;
    company.id = id;
    company.name = name;
    company.logoUrl = logoUrl;
    return company;
}

// Here the user is required, unlike in RoleCompanyEntry, while a missing role becomes empty text
// and no error.
CompanyStaffItem CompanyStaffItem::fromJson(const QJsonObject &json)
{
    return {Me::fromClearJson(JsonRead::requiredObject(json, QStringLiteral("user"))),
            JsonRead::stringOrEmpty(json, QStringLiteral("role")), optionalProfile(json)};
}

// The role becomes the entry's type, even when it is empty, and the user is always set.
RoleCompanyEntry CompanyStaffItem::toRoleCompanyEntry() const
{
    return {role, user, profile};
}

// The translation key is the role type behind "role_". A type outside the four known ones gives a
// null string without a look-up, so the caller has to handle an empty title.
QString RolesConst::getRoleTitle(const QString &roleType)
{
    if (roleType == owner || roleType == admin || roleType == expert || roleType == employee)
        return TranslationLookup::text(QStringLiteral("role_") + roleType);
    return QString();
}

AdditionalUserDataShort AdditionalUserDataShort::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("id")), JsonRead::optionalString(json, QStringLiteral("name")),
            JsonRead::optionalString(json, QStringLiteral("avatar_url"))};
}

QList<AdditionalUserDataShort> AdditionalUserDataShort::listFromJson(const QJsonValue &value)
{
    // The key matters for the text and map forms of the reply; a bare list is read without it.
    return readLookups(value, QStringLiteral("users"), &AdditionalUserDataShort::fromJson);
}

QJsonObject AdditionalUserDataShort::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), jsonOrNull(name)}, {QStringLiteral("avatar_url"), jsonOrNull(avatarUrl)}};
}

QString AdditionalUserDataShort::debugText() const
{
    return QStringLiteral("AdditionalUserDataShort(id: ") + id + QStringLiteral(", name: ") + orNull(name)
        + QStringLiteral(", avatarUrl: ") + orNull(avatarUrl) + QLatin1Char(')');
}

AdditionalCompanyDataShort AdditionalCompanyDataShort::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("id")), JsonRead::optionalString(json, QStringLiteral("name")),
            JsonRead::optionalString(json, QStringLiteral("email")), JsonRead::optionalString(json, QStringLiteral("logo_url"))};
}

QList<AdditionalCompanyDataShort> AdditionalCompanyDataShort::listFromJson(const QJsonValue &value)
{
    return readLookups(value, QStringLiteral("companies"), &AdditionalCompanyDataShort::fromJson);
}

QJsonObject AdditionalCompanyDataShort::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), jsonOrNull(name)},
            {QStringLiteral("email"), jsonOrNull(email)},
            {QStringLiteral("logo_url"), jsonOrNull(logoUrl)}};
}

QString AdditionalCompanyDataShort::debugText() const
{
    return QStringLiteral("AdditionalCompanyDataShort(id: ") + id + QStringLiteral(", name: ") + orNull(name)
        + QStringLiteral(", email: ") + orNull(email) + QStringLiteral(", logoUrl: ") + orNull(logoUrl) + QLatin1Char(')');
}

QJsonObject RegistrationUser::toRegistrationJson() const
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("name"), name}, {QStringLiteral("phone"), phone}};
}

QJsonObject RegistrationUser::emailJson() const
{
    return {{QStringLiteral("email"), email}};
}

QJsonObject RegistrationUser::toLoginJsonWithOtp(const QString &otp) const
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("otp"), otp}};
}

QJsonObject RegistrationUser::toRegistrationJsonWithOtp(const QString &otp,
                                                        const std::optional<RegistrationAttributionModel> &attribution) const
{
    // Starts from the plain registration body, so a key added there reaches this request as well.
    QJsonObject json = toRegistrationJson();
    json.insert(QStringLiteral("otp"), otp);
    if (attribution) {
        const QJsonObject written = attribution->toJson();
        // An attribution that writes no keys is treated like none, so the body never holds an
        // empty "attribution" object.
        if (!written.isEmpty())
            json.insert(QStringLiteral("attribution"), written);
    }
    return json;
}

QJsonObject RegistrationUser::toPatchNameAndPhoneJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("phone"), phone}};
}

// The logo is sent as an explicit null whatever the record holds, so this body cannot set one.
QJsonObject RegistrationCompany::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("email"), email}, {QStringLiteral("logo_url"), QJsonValue::Null}};
}

QJsonObject DeleteCompanyMapper::toJson() const
{
    return {{QStringLiteral("company_id"), companyId}, {QStringLiteral("company_deletion_code"), companyDeletionCode}};
}

QJsonObject CompanyStaffRoleUpdate::toJson() const
{
    return {{QStringLiteral("type"), type}};
}

QJsonObject InviteCreateRequest::toJson() const
{
    return {{QStringLiteral("invitee_role_type"), inviteeRoleType}, {QStringLiteral("expiration_date"), expirationDate}};
}

InviteEntry InviteEntry::fromJson(const QJsonObject &json)
{
    InviteEntry entry;
    entry.id = JsonRead::requiredString(json, QStringLiteral("id"));
    entry.status = JsonRead::requiredString(json, QStringLiteral("status"));
    // Checked, not kept.
    JsonRead::requiredString(json, QStringLiteral("invitee_role_type"));
    JsonRead::requiredString(json, QStringLiteral("expiration_date"));
    return entry;
}

QList<RoleCompanyEntry> membersMatching(const std::optional<CompanyBase> &company, const QString &search)
{
    QList<RoleCompanyEntry> kept;
    // No company gives an empty list, the same answer as a company where nobody matches.
    if (!company)
        return kept;
    const QString wanted = search.toLower();
    for (const RoleCompanyEntry &entry : company->roles) {
        // An entry without a user is dropped even when the search is empty. The e-mail is searched
        // only when the name is missing: "ann" finds a member named "Anna", but her e-mail does
        // not find her. A name that is present but empty does not fall back to the e-mail either.
        // Both sides are in lower case, so case plays no part, and the order of the roles is kept.
        if (entry.user && (wanted.isEmpty() || entry.user->name.value_or(entry.user->email).toLower().contains(wanted)))
            kept.append(entry);
    }
    return kept;
}
