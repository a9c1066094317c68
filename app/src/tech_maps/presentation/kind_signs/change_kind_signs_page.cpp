#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"
