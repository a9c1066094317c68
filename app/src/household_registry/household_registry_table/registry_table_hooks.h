#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the registry table asks of the inner page: the id of the open growing area (the
// stored column widths and the reload after a deletion are per area) and the area's
// sections, whose names the culture cells show. The composition root installs them;
// without them no area is open and it has no sections.
struct RegistryTableHooks {
    struct Section {
        QString id;
        QString name;
    };
    std::function<QString()> currentGrowingAreaId;
    std::function<QList<Section>()> sections;

    static RegistryTableHooks &installed();
    static QString growingAreaId();
    static QList<Section> areaSections();
};
