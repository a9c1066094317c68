#pragma once

#include "common/widgets/text/span_paragraph.h"

#include <optional>

// "contact us", to stand inside a sentence; a tap opens the support messenger chooser.
class WriteToUs {
public:
    WriteToUs() = delete;
    static InlineTextSpan build(std::optional<TextStyle> linkStyle = std::nullopt);
};

// "Contact us", with a capital letter; a tap opens the support messenger chooser.
class WriteToUsUpper {
public:
    WriteToUsUpper() = delete;
    static InlineTextSpan build();
};
