#include "tech_maps/presentation/day_night/day_night_page.h"
