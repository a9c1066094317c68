#pragma once

#include <QCoroTask>

// Light haptic feedback. A desktop has no haptic engine, so the call completes at once.
class CustomVibrate {
public:
    CustomVibrate() = delete;
    static QCoro::Task<> vibrate();
};
