// The soak: a long run of pushes or screen openings in the headless host, played as the scenario
// runner plays its steps (each push or opening a step of its own, every journal entry turned
// into its transcript line), with the process's peak memory, the host's widgets and its forms
// that still exist at checkpoints. A bounded journal and screens that leave nothing behind hold
// it flat.
//
//   pilgrim-soak pushes [N]   N pushes of 200 reward records into a list of 200 rows (100,000)
//   pilgrim-soak opens [N]    N openings of a screen of 200 bound buttons with a 50-row list (10,000)
//   pilgrim-soak role [N]     N openings of the role screen: attributes and bag, bag, godhood (10,000)
//   pilgrim-soak forge [N]    N openings of the forge: strengthen, star-up, gem tab (10,000)
//   pilgrim-soak rows [N]     the memory a row of a long list takes: the bench screen's list
//                             filled with 10, 100, 1,000 ... up to N rows (10,000)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/data_source_settor.h"
#include "framework/openers.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "pilgrim-sim/inspect.h"
#include "sim/node.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

// The process's peak resident memory, in kB.
long peakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Soak {
  sim::Host host;
  Client client{host, fixtures::testModules()};
  std::size_t transcriptBytes = 0;

  Soak() {
    // As the runner does: every entry becomes a transcript line (here only measured).
    host.journal().setListener(
        [this](const sim::JournalEntry& e) { transcriptBytes += sim::Journal::describe(e).size(); });
    client.boot();
  }
  // A new step: nothing before it is asked about again.
  void step() {
#ifndef PILGRIM_SOAK_UNBOUNDED_JOURNAL
    host.journal().letGo(host.journal().size());
#endif
  }
  std::size_t journalSlots() const {
#ifndef PILGRIM_SOAK_UNBOUNDED_JOURNAL
    return host.journal().capacity();
#else
    return host.journal().size();
#endif
  }
  void report(const char* what, long n) {
    int forms = 0;
    for (const auto& [layout, count] : host.layouts().existingForms()) forms += count;
    std::printf("%-7s %8ld  peak %7ld kB  journal %7zu entries held  widgets %8lld  forms %6d\n",
                what, n, peakKb(), journalSlots(), static_cast<long long>(sim::Node::liveCount()),
                forms);
    std::fflush(stdout);
  }
  int fail(const char* what) {
    std::fprintf(stderr, "pilgrim-soak: %s\n", what);
    return 1;
  }
};

// The heap in use, in bytes: what the allocator has handed out and not had back.
std::size_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

bool checkpoint(long n) {
  return n == 1 || n == 100 || n == 1000 || n == 10000 || n == 100000 || n == 1000000;
}

int pushes(long count) {
  Soak s;
  auto list = s.client.get<Screens>().openForm("ceshi_bench").proxy->form->getNodeByTag(3);
  struct Row {
    host::WidgetPtr name, icon;
  };
  std::vector<Row> rows;
  std::vector<std::pair<std::string, std::string>> records;
  PushReader r(s.host.network());
  s.client.ops().define("activeGuideScriptByServer", [&](const List&) -> Value {
    records.clear();
    std::int64_t n = PushReader::count(r.h());
    for (std::int64_t k = 0; k < n && !r.exhausted(); ++k) {
      r.h();
      std::string name = r.s();
      r.b();
      r.i();
      std::string description = r.s();
      if (r.exhausted()) break;
      records.emplace_back(std::move(name), std::move(description));
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
      if (k == rows.size()) {
        auto form = s.host.factory().CreateLightUI("xml/ceshi_row.xml");
        rows.push_back({form->getNodeByTag(2), form->getNodeByTag(3)});
        list->addNode(form);
      }
      rows[k].name->setString(records[k].first);
    }
    return {};
  });
  sim::PushWriter w;
  w.h(modcode::UI_ACTIVEGUIDE).h(200);
  for (int k = 0; k < 200; ++k) {
    w.h(100 + k).s("金箍棒" + std::to_string(k)).b(k % 6).i(k * 3).s("可大可小，随心变化的如意兵器");
  }
  const auto bytes = w.bytes();
  for (long n = 1; n <= count; ++n) {
    s.step();
    s.host.net().deliverPush(bytes);
    if (checkpoint(n)) s.report("pushes", n);
  }
  return rows.size() == 200 ? 0 : 1;
}

int opens(long count) {
  Soak s;
  auto& screens = s.client.get<Screens>();
  auto& settor = s.client.get<DataSourceSettor>();
  auto protocol = std::make_shared<Table>();
  protocol->fields["desc"] = columnsValue({{"label", TagDescriptor{2, "Label"}},
                                           {"widget_button", TagDescriptor{3, "Button"}}});
  List records;
  for (int i = 0; i < 50; ++i) {
    records.push_back(Value(List{Value("第" + std::to_string(i + 1) + "行"), pictureValue("ui", i)}));
  }
  protocol->fields["data"] = Value(std::move(records));
  const Value rows(protocol);
  for (long n = 1; n <= count; ++n) {
    s.step();
    auto opened = screens.openForm("ceshi_bench");
    settor.set_data_source(*opened.proxy->form, 3, "list_scroll", rows);
    screens.close(opened.proxy);
    s.host.tick(1);
    if (checkpoint(n)) s.report("opens", n);
  }
  return 0;
}

// The bench screen's list filled through the list settor with n rows (a label and a picture
// each), as a feature fills a long list; what the rows add to the heap and to the widgets, a row.
int rows(long most) {
  Soak s;
  auto& screens = s.client.get<Screens>();
  auto& settor = s.client.get<DataSourceSettor>();
  screens.close(screens.openForm("ceshi_bench").proxy);  // the layouts are read once, not counted
  for (long n = 10; n <= most; n *= 10) {
    s.step();
    auto protocol = std::make_shared<Table>();
    protocol->fields["desc"] = columnsValue({{"label", TagDescriptor{2, "Label"}},
                                             {"widget_button", TagDescriptor{3, "Button"}}});
    List records;
    for (long i = 0; i < n; ++i) {
      records.push_back(Value(List{Value("第" + std::to_string(i + 1) + "行"), pictureValue("ui", static_cast<int>(i % 100))}));
    }
    protocol->fields["data"] = Value(std::move(records));
    const Value data(protocol);
    auto opened = screens.openForm("ceshi_bench");
    const std::size_t heapBefore = heapInUse();
    const long long widgetsBefore = sim::Node::liveCount();
    settor.set_data_source(*opened.proxy->form, 3, "list_scroll", data);
    const double heap = static_cast<double>(heapInUse()) - static_cast<double>(heapBefore);
    const double widgets = static_cast<double>(sim::Node::liveCount() - widgetsBefore);
    std::printf("rows    %8ld  %8.2f kB a row  %5.1f widgets a row  heap %9.1f kB  peak %7ld kB\n",
                n, heap / 1024.0 / static_cast<double>(n), widgets / static_cast<double>(n),
                heap / 1024.0, peakKb());
    std::fflush(stdout);
    screens.close(opened.proxy);
    s.host.tick(1);
  }
  return 0;
}

// ---------------------------------------------------------------- the role screen and the forge

// A widget of an open screen by the handler bound to it, its layout name or "#tag", touched with
// the event its handler is bound to (as the scenario runner's `tap`); false when it is not there.
bool tap(Soak& s, const std::string& screen, const std::string& target) {
  return scenario::inspect::touchTarget(s.host, s.client, screen, target);
}

void push(Soak& s, std::uint16_t code, const sim::PushWriter& body) {
  sim::PushWriter all;
  all.h(code);
  auto bytes = all.bytes();
  bytes.insert(bytes.end(), body.bytes().begin(), body.bytes().end());
  s.host.net().deliverPush(bytes);
}

// The sword the hero wears in slot 0: one attack line, an inlaid gem, an empty and a locked
// socket.
void sword(sim::PushWriter& w) {
  w.h(12).s("金箍棒").b(3).i(500).h(20);
  w.b(2).h(5).i(300).b(1).w("如意金箍棒").b(110).b(1).b(0).i(120).b(10);
  w.b(-1).h(40).b(2).b(0).i(5).b(-2).b(-3);
}

// What both screens read: the hero's sword, partner 501 in the lineup with godhood values, a
// bag of two goods.
void members(Soak& s) {
  auto& game = s.host.gameCore();
  game.hero.props[34] = 4659;
  const std::int64_t partner = 501;
  for (auto [prop, value] : {std::pair{22, 1}, {11, 500}, {1, 4}, {14, 100}, {13, 50}, {23, 3}, {21, 9}}) {
    game.partners[{partner, prop}] = value;
  }
  game.partnerOrder.push_back(partner);
  push(s, modcode::EQUIPMOD, sim::PushWriter().b(0).i(partner).b(0));
  sim::PushWriter worn;
  worn.b(1).b(1).b(0).b(0);
  sword(worn);
  push(s, modcode::EQUIPMOD, worn);
  sim::PushWriter bag;
  bag.b(2);
  bag.b(3).b(2).h(60).s("蟠桃").b(1).i(20).h(1).h(5).b(1).b(1).w("吃了长生不老");
  bag.b(9).b(2).h(61).s("人参果").b(1).i(30).h(1).h(1).b(1).b(1).w("闻一闻活三百六十岁");
  push(s, modcode::PACKMOD, bag);
}

// Openings of the role screen, in turn on its attributes page (then its bag tab), its bag page
// and its godhood panel, each closed by its close button.
int roleScreen(long count) {
  Soak s;
  members(s);
  for (long n = 1; n <= count; ++n) {
    s.step();
    const int page = static_cast<int>(n % 3);
    s.client.get<Openers>().open(openers::Role_main, page);
    if (!s.client.get<ScreenRegistry>().find("juese")) return s.fail("the role screen did not open");
    if (page == 0) tap(s, "juese", "KXWidget6");
    if (page == 2) {
      push(s, modcode::UI_TYPE_VIEW_MERGODHOOD,
           sim::PushWriter().b(1).s("等级达到40").b(-1).i(20).h(560).b(1));
      s.host.net().complete(messagecode::C_UI_VIEW_MERGODHOOD, 0, 0);
      tap(s, "juese", "Role_Shenge_Close");
    }
    tap(s, "juese", "Role_Close");
    s.host.tick(1);
    if (s.client.get<ScreenRegistry>().find("juese")) return s.fail("the role screen did not close");
    if (checkpoint(n)) s.report("role", n);
  }
  return 0;
}

// Openings of the forge, in turn on its strengthen, star-up and gem tabs (each with the preview
// the server sends for it), each closed by its close button.
int forge(long count) {
  Soak s;
  members(s);
  for (long n = 1; n <= count; ++n) {
    s.step();
    const int tab = static_cast<int>(n % 3);
    s.client.get<Openers>().open(openers::Strength_Open, tab, std::nullopt, std::nullopt);
    sim::PushWriter preview;
    std::uint16_t module = modcode::UI_TYPE_ENCHANT;
    if (tab == 0) {
      preview.b(1).b(0).b(0).i(900).i(1).h(6).i(15).i(8);
    } else if (tab == 1) {
      module = modcode::UI_TYPE_REVIEW_STARLVLUP;
      preview.b(1).b(0).h(31).h(32).b(0).b(5).b(3).b(7).b(4).h(5).h(5);
    } else {
      module = modcode::UI_TYPE_ADD_STONES;
      preview.b(1).b(7).b(0).b(41).s("红宝石").b(2).i(3).s("攻击加成");
    }
    push(s, module, preview);
    s.host.net().complete(messagecode::C_UI_VIEW_EQUIPS, 0, 0);
    if (!s.client.get<ScreenRegistry>().find("zhuangbeimain")) return s.fail("the forge did not open");
    tap(s, "zhuangbeimain", "close");
    s.host.tick(1);
    if (s.client.get<ScreenRegistry>().find("zhuangbeimain")) return s.fail("the forge did not close");
    if (checkpoint(n)) s.report("forge", n);
  }
  return 0;
}

}  // namespace
}  // namespace pilgrim

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  long n = argc > 2 ? std::atol(argv[2]) : 0;
  if (what == "pushes") return pilgrim::pushes(n > 0 ? n : 100000);
  if (what == "opens") return pilgrim::opens(n > 0 ? n : 10000);
  if (what == "role") return pilgrim::roleScreen(n > 0 ? n : 10000);
  if (what == "forge") return pilgrim::forge(n > 0 ? n : 10000);
  if (what == "rows") return pilgrim::rows(n > 0 ? n : 10000);
  std::cerr << "usage: pilgrim-soak pushes [N] | opens [N] | role [N] | forge [N] | rows [N]\n";
  return 2;
}
