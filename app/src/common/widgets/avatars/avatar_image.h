#pragma once

#include "common/widgets/avatars/avatar_image_source.h"

#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <optional>

// A person's picture, or their initial when there is none or it cannot be loaded: clipped
// to a circle, or with `isSquare` to a square with rounded corners, `size` wide either way
// (the rows that place an avatar leave it that much room).
class AvatarImage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> imageUrl = std::nullopt;
        QString name = {};
        qreal size = 30;
        std::optional<QString> colorKey = std::nullopt;
        bool isSquare = false;
        qreal cornerRadius = 4;
    };

    enum class Shows {
        Placeholder,       // no address: the placeholder
        Loading,           // a network picture on its way: nothing yet
        Picture,           // the picture, clipped
        FailedPlaceholder, // the placeholder where the picture would be
    };

    explicit AvatarImage(Options options, QWidget *parent = nullptr);

    Shows shows() const;
    const Options &options() const { return _options; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> loadNetworkPicture(QString address);
    // A picked file is looked at on every paint, so a file removed meanwhile shows the
    // placeholder again.
    bool localFileIsThere() const;

    Options _options;
    AvatarImageSource _source;
    QImage _picture;
    bool _networkDone = false;
};
