/*
 * Turns a window width into fixed pixel sizes through thresholds that include their lower bound,
 * except the top bar's, which starts above 770; the role cell and search field follow from the
 * chosen columns.
 */
#include "company_form/company_command_settings/company_command_layout.h"

#include <algorithm>

CompanyCommandLayout CompanyCommandLayout::of(double windowWidth)
{
    if (windowWidth >= 1200)
        return {500, 400, 80};
    if (windowWidth >= 1024)
        return {500, 300, 80};
    return {400, 170, 60};
}

double CompanyCommandLayout::roleCellWidth() const
{
    // Columns of 400 and 300 both stop at 220, the 170 one gives 150.
    return std::clamp(roleColumnWidth - 20, 120.0, 220.0);
}

double CompanyCommandLayout::searchFieldWidth() const
{
    // Tables of 980 and 880 get 250, the 730 one 220.
    return tableWidth() >= 880 ? 250 : 220;
}

bool CompanyCommandLayout::headerInOneRow(double windowWidth)
{
    return windowWidth >= 900;
}

double CompanyCommandLayout::cardPadding(double windowWidth)
{
    return windowWidth >= 1200 ? 40 : 24;
}

double CompanyCommandLayout::sideMargin(double windowWidth)
{
    return windowWidth >= 1200 ? 40 : 20;
}

double CompanyCommandLayout::topBarMargin(double windowWidth)
{
    return windowWidth > 770 ? 40 : 20;
}

bool CompanyCommandLayout::listIsWide(double windowWidth)
{
    return windowWidth >= 550;
}
