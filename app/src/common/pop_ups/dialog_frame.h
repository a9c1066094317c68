#pragma once

#include <QWidget>

#include <functional>

class DialogCard;
class QVBoxLayout;

// The frame every shared dialog is drawn in: a column with the round close cross at the
// right, a small gap and the white card. The frame is the dialog's content in the overlay:
// its column spans the window's height (or only its content, for dialogs sized to it, which
// are placed again whenever their content changes size), and is as wide as the width rule
// of PopUpWebWrapper allows.
//
// Closing: the cross and a tap in the column outside the card run the close action — the
// dialog's onClose when it has one, else closing the topmost route — also when the opener
// made the barrier non-dismissible. A tap outside the column reaches the barrier, which
// closes the dialog only when the opener made it dismissible. A tap on the card is
// swallowed.
class DialogFrame : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double width = 560;         // the box on wide windows (PopUpWebWrapper)
        int closeGap = 6;           // between the cross and the card
        bool fillsHeight = true;    // false: the column is as tall as its content, centred
        // Exactly `width` wide and centred, without the pop-up padding.
        bool exactWidth = false;
        std::function<void()> onClose = {};
    };

    explicit DialogFrame(Options options, QWidget *parent = nullptr);

    DialogCard *card() const { return _card; }
    QWidget *closeButton() const { return _close; }
    const Options &options() const { return _options; }

    // Gives the box another width on wide windows (a dialog whose content turned into
    // something else) and places it again.
    void setBoxWidth(double width);
    // Runs the close action.
    void close();
    // Where the column goes inside the overlay area of the window.
    QRect placementIn(const QRect &area) const;

    // Closes the topmost route of the application's navigator (a dialog first).
    static void closeTopmostRoute();
    // Closes the dialog named `name` and whatever lies over it: for a dialog that closes
    // itself once an answer arrives, when a notice may stand over it by then.
    static void closeLayer(const QString &name);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeAgain();

    Options _options;
    QWidget *_close;
    DialogCard *_card;
};
