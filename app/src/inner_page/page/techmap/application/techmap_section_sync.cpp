/*
 * Swaps an updated section into a copy of the inner page's list, and writes list and selection
 * back only when its id was found.
 */
#include "inner_page/page/techmap/application/techmap_section_sync.h"

#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

void replaceSectionOnInnerPage(InnerGrowingAreaPageController &inner, const SectionModel &section)
{
    QList<SectionModel> list = inner.sections.value();
    if (!replaceSectionById(list, section))
        return;
    inner.sections = list;
    const std::optional<SectionModel> selected = inner.selectedSection.value();
    if (selected && selected->id == section.id)
        inner.selectedSection = section;
}
