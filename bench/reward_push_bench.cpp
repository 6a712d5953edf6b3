// A push of reward records through the whole road, and the same work written directly in C++.
//
// Each record is h icon, s name, b quality, i count, s description. The layer's road: the host
// delivers the push, the layer dispatches it by module code to the feature's handler operation,
// the handler reads the records into its typed state and fills one list row a record (the name's
// text, its quality colour, the icon's picture and the name label sized to the text's width).
// The floor does the same decode (texts checked as UTF-8 with the headless host's check), store and row filling on plain structs,
// with no host, dispatch or widgets around it; the prototype is the same push as a plain C++
// program takes it, straight from its bytes into records and rows shaped as the row's widgets,
// and is what the road is measured against. Argument: the number of records.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <span>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/screens.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "sim/sim_host.h"

#include "floor.h"

namespace pilgrim {
namespace {

struct RewardRecord {
  std::int64_t icon = 0;
  std::string name;
  std::int64_t quality = 0;
  std::int64_t count = 0;
  std::string description;
};

constexpr std::array<host::Color3, 6> kQualityColour{{
    {255, 255, 255}, {0, 255, 0}, {0, 160, 255}, {200, 0, 255}, {255, 160, 0}, {255, 40, 40}}};
constexpr float kFontSize = 24;

host::Color3 qualityColour(std::int64_t q) {
  return kQualityColour[static_cast<std::size_t>(std::clamp<std::int64_t>(q, 0, 5))];
}

// A narrow (ASCII) character is half the font size wide, any other a full font size.
float textWidth(std::string_view s) {
  float w = 0;
  for (unsigned char c : s) {
    if (c < 0x80) {
      w += kFontSize / 2;
    } else if ((c & 0xC0) != 0x80) {
      w += kFontSize;
    }
  }
  return w;
}

std::vector<std::uint8_t> rewardPush(int records) {
  sim::PushWriter w;
  w.h(modcode::UI_ACTIVEGUIDE).h(records);
  for (int k = 0; k < records; ++k) {
    w.h(100 + k % 900)
        .s("金箍棒" + std::to_string(k))
        .b(k % 6)
        .i(k * 3)
        .s("可大可小，随心变化的如意兵器");
  }
  return w.bytes();
}

// The feature: its typed state and the rows of its open list.
struct RewardFeature {
  struct Row {
    host::WidgetPtr form, name, icon;
  };
  std::vector<RewardRecord> records;
  std::vector<Row> rows;
  host::WidgetPtr list;
  host::UiTrellFactory* factory = nullptr;

  void read(PushReader& r) {
    records.clear();
    std::int64_t n = PushReader::count(r.h());
    records.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 4096)));
    for (std::int64_t k = 0; k < n && !r.exhausted(); ++k) {
      RewardRecord it;
      it.icon = r.h();
      it.name = r.s();
      it.quality = r.b();
      it.count = r.i();
      it.description = r.s();
      if (r.exhausted()) break;
      records.push_back(std::move(it));
    }
  }
  void fill() {
    for (std::size_t k = 0; k < records.size(); ++k) {
      if (k == rows.size()) {
        Row row;
        row.form = factory->CreateLightUI("xml/ceshi_row.xml");
        row.name = row.form->getNodeByTag(2);
        row.icon = row.form->getNodeByTag(3);
        list->addNode(row.form);
        rows.push_back(std::move(row));
      }
      const RewardRecord& rec = records[k];
      Row& row = rows[k];
      row.name->setString(rec.name);
      row.name->setColor(qualityColour(rec.quality));
      row.name->setContentSize({textWidth(rec.name), kFontSize});
      host::Picture p;
      p.atlas = "icon";
      p.id = static_cast<int>(rec.icon);
      row.icon->setWidgetState(0, p);
    }
  }
};

// One push through the road: out of line, so that an instruction count can take it alone.
[[gnu::noinline]] void deliverOnce(sim::Host& host, const std::vector<std::uint8_t>& bytes) {
  host.net().deliverPush(bytes);
}

void BM_RewardPush(benchmark::State& state) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  auto opened = client.get<Screens>().openForm("ceshi_bench");
  RewardFeature feature;
  feature.factory = &host.factory();
  feature.list = opened.proxy->form->getNodeByTag(3);
  PushReader r(host.network());
  client.ops().define("activeGuideScriptByServer", [&](const List&) -> Value {
    feature.read(r);
    feature.fill();
    return {};
  });
  const auto bytes = rewardPush(static_cast<int>(state.range(0)));
  host.net().deliverPush(bytes);  // the rows are made by the first push
  for (auto _ : state) {
    deliverOnce(host, bytes);
  }
  if (feature.records.size() != static_cast<std::size_t>(state.range(0)) ||
      feature.rows[0].name->getString() != "金箍棒0") {
    state.SkipWithError("the push was not read to its end");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RewardPush)->Arg(20)->Arg(200)->Arg(2000);

// ----- the floor: the same work in plain C++

struct FloorRow {
  std::string text;
  host::Color3 colour;
  float width = 0;
  host::Picture picture;
};

struct Floor {
  std::vector<RewardRecord> records;
  std::vector<FloorRow> rows;

  // One push: out of line, so that an instruction count can take it alone.
  [[gnu::noinline]] bool push(std::span<const std::uint8_t> bytes) {
    bench::FloorReader r{bytes};
    if (r.num(2) != modcode::UI_ACTIVEGUIDE) return false;
    records.clear();
    std::int64_t n = std::max<std::int64_t>(r.num(2), 0);
    records.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 4096)));
    for (std::int64_t k = 0; k < n && !r.shortRead; ++k) {
      RewardRecord it;
      it.icon = r.num(2);
      it.name = r.text();
      it.quality = r.num(1);
      it.count = r.num(4);
      it.description = r.text();
      if (r.shortRead) break;
      records.push_back(std::move(it));
    }
    if (rows.size() < records.size()) rows.resize(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      FloorRow& row = rows[k];
      row.text = records[k].name;
      row.colour = qualityColour(records[k].quality);
      row.width = textWidth(records[k].name);
      row.picture.atlas = "icon";
      row.picture.id = static_cast<int>(records[k].icon);
    }
    return true;
  }
};

void BM_RewardPushFloor(benchmark::State& state) {
  const auto bytes = rewardPush(static_cast<int>(state.range(0)));
  Floor floor;
  for (auto _ : state) {
    if (!floor.push(bytes)) break;
    benchmark::DoNotOptimize(floor.rows.data());
    benchmark::ClobberMemory();
  }
  if (floor.records.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the push was not read to its end");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RewardPushFloor)->Arg(20)->Arg(200)->Arg(2000);

// ----- the prototype: the push as a plain C++ program would take it, the yardstick of the road

// The widgets a row draws into, as plain structs: the name label and the icon.
struct PrototypeLabel {
  std::string text;
  host::Color3 colour;
  host::Size size;
};
struct PrototypeRow {
  PrototypeLabel name;
  host::Picture icon;
};

struct Prototype {
  std::vector<RewardRecord> records;
  std::vector<PrototypeRow> rows;

  // One push, decoded straight from its bytes (a short push keeps what was read before it):
  // out of line, so that an instruction count can take it alone.
  [[gnu::noinline]] bool push(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    auto has = [&](std::size_t n) { return static_cast<std::size_t>(end - p) >= n; };
    auto u16 = [&] {
      std::int16_t v = static_cast<std::int16_t>(p[0] << 8 | p[1]);
      p += 2;
      return static_cast<std::int64_t>(v);
    };
    auto text = [&](std::string& into) {
      if (!has(1) || !has(std::size_t{1} + p[0])) return false;
      const std::size_t len = *p++;
      if (sim::utf8::valid(p, len)) {
        into.assign(reinterpret_cast<const char*>(p), len);
      } else {
        into = "?";
      }
      p += len;
      return true;
    };
    if (!has(4) || u16() != modcode::UI_ACTIVEGUIDE) return false;
    const std::int64_t n = std::max<std::int64_t>(u16(), 0);
    records.clear();
    records.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 4096)));
    for (std::int64_t k = 0; k < n; ++k) {
      RewardRecord it;
      if (!has(2)) break;
      it.icon = u16();
      if (!text(it.name) || !has(5)) break;
      it.quality = static_cast<std::int8_t>(*p++);
      it.count = static_cast<std::int32_t>(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                           std::uint32_t{p[2]} << 8 | p[3]);
      p += 4;
      if (!text(it.description)) break;
      records.push_back(std::move(it));
    }
    if (rows.size() < records.size()) rows.resize(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      const RewardRecord& rec = records[k];
      PrototypeRow& row = rows[k];
      row.name.text = rec.name;
      row.name.colour = qualityColour(rec.quality);
      row.name.size = {textWidth(rec.name), kFontSize};
      row.icon.atlas = "icon";
      row.icon.id = static_cast<int>(rec.icon);
    }
    return true;
  }
};

void BM_RewardPushPrototype(benchmark::State& state) {
  const auto bytes = rewardPush(static_cast<int>(state.range(0)));
  Prototype prototype;
  for (auto _ : state) {
    if (!prototype.push(bytes)) break;
    benchmark::DoNotOptimize(prototype.rows.data());
    benchmark::ClobberMemory();
  }
  if (prototype.records.size() != static_cast<std::size_t>(state.range(0)) ||
      prototype.rows[0].name.text != "金箍棒0") {
    state.SkipWithError("the push was not read to its end");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RewardPushPrototype)->Arg(20)->Arg(200)->Arg(2000);

}  // namespace
}  // namespace pilgrim
