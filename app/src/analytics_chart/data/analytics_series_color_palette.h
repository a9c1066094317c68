#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

// The 24 base colours of the analytics series. A colour follows from a text through a hash
// that depends only on its UTF-16 code units, so the same key gets the same colour in every
// run and on every machine.
class AnalyticsSeriesColorPalette {
public:
    AnalyticsSeriesColorPalette() = delete;

    static const QList<QColor> &colors();
    // colors()[stableHash(text + ":1") mod 24].
    static QColor byKey(const QString &text);
    // colors()[|index| mod 24].
    static QColor byIndex(int index);

    // A 29-bit hash over the code units (one-at-a-time style, all arithmetic modulo 2^29).
    static std::uint32_t stableHash(const QString &text);
};
