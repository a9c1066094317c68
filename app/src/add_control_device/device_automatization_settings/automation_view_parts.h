#pragma once

class QLayout;
class QVBoxLayout;
class QWidget;

// Small pieces the device-automation pages share.
namespace AutomationViewParts {

// Empties a column that is rebuilt: its widgets go on the next turn, nested layouts at once.
void clearLayout(QLayout *layout);
// A column of its own under `column`, for the rows a page rebuilds.
QVBoxLayout *addRowList(QVBoxLayout *column, QWidget *content);

} // namespace AutomationViewParts
