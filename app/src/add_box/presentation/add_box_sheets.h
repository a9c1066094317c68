#pragma once

class OverlayEntry;

namespace AddBoxSheets {

// The video guide on connecting a control unit, in Russian for a Russian interface and in
// English otherwise.
OverlayEntry *showHowToConnectControlUnit();

// "Successful connection" over the inner page after a new unit was connected. While one is
// open a second call shows nothing and answers nullptr.
OverlayEntry *showBoxConnectedPositiveResult();
bool isBoxConnectedSheetOpen();

} // namespace AddBoxSheets
