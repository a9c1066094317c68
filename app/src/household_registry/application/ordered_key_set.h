#pragma once

#include <QString>
#include <QStringList>

// Column keys chosen on the registry screens form sets whose order is the order of choice:
// the request bodies list them in that order, so a hash set will not do.
namespace OrderedKeySet {

// Appends the key unless the list has it; answers whether it was added.
bool insert(QStringList &keys, const QString &key);
// The keys of first, then those of second that first lacks.
QStringList unite(const QStringList &first, const QStringList &second);
// The keys without repeats, first occurrence kept.
QStringList deduplicated(const QStringList &keys);

} // namespace OrderedKeySet
