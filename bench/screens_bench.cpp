// The screen lifecycle's cost: opening a screen of 200 bound buttons with a list of 50 rows and
// closing it again, as a player does with any feature screen. The fixture screen ceshi_bench
// binds a handler to each button; each row of ceshi_row gets a label and a picture through the
// list settor.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace pilgrim
