#pragma once

#include "common/models/company_user_model.h"
#include "common/models/section_model.h"

#include <QList>
#include <QObject>

// The journal's filter: the selected sections (members by record identity) and the
// selected executors (members by user id). Listeners hear every change.
class TaskFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<SectionModel> &selectedVarieties() const { return _selectedVarieties; }
    const QList<Me> &selectedExecutors() const { return _selectedExecutors; }

    void clearExecutors();
    void setExecutors(const QList<Me> &executors);
    bool isVarietySelected(const SectionModel &section) const;
    void toggleVariety(const SectionModel &section);

    // These two change the selection without announcing it: their callers re-filter at once.
    // Forgets every filter.
    void clearQuietly();
    // After the section list was replaced: each selected section is swapped for the record of
    // the same id in `sections`, and one that `sections` no longer has is dropped.
    void rebindVarietiesQuietly(const QList<SectionModel> &sections);

signals:
    void selectedVarietiesChanged();
    void selectedExecutorsChanged();

private:
    QList<SectionModel> _selectedVarieties;
    QList<Me> _selectedExecutors;
};
