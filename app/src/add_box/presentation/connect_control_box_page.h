#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class BlackButton;
class ConnectControlBoxController;

// "/connectControlBoxPage": the unit's network with Connect, and the instructions.
class ConnectControlBoxPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectControlBoxPage(ConnectControlBoxController &controller, QWidget *parent = nullptr);

private:
    BlackButton *_connect = nullptr;
    std::unique_ptr<Effect> _effect;
};
