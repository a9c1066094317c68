#include "inner_page/page/tasks_for_employee/presentation/journal_variety_chips.h"

#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include <QVBoxLayout>

JournalVarietyChips::JournalVarietyChips(JournalPageController &journal, InnerGrowingAreaPageController &inner,
                                         bool placeholderWhileLoading, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
    , _inner(&inner)
    , _placeholderWhileLoading(placeholderWhileLoading)
{
    setObjectName(QStringLiteral("JournalVarietyChips"));
    start();
}

void JournalVarietyChips::read()
{
    if (!_journal || !_inner)
        return;
    if (_placeholderWhileLoading)
        (void)_journal->isTasksLoading.value();
    (void)_journal->filterRevision.value();
    (void)_inner->sections.value();
}

void JournalVarietyChips::build(QVBoxLayout *layout)
{
    if (!_journal || !_inner)
        return;
    if (_placeholderWhileLoading && _journal->isTasksLoading.value()) {
        layout->addWidget(buildJournalSkeletonFilters(this));
        return;
    }
    QPointer<JournalPageController> owner = _journal;
    layout->addWidget(buildVarietyFilterChips(_journal->taskFilter, _inner->sections.value(), [owner](const SectionModel &section) {
        if (owner)
            owner->toggleVariety(section);
    }, this));
}
