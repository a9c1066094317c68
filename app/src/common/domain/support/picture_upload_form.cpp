/*
 * Prepares the form for a picture upload, trying again when the file cannot be read. Once the
 * retries give up, the error is logged and the caller gets nullopt, so it must test the result.
 */
#include "common/domain/support/picture_upload_form.h"

#include "common/domain/support/response_log.h"
#include "common/domain/support/domain_log.h"

#include <QFile>

#include <stdexcept>

namespace {

QCoro::Task<FormData> readableForm(QString path)
{
    // Opened only to prove that the file can be read; the form is given the path, not this handle.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    FormData form;
    // The part is named avatar.png with type image/png whatever the file's own name or format.
    form.addFile(QStringLiteral("file"), path, QStringLiteral("avatar.png"), "image/png");
    co_return form;
}

} // namespace

QCoro::Task<std::optional<FormData>> PictureUploadForm::build(QString path, RetryOptions options, QString retryLine)
{
    // Holds its own copy of the path, so each attempt can start afresh from it.
    auto step = [path] { return readableForm(path); };
    RetryHook onRetry = [retryLine](const std::exception &failure) {
        ResponseLog::line(lcMe(), retryLine + QString::fromUtf8(failure.what()));
    };
    try {
        auto running = retry(std::move(step), std::move(options), {}, std::move(onRetry));
        FormData form = co_await std::move(running);
        co_return form;
    } catch (const std::exception &failure) {
        ResponseLog::line(lcMe(), QStringLiteral("picture upload: ") + QString::fromUtf8(failure.what()));
    }
    co_return std::nullopt;
}
