#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>
#include <QWidget>

class InputField;
class KitButton;
class LanguageFieldSelector;
class LanguagePageController;
class RegionFieldSelector;
class StyledLabel;
class RegionPageController;
class PageWrapper;
class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
class UserDataController;

// The square delete button of the narrow app bar.
class DeleteUserButton : public QWidget {
    Q_OBJECT
public:
    explicit DeleteUserButton(std::function<void()> onTap, QWidget *parent = nullptr);
};

// The controllers of the wide profile's region and language fields. A route that
// registers neither (the narrow profile's) shows no such field, whatever the width.
struct ProfileChoiceControllers {
    LanguagePageController *language = nullptr;
    RegionPageController *region = nullptr;
};

// The red labelled buttons of the wide bottom part: log out (grey) and delete (bordered).
QWidget *logoutButtonWeb(std::function<void()> onTap, QWidget *parent = nullptr);
QWidget *deleteUserButtonWeb(std::function<void()> onTap, QWidget *parent = nullptr);

// The e-mail (shown only), the phone number and the name. Wide windows put phone and name
// side by side, narrow ones one below the other.
class UserDataFormFields : public AdaptiveFrame {
    Q_OBJECT
public:
    explicit UserDataFormFields(UserDataController &controller, QWidget *parent = nullptr);

    InputField *emailField() const { return _email; }
    InputField *phoneField() const { return _phone; }
    InputField *nameField() const { return _name; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    InputField *_email;
    InputField *_phone;
    InputField *_name;
    QBoxLayout *_pair;
};

// Wide: the region and language fields in equal halves, below them log out and delete
// the account. Narrow: the save button in the bottom bar.
class ProfileBottomElement : public AdaptiveFrame {
    Q_OBJECT
public:
    ProfileBottomElement(UserDataController &controller, ProfileChoiceControllers choices, QWidget *parent = nullptr);

    KitButton *saveButton() const { return _save; }
    RegionFieldSelector *regionSelector() const { return _region; }
    LanguageFieldSelector *languageSelector() const { return _language; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    QWidget *_wide;
    QWidget *_narrow;
    KitButton *_save;
    RegionFieldSelector *_region = nullptr;
    LanguageFieldSelector *_language = nullptr;
};

// The page's scrolling content.
class UserDataLayout : public AdaptiveFrame {
    Q_OBJECT
public:
    UserDataLayout(UserDataController &controller, ProfileChoiceControllers choices, std::function<void()> onBack,
                   QWidget *parent = nullptr);

    StyledLabel *heading() const { return _heading; }
    UserDataFormFields *form() const { return _form; }
    ProfileBottomElement *bottom() const { return _bottom; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    QScrollArea *_scrollArea = nullptr;
    QVBoxLayout *_column = nullptr;
    StyledLabel *_heading;
    QWidget *_narrowSpace;
    UserDataFormFields *_form;
    ProfileBottomElement *_bottom;
};

// The user data page of "/userDataPage" and "/userDataPageWeb": a card on wide windows. Left
// on a wide window with unsaved changes, it saves on the way out.
class UserDataPage : public QWidget {
    Q_OBJECT
public:
    explicit UserDataPage(UserDataController &controller, ProfileChoiceControllers choices = {},
                          QWidget *parent = nullptr);

    UserDataLayout *content() const { return _layout; }
    PageWrapper *wrapper() const { return _wrapper; }
    // The leave step of the back buttons.
    void leave();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<UserDataController> _controller;
    UserDataLayout *_layout;
    PageWrapper *_wrapper;
};
