#pragma once

#include "common/utils/text_input_formatter.h"

#include <functional>

// Takes digits, minus, point, comma and space: what two coordinates are written with. An edit
// that brings anything else (a letter, a degree sign) is refused whole rather than kept without
// it: "55.7 S, 37.6 W" without its letters would be another point. `onRefused` hears each
// refusal, so that the field can say what it takes.
class CoordinatesInputFormatter final : public TextInputFormatter {
public:
    explicit CoordinatesInputFormatter(std::function<void()> onRefused = {})
        : _onRefused(std::move(onRefused))
    {
    }
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override;

private:
    std::function<void()> _onRefused;
};
