#pragma once

#include "widget_helpers.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "routes.h"

#include <QTest>
#include <QWidget>

// The English tables, as the application reads them, so screens and pictures show texts.
inline void installEnglish()
{
    Language().installInto(Translations::instance());
    TranslationLookup::install([](const QString &key) { return translate(key); });
    Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
}

// The application's route table in a shown window, on the application's registry (the
// device pages look their neighbours up there); the first page is an empty "/".
struct AutomationWindow {
    QWidget host;
    Navigator navigator{&host, ControllerRegistry::instance()};

    explicit AutomationWindow(QSize size = QSize(1280, 800))
    {
        CustomSizeSelection::setNavigatorContext(&host);
        QList<RouteDefinition> routes;
        for (const AppRoute &route : getRadavivuvuPages())
            routes.append(route.definition(ControllerRegistry::instance()));
        navigator.setRoutes(routes);
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, size);
    }

    ~AutomationWindow()
    {
        ControllerRegistry::instance().clear();
        widget_helpers::settle();
        CustomSizeSelection::setNavigatorContext(nullptr);
    }

    void open(const QString &route, const QVariantMap &arguments = {})
    {
        navigator.toNamed(route, arguments);
        widget_helpers::settle();
    }

    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        widget_helpers::settle();
    }
};
