#pragma once

#include "platform/state/effect.h"

#include <QString>
#include <QWidget>

#include <optional>

class InputField;
class StyledLabel;
class WarmhouseLocationController;

// The coordinates field of the location screens with the line under it that says what is
// wrong: two numbers off the globe, or a key or paste the field refused (it then shows the
// example of what it takes).
class CoordinatesField : public QWidget {
    Q_OBJECT
public:
    CoordinatesField(WarmhouseLocationController &controller, std::optional<QString> title,
                     std::optional<QString> hint, QWidget *parent = nullptr);

    InputField *input() const { return _input; }
    // The line under the field; empty while it is hidden.
    QString message() const;

private:
    WarmhouseLocationController &_controller;
    InputField *_input;
    StyledLabel *_message;
    Effect _effect;
};
