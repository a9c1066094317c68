#pragma once

#include "platform/navigation/page_on.h"

// The pages of the wizard's routes; each builder finds its controller in the registry.
PageSpec warmhouseNamePageSpec();
PageSpec warmhouseLocationPageSpec();
PageSpec fillingSizePageSpec();
PageSpec typeOfWarmhousePageSpec();
PageSpec subtypeOfWarmhousePageSpec();
PageSpec shelvingPageSpec();
PageSpec waterContainerPageSpec();
PageSpec co2GeneratorPageSpec();
