// What each screen and main-face icon is for, in one line, for `--screens` and `--icons`: a
// writer finds the screen or icon to name from what it does.
#pragma once

#include <string_view>

namespace pilgrim::scenario::purposes {

// The purpose line of a screen layout; empty for a layout no feature binds.
std::string_view screenPurpose(std::string_view screen);

// A main-face icon's name ("skills"), and what its built opener opens ("the task list
// renwu_02"); empty when the table has none.
std::string_view iconName(int id);
std::string_view iconOpens(int id);

}  // namespace pilgrim::scenario::purposes
