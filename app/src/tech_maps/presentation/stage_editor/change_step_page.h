#pragma once

#include "platform/state/effect.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class ChangeStepController;
class KitButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

// The stage editor's fields: name, duration, description, then the indicator list (the
// daylight length, the 35 climate and substrate limit rows, the watering block with its text
// and its 7 rows; each limit row a lower and an upper value). A limit field keeps digits and one
// point only (a comma counts as the point), so a typo never empties a limit; a row that
// cannot be sent is outlined in red. The fields tell the controller when they hold the focus,
// and show its form again when the stored stage refilled it.
class ChangeStepForm : public QWidget {
    Q_OBJECT
public:
    // `sheet`: the wide side sheet (34 px fields, the unit after the upper field), else the
    // narrow page (44 px fields, watering units in the titles).
    ChangeStepForm(ChangeStepController &controller, bool sheet, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return _name; }
    QLineEdit *limitField(const QString &key, bool upper) const;
    QComboBox *durationChooser() const { return _duration; }
    QComboBox *lightHoursChooser() const { return _lightHours; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _render();
    // The field `id` of the controller (see ChangeStepController::setFieldFocused).
    void _track(QWidget *field, const QString &id);
    void _showRefilledForm();

    ChangeStepController &_controller;
    // The fields' focus may change while the sheet goes, after its controller.
    QPointer<ChangeStepController> _focusReceiver;
    QHash<QObject *, QString> _fieldIds;
    QLineEdit *_name = nullptr;
    QPlainTextEdit *_description = nullptr;
    QPlainTextEdit *_watering = nullptr;
    QComboBox *_duration = nullptr;
    QComboBox *_lightHours = nullptr;
    QHash<QString, QLineEdit *> _lower;
    QHash<QString, QLineEdit *> _upper;
    Effect _effect;
};

// The side sheet "stageRedactor": the header with the save state, the fields below.
class ChangeStepSheetContent : public QWidget {
    Q_OBJECT
public:
    explicit ChangeStepSheetContent(ChangeStepController &controller, QWidget *parent = nullptr);

    ChangeStepForm *form() const { return _form; }

private:
    ChangeStepForm *_form = nullptr;
};

// The page "/changeStepTechMapPage": the fields and a Save button that closes the page.
class ChangeTechmapStepPage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeTechmapStepPage(ChangeStepController &controller, QWidget *parent = nullptr);

    ChangeStepForm *form() const { return _form; }
    KitButton *saveButton() const { return _save; }

private:
    ChangeStepController &_controller;
    ChangeStepForm *_form = nullptr;
    KitButton *_save = nullptr;
    Effect _effect;
};
