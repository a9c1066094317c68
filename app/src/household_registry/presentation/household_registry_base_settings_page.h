/*
 * Declares a page that joins two text inputs and a save button to a controller it only points at;
 * the accessors hand out child widgets that still belong to the page.
 */
#pragma once

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

class DoneButtonSmall;
class HouseholdRegistryBaseSettingsPageController;
class InputField;
class StyledLabel;
class TextEditingController;

// The grouping step of creating a registry: the grouping's name and count, then Save.
class HouseholdRegistryBaseSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit HouseholdRegistryBaseSettingsPage(HouseholdRegistryBaseSettingsPageController &controller,
                                               QWidget *parent = nullptr);

    InputField *nameField() const { return _name; }
    InputField *countField() const { return _count; }
    DoneButtonSmall *saveButton() const { return _save; }

private:
    void submit();

    QPointer<HouseholdRegistryBaseSettingsPageController> _controller;
    TextEditingController *_nameText;
    TextEditingController *_countText;
    InputField *_name;
    InputField *_count;
    StyledLabel *_error;
    DoneButtonSmall *_save;
    // A QPropertyNotifier ends its subscription when destroyed, so these callbacks, which capture
    // the page, cannot run after it.
    QPropertyNotifier _errorNotifier;
    QPropertyNotifier _submittingNotifier;
    QPropertyNotifier _countNotifier;
};
