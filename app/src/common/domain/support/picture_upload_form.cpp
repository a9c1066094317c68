#include "common/domain/support/picture_upload_form.h"

#include "common/domain/support/response_log.h"
#include "common/domain/support/domain_log.h"

#include <QFile>
#include <QMimeDatabase>

#include <stdexcept>

namespace {

QCoro::Task<FormData> readableForm(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    // A picture recompressed to fit the upload limit is a JPEG: it must not be announced
    // as a PNG. Everything else keeps the name and type the backend has always received.
    const bool jpeg = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).inherits(QStringLiteral("image/jpeg"));
    FormData form;
    if (jpeg)
        form.addFile(QStringLiteral("file"), path, QStringLiteral("avatar.jpg"), "image/jpeg");
    else
        form.addFile(QStringLiteral("file"), path, QStringLiteral("avatar.png"), "image/png");
    co_return form;
}

} // namespace

QCoro::Task<std::optional<FormData>> PictureUploadForm::build(QString path, RetryOptions options, QString retryLine)
{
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
