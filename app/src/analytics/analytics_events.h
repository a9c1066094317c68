/*
 * Names the analytics events a screen can report and gives one entry point per feature for
 * reporting them. Every operation is static and no class holds data, so callers need no instance
 * and nothing to construct or destroy. An event without values travels as an enumerator to `send`;
 * one whose content varies travels as arguments to an operation of its own. Every class also
 * exposes its AnalyticsFeatureProvider, the object that writes a log line and hands a text to
 * AnalyticsRepository. The registration operations additionally touch registrationLastActionText,
 * state kept outside these classes, so the order of those calls matters.
 */
#pragma once

#include "analytics/analytics_feature_provider.h"

#include <QString>

#include <optional>

// The product-analytics events of each feature. A fixed event is sent with
// `Repository::send(Repository::eventName)`; events that carry values have their own
// operation. The texts are fixed Russian texts (see analytics_events.cpp, one table) and end
// in the developer log only.

class AnalyticsAddBoxRepository {
public:
    // Unscoped enum inside the class, so callers write the class name and the enumerator without
    // `Event::`. Values count up from 0 in the order listed: innerPageOpen is 0,
    // connectButtonClickEvent is 1, storiesPageBackSwipe is 26. Inserting a name in the middle
    // shifts all later values, which matters to code that relies on the number or order.
    enum Event {
        innerPageOpen, connectButtonClickEvent, connectionBlockPageOpen, connectionTypePageOpen, connectionByCable,
        connectionByWifi, connectionByCablePageOpen, selectionWifiPageOpen, connectionBlockWifiNamePasswordPageOpen,
        boxConnectionButtonClick, connectionProcessPageOpen, connectionBlockSuccessEvent, connectionBlockFailedEvent,
        controlInitReconnectionStartPageOpen, controlBoxConnectedByEthernetEvent, controlBoxConnectedByWifiEvent,
        controlInitConnectedToEthernetPageOpen, controlInitConnectedToWifiPageOpen,
        controlConnectToAnotherEthernetEvent, controlConnectToWifiEvent, controlConnectToEthernetEvent,
        // The four connectInstruction values spell out each from-to pair of Ethernet and Wi-Fi, so
        // the caller must know both the old and the new connection before choosing.
        controlConnectToAnotherWifiEvent, connectInstructionEthernetToEthernetPageOpen,
        connectInstructionEthernetToWifiPageOpen, connectInstructionWifiToEthernetPageOpen,
        connectInstructionWifiToWifiPageOpen, storiesPageBackSwipe,
    };
    // Neither a plain int nor another class's Event converts implicitly to this parameter, so
    // mixing up two features' events fails to compile.
    static void send(Event event);
    // The page number varies per call, which an enumerator cannot carry. The signature accepts any
    // int, zero and negatives included.
    static void storiesPageOpen(int pageNumber);
    // Returned by const reference, so the caller does not own it. Both sendEvent overloads are
    // const and can be called through it; storing the result in a plain `auto` makes a copy.
    static const AnalyticsFeatureProvider &analyticsAddBoxProvider();
};

class AnalyticsAddSensorsRepository {
public:
    enum Event {
        addSensorPageOpen, searchingOfTheSensorPageOpen, checkSensorDataPageOpen, sensorGuidePageOpen,
        sensorSettingsPageEvent, reconnectButtonEvent, reconnectSubmitButtonEvent, innerWarmhousePageAddSensor,
        innerSensorPageAddSensor,
    };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsAddSensorsProvider();
};

class AnalyticsAutomatizationRepository {
public:
    enum Event {
        automatizationMainPageEvent, automatizationByTypePageEvent, automatizationConnectPageEvent,
        automatizationConnectionSearchPageEvent, automatizationConnectionSubmitPageEvent, submitSettingsEvent,
    };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsAutomatizationProvider();
};

class AnalyticsAiChatRepository {
public:
    enum Event {
        pageHowDoesItWorkOpen, lestStartButtonClick, pageSelectHousekindOpen, pageChatOpen, sendMessageEvent,
        selectPhotoEvent,
    };
    // Choosing a section is not in the enum because it carries an optional name. For that
    // operation an empty QString still counts as present; only std::nullopt is absent.
    static void send(Event event);
    // The chosen section's display name, or absent for a general question.
    static void selectHousekindEvent(const std::optional<QString> &sectionDisplayName);
    static const AnalyticsFeatureProvider &analyticsAiChatProvider();
};

class AnalyticsJournalRepository {
public:
    enum Event {
        agrarianJournalTasksPageEvent, agrarianJournalCalendarPageEvent, agrarianJournalNotesPageEvent,
        navigateToDateEvent, specifyDatesEvent, dayTasksPageEvent,
    };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsJournalProvider();
};

class AnalyticsFillingSizeRepository {
public:
    // The next button has two values, one for registration and one for elsewhere, so the caller
    // has to pick by the flow it is in.
    enum Event {
        pageOpen, sendAutoFillingFieldEvent, sendNextButtonClickEvent, sendNextButtonRegistrationClickEvent,
        sendRegButtonClickEvent,
    };
    static void send(Event event);
    // Takes the same single QString as sendMechanicalFillingFieldEvent, so the compiler cannot
    // catch a mix-up: this one expects a text, the other a field name.
    static void sendMechanicalChangeFieldEvent(const QString &text);
    static void sendMechanicalFillingFieldEvent(const QString &fieldName);
    static const AnalyticsFeatureProvider &analyticsRadavivuvuAmountProvider();
};

class AnalyticsTypeOfWarmhouseRepository {
public:
    // Other classes reuse the name openPage; class scope keeps them apart.
    enum Event { openPage };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsTypeOfWarmhouseProvider();
};

class AnalyticsSubtypeOfWarmhouseRepository {
public:
    // The subtype is part of the enumerator, not an argument, so reporting a further subtype by
    // name needs a new value here.
    enum Event {
        openPage, selectSubtypeEvent, selectSubtypeEmptyEvent, selectSubtypeSunnyRoomEvent,
        selectSubtypeIndustrialEvent, selectSubtypeBalaganEvent, selectSubtypeStandardEvent,
    };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsSubtypeOfWarmhouseProvider();
};

class AnalyticsShelvingRepository {
public:
    enum Event { openPage };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsShelvingProvider();
};

class AnalyticsWaterContainerRepository {
public:
    enum Event { openPage };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsWaterContainerProvider();
};

class AnalyticsCO2GeneratorRepository {
public:
    // Spelled pageOpen here but openPage in several sibling classes.
    enum Event { pageOpen };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsCO2GeneratorProvider();
};

class AnalyticsCultivationTechnologyRepository {
public:
    enum Event { openPage };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsCultivationTechnologyProvider();
};

class AnalyticsFillCropRepository {
public:
    enum Event { pageOpen, nextButtonClickEvent };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsFillCropProvider();
};

class AnalyticsSelectTechmapRepository {
public:
    // Only the clear event is fixed; the two outcomes below need a name and so have their own
    // operations.
    enum Event { selectTechmapEventClear };
    static void send(Event event);
    static void fullSuccessEvent(const QString &name);
    static void noTechmapForCropEvent(const QString &name);
    static const AnalyticsFeatureProvider &analyticsSelectTechmapProvider();
};

class AnalyticsSelectTechmapStepRepository {
public:
    enum Event { selectTechmapStepEventClear, selectTechmapStepEvent };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsSelectTechmapStepProvider();
};

class AnalyticsChangeTechmapStepRepository {
public:
    enum Event { saveEvent };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsChangeTechmapStepProvider();
};

class AnalyticsInnerWarmhouseRepository {
public:
    enum Event { innerPageOpen };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsInnerWarmhouseProvider();
};

class AnalyticsStartPageRepository {
public:
    enum Event { startAppEvent, loginClickEvent, registrationClickEvent };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsStartPageProvider();
};

class AnalyticsRegistrationRepository {
public:
    enum Event { registrationPageOpen, sendMaxLengthEvent, loginLabelClickEvent };
    static void send(Event event);
    // Both arguments are QStrings, so swapping them still compiles. The operation of the same name
    // in AnalyticsFillingSizeRepository takes only one.
    static void sendMechanicalChangeFieldEvent(const QString &first, const QString &second);
    // Also sets registrationLastActionText to the invalid-e-mail action.
    static void emailNonValidEvent(const QString &text);
    // A name field reached its limit: the event, and registrationLastActionText becomes
    // the over-long-input action. Left it: that action is cleared if it is still the last.
    static void inputLimitChanged(bool overLimit);
    static void sendRegistrationButtonClickEvent(const QString &prefix);
    // The time arrives as text, so turning a duration into words or digits is the caller's job.
    static void registrationTimeEvent(const QString &timeText);
    static const AnalyticsFeatureProvider &analyticsRegistrationProvider();
};

class AnalyticsCodeInputRepository {
public:
    enum Event { codePageOpen, askCodeAgainEvent };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsCodeInputProvider();
};

// With no Event enum there is no `send`; the registration condition sits inside pageOpen, so
// callers need not test it first.
class AnalyticsOrganisationSettingsRepository {
public:
    // Only while registration is not finished; nothing otherwise.
    static void pageOpen();
    static const AnalyticsFeatureProvider &analyticsOrganisationSettingsProvider();
};

class PurposesAnalyticsRepository {
public:
    enum Event { registrationPurposesPageOpen, registrationFunctionalityPageOpen };
    static void send(Event event);
    // One string per call, so several selected purposes must be joined beforehand or sent
    // separately.
    static void purposesSelectedEvent(const QString &choice);
    static void functionalitySelectedEvent(const QString &choice);
    static const AnalyticsFeatureProvider &purposesAnalyticsProvider();
};

// Every event here carries text, hence no Event enum and no `send`.
class AnalyticsOnBoardingRepository {
public:
    static void sendOnBoardingPageEvent(const QString &text);
    static void sendOnBoardingClickPageEvent(const QString &first, const QString &second);
    // Action first, status name second; the compiler cannot detect a swap.
    static void sendPermissionStatus(const QString &action, const QString &statusName);
    static const AnalyticsFeatureProvider &_analyticsOnBoardingProvider();
};

class AnalyticsRolesRepository {
public:
    enum Event {
        mainMenuSideMenuOpenOpen, organizationSettingsButtonClick, organizationSettingsPageOpen, inviteAdminEvent,
        inviteEmployeeEvent, inviteExpertEvent,
    };
    static void send(Event event);
    static const AnalyticsFeatureProvider &analyticsRolesProvider();
};
