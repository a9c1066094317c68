#pragma once

class QLayout;
class QVBoxLayout;
class QWidget;

// Small pieces the device-automation pages share.
namespace AutomationViewParts {

// A column of its own under `column`, for the rows a page rebuilds.
QVBoxLayout *addRowList(QVBoxLayout *column, QWidget *content);

} // namespace AutomationViewParts
