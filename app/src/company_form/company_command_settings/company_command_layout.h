#pragma once

// The staff page's geometry by window width: the three columns of the member table (which
// the header and the loading placeholder share, so one replaces the other without a jump),
// and the header's forms.
struct CompanyCommandLayout {
    double nameColumnWidth;
    double roleColumnWidth;
    double actionColumnWidth;

    static CompanyCommandLayout of(double windowWidth);
    double tableWidth() const { return nameColumnWidth + roleColumnWidth + actionColumnWidth; }
    // The role cell inside its column.
    double roleCellWidth() const;

    // 250 beside a table of 880 or more, else 220.
    double searchFieldWidth() const;
    // Title, search, update and invite in one row from 900 on; stacked without the update
    // button below.
    static bool headerInOneRow(double windowWidth);
    // The card's inner padding and the page's side margins: 40 from 1200 on, else 24 / 20.
    static double cardPadding(double windowWidth);
    static double sideMargin(double windowWidth);
    // The logo bar's side margins: 40 above 770, else 20.
    static double topBarMargin(double windowWidth);
    // The member list's own choice (width alone): the table from 550 on.
    static bool listIsWide(double windowWidth);
};
