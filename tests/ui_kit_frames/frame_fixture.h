#pragma once

#include "widget_helpers.h"

#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>

// A window with a navigator whose first page is built by the test; the window's size
// decides the narrow and wide presentations, and resizing it switches them.
struct FrameFixture {
    ManualClock clock;
    QWidget host;
    ControllerRegistry registry;
    Navigator navigator{&host, registry};
    QPointer<QWidget> page;

    explicit FrameFixture(std::function<QWidget *()> build, QSize size = QSize(1280, 800))
    {
        AppFonts::load();
        Clock::setInstance(&clock);
        CustomSizeSelection::setNavigatorContext(&host);
        navigator.toPage({.name = "/", .page = [this, build] { return page = build(); },
                          .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, size);
        widget_helpers::settle();
    }

    ~FrameFixture()
    {
        CustomSizeSelection::setNavigatorContext(nullptr);
        Clock::setInstance(nullptr);
    }

    void resize(QSize size)
    {
        host.resize(size);
        widget_helpers::settle();
    }

    // The widget's rectangle in window coordinates.
    QRect rectInWindow(const QWidget *widget) const
    {
        return QRect(widget->mapTo(&host, QPoint(0, 0)), widget->size());
    }

    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        widget_helpers::settle();
    }
};
