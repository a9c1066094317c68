#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayEntry;

// The dimmed barrier (black at 28 %) under a dialog that is shown as an overlay entry above
// the page instead of as a dialog route. A tap on the dimmed area outside the dialog runs
// `onDismiss`; the dialog stands in the middle (a kit dialog frame by its own width rule).
class WebOverlayDialogBarrier : public QWidget {
    Q_OBJECT
public:
    WebOverlayDialogBarrier(QWidget *child, std::function<void()> onDismiss, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }

    // Inserts the barrier with the dialog that `build` makes into the application's
    // overlay. `build` is given the removal of that entry, to pass as the dialog's close
    // action; the same removal is the barrier's dismissal.
    static OverlayEntry *show(const std::function<QWidget *(std::function<void()> remove)> &build);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> _child;
    std::function<void()> _onDismiss;
};
