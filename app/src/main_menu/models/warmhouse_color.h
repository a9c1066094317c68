#pragma once

#include <QColor>
#include <QString>

// h := (h * 31 + UTF-16 code unit) mod 2^29 over the text: the same text gives the same
// number on every start and every machine.
int stableHash(const QString &text);

// The card colour of a growing area, one of nine pale tones picked by its id.
QColor warmhouseColorFromId(const QString &id);
