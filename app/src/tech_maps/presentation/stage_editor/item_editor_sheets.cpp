#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
