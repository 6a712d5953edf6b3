// Everything the layer asks of the headless host, in order: requests, host calls, sounds, music,
// log lines. Tests and the scenario runner read it; a listener sees each entry as it happens.
#pragma once

#include <algorithm>
#include <cstddef>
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

// The journal keeps what can still be asked about, and lets the rest go. Entries are numbered
// from 0 for the whole run (`seq`, and `size()` is the number of the next one); `letGo(seq)`
// says that nothing before `seq` will be asked about again (the scenario runner says it at each
// step), and the slots of such entries are reused, so a long run holds its memory. Entries that
// are still kept are never dropped until `limit()` of them are held; past it the oldest go and
// are counted (`dropped()`), and `lost(from)` tells a reader that asks from before them.
class Journal {
 public:
  using Listener = std::function<void(const JournalEntry&)>;
  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 16;

  const JournalEntry& add(JournalEntry e);
  void sent(std::uint32_t code, std::string letters, List values);
  void host(std::string what, List values = {}, std::set<std::size_t> secret = {});
  void log(const std::string& line);

  // The entries still kept, oldest first.
  class Range {
   public:
    class iterator {
     public:
      using value_type = JournalEntry;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      iterator(const Journal* j, std::size_t seq) : j_(j), seq_(seq) {}
      const JournalEntry& operator*() const { return j_->at(seq_); }
      const JournalEntry* operator->() const { return &j_->at(seq_); }
      iterator& operator++() {
        ++seq_;
        return *this;
      }
      iterator operator++(int) {
        auto old = *this;
        ++seq_;
        return old;
      }
      bool operator==(const iterator& o) const { return seq_ == o.seq_; }

     private:
      const Journal* j_ = nullptr;
      std::size_t seq_ = 0;
    };
    Range(const Journal* j, std::size_t from, std::size_t to) : j_(j), from_(from), to_(to) {}
    iterator begin() const { return {j_, from_}; }
    iterator end() const { return {j_, to_}; }
    bool empty() const { return from_ == to_; }
    std::size_t size() const { return to_ - from_; }
    const JournalEntry& back() const { return j_->at(to_ - 1); }

   private:
    const Journal* j_;
    std::size_t from_, to_;
  };
  Range entries() const { return {this, oldest(), next_}; }
  // The number of the next entry: every entry ever added, kept or not.
  std::size_t size() const { return next_; }
  // The entry numbered `seq` (it must still be kept).
  const JournalEntry& at(std::size_t seq) const { return ring_[seq & (ring_.size() - 1)]; }
  // Kept entries from number `from` on.
  std::vector<const JournalEntry*> since(std::size_t from) const;
  Range range(std::size_t from) const { return {this, std::max(from, oldest()), next_}; }
  void setListener(Listener l) { listener_ = std::move(l); }
  // Lets every entry go.
  void clear() { first_ = keepFrom_ = next_; }

  // Nothing before entry `seq` will be asked about again.
  void letGo(std::size_t seq) { keepFrom_ = std::max(keepFrom_, std::min(seq, next_)); }
  std::size_t limit() const { return limit_; }
  void setLimit(std::size_t entries);
  // Entries dropped while they were still kept, and whether a reader from `from` missed some.
  std::size_t dropped() const { return dropped_; }
  bool lost(std::size_t from) const { return from < droppedUpTo_; }
  // Whether detail lines (the scheduler's trace, the data settors' steps) are kept; off unless
  // a test asks for them.
  bool keepsDetail() const { return keepDetail_; }
  void keepDetail(bool on) { keepDetail_ = on; }
  // The slots the journal holds now (what its memory grows with).
  std::size_t capacity() const { return ring_.size(); }

  // A transcript line for an entry (secrets masked).
  static std::string describe(const JournalEntry& e);

 private:
  JournalEntry& slotForNext();
  std::size_t oldest() const { return std::max(first_, keepFrom_); }

  std::vector<JournalEntry> ring_;  // a power of two in size; entry `seq` is at seq % size
  std::size_t first_ = 0;           // the oldest entry kept
  std::size_t next_ = 0;
  std::size_t keepFrom_ = 0;
  std::size_t limit_ = kDefaultLimit;
  std::size_t dropped_ = 0;
  std::size_t droppedUpTo_ = 0;  // entries before this one were dropped while kept
  bool keepDetail_ = false;
  Listener listener_;
};

}  // namespace pilgrim::sim
