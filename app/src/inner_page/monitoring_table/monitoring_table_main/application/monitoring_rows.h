#pragma once

#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Parameter keys with rules of their own.
namespace monitoring_keys {
inline const QString stageTimeline = QStringLiteral("stage_timeline");
inline const QString weatherForecast = QStringLiteral("weather_forecast");
inline const QString bbchCode = QStringLiteral("bbch_code");
inline const QString daylightPeriod = QStringLiteral("daylight_period_hh_mm_hh_mm");
inline const QString irrigationStart = QStringLiteral("irrigation_start_time_hh_mm");
inline const QString irrigationEnd = QStringLiteral("irrigation_end_time_hh_mm");
inline const QString keyDatePrefix = QStringLiteral("key_dates__");
} // namespace monitoring_keys

enum class MonitoringUiState { loading, empty, settings, ready, error };
enum class MonitoringPage { mainTable, stagesTable };
enum class MonitoringRowType { categoryHeader, indicator };
enum class MonitoringCellKind { text, number, time, timeRange, stageBar, weather };

struct MonitoringIndicator
{
    QString key;
    QString label;
    MonitoringCellKind kind = MonitoringCellKind::text;
    bool isAutomatic = false;
    bool allowsPhotos = false;
};

struct MonitoringRow
{
    QString key;
    MonitoringRowType type = MonitoringRowType::indicator;
    QString title;
    std::optional<QString> tooltip;
    std::optional<MonitoringIndicator> indicator; // none for headers
};

struct MonitoringValue
{
    QString rawValue;
    std::optional<double> numericValue;
    QString comment;
    QList<MonitoringTableImage> images;
    bool isManual = false;
};

// How a table becomes what the grid shows: the rows (a header per category in display
// order, then the catalogue's parameters the table lists, then the custom ones) and the cell
// values by value key ("<parameter>_yyyy-MM-dd").
class MonitoringRows {
public:
    MonitoringRows() = delete;

    using Translate = std::function<QString(const QString &)>;

    static QList<MonitoringRow> buildRows(const MonitoringTableModel &table, const Translate &translate);
    // A later entry of the same day wins; manualKeys mark values typed over calculated ones.
    static QHash<QString, MonitoringValue> buildValues(const MonitoringTableModel &table, const QSet<QString> &manualKeys);
    static MonitoringCellKind resolveCellKind(const QString &parameterKey, const MonitoringTableModel &table);
    // "," read as "."; blank or no number: none.
    static std::optional<double> tryParseNumber(const QString &text);
    static bool isManualSource(const std::optional<QString> &sourceType);
    static QString valueKey(const QString &parameterKey, const QDate &day);
};
