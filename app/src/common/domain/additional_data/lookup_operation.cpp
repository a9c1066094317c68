/*
 * Holds the settings and the query builder that the user and company look-ups share; a caller may
 * still change fields of the returned copy.
 */
#include "common/domain/additional_data/lookup_operation.h"

#include "common/domain/support/no_access_answers.h"

ProviderOperation lookupOperation(const char *name, const char *retryLine)
{
    return ProviderOperation{
        .name = name,
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200Or201,
        .conversion = ReplyConversion::retryAllButCancel,
        .retryLine = retryLine,
        .answerFirst = &NoAccessAnswers::answer403,
    };
}

// Ids "a" and "b" under "user_ids" give user_ids=a, user_ids=b. Order and duplicates are kept, and
// no ids give an empty query.
QList<std::pair<QString, QString>> repeatedKey(const QString &key, const QList<QString> &ids)
{
    QList<std::pair<QString, QString>> query;
    for (const QString &id : ids)
        query.append({key, id});
    return query;
}
