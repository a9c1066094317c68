#pragma once

#include <QtGlobal>

// How far a new user got in the first-run questionnaire about their growing areas. No
// screen writes the step flags any more; they hold what an earlier version stored and read
// as false or 0 otherwise. A stored value of another type throws PreferenceError.
class RegistrationSharedPrefs {
public:
    void setCompany() const;
    qint64 getWarmhouseAmount() const;
    bool getWarmhouseDone() const;
    bool getWarmhouseTypeDone() const;
    bool getRadavivuvUtillageCountDone() const;
    bool getWarmhouseTubCountDone() const;
    bool getWarmhouseCO2Done() const;
    bool getTechmapSelected() const;
};
