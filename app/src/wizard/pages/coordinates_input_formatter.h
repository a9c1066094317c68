#pragma once

#include "common/utils/text_input_formatter.h"

// Keeps only digits, minus, point, comma and space: what two coordinates are written with.
class CoordinatesInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override;
};
