#pragma once

class QString;

// The sections a registry object type groups its columns into. Only identity matters: the
// order on screen is that of each type's section schemas.
enum class RegistrySectionKey {
    groupingSubobject, // the grouping of rows by sub-object: no columns, always on
    cultureBio,        // culture and biology
    areas,
    plants,
    equipment,
    yieldSection,
    outputSection,
    qualityKg,         // quality by mass
    qualityPieces,     // quality by count
    stemLength,
    datesPhases,       // dates and phases
    extra,
    location,
};

// "RegistrySectionKey.<value>".
QString textForm(RegistrySectionKey key);
