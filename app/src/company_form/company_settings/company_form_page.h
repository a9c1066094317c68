#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"
#include "platform/state/effect.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class CompanyFormController;
class InputField;
class KitButton;
class PageWrapper;
class StyledLabel;

// A company's logo from the backend: the picture from its web address, through the image
// cache, filling the tile; the no-photo sign while it loads, when it fails and offline.
class ServerCompanyImage : public QWidget {
    Q_OBJECT
public:
    explicit ServerCompanyImage(const QString &logoUrl, QWidget *parent = nullptr);

    bool showsPicture() const { return !_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage _picture;
    Effect _online;
};

// The logo tile: the logo picked here, else the company's logo, else the no-photo sign,
// with its caption beneath. Only the owner can pick a logo with a tap.
class ImageSelectorCompany : public QWidget {
    Q_OBJECT
public:
    enum class Shows { pickedLogo, serverLogo, noPhoto };

    explicit ImageSelectorCompany(CompanyFormController &controller, QWidget *parent = nullptr);

    Shows shows() const { return _shows; }
    // What a pick does with the chosen file (the picker calls it; tests too).
    void takePickedFile(const QString &path);
    StyledLabel *caption() const { return _caption; }
    QWidget *tile() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Tile;
    void _render();

    CompanyFormController &_controller;
    Tile *_tile;
    StyledLabel *_caption;
    QPointer<ServerCompanyImage> _server;
    QString _serverUrl;
    QImage _picked;
    Shows _shows = Shows::noPhoto;
    std::unique_ptr<Effect> _effect; // last
};

// The form inside the page: the narrow app bar with the role's button, the wide title,
// the logo tile, the name field and the bottom bar (save on narrow windows, delete or
// leave on wide ones).
class CompanyFormLayout : public AdaptiveFrame {
    Q_OBJECT
public:
    CompanyFormLayout(CompanyFormController &controller, std::function<void()> onBack, QWidget *parent = nullptr);

    InputField *nameField() const { return _name; }
    ImageSelectorCompany *logo() const { return _logo; }
    KitButton *saveButton() const { return _save; }
    // The role's action of the narrow app bar and of the wide bottom bar (null when the
    // role has none there).
    QWidget *appBarAction() const { return _appBarAction; }
    QWidget *wideAction() const { return _wideAction; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    QWidget *_appBar = nullptr;
    QWidget *_appBarAction = nullptr;
    QWidget *_wideAction = nullptr;
    QWidget *_narrowBottom = nullptr;
    ImageSelectorCompany *_logo;
    InputField *_name;
    KitButton *_save;
    std::unique_ptr<Effect> _effect; // last
};

// "/companyFormPage". Leaving a wide page saves what was changed and closes it once stored;
// a narrow page saves only with its button.
class CompanyFormPage : public QWidget {
    Q_OBJECT
public:
    explicit CompanyFormPage(CompanyFormController &controller, QWidget *parent = nullptr);

    CompanyFormLayout *form() const { return _form; }
    // The back control of both presentations.
    void leave();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<CompanyFormController> _controller;
    CompanyFormLayout *_form;
    PageWrapper *_wrapper;
};
