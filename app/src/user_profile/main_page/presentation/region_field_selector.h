#pragma once

#include "platform/state/effect.h"
#include "user_profile/main_page/presentation/profile_field_selector.h"

#include <QPointer>

class RegionPageController;

// The wide profile's country field: the selected region's flag and name (the label again
// while no listed region is selected); a tap opens the regions' menu under it.
class RegionFieldSelector : public ProfileFieldSelector {
    Q_OBJECT
public:
    explicit RegionFieldSelector(RegionPageController &controller, QWidget *parent = nullptr);

protected:
    void openDropdown() override;

private:
    void render();

    QPointer<RegionPageController> _controller;
    Effect _effect;
};
