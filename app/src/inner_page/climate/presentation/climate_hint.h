#pragma once

#include <QString>

// The hint pop-up of the climate page: a one-button dialog on wide windows, a bottom sheet
// on narrow ones; its "go" button closes it. Texts come already translated. Nothing opens
// without a navigator.
namespace ClimateHint {

void show(const QString &title, const QString &description);

} // namespace ClimateHint
