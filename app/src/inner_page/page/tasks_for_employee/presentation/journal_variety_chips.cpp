/*
 * Keeps a strip of section filter chips in step with the journal's filter and the inner page's
 * sections. read() touches the values the strip depends on; build() then re-marks the standing
 * chips, makes a fresh strip or shows the skeleton. The remembered section list and padding decide
 * between the first two.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_variety_chips.h"

#include "common/widgets/layout_clear.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include <QVBoxLayout>

JournalVarietyChips::JournalVarietyChips(JournalPageController &journal, InnerGrowingAreaPageController &inner,
                                         bool placeholderWhileLoading, QWidget *parent)
    : JournalPart(parent, Rebuild::inPlace)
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
    // Loading is read only where the placeholder is wanted, so other strips do not depend on it.
    if (_placeholderWhileLoading)
        (void)_journal->isTasksLoading.value();
    (void)_journal->filterRevision.value();
    (void)_inner->sections.value();
}

void JournalVarietyChips::build(QVBoxLayout *layout)
{
    if (!_journal || !_inner)
        return;
    const bool placeholder = _placeholderWhileLoading && _journal->isTasksLoading.value();
    const QList<SectionModel> sections = _inner->sections.value();
    // The same list of sections at the same padding: the chips stand, only their marks follow
    // the filter.
    const double padding = journalInnerPadding(this);
    // isSharedWith compares the lists' buffers, not their elements: an equal list built separately
    // still makes new chips.
    if (!placeholder && _chips && sections.isSharedWith(_chipSections) && padding == _chipsPadding) {
        markVarietyFilterChips(_chips, _journal->taskFilter, sections);
        return;
    }
    KitLayout::clear(layout);
    // A QPointer empties itself only once its widget is destroyed, so it is reset by hand.
    _chips = nullptr;
    _chipSections.clear();
    if (placeholder) {
        layout->addWidget(buildJournalSkeletonFilters(this));
        return;
    }
    QPointer<JournalPageController> owner = _journal;
    _chips = buildVarietyFilterChips(_journal->taskFilter, sections, [owner](const SectionModel &section) {
        if (owner)
            owner->toggleVariety(section);
    }, this);
    _chipSections = sections;
    _chipsPadding = padding;
    layout->addWidget(_chips);
}
