#pragma once

#include <QString>

#include <optional>

// What the lifecycle events read from the session, the registration steps and the analytics
// sink, until those services are part of the application. Each function names the
// operation it stands for.
namespace lifecycle_stand_ins {

// AnalyticsFeatureProvider::sendEvent(text, logLine).
void sendEvent(const QString &text, const std::optional<QString> &logLine);
// AppSession::getAuthTokenMain().
std::optional<QString> getAuthTokenMain();
// The registration step preferences, each false (0) as on a fresh installation.
bool registrationStepFlag(const char *key);
qint64 warmhouseAmount();
// registrationLastActionText.
QString registrationLastActionText();

} // namespace lifecycle_stand_ins
