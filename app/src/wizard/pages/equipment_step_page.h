#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class EquipmentStepController;
class KitButton;
class QVBoxLayout;
class ZelvRadio;

// A radio and its text in one row; a tap anywhere on the row chooses it.
class WizardRadioRow : public QWidget {
    Q_OBJECT
public:
    WizardRadioRow(QWidget *text, std::function<void()> onChoose, QWidget *parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ZelvRadio *_radio;
    std::function<void()> _onChoose;
};

// A count between 1 and 50 chosen in a dialog: the wheel on narrow windows, the drop-down
// menu on wide ones. The field shows the count, or the grey prompt while it is 0.
class CountPickerField : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<int()> count;
        std::function<void()> beginSelection;  // pendingCount := count
        std::function<void(int)> setPending;
        std::function<void(bool isCupertino)> apply;
    };

    CountPickerField(QString promptKey, Hooks hooks, QWidget *parent = nullptr);

    // Opens the wheel or the drop-down, as the window's width asks.
    void openDialog();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return {300, 44}; }

private:
    QString _promptKey;
    Hooks _hooks;
};

// The frame of an equipment step: heading, the step's choices, and the main button that
// reads "Save" in an edit with changes and loads while a save runs.
class EquipmentStepPage : public QWidget {
    Q_OBJECT
public:
    EquipmentStepPage(EquipmentStepController &controller, const QString &titleKey, const QString &descriptionKey,
                      bool blackButton, bool rootRouteRule, QWidget *parent = nullptr);

    KitButton *mainButton() const { return _button; }

protected:
    // The column the step adds its choices to, under the heading.
    QVBoxLayout *choices() const { return _choices; }
    void setOnMainButton(std::function<void()> action);

private:
    EquipmentStepController &_controller;
    KitButton *_button;
    QVBoxLayout *_choices;
    std::unique_ptr<Effect> _effect;
};
