/*
 * Stores journal entries in a ring that is addressed by entry number, and turns an entry into a
 * transcript line. Both ways of adding take a slot first, fill it, advance the number and then
 * tell the listener. A slot comes from an entry already let go, from growth, or from dropping the
 * oldest kept entry, in that order.
 */
#include "sim/journal.h"

namespace pilgrim::sim {

namespace {
// Sizes must be powers of two because slots are found with a mask: 5 gives 16, 17 gives 32.
std::size_t roundUp(std::size_t n) {
  std::size_t p = 16;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

void Journal::setLimit(std::size_t entries) { limit_ = roundUp(std::max<std::size_t>(entries, 1)); }

// The slot of entry `next_`: the oldest let-go slot when the ring is full, else a grown ring,
// else (at the limit) the oldest kept entry, dropped and counted.
JournalEntry& Journal::slotForNext() {
  // An empty ring counts as full too (0 == 0), so the first entry allocates.
  if (next_ - first_ == ring_.size()) {
    if (first_ < keepFrom_) {
      ++first_;
    } else if (ring_.size() < limit_) {
      std::vector<JournalEntry> grown(ring_.empty() ? 16 : ring_.size() * 2);
      for (std::size_t seq = first_; seq < next_; ++seq) {
        // Each entry must be placed anew, as its slot depends on the size: entry 20 sits in slot 4
        // of 16 but in slot 20 of 32.
        grown[seq & (grown.size() - 1)] = std::move(ring_[seq & (ring_.size() - 1)]);
      }
      ring_ = std::move(grown);
    } else {
      ++first_;
      ++dropped_;
      droppedUpTo_ = first_;
    }
  }
  return ring_[next_ & (ring_.size() - 1)];
}

const JournalEntry& Journal::add(JournalEntry e) {
  // The slot is chosen from `next_`, so this must come before the increment. The returned
  // reference holds only until the ring grows or the slot is reused.
  JournalEntry& slot = slotForNext();
  e.seq = next_++;
  slot = std::move(e);
  if (listener_) listener_(slot);
  return slot;
}

void Journal::sent(std::uint32_t code, std::string letters, List values) {
  JournalEntry e;
  e.kind = JournalEntry::Kind::Sent;
  e.code = code;
  e.letters = std::move(letters);
  e.values = std::move(values);
  add(std::move(e));
}

void Journal::host(std::string what, List values, std::set<std::size_t> secret) {
  JournalEntry e;
  e.kind = JournalEntry::Kind::Host;
  e.what = std::move(what);
  e.values = std::move(values);
  e.secret = std::move(secret);
  add(std::move(e));
}

// A log line reuses its slot's text (no allocation once the slot has held a line as long).
void Journal::log(const std::string& line) {
  JournalEntry& slot = slotForNext();
  slot.kind = JournalEntry::Kind::Log;
  slot.what.assign(line);
  // The slot may still hold an older request or host call, so every other field has to be reset.
  slot.code = 0;
  slot.letters.clear();
  slot.values.clear();
  slot.secret.clear();
  slot.seq = next_++;
  if (listener_) listener_(slot);
}

std::vector<const JournalEntry*> Journal::since(std::size_t from) const {
  std::vector<const JournalEntry*> out;
  for (const auto& e : range(from)) out.push_back(&e);
  return out;
}

std::string Journal::describe(const JournalEntry& e) {
  auto values = [&e](bool withLetters) {
    std::string out;
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      out += ' ';
      if (withLetters && i < e.letters.size()) {
        out += e.letters[i];
        out += ':';
      }
      // Secrets go by position: with `secret` holding 1, the second value prints as ***.
      out += e.secret.contains(i) ? std::string("***") : e.values[i].to_debug();
    }
    return out;
  };
  switch (e.kind) {
    case JournalEntry::Kind::Sent: return "sent " + e.what + values(true);
    case JournalEntry::Kind::Host: return "host " + e.what + values(false);
    case JournalEntry::Kind::Sound: return "sound " + e.what;
    case JournalEntry::Kind::Music: return "music " + e.what;
    case JournalEntry::Kind::Log: return "log " + e.what;
    case JournalEntry::Kind::Screen: return e.what;
    case JournalEntry::Kind::Float: return "float " + Value(e.what).to_debug();
  }
  return e.what;
}

}  // namespace pilgrim::sim
