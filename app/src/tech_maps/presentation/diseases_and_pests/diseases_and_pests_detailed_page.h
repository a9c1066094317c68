/*
 * Declares a widget that shows and edits one text held by its controller and exposes its field and
 * button.
 */
#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class DiseasesAndPestsDetailedPageController;
class KitButton;
class QPlainTextEdit;

// The page "/diseasesAndPestsDetailedPage": the stage's diseases and pests as free text.
class DiseasesAndPestsDetailedPage : public QWidget {
    Q_OBJECT
public:
    explicit DiseasesAndPestsDetailedPage(DiseasesAndPestsDetailedPageController &controller, QWidget *parent = nullptr);

    QPlainTextEdit *textField() const { return _text; }
    KitButton *saveButton() const { return _save; }

private:
    DiseasesAndPestsDetailedPageController &_controller;
    QPlainTextEdit *_text = nullptr;
    KitButton *_save = nullptr;
    // Declared last, so it is built after the pointers its callback tests and destroyed before
    // them.
    Effect _effect;
};
