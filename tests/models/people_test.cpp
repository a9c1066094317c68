/*
 * Checks the records for people, companies, notifications, task filters and device kinds against
 * fixed expectations. The usual path is a JSON literal read with fromJson, a look at the fields,
 * then toJson compared with the object expected; refused input goes through readError, where a
 * non-null text means the reader threw. Cases that compare translated texts first install a lookup
 * that answers with the key itself. That lookup is shared state and nothing here puts the former
 * one back, so a case that needs it installs it anew.
 */
#include "models_test.h"

#include "common/models/company_user_model.h"
#include "common/models/device_kinds.h"
#include "common/models/notification_model.h"
#include "common/models/task_filter.h"
#include "common/utils/translation_lookup.h"
#include "async_test.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>

#include <ctime>

namespace {

// Makes a translated text reveal the key it came from, so the cases do not depend on the wording
// of a language. The two sunrise keys return templates instead, because a bare key would hide the
// sign, hours and minutes filled in.
void installBracketedTexts()
{
    TranslationLookup::install([](const QString &key) -> QString {
        // With these placeholders sunrise-01:30 is expected to come out as "-01:30 from sunrise".
        if (key == "sunrise_time_offset_full")
            return "@sign@hours:@minutes from sunrise";
        // Applies when the minutes are zero: sunrise+02:00 is expected as "+02 h from sunrise",
        // with the sign and the leading zero kept.
        if (key == "sunrise_time_offset_hours_only")
            return "@sign@hours h from sunrise";
        return "<" + key + ">";
    });
}

} // namespace

// A person comes in two shapes: the reply with "me" and "roles", and the flat form that toJson
// writes. The flat form loses the roles, so fromJson refuses it and fromClearJson is the reader
// that takes it back.
void ModelsTest::meAndRoles()
{
    const Me me = Me::fromJson(jsonObject(meReply));
    QCOMPARE(me.roles.size(), 2);
    QCOMPARE(me.roles.at(0).companyBase->name, QString("Green Acres"));
    // This role carries a string where the company object belongs. The entry stays in the list
    // without a company; the reply as a whole is not refused.
    QCOMPARE(me.roles.at(1).companyBase, std::nullopt);
    const Me flat = Me::fromClearJson(me.toJson());
    QVERIFY(flat.roles.isEmpty());
    QCOMPARE(flat.toJson().value("avatar_url").toString(), QString("/a/u1.png"));
    // me has two roles and flat has none, so this holds because roles stay out of the comparison.
    // The hash has to follow the same rule, since equal values must hash equally in a QHash or
    // QSet.
    QVERIFY(flat == me);
    QCOMPARE(qHash(flat), qHash(me));
    // An empty list of roles is accepted, while a reply without the key is refused below.
    QVERIFY(Me::fromJson(jsonObject(R"({"me": {"id": "u", "email": "e"}, "roles": []})")).roles.isEmpty());
    QVERIFY(!readError([&] { Me::fromJson(me.toJson()); }).isNull());
    QVERIFY(!readError([] { Me::fromJson(jsonObject(R"({"me": {"id": "u", "email": "e"}})")); }).isNull());
    QVERIFY(!readError([] { Me::fromJson(jsonObject(R"({"me": "u", "roles": []})")); }).isNull());
    QVERIFY(!readError([] { Me::fromClearJson(jsonObject(R"({"id": "u"})")); }).isNull());
    // The name may be missing, as the task filter case reads a person without one, but a number in
    // its place is refused.
    QVERIFY(!readError([] { Me::fromClearJson(jsonObject(R"({"id": "u", "email": "e", "name": 1})")); }).isNull());

    const MeRoleEntry owner = me.roles.at(0);
    QVERIFY(owner == me.roles.at(0));
    QCOMPARE(qHash(owner), qHash(me.roles.at(0)));
    // Rebuilding the company from its own JSON is enough to make the entry unequal to its source,
    // although the type is carried over. The plain copy above stays equal, and so do two entries
    // that have no company.
    const MeRoleEntry renamed = owner.copyWith(CompanyShortBase::fromJson(owner.companyBase->toJson()));
    QVERIFY(!(renamed == owner));
    QCOMPARE(renamed.type, QString("owner"));
    QVERIFY((MeRoleEntry{"expert", std::nullopt} == MeRoleEntry{"expert", std::nullopt}));
    QCOMPARE(MeRoleEntry({"expert", std::nullopt}).debugText(), QString("MeRoleEntry(type: expert, companyBase: null)"));
    QCOMPARE(owner.toJson().value("company").toObject(), jsonObject(R"({"id": "c1", "name": "Green Acres", "logo_url": null})"));
}

void ModelsTest::companiesAndStaff()
{
    const CompanyBase company = CompanyBase::fromJson(jsonObject(companyReply));
    // The reply has no is_private_gardener key, which reads as false; text in that field is
    // refused further down.
    QVERIFY(!company.isPrivateGardener);
    // The reply lists three roles, but the last is the number 7 and is dropped. The second has a
    // list in place of its user and is kept with the user unset.
    QCOMPARE(company.roles.size(), 2);
    QCOMPARE(company.roles.at(0).user->id, QString("u2"));
    QCOMPARE(company.roles.at(0).profile->phone, QString("+1"));
    QCOMPARE(company.roles.at(1).user, std::nullopt);
    QVERIFY(writesBackTheSame<CompanyBase>(company.toJson()));
    // An unset user is left out of the written role, unlike an unset logo_url, which the request
    // bodies below write as null.
    QVERIFY(!company.toJson().value("roles").toArray().at(1).toObject().contains("user"));
    QVERIFY(CompanyBase::fromJson(with(jsonObject(companyReply), "roles", QJsonValue::Null)).roles.isEmpty());
    QVERIFY(!readError([] { CompanyBase::fromJson(jsonObject(R"({"id": "c", "name": "n"})")); }).isNull());
    QVERIFY(!readError([] { CompanyBase::fromJson(jsonObject(R"({"id": "c", "name": "n", "email": "e", "is_private_gardener": "no"})")); }).isNull());
    // The empty argument replaces the two roles with an empty list; it does not mean "keep the
    // present ones".
    QCOMPARE(company.copyWith({}).roles.size(), 0);
    QCOMPARE(company.toCompanyShort().logoUrl, QString("/l.png"));

    const CompanyStaffItem item = CompanyStaffItem::fromJson(jsonObject(R"({"user": {"id": "u3", "email": "c@e"}, "role": null})"));
    // A null role becomes empty text, whereas a missing user makes the reader refuse the item.
    QCOMPARE(item.role, QString(""));
    QCOMPARE(item.toRoleCompanyEntry().user->id, QString("u3"));
    QVERIFY(!readError([] { CompanyStaffItem::fromJson(jsonObject(R"({"role": "admin"})")); }).isNull());

    // Unset optional fields are written as an explicit null in these request bodies, so the key is
    // present in either case.
    QCOMPARE((CompanyStaffProfileUpdate{QString("+1"), std::nullopt}.toJson()), jsonObject(R"({"phone": "+1", "chat_url": null})"));
    QCOMPARE((CompanyStaffRoleUpdate{"expert"}.toJson()), jsonObject(R"({"type": "expert"})"));
    QCOMPARE((RegistrationCompany{"Farm", "f@e"}.toJson()), jsonObject(R"({"name": "Farm", "email": "f@e", "logo_url": null})"));
    QCOMPARE((DeleteCompanyMapper{"c1", "4711"}.toJson()), jsonObject(R"({"company_id": "c1", "company_deletion_code": "4711"})"));
    QCOMPARE((InviteCreateRequest{"employee", "2024-06-01"}.toJson()),
             jsonObject(R"({"invitee_role_type": "employee", "expiration_date": "2024-06-01"})"));
    const InviteEntry invite = InviteEntry::fromJson(
        jsonObject(R"({"id": "i1", "status": "pending", "invitee_role_type": "employee", "expiration_date": "2024-06-01"})"));
    QCOMPARE(invite.status, QString("pending"));
    QVERIFY(!readError([] { InviteEntry::fromJson(jsonObject(R"({"id": "i1", "status": "pending"})")); }).isNull());

    installBracketedTexts();
    QCOMPARE(RolesConst::getRoleTitle("owner"), QString("<role_owner>"));
    // Role codes are matched with case. An unknown code gives empty text and not a bracketed key,
    // so it does not reach the reader as a translation.
    QCOMPARE(RolesConst::getRoleTitle("Owner"), QString(""));
}

void ModelsTest::lookupsAndRegistration()
{
        // The same list is accepted in three wrappings: JSON text inside a string value, an object
        // with a "users" key, and the bare array.
        const auto fromText = AdditionalUserDataShort::listFromJson(QJsonValue(QString::fromUtf8(users)));
    const auto fromMap = AdditionalUserDataShort::listFromJson(QJsonValue(jsonObject(users)));
    QCOMPARE(fromText.size(), 2);
    QCOMPARE(fromText, fromMap);
    QCOMPARE(AdditionalUserDataShort::listFromJson(jsonObject(users).value("users")).size(), 2);
    // A value of an unsuited kind counts as an empty list, but an array with an unsuited entry is
    // refused.
    QVERIFY(AdditionalUserDataShort::listFromJson(QJsonValue(5)).isEmpty());
    QVERIFY(!readError([] { AdditionalUserDataShort::listFromJson(QJsonValue(QJsonArray{1})); }).isNull());
    QCOMPARE(fromText.at(0).debugText(), QString("AdditionalUserDataShort(id: u1, name: Anna, avatarUrl: null)"));
    const auto companies = AdditionalCompanyDataShort::listFromJson(
        QJsonValue(QStringLiteral(R"({"companies": [{"id": "c1", "email": "e"}]})")));
    QCOMPARE(companies.at(0).toJson(), jsonObject(R"({"id": "c1", "name": null, "email": "e", "logo_url": null})"));
    // The left side holds x and lacks the e-mail of the right side, yet both count as equal: the
    // shared id c1 decides.
    QVERIFY((AdditionalCompanyDataShort{"c1", QString("x"), {}, {}} == companies.at(0)));

    const RegistrationUser user{"anna@example.org", "Anna", "+1"};
    QCOMPARE(user.toLoginJsonWithOtp("123456"), jsonObject(R"({"email": "anna@example.org", "otp": "123456"})"));
    QCOMPARE(user.toPatchNameAndPhoneJson(), jsonObject(R"({"name": "Anna", "phone": "+1"})"));
    QCOMPARE(user.emailJson(), jsonObject(R"({"email": "anna@example.org"})"));
    QVERIFY(!user.toRegistrationJsonWithOtp("1", std::nullopt).contains("attribution"));
    // The text "undefined" counts as no value. With nothing else set, the attribution has no
    // content left and its key is omitted, just as when no attribution is passed.
    RegistrationAttributionModel placeholders;
    placeholders.registrationPlatform = QString("undefined");
    QVERIFY(!user.toRegistrationJsonWithOtp("1", placeholders).contains("attribution"));
    RegistrationAttributionModel attribution;
    attribution.registrationPlatform = QString("desktop");
    // Fields of the attribution that are unset are omitted here and not written as null.
    QCOMPARE(user.toRegistrationJsonWithOtp("1", attribution).value("attribution").toObject(),
             jsonObject(R"({"registration_platform": "desktop"})"));
}

void ModelsTest::notifications()
{
    const QJsonObject fixture = jsonObject(R"({"id": "n1", "user_id": "u1", "content": "**Water** the beds",
                                                "is_read": false, "created_at": "2024-05-01T12:30:00Z"})");
    const NotificationModel notification = NotificationModel::fromJson(fixture);
    // The fixture has no company_id; the written form adds it as null.
    QCOMPARE(notification.toJson(), with(fixture, "company_id", QJsonValue::Null));
    int changes = 0;
    const auto notifier = notification.isRead().addNotifier([&] { ++changes; });
    // A copy shares its read flag with the original. Setting the flag through the copy therefore
    // calls the notifier registered on the original, taking changes from 0 to 1, and the original
    // then writes is_read as true.
    const NotificationModel copy = notification;
    copy.isRead() = true;
    QCOMPARE(changes, 1);
    QVERIFY(notification.toJson().value("is_read").toBool());
    QVERIFY(!readError([&] { NotificationModel::fromJson(with(fixture, "is_read", "true")); }).isNull());
    QVERIFY(!readError([&] { NotificationModel::fromJson(without(fixture, "created_at")); }).isNull());

    // The zone is changed for the whole process, so the old value is saved first. A null array
    // means that TZ was not set, in which case the variable is removed afterwards and not set to
    // empty text. Each change is followed by tzset, which makes the C library read TZ again.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    QCOMPARE(notification.formattedCreatedAt(), QString("12:30 01.05.2024"));
    // Tokyo is nine hours ahead of UTC, so 12:30 becomes 21:30 on the same day. The same record
    // gives both texts, which shows that the zone is applied when formatting.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    QCOMPARE(notification.formattedCreatedAt(), QString("21:30 01.05.2024"));
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
    // A created_at that is no date is accepted and shown as it stands, while a missing one is
    // refused above.
    QCOMPARE(NotificationModel::fromJson(with(fixture, "created_at", "yesterday")).formattedCreatedAt(), QString("yesterday"));
}

// The filter has two notions of sameness: sections are told apart even when their fields agree,
// while people are matched by id.
void ModelsTest::taskFilterMembership()
{
    TaskFilter filter;
    QSignalSpy varieties(&filter, &TaskFilter::selectedVarietiesChanged);
    QSignalSpy executors(&filter, &TaskFilter::selectedExecutorsChanged);
    const QJsonObject section = jsonObject(R"({"id": "s1", "growing_area_id": "a", "variety": {"id": "v", "full_name": "T"},
        "stage": {"id": "st"}, "techmap": {"id": "m", "name": "M", "is_published": false}})");
    // Both records are read from the same object, yet selecting the first must not select the
    // second.
    const SectionModel first = SectionModel::fromJson(section);
    const SectionModel sameFields = SectionModel::fromJson(section);
    filter.toggleVariety(first);
    QVERIFY(filter.isVarietySelected(first));
    QVERIFY(!filter.isVarietySelected(sameFields));
    filter.toggleVariety(first);
    QVERIFY(!filter.isVarietySelected(first));
    // Two toggles, on and off, give two signals; asking isVarietySelected adds none.
    QCOMPARE(varieties.count(), 2);

    const Me anna = Me::fromClearJson(jsonObject(R"({"id": "u1", "email": "a"})"));
    const Me annaAgain = Me::fromClearJson(jsonObject(R"({"id": "u1", "email": "changed"})"));
    // Both people have the id u1 and differ in e-mail, so the selection keeps one entry.
    filter.setExecutors({anna, annaAgain});
    QCOMPARE(filter.selectedExecutors().size(), 1);
    filter.clearExecutors();
    QVERIFY(filter.selectedExecutors().isEmpty());
    // One signal for setExecutors, though it was given two people, and one for clearExecutors.
    QCOMPARE(executors.count(), 2);
}

void ModelsTest::deviceKindTexts()
{
    installBracketedTexts();
    QCOMPARE(ControlConsts::getControlElementConnectionTitle("vents"), QString("<window_panes_fourth_addition_form>"));
    QCOMPARE(ControlConsts::getControlElementThirdTitle("vents"), QString("<window_panes_third_addition_form>"));
    QCOMPARE(ControlConsts::getControlElementConnectionTitle("watering"), QString("<watering_title_second>"));
    // An unknown kind gives empty text, so a caller cannot count on a visible title.
    QCOMPARE(ControlConsts::getControlElementConnectionTitle("pump"), QString(""));
    QCOMPARE(ControlConsts::getSunriseTimeDescription("vents"), QString("<sunrise_time_airing_description>"));
    QCOMPARE(ControlConsts::getControlElementTitle("venting"), QString("<ventilation_title>"));
    QCOMPARE(ControlConsts::getAmountOfTimesDescription("drying"), QString("<select_number_of_drying>"));
    QVERIFY(!ControlConsts::isInDeveloping("cooling"));
    QCOMPARE(TypeOfLight::getTitle("sun_and_lamp"), QString("<sun_and_lamps>"));
    QCOMPARE(TypeOfLight::getTitle("Only_sun"), QString(""));

    QCOMPARE(WateringScheduleItem::formatSunriseTime("sunrise+02:00"), QString("+02 h from sunrise"));
    QCOMPARE(WateringScheduleItem::formatSunriseTime("sunrise-01:30"), QString("-01:30 from sunrise"));
    // Text that begins with "sunrise" but has no readable offset gives the error text. Text
    // without that prefix, such as 06:00, is returned unchanged.
    QCOMPARE(WateringScheduleItem::formatSunriseTime("sunrise later"), QString("<sunrise_time_incorrect>"));
    QCOMPARE(WateringScheduleItem::formatSunriseTime("06:00"), QString("06:00"));

    QList<WateringScheduleItem> items;
    // The type is derived from the text so that the two agree in each item.
    for (const char *time : {"21:00", "sunrise-01:00", "06:00", "sunrise+00:30"})
        items.append({QString(time).startsWith("sunrise") ? WateringAutomatizationType::sunrise
                                                          : WateringAutomatizationType::schedule,
                      time, std::nullopt, 10});
    QList<QString> sorted;
    for (const WateringScheduleItem &item : WateringScheduleItem::sortScheduleItems(items))
        sorted.append(item.time);
    // Clock times come first in ascending order, then sunrise times by signed offset: minus 60
    // minutes before plus 30.
    QCOMPARE(sorted, QList<QString>({"06:00", "21:00", "sunrise-01:00", "sunrise+00:30"}));
    // The Russian words come out without brackets although the lookup is installed, so they are
    // not looked up. The sunrise part of the next text does go through it.
    QCOMPARE((WateringScheduleItem{WateringAutomatizationType::schedule, "06:00", QString("06:00"), 15}.debugText()),
             QString("Полив в 06:00, длительность 15 мин"));
    QCOMPARE(items.at(3).debugText(), QString("Полив +00:30 from sunrise, длительность 10 мин"));

    QCOMPARE(runTask(DevicePermissionController::locationPermission()), PermissionStatus::granted);
    QCOMPARE(runTask(DevicePermissionController::notificationPermission()), PermissionStatus::granted);
    DeviceLoader loader;
    // findChild returns null if there is no label, and the result is used at once, so the widget
    // must have created its label by the end of its constructor.
    QVERIFY(loader.findChild<QLabel *>()->text() == "<available_devices>");
}
