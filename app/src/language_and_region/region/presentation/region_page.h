#pragma once

#include "language_and_region/widgets/choice_list.h"
#include "language_and_region/widgets/choice_page.h"

#include <memory>

class Effect;
class RegionPageController;

// The eleven regions with their flags; the selected one's row is marked.
class RegionSelector : public ChoiceList {
    Q_OBJECT
public:
    explicit RegionSelector(RegionPageController &controller, QWidget *parent = nullptr);
    ~RegionSelector() override;

private:
    std::unique_ptr<Effect> _effect;
};

// The region page: back arrow, title and the regions.
class RegionPage : public ChoicePage {
    Q_OBJECT
public:
    explicit RegionPage(RegionPageController &controller, QWidget *parent = nullptr);
};
