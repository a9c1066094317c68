#pragma once

#include "common/models/task_model.h"
#include "common/pop_ups/image_picker.h"
#include "common/widgets/avatars/avatar_image_source.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <algorithm>

// What the task forms (the editor, the detail's inline editor, the date picker) share about
// photos and schedules.
namespace TaskFormRules {

// The full-size addresses of the photos the server holds, in list order.
inline QStringList keptUrlsOf(const QList<TaskPhoto> &photos)
{
    QStringList urls;
    for (const TaskPhoto &photo : photos) {
        if (photo.originalUrl && !photo.originalUrl->isEmpty())
            urls.append(*photo.originalUrl);
    }
    return urls;
}

// The picked files not yet sent, in list order.
inline QList<UniversalFile> newFilesOf(const QList<TaskPhoto> &photos)
{
    QList<UniversalFile> files;
    for (const TaskPhoto &photo : photos) {
        if (photo.localFile)
            files.append(*photo.localFile);
    }
    return files;
}

// A form holds three photos at most.
inline constexpr int maxPhotos = 3;

// The list with the picked photos added while there is room.
inline QList<TaskPhoto> withPicked(QList<TaskPhoto> photos, const QList<TaskPhoto> &picked)
{
    for (const TaskPhoto &photo : picked) {
        if (photos.size() >= maxPhotos)
            break;
        photos.append(photo);
    }
    return photos;
}

// The list without the photo at `index`; unchanged when there is none there.
inline QList<TaskPhoto> withoutPhoto(QList<TaskPhoto> photos, int index)
{
    if (index >= 0 && index < photos.size())
        photos.removeAt(index);
    return photos;
}

// While photos are being sent, the ones still only on this computer are the ones on their way.
inline bool isPhotoBeingSent(const QList<TaskPhoto> &photos, int index, bool sending)
{
    return sending && index >= 0 && index < photos.size() && photos.at(index).localFile.has_value();
}

// Earliest first; a deadline without a date goes first, as it has no place in time.
inline void sortByDeadline(QList<TaskDeadline> &schedule)
{
    std::stable_sort(schedule.begin(), schedule.end(), [](const TaskDeadline &a, const TaskDeadline &b) {
        if (!a.deadline || !b.deadline)
            return a.deadline.has_value() < b.deadline.has_value();
        return *a.deadline < *b.deadline;
    });
}

// The dates field's days, "dd.MM" joined by ", " in schedule order (empty when there is none).
// A closed task lists only the deadlines whose own calendar day is today or later.
inline QString formDatesText(const QList<TaskDeadline> &schedule, bool taskClosed, const QDate &today)
{
    QStringList days;
    for (const TaskDeadline &entry : schedule) {
        if (!entry.deadline || (taskClosed && entry.deadline->date() < today))
            continue;
        days.append(entry.deadline->format(QStringLiteral("dd.MM")));
    }
    return days.join(QStringLiteral(", "));
}

// Asks the host for at most `limit` pictures, each made to fit the upload limit; a file that
// is not a readable picture is left out. Throws what the host's picker throws.
inline QCoro::Task<QList<TaskPhoto>> pickFittedPhotos(int limit)
{
    QList<TaskPhoto> picked;
    const QStringList paths = co_await pickImages(limit);
    for (const QString &path : paths) {
        if (!acceptPickedImage(path))
            continue;
        const UniversalFile original = UniversalFile::fromMobile(path);
        auto compressing = original.compressToMax5mb();
        const UniversalFile fitted = co_await std::move(compressing);
        PickedImageFiles::remember(fitted.path());
        picked.append({std::nullopt, std::nullopt, fitted});
    }
    co_return picked;
}

} // namespace TaskFormRules
