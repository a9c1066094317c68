#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class BlackButton;
class EmployeeProfileMobilePageController;
class InputField;
class QScrollArea;
class StyledLabel;
class TextEditingController;

// The member's profile as a page: app bar, avatar, read-only name and e-mail, the phone
// (digits and a leading "+" only) and the messenger link with the guide, and "call" /
// "write" at the bottom. A tap beside the fields takes the focus away, which saves.
class EmployeeProfileMobilePage : public QWidget {
    Q_OBJECT
public:
    explicit EmployeeProfileMobilePage(EmployeeProfileMobilePageController &controller, QWidget *parent = nullptr);
    ~EmployeeProfileMobilePage() override;

    InputField *phoneField() const { return _phone; }
    InputField *linkField() const { return _link; }
    BlackButton *callButton() const { return _call; }
    BlackButton *writeButton() const { return _write; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void reportFocus();

    EmployeeProfileMobilePageController &_controller;
    TextEditingController *_phoneText;
    TextEditingController *_linkText;
    InputField *_phone = nullptr;
    InputField *_link = nullptr;
    StyledLabel *_linkError = nullptr;
    QWidget *_line = nullptr;
    QScrollArea *_scroll = nullptr;
    BlackButton *_call = nullptr;
    BlackButton *_write = nullptr;
    std::unique_ptr<Effect> _effect;
};
