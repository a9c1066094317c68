#pragma once

#include "common/models/section_model.h"

#include <optional>

// The name an update of a section sends: its trimmed name, none for an unnamed section, which
// then stays unnamed instead of taking its variety's title (what `displayName` shows).
inline std::optional<QString> sectionOwnName(const SectionModel &section)
{
    const QString trimmed = section.name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
