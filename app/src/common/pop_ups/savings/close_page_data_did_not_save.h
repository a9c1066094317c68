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
