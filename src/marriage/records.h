// The marriage feature's records, as its pushes fill them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pilgrim::marriage {

// `marry_data`: the player's own marriage. The spouse fields change only with a hall push that
// says there is a spouse; otherwise they keep their last values and are not shown.
struct MarryData {
  std::int64_t haspeiou = 0;  // 1: married
  std::string peiou;          // the spouse's name
  std::string jnr;            // the wedding anniversary, as received
  std::int64_t qinmidu = 0;   // the couple's intimacy
  bool married() const { return haspeiou == 1; }
};

// A row of `marry_marrylist`: a wedding or a marriage contest.
struct MarryRow {
  std::int64_t id = 0;
  std::int64_t iszhaoqin = 0;  // 1: a marriage contest
  std::int64_t renqi = 0;      // popularity
  std::string name;            // the host's name
  std::int64_t state = 1;      // 1-4
  std::int64_t cdtime = 0;     // seconds, as last received
  std::int64_t school = 0;     // the host's school: the gender icon of a contest
  // The wall-clock second the row's countdown counts from, set at its first tick and cleared
  // whenever the row's data arrives. Kept in wall-clock time, so that a hall redraw restarting
  // its tick never makes the countdown jump up.
  std::optional<std::int64_t> tickBase;
  bool contest() const { return iszhaoqin == 1; }
};

// A proposal candidate of `marry_friendlist`.
struct Candidate {
  std::int64_t id = 0;
  std::string name;
  std::int64_t school = 0;  // stored, not shown
  std::string actorname;    // the figure the row shows
};

// A spouse of the couple push (`jh_08_xldata`, `jh_08_xndata`).
struct SpouseRecord {
  std::int64_t id = 0;
  std::string name;
  std::string pnpath;  // the avatar picture's name
  std::int64_t vip = 0;
  std::int64_t jingjie = 1;  // realm + 1
  int namecolor = 0xFFFFFF;
};

}  // namespace pilgrim::marriage
