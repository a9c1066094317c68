/*
 * Runs the instruction stories: a repeating timer fills the progress of the current page, and
 * nextPage() and previousPage() turn pages through turnTo(). The flag _isTransitioning is shared
 * by all of them and blocks ticks and further turns while one is under way. onInit() must find a
 * connection type before there are any pages or a timer.
 */
#include "add_box/stories/story_controller.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

QList<StoryPage> StoryController::pagesFor(ConnectionType type)
{
    using P = StoryPage::Picture;
    const StoryPage plugIn{1, P::plugIn, QStringLiteral("control_connect_onboarding_page1_description"), true};
    const StoryPage join{2, P::joinNetwork, QStringLiteral("control_connect_onboarding_page2_description"), false};
    if (type == ConnectionType::cable)
        return {plugIn, join, {3, P::plugCable, QStringLiteral("control_connect_onboarding_page3_cable_description"), false}};
    return {plugIn, join, {3, P::chooseNetwork, QStringLiteral("control_connect_onboarding_page3_description"), false},
            {4, P::enterPassword, QStringLiteral("control_connect_onboarding_page4_description"), false}};
}

void StoryController::onInit()
{
    // Without a readable connection type _valid stays false, the page list stays empty and no
    // timer starts.
    const auto type = AddBoxArguments::read<ConnectionType>(AddBoxArguments::current(), AddBoxArguments::connectionType);
    if (!type) {
        qCWarning(lcAddBox) << "StoryController: expected {\"connectionType\": wifi or cable}; the page is not opened";
        return;
    }
    connectionType = *type;
    pages = pagesFor(connectionType);
    _valid = true;
    startTimer();
}

void StoryController::onClose()
{
    _timer.reset();
}

void StoryController::startTimer()
{
    _timer.reset();
    progress = 0.0;
    _timer = Clock::instance().startRepeating(tick, [this] {
        if (_isTransitioning)
            return;
        // One page takes about 1 / 0.00033 = 3031 ticks of 5 ms, roughly 15.2 s.
        progress = progress.value() + progressStep;
        if (progress.value() >= 1.0)
            launch(nextPage(), QStringLiteral("StoryController.nextPage"));
    });
}

QCoro::Task<> StoryController::turnTo(int index)
{
    // Taken before the wait, because the controller may be destroyed during it; no member may be
    // touched afterwards until the guard has been asked.
    const auto alive = aliveGuard();
    currentPage = index;
    progress = 0.0;
    // The view slides to the page meanwhile.
    if (const bool slept = co_await sleepWhileOpen(turnDuration); !slept || !alive())
        co_return;
    _isTransitioning = false;
    startTimer();
}

QCoro::Task<> StoryController::nextPage()
{
    qCDebug(lcAddBox) << "isAnimating || isTransitioning" << _isTransitioning << "currentPage.value" << currentPage.value()
                      << " pages.length" << pages.size();
    if (_isTransitioning || isClosed())
        co_return;
    // Set before the first suspension, so a tap or tick that arrives during the turn finds it and
    // returns.
    _isTransitioning = true;
    // With four pages, indexes 0 to 2 turn to the next page and index 3 falls through to the
    // hand-over.
    if (currentPage.value() < pages.size() - 1) {
        co_await turnTo(currentPage.value() + 1);
        co_return;
    }
    // The last page: the stories give way to the connect page. The flag stays set, so the
    // timer does nothing until the route releases this controller.
    Navigator *navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() != RouteName::connectControlBoxPage)
        navigator->offNamed(RouteName::connectControlBoxPage,
                            {{AddBoxArguments::connectionType, AddBoxArguments::write(connectionType)}});
}

QCoro::Task<> StoryController::previousPage()
{
    qCDebug(lcAddBox) << "currentPage.value" << currentPage.value();
    if (_isTransitioning || isClosed())
        co_return;
    _isTransitioning = true;
    // On the first page there is nothing to go back to; the flag is released and the running
    // progress is left alone.
    if (currentPage.value() < 1) {
        _isTransitioning = false;
        co_return;
    }
    co_await turnTo(currentPage.value() - 1);
}

void StoryController::pageShown(int index)
{
    // Reporting the current page again must not restart its progress, and an index outside the
    // list is ignored.
    if (index == currentPage.value() || index < 0 || index >= pages.size())
        return;
    currentPage = index;
    startTimer();
}

void StoryController::backSwipeAttempted()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::storiesPageBackSwipe);
}
