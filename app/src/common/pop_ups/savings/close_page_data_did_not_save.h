#pragma once

#include "common/pop_ups/confirmation_dialogs.h"

// "Leave with unsaved changes?": Stay (cancelling) and Exit (confirming, also on Enter).
class ClosePageDataDidNotSave : public PurpleButtonCustomDialog {
    Q_OBJECT
public:
    ClosePageDataDidNotSave(std::function<void()> onStay, std::function<void()> onLeave, QWidget *parent = nullptr);

protected:
    ClosePageDataDidNotSave(std::function<void()> onStay, std::function<void()> onLeave, const QString &titleKey,
                            const QString &descriptionKey, QWidget *parent);
};

// The same question when leaving the creation of a new task.
class ClosePageDataDidNotSaveCreate : public ClosePageDataDidNotSave {
    Q_OBJECT
public:
    ClosePageDataDidNotSaveCreate(std::function<void()> onStay, std::function<void()> onLeave,
                                  QWidget *parent = nullptr);
};

// Asks before a page is left with an edit that its last save could not store: "Stay" runs
// `onStay` (the page keeps the edit), "Exit" runs `onLeave`. The dialog closes either way.
void askBeforeLeavingUnsaved(std::function<void()> onStay, std::function<void()> onLeave);

// Leaving a screen that saves on the way out, as it stands when the grower leaves it.
struct LeavingASavingScreen {
    // Changes that are not stored and can be sent.
    bool unsent = false;
    // A save runs: its end decides.
    bool saving = false;
    // The last save did not store the changes (and the grower has not chosen to stay since).
    bool saveFailed = false;
    // Goes without saving anything.
    std::function<void()> leave;
    // Sends the changes; the screen goes once they are stored.
    std::function<void()> save;
    // After a failed save, the grower stays: the next leave sends the changes again.
    std::function<void()> stay;
    // After a failed save, the grower goes without the changes (`leave` when not given).
    std::function<void()> drop = {};
    // Leaving while a save runs (nothing more when not given).
    std::function<void()> whileSaving = {};
};

// Without changes to send the screen goes at once; with them it saves first and stays until
// they are stored, so a failed save leaves them on screen; leaving after a failure asks first.
void leaveSavingFirst(LeavingASavingScreen screen);
