#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// A form whose save runs takes no input until the save has ended: a text typed, a choice or a
// photo changed meanwhile would not be in what is being saved, and the editor that closes on the
// save's success would take it with it. The locked parts are disabled (drawn as busy); the field
// that had the focus when they were locked gets it back when they are unlocked (a failed save),
// so the person goes on where they were.
class BusyFormLock {
public:
    explicit BusyFormLock(QList<QWidget *> parts);
    explicit BusyFormLock(QWidget *form)
        : BusyFormLock(QList<QWidget *>{form})
    {
    }

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

private:
    QList<QPointer<QWidget>> _parts;
    QPointer<QWidget> _focused;
    bool _busy = false;
};
