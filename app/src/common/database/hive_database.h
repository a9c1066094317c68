#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class KeyValueBox;

// The three per-device key-value boxes: which indicator marks a growing area shows and
// in which order ("disabled_marks"), the household registry's column widths
// ("registry_column_widths") and the assignee last chosen for tasks in each company
// ("tasks_last_executor_cache"). They live in the application-support directory, open
// together at the first operation of a run and stay open; sign-out does not clear them.
//
// Every operation completes synchronously on the UI thread, so a read-merge-write of an
// entry can never interleave with another write. Box errors are not caught: they
// complete the operation with KeyValueBoxError.
class HiveDatabase {
public:
    static QCoro::Task<QStringList> getDisabledMarks(QString growingAreaId);
    // For every mark of the area: "MARK", "POSITION" and "IS_DISABLED" (0 when missing).
    static QCoro::Task<QList<QVariantMap>> getAllMarksWithPositions(QString growingAreaId);
    static QCoro::Task<> updateMarkPosition(QString growingAreaId, QString mark, int position);
    static QCoro::Task<> setMarkEnabledState(QString growingAreaId, QString mark, bool enabled);
    static QCoro::Task<QMap<QString, double>> getColumnWidths(QString growingAreaId);
    static QCoro::Task<> saveColumnWidth(QString growingAreaId, QString field, double width);
    static QCoro::Task<std::optional<QVariantMap>> getLastSelectedTaskExecutor(QString companyId);
    static QCoro::Task<> saveLastSelectedTaskExecutor(QString companyId, QString executorId, QString email,
                                                      std::optional<QString> name,
                                                      std::optional<QString> avatarUrl);

    // Where a mark first switched on or off takes its position from: the indicator's
    // default display position (0 for an unknown code until one is set).
    static void setDefaultMarkPosition(std::function<int(const QString &mark)> defaultPosition);

private:
    struct Boxes {
        KeyValueBox *disabledMarks;
        KeyValueBox *columnWidths;
        KeyValueBox *lastExecutors;
    };
    static Boxes _database();
    static void _initDatabase();
    static QString _initHiveStorage();
    static QString _colKey(const QString &growingAreaId, const QString &name);
    static void _writeMark(const QString &growingAreaId, const QString &mark, int position, int isDisabled);
};
