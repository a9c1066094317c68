#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// The analytics table's series order of one section, kept in the preferences across
// restarts. The section id goes into the key percent-encoded, so an id with "/" or other
// characters the store treats specially cannot reach another key; ids of letters, digits,
// "-" and "_" keep the plain key.
class SeriesOrderStorageUseCase {
public:
    static inline const QString keyPrefix = QStringLiteral("analytics_series_order_v1_");
    static QString preferenceKey(const QString &sectionId);

    // The stored keys, or an empty list when none are stored.
    QCoro::Task<QStringList> read(QString sectionId) const;
    QCoro::Task<> write(QString sectionId, QStringList order) const;
};
