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

signals:
    void selectedVarietiesChanged();
    void selectedExecutorsChanged();

private:
    QList<SectionModel> _selectedVarieties;
    QList<Me> _selectedExecutors;
};
