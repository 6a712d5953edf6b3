// A small harness over the headless host: a fresh host and layer per test, and the moves a test
// makes (push, complete, tap, tick) with what it reads back (sent requests, log, screens).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/client.h"
#include "sim/sim_host.h"

namespace pilgrim::testing {

class Harness {
 public:
  explicit Harness(bool boot = true) : client(host) {
    if (boot) client.boot();
    mark();
  }

  sim::Host host;
  Client client;

  // ----- moves
  // The server pushes module `code` with the body `w` (PushWriter().b(1).s("x")...).
  void push(std::uint16_t code, const sim::PushWriter& body = {}) {
    sim::PushWriter all;
    all.h(code);
    auto bytes = all.bytes();
    bytes.insert(bytes.end(), body.bytes().begin(), body.bytes().end());
    host.net().deliverPush(std::move(bytes));
  }
  void complete(std::uint32_t code, int status = 0, std::int64_t reply = 0) {
    host.net().complete(code, status, reply);
  }
  void tick(int n = 1) { host.tick(n); }
  void wait(double s) { host.wait(s); }
  Value entry(const std::string& name, const List& args = {}) {
    return host.entries().call(name, args);
  }
  // A touch event on a node, as the host delivers it.
  void tap(sim::Node& node, int event = 3) {
    host::WidgetEvent ev;
    node.fire(host::EventKind::Touch, event, ev);
  }
  // The node of a form with the given tag (tag 1: the form).
  static sim::NodePtr byTag(const host::WidgetPtr& form, int tag) {
    return std::static_pointer_cast<sim::Node>(form ? form->getNodeByTag(tag) : nullptr);
  }

  // ----- what happened since the last mark()
  void mark() { from_ = host.journal().size(); }
  std::vector<const sim::JournalEntry*> since() const { return host.journal().since(from_); }
  std::vector<const sim::JournalEntry*> sent(std::uint32_t code) const {
    std::vector<const sim::JournalEntry*> out;
    for (auto* e : since()) {
      if (e->kind == sim::JournalEntry::Kind::Sent && e->code == code) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> logs() const {
    std::vector<std::string> out;
    for (auto* e : since()) {
      if (e->kind == sim::JournalEntry::Kind::Log) out.push_back(e->what);
    }
    return out;
  }
  bool logged(const std::string& text) const {
    auto l = logs();
    return std::any_of(l.begin(), l.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  std::vector<const sim::JournalEntry*> hostCalls(const std::string& what) const {
    std::vector<const sim::JournalEntry*> out;
    for (auto* e : since()) {
      if (e->kind == sim::JournalEntry::Kind::Host && e->what == what) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (auto* e : since()) {
      if (e->kind == sim::JournalEntry::Kind::Sound || e->kind == sim::JournalEntry::Kind::Music)
        out.push_back(e->what);
    }
    return out;
  }

 private:
  std::size_t from_ = 0;
};

}  // namespace pilgrim::testing
