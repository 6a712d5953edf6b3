// The install function of the multi-day goal event: its records, readers, requests, opener and
// screens.
//
// What the feature keeps and does: the multi-day goal event (`FsHandle`, `fsHandle`
// in the tables): the header (the final reward's state, the description, the time left, the days
// and their titles), each day's goal groups as its detail gave them, the final reward, the day and
// group marks and every goal's claim state, all emptied by each opening (`fangsong_01_Open`, the
// opener of icon 56, whose completion alone opens the event) and by its account-reset step; each
// push is read whole first, and a day the header did not announce (or a group a loaded day lacks)
// is dropped with a log line; the first mark push of an opening, a day's first group marks and its
// first claim states are only stored, later changes notify `GoalsChange`; the four requests, the
// claims sent whatever the state (the server judges). Its screens follow it: the event `fs_01`
// (`EventScreen`, day rows `fs_02`, the selected day highlighted and centred, a day not loaded
// asked for at its first selection; four group tabs; goal rows `fs_03` with four reward slots and
// their tips, a claimed goal without its progress; the claim's completion redraws and flies the
// rewards; the countdown `fsCD`) and the final reward popup `fs_04` (`FinalRewardPopup`: its claim
// closes it when the last reward has flown, at once when it holds none).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The multi-day goal event: empties its records and asks the server, whose completion opens it.
inline constexpr OpenerName<> fangsong_01_Open{"fangsong_01_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::goals {

void installGoals(Client& client);  // module fsHandle

}  // namespace pilgrim::goals
