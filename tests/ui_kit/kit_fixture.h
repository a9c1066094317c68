#pragma once

#include "widget_helpers.h"

#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QTest>
#include <QWidget>

// A window with a navigator over one empty page, the app-wide clock replaced by a manual
// one and the shipped font loaded. The window's size decides the wide and narrow layouts.
struct KitFixture {
    ManualClock clock;
    QWidget host;
    ControllerRegistry registry;
    Navigator navigator{&host, registry};
    QPointer<QWidget> page;

    explicit KitFixture(QSize size = QSize(1280, 800))
    {
        AppFonts::load();
        Clock::setInstance(&clock);
        CustomSizeSelection::setNavigatorContext(&host);
        navigator.toPage({.name = "/", .page = [this] { return page = new QWidget; },
                          .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, size);
    }

    ~KitFixture()
    {
        CustomSizeSelection::setNavigatorContext(nullptr);
        Clock::setInstance(nullptr);
    }

    OverlayLayer &overlay() { return navigator.overlay(); }

    // The layers of the stack above the page.
    qsizetype layerCount() const { return navigator.stack().size() - 1; }

    template<typename T>
    T *find() const
    {
        const auto all = host.findChildren<T *>();
        for (T *widget : all)
            if (widget->isVisibleTo(&host))
                return widget;
        return nullptr;
    }

    template<typename T>
    qsizetype countVisible() const
    {
        qsizetype count = 0;
        for (T *widget : host.findChildren<T *>())
            count += widget->isVisibleTo(&host) ? 1 : 0;
        return count;
    }

    void advance(std::chrono::milliseconds time)
    {
        clock.advance(time);
        widget_helpers::settle();
    }

    // A press and release at a point of the window.
    void tapWindowAt(QPoint point)
    {
        QWidget *target = host.childAt(point);
        if (!target)
            target = &host;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&host, point));
        widget_helpers::settle();
    }

    void tap(QWidget *widget, QPoint at = {})
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        widget_helpers::settle();
    }
};
