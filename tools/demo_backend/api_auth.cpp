// The auth service: one-time codes, sign-in and tokens, the signed-in user, companies, staff
// and invitations, and the pictures uploaded for avatars and logos.

#include "demo_auth.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <QRegularExpression>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace {

// A purpose is given both when a code is issued and when it is consumed, so the two places have to
// pass the same text.
const QString signInPurpose = QStringLiteral("sign-in");
// Shared by the e-mail change and the password change, which both take their code from /codes/otp.
const QString accountPurpose = QStringLiteral("account");
// Holds "owner" as well, so the handlers that assign a role have to refuse it separately. In these
// routes the owner role is given only to the creator of a company.
const QStringList roleTypes{QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("employee"),
                            QStringLiteral("expert")};

// Prefixes the service's base path; the picture route at the end is the one registered without it.
QString auth(const QString &path)
{
    return QStringLiteral("/auth/api/v1") + path;
}

QString requiredEmail(const QJsonObject &body)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    const QString email = requiredText(body, QStringLiteral("email")).trimmed();
    if (!shape.match(email).hasMatch())
        throw DemoError::invalidField(QStringLiteral("email"), QStringLiteral("Enter a valid e-mail address."));
    return email;
}

// The id comes from the store's metadata and not from the address given at sign-in.
QString demoUser(const DemoStore &store)
{
    return store.meta(QStringLiteral("demo_user_id"));
}

DemoReply tokens(const DemoTokenPair &pair)
{
    return DemoReply::json(201, QJsonObject{{QStringLiteral("access_token"), pair.accessToken},
                                            {QStringLiteral("refresh_token"), pair.refreshToken}});
}

// The code never appears in the HTTP reply; the codeIssued callback is the way it gets out, and it
// is optional. The callback receives the normalised address, while issueCode gets the address as
// passed in.
void sendCode(DemoCall &call, const QString &email, const QString &purpose)
{
    const QString code = call.context.auth.issueCode(email, purpose);
    if (call.context.codeIssued)
        call.context.codeIssued(DemoAuth::normalizedEmail(email), purpose, code);
}

// The company id is part of the purpose, so a code requested for "c1" is filed under
// "company-deletion:c1" and does not carry the purpose of any other company.
QString companyDeletionPurpose(const QString &companyId)
{
    return QStringLiteral("company-deletion:") + companyId;
}

// The picture of a form's "file" part, stored; its path.
QString storePicture(DemoCall &call)
{
    // The list has to stay in a local variable, because `file` is an iterator into it until the
    // picture is stored. A part that is present but empty counts as missing.
    const QList<DemoFormPart> parts = multipartParts(call.request);
    const auto file = std::find_if(parts.begin(), parts.end(), [](const DemoFormPart &part) { return part.name == "file"; });
    if (file == parts.end() || file->body.isEmpty())
        throw DemoError::invalidField(QStringLiteral("file"), QStringLiteral("A picture is required."));
    return storedMedia(call.context.store, *file);
}

// Gives exactly the fields a client may set. The update route copies these keys over the stored
// company, so a key added here becomes editable there, while id, logo_url and is_private_gardener
// stay as they are.
QJsonObject companyFields(const QJsonObject &body)
{
    const QString name = requiredText(body, QStringLiteral("name")).trimmed();
    // Checked after trimming, so a name made of spaces is refused as well.
    if (name.isEmpty())
        throw DemoError::invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
    return {{QStringLiteral("name"), name}, {QStringLiteral("email"), optionalText(body, QStringLiteral("email"))}};
}

// The link between a user and a company, with the role in "type". It has no id of its own: callers
// store it under "companyId:userId". The profile starts with explicit nulls, so both keys are
// present from the beginning.
QJsonObject membership(const QString &companyId, const QString &userId, const QString &type)
{
    return {{QStringLiteral("company_id"), companyId},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("type"), type},
            {QStringLiteral("profile"), QJsonObject{{QStringLiteral("phone"), QJsonValue::Null},
                                                    {QStringLiteral("chat_url"), QJsonValue::Null}}}};
}

// Fetches the record of the staff member a route names, who need not be the caller. The caller's
// own right to act is checked separately with requireMember or requireManager, and the handlers do
// that first.
QJsonObject requireMembership(DemoCall &call, const QString &companyId, const QString &userId)
{
    const auto found = call.context.store.record(kind::membership, companyId + u':' + userId);
    if (!found)
        throw DemoError::notFound();
    return *found;
}

} // namespace

// Registers one handler per method and path. Each "{}" in a path is read with call.arg(), counted
// from 0, and signed-in handlers know the caller from call.userId. A handler refuses a request
// either by returning an error reply or by throwing a DemoError, here or in a helper. Checks come
// before store.put, so a refused request leaves the stored records unchanged.
void addAuthRoutes(DemoRouter &router)
{
    // Every address may sign in: the demo has one user, whom every sign-in opens.
    router.add("POST", auth(QStringLiteral("/users/email-availability")), Access::open, [](DemoCall &call) {
        // Called for its check alone: a malformed address is refused, and any other gets the same
        // answer.
        requiredEmail(call.request.jsonObject());
        return DemoReply::json(201, QJsonObject{{QStringLiteral("is_available"), false}});
    });

    router.add("POST", auth(QStringLiteral("/otp/login")), Access::open, [](DemoCall &call) {
        // The address is checked while the arguments are evaluated, so no code is issued for a
        // malformed one.
        sendCode(call, requiredEmail(call.request.jsonObject()), signInPurpose);
        return DemoReply::json(201, QJsonObject{});
    });

    // One handler serves both login and registration; the last path segment tells them apart
    // further down.
    const auto signIn = [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        const QString email = requiredEmail(body);
        const QString code = requiredText(body, QStringLiteral("otp"));
        // The code is looked up under the address in this request, so it has to be the one the
        // code was requested for. After this check the address plays no further part.
        if (!call.context.auth.consumeCode(email, signInPurpose, code))
            return DemoReply::error(401, QStringLiteral("The code is wrong or has expired."));
        const QString userId = demoUser(call.context.store);
        // Registration does not create a user. It fills in the name and phone of the existing one,
        // and a blank value leaves the stored one alone: a body with a name and an empty phone
        // changes the name only.
        if (call.request.segments.last() == u"register") {
            QJsonObject user = existing(call.context.store, kind::user, userId);
            for (const QString &key : {QStringLiteral("name"), QStringLiteral("phone")}) {
                const QString value = optionalText(body, key).trimmed();
                if (!value.isEmpty())
                    user.insert(key, value);
            }
            // The third argument files a record under a parent, by which children() finds it
            // later. Users have none, so it is empty here; memberships and invitations pass their
            // company id.
            call.context.store.put(kind::user, userId, {}, user);
        }
        return tokens(call.context.auth.issueTokens(userId));
    };
    router.add("POST", auth(QStringLiteral("/users/login")), Access::open, signIn);
    router.add("POST", auth(QStringLiteral("/users/register")), Access::open, signIn);

    // Open because the Authorization header carries the refresh token here instead of an access
    // token.
    router.add("POST", auth(QStringLiteral("/users/refresh")), Access::open, [](DemoCall &call) {
        const QByteArray header = call.request.header("Authorization").trimmed();
        // mid(7) cuts off "Bearer " with its space. The prefix is compared with its case, and a
        // header without it sends an empty token on to refresh().
        const QString token = header.startsWith("Bearer ") ? QString::fromLatin1(header.mid(7).trimmed()) : QString();
        const auto pair = call.context.auth.refresh(token);
        // refresh() hands back a new pair or nothing, and the client gets both tokens anew, in the
        // same form as after sign-in.
        if (!pair)
            return DemoReply::error(401, QStringLiteral("The refresh token is invalid, expired or spent."));
        return tokens(*pair);
    });

    router.add("POST", auth(QStringLiteral("/users/motivation")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        // Both calls serve only to refuse a body that lacks these fields; the values are not
        // stored.
        requiredText(body, QStringLiteral("about_me"));
        requiredTextList(body, QStringLiteral("features"));
        return DemoReply::json(201, QJsonObject{});
    });

    router.add("GET", auth(QStringLiteral("/users")), Access::signedIn, [](DemoCall &call) {
        QJsonArray users;
        for (const QString &id : call.request.queryValues(QStringLiteral("user_ids"))) {
            // Unknown ids are skipped instead of failing the request, so the reply can be shorter
            // than the list asked for. An id that is asked for twice appears twice.
            if (!call.context.store.record(kind::user, id))
                continue;
            const QJsonObject user = userJson(call.context.store, id);
            // Copies three chosen fields instead of passing the whole user on, so the e-mail
            // address and the phone stay out of this reply.
            users.append(QJsonObject{{QStringLiteral("id"), id},
                                     {QStringLiteral("name"), user.value(QStringLiteral("name"))},
                                     {QStringLiteral("avatar_url"), user.value(QStringLiteral("avatar_url"))}});
        }
        return DemoReply::json(200, QJsonObject{{QStringLiteral("users"), users}});
    });

    // Codes for changing the e-mail address or the password, sent to the given address.
    router.add("POST", auth(QStringLiteral("/codes/otp")), Access::signedIn, [](DemoCall &call) {
        // For an e-mail change this is the new address: the change route consumes the code under
        // the address it is about to store, so the code has to be requested for that one.
        sendCode(call, requiredEmail(call.request.jsonObject()), accountPurpose);
        return DemoReply::json(201, QJsonObject{});
    });

    router.add("POST", auth(QStringLiteral("/otp/company-deletion")), Access::signedIn, [](DemoCall &call) {
        const QString companyId = requiredText(call.request.jsonObject(), QStringLiteral("company_id"));
        // requireMember returns the caller's role, so one call both checks the membership and lets
        // the owner be told from the rest.
        if (requireMember(call.context.store, companyId, call.userId) != u"owner")
            throw DemoError::forbidden();
        // Taken from the stored user and not from the request. The deletion route reads the same
        // field again, so a code requested before a change of address no longer matches after it.
        const QString email = existing(call.context.store, kind::user, call.userId).value(QStringLiteral("email")).toString();
        sendCode(call, email, companyDeletionPurpose(companyId));
        return DemoReply::json(201, QJsonObject{});
    });

    router.add("GET", auth(QStringLiteral("/me")), Access::signedIn,
               [](DemoCall &call) { return DemoReply::json(200, meJson(call.context.store, call.userId)); });

    router.add("PUT", auth(QStringLiteral("/me")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        QJsonObject user = existing(call.context.store, kind::user, call.userId);
        const QString name = requiredText(body, QStringLiteral("name")).trimmed();
        // Unlike at registration, a blank name is an error here.
        if (name.isEmpty())
            throw DemoError::invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
        user.insert(QStringLiteral("name"), name);
        const QString phone = optionalText(body, QStringLiteral("phone")).trimmed();
        // A blank phone clears the stored one to null, whereas registration ignores a blank phone.
        user.insert(QStringLiteral("phone"), phone.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(phone));
        call.context.store.put(kind::user, call.userId, {}, user);
        return DemoReply::json(200, meJson(call.context.store, call.userId));
    });

    router.add("PUT", auth(QStringLiteral("/me/avatar")), Access::signedIn, [](DemoCall &call) {
        QJsonObject user = existing(call.context.store, kind::user, call.userId);
        // storePicture throws when no picture was sent, which happens before the put, so the old
        // avatar stays. The user is read in full first because the whole record is written back.
        user.insert(QStringLiteral("avatar_url"), storePicture(call));
        call.context.store.put(kind::user, call.userId, {}, user);
        return DemoReply::json(200, meJson(call.context.store, call.userId));
    });

    router.add("PUT", auth(QStringLiteral("/me/email")), Access::signedIn, [](DemoCall &call) {
        const QString email = requiredEmail(call.request.jsonObject());
        // The code travels in the query and the address in the body. Both have to fit the pair
        // used at /codes/otp before the user record is touched.
        if (!call.context.auth.consumeCode(email, accountPurpose, call.request.queryValue(QStringLiteral("change_email_code"))))
            return DemoReply::error(400, QStringLiteral("The code is wrong or has expired."));
        QJsonObject user = existing(call.context.store, kind::user, call.userId);
        user.insert(QStringLiteral("email"), email);
        call.context.store.put(kind::user, call.userId, {}, user);
        return DemoReply::empty(204);
    });

    // The system signs in with codes only; a password change is the confirmation of its code.
    router.add("PUT", auth(QStringLiteral("/me/password")), Access::signedIn, [](DemoCall &call) {
        const QString email = requiredEmail(call.request.jsonObject());
        // A wrong code is the only thing that can fail once the address has the right shape; with
        // a right one the reply is an empty 204 and no record changes.
        if (!call.context.auth.consumeCode(email, accountPurpose,
                                           call.request.queryValue(QStringLiteral("change_password_code"))))
            return DemoReply::error(400, QStringLiteral("The code is wrong or has expired."));
        return DemoReply::empty(204);
    });

    router.add("DELETE", auth(QStringLiteral("/me/companies/{}/")), Access::signedIn, [](DemoCall &call) {
        const QString companyId = call.arg(0);
        // Keeps a company from losing its owner, whose way out is to delete the company.
        if (requireMember(call.context.store, companyId, call.userId) == u"owner")
            return DemoReply::error(403, QStringLiteral("The owner cannot leave the company."));
        call.context.store.remove(kind::membership, companyId + u':' + call.userId);
        return DemoReply::empty(204);
    });

    router.add("POST", auth(QStringLiteral("/companies")), Access::signedIn, [](DemoCall &call) {
        // The id is made first because it is the key of the company, half of the membership's key
        // and the parent the membership is filed under.
        const QString id = newId();
        QJsonObject company = companyFields(call.request.jsonObject());
        company.insert(QStringLiteral("id"), id);
        company.insert(QStringLiteral("logo_url"), QJsonValue::Null);
        company.insert(QStringLiteral("is_private_gardener"), false);
        call.context.store.put(kind::company, id, {}, company);
        // Makes the creator the owner. Without this record nobody would hold a role in the new
        // company, and the role checks of the other routes would have nothing to go by.
        call.context.store.put(kind::membership, id + u':' + call.userId, id, membership(id, call.userId, QStringLiteral("owner")));
        return DemoReply::json(201, companyJson(call.context.store, id));
    });

    router.add("GET", auth(QStringLiteral("/companies")), Access::signedIn, [](DemoCall &call) {
        QJsonArray companies;
        for (const QString &id : call.request.queryValues(QStringLiteral("company_ids"))) {
            const auto company = call.context.store.record(kind::company, id);
            // As with users, ids without a record are left out of the reply without an error.
            if (!company)
                continue;
            companies.append(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("name"), company->value(QStringLiteral("name"))},
                                         {QStringLiteral("email"), company->value(QStringLiteral("email"))},
                                         {QStringLiteral("logo_url"), company->value(QStringLiteral("logo_url"))}});
        }
        return DemoReply::json(200, QJsonObject{{QStringLiteral("companies"), companies}});
    });

    router.add("GET", auth(QStringLiteral("/companies/{}")), Access::signedIn, [](DemoCall &call) {
        // Called for its check; the role it returns is not needed.
        requireMember(call.context.store, call.arg(0), call.userId);
        return DemoReply::json(200, companyJson(call.context.store, call.arg(0)));
    });

    router.add("PUT", auth(QStringLiteral("/companies/{}")), Access::signedIn, [](DemoCall &call) {
        requireManager(call.context.store, call.arg(0), call.userId);
        QJsonObject company = existing(call.context.store, kind::company, call.arg(0));
        const QJsonObject fields = companyFields(call.request.jsonObject());
        // Overwrites only the keys from companyFields, so the id, the logo and the other stored
        // fields survive the update.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            company.insert(it.key(), it.value());
        call.context.store.put(kind::company, call.arg(0), {}, company);
        return DemoReply::json(200, companyJson(call.context.store, call.arg(0)));
    });

    router.add("PUT", auth(QStringLiteral("/companies/{}/logo")), Access::signedIn, [](DemoCall &call) {
        requireManager(call.context.store, call.arg(0), call.userId);
        QJsonObject company = existing(call.context.store, kind::company, call.arg(0));
        // A form without a picture throws here, before the put, and the present logo stays.
        company.insert(QStringLiteral("logo_url"), storePicture(call));
        call.context.store.put(kind::company, call.arg(0), {}, company);
        return DemoReply::json(200, companyJson(call.context.store, call.arg(0)));
    });

    router.add("DELETE", auth(QStringLiteral("/companies/{}")), Access::signedIn, [](DemoCall &call) {
        const QString companyId = call.arg(0);
        // Ownership is checked before the code, so a request from another member does not use up
        // the owner's code.
        if (requireMember(call.context.store, companyId, call.userId) != u"owner")
            throw DemoError::forbidden();
        const QString email = existing(call.context.store, kind::user, call.userId).value(QStringLiteral("email")).toString();
        if (!call.context.auth.consumeCode(email, companyDeletionPurpose(companyId),
                                           call.request.queryValue(QStringLiteral("company_deletion_code"))))
            return DemoReply::error(400, QStringLiteral("The code is wrong or has expired."));
        // Removes what is filed under the company, kind by kind, and the company itself last. The
        // loop reaches only the kinds in this list, so a new kind stored under a company has to be
        // added here.
        for (const QString &childKind : {kind::membership, kind::growingArea, kind::invitation, kind::controlUnit, kind::techmap}) {
            for (const QJsonObject &child : call.context.store.children(childKind, companyId)) {
                // Memberships have no "id" field, so their key is put together again from the
                // company and the user, such as "c1:u1". The other kinds are stored under their
                // own id.
                const QString childId = childKind == kind::membership
                    ? companyId + u':' + child.value(QStringLiteral("user_id")).toString()
                    : child.value(QStringLiteral("id")).toString();
                call.context.store.remove(childKind, childId);
            }
        }
        call.context.store.remove(kind::company, companyId);
        return DemoReply::empty(204);
    });

    router.add("GET", auth(QStringLiteral("/companies/{}/staff")), Access::signedIn, [](DemoCall &call) {
        requireMember(call.context.store, call.arg(0), call.userId);
        QJsonArray items;
        for (const QJsonObject &member : call.context.store.children(kind::membership, call.arg(0)))
            items.append(staffItemJson(call.context.store, member));
        return DemoReply::json(200, QJsonObject{{QStringLiteral("items"), items}});
    });

    router.add("PUT", auth(QStringLiteral("/companies/{}/staff/{}")), Access::signedIn, [](DemoCall &call) {
        requireManager(call.context.store, call.arg(0), call.userId);
        QJsonObject member = requireMembership(call, call.arg(0), call.arg(1));
        const QString type = requiredText(call.request.jsonObject(), QStringLiteral("type"));
        // The second test is needed because roleTypes contains "owner": the role is known but
        // cannot be assigned here.
        if (!roleTypes.contains(type) || type == u"owner")
            throw DemoError::invalidField(QStringLiteral("type"), QStringLiteral("Choose admin, employee or expert."));
        // The other half of the rule: the owner cannot be demoted either. Together the two tests
        // keep the set of owners fixed, whatever role is asked for.
        if (member.value(QStringLiteral("type")).toString() == u"owner")
            return DemoReply::error(400, QStringLiteral("The owner's role cannot change."));
        member.insert(QStringLiteral("type"), type);
        // The company id is passed again as the parent, so the member still turns up in the staff
        // list.
        call.context.store.put(kind::membership, call.arg(0) + u':' + call.arg(1), call.arg(0), member);
        return DemoReply::empty(204);
    });

    router.add("DELETE", auth(QStringLiteral("/companies/{}/staff/{}")), Access::signedIn, [](DemoCall &call) {
        requireManager(call.context.store, call.arg(0), call.userId);
        const QJsonObject member = requireMembership(call, call.arg(0), call.arg(1));
        // Holds for managers and for the owner alike, so this route cannot leave a company without
        // its owner.
        if (member.value(QStringLiteral("type")).toString() == u"owner")
            return DemoReply::error(400, QStringLiteral("The owner cannot be removed."));
        call.context.store.remove(kind::membership, call.arg(0) + u':' + call.arg(1));
        return DemoReply::empty(204);
    });

    router.add("GET", auth(QStringLiteral("/companies/{}/staff/{}/profile")), Access::signedIn, [](DemoCall &call) {
        requireMember(call.context.store, call.arg(0), call.userId);
        const QJsonObject member = requireMembership(call, call.arg(0), call.arg(1));
        // toObject() gives an empty object if the record has no profile, so the client receives an
        // object in either case.
        return DemoReply::json(200, member.value(QStringLiteral("profile")).toObject());
    });

    router.add("PUT", auth(QStringLiteral("/companies/{}/staff/{}/profile")), Access::signedIn, [](DemoCall &call) {
        // Members may edit their own profile; anyone else's takes a manager. The membership is
        // still looked up afterwards, so a caller outside the company gets the not-found error
        // even for their own id.
        if (call.arg(1) != call.userId)
            requireManager(call.context.store, call.arg(0), call.userId);
        QJsonObject member = requireMembership(call, call.arg(0), call.arg(1));
        const QJsonObject body = call.request.jsonObject();
        const auto orNull = [](const QString &text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); };
        // The profile is replaced as a whole and not merged: sending a blank phone with a chat
        // address clears the stored phone to null.
        member.insert(QStringLiteral("profile"),
                      QJsonObject{{QStringLiteral("phone"), orNull(optionalText(body, QStringLiteral("phone")).trimmed())},
                                  {QStringLiteral("chat_url"), orNull(optionalText(body, QStringLiteral("chat_url")).trimmed())}});
        call.context.store.put(kind::membership, call.arg(0) + u':' + call.arg(1), call.arg(0), member);
        return DemoReply::empty(204);
    });

    router.add("POST", auth(QStringLiteral("/invitations")), Access::signedIn, [](DemoCall &call) {
        // The company comes from the query and the role and date from the body.
        const QString companyId = call.request.queryValue(QStringLiteral("company_id"));
        requireManager(call.context.store, companyId, call.userId);
        const QJsonObject body = call.request.jsonObject();
        const QString role = requiredText(body, QStringLiteral("invitee_role_type"));
        // An invitation cannot hand out ownership, by the same pair of tests as in the role
        // change.
        if (!roleTypes.contains(role) || role == u"owner")
            throw DemoError::invalidField(QStringLiteral("invitee_role_type"), QStringLiteral("Choose admin, employee or expert."));
        const QString id = newId();
        // The date is kept as the text the client sent and is parsed only when someone replies. A
        // missing date throws while this object is being built, so nothing is stored.
        const QJsonObject invitation{{QStringLiteral("id"), id},
                                     {QStringLiteral("status"), QStringLiteral("pending")},
                                     {QStringLiteral("company_id"), companyId},
                                     {QStringLiteral("invitee_role_type"), role},
                                     {QStringLiteral("expiration_date"), requiredText(body, QStringLiteral("expiration_date"))}};
        call.context.store.put(kind::invitation, id, companyId, invitation);
        return DemoReply::json(201, invitation);
    });

    router.add("POST", auth(QStringLiteral("/invitations/{}/reply")), Access::signedIn, [](DemoCall &call) {
        QJsonObject invitation = existing(call.context.store, kind::invitation, call.arg(0));
        // Declining is not supported: any other status is refused, and the invitation stays as it
        // was.
        if (requiredText(call.request.jsonObject(), QStringLiteral("status")) != u"accepted")
            throw DemoError::invalidField(QStringLiteral("status"), QStringLiteral("Only \"accepted\" is understood."));
        const QDateTime expires = QDateTime::fromString(invitation.value(QStringLiteral("expiration_date")).toString(), Qt::ISODate);
        // Only a pending invitation can be used, so it works once. The comparison is strict: one
        // that expires at 12:00:00 is still accepted at that moment and refused a second later. A
        // date that does not parse sets no limit, since isValid() is false.
        if (invitation.value(QStringLiteral("status")).toString() != u"pending"
            || (expires.isValid() && expires < call.context.now()))
            return DemoReply::error(400, QStringLiteral("The invitation has expired or was used."));
        const QString companyId = invitation.value(QStringLiteral("company_id")).toString();
        // Someone who already belongs to the company keeps the present role: an admin who accepts
        // an invitation as employee remains an admin. The invitation counts as used all the same.
        if (roleOf(call.context.store, companyId, call.userId).isEmpty())
            call.context.store.put(kind::membership, companyId + u':' + call.userId, companyId,
                                   membership(companyId, call.userId, invitation.value(QStringLiteral("invitee_role_type")).toString()));
        // Marked after the membership is in place; from here on the status test above turns down a
        // second reply.
        invitation.insert(QStringLiteral("status"), QStringLiteral("accepted"));
        call.context.store.put(kind::invitation, call.arg(0), companyId, invitation);
        return DemoReply::empty(204);
    });

    // Pictures load without a token, as from a file host.
    router.add("GET", QStringLiteral("/media/{}"), Access::open, [](DemoCall &call) {
        // The pair is handed to the reply in reverse order, second before first. An unknown name
        // ends in the not-found error.
        const auto picture = call.context.store.media(call.arg(0));
        if (!picture)
            throw DemoError::notFound();
        return DemoReply::bytes(200, picture->second, picture->first);
    });
}
