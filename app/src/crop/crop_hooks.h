#pragma once

#include "common/models/section_model.h"
#include "common/models/techmap_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The short data of a map's company as the map rows show it.
struct CropCompany {
    QString name;
    std::optional<QString> logoUrl;
};

// What the planting flow asks of the application around it: the session, the company cache
// of the map lists, and the screens that show sections. The composition root installs them;
// one that is not installed is skipped, as when its owner is not registered.
struct CropHooks {
    // The id of the company the main menu has selected, "" when none.
    std::function<QString()> selectedCompanyId;

    // The company cache shared by every map list: the entry known now (absent: not known),
    // one look-up (none for a failure or an empty id), the companies of a list in one request.
    std::function<std::optional<CropCompany>(const QString &companyId)> cachedCompany;
    std::function<QCoro::Task<std::optional<CropCompany>>(QString companyId)> fetchCompany;
    std::function<QCoro::Task<>(QList<SimpleTechmapModel> maps)> preloadCompanies;

    // A section was created or saved: the map editor, the inner page (replace or append; a
    // created one becomes the selected section), the techmap tab and the settings follow it.
    std::function<QCoro::Task<>(SectionModel section, bool created)> sectionSaved;
    // Reloads the user's data and growing areas after a crop was planted in the wizard.
    std::function<QCoro::Task<>()> requestForNewWarmhouse;

    static CropHooks &installed();
};
