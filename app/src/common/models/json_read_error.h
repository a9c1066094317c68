#pragma once

#include <QString>

#include <stdexcept>

// The one exception the JSON readers of the shared records throw: a required field is
// missing or has the wrong JSON type, an enumeration text is refused, or a time text is
// malformed. Readers never return a partial record; repositories turn this into the
// invalid-response kind of their failure family.
class JsonReadError : public std::runtime_error
{
public:
    explicit JsonReadError(const QString &message)
        : std::runtime_error(message.toStdString()), _message(message)
    {
    }

    const QString &message() const { return _message; }

private:
    QString _message;
};
