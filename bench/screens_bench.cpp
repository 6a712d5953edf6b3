// The screen lifecycle's cost: opening a screen of 200 bound buttons with a list of 50 rows and
// closing it again, as a player does with any feature screen. The fixture screen ceshi_bench
// binds a handler to each button; each row of ceshi_row gets a label and a picture through the
// list settor. Beside each, its floor: the same nodes made from a prepared layout, bound, filled
// and dropped as plain structs.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/screens/fixture_screens.h"
#include "core/client.h"
#include "framework/data_source_settor.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

Value benchRecords(int n) {
  List records;
  for (int i = 0; i < n; ++i) {
    records.push_back(Value(List{Value("第" + std::to_string(i + 1) + "行"), pictureValue("ui", i)}));
  }
  return Value(std::move(records));
}

// One open, fill and close: out of line, so that an instruction count can take it alone.
[[gnu::noinline]] void openFillCloseOnce(Screens& screens, DataSourceSettor& settor,
                                         const Value& rows) {
  auto opened = screens.openForm("ceshi_bench");
  settor.set_data_source(*opened.proxy->form, 3, "list_scroll", rows);
  screens.close(opened.proxy);
}

void BM_OpenAndCloseScreenWith200WidgetsAnd50Rows(benchmark::State& state) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  client.treller().set_debug(false);
  auto& screens = client.get<Screens>();
  auto& settor = client.get<DataSourceSettor>();
  auto protocol = std::make_shared<Table>();
  protocol->fields["desc"] = columnsValue({{"label", TagDescriptor{2, "Label"}},
                                           {"widget_button", TagDescriptor{3, "Button"}}});
  protocol->fields["data"] = benchRecords(50);
  const Value rows(protocol);
  // The layouts are read by the first opening (not counted).
  screens.close(screens.openForm("ceshi_bench").proxy);
  settor.set_data_source(*screens.openForm("ceshi_bench").proxy->form, 3, "list_scroll", rows);
  screens.close(client.get<ScreenRegistry>().find("ceshi_bench"));
  for (auto _ : state) {
    openFillCloseOnce(screens, settor, rows);
  }
}
BENCHMARK(BM_OpenAndCloseScreenWith200WidgetsAnd50Rows)->Unit(benchmark::kMicrosecond);

// The same without the list: the form, its 200 bindings, the registry and the teardown.
void BM_OpenAndCloseScreenWith200Widgets(benchmark::State& state) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  client.treller().set_debug(false);
  auto& screens = client.get<Screens>();
  screens.close(screens.openForm("ceshi_bench").proxy);  // the layout is read by the first opening
  for (auto _ : state) {
    screens.close(screens.openForm("ceshi_bench").proxy);
  }
}
BENCHMARK(BM_OpenAndCloseScreenWith200Widgets)->Unit(benchmark::kMicrosecond);

// ----- the floors: the same screen as plain structs

// A node of a prepared layout, read once; a form's nodes share its class, name and tag.
struct PlainNodeInfo {
  std::string className, name;
  int tag = 0;
  float x = 0, y = 0, w = 0, h = 0;
  host::Picture picture;
};
struct PlainNode {
  const PlainNodeInfo* info = nullptr;
  float x = 0, y = 0, w = 0, h = 0;
  host::Picture picture;
  std::string text;
  bool visible = true;
  std::function<void(int)> onTouch;
};
struct PlainForm {
  std::vector<PlainNode> nodes;
  std::vector<PlainForm> rows;
};

// The layouts of ceshi_bench (a root, its list and 200 buttons) and of its row ceshi_row.
struct PlainLayouts {
  std::vector<PlainNodeInfo> screen, row;
  PlainLayouts() {
    screen.push_back({"Widget", "KXWidget2", 2, 0, 0, 1280, 720, {}});
    screen.push_back({"KXListViewScroll", "ListScroll3", 3, 800, 20, 460, 680, {}});
    for (int k = 0; k < 200; ++k) {
      host::Picture p;
      p.atlas = "ui";
      p.id = k;
      screen.push_back({"Button", "KXWidget" + std::to_string(10 + k), 10 + k,
                        20.0f + 75 * (k % 10), 20.0f + 35 * (k / 10), 70, 30, p});
    }
    host::Picture pic20;
    pic20.atlas = "ui";
    pic20.id = 20;
    row.push_back({"Label", "KXLabel2", 2, 10, 10, 300, 40, {}});
    row.push_back({"Button", "KXWidget3", 3, 400, 5, 120, 50, pic20});
    row.push_back({"Button", "KXWidget4", 4, 330, 5, 60, 50, {}});
  }
};

PlainForm makeForm(const std::vector<PlainNodeInfo>& layout) {
  PlainForm form;
  form.nodes.reserve(layout.size());
  for (const PlainNodeInfo& info : layout) {
    PlainNode& n = form.nodes.emplace_back();
    n.info = &info;
    n.x = info.x, n.y = info.y, n.w = info.w, n.h = info.h;
    n.picture = info.picture;
  }
  return form;
}

// One open, fill and close: out of line, so that an instruction count can take it alone.
[[gnu::noinline]] int plainOpenFillCloseOnce(const PlainLayouts& layouts, const List* records) {
  int taps = 0;
  PlainForm form = makeForm(layouts.screen);
  for (PlainNode& n : form.nodes) {
    if (n.info->className == "Button") n.onTouch = [&taps](int) { ++taps; };
  }
  if (records) {
    form.rows.reserve(records->size());
    for (const Value& record : *records) {
      const List& cells = record.as_list();
      PlainForm& row = form.rows.emplace_back(makeForm(layouts.row));
      row.nodes[0].text = cells[0].as_text();
      row.nodes[1].picture.atlas = cells[1].field("actorname").as_text();
      row.nodes[1].picture.id = static_cast<int>(cells[1].field("actionId").as_int());
    }
  }
  return static_cast<int>(form.nodes.size() + form.rows.size());
}

void BM_OpenAndCloseScreenWith200WidgetsAnd50RowsFloor(benchmark::State& state) {
  const PlainLayouts layouts;
  const Value records = benchRecords(50);
  for (auto _ : state) {
    benchmark::DoNotOptimize(plainOpenFillCloseOnce(layouts, &records.as_list()));
  }
}
BENCHMARK(BM_OpenAndCloseScreenWith200WidgetsAnd50RowsFloor)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseScreenWith200WidgetsFloor(benchmark::State& state) {
  const PlainLayouts layouts;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plainOpenFillCloseOnce(layouts, nullptr));
  }
}
BENCHMARK(BM_OpenAndCloseScreenWith200WidgetsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilgrim
