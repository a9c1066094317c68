#pragma once

#include "common/styles/text_style.h"

#include <QLabel>

// A label in one of the shared text styles (font, size, weight and colour).
class StyledLabel : public QLabel {
    Q_OBJECT
public:
    StyledLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    const TextStyle &textStyle() const { return _style; }
    void setTextStyle(const TextStyle &style);

private:
    TextStyle _style;
};
