#pragma once

#include <QCoroTask>

#include <chrono>

// A one-shot answer to "can the application reach the internet now?".
class NetworkStatusProbe {
public:
    // False at once when the machine reports no network connection at all. Otherwise true,
    // once the platform's reachability check has ended or the timeout has run out: a
    // connected machine counts as online whatever the check says (it may be slow, fail, or
    // call a network local that still reaches the backend). The backend calls themselves
    // tell when the server cannot be reached.
    static QCoro::Task<bool> hasUsableInternet(std::chrono::milliseconds timeout = std::chrono::seconds(4));
};
