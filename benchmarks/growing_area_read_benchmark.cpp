// How long reading the inner page's main replies takes: one growing area and a sections
// reply of 50 sections, from the bytes that arrive to the records, against the bare JSON
// parse of the same bytes in the same run.

#include "paired_timing.h"
#include "record_fixtures.h"

#include "common/domain/reply_readers.h"
#include "common/models/growing_area_model.h"
#include "common/models/record_readers.h"
#include "common/models/section_model.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

class GrowingAreaReadBenchmark : public QObject {
    Q_OBJECT

    QByteArray _area;
    QByteArray _sections;

private slots:
    void initTestCase()
    {
        // The readers' developer-log lines are not what is measured.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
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
