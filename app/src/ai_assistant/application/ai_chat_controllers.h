#pragma once

#include "common/models/section_model.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// "/aiChatInstructionPage": how the assistant works; Next goes on to the crop choice.
class AiChatInstructionPageController : public Controller {
    Q_OBJECT
public:
    void moveForward();
    void back();

protected:
    void onInit() override;
};

// "/aiChatCropSelectionPage": which section the question is about, or a general question.
class AiChatCropSelectionPageController : public Controller {
    Q_OBJECT
public:
    // Nothing fills it yet: the page offers the general question only.
    QProperty<QList<SectionModel>> sections;

    // "/aiChatPage" with the section as its argument ({"section"}), or none.
    void moveForward(const std::optional<SectionModel> &section);
    void back();

protected:
    void onInit() override;
};

// A picture attached to the next message; `loaded` turns true a moment after the pick.
struct ImageUploadItem {
    QString path;
    bool loaded = false;

    friend bool operator==(const ImageUploadItem &, const ImageUploadItem &) = default;
};

// A message of the conversation. The assistant holds no conversation yet, so nothing makes
// one; the list and its drawing are ready for when it does.
struct ChatMessage {
    QString text;
    bool fromUser = true;

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

// "/aiChatPage": the chat. Sending records the event and nothing more; one picture can be
// attached (a new pick replaces it).
class AiChatPageController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds imageLoadDelay{500};
    // Completes with the picked file, or none.
    using ImagePickerStep = std::function<QCoro::Task<std::optional<QString>>()>;

    explicit AiChatPageController(ImagePickerStep picker = {});
    ~AiChatPageController() override;

    QProperty<QList<ChatMessage>> messages;
    QProperty<QString> inputText;
    QProperty<QString> hintText;
    QProperty<bool> isSending{false};
    QProperty<QList<ImageUploadItem>> images;

    const QString &sessionId() const { return _sessionId; }
    const std::optional<SectionModel> &section() const { return _section; }

    void setInputText(const QString &text) { inputText = text; }
    // The input gained or lost the focus: no hint while typing; the hint again when it is
    // left empty.
    void setInputFocused(bool focused);
    void sendMessage();
    QCoro::Task<> pickImages();
    void removeImage(const ImageUploadItem &item);
    void cancelCurrentRequest();

signals:
    // The input should take the focus (at the start).
    void focusRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    ImagePickerStep _picker;
    QString _sessionId;
    std::optional<SectionModel> _section;
    std::unique_ptr<ClockTimer> _loadTimer;
};
