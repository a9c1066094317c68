#pragma once

#include <QString>

#include <stdexcept>

// A failed statement, open or transaction of the local database. Database operations
// do not catch it: it completes the awaiting caller's task, which decides what to do.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
