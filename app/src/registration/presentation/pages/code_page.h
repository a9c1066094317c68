#pragma once

#include "login/presentation/widgets/sign_in_page.h"
#include "common/models/code_states.h"

#include <memory>
#include <optional>

class BlackButton;
class CodeValidator;
class Effect;
class InputField;
class QStackedWidget;
class StyledLabel;

// The one-time code page: where the code went, the code field with its helper line, and
// the submit button. It is built once when the route opens; resizing only lays it out
// again.
class CodePage : public SignInPage {
    Q_OBJECT
public:
    explicit CodePage(CodeValidator &controller, QWidget *parent = nullptr);
    ~CodePage() override;

    InputField *codeField() const { return _field; }
    BlackButton *submitButton() const { return _submit; }
    StyledLabel *countdownLabel() const { return _countdown; }
    QWidget *supportLink() const { return _support; }

    // "0:20" … "0:01".
    static QString durationText(int seconds);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CodeValidator &_controller;
    InputField *_field;
    QStackedWidget *_helper;
    StyledLabel *_countdown;
    BlackButton *_submit;
    QWidget *_support;
    // The render runs on every change it reads (each countdown tick among them); the state
    // is logged only when it is not the one logged last.
    std::optional<TextHelperState> _loggedState;
    std::unique_ptr<Effect> _effect; // last
};
