// A small harness over the headless host: a fresh host and layer per test, and the moves a test
// makes (push, complete, tap, tick) with what it reads back (sent requests, log, screens).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "pilgrim-sim/inspect.h"
#include "pilgrim-sim/scenario.h"
#include "sim/sim_host.h"

namespace pilgrim::testing {

// The arguments of a host entry or a call by name, as the host hands them over: each converted to a
// Value in one place so the tests read as the host's calls do.
template <class... A>
List values(A&&... a) {
  return List{Value(std::forward<A>(a))...};
}

class Harness {
 public:
  explicit Harness(bool boot = true) : client(host, fixtures::testModules()) {
    if (boot) client.boot();
    mark();
  }
  // Every name the layer called without a definition is one a table referred when its module
  // installed, so that `pilgrim-sim --unresolved` lists it.
  ~Harness() {
    for (const auto& name : client.ops().unreferredCalls()) {
      ADD_FAILURE() << "called " << name << ", which nothing defines and no table refers";
    }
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
  // The shown form of a screen: its registered instance, else the newest live form of the layout.
  sim::NodePtr screen(const std::string& name) {
    return scenario::inspect::screenRoot(host, client, name);
  }
  // A widget of a shown screen by the handler bound to it, its layout name or "#tag"
  // ("LIST[ROW]/..." and "CHILD/..." reach into rows and child forms); null when not found.
  sim::NodePtr widget(const std::string& screenName, const std::string& target) {
    auto root = screen(screenName);
    return root ? scenario::inspect::findTarget(root, target).node : nullptr;
  }
  // Taps a widget found as `widget` finds it, with the event its handler is bound to; false when
  // there is no such widget.
  bool tap(const std::string& screenName, const std::string& target) {
    return scenario::inspect::touchTarget(host, client, screenName, target);
  }
  // The texts a shown screen's visible widgets show (rows and child forms too).
  std::vector<std::string> shows(const std::string& screenName) {
    auto root = screen(screenName);
    return root ? scenario::inspect::visibleTexts(*root) : std::vector<std::string>{};
  }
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
  // Everything the layer did since the last mark(), a transcript line each (requests, host calls,
  // sounds, music, screens, floating messages, log lines), without its developer lines (timing
  // marks, render batches, the completion trace). A test that something does nothing expects it
  // empty, and a failure shows what happened instead.
  std::vector<std::string> happened() const {
    std::vector<std::string> out;
    for (auto* e : since()) {
      if (e->kind == sim::JournalEntry::Kind::Log && scenario::isDetailLine(e->what)) continue;
      out.push_back(sim::Journal::describe(*e));
    }
    return out;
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
