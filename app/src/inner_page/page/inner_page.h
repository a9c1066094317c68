#pragma once

#include <QPointer>
#include <QWidget>

class InnerGrowingAreaPageController;
class InnerPageController;

// The page of "/innerPage": the wide frame (InnerPageWeb) on windows wider than 550 and
// taller than 500, else the narrow one (InnerPageLayout). A resize re-lays out the frame
// shown; only a change between wide and narrow replaces it. The tab stays, as it lives in
// InnerPageController.
class InnerPage : public QWidget {
    Q_OBJECT
public:
    InnerPage(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent = nullptr);
    ~InnerPage() override;

    bool isWideFrame() const { return _wide; }
    QWidget *frame() const { return _frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseFrame();

    InnerPageController &_controller;
    // The destructor may run after the session end deleted the controllers.
    QPointer<InnerPageController> _controllerGuard;
    QPointer<InnerGrowingAreaPageController> _growingArea;
    QPointer<QWidget> _frame;
    bool _wide = false;
};
