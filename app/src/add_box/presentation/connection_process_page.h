#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class ConnectionProcessPageController;
class QLabel;

// "/connectionProcessPage": waits for the connection; no way back.
class ConnectionProcessPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionProcessPage(ConnectionProcessPageController &controller, QWidget *parent = nullptr);

    // The stage line's key for the seconds left.
    static QString stageKey(int secondsLeft);

private:
    QLabel *_stage = nullptr;
    std::unique_ptr<Effect> _effect;
};
