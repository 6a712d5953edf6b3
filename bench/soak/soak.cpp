// The soak: a long run of pushes or screen openings in the headless host, played as the scenario
// runner plays its steps (each push or opening a step of its own, every journal entry turned
// into its transcript line), with the process's peak memory at checkpoints. A bounded journal
// holds it flat.
//
//   pilgrim-soak pushes [N]   N pushes of 200 reward records into a list of 200 rows (100,000)
//   pilgrim-soak opens [N]    N openings of a screen of 200 bound buttons with a 50-row list (10,000)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/data_source_settor.h"
#include "framework/screens.h"
#include "network/codes.h"
#include "network/push_reader.h"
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
    std::printf("%-7s %8ld  peak %7ld kB  journal %7zu entries held\n", what, n, peakKb(),
                journalSlots());
    std::fflush(stdout);
  }
};

bool checkpoint(long n) {
  return n == 100 || n == 1000 || n == 10000 || n == 100000 || n == 1000000;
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
  s.client.ops().define("tavernHandle.getOpenboxAwards", [&](const List&) -> Value {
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
  w.h(modcode::UI_TYPE_OPENTREASUREBOX).h(200);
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

}  // namespace
}  // namespace pilgrim

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  long n = argc > 2 ? std::atol(argv[2]) : 0;
  if (what == "pushes") return pilgrim::pushes(n > 0 ? n : 100000);
  if (what == "opens") return pilgrim::opens(n > 0 ? n : 10000);
  std::cerr << "usage: pilgrim-soak pushes [N] | opens [N]\n";
  return 2;
}
