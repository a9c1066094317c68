#pragma once

#include <optional>

// How the growing-area cards are laid out: a column of full-width cards, or a grid of cards
// of one width that wrap in rows.
struct WarmhouseCardLayout {
    double cardHeight = 230;
    std::optional<double> cardWidth; // absent: the card fills the available width
    bool isGrid = false;

    // The layout for a window of the given width.
    static WarmhouseCardLayout of(double windowWidth);
    // The layout re-made for the space the list actually has: two columns when two cards
    // of at least 248 fit, else one full-width card per row.
    WarmhouseCardLayout resolved(double maxWidth, double padding) const;

    static constexpr double gap = 12;
    static constexpr double minColumnWidth = 248;
};
