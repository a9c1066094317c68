/*
 * Hands every caller the same hooks object, created on first use and open to change through the
 * reference.
 */
#include "crop/crop_hooks.h"

CropHooks &CropHooks::installed()
{
    static CropHooks hooks;
    return hooks;
}
