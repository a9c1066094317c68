#pragma once

#include "add_box/application/add_box_types.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <chrono>
#include <memory>

// One page of the instruction stories: its number in the analytics, its picture and text.
struct StoryPage {
    enum class Picture { plugIn, joinNetwork, chooseNetwork, plugCable, enterPassword };

    int eventNumber = 1;
    Picture picture = Picture::plugIn;
    QString textKey;
    // The first page also says that the unit and the account meet over Wi-Fi first.
    bool showsIntroduction = false;
};

// "/storiesPage" ({"connectionType"}): the instructions before the connect page, a page at
// a time. A page turns by itself after about 15 s; taps and Next turn it sooner. After the
// last page the stories give way to the connect page with the same connection type.
class StoryController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds tick{5};
    static constexpr double progressStep = 0.00033;
    static constexpr std::chrono::milliseconds turnDuration{150};

    ConnectionType connectionType = ConnectionType::wifi;
    QList<StoryPage> pages;
    QProperty<int> currentPage{0};
    QProperty<double> progress{0.0};

    static QList<StoryPage> pagesFor(ConnectionType type);

    bool isValid() const { return _valid; }
    bool isTransitioning() const { return _isTransitioning; }

    void startTimer();
    QCoro::Task<> nextPage();
    QCoro::Task<> previousPage();
    // A page shown by the view without a turn of the controller (a swipe).
    void pageShown(int index);
    static void backSwipeAttempted();

protected:
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> turnTo(int index);

    bool _valid = false;
    bool _isTransitioning = false;
    std::unique_ptr<ClockTimer> _timer;
};
