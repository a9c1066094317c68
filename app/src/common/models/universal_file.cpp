/*
 * Wraps a picked image file and shrinks it for upload. A file within the limit is passed on as it
 * is; a larger one is recompressed on a worker thread at falling quality, and the result is marked
 * as a temporary copy so that its user knows to delete it.
 */
#include "common/models/universal_file.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtConcurrent>

#include <stdexcept>

namespace {

// A directory or a missing path throws instead of reporting a size.
qint64 fileLength(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw std::runtime_error("the file's length cannot be read");
    return info.size();
}

// The platform's image compression: the source image, addressed by its absolute path,
// written to the target path as a JPEG of the given quality. False when nothing was written.
bool compressToJpeg(const QString &sourcePath, const QString &targetPath, int quality)
{
    const QImage image(sourcePath);
    return !image.isNull() && image.save(targetPath, "JPEG", quality);
}

} // namespace

UniversalFile UniversalFile::fromMobile(const QString &path)
{
    UniversalFile file;
    file._path = path;
    // A path without "/" is its own name; split returns at least one piece, so last() has
    // something to return.
    file._name = path.split(QLatin1Char('/')).last();
    return file;
}

QCoro::Task<qint64> UniversalFile::sizeBytes() const
{
    co_return fileLength(_path);
}

QCoro::Task<UniversalFile> UniversalFile::compressToMax5mb() const
{
    if (fileLength(_path) <= maxUploadBytes)
        co_return *this;
    const QString sourcePath = QFileInfo(_path).absoluteFilePath();
    // The name joins the current milliseconds and the picked name without its last suffix:
    // "leaf.v2.png" gives "task_<ms>_leaf.v2.jpg".
    const QString targetPath = QDir(QDir::tempPath())
                                   .filePath(QStringLiteral("task_%1_%2.jpg")
                                                 .arg(QDateTime::currentMSecsSinceEpoch())
                                                 .arg(QFileInfo(_name).completeBaseName()));
    // Each round starts again from the source, so losses do not add up, and overwrites the same
    // target. At 40 the next step would be 30, below 35, so that copy is returned whatever its
    // size.
    for (int quality = 90; quality >= 35; quality -= 10) {
        QFuture<bool> compression = QtConcurrent::run(compressToJpeg, sourcePath, targetPath, quality);
        const bool written = co_await compression;
        if (!written)
            co_return *this;
        if (fileLength(targetPath) <= maxUploadBytes || quality - 10 < 35)
            co_return temporaryCopy(targetPath);
    }
    co_return temporaryCopy(targetPath);
}

UniversalFile UniversalFile::temporaryCopy(const QString &path)
{
    UniversalFile file = fromMobile(path);
    file._temporaryCopy = true;
    return file;
}
