#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class DayNightPageController;
class EnterSubmitScope;
class KitButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QScrollArea;

// The day/night form: sunrise to sunset, or a flexible start and end (a fixed time or an
// offset from sunrise or sunset), and the swap of day and night. `withButton`: the Save
// (or, in the wizard, Next) button, in `bottomPanel()`; the autosaving places go without.
class DayNightBody : public QWidget {
    Q_OBJECT
public:
    // The header's text: the map editor's wide lighting tab explains the tab, every other
    // place the setup.
    enum class Header { setup, wideLightingTab };

    DayNightBody(DayNightPageController &controller, bool withButton, QWidget *parent = nullptr,
                 Header header = Header::setup);

    QRadioButton *sunriseSunsetChoice() const { return _sunriseSunset; }
    QRadioButton *flexibleChoice() const { return _flexible; }
    QLineEdit *fixedField(bool end) const { return end ? _endFixed : _startFixed; }
    QComboBox *offsetChooser(bool end) const { return end ? _endOffset : _startOffset; }
    QCheckBox *sunriseBox() const { return _sunrise; }
    QCheckBox *sunsetBox() const { return _sunset; }
    QCheckBox *swapBox() const { return _swap; }
    KitButton *saveButton() const { return _save; }
    // With the button: the panel that holds it, for the owner to place below the form.
    QWidget *bottomPanel() const { return _bottomPanel; }

private:
    void _render();

    DayNightPageController &_controller;
    QRadioButton *_sunriseSunset = nullptr;
    QRadioButton *_flexible = nullptr;
    QWidget *_flexibleBox = nullptr;
    QLineEdit *_startFixed = nullptr;
    QLineEdit *_endFixed = nullptr;
    // What each fixed-time field was given by the form last.
    QString _startShown;
    QString _endShown;
    QComboBox *_startOffset = nullptr;
    QComboBox *_endOffset = nullptr;
    QCheckBox *_sunrise = nullptr;
    QCheckBox *_sunset = nullptr;
    QCheckBox *_swap = nullptr;
    KitButton *_save = nullptr;
    QWidget *_bottomPanel = nullptr;
    Effect _effect;
};

// The page "/dayNightPage" (the wizard's step and the settings page's). Enter anywhere on it
// saves, as its button does, while the form can be saved.
class DayNightPage : public QWidget {
    Q_OBJECT
public:
    explicit DayNightPage(DayNightPageController &controller, QWidget *parent = nullptr);

    DayNightBody *body() const { return _body; }
    QScrollArea *scrollArea() const { return _scroll; }

private:
    QScrollArea *_scroll = nullptr;
    DayNightBody *_body = nullptr;
    EnterSubmitScope *_enter = nullptr;
};
