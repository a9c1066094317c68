#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One cell edit that was sent and not answered yet.
struct MonitoringPendingCellUpdate
{
    QString parameterKey;
    QDate day;
    QString rawValue;
    bool isManual = false;
    qint64 sequence = 0;
};

// The edits on their way, at most one per cell, in the order they began. Sequence numbers
// only grow (clearing keeps them), so a reply can tell whether its edit is still the
// newest one of its cell.
class MonitoringPendingCellUpdateTracker {
public:
    MonitoringPendingCellUpdate begin(const QDate &day, bool isManual, const QString &valueKey,
                                      const QString &parameterKey, const QString &rawValue);
    bool isCurrent(const QString &valueKey, qint64 sequence) const;
    void completeIfCurrent(const QString &valueKey, qint64 sequence);
    QList<MonitoringPendingCellUpdate> activeUpdates() const;
    bool isEmpty() const { return _keys.isEmpty(); }
    void clear();
    qint64 lastSequence() const { return _lastSequence; }

private:
    QList<QString> _keys;
    QList<MonitoringPendingCellUpdate> _updates;
    qint64 _lastSequence = 0;
};
