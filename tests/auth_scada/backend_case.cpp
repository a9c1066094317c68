/*
 * Turns the rows of a reply table into checks of one repository call. addReplyRow fills the
 * columns in the order addReplyColumns declares them; checkReplyRow fetches them by name, runs the
 * named operation on a fresh BackendCase and compares outcome, requests, pop-ups and waits.
 */
#include "backend_case.h"

#include <QJsonArray>
#include <QJsonDocument>

QJsonValue json(const char *text)
{
    // QJsonDocument takes a list or an object as its root, hence the brackets: the text 5 is
    // parsed as [5] and first() gives back 5.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().first();
}

FakeReply reply(int status, const char *body)
{
    return FakeReply::json(status, json(body));
}

void addReplyColumns()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<FakeReply>>("answers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("popups");
    QTest::addColumn<int>("waitSeconds");
}

void addReplyRow(const char *operation, const char *tag, QList<FakeReply> answers, const char *expected, int requests,
                 int popups, int waitSeconds)
{
    QTest::addRow("%s: %s", operation, tag) << QString(operation) << answers << QString::fromUtf8(expected) << requests
                                            << popups << waitSeconds;
}

void checkReplyRow(const Operations &operations, bool refreshes)
{
    QFETCH(QString, operation);
    QFETCH(QList<FakeReply>, answers);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    QFETCH(int, waitSeconds);
    // An unknown name would give a default Operation, whose empty call throws when used.
    QVERIFY2(operations.contains(operation), qPrintable(operation));
    const Operation &op = operations[operation];
    BackendCase backend;
    const ReplyRow row{.route = {op.method, op.path}, .answers = answers, .expected = expected, .requests = requests,
                       .query = op.query};
    checkReplyRow(backend.fixture.backend, row, [&] { return op.call(backend); });
    // A failed check returns from the helper alone, so the row has to be stopped here.
    if (QTest::currentTestFailed())
        return;

    QTEST(backend.popups.count(), "popups");
    QCOMPARE(backend.waited, std::chrono::milliseconds(std::chrono::seconds(waitSeconds)));
    if (!refreshes)
        QVERIFY(backend.fixture.backend.requestsTo("POST", refreshPath).isEmpty());
}
