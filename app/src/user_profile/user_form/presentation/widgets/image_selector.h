#pragma once

#include "platform/state/effect.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class StyledLabel;
class UserDataController;
class UserServerImage;

// The avatar picker of the user data page: the picture picked here, else the user's
// avatar, else the initial of the name, in a rounded box with its caption beneath. A tap
// opens the image picker; a picked file becomes the controller's new avatar. A file this
// build cannot decode is refused with a message.
class ImageSelector : public QWidget {
    Q_OBJECT
public:
    ImageSelector(UserDataController &controller, const QString &caption, QWidget *parent = nullptr);

    // What a pick does with the chosen file (the picker calls it; tests too).
    void takePickedFile(const QString &path);
    bool showsPickedImage() const { return !_picked.isNull(); }
    StyledLabel *caption() const { return _caption; }
    UserServerImage *avatar() const { return _avatar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Box;

    void _pick();
    void _render();

    QPointer<UserDataController> _controller;
    Box *_box;
    UserServerImage *_avatar = nullptr;
    StyledLabel *_caption;
    QImage _picked;
    Effect _effect;
};
