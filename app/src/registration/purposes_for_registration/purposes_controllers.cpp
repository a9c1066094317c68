/*
 * Runs the two questionnaires that follow registration. The first controller takes one answer and
 * passes it, with the user, through the route arguments; the second reads them on init, adds the
 * chosen features, posts both answers and moves on to the organisation page. Nothing is shared
 * between the controllers except that argument map, so the second depends on what the first put
 * there. After each wait the second checks that it still exists before it touches its members.
 */
#include "registration/purposes_for_registration/purposes_for_registration_functionality_page_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_reasons_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/auth/motivation_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "registration/data/code_page_arguments.h"
#include "registration/purposes_for_registration/purposes_arguments.h"

#include <QJsonArray>
#include <QPointer>


namespace {

const QStringList reasonKeys{
    QStringLiteral("registration_purpose_option_self_employed_small_farmer"),
    QStringLiteral("registration_purpose_option_small_farm_4_to_7_employees"),
    QStringLiteral("registration_purpose_option_small_farm_8_to_15_employees"),
    QStringLiteral("registration_purpose_option_small_farm_16_to_30_employees"),
    QStringLiteral("registration_purpose_option_farm_30_to_100_employees"),
    QStringLiteral("registration_purpose_option_farm_over_100_employees"),
    QStringLiteral("registration_purpose_option_gardener_no_sales"),
    QStringLiteral("registration_purpose_option_planning_business"),
    QStringLiteral("registration_purpose_option_beginner_learning"),
    QStringLiteral("registration_purpose_option_none_of_this"),
};

const QStringList featureKeys{
    QStringLiteral("feature_interest_option_tech_maps"),
    QStringLiteral("feature_interest_option_task_tracker"),
    QStringLiteral("feature_interest_option_auto_control_systems"),
    QStringLiteral("feature_interest_option_telemetry"),
    QStringLiteral("feature_interest_option_grow_tech_management"),
    QStringLiteral("feature_interest_option_remote_agro_experts"),
    QStringLiteral("feature_interest_option_harvest_and_control"),
    QStringLiteral("feature_interest_option_analytics"),
    QStringLiteral("feature_interest_option_boost_sales"),
    QStringLiteral("feature_interest_option_sales_accounting"),
    QStringLiteral("feature_interest_option_finance_control"),
    QStringLiteral("feature_interest_option_reduce_costs"),
    QStringLiteral("feature_interest_option_just_looking"),
};

// Without a navigator this gives an empty map, which PurposesArguments::read() treats as arguments
// with no user.
QVariantMap currentArguments()
{
    const Navigator *navigator = Navigator::instance();
    return navigator ? navigator->arguments() : QVariantMap();
}


} // namespace

// The false here makes this a single choice; the second questionnaire passes true and allows
// several.
PurposesForRegistrationReasonsPageController::PurposesForRegistrationReasonsPageController()
    : PurposesSelection(selectableItemsOf(reasonKeys), false)
{
}

// If the arguments cannot be read, registrationUser keeps its default value.
void PurposesForRegistrationReasonsPageController::onInit()
{
    if (const auto arguments = PurposesArguments::read(currentArguments()))
        registrationUser = arguments->user;
}

void PurposesForRegistrationReasonsPageController::moveNext()
{
    const auto chosen = selectedItem();
    if (!chosen)
        return;
    PurposesAnalyticsRepository::purposesSelectedEvent(chosen->title);
    // The list holds exactly one option, so toMap() stores it bare and read() on the next page
    // wraps it in a list again.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::purposesForRegistrationFunctionalityPage,
                           PurposesArguments{.user = registrationUser, .aboutMe = {*chosen}}.toMap());
}

PurposesForRegistrationFunctionalityPageController::PurposesForRegistrationFunctionalityPageController()
    : PurposesSelection(selectableItemsOf(featureKeys), true)
{
}

void PurposesForRegistrationFunctionalityPageController::onInit()
{
    const std::optional<PurposesArguments> arguments = PurposesArguments::read(currentArguments());
    if (!arguments) {
        qCCritical(lcSignIn) << "RegistrationUser is required";
        return;
    }
    registrationUser = arguments->user;
    // The answer is turned into text once, here; toJson() later sends this string as it is.
    aboutMe = arguments->aboutMeText();
}

// With "A" as the first answer and "B" and "C" chosen here, the result is {"about_me": "A",
// "features": ["B", "C"]}. With nothing chosen, features is an empty array.
QJsonObject PurposesForRegistrationFunctionalityPageController::toJson() const
{
    QJsonArray features;
    for (const SelectableItem &item : selectedItems())
        features.append(item.title);
    return {{QStringLiteral("about_me"), aboutMe}, {QStringLiteral("features"), features}};
}

QCoro::Task<> PurposesForRegistrationFunctionalityPageController::moveNext()
{
    // A second tap while the first call is still running ends here, so the answers are not posted
    // twice. The flag is set before the first wait for this reason.
    if (isLoading.value())
        co_return;
    const auto alive = aliveGuard();
    isLoading = true;
    // Matters only for a single choice. With several allowed, an empty choice passes and is sent
    // as an empty array.
    if (!isMultiSelect.value() && !selectedItem()) {
        isLoading = false;
        co_return;
    }
    // The controller may be closed during the pause. In that case its members must not be touched
    // any more, so the coroutine leaves without resetting isLoading.
    if (const bool slept = co_await sleepWhileOpen(std::chrono::milliseconds(100)); !slept || !alive())
        co_return;
    // Built after the pause, so a choice changed during those 100 ms is still included.
    QJsonObject body = toJson();
    QStringList titles;
    for (const SelectableItem &item : selectedItems())
        titles.append(item.title);
    PurposesAnalyticsRepository::functionalitySelectedEvent(titles.join(QStringLiteral("; ")));
    // A local of the coroutine, so it lives in its frame and lasts through the wait for the answer
    // below.
    const MotivationRepository repository{MotivationProvider(ApiClient::instance().httpClient())};
    const auto answer = co_await repository.postGoals(std::move(body));
    // The request can outlast the page; everything below uses members, so this check has to come
    // first.
    if (!alive())
        co_return;
    if (answer.isSuccess()) {
        if (Navigator *navigator = Navigator::instance())
            navigator->offAllNamed(RouteName::companyPage, RouteEmail::arguments(registrationUser.email));
    } else {
        // On failure the user stays on this page, and clearing isLoading below lets them submit
        // again.
        showAnimatedContainer(false);
    }
    isLoading = false;
}
