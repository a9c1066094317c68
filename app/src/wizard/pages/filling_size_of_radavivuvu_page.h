#pragma once

#include "platform/state/effect.h"
#include "wizard/size_fill_controller.h"

#include <QWidget>

#include <array>

class InputField;
class KitButton;

// The four size fields in a column, 10 apart: length, width, height, area. Each reports
// the user's edits and its focus changes to the controller and takes the focus when the
// controller moves it.
class RadavivuvUizeFields : public QWidget {
    Q_OBJECT
public:
    explicit RadavivuvUizeFields(SizeFillController &controller, std::optional<double> sidePadding = std::nullopt,
                                 QWidget *parent = nullptr);

    InputField *field(SizeFillController::Field which) const { return _fields[std::size_t(which)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SizeFillController &_controller;
    std::array<InputField *, 4> _fields{};
};

// The sizes step's page: heading, the four fields and Next.
class FillingSizeOfRadavivuvuPage : public QWidget {
    Q_OBJECT
public:
    explicit FillingSizeOfRadavivuvuPage(SizeFillController &controller, QWidget *parent = nullptr);

    RadavivuvUizeFields *fields() const { return _fields; }
    KitButton *nextButton() const { return _next; }

private:
    SizeFillController &_controller;
    RadavivuvUizeFields *_fields;
    KitButton *_next;
    Effect _effect;
};

using InputSizesOfRadavivuvuLayout = FillingSizeOfRadavivuvuPage;
