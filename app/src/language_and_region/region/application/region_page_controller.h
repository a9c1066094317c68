#pragma once

#include "language_and_region/language/data/app_region.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

class QWidget;

// The region page and the wide profile's region field: which region is selected and
// whether its drop-down menu is open. The region lives in memory only: nothing is stored
// and nothing is sent.
class RegionPageController : public Controller {
    Q_OBJECT
public:
    // The route argument that preselects a region by its code.
    static inline const QString regionCodeArgument = QStringLiteral("regionCode");

    QProperty<std::optional<AppRegion>> selectedRegion;
    QProperty<bool> isDropdownOpen{false};

    // Selects the region at once and hands it over without waiting.
    QCoro::Task<> selectRegion(AppRegion region);
    // Hands the selected region to the profile, under the loading box.
    QCoro::Task<> sendRegion();

    // The regions' menu under `anchor` (a field), rows of flag and name, at most
    // `maxHeight` high; the selected region is ticked.
    void buildRegionDropdownDialog(QWidget *anchor, double maxHeight);

protected:
    void onInit() override;

private:
    QCoro::Task<> _loadSelectedRegion();
};
