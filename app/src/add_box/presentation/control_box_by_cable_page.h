/*
 * Declares the cable page, a view with two layouts that rebuild() fills from the controller's
 * state, one for the body and one for the bottom.
 */
#pragma once

#include "common/widgets/controller_view.h"

#include <QWidget>

class ControlBoxByCablePageController;
class QVBoxLayout;

// "/controlBoxByCablePage": the cable steps.
class ControlBoxByCablePage : public ControllerView<ControlBoxByCablePageController> {
    Q_OBJECT
public:
    explicit ControlBoxByCablePage(ControlBoxByCablePageController &controller, QWidget *parent = nullptr);

private:
    void rebuild() override;

    QVBoxLayout *_body = nullptr;
    QVBoxLayout *_bottom = nullptr;
};
