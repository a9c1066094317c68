#pragma once

#include <QString>

// The kind of input of a dialog's text field.
enum class InputType { numberOnly };

// "InputType." followed by the value's name.
inline QString inputTypeText(InputType type)
{
    switch (type) {
    case InputType::numberOnly:
        return QStringLiteral("InputType.numberOnly");
    }
    return QString();
}
