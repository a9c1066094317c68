#pragma once

#include "platform/async/retry.h"
#include "platform/http/form_data.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The form of an avatar or a logo upload: one part "file", the picture read from its path,
// sent as "image/jpeg" named "avatar.jpg" when its content is a JPEG (as every picture
// recompressed to fit the limit is), else as "image/png" named "avatar.png". A file that
// cannot be read is tried again under the provider's retry options (its hook logs
// retryLine and the failure); absent when it stays unreadable.
class PictureUploadForm {
public:
    PictureUploadForm() = delete;

    static QCoro::Task<std::optional<FormData>> build(QString path, RetryOptions options, QString retryLine);
};
