#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the registry table asks of the inner page and the session: the id of the open growing
// area (the stored column widths and the reload after a deletion are per area), the area's
// sections, whose names the culture cells show, the selected company, whose staff the staff
// picker lists, the short data of users named by id, and whether the registry tab is the one
// in view. The composition root installs them; without them no area is open and it has no
// sections, no company is selected, no user is known and the tab is not in view.
struct RegistryTableHooks {
    struct Section {
        QString id;
        QString name;
    };
    std::function<QString()> currentGrowingAreaId;
    std::function<QList<Section>()> sections;
    std::function<std::optional<CompanyShortBase>()> selectedCompany;
    // From the shared user cache when it holds the id, else one look-up.
    std::function<QCoro::Task<std::optional<AdditionalUserDataShort>>(QString)> fetchUser;
    std::function<bool()> isRegistryTabShown;

    static RegistryTableHooks &installed();
    static QString growingAreaId();
    static QList<Section> areaSections();
    static std::optional<CompanyShortBase> company();
    static QCoro::Task<std::optional<AdditionalUserDataShort>> user(QString id);
    static bool registryTabShown();
};
