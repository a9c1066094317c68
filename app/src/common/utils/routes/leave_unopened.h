#pragma once

#include <QString>

class QWidget;

// Leaves `route` on the next turn, while it is still the current page (with whatever dialog
// opened over it meanwhile): for a page whose controller could not take the route's
// arguments and so has nothing to show.
void leaveUnopened(QWidget *page, const QString &route);
