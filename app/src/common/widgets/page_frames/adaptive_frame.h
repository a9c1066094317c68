#pragma once

#include <QWidget>

class QBoxLayout;

// The base of the widgets whose look follows the window size: it asks the subclass for the
// presentation the window calls for and lets it switch only when that changes. A page's
// content is built once and moved between presentations, never rebuilt, so what the user
// typed, where the focus is and how far a list is scrolled survive a resize.
class AdaptiveFrame : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveFrame(QWidget *parent = nullptr);

    // The presentation shown now (as last chosen by `presentationFor`), -1 before the first.
    int presentation() const { return _presentation; }

protected:
    // The presentation for the window as it is now.
    virtual int presentationFor() const = 0;
    // Switches to `presentation`.
    virtual void present(int presentation) = 0;
    // Runs on every window resize after the presentation is settled.
    virtual void windowResized() {}

    // Chooses the presentation now; subclasses call it at the end of their constructor.
    void refreshPresentation();

    // Puts `content` into `layout` (reparenting it) and gives the focus back to the widget
    // inside `content` that had it.
    static void moveContent(QWidget *content, QBoxLayout *layout, int stretch = 0,
                            Qt::Alignment alignment = {});

private:
    int _presentation = -1;
};

// The two presentations every page frame has.
enum PagePresentation { NarrowPresentation = 0, WidePresentation = 1 };
