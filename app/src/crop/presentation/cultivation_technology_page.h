#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class BlackButton;
class CultivationTechnologyPageController;
class QVBoxLayout;
class StyledLabel;
class ZelvRadio;

// The page "/chooseTechnology": three technologies as radio rows, the soil or substrate
// field of the chosen one, and Next.
class CultivationTechnologyPage : public QWidget {
    Q_OBJECT
public:
    explicit CultivationTechnologyPage(CultivationTechnologyPageController &controller, QWidget *parent = nullptr);

    BlackButton *nextButton() const { return _next; }
    // The substrate field (null while the technology offers none).
    QWidget *substrateField() const { return _field; }
    // Opens the substrate choice under the field: a drop-down on wide windows, else a wheel.
    void openSubstratePicker();

private:
    void _rebuildField();

    CultivationTechnologyPageController &_controller;
    QList<ZelvRadio *> _radios;
    QVBoxLayout *_fieldBox = nullptr;
    QWidget *_field = nullptr;
    StyledLabel *_fieldValue = nullptr;
    BlackButton *_next = nullptr;
    std::unique_ptr<Effect> _effect;
};
