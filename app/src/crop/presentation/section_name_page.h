#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class InputField;
class KitButton;
class SectionNamePageController;
class TextEditingController;

// The page "/sectionNamePage": the name of the cultivation line the crop is planted in.
class SectionNamePage : public QWidget {
    Q_OBJECT
public:
    explicit SectionNamePage(SectionNamePageController &controller, QWidget *parent = nullptr);

    InputField *nameField() const { return _field; }
    KitButton *submitButton() const { return _submit; }

private:
    SectionNamePageController &_controller;
    TextEditingController *_text;
    InputField *_field = nullptr;
    KitButton *_submit = nullptr;
    std::unique_ptr<Effect> _effect;
};
