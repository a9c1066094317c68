#pragma once

#include <QColor>
#include <QPalette>

// The colours of one visual theme. Ink effects (splash, highlight, hover and focus
// colours) are transparent: presses and hovers leave no mark.
struct AppThemeData {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor surfaceTint;
    QColor background;
    QColor onBackground;
    QColor pageBackground;
    QColor cursor;
    QColor selection;
    QColor selectionHandle;
    QColor inkColor; // splash, highlight, hover and focus

    // The palette widgets paint with: window = page background, text on surface, the
    // selection colours, the primary colour for links.
    QPalette palette() const;
};

// The two themes: the main one the application installs, and the web-style one that page
// wrappers use. They differ only in the page background.
class AppTheme {
public:
    AppTheme() = delete;

    static AppThemeData _buildThemeMobile();
    static AppThemeData _buildThemeWeb();
};

// Registers the shipped font files and maps the style's family name onto them.
class AppFonts {
public:
    AppFonts() = delete;

    // Safe to call more than once; returns whether the font files could be loaded.
    static bool load();
};
