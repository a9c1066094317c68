#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The host's image open panel for one picture (avatars and logos). Completes with the
// picked file's path, or none when nothing was picked, the photo permission is refused or
// no host runs.
QCoro::Task<std::optional<QString>> pickOneImage();
// The same panel for up to `limit` pictures (the photos of a task or a record). Completes
// with the picked paths, at most `limit` of them, or none (nothing picked, no permission, no
// host).
QCoro::Task<QStringList> pickImages(int limit);

// Whether a picked file is a picture this build can decode. A file it cannot read (a format
// it has no decoder for, or not a picture at all), or a picture too large to open, is
// refused with a dialog that says so, rather than uploaded and then shown as nothing.
bool acceptPickedImage(const QString &path);
