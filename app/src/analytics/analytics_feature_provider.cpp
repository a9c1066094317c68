/*
 * Sends an event in two steps: an optional log line, then the text to AnalyticsRepository, which
 * receives it without the prefix and even when nothing is logged.
 */
#include "analytics/analytics_feature_provider.h"

#include "analytics/analytics_repository.h"

#include <cstdio>

AnalyticsFeatureProvider::AnalyticsFeatureProvider(std::optional<QString> logPrefix, Output output)
    : _logPrefix(std::move(logPrefix))
    , _output(output)
{
}

void AnalyticsFeatureProvider::sendEvent(const QString &text) const
{
    // Prefix "A: " and text "open" log "A: open". An empty prefix still logs; only an absent one
    // is silent.
    sendEvent(text, _logPrefix ? std::optional<QString>(*_logPrefix + text) : std::nullopt);
}

void AnalyticsFeatureProvider::sendEvent(const QString &text, const std::optional<QString> &logLine) const
{
    if (logLine) {
        if (_output == Output::standardOutput) {
            // fputs adds no line break itself.
            std::fputs((*logLine + u'\n').toUtf8().constData(), stdout);
            // Redirected stdout is usually buffered; flushing makes the line appear at once.
            std::fflush(stdout);
        } else {
            // Without noquote, QDebug would quote and escape the string.
            qCInfo(lcAnalytics).noquote() << *logLine;
        }
    }
    AnalyticsRepository::sendEvent(text);
}
