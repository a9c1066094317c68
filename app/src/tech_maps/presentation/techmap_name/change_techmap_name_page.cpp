#include "tech_maps/presentation/techmap_name/change_techmap_name_page.h"
