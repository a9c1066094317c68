#pragma once

#include "common/models/weather_forecast.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// The forecasts the weather row of a table shows: the days from today to the shown week's
// end (at most 16), fetched once per section and start day and kept while no more days are
// asked. A reply counts only while its request is the newest.
class MonitoringWeatherForecasts {
public:
    struct Request
    {
        QString sectionId;
        QString startDate; // today, yyyy-MM-dd
        int days = 0;
        QString key() const { return sectionId + u'_' + startDate + u'_' + QString::number(days); }
    };

    // None when the table has no weather row or its last shown day is before today.
    static std::optional<Request> requestFor(const MonitoringTableModel &table, const QDate &lastShownDay,
                                             const QDate &today)
    {
        if (!table.parameters.contains(monitoring_keys::weatherForecast) || lastShownDay < today)
            return std::nullopt;
        const QDate end = std::min(lastShownDay, today.addDays(15));
        return Request{table.sectionId, monitoringDateText(today), int(today.daysTo(end)) + 1};
    }

    // The forecasts held already cover the request.
    bool covers(const Request &request) const
    {
        return _heldSectionId == request.sectionId && _heldStartDate == request.startDate && _heldDays >= request.days
            && !_byDate.isEmpty();
    }

    void begin(const Request &request) { _pendingKey = request.key(); }
    bool isNewest(const Request &request) const { return _pendingKey == request.key(); }

    void store(const Request &request, const QList<DailyWeatherForecast> &forecasts)
    {
        _byDate.clear();
        for (const DailyWeatherForecast &forecast : forecasts)
            _byDate.insert(monitoringDateText(forecast.date.date()), forecast);
        _heldSectionId = request.sectionId;
        _heldStartDate = request.startDate;
        _heldDays = request.days;
    }

    void clear() { *this = MonitoringWeatherForecasts(); }

    std::optional<DailyWeatherForecast> forDay(const QDate &day) const
    {
        const auto it = _byDate.constFind(monitoringDateText(day));
        return it == _byDate.cend() ? std::nullopt : std::optional<DailyWeatherForecast>(*it);
    }
    const QHash<QString, DailyWeatherForecast> &byDate() const { return _byDate; }

private:
    QHash<QString, DailyWeatherForecast> _byDate;
    std::optional<QString> _heldSectionId;
    std::optional<QString> _heldStartDate;
    int _heldDays = 0;
    std::optional<QString> _pendingKey;
};
