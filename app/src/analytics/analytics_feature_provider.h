#pragma once

#include <QString>

#include <optional>

// The provider of one feature's analytics events: writes the feature's own log line, then
// hands the event text to AnalyticsRepository::sendEvent.
class AnalyticsFeatureProvider {
public:
    enum class Output { developerLog, standardOutput };

    // Without a prefix the provider writes no line of its own.
    explicit AnalyticsFeatureProvider(std::optional<QString> logPrefix, Output output = Output::developerLog);

    // Writes the prefix followed by the text.
    void sendEvent(const QString &text) const;
    // Writes `logLine` instead (nothing when absent).
    void sendEvent(const QString &text, const std::optional<QString> &logLine) const;

private:
    std::optional<QString> _logPrefix;
    Output _output;
};
