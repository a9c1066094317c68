#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class ChangeConnectionTypePageController;
class ConnectionInstructionPageController;
class ControlBoxConnectionSelectionPageController;
class KitButton;
class SelectCurrentConnectionTypePageController;

// "/controlBoxConnectionSelectionPage": Wi-Fi or cable for a new unit.
class ControlBoxConnectionSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlBoxConnectionSelectionPage(ControlBoxConnectionSelectionPageController &controller,
                                               QWidget *parent = nullptr);
};

// "/selectCurrentConnectionTypePage": how the unit is connected now.
class SelectCurrentConnectionTypePage : public QWidget {
    Q_OBJECT
public:
    explicit SelectCurrentConnectionTypePage(SelectCurrentConnectionTypePageController &controller,
                                             QWidget *parent = nullptr);
};

// "/changeConnectionTypePage": the two changes that start from the present connection.
class ChangeConnectionTypePage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeConnectionTypePage(ChangeConnectionTypePageController &controller, QWidget *parent = nullptr);
};

// "/connectionInstructionPage": the steps of one change and the button that starts it.
class ConnectionInstructionPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionInstructionPage(ConnectionInstructionPageController &controller, QWidget *parent = nullptr);

private:
    KitButton *_button = nullptr;
    std::unique_ptr<Effect> _effect;
};
