/*
 * Ties the four fixture screen classes to their layout names and lists four more layouts without a
 * class.
 */
#include "framework/fixture_screens.h"

namespace pilgrim::fixtures {

PILGRIM_SCREEN(CeshiMain, "ceshi_main");
PILGRIM_SCREEN(CeshiPopup, "ceshi_popup");
PILGRIM_SCREEN(CeshiFull, "ceshi_full");
PILGRIM_SCREEN(CeshiBench, "ceshi_bench");
PILGRIM_FORM("ceshi_row");
PILGRIM_FORM("ceshi_page");
PILGRIM_FORM("ceshi_child");
PILGRIM_FORM("ceshi_settor");

}  // namespace pilgrim::fixtures
