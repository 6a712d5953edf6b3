#include "sim/journal.h"

namespace pilgrim::sim {

const JournalEntry& Journal::add(JournalEntry e) {
  e.seq = entries_.size();
  entries_.push_back(std::move(e));
  if (listener_) listener_(entries_.back());
  return entries_.back();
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

void Journal::log(std::string line) {
  JournalEntry e;
  e.kind = JournalEntry::Kind::Log;
  e.what = std::move(line);
  add(std::move(e));
}

std::vector<const JournalEntry*> Journal::since(std::size_t from) const {
  std::vector<const JournalEntry*> out;
  for (std::size_t i = from; i < entries_.size(); ++i) out.push_back(&entries_[i]);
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
