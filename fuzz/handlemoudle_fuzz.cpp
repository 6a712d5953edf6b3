// libFuzzer target over `handlemoudle`: every input is one server push. The first byte picks the
// module code among those the layer knows (the dispatch rows and the codes only a reader or a
// hook serves), so that the fuzzer spends its time in the readers; 0xFF takes the next two bytes
// as a raw code instead. The rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "modules/modules.h"
#include "core/client.h"
#include "network/codes.h"
#include "network/push_dispatch.h"
#include "sim/sim_host.h"

namespace {

struct Layer {
  pilgrim::sim::Host host;
  pilgrim::Client client{host, pilgrim::layerModules()};
  std::vector<std::uint16_t> codes;
  std::size_t pushes = 0;
  Layer() {
    client.boot();
    for (const auto& r : pilgrim::dispatch::rows()) codes.push_back(r.module);
    codes.push_back(pilgrim::modcode::AttACHMENT_MOD);
    codes.push_back(pilgrim::modcode::UI_TYPE_ITEM_FILL);
    codes.push_back(pilgrim::modcode::UI_TYPE_NORMAL_QUESTION);
  }
};

Layer& layer() {
  static auto* l = new Layer();  // lives for the whole run
  return *l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Layer& l = layer();
  std::size_t at = 1;
  std::uint16_t code = 0;
  if (data[0] == 0xFF) {
    if (size < 3) return 0;
    code = static_cast<std::uint16_t>((data[1] << 8) | data[2]);
    at = 3;
  } else {
    code = l.codes[data[0] % l.codes.size()];
  }
  std::vector<std::uint8_t> push{static_cast<std::uint8_t>(code >> 8),
                                 static_cast<std::uint8_t>(code)};
  push.insert(push.end(), data + at, data + size);
  l.host.net().deliverPush(std::move(push));
  // Let the floating messages and the scheduler run now and then, and keep the journal small.
  if (++l.pushes % 64 == 0) {
    l.host.tick();
    l.host.journal().clear();
  }
  return 0;
}
