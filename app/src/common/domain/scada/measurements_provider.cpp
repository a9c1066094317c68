/*
 * Sends the three measurement requests through ClassifiedCall::run, giving it the client and retry
 * options held by the base class. The two reads ask for the body from its bytes, so their replies
 * can arrive as a tape, while the sent value is answered with ordinary JSON.
 * MeasurementsRepository reads both forms.
 */
#include "common/domain/scada/measurements_provider.h"

#include "common/data/url.h"
#include "common/domain/scada/classified_call.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

// Static because it serves as the constructor's default argument, before an object exists. Only
// the delay factor is changed: the waits of about 4 s and 8 s are two and four times these 2000
// ms.
RetryOptions MeasurementsProvider::defaultRetryOptions()
{
    RetryOptions options;
    options.delayFactor = std::chrono::milliseconds(2000);
    return options;
}

MeasurementsProvider::MeasurementsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> MeasurementsProvider::getMeasurementsLast(const QString &sectionId) const
{
    return ClassifiedCall::run(
        &client(), retryOptions(),
        ClassifiedCall{.url = Url::measurementsLast(sectionId),
                       .query = {{QStringLiteral("section_id"), sectionId}},
                       .name = QStringLiteral("getMeasurementsLast"),
                       .retryName = QStringLiteral("getMeasurementsLast"),
                       .logResponse =
                           [](const QString &, int, const QString &body) {
                               // Logs the body alone; the other two arguments of the callback are
                               // ignored.
                               ResponseLog::line(lcScada(), QStringLiteral("getMeasurementsLast response.data123 ") + body);
                           },
                       // The section's latest values, read often and large: from the bytes.
                       .bodyFromBytes = true});
}

QCoro::Task<ProviderReply> MeasurementsProvider::getMeasurementsPlot(QList<std::pair<QString, QString>> query,
                                                                     std::optional<CancelToken> cancelToken) const
{
    // No logResponse is set, as the repository logs the plot itself after a successful read.
    return ClassifiedCall::run(&client(), retryOptions(),
                               ClassifiedCall{.url = Url::measurementsPlot(),
                                              .query = std::move(query),
                                              .cancelToken = std::move(cancelToken),
                                              .name = QStringLiteral("getMeasurementsPlot"),
                                              .retryName = QStringLiteral("getMeasurementsPlot"),
                                              // Series of thousands of points: from the bytes.
                                              .bodyFromBytes = true});
}

QCoro::Task<ProviderReply> MeasurementsProvider::sendIndicatorInput(QJsonObject body) const
{
    // bodyFromBytes is not set: sendIndicator looks for the created item in reply.result and does
    // not read a tape.
    return ClassifiedCall::run(&client(), retryOptions(),
                               ClassifiedCall{.method = "POST",
                                              .url = Url::measurements(),
                                              .body = QJsonValue(body),
                                              .name = QStringLiteral("sendIndicatorInput"),
                                              .retryName = QStringLiteral("sendIndicatorInput")});
}
