#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QString>

#include <utility>

// 29-bit hash of a text's UTF-16 code units (h = h × 31 + c, kept to 29 bits): the same
// value on every platform and run, so a person keeps their colour everywhere.
quint32 stableHash(const QString &text);

// The gradient that stands for a person or company wherever no picture is shown.
class AvatarColor {
public:
    AvatarColor() = delete;

    // The row of the gradient table for the text: blank texts share the key "_", any
    // other text is hashed as it is, white space included.
    static int indexOf(const QString &id);
    // Start (top-left) and end (bottom-right) colours of the row.
    static std::pair<QColor, QColor> colorsOf(const QString &id);
    // From the top-left to the bottom-right corner of whatever box it fills.
    static QLinearGradient fromId(const QString &id);
};
