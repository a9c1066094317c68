#pragma once

#include <QString>

#include <functional>

class InnerGrowingAreaPageController;
class QColor;
class QWidget;

// Small pieces the views of the indicators tab, its sub-pages and the control-unit screens
// share.
namespace TabViewParts {

// The app bar of a sub-page of the tab: the back arrow through the sub-page history and the
// bordered gear button.
QWidget *subPageAppBar(InnerGrowingAreaPageController &controller, std::function<void()> onSettings);
// The near-white ground of a page of its own.
void paintPageGround(QWidget *page);
// The information picture of an indicator; it opens the VPD sheet or the indicator's
// explanation.
QWidget *indicatorInfoButton(InnerGrowingAreaPageController &controller, const QString &code, double size,
                             const QColor &tint, QWidget *parent);

} // namespace TabViewParts
