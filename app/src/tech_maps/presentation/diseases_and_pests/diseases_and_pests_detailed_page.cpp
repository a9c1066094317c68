#include "tech_maps/presentation/diseases_and_pests/diseases_and_pests_detailed_page.h"
