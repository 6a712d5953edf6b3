// The layer's module table: every module of the layer with its install function, in the layer's
// load order.
#pragma once

#include "core/client.h"

namespace pilgrim {

ModuleTable layerModules();

}  // namespace pilgrim
