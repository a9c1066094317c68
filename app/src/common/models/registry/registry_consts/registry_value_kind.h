#pragma once

class QString;

// What a registry cell holds; the registry table picks the cell editor from it.
enum class RegistryValueKind {
    number,          // a decimal number
    percent,         // a decimal number that is a percentage
    text,            // free text
    date,            // a calendar date
    list,            // a list of references (the staff, sensors and tasks of a row)
    relationTechmap, // a reference to a technological map
    location,        // the address or coordinates of the object or section
};

// "RegistryValueKind.<value>".
QString textForm(RegistryValueKind kind);
