// How long reading the inner page's main replies takes: one growing area and a sections
// reply of 50 sections, from the bytes that arrive to the records, against the bare JSON
// parse of the same bytes in the same run. The last case reads the sections reply the way
// the application does: through the HTTP client, the provider and the repository.

#include "paired_timing.h"
#include "record_fixtures.h"

#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/reply_readers.h"
#include "common/models/growing_area_model.h"
#include "common/models/record_readers.h"
#include "common/models/section_model.h"
#include "platform/http/http_client.h"
#include "platform/http/http_interceptor.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

// Answers every request of its client with one reply's bytes, as the client hands a response
// on: decoded, unless the request keeps an accepted body raw. No socket is involved, so what
// is timed is the application's own work from the bytes to the records.
class GrowingAreaReplyFromMemory : public HttpInterceptor {
public:
    explicit GrowingAreaReplyFromMemory(QByteArray body)
        : _body(std::move(body))
    {
    }

    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        co_return RequestStep(HttpError(HttpError::Kind::Other, QStringLiteral("answered from memory"), std::move(request)));
    }
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        HttpResponse response;
        response.statusCode = 200;
        response.rawBody = _body;
        response.request = error.request();
        if (!response.request.keepAcceptedBodyRaw)
            response.data = HttpResponse::decodeBody(_body);
        co_return ErrorStep(std::move(response));
    }

private:
    QByteArray _body;
};

// The records of one getSections call, or -1 for a failure.
QCoro::Task<> growingAreaSectionsCount(const GrowingAreasRepository &repository, qsizetype &records)
{
    auto pending = repository.getSections(QStringLiteral("a1"));
    const auto result = co_await std::move(pending);
    records = result.isSuccess() ? result.value().size() : -1;
}

class GrowingAreaReadBenchmark : public QObject {
    Q_OBJECT

    QByteArray _area;
    QByteArray _sections;

private slots:
    void initTestCase()
    {
        // The readers' developer-log lines are not what is measured, nor the one line a
        // repository call writes (its cost is the log's sink: here QtTest's output).
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false\nzelvane.growingarea.info=false"));
        _area = growingAreaReply;
        QJsonArray sections;
        const QJsonObject section = QJsonDocument::fromJson(sectionReply).object();
        for (int i = 0; i < 50; ++i) {
            QJsonObject numbered = section;
            numbered.insert(QStringLiteral("id"), QStringLiteral("s%1").arg(i));
            sections.append(numbered);
        }
        _sections = QJsonDocument(QJsonObject{{"sections", sections}}).toJson(QJsonDocument::Compact);
    }

    // As the replies are read: the sections straight from their bytes, the one area decoded.
    void growingAreaWithFiftySections()
    {
        compare("growing area and 50 sections", [this] {
            const GrowingAreaModel area = GrowingAreaModel::fromJson(HttpResponse::decodeBody(_area).toObject());
            const auto sections = ReplyReaders::listUnder(_sections, QStringLiteral("sections"),
                                                          [](const auto &item) { return RecordReaders::section(item); });
            return sections.size() + (area.id.isEmpty() ? 0 : 1);
        });
    }

    // The same through Qt's JSON objects (decoded first, then read), for comparison.
    void throughDecodedObjects()
    {
        compare("the same through decoded objects", [this] {
            const GrowingAreaModel area = GrowingAreaModel::fromJson(HttpResponse::decodeBody(_area).toObject());
            const auto sections = ReplyReaders::listUnder(HttpResponse::decodeBody(_sections), QStringLiteral("sections"),
                                                          [](const QJsonObject &item) { return SectionModel::fromJson(item); });
            return sections.size() + (area.id.isEmpty() ? 0 : 1);
        });
    }

    // The sections reply as the inner page gets it: GrowingAreasRepository::getSections over a
    // client whose response carries the bytes as received, against the bare parse of them.
    void theApplicationsSectionsRead()
    {
        HttpClient client;
        client.addInterceptor(std::make_shared<GrowingAreaReplyFromMemory>(_sections));
        const GrowingAreasRepository repository{GrowingAreasProvider(client)};
        qsizetype parsed = 0;
        qsizetype records = 0;
        const PairedTiming timing = comparePaired(
            "the application's sections read", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_sections).object().size(); },
            [&] {
                // Nothing in the chain waits for an event, so the call has ended when it returns.
                const QCoro::Task<> reading = growingAreaSectionsCount(repository, records);
                if (!reading.isReady())
                    qFatal("the sections read waited for an event");
            });
        QCOMPARE(records, 50);
        QVERIFY(parsed > 0);
        Q_UNUSED(timing);
    }

private:
    template<typename Read>
    void compare(const char *name, Read read)
    {
        qsizetype parsed = 0;
        qsizetype records = 0;
        const PairedTiming timing = comparePaired(
            name, "bare parse",
            [&] {
                parsed = QJsonDocument::fromJson(_area).object().size()
                    + QJsonDocument::fromJson(_sections).object().size();
            },
            [&] { records = read(); });
        QCOMPARE(records, 51);
        QVERIFY(parsed > 0);
        Q_UNUSED(timing);
    }
};

QTEST_MAIN(GrowingAreaReadBenchmark)

#include "growing_area_read_benchmark.moc"
