/*
 * Turns a staff cell into a list of users and back into a cell value, words the avatar strip and
 * its tooltip, and supplies avatar pictures to code that paints. Reading a cell first collects the
 * user maps it holds; only when there are none are its ids looked up in the company's roles.
 * Pictures follow a separate path: a paint asks by address, the first ask starts a fetch, and the
 * answer goes into a hash that later paints read. That hash also remembers failures, so an address
 * is fetched once per StaffPictures object.
 */
#include "household_registry/household_registry_table/registry_staff.h"

#include "household_registry/household_registry_table/registry_values.h"

#include "common/domain/support/image_cache.h"
#include "common/models/json_read_error.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "platform/async/launch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace RegistryStaff {

namespace {

std::optional<Me> userOf(const QJsonObject &json)
{
    try {
        return Me::fromClearJson(json);
    } catch (const JsonReadError &) {
        return std::nullopt; // a map that is no user is skipped
    }
}

void collectUsers(const QJsonValue &value, QList<Me> &users, bool allowText)
{
    if (value.isArray()) {
        // Elements that are not objects are passed over, so an array of bare ids adds no user here
        // and is left to the id lookup.
        for (const QJsonValue &element : value.toArray())
            if (element.isObject())
                if (std::optional<Me> user = userOf(element.toObject()))
                    users.append(*user);
        return;
    }
    if (value.isObject()) {
        if (std::optional<Me> user = userOf(value.toObject()))
            users.append(*user);
        return;
    }
    if (allowText && value.isString()) {
        const QString text = value.toString().trimmed();
        // Text that cannot open a JSON array or object, such as a bare id, is not parsed.
        if (!text.startsWith(u'[') && !text.startsWith(u'{'))
            return;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        // Text is unwrapped one level only: the nested call gets false.
        if (document.isArray())
            collectUsers(document.array(), users, false);
        else if (document.isObject())
            collectUsers(document.object(), users, false);
    }
}

} // namespace

QList<Me> employeesFromStaffCell(const QJsonValue &cell, const std::optional<CompanyBase> &company)
{
    QList<Me> found;
    collectUsers(cell, found, true);
    if (!found.isEmpty()) {
        QList<Me> unique;
        // Users with ids 7, 9, 7 give two entries: the second 7 overwrites the first in place, and
        // 9 stays second.
        for (const Me &user : found) {
            const auto same = std::find_if(unique.begin(), unique.end(), [&](const Me &kept) { return kept.id == user.id; });
            if (same == unique.end())
                unique.append(user);
            else
                *same = user;
        }
        return unique;
    }
    const QStringList ids = RegistryValues::toIdList(cell);
    QList<Me> matched;
    if (ids.isEmpty() || !company)
        return matched;
    for (const RoleCompanyEntry &entry : company->roles)
        if (entry.user && ids.contains(entry.user->id)
            && std::none_of(matched.cbegin(), matched.cend(), [&](const Me &kept) { return kept.id == entry.user->id; }))
            matched.append(*entry.user);
    return matched;
}

QJsonValue cellValueOf(const QList<Me> &users)
{
    QJsonArray list;
    for (const Me &user : users) {
        QJsonObject json = user.toJson();
        json.remove(QStringLiteral("roles"));
        list.append(json);
    }
    return list;
}

int visibleAvatarCount(int users)
{
    return std::clamp(users, 0, maxVisibleAvatars);
}

QString moreBadge(int users)
{
    if (users <= maxVisibleAvatars)
        return {};
    // Five users give "+1"; from 1003 users on the badge stays at "+999".
    return QStringLiteral("+") + QString::number(std::min(users - maxVisibleAvatars, 999));
}

QString namesTooltip(const QList<AdditionalUserDataShort> &users)
{
    QStringList lines;
    for (const AdditionalUserDataShort &user : users) {
        const QString name = user.name.value_or(QString()).trimmed();
        lines.append(name.isEmpty() ? QStringLiteral("—") : name);
    }
    return lines.join(u'\n');
}

} // namespace RegistryStaff

namespace {

// The fetch outlives nothing: the owner may be gone by the time the cache answers.
QCoro::Task<> fetchStaffPicture(std::weak_ptr<bool> alive, QString address, std::function<void(QImage)> store)
{
    QString wanted = address;
    QImage picture = co_await ImageCache::instance().image(std::move(wanted));
    // The callback holds a bare pointer to the StaffPictures object, so it may run only while that
    // object's _alive still exists.
    if (!alive.expired())
        store(std::move(picture));
}

} // namespace

StaffPictures::StaffPictures(QObject *parent)
    : QObject(parent)
{
}

StaffPictures::~StaffPictures() = default;

const QImage *StaffPictures::picture(const std::optional<QString> &address)
{
    const AvatarImageSource source = AvatarImageSource::of(address);
    if (source.kind != AvatarImageSource::Kind::Network)
        return nullptr;
    const QString &location = source.location;
    // A failed address is in _pictures too, as a null image, which keeps it from being asked for
    // again.
    if (!_pictures.contains(location) && !_loading.contains(location)) {
        _loading.insert(location);
        // A cache that answers at once stores the picture before launch returns: this paint
        // draws it, and no second paint is asked for.
        _asking = location;
        launch(fetchStaffPicture(_alive, location, [this, location](QImage picture) { store(location, std::move(picture)); }),
               QStringLiteral("registryStaffPicture"));
        _asking.clear();
    }
    const auto known = _pictures.constFind(location);
    // The pointer leads into the hash, and a later insert may move its entries: use it before
    // asking for another address or returning to the event loop.
    return known == _pictures.constEnd() || known->isNull() ? nullptr : &*known;
}

void StaffPictures::store(const QString &address, QImage picture)
{
    const bool loaded = !picture.isNull();
    _loading.remove(address);
    _pictures.insert(address, std::move(picture));
    // The picture is already in the hash when the signal goes out, so a repaint run straight from
    // it finds the image.
    if (loaded && address != _asking)
        emit arrived();
}
