#pragma once

#include <QColor>
#include <QString>

// The card colour of a growing area, one of nine pale tones picked by its id.
QColor warmhouseColorFromId(const QString &id);
