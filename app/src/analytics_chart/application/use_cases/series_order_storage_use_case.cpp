/*
 * Loads and saves a section's series order through Preferences, with both directions building
 * their key in preferenceKey so that they meet at the same entry.
 */
#include "analytics_chart/application/use_cases/series_order_storage_use_case.h"

#include "common/session/preferences.h"

#include <QUrl>

QString SeriesOrderStorageUseCase::preferenceKey(const QString &sectionId)
{
    // Percent-encoded text is pure ASCII, so Latin-1 loses nothing.
    return keyPrefix + QString::fromLatin1(QUrl::toPercentEncoding(sectionId));
}

QCoro::Task<QStringList> SeriesOrderStorageUseCase::read(QString sectionId) const
{
    co_return Preferences::getStringList(preferenceKey(sectionId)).value_or(QStringList());
}

QCoro::Task<> SeriesOrderStorageUseCase::write(QString sectionId, QStringList order) const
{
    Preferences::setStringList(preferenceKey(sectionId), order);
    co_return;
}
