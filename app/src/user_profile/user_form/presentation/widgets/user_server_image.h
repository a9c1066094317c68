#pragma once

#include "platform/state/effect.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

// The signed-in user's avatar in the photo tile: a file the user picked here, else the
// picture at the avatar's web address (one starting with "/" is on the backend), else —
// offline — the copy of the photo kept on this computer, else the initial of the name.
class UserServerImage : public QWidget {
    Q_OBJECT
public:
    struct Source {
        enum class Kind { pickedFile, network, storedPhoto, placeholder };
        Kind kind = Kind::placeholder;
        // The file's path or the full web address.
        QString location;
        friend bool operator==(const Source &, const Source &) = default;
    };

    // Where the picture of `address` comes from. Only files the user picked in the
    // application are read from disk: an address the backend sent never opens a local file.
    static Source sourceFor(const QString &address, bool online);

    UserServerImage(const QString &address, const QString &displayName, const QString &colorSeed,
                    const QString &email, QWidget *parent = nullptr);

    Source source() const { return _source; }
    // A picture is drawn (not the placeholder).
    bool showsPicture() const { return !_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _load();

    QString _address;
    QString _displayName;
    QString _colorSeed;
    QString _email;
    Source _source;
    QImage _picture;
    quint64 _generation = 0;
    std::unique_ptr<Effect> _online; // last
};
