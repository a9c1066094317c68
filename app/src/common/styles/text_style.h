#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// One shared text style: the application's one font family, a colour, a size in logical
// pixels, a weight and optionally a line height (a multiple of the size) and word spacing.
struct TextStyle {
    static inline const QString fontFamily = QStringLiteral("GeologicaRoman");

    QColor color;
    double fontSize = 14;
    int weight = 400; // 300 light, 400 regular
    std::optional<double> lineHeight; // absent: the font's natural line height
    std::optional<double> wordSpacing;

    // The style of the family in `color`, `size` and `weight`, without word spacing.
    static TextStyle of(const QColor &color, double size, int weight, std::optional<double> lineHeight = std::nullopt)
    {
        TextStyle style;
        style.color = color;
        style.fontSize = size;
        style.weight = weight;
        style.lineHeight = lineHeight;
        return style;
    }

    QFont font() const;
    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};
