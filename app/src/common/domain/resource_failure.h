#pragma once

#include "common/models/wire_enum.h"

#include <QString>
#include <QStringView>

// The base of every resource's failure family (what a repository's Result carries when it
// fails). A family is a closed set of kinds (an enum class whose WireEnum table names each
// kind by its class name, such as "TaskNotFound") plus, for most families, one diagnostic
// text set at construction. The texts are fixed diagnostics of the repositories, not
// translation keys.
template<typename KindEnum>
class ResourceFailure
{
public:
    using Kind = KindEnum;

    Kind kind() const { return _kind; }
    bool is(Kind kind) const { return _kind == kind; }
    // The empty text for the families and kinds that carry none.
    const QString &message() const { return _message; }
    // "GrowingAreaServerError", "TaskNotFound", …
    QString kindName() const { return enumName(_kind); }

protected:
    explicit ResourceFailure(Kind kind, QStringView message = {}) : _kind(kind), _message(message.toString()) {}

private:
    Kind _kind;
    QString _message;

public:
    bool operator==(const ResourceFailure &) const = default;
};
