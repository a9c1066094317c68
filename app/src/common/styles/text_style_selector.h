/*
 * Offers fixed text styles and functions that choose one of them for the current window size.
 * Styles are returned by value, so a widget that should follow a resize has to ask again.
 */
#pragma once

#include "common/styles/text_style.h"

class QWidget;

// The shared text styles, each in a compact or a wide form chosen by the window size.
class TextStyleSelector {
public:
    TextStyleSelector() = delete;

    static TextStyle headerLarge();
    static TextStyle heading24();
    static TextStyle heading20();
    static TextStyle heading18();
    static TextStyle cardTitle16();
    static TextStyle description16();
    static TextStyle description16Compact();
    static TextStyle description14();
    static TextStyle descriptionNotSelected();

    // A null context measures the window of the widget given to
    // CustomSizeSelection::setNavigatorContext().
    static TextStyle getHeaderStyle(const QWidget *context = nullptr);
    static TextStyle getSecondaryHeaderStyle(const QWidget &context);
    static TextStyle getHeaderInnerPageStyle(const QWidget *context = nullptr);
    // These take no widget, so those that measure use the registered one.
    static TextStyle getHCommonStyle2();
    static TextStyle indicatorTitleStyle();
    static TextStyle indicatorDescriptionStyle();
    static TextStyle selectTechmapStepPageCardHeaderStyle();
    static TextStyle getDescriptionStyle();
    static TextStyle getDescriptionNotSelectedStyle();
};
