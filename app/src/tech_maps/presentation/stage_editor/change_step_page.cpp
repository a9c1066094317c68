#include "tech_maps/presentation/stage_editor/change_step_page.h"
