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
//   pilgrim-soak friends [N]  N openings of the friends screen, ten friends a list (10,000)
//   pilgrim-soak mail [N]     N openings of the mailbox, ten player mails (10,000)
//   pilgrim-soak nearby [N]   N openings of the nearby players, ten players (10,000)
//   pilgrim-soak members [N]  N openings of the guild's members page, ten members (10,000)
//   pilgrim-soak guilds [N]   N openings of the guild list, a page of ten guilds (10,000)
//
// The runs of the screens with head pictures draw ten a screen, none of them on disk yet, so
// each waits for its download; their lines add the heap in use and the pictures still waiting,
// and after the last opening the time of the first chat pull (the host's "popChatMsg", which
// gives every waiting picture another try).
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/data_source_settor.h"
#include "framework/effects/picture_service.h"
#include "framework/openers.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "pilgrim-sim/inspect.h"
#include "sim/node.h"
#include "sim/sim_host.h"
#include "guild/install.h"
#include "mail/install.h"
#include "playerinfo/install.h"
#include "role/install.h"
#include "strengthen/install.h"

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
    std::printf("%-7s %8ld  peak %7ld kB  journal %7zu entries held  widgets %8lld  forms %6d",
                what, n, peakKb(), journalSlots(), static_cast<long long>(sim::Node::liveCount()),
                forms);
    if (pictures) {
      std::printf("  heap %8zu kB  pictures waiting %7zu", mallinfo2().uordblks / 1024,
                  client.get<UpLoadManager>().pendingTotal());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  bool pictures = false;  // the run draws head pictures: report the heap and what waits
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

// ---------------------------------------------------------------- screens with head pictures

// One opening of a screen that lists players with their head pictures, as the game plays it:
// the opener, the server's list and the completion, then the screen's close button.
struct HeadPictureRun {
  const char* what;
  const char* screen;  // the screen the opening shows
  std::function<void(Soak&)> prepare;  // once, before the first opening
  std::function<void(Soak&)> open;
  const char* close;  // the close button's handler
};

// Ten rows, each with a head picture named head_0 ... head_9 that is not on disk.
std::string head(int k) { return "head_" + std::to_string(k); }

const std::vector<HeadPictureRun>& headPictureRuns() {
  static const std::vector<HeadPictureRun> runs = {
      {"friends", "haoyou_main", [](Soak&) {},
       [](Soak& s) {
         s.client.get<Openers>().open(openers::GoodFriend_Open);
         sim::PushWriter w;
         w.b(1).i(10);
         for (int k = 0; k < 10; ++k) {
           w.i(700 + k).s(head(k)).s("好友" + std::to_string(k)).h(40).s("花果山").b(0).b(0).h(37).b(0).b(0);
         }
         push(s, modcode::UI_TYPE_VIEW_FRIENDS, w);
         s.host.net().complete(messagecode::C_UI_VIEW_ALLFRIEND, 0, 0);
       },
       "GoodFrind_close"},
      {"mail", "youjian", [](Soak&) {},
       [](Soak& s) {
         s.client.get<Openers>().open(openers::Mail_Open, std::nullopt);
         sim::PushWriter w;
         w.b(10);
         for (int k = 0; k < 10; ++k) w.l(5000 + k).b(1).s(head(k)).b(3).s("12-26").s("问候").b(1);
         push(s, modcode::UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST, w);
         s.host.net().complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST, 0, 0);
       },
       "youjian_KXWidget2_Event_TouchUpInside"},
      {"nearby", "zhouwei_main",
       [](Soak& s) {
         if (sim::Face* face = s.host.face()) face->sceneName = "长安";
       },
       [](Soak& s) {
         s.client.get<Openers>().open(openers::Around_Open);
         sim::PushWriter w;
         w.b(1).b(10);
         for (int k = 0; k < 10; ++k) w.i(500 + k).s(head(k)).b(0).h(45).s("路人" + std::to_string(k)).b(0).b(1);
         w.b(0);
         push(s, modcode::UI_TYPE_AROUND_VIEW, w);
         s.host.net().complete(messagecode::C_UI_VIEW_AROUND, 0, 0);
       },
       "Around_Close"},
      {"members", "bangpai_main",
       [](Soak& s) {
         auto& hero = s.host.gameCore().hero;
         hero.props[31] = 7;  // guild 7, its leader
         hero.props[32] = 0;
       },
       [](Soak& s) {
         s.client.get<Openers>().open(openers::Faction_main_Open, 3);
         sim::PushWriter w;
         w.b(1).i(10);
         for (int k = 0; k < 10; ++k) {
           w.i(50 + k).b(k == 0 ? 0 : 3).b(k % 4).s("帮众" + std::to_string(k)).s(head(k)).b(1).h(40).i(11).i(12).b(0).b(1);
         }
         push(s, modcode::UI_TYPE_VIEW_MYALLY, w);
         s.host.net().complete(messagecode::C_UI_VIEW_MYALLY, 0, 0);
       },
       "bangpai_main_KXWidget2_Event_TouchUpInside"},
      {"guilds", "bangpai_main",
       [](Soak& s) { s.host.gameCore().hero.props[31] = -1; },  // no guild: the guild list
       [](Soak& s) {
         s.client.get<Openers>().open(openers::Faction_main_Open, std::nullopt);
         sim::PushWriter w;
         w.i(200000).h(1).h(1).b(10);
         for (int k = 0; k < 10; ++k) {
           w.i(900 + k).s("帮派" + std::to_string(k)).b(5).i(1000 + k).s("帮主" + std::to_string(k)).s(head(k)).b(3).i(18).i(30).b(0);
         }
         push(s, modcode::UI_TYPE_VIEW_ALLY, w);
         s.host.net().complete(messagecode::C_UI_VIEW_MYALLY_INFO, 0, 0);
       },
       "bangpai_main_KXWidget2_Event_TouchUpInside"},
  };
  return runs;
}

int headPictures(const HeadPictureRun& run, long count) {
  Soak s;
  s.pictures = true;
  run.prepare(s);
  for (long n = 1; n <= count; ++n) {
    s.step();
    run.open(s);
    if (!s.client.get<ScreenRegistry>().find(run.screen)) {
      return s.fail((std::string(run.what) + ": " + run.screen + " did not open").c_str());
    }
    s.host.wait(0.5);  // rows drawn one after another have all come in
    if (s.client.get<UpLoadManager>().pendingTotal() < 10) {
      return s.fail((std::string(run.what) + ": fewer than ten head pictures wait").c_str());
    }
    tap(s, run.screen, run.close);
    s.host.tick(1);
    s.host.wait(0.5);  // the exit effect, if any, has played
    if (s.client.get<ScreenRegistry>().find(run.screen)) {
      return s.fail((std::string(run.what) + ": " + run.screen + " did not close").c_str());
    }
    if (checkpoint(n)) s.report(run.what, n);
  }
  s.step();
  const auto start = std::chrono::steady_clock::now();
  s.host.entries().call("popChatMsg", {});
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-7s first chat pull after %ld openings: %.3f ms, pictures waiting %zu\n", run.what, count,
              ms, s.client.get<UpLoadManager>().pendingTotal());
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
  for (const auto& run : pilgrim::headPictureRuns()) {
    if (what == run.what) return pilgrim::headPictures(run, n > 0 ? n : 10000);
  }
  std::cerr << "usage: pilgrim-soak pushes [N] | opens [N] | role [N] | forge [N] | rows [N] | "
               "friends [N] | mail [N] | nearby [N] | members [N] | guilds [N]\n";
  return 2;
}
