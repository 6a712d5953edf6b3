// Everything the layer asks of the headless host, in order: requests, host calls, sounds, music,
// log lines. Tests and the scenario runner read it; a listener sees each entry as it happens.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/value.h"

namespace pilgrim::sim {

struct JournalEntry {
  enum class Kind {
    Sent,    // a request: `code`, `values` with `letters`
    Host,    // a host call: `what` = "Object.method", `values`
    Sound,   // an effect: `what` = the sound name
    Music,   // music: `what` = the sound name
    Log,     // a log line: `what`
    Screen,  // a screen opened or closed: `what` = "open NAME" / "close NAME"
    Float,   // a floating message: `what` = its text
  };
  Kind kind = Kind::Log;
  std::string what;
  std::uint32_t code = 0;
  std::string letters;  // format letters of a request's values
  List values;
  // positions of `values` that are secrets (passwords): shown as *** in transcripts
  std::set<std::size_t> secret;
  std::size_t seq = 0;
};

class Journal {
 public:
  using Listener = std::function<void(const JournalEntry&)>;

  const JournalEntry& add(JournalEntry e);
  void sent(std::uint32_t code, std::string letters, List values);
  void host(std::string what, List values = {}, std::set<std::size_t> secret = {});
  void log(std::string line);

  const std::vector<JournalEntry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  // Entries from position `from` on.
  std::vector<const JournalEntry*> since(std::size_t from) const;
  void setListener(Listener l) { listener_ = std::move(l); }
  void clear() { entries_.clear(); }

  // A transcript line for an entry (secrets masked).
  static std::string describe(const JournalEntry& e);

 private:
  std::vector<JournalEntry> entries_;
  Listener listener_;
};

}  // namespace pilgrim::sim
