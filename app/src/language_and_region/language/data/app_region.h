#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

// A region: its two-letter code, its name as shown and its flag picture. Two values are the
// same region when their codes are equal.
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

// The eleven regions, "Global" first.
inline const QList<AppRegion> &regions()
{
    static const QList<AppRegion> list{
        {QStringLiteral("GB"), QStringLiteral("Global"), QStringLiteral("assets/images/flags/global.png")},
        {QStringLiteral("MX"), QStringLiteral("México"), QStringLiteral("assets/images/flags/mexico.png")},
        {QStringLiteral("BR"), QStringLiteral("Brazil"), QStringLiteral("assets/images/flags/brazil.png")},
        {QStringLiteral("IN"), QStringLiteral("India"), QStringLiteral("assets/images/flags/india.png")},
        {QStringLiteral("ID"), QStringLiteral("Indonesia"), QStringLiteral("assets/images/flags/indonesia.png")},
        {QStringLiteral("RU"), QStringLiteral("Россия"), QStringLiteral("assets/images/flags/russia.png")},
        {QStringLiteral("BY"), QStringLiteral("Беларусь"), QStringLiteral("assets/images/flags/belarus.png")},
        {QStringLiteral("KZ"), QStringLiteral("Қазақстан"), QStringLiteral("assets/images/flags/kazakhstan.png")},
        {QStringLiteral("CI"), QStringLiteral("Côte d’Ivoire"), QStringLiteral("assets/images/flags/ivory_coast.png")},
        {QStringLiteral("NG"), QStringLiteral("Nigeria"), QStringLiteral("assets/images/flags/nigeria.png")},
        {QStringLiteral("SN"), QStringLiteral("Sénégal"), QStringLiteral("assets/images/flags/senegal.png")},
    };
    return list;
}
