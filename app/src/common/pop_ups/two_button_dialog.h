#pragma once

#include "common/pop_ups/dialog_frame.h"

#include <QPointer>

#include <functional>
#include <optional>

class EnterSubmitScope;
class KitButton;

// What the two-button dialogs are built from. A dialog never closes itself when a button
// is pressed: the opener's actions decide. Members that have no use for a field ignore it.
struct TwoButtonDialogParams {
    std::function<void()> onCancel = {};
    std::function<void()> onConfirm = {};
    QString cancelLabel = {};
    QString confirmLabel = {};
    QString title = {};
    QString description = {};
    // An operation started by the dialog runs: the confirming button loads and Enter is
    // ignored (see each member).
    bool isLoading = false;
    // The close action of a dialog shown as an overlay entry; absent: close the topmost
    // route.
    std::function<void()> onClose = {};
    // The cancelling button's own loading flag (PurpleButtonCustomDialog); absent: it
    // follows isLoading.
    std::optional<bool> cancelLoading = std::nullopt;
    // Content between the header and the buttons (PurpleButtonCustomDialogAddionalText).
    QWidget *steps = nullptr;
};

// The standard frame with a header, optional content and a row of two buttons (or a
// column, for the vertical member), and an Enter scope on the whole frame for the members
// that confirm on Enter.
class TwoButtonDialog : public DialogFrame {
    Q_OBJECT
public:
    KitButton *cancelButton() const { return _cancel; }
    KitButton *confirmButton() const { return _confirm; }
    // Null for the members that ignore Enter.
    EnterSubmitScope *enterScope() const { return _enter; }
    bool isLoading() const { return _params.isLoading; }

    // The opener's rebuild with a new loading flag.
    void setLoading(bool loading);

protected:
    struct Layout {
        QWidget *header = nullptr;
        KitButton *cancel = nullptr;
        KitButton *confirm = nullptr;
        int rowHeight = 48;
        bool vertical = false; // confirming button above, full width
        bool confirmsOnEnter = true;
    };

    TwoButtonDialog(TwoButtonDialogParams params, QWidget *parent);
    // Builds the card; members call it from their constructor.
    void build(Layout layout);
    // Applies the loading flag to the buttons and the Enter scope.
    virtual void applyLoading() = 0;

    const TwoButtonDialogParams &params() const { return _params; }
    void enableEnter(bool enabled);

private:
    TwoButtonDialogParams _params;
    KitButton *_cancel = nullptr;
    KitButton *_confirm = nullptr;
    EnterSubmitScope *_enter = nullptr;
};
