#pragma once

#include "platform/state/effect.h"
#include "tech_maps/application/ppp_treatment.h"

#include <QWidget>

#include <memory>

class KitButton;
class PppSettingsPageController;
class QVBoxLayout;

// Asks whether a treatment template of the stage is to be deleted; Delete (or Enter)
// closes it and deletes the treatment.
void showDeletePppDialog(PppSettingsPageController &controller, const PppTreatment &treatment);

// The page "/pppSettingsPage": the title and a card with one row per treatment (edit,
// delete), and a button that adds a treatment. Without a stage or an open map editor it
// shows the title alone.
class PppSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit PppSettingsPage(PppSettingsPageController &controller, QWidget *parent = nullptr);

    int rowCount() const;
    // Absent when the page cannot add (no stage or no open map editor).
    KitButton *addButton() const { return _add; }

private:
    void _rebuild();

    PppSettingsPageController &_controller;
    QVBoxLayout *_rows = nullptr;
    QWidget *_card = nullptr;
    KitButton *_add = nullptr;
    std::unique_ptr<Effect> _effect;
};
