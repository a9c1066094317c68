#pragma once

#include <QProperty>

#include <functional>
#include <memory>

class ClockTimer;

// A once-a-second countdown on the app-wide Clock (the resend wait of the code pages):
// every tick takes one from `secondsLeft`, and when it reaches 0 the countdown stops and
// calls `finished`. Starting again replaces the running countdown; destroying it stops it.
class Countdown {
public:
    Countdown(QProperty<int> &secondsLeft, std::function<void()> finished);
    ~Countdown();

    // Counts down from the value `secondsLeft` holds now.
    void start();
    void stop();
    bool isRunning() const;

private:
    void tick();

    QProperty<int> &_secondsLeft;
    std::function<void()> _finished;
    std::unique_ptr<ClockTimer> _timer;
};
