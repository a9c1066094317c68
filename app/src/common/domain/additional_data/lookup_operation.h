#pragma once

#include "common/data/provider_operation.h"

#include <QList>
#include <QString>

// The request step the two look-ups share: statuses up to 500 but 401 are replies, 403
// shows the pop-up, 200 and 201 need a JSON object, anything else is tried again.
ProviderOperation lookupOperation(const char *name, const char *retryLine);

// One query parameter per id, all under the same key.
QList<std::pair<QString, QString>> repeatedKey(const QString &key, const QList<QString> &ids);
