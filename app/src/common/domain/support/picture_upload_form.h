#pragma once

#include "platform/async/retry.h"
#include "platform/http/form_data.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The form of an avatar or a logo upload: one part "file", the picture read from its path,
// always named "avatar.png" with the type "image/png", whatever the picture's own format
// (the backend takes every picture under that one name). A file that cannot be read is tried
// again under the provider's retry options (its hook logs retryLine and the failure); absent
// when it stays unreadable.
class PictureUploadForm {
public:
    PictureUploadForm() = delete;

    static QCoro::Task<std::optional<FormData>> build(QString path, RetryOptions options, QString retryLine);
};
