#pragma once

#include <QHashFunctions>
#include <QString>

// A region the user can choose: its two-letter code, its name as shown and its flag
// picture. Regions are equal when their codes are.
struct AppRegion {
    QString code;
    QString name;
    QString flagPath;

    friend bool operator==(const AppRegion &a, const AppRegion &b) { return a.code == b.code; }
};

inline size_t qHash(const AppRegion &region, size_t seed = 0)
{
    return qHash(region.code, seed);
}
