/*
 * Runs one table row: scripts the route, makes the call, then compares its answer and the recorded
 * requests.
 */
#include "reply_table.h"

#include <QTest>

// A final "…" asks for a prefix only: "No…" accepts "No route".
bool matchesOutcome(const QString &answer, const QString &expected)
{
    return expected.endsWith(u'…') ? answer.startsWith(expected.chopped(1)) : answer == expected;
}

FakeReply scripted(int status, const QByteArray &body)
{
    // Status 0 scripts a dropped connection.
    if (status == 0)
        return FakeReply::dropped();
    if (body.isEmpty())
        return FakeReply::empty(status);
    return FakeReply::raw(status, body, "application/json");
}

void checkReplyRow(FakeBackend &backend, const ReplyRow &row, const std::function<QString()> &call)
{
    backend.on(row.route.method, row.route.path, row.answers);

    const QString answer = call();

    // A failed check returns from this function, so the later ones are skipped.
    if (row.expected.endsWith(u'…'))
        QVERIFY2(matchesOutcome(answer, row.expected), qPrintable(answer));
    else
        QCOMPARE(answer, row.expected);
    const QList<RecordedRequest> sent = backend.requestsTo(row.route.method, row.route.path);
    if (row.requests != anyCount)
        QCOMPARE(int(sent.size()), row.requests);
    if (row.query && !sent.isEmpty())
        QCOMPARE(sent.first().query, *row.query);
}
