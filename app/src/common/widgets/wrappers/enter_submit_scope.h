#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

// Runs a submit action when Enter or Numpad Enter is pressed without Alt, Control, Meta or
// Shift while the scope is enabled. The key goes to the topmost layer only (a drop-down,
// else an overlay dialog, else the current route), and there to every scope of the layer:
// scopes do not stop one another, so each enabled one submits on the same press and a
// disabled one lets the others submit. A dialog's Enter never reaches the page below it.
// Key repeats and releases are ignored.
//
// The scope covers `scope` and everything inside it and ends with it.
class EnterSubmitScope : public QObject {
    Q_OBJECT
public:
    EnterSubmitScope(QWidget *scope, std::function<void()> onSubmit, bool enabled = true);
    ~EnterSubmitScope() override;

    // Read at every key press, so a dialog that shows a running operation stops taking
    // Enter at once.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setOnSubmit(std::function<void()> onSubmit) { _onSubmit = std::move(onSubmit); }
    QWidget *scope() const { return _scope; }

    // Whether the event is a press that submits (Enter or Numpad Enter, no modifier held,
    // not a repeat).
    static bool isSubmitKey(const QKeyEvent &event);

private:
    friend class EnterSubmitDispatcher;
    bool _handleGlobalKey(QWidget *layer, QKeyEvent *event);

    QPointer<QWidget> _scope;
    std::function<void()> _onSubmit;
    bool _enabled;
};
