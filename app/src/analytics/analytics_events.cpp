/*
 * Turns user events into fixed Russian texts and sends them to analytics. A feature usually has a
 * table that pairs its enum values with one or two texts, a send method that looks the event up
 * and passes the texts on in order, and a provider object that takes them. Events with a part
 * known only at run time, such as a name or a page number, are put together in methods of their
 * own, which skip the tables but use the same provider. The state used besides the providers is
 * registrationLastActionText, which the registration methods write, and the session's registration
 * flag, which is only read.
 */
#include "analytics/analytics_events.h"

#include "analytics/registration_last_action_text.h"
#include "common/session/app_session.h"

#include <QStringList>

// Every fixed event text, by feature. Texts are exact, spacing included (some lack a blank
// before "Действие", one has two).

namespace {

// One line of a table. Event is the enum of a single repository, so a table accepts only its own
// events. The texts are literals that live as long as the program and become a QString only when
// an event is sent.
template<typename Event>
struct EventRow {
    Event event;
    const char *first;
    const char *second = nullptr; // a second event sent right after the first
};

// Success and failure share their first text, the connection itself, and the second text tells the
// outcome: connectionBlockFailedEvent sends the text ending in "Подключение блока управления" and
// then the one ending in "Неудача подключения". The other rows leave second null and send one
// event. Opening a page of the network instruction has no row, because its text holds a page
// number; storiesPageOpen builds it.
const EventRow<AnalyticsAddBoxRepository::Event> analyticsAddBoxTexts[] = {
    {AnalyticsAddBoxRepository::innerPageOpen, "Экран: Внутренняя страница теплицы"},
    {AnalyticsAddBoxRepository::connectButtonClickEvent, "Экран: Внутренняя страница теплицы Действие: Нажатие на кнопку Подключить"},
    {AnalyticsAddBoxRepository::connectionBlockPageOpen, "Экран: Подключения блока управления"},
    {AnalyticsAddBoxRepository::connectionTypePageOpen, "Экран: Тип подключения блока управления"},
    {AnalyticsAddBoxRepository::connectionByCable, "Экран: Тип подключения блока управления Действие: Подключение по проводу"},
    {AnalyticsAddBoxRepository::connectionByWifi, "Экран: Тип подключения блока управления Действие: Подключение по wifi"},
    {AnalyticsAddBoxRepository::connectionByCablePageOpen, "Экран: Подключение через кабель"},
    {AnalyticsAddBoxRepository::selectionWifiPageOpen, "Экран: Выбор Wi-Fi для подключения"},
    {AnalyticsAddBoxRepository::connectionBlockWifiNamePasswordPageOpen, "Экран: Ввода пароля от сети"},
    {AnalyticsAddBoxRepository::boxConnectionButtonClick, "Экран: Ввода пароля от сети Действие: Нажатие на кнопку Подключить"},
    {AnalyticsAddBoxRepository::connectionProcessPageOpen, "Экран: Настраиваем блок управления"},
    {AnalyticsAddBoxRepository::connectionBlockSuccessEvent, "Экран: Внутренняя страница теплицы Действие: Подключение блока управления", "Экран: Внутренняя страница теплицы Действие: Успех подключения"},
    {AnalyticsAddBoxRepository::connectionBlockFailedEvent, "Экран: Внутренняя страница теплицы Действие: Подключение блока управления", "Экран: Внутренняя страница теплицы Действие: Неудача подключения"},
    {AnalyticsAddBoxRepository::controlInitReconnectionStartPageOpen, "Экран: Настройка подключения блока управления к интернету"},
    {AnalyticsAddBoxRepository::controlBoxConnectedByEthernetEvent, "Экран: Настройка подключения блока управления к интернету Действие: Блок управления подключен к интернету по проводу"},
    {AnalyticsAddBoxRepository::controlBoxConnectedByWifiEvent, "Экран: Настройка подключения блока управления к интернету Действие: Блок управления подключен к интернету по Wi-Fi"},
    {AnalyticsAddBoxRepository::controlInitConnectedToEthernetPageOpen, "Экран: Блок управления подключен к интернету по проводу"},
    {AnalyticsAddBoxRepository::controlInitConnectedToWifiPageOpen, "Экран: Блок управления подключен к интернету по Wi-Fi"},
    {AnalyticsAddBoxRepository::controlConnectToAnotherEthernetEvent, "Экран: Блок управления подключен к интернету по проводу Действие: Подключить блок управления по проводу к другому роутеру"},
    {AnalyticsAddBoxRepository::controlConnectToWifiEvent, "Экран: Блок управления подключен к интернету по проводу Действие: Подключить блок управления к интернету по Wi-Fi"},
    {AnalyticsAddBoxRepository::controlConnectToEthernetEvent, "Экран: Блок управления подключен к интернету по Wi-Fi Действие: Подключить блок управления к интернету по проводу Ethernet"},
    {AnalyticsAddBoxRepository::controlConnectToAnotherWifiEvent, "Экран: Блок управления подключен к интернету по Wi-Fi Действие: Подключить блок управления к другому Wi-Fi"},
    {AnalyticsAddBoxRepository::connectInstructionEthernetToEthernetPageOpen, "Экран: Подключить блок управления по проводу к другому роутеру"},
    {AnalyticsAddBoxRepository::connectInstructionEthernetToWifiPageOpen, "Экран: Подключить блок управления по Wi-Fi"},
    {AnalyticsAddBoxRepository::connectInstructionWifiToEthernetPageOpen, "Экран: Подключить блок управления по проводу Ethernet"},
    {AnalyticsAddBoxRepository::connectInstructionWifiToWifiPageOpen, "Экран: Подключить блок управления к другому Wi-Fi"},
    {AnalyticsAddBoxRepository::storiesPageBackSwipe, "Экран: инструкция по сети Действие: Левый скролл"},
};

// Adding a sensor has two rows, one for each screen it can start from, so the sender must pick the
// one for its own page.
const EventRow<AnalyticsAddSensorsRepository::Event> analyticsAddSensorsTexts[] = {
    {AnalyticsAddSensorsRepository::addSensorPageOpen, "Экран: Подключение датчика"},
    {AnalyticsAddSensorsRepository::searchingOfTheSensorPageOpen, "Экран: Экран поиска датчика"},
    {AnalyticsAddSensorsRepository::checkSensorDataPageOpen, "Экран: Экран перепроверки данных датчика"},
    {AnalyticsAddSensorsRepository::sensorGuidePageOpen, "Экран: Работа с датчиками и возможные проблемы."},
    {AnalyticsAddSensorsRepository::sensorSettingsPageEvent, "Экран: Настройка датчиков в теплице"},
    {AnalyticsAddSensorsRepository::reconnectButtonEvent, "Экран: Настройка датчиков в теплице Действие: Нажатие на кнопку Пересопряжение"},
    {AnalyticsAddSensorsRepository::reconnectSubmitButtonEvent, "Экран: Настройка датчиков в теплице Поп-ап Действие: Нажатие на кнопку Связать заново"},
    {AnalyticsAddSensorsRepository::innerWarmhousePageAddSensor, "Экран: Внутренняя страница теплицы Действие: Нажатие на кнопку Добавить датчик"},
    {AnalyticsAddSensorsRepository::innerSensorPageAddSensor, "Экран: Внутренняя страница датчиков Действие: Нажатие на кнопку Добавить датчик"},
};

// submitSettingsEvent is the only row here with an action; the others name a screen alone.
const EventRow<AnalyticsAutomatizationRepository::Event> analyticsAutomatizationTexts[] = {
    {AnalyticsAutomatizationRepository::automatizationMainPageEvent, "Экран: Управление автоматизациями"},
    {AnalyticsAutomatizationRepository::automatizationByTypePageEvent, "Экран: Управление автоматизациями по типу"},
    {AnalyticsAutomatizationRepository::automatizationConnectPageEvent, "Экран: Подключение автоматизации"},
    {AnalyticsAutomatizationRepository::automatizationConnectionSearchPageEvent, "Экран: Поиск устройств автоматизации"},
    {AnalyticsAutomatizationRepository::automatizationConnectionSubmitPageEvent, "Экран: Проверка данных автоматиазции"},
    {AnalyticsAutomatizationRepository::submitSettingsEvent, "Экран: Настройка режима работы Действие: Нажатие на кнопку применить"},
};

// Choosing a crop has no row, since its text can end in a section's name; selectHousekindEvent
// builds it.
const EventRow<AnalyticsAiChatRepository::Event> analyticsAiChatTexts[] = {
    {AnalyticsAiChatRepository::pageHowDoesItWorkOpen, "Экран: Как это работает"},
    {AnalyticsAiChatRepository::lestStartButtonClick, "Экран: Как это работает Действие: Нажатие на кнопку приступить"},
    {AnalyticsAiChatRepository::pageSelectHousekindOpen, "Экран: ZVAi Выбор культуры"},
    {AnalyticsAiChatRepository::pageChatOpen, "Экран: Чат"},
    {AnalyticsAiChatRepository::sendMessageEvent, "Экран: Чат Действие: Отправить сообщение"},
    {AnalyticsAiChatRepository::selectPhotoEvent, "Экран: Чат Действие: Выбор фото"},
};

// In these texts no colon follows "Экран"; it comes after the tab or view instead, and stays there
// when an action follows. A search for "Экран:" doesn't find them.
const EventRow<AnalyticsJournalRepository::Event> analyticsJournalTexts[] = {
    {AnalyticsJournalRepository::agrarianJournalTasksPageEvent, "Экран Журнал агрария, Задачи:"},
    {AnalyticsJournalRepository::agrarianJournalCalendarPageEvent, "Экран Журнал агрария, Календарь:"},
    {AnalyticsJournalRepository::agrarianJournalNotesPageEvent, "Экран Журнал агрария, Заметки:"},
    {AnalyticsJournalRepository::navigateToDateEvent, "Экран Журнал агрария, Календарь: Действие: Переход на дату"},
    {AnalyticsJournalRepository::specifyDatesEvent, "Экран Журнал агрария, Задачи: Действие: Указать даты"},
    {AnalyticsJournalRepository::dayTasksPageEvent, "Экран Календарь, Определенная дата:"},
};

// The three button rows differ only after "Действие:", and two of them name the button "Дальше",
// the third "Далее", so pick by the enum value. The screen's name is repeated in the two methods
// that send field changes and has to be changed there too.
const EventRow<AnalyticsFillingSizeRepository::Event> analyticsFillingSizeTexts[] = {
    {AnalyticsFillingSizeRepository::pageOpen, "Экран: Размеры теплицы"},
    {AnalyticsFillingSizeRepository::sendAutoFillingFieldEvent, "Экран: Размеры теплицы Действие: Автоматическое заполнение поля: площадь"},
    {AnalyticsFillingSizeRepository::sendNextButtonClickEvent, "Экран: Размеры теплицы Действие: Переход по кнопке Дальше"},
    {AnalyticsFillingSizeRepository::sendNextButtonRegistrationClickEvent, "Экран: Размеры теплицы Действие: Сохранение размеров по кнопке Дальше"},
    {AnalyticsFillingSizeRepository::sendRegButtonClickEvent, "Экран: Размеры теплицы Действие: Переход по кнопке Далее"},
};

const EventRow<AnalyticsTypeOfWarmhouseRepository::Event> analyticsTypeOfWarmhouseTexts[] = {
    {AnalyticsTypeOfWarmhouseRepository::openPage, "Экран: Тип теплицы"},
};

// selectSubtypeEvent is the general choice, and the five rows after it name the subtype. Nothing
// here links them: each is sent only when a caller asks for it.
const EventRow<AnalyticsSubtypeOfWarmhouseRepository::Event> analyticsSubtypeOfWarmhouseTexts[] = {
    {AnalyticsSubtypeOfWarmhouseRepository::openPage, "Экран: Подтип теплицы"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeEmptyEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Пусто"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeSunnyRoomEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Помещение с солнечным освещением"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeIndustrialEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Промышленная теплица"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeBalaganEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Балаган"},
    {AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeStandardEvent, "Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Стандартная теплица"},
};

const EventRow<AnalyticsShelvingRepository::Event> analyticsShelvingTexts[] = {
    {AnalyticsShelvingRepository::openPage, "Экран: Наличие стеллажей"},
};

const EventRow<AnalyticsWaterContainerRepository::Event> analyticsWaterContainerTexts[] = {
    {AnalyticsWaterContainerRepository::openPage, "Экран: Количество поливочных емкостей"},
};

const EventRow<AnalyticsCO2GeneratorRepository::Event> analyticsCO2GeneratorTexts[] = {
    {AnalyticsCO2GeneratorRepository::pageOpen, "Экран: Генератор CO2"},
};

const EventRow<AnalyticsCultivationTechnologyRepository::Event> analyticsCultivationTechnologyTexts[] = {
    {AnalyticsCultivationTechnologyRepository::openPage, "Экран: Технология выращивания теплицы"},
};

const EventRow<AnalyticsFillCropRepository::Event> analyticsFillCropTexts[] = {
    {AnalyticsFillCropRepository::pageOpen, "Экран: Поиск и выбор культуры и сорта"},
    {AnalyticsFillCropRepository::nextButtonClickEvent, "Экран: Поиск и выбор культуры и сорта Действие: Нажатие на кнопку Далее"},
};

// The search outcomes for this screen aren't rows, as they carry a name; sendSearchOutcome repeats
// this text as their beginning.
const EventRow<AnalyticsSelectTechmapRepository::Event> analyticsSelectTechmapTexts[] = {
    {AnalyticsSelectTechmapRepository::selectTechmapEventClear, "Экран: Выбор технологической карты"},
};

// The second row tells that a step was chosen, not which one.
const EventRow<AnalyticsSelectTechmapStepRepository::Event> analyticsSelectTechmapStepTexts[] = {
    {AnalyticsSelectTechmapStepRepository::selectTechmapStepEventClear, "Экран: Выбор этапа выращивания"},
    {AnalyticsSelectTechmapStepRepository::selectTechmapStepEvent, "Экран: Выбор этапа выращивания Действие: Выбор этапа"},
};

// Has neither "Экран:" nor "Действие:" in it, unlike the row for choosing a step above.
const EventRow<AnalyticsChangeTechmapStepRepository::Event> analyticsChangeTechmapStepTexts[] = {
    {AnalyticsChangeTechmapStepRepository::saveEvent, "Выбор этапа выращивания нажатие на кнопку Сохранить"},
};

// The same text as innerPageOpen in analyticsAddBoxTexts; the two events differ only in the
// provider that gets them.
const EventRow<AnalyticsInnerWarmhouseRepository::Event> analyticsInnerWarmhouseTexts[] = {
    {AnalyticsInnerWarmhouseRepository::innerPageOpen, "Экран: Внутренняя страница теплицы"},
};

// The two clicks begin with "Действие:" and name the page after it, the reverse of the usual
// order. The application start names no screen at all.
const EventRow<AnalyticsStartPageRepository::Event> analyticsStartPageTexts[] = {
    {AnalyticsStartPageRepository::startAppEvent, "Запуск приложения"},
    {AnalyticsStartPageRepository::loginClickEvent, "Действие: Стартовая страница - нажатие на кнопку Войти"},
    {AnalyticsStartPageRepository::registrationClickEvent, "Действие: Стартовая страница - нажатие на кнопку Зарегистрироваться"},
};

// sendMaxLengthEvent is also sent by inputLimitChanged, which keeps the action part of this text a
// second time, without the screen.
const EventRow<AnalyticsRegistrationRepository::Event> analyticsRegistrationTexts[] = {
    {AnalyticsRegistrationRepository::registrationPageOpen, "Экран: Регистрация админа"},
    {AnalyticsRegistrationRepository::sendMaxLengthEvent, "Экран: Регистрация админаДействие: Превышение количества символов"},
    {AnalyticsRegistrationRepository::loginLabelClickEvent, "Экран: Регистрация админаДействие: Нажатие на кнопку авторизоваться"},
};

// The row with two blanks before "Действие" is askCodeAgainEvent, which also gets a line of its
// own in send.
const EventRow<AnalyticsCodeInputRepository::Event> analyticsCodeInputTexts[] = {
    {AnalyticsCodeInputRepository::codePageOpen, "Экран: Регистрация данных пользователя ввод кода"},
    {AnalyticsCodeInputRepository::askCodeAgainEvent, "Экран: Регистрация данных пользователя ввод кода  Действие: Запросить код повторно"},
};

// Both rows are page openings. The choices made on these pages arrive as free text in
// purposesSelectedEvent and functionalitySelectedEvent, which repeat the same screen names.
const EventRow<PurposesAnalyticsRepository::Event> purposesAnalyticsTexts[] = {
    {PurposesAnalyticsRepository::registrationPurposesPageOpen, "Экран цель регистрации: Переход на страницу"},
    {PurposesAnalyticsRepository::registrationFunctionalityPageOpen, "Экран выбора нужных функций: Переход на страницу"},
};

// The two settings rows are different moments: the button is pressed on the main menu, the opening
// belongs to the settings screen. The three invitations differ only in the role at the end.
const EventRow<AnalyticsRolesRepository::Event> analyticsRolesTexts[] = {
    {AnalyticsRolesRepository::mainMenuSideMenuOpenOpen, "Экран: Главное меню Действие: Открытие бокового меню организаций"},
    {AnalyticsRolesRepository::organizationSettingsButtonClick, "Экран: Главное меню Действие: Настройка организации"},
    {AnalyticsRolesRepository::organizationSettingsPageOpen, "Экран: Настройка организации"},
    {AnalyticsRolesRepository::inviteAdminEvent, "Экран: Настройка организации Действие: Пригласить админа"},
    {AnalyticsRolesRepository::inviteEmployeeEvent, "Экран: Настройка организации Действие: Пригласить сотрудника"},
    {AnalyticsRolesRepository::inviteExpertEvent, "Экран: Настройка организации Действие: Пригласить эксперта"},
};
// Searches from the top, so the first match would count if a value stood in two rows. N comes from
// the array, so a new row needs no count to be changed. Event is deduced from both arguments, so a
// table and an event of different repositories don't compile together.
template<typename Event, std::size_t N>
QStringList textsOf(const EventRow<Event> (&rows)[N], Event event)
{
    for (const auto &row : rows) {
        if (row.event == event) {
            QStringList texts{QString::fromUtf8(row.first)};
            // A null second means a single event, so the result holds one or two texts, with the
            // first in front.
            if (row.second)
                texts << QString::fromUtf8(row.second);
            return texts;
        }
    }
    // A new enum value needs its row before anything sends it: Q_UNREACHABLE promises the compiler
    // that the loop finds a match, and what happens without one is undefined in a release build.
    Q_UNREACHABLE();
    return {};
}

// Gives the provider the text alone, one call for each text in table order. The registration and
// code features, which choose a line for each event, call textsOf themselves instead.
template<typename Event, std::size_t N>
void sendRows(const AnalyticsFeatureProvider &provider, const EventRow<Event> (&rows)[N], Event event)
{
    for (const QString &text : textsOf(rows, event))
        provider.sendEvent(text);
}

QString utf8(const char *text)
{
    // The literals are UTF-8 bytes, so the Cyrillic has to be decoded before it is joined to a
    // QString.
    return QString::fromUtf8(text);
}

using Output = AnalyticsFeatureProvider::Output;

} // namespace

// ---- Control-unit connection ----------------------------------------------------------

void AnalyticsAddBoxRepository::send(Event event)
{
    // One call can send two events here, as the success and failure rows have a second text.
    sendRows(analyticsAddBoxProvider(), analyticsAddBoxTexts, event);
}

// The number appears twice: page 2 gives "Экран: инструкция по сети 2 Действие: переход на экран
// онбординга 2". It is written as given, with no check or shift, so the caller decides whether
// pages count from 0 or 1.
void AnalyticsAddBoxRepository::storiesPageOpen(int pageNumber)
{
    const QString page = QString::number(pageNumber);
    analyticsAddBoxProvider().sendEvent(utf8("Экран: инструкция по сети") + u' ' + page + u' '
                                        + utf8("Действие: переход на экран онбординга") + u' ' + page);
}

const AnalyticsFeatureProvider &AnalyticsAddBoxRepository::analyticsAddBoxProvider()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls get the same object. The language guarantees a single build even when
    // several threads make the first call together. The other provider functions work the same
    // way. The blank at the end of the prefix is part of it and keeps it apart from what follows.
    static const AnalyticsFeatureProvider provider(u"AnalyticsAddBoxProvider "_qs);
    return provider;
}

// ---- Sensor connection -----------------------------------------------------------------

void AnalyticsAddSensorsRepository::send(Event event)
{
    sendRows(analyticsAddSensorsProvider(), analyticsAddSensorsTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsAddSensorsRepository::analyticsAddSensorsProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsAddSensorsProvider "_qs);
    return provider;
}

// ---- Devices and automation ------------------------------------------------------------

void AnalyticsAutomatizationRepository::send(Event event)
{
    sendRows(analyticsAutomatizationProvider(), analyticsAutomatizationTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsAutomatizationRepository::analyticsAutomatizationProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsAutomatizationProvider "_qs);
    return provider;
}

// ---- AI assistant ----------------------------------------------------------------------

void AnalyticsAiChatRepository::send(Event event)
{
    sendRows(analyticsAiChatProvider(), analyticsAiChatTexts, event);
}

// Sends two events for one choice, first the general one and then the one with the detail. For a
// section named "Томат" the second ends in "Выбор культуры: Томат"; without a section it ends in
// "Выбор культуры: Общий вопрос".
void AnalyticsAiChatRepository::selectHousekindEvent(const std::optional<QString> &sectionDisplayName)
{
    // Kept in one string so that both events share exactly the same beginning.
    const QString choice = utf8("Экран: ZVAi Выбор культуры Действие: Выбор культуры");
    analyticsAiChatProvider().sendEvent(choice);
    // Tests that a name is given, not that it has any letters: a present but empty name leaves the
    // text ending in a colon and a blank.
    if (sectionDisplayName)
        analyticsAiChatProvider().sendEvent(choice + u": "_qs + *sectionDisplayName);
    else
        analyticsAiChatProvider().sendEvent(choice + utf8(": Общий вопрос"));
}

const AnalyticsFeatureProvider &AnalyticsAiChatRepository::analyticsAiChatProvider()
{
    // Has the word "event" after the provider's name, which the prefixes of the three features
    // above lack.
    static const AnalyticsFeatureProvider provider(u"AnalyticsAiChatProvider event "_qs);
    return provider;
}

// ---- Journal ---------------------------------------------------------------------------

void AnalyticsJournalRepository::send(Event event)
{
    sendRows(analyticsJournalProvider(), analyticsJournalTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsJournalRepository::analyticsJournalProvider()
{
    // PurposesAnalyticsRepository builds a separate provider with this same prefix, so the prefix
    // alone doesn't tell the two features apart.
    static const AnalyticsFeatureProvider provider(u"AnalyticsJournalProvider event "_qs);
    return provider;
}

// ---- Growing-area questionnaire and crop choice ----------------------------------------

void AnalyticsFillingSizeRepository::send(Event event)
{
    // analyticsRadavivuvuAmountProvider is this repository's own provider in spite of its
    // different name; its prefix reads AnalyticsFillingSizeProvider.
    sendRows(analyticsRadavivuvuAmountProvider(), analyticsFillingSizeTexts, event);
}

// Puts only the screen in front. The text is passed on as it is, so an action has to be part of it
// already, unlike in sendMechanicalFillingFieldEvent.
void AnalyticsFillingSizeRepository::sendMechanicalChangeFieldEvent(const QString &text)
{
    analyticsRadavivuvuAmountProvider().sendEvent(utf8("Экран: Размеры теплицы") + u' ' + text);
}

// For the field "ширина" this gives "Экран: Размеры теплицы Действие: Пользовательское заполнение
// поля: ширина". The blank after the colon is added here, so fieldName needs none in front.
void AnalyticsFillingSizeRepository::sendMechanicalFillingFieldEvent(const QString &fieldName)
{
    analyticsRadavivuvuAmountProvider().sendEvent(utf8("Экран: Размеры теплицы") + u' '
                                                  + utf8("Действие: Пользовательское заполнение поля:") + u' '
                                                  + fieldName);
}

const AnalyticsFeatureProvider &AnalyticsFillingSizeRepository::analyticsRadavivuvuAmountProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsFillingSizeProvider event "_qs);
    return provider;
}

void AnalyticsTypeOfWarmhouseRepository::send(Event event)
{
    sendRows(analyticsTypeOfWarmhouseProvider(), analyticsTypeOfWarmhouseTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsTypeOfWarmhouseRepository::analyticsTypeOfWarmhouseProvider()
{
    // No prefix here, and sendRows passes no line either, so the event text is all the provider
    // gets. The same holds for the subtype, shelving, water container and CO2 generator features
    // below.
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsSubtypeOfWarmhouseRepository::send(Event event)
{
    // No row of this table has a second text, so a caller that wants both the general choice and
    // the named subtype has to call twice.
    sendRows(analyticsSubtypeOfWarmhouseProvider(), analyticsSubtypeOfWarmhouseTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsSubtypeOfWarmhouseRepository::analyticsSubtypeOfWarmhouseProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsShelvingRepository::send(Event event)
{
    sendRows(analyticsShelvingProvider(), analyticsShelvingTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsShelvingRepository::analyticsShelvingProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsWaterContainerRepository::send(Event event)
{
    sendRows(analyticsWaterContainerProvider(), analyticsWaterContainerTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsWaterContainerRepository::analyticsWaterContainerProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsCO2GeneratorRepository::send(Event event)
{
    sendRows(analyticsCO2GeneratorProvider(), analyticsCO2GeneratorTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsCO2GeneratorRepository::analyticsCO2GeneratorProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsCultivationTechnologyRepository::send(Event event)
{
    sendRows(analyticsCultivationTechnologyProvider(), analyticsCultivationTechnologyTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsCultivationTechnologyRepository::analyticsCultivationTechnologyProvider()
{
    // Has a prefix again, unlike the five questionnaire features just above.
    static const AnalyticsFeatureProvider provider(u"AnalyticsCultivationTechnologyProvider "_qs);
    return provider;
}

void AnalyticsFillCropRepository::send(Event event)
{
    sendRows(analyticsFillCropProvider(), analyticsFillCropTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsFillCropRepository::analyticsFillCropProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsFillCropProvider event "_qs);
    return provider;
}

void AnalyticsSelectTechmapRepository::send(Event event)
{
    // Covers the page opening alone; the results of a search go through fullSuccessEvent and
    // noTechmapForCropEvent.
    sendRows(analyticsSelectTechmapProvider(), analyticsSelectTechmapTexts, event);
}

namespace {

// Sends two events: with the outcome "Нет результатов" and the name "Томат", first "Экран: Выбор
// технологической карты Нет результатов" and then the same text followed by " (Томат)". The first
// is the same for all names, so it can be counted across them. An empty name still gives the
// second event, with empty brackets.
void sendSearchOutcome(const AnalyticsFeatureProvider &provider, const char *outcome, const QString &name)
{
    // Has to stay equal to the text in analyticsSelectTechmapTexts if the page and its outcomes
    // are to share a beginning.
    const QString screen = utf8("Экран: Выбор технологической карты");
    provider.sendEvent(screen + u' ' + utf8(outcome));
    provider.sendEvent(screen + u' ' + utf8(outcome) + u" ("_qs + name + u')');
}

} // namespace

void AnalyticsSelectTechmapRepository::fullSuccessEvent(const QString &name)
{
    sendSearchOutcome(analyticsSelectTechmapProvider(), "Полный успех", name);
}

// Differs from fullSuccessEvent in the outcome words alone. Nothing here checks that the two
// exclude each other for one search; that is up to the caller.
void AnalyticsSelectTechmapRepository::noTechmapForCropEvent(const QString &name)
{
    sendSearchOutcome(analyticsSelectTechmapProvider(), "Нет результатов", name);
}

const AnalyticsFeatureProvider &AnalyticsSelectTechmapRepository::analyticsSelectTechmapProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsSelectTechmapProvider clear event "_qs);
    return provider;
}

void AnalyticsSelectTechmapStepRepository::send(Event event)
{
    sendRows(analyticsSelectTechmapStepProvider(), analyticsSelectTechmapStepTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsSelectTechmapStepRepository::analyticsSelectTechmapStepProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsSelectTechmapStepProvider event "_qs);
    return provider;
}

void AnalyticsChangeTechmapStepRepository::send(Event event)
{
    sendRows(analyticsChangeTechmapStepProvider(), analyticsChangeTechmapStepTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsChangeTechmapStepRepository::analyticsChangeTechmapStepProvider()
{
    // Its line is " event " and the text.
    static const AnalyticsFeatureProvider provider(u" event "_qs);
    return provider;
}

void AnalyticsInnerWarmhouseRepository::send(Event event)
{
    sendRows(analyticsInnerWarmhouseProvider(), analyticsInnerWarmhouseTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsInnerWarmhouseRepository::analyticsInnerWarmhouseProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsInnerWarmhouseProvider "_qs);
    return provider;
}

// ---- Start, registration, codes and onboarding -----------------------------------------

void AnalyticsStartPageRepository::send(Event event)
{
    sendRows(analyticsStartPageProvider(), analyticsStartPageTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsStartPageRepository::analyticsStartPageProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsStartPageProvider event "_qs);
    return provider;
}

// Goes through textsOf rather than sendRows because it passes a second argument, the line. The
// provider has no prefix, so the line is decided here for each event.
void AnalyticsRegistrationRepository::send(Event event)
{
    // Only the page opening has a line of its own: the text alone.
    for (const QString &text : textsOf(analyticsRegistrationTexts, event))
        analyticsRegistrationProvider().sendEvent(text, event == registrationPageOpen ? std::optional(text)
                                                                                      : std::nullopt);
}

// Joins the two parts with a blank and adds nothing, so the screen and the action have to be in
// the arguments.
void AnalyticsRegistrationRepository::sendMechanicalChangeFieldEvent(const QString &first, const QString &second)
{
    analyticsRegistrationProvider().sendEvent(first + u' ' + second);
}

// Two different texts are involved: the argument goes to analytics as given, while
// registrationLastActionText gets a fixed action that isn't sent here. It is overwritten whatever
// it held, including the character-limit action that inputLimitChanged may have set.
void AnalyticsRegistrationRepository::emailNonValidEvent(const QString &text)
{
    registrationLastActionText = utf8("Действие: Неверный формат емейла");
    analyticsRegistrationProvider().sendEvent(text);
}

// Each call with true sends the event again, as no earlier state is compared, so call it when the
// state changes and not for each typed character. A call with false sends nothing and only takes
// back what this method wrote: if emailNonValidEvent has set its own action in the meantime, that
// one stays.
void AnalyticsRegistrationRepository::inputLimitChanged(bool overLimit)
{
    // Used both to write and to compare, so the two can't drift apart. It lacks the screen name
    // that the sent text has.
    const QString action = utf8("Действие: Превышение количества символов");
    if (overLimit) {
        send(sendMaxLengthEvent);
        registrationLastActionText = action;
    } else if (registrationLastActionText == action) {
        registrationLastActionText.clear();
    }
}

// The prefix carries the screen: "Экран: Регистрация админа" gives "Экран: Регистрация админа
// Действие: Регистрация".
void AnalyticsRegistrationRepository::sendRegistrationButtonClickEvent(const QString &prefix)
{
    analyticsRegistrationProvider().sendEvent(prefix + u' ' + utf8("Действие: Регистрация"));
}

// The time is appended as it is, so its unit and format are the caller's choice. A blank stands
// between the screen and "Действие" here, unlike in the two action rows of
// analyticsRegistrationTexts.
void AnalyticsRegistrationRepository::registrationTimeEvent(const QString &timeText)
{
    analyticsRegistrationProvider().sendEvent(utf8("Экран: Регистрация админа") + u' '
                                              + utf8("Действие: Регистрация - время:") + u' ' + timeText);
}

const AnalyticsFeatureProvider &AnalyticsRegistrationRepository::analyticsRegistrationProvider()
{
    // Built without a prefix. Of this repository's methods only send passes a line along, and that
    // for the page opening alone.
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsCodeInputRepository::send(Event event)
{
    for (const QString &text : textsOf(analyticsCodeInputTexts, event)) {
        // For the page opening the line is the text itself; for a repeated code request
        // "askCodeAgain event " goes in front. That addition stays in the line and never enters
        // the event text.
        const QString line = event == askCodeAgainEvent ? u"askCodeAgain event "_qs + text : text;
        analyticsCodeInputProvider().sendEvent(text, line);
    }
}

const AnalyticsFeatureProvider &AnalyticsCodeInputRepository::analyticsCodeInputProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void AnalyticsOrganisationSettingsRepository::pageOpen()
{
    // Openings are reported only while the session's registration is unfinished; afterwards the
    // same call sends nothing. The flag is read anew on each call, so the answer can change within
    // one run.
    if (!AppSession::sessionRegistrationFinished())
        analyticsOrganisationSettingsProvider().sendEvent(utf8("Экран: Регистрация организации"));
}

const AnalyticsFeatureProvider &AnalyticsOrganisationSettingsRepository::analyticsOrganisationSettingsProvider()
{
    static const AnalyticsFeatureProvider provider(std::nullopt);
    return provider;
}

void PurposesAnalyticsRepository::send(Event event)
{
    sendRows(purposesAnalyticsProvider(), purposesAnalyticsTexts, event);
}

// The choice follows "Действие:" unchanged, after one blank. One call sends one event, so several
// picks have to be joined by the caller or sent one by one.
void PurposesAnalyticsRepository::purposesSelectedEvent(const QString &choice)
{
    purposesAnalyticsProvider().sendEvent(utf8("Экран цель регистрации:") + u' ' + utf8("Действие:") + u' ' + choice);
}

// Same shape as purposesSelectedEvent, for the other screen. The names of both screens, with the
// colon at their end, also stand in purposesAnalyticsTexts and have to be changed together.
void PurposesAnalyticsRepository::functionalitySelectedEvent(const QString &choice)
{
    purposesAnalyticsProvider().sendEvent(utf8("Экран выбора нужных функций:") + u' ' + utf8("Действие:") + u' '
                                          + choice);
}

const AnalyticsFeatureProvider &PurposesAnalyticsRepository::purposesAnalyticsProvider()
{
    // Writes the same line as the journal's provider.
    static const AnalyticsFeatureProvider provider(u"AnalyticsJournalProvider event "_qs);
    return provider;
}

// This feature has no table: the caller brings the whole text, and nothing is added to it here.
void AnalyticsOnBoardingRepository::sendOnBoardingPageEvent(const QString &text)
{
    _analyticsOnBoardingProvider().sendEvent(text);
}

// Sends one event made of both parts. An empty second part still leaves the joining blank at the
// end.
void AnalyticsOnBoardingRepository::sendOnBoardingClickPageEvent(const QString &first, const QString &second)
{
    _analyticsOnBoardingProvider().sendEvent(first + u' ' + second);
}

// Passes a line of its own, so the provider's prefix is written out again in the argument and has
// to change together with the one in _analyticsOnBoardingProvider. For the action "A" and the
// status "granted" the event is "A granted" and the line ends in "A - granted".
void AnalyticsOnBoardingRepository::sendPermissionStatus(const QString &action, const QString &statusName)
{
    // The line joins the two with " - ", the event with a blank.
    _analyticsOnBoardingProvider().sendEvent(action + u' ' + statusName,
                                             u"AnalyticsOnBoardingProvider event "_qs + action + u" - "_qs + statusName);
}

const AnalyticsFeatureProvider &AnalyticsOnBoardingRepository::_analyticsOnBoardingProvider()
{
    static const AnalyticsFeatureProvider provider(u"AnalyticsOnBoardingProvider event "_qs);
    return provider;
}

// ---- Company settings and main menu ----------------------------------------------------

void AnalyticsRolesRepository::send(Event event)
{
    // Each row has one text, so a call sends one event; pressing the settings button and opening
    // the settings page are two calls.
    sendRows(analyticsRolesProvider(), analyticsRolesTexts, event);
}

const AnalyticsFeatureProvider &AnalyticsRolesRepository::analyticsRolesProvider()
{
    // The one provider here built with an explicit Output; the others leave that argument at its
    // default.
    static const AnalyticsFeatureProvider provider(u"AnalyticsRolesProvider event "_qs, Output::standardOutput);
    return provider;
}
