#pragma once

// The growing areas of a company for the main menu's benchmarks, and their names as a bare
// list view shows them.

#include "common/models/growing_area_model.h"

#include <QList>
#include <QStringList>

// `count` areas; the company's name goes into every id and name, so that two companies' areas
// share none (none when it is empty).
inline QList<SimpleGrowingAreaModel> growingAreasOf(const QString &company, int count)
{
    QList<SimpleGrowingAreaModel> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        SimpleGrowingAreaModel area;
        area.id = QStringLiteral("3f0c%1-area%2").arg(i, 6, 10, QLatin1Char('0')).arg(company);
        area.name = company.isEmpty() ? QStringLiteral("Greenhouse %1, north row").arg(i + 1)
                                      : QStringLiteral("Greenhouse %1 of %2, north row").arg(i + 1).arg(company);
        list.append(area);
    }
    return list;
}

inline QStringList namesOf(const QList<SimpleGrowingAreaModel> &list)
{
    QStringList names;
    for (const SimpleGrowingAreaModel &area : list)
        names.append(*area.name);
    return names;
}
