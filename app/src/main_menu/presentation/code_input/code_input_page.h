#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QWidget>

class CodeInputBottomSheetController;
class KitButton;
class QLineEdit;
class QVBoxLayout;

// The four code boxes over one hidden input, and the hint line under them.
class CodeInputFieldBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CodeInputFieldBottomSheet(CodeInputBottomSheetController &controller, QWidget *parent = nullptr);
    QLineEdit *input() const { return _input; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void renderHint();

    CodeInputBottomSheetController &_controller;
    QLineEdit *_input;
    QWidget *_hintSlot;
    QVBoxLayout *_hintLayout;
    DeferredRebuild _hint;
    Effect _effect;
};

// The confirmation of an e-mail or password change by code (route "/codeInputPage"): the
// address the code went to, the code field and "Next"; in a card on wide windows.
class CodeInputPage : public QWidget {
    Q_OBJECT
public:
    explicit CodeInputPage(CodeInputBottomSheetController &controller, QWidget *parent = nullptr);
    CodeInputFieldBottomSheet *field() const { return _field; }
    KitButton *nextButton() const { return _next; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    CodeInputBottomSheetController &_controller;
    CodeInputFieldBottomSheet *_field;
    KitButton *_next;
    Effect _effect;
};
