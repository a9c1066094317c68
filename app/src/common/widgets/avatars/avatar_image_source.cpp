/*
 * Sorts an avatar's address into nothing, a local file, a web address or a refusal. One set shared
 * by the whole process decides which local paths pass: a path has to be remembered before `of` is
 * asked about it, and is refused again once forgotten or cleared.
 */
#include "common/widgets/avatars/avatar_image_source.h"

#include <QDir>
#include <QSet>
#include <QUrl>

namespace {

QSet<QString> &pickedFiles()
{
    static QSet<QString> files;
    return files;
}

// Insertion, lookup and removal all use this form, so "/tmp/a/../b.png" and "/tmp/b.png" are one
// entry.
QString normalised(const QString &path)
{
    return QDir::cleanPath(path);
}

} // namespace

void PickedImageFiles::remember(const QString &path)
{
    pickedFiles().insert(normalised(path));
}

bool PickedImageFiles::contains(const QString &path)
{
    return pickedFiles().contains(normalised(path));
}

void PickedImageFiles::forget(const QString &path)
{
    pickedFiles().remove(normalised(path));
}

void PickedImageFiles::clear()
{
    pickedFiles().clear();
}

AvatarImageSource AvatarImageSource::of(const std::optional<QString> &imageUrl)
{
    const QString trimmed = imageUrl.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {Kind::None, {}};

    const QLatin1String filePrefix("file://");
    if (trimmed.startsWith(QLatin1Char('/')) || trimmed.startsWith(filePrefix)) {
        const QString path = trimmed.startsWith(filePrefix) ? trimmed.mid(filePrefix.size()) : trimmed;
        if (PickedImageFiles::contains(path))
            return {Kind::LocalFile, normalised(path)};
        return {Kind::Refused, {}};
    }

    // Text starting with "/" has already returned above, so "//host/a.png" counts as a local path,
    // not a web address.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return {Kind::Network, trimmed};
    return {Kind::Refused, {}};
}
