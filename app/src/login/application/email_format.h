#pragma once

#include <QString>

// The e-mail rule of the sign-in and registration forms.
class EmailFormat {
public:
    EmailFormat() = delete;

    // The whole text matches the address pattern (case-sensitive, ASCII only).
    static bool matches(const QString &text);
    // At least 2 characters and matches.
    static bool isValid(const QString &text);
};
