#pragma once

#include <QString>

#include <optional>

// Files the user picked in the application for an upload (a new avatar or logo). Until the
// upload's address comes back, the views show such a file by its path; no other local
// file is ever read for a picture.
class PickedImageFiles {
public:
    PickedImageFiles() = delete;

    static void remember(const QString &path);
    static bool contains(const QString &path);
    static void forget(const QString &path);
    static void clear();
};

// Where an avatar's picture comes from. The backend's addresses are trusted only as web
// addresses: anything else it sends (another scheme, a relative or local path) is shown as
// the placeholder and never opened.
struct AvatarImageSource {
    enum class Kind {
        None,      // no address: the placeholder at its own size
        LocalFile, // a file the user picked for an upload
        Network,   // an http(s) address, through the image cache
        Refused,   // anything else: the placeholder in the picture's place
    };

    Kind kind = Kind::None;
    QString location;

    static AvatarImageSource of(const std::optional<QString> &imageUrl);
};
