#pragma once

#include "common/styles/text_style.h"

#include <QString>

#include <optional>

// What is wrong with a sensor, in the words and colour every sensor list shows it with.
// The texts are looked up in the current language when the record is made.
struct SensorIssueData {
    QString label;
    QString title;
    QString tooltip;
    QString description;
    TextStyle style;
};

// The issue of a backend sensor status ("warning", "invalid_value", "error", compared
// trimmed and in lower case); nothing for any other status.
std::optional<SensorIssueData> sensorIssueFromStatus(const std::optional<QString> &status);

// The support link's text under an issue's description.
QString normalizedIssueSupportText(const SensorIssueData &issue);
