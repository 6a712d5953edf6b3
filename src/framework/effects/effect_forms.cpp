// Layouts the effects create themselves (never opened as screens), and the fixture popups of the
// effects' tests.
#include "framework/screen_binding.h"

namespace pilgrim {

PILGRIM_FORM("kong");
PILGRIM_FORM("zhandouli");
PILGRIM_FORM("lingquxiaoguo");
PILGRIM_FORM("ceshi_fall");
PILGRIM_FORM("ceshi_fade");
PILGRIM_FORM("ceshi_rise");
PILGRIM_FORM("ceshi_power");
PILGRIM_FORM("ceshi_rowsel");
PILGRIM_FORM("ceshi_cell");

}  // namespace pilgrim
