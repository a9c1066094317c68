/*
 * Order survives because insert searches the list linearly before it appends; the other two
 * functions build on it.
 */
#include "household_registry/application/ordered_key_set.h"

namespace OrderedKeySet {

bool insert(QStringList &keys, const QString &key)
{
    if (keys.contains(key))
        return false;
    keys.append(key);
    return true;
}

QStringList unite(const QStringList &first, const QStringList &second)
{
    // Repeats inside first go too: [a, a] with [b, a] gives [a, b].
    QStringList keys = deduplicated(first);
    for (const QString &key : second)
        insert(keys, key);
    return keys;
}

QStringList deduplicated(const QStringList &keys)
{
    QStringList unique;
    for (const QString &key : keys)
        insert(unique, key);
    return unique;
}

} // namespace OrderedKeySet
