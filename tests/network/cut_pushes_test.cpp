// A push that ends early changes nothing. The table is the fuzz corpus: one whole push for every
// module the layer reads (written by pilgrim-fuzz-corpus from the scenarios and fuzz/seeds.txt).
// Each push is cut at every byte and delivered, first to a layer that has seen nothing, then to
// one that has taken the whole push once: the records the feature handlers hold are the same
// after the cut push as before it, the layer asks nothing of the host, sends nothing and shows
// nothing for it, and it says in the log that the push ended early. The whole push is read to
// its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "messages/msgbox_handle.h"
#include "network/codes.h"
#include "network/handle_base.h"
#include "role/role_handle.h"
#include "state_digest.h"

namespace pilgrim::testing {
namespace {

struct Seed {
  std::string name;
  std::uint16_t code = 0;
  std::vector<std::uint8_t> body;
};

// A corpus file: 0xFF, the 16-bit module code, then the body.
std::vector<Seed> corpus() {
  std::vector<Seed> seeds;
  for (const auto& e : std::filesystem::directory_iterator(PILGRIM_CORPUS_DIR)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 3 || bytes[0] != 0xFF) {
      ADD_FAILURE() << e.path() << " is not a corpus push";
      continue;
    }
    seeds.push_back(Seed{e.path().filename().string(),
                         static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]),
                         {bytes.begin() + 3, bytes.end()}});
  }
  std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
  return seeds;
}

void deliver(Harness& h, const Seed& seed, std::size_t length) {
  std::vector<std::uint8_t> push{static_cast<std::uint8_t>(seed.code >> 8),
                                 static_cast<std::uint8_t>(seed.code & 0xFF)};
  push.insert(push.end(), seed.body.begin(),
              seed.body.begin() + static_cast<std::ptrdiff_t>(length));
  h.host.net().deliverPush(std::move(push));
}

// The layer's own line for a push that ran out (the headless host logs its own as well).
bool toldCut(const std::vector<std::string>& logs) {
  return std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
    if (line.rfind("push short:", 0) == 0) return false;
    return line.find("ended") != std::string::npos || line.find("short") != std::string::npos;
  });
}

bool ranShort(const std::vector<std::string>& logs) {
  return std::any_of(logs.begin(), logs.end(),
                     [](const std::string& line) { return line.rfind("push short:", 0) == 0; });
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

// Every cut of `seed` leaves the layer as it was.
void cutEverywhere(Harness& h, const Seed& seed, const char* layer) {
  for (std::size_t length = 0; length < seed.body.size(); ++length) {
    SCOPED_TRACE(seed.name + " cut after " + std::to_string(length) + " of " +
                 std::to_string(seed.body.size()) + " bytes, " + layer);
    const std::string before = stateDigest(h.client);
    h.mark();
    deliver(h, seed, length);
    EXPECT_EQ(stateDigest(h.client), before);
    for (const auto* e : h.since()) {
      if (e->kind != sim::JournalEntry::Kind::Log) {
        ADD_FAILURE() << "the cut push made the layer act: " << e->what;
      }
    }
    // A module nothing reads here (a hook of a screen that is not open) reads nothing past the end.
    if (ranShort(h.logs())) {
      EXPECT_TRUE(toldCut(h.logs())) << "no log line tells of the cut:" << joined(h.logs());
    }
  }
}

TEST(CutPushes, APushCutAtAnyByteChangesNothingForEveryModule) {
  const std::vector<Seed> seeds = corpus();
  ASSERT_FALSE(seeds.empty()) << "no corpus in " << PILGRIM_CORPUS_DIR;
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    Harness h;
    // The corpus's worn-equipment push is for partner 501: the host lists it as the hero's.
    auto& game = h.host.gameCore();
    game.partners[{501, role::partner_prop::InLineup}] = 1;
    game.partnerOrder.push_back(501);
    // No dispatch row reads the on-the-spot question: the message boxes' reader takes it from a
    // hook.
    if (seed.code == modcode::UI_TYPE_NORMAL_QUESTION) {
      MsgboxHandle* boxes = &h.client.get<MsgboxHandle>();
      h.client.get<ModuleHooks>().set(
          seed.code, [boxes] { boxes->getSvrData(modcode::UI_TYPE_NORMAL_QUESTION); }, false);
    }

    cutEverywhere(h, seed, "on a layer that has seen nothing");

    h.mark();
    deliver(h, seed, seed.body.size());
    EXPECT_FALSE(ranShort(h.logs())) << "the whole push was read short:" << joined(h.logs());
    EXPECT_FALSE(toldCut(h.logs())) << joined(h.logs());

    cutEverywhere(h, seed, "after the whole push");
  }
}

}  // namespace
}  // namespace pilgrim::testing
