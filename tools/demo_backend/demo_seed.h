#pragma once

#include <QDateTime>
#include <QString>

class DemoStore;

// The data a fresh demo backend starts with: one user, two companies (owner of one, employee
// of the other, each with staff), four growing areas of different kinds with sections on
// technological maps (stages with limits, recipes and task templates), tasks with deadlines
// and notes, notifications, household registries, a control unit with automation zones, and
// sensors whose readings are made up from the clock.
//
// Times are laid out around the moment of seeding; identifiers are derived from the seed, so
// two stores seeded with the same number hold the same identifiers.
namespace demo_seed {

inline constexpr int defaultAreaOffsetSeconds = 3600;

// The address and name of the one user every sign-in opens.
QString userEmail();
QString userName();

// `areaOffsetSeconds`: the growing areas' offset from UTC (east positive).
void seed(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds = defaultAreaOffsetSeconds);

} // namespace demo_seed
