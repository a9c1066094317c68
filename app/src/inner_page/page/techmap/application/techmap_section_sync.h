#pragma once

#include "common/models/section_model.h"

class InnerGrowingAreaPageController;

// A section as the backend now holds it replaces the one of the same id in the inner page's
// list and, when it is the selected one, the selection too, so no view goes on showing the
// stage it left. A section the list does not hold changes nothing.
void replaceSectionOnInnerPage(InnerGrowingAreaPageController &inner, const SectionModel &section);
