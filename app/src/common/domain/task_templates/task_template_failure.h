/*
 * Names the ways a task template operation can fail and gives each kind its texts through
 * WireEnum. The failure class adds nothing to its base but a constructor that takes the kind
 * alone, so two failures of one kind say the same thing.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class TaskTemplateFailureKind { serverError, invalidResponse, notFound, requestCancelled };

template<>
struct WireEnum<TaskTemplateFailureKind>
{
    static constexpr const char *typeName = "TaskTemplateFailure";
    // A kind added to the enum needs an entry of its own here.
    static constexpr std::array entries = {
        EnumEntry<TaskTemplateFailureKind>{TaskTemplateFailureKind::serverError, "TaskTemplateServerError", "TaskTemplateServerError"},
        EnumEntry<TaskTemplateFailureKind>{TaskTemplateFailureKind::invalidResponse, "TaskTemplateInvalidResponse", "TaskTemplateInvalidResponse"},
        EnumEntry<TaskTemplateFailureKind>{TaskTemplateFailureKind::notFound, "TaskTemplateNotFound", "TaskTemplateNotFound"},
        EnumEntry<TaskTemplateFailureKind>{TaskTemplateFailureKind::requestCancelled, "TaskTemplateRequestCancelled", "TaskTemplateRequestCancelled"},
    };
};

// No kind of this family carries a text.
class TaskTemplateFailure : public ResourceFailure<TaskTemplateFailureKind>
{
public:
    explicit TaskTemplateFailure(Kind kind) : ResourceFailure(kind) {}
};
