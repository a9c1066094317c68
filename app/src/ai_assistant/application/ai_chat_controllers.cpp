/*
 * Backs the introduction, section choice and chat pages of the assistant, sending analytics events
 * and moving between routes through the Navigator. A chosen section travels as the route argument
 * "section", which the chat controller reads back when it starts. The chat's state lives in
 * properties that its page follows. Picking a picture is a coroutine that ends by starting a
 * timer, and the controller owns that timer so that closing the page drops it.
 */
#include "ai_assistant/application/ai_chat_controllers.h"

#include "analytics/analytics_events.h"
#include "common/pop_ups/image_picker.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"
#include "platform/translations/translations.h"

#include <QUuid>

namespace {

void goBack()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

} // namespace

void AiChatInstructionPageController::onInit()
{
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::pageHowDoesItWorkOpen);
}

void AiChatInstructionPageController::moveForward()
{
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::lestStartButtonClick);
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::aiChatCropSelectionPage);
}

void AiChatInstructionPageController::back()
{
    goBack();
}

void AiChatCropSelectionPageController::onInit()
{
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::pageSelectHousekindOpen);
}

void AiChatCropSelectionPageController::moveForward(const std::optional<SectionModel> &section)
{
    AnalyticsAiChatRepository::selectHousekindEvent(section ? std::optional<QString>(section->displayName()) : std::nullopt);
    QVariantMap arguments;
    // A general question leaves the map empty instead of storing an empty section under the key.
    if (section)
        arguments.insert(QStringLiteral("section"), QVariant::fromValue(*section));
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::aiChatPage, arguments);
}

void AiChatCropSelectionPageController::back()
{
    goBack();
}

AiChatPageController::AiChatPageController(ImagePickerStep picker)
    : _picker(picker ? std::move(picker) : ImagePickerStep([] { return pickOneImage(); }))
{
}

AiChatPageController::~AiChatPageController() = default;

void AiChatPageController::onInit()
{
    if (Navigator *navigator = Navigator::instance()) {
        const RouteArgumentReader reader("AiChatPageController", navigator->arguments());
        _section = reader.get<SectionModel>(QStringLiteral("section"));
    }
    _sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    hintText = translate(QStringLiteral("ask_your_question"));
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::pageChatOpen);
    emit focusRequested();
}

void AiChatPageController::onClose()
{
    _loadTimer.reset();
}

void AiChatPageController::setInputFocused(bool focused)
{
    // Losing the focus brings the hint back only over an empty input; with "abc" typed the hint
    // stays blank.
    if (focused)
        hintText = QString();
    else if (inputText.value().isEmpty())
        hintText = translate(QStringLiteral("ask_your_question"));
}

void AiChatPageController::sendMessage()
{
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::sendMessageEvent);
}

QCoro::Task<> AiChatPageController::pickImages()
{
    if (isSending.value())
        co_return;
    // The controller may be gone by the time the picker completes, so the guard is taken before
    // the wait and asked before any member is touched.
    const auto alive = aliveGuard();
    AnalyticsAiChatRepository::send(AnalyticsAiChatRepository::selectPhotoEvent);
    auto picking = _picker();
    const std::optional<QString> picked = co_await std::move(picking);
    if (!alive() || !picked)
        co_return;
    const ImageUploadItem item{.path = *picked, .loaded = false};
    images = QList<ImageUploadItem>{item};
    // The match covers `loaded` as well as the path, so only the entry still waiting is marked. If
    // the picture was removed within the 500 ms, nothing matches and the list stays as it was.
    _loadTimer = Clock::instance().startSingleShot(imageLoadDelay, [this, item] {
        QList<ImageUploadItem> list = images.value();
        for (ImageUploadItem &current : list) {
            if (current == item)
                current.loaded = true;
        }
        images = list;
    });
}

void AiChatPageController::removeImage(const ImageUploadItem &item)
{
    QList<ImageUploadItem> list = images.value();
    // Compared by path alone: a preview may hold its item with `loaded` false while the list
    // already has it as true, and a full comparison would then miss it.
    list.removeIf([&item](const ImageUploadItem &current) { return current.path == item.path; });
    images = list;
}

void AiChatPageController::cancelCurrentRequest()
{
    isSending = false;
    hintText = translate(QStringLiteral("ask_your_question"));
}
