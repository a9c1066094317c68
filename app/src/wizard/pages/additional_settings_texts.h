#pragma once

#include "common/styles/text_style.h"

#include <QWidget>

#include <optional>

class StyledLabel;

// The heading of an equipment step: the title in the header style and, 12 below, the
// description, both left-aligned; 40 at the sides on wide windows, else 20.
class HeaderTextAdditionalSettings : public QWidget {
    Q_OBJECT
public:
    HeaderTextAdditionalSettings(const QString &title, const QString &description,
                                 std::optional<double> sidePadding = std::nullopt,
                                 std::optional<TextStyle> titleStyle = std::nullopt,
                                 std::optional<TextStyle> descriptionStyle = std::nullopt, QWidget *parent = nullptr);
};

// A radio row's text: the title (18, light) and 10 below it the description (14, light).
class RatioTextAdditionalSettings : public QWidget {
    Q_OBJECT
public:
    RatioTextAdditionalSettings(const QString &title, const QString &description, QWidget *parent = nullptr);
};

// A radio row's one text (18, light).
class RatioOneLineTextAdditionalSettings : public QWidget {
    Q_OBJECT
public:
    explicit RatioOneLineTextAdditionalSettings(const QString &text, QWidget *parent = nullptr);
};
