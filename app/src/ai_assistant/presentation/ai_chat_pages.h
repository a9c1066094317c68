#pragma once

#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AiChatCropSelectionPageController;
class AiChatInstructionPageController;
class AiChatPageController;
class GrowingTextEdit;
class QHBoxLayout;
class QVBoxLayout;
class TextEditingController;

// "/aiChatInstructionPage": how the assistant works, and the button that starts.
class AiChatInstructionPage : public QWidget {
    Q_OBJECT
public:
    explicit AiChatInstructionPage(AiChatInstructionPageController &controller, QWidget *parent = nullptr);
};

// "/aiChatCropSelectionPage": one chip per section and the general question.
class AiChatCropSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit AiChatCropSelectionPage(AiChatCropSelectionPageController &controller, QWidget *parent = nullptr);

    int chipCount() const;

private:
    void _rebuild();

    AiChatCropSelectionPageController &_controller;
    QWidget *_chips = nullptr;
    std::unique_ptr<Effect> _effect;
};

// "/aiChatPage": the empty background (no message enters the list yet) and the input with
// its picture row, the add-picture and send buttons.
class AiChatPage : public QWidget {
    Q_OBJECT
public:
    explicit AiChatPage(AiChatPageController &controller, QWidget *parent = nullptr);

    GrowingTextEdit *input() const { return _input; }
    int previewCount() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _rebuildPreviews();

    AiChatPageController &_controller;
    QPointer<AiChatPageController> _guard;
    TextEditingController *_text;
    GrowingTextEdit *_input = nullptr;
    QWidget *_previewRow = nullptr;
    QHBoxLayout *_previews = nullptr;
    std::unique_ptr<Effect> _effect;
};
