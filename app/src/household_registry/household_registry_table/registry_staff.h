#pragma once

#include "common/models/company_user_model.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The people of a row's "staff" cell: as the backend sends it (users, one user, JSON text,
// bare ids) and as a pick stores it, and how many of them the cell draws.
namespace RegistryStaff {

// Users held in the cell itself (maps or JSON text), duplicates by id folded onto the first
// place with the last value; when the cell holds none, its ids matched against the company's
// staff, in the staff's order.
QList<Me> employeesFromStaffCell(const QJsonValue &cell, const std::optional<CompanyBase> &company);

// What a confirmed pick stores: the users as maps, which the row save turns into ids.
QJsonValue cellValueOf(const QList<Me> &users);

// The avatar strip: at most four avatars, then "+N" for the rest (N at most 999).
constexpr int maxVisibleAvatars = 4;
int visibleAvatarCount(int users);
QString moreBadge(int users);

// The cell's tooltip: the names one per line, "—" for a user without a name.
QString namesTooltip(const QList<AdditionalUserDataShort> &users);

} // namespace RegistryStaff
