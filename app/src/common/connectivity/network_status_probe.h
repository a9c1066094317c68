#pragma once

#include <QCoroTask>

#include <chrono>

// A one-shot answer to "can the application reach the internet now?".
class NetworkStatusProbe {
public:
    // False at once when the machine reports no network connection at all; otherwise
    // the answer of the reachability check, false when the check fails or has not
    // answered within the timeout.
    static QCoro::Task<bool> hasUsableInternet(std::chrono::milliseconds timeout = std::chrono::seconds(4));
};
