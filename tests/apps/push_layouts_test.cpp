// The push layouts `--codes` gives, held to the readers: every module a feature reads has its
// layout, and pushes written from each layout with arbitrary values are read by the module's
// reader to their last byte, without a complaint. A layout that drifts from its reader (a field
// more, a field less, a wrong letter, a variant the reader does not know) fails here.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "core/client.h"
#include "modules/modules.h"
#include "network/codes.h"
#include "pilgrim-sim/push_layouts.h"
#include "pilgrim-sim/scenario.h"
#include "sim/sim_host.h"

namespace pilgrim::scenario {
namespace {

// What the reader said while it read one push, other than its trace lines.
std::vector<std::string> complaints(sim::Host& host, std::size_t from) {
  std::vector<std::string> out;
  for (const auto* e : host.journal().since(from)) {
    if (e->kind != sim::JournalEntry::Kind::Log) continue;
    if (isDetailLine(e->what) || e->what.rfind("unresolved operation", 0) == 0 ||
        e->what.rfind("[treller]", 0) == 0 || e->what.rfind("downFileByName", 0) == 0)
      continue;
    out.push_back(e->what);
  }
  return out;
}

std::vector<std::uint8_t> withCode(std::uint16_t code, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(body.size() + 2);
  bytes.push_back(static_cast<std::uint8_t>(code >> 8));
  bytes.push_back(static_cast<std::uint8_t>(code & 0xFF));
  for (std::uint8_t b : body) bytes.push_back(b);
  return bytes;
}

TEST(PushLayouts, EveryModuleAFeatureReadsHasItsLayoutAndNoOtherDoes) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  for (const auto& m : moduleCodes()) {
    bool reads = !host.net().probePush(static_cast<std::uint16_t>(m.code)).empty();
    EXPECT_EQ(layouts::find(m.name) != nullptr, reads)
        << m.name << (reads ? " is read but has no layout" : " has a layout but no reader");
  }
}

struct Layer {
  sim::Host host;
  Client client{host, layerModules()};
  Layer() { client.boot(); }
};

TEST(PushLayouts, PushesWrittenFromEachLayoutAreReadToTheirLastByte) {
  std::mt19937 rng(20261227);
  std::optional<Layer> fresh;
  for (const auto& layout : layouts::all()) {
    auto code = moduleCodeOf(layout.module);
    ASSERT_TRUE(code) << layout.module;
    // A few pushes to a host, then a fresh one: what piles up from many pushes in a row (a
    // queue of floating messages) is no fault of the reading.
    for (int round = 0; round < 30; ++round) {
      if (round % 6 == 0) fresh.emplace();
      sim::Host& host = fresh->host;
      auto bytes = withCode(*code, layouts::generate(layout, rng));
      std::size_t from = host.journal().size();
      host.net().deliverPush(bytes);
      std::string shown;
      for (auto b : bytes) shown += std::to_string(b) + " ";
      EXPECT_FALSE(host.net().lastPushWasShort()) << layout.module << ": read past the end of " << shown;
      EXPECT_EQ(host.net().lastUnread(), 0u) << layout.module << ": bytes left unread in " << shown;
      auto said = complaints(host, from);
      // Readers that keep what they read only while their screen is in a state this test does
      // not set up, only for a partner the host lists (the ids here are random), or that note an
      // icon shown twice in a row (random pushes repeat one): they must still read the push to
      // its end.
      static const std::multimap<std::string_view, std::string_view> waiting{
          {"UI_TYPE_VIEW_MERGODHOOD", "godhood: no partner is chosen on the godhood page"},
          {"EQUIPMOD", "worn equipment: partner "},
          {"UI_TYPE_VIEW_MEMBER_SKILLS", "skill list: partner "},
          {"UI_TYPE_MF_ICON_VIS", "mainface icon isable is repeat"},
          // a card answer needs the clear it turns a card of
          {"UI_TYPE_DUNGEON_DROP_CARDS", "card answer: "},
          // the chapter reader's trace of its mode, which every chapter push logs
          {"UI_TYPE_VIEW_ALL_DUNGEONS", "*************************************copyUpdate="},
          // a battle result needs the battle it ends
          {"UI_TYPE_VIEW_DUNGEON_PASSED", "battle result: the game is not in battle"},
          // the loudspeaker's trace of each message it keeps
          {"CHAT_TIP", "LabaContentList[1]"},
          // the lineup's pushes fill the model an opening of the lineup built
          {"UI_TYPE_VIEW_ZHENXING", "lineup push: no lineup is built"},
          {"UI_TYPE_VIEW_ALL_ZHENXING", "formation list push: no lineup is built"},
          // the pets' tab pushes fill a pet of the list pushed before them
          {"UI_TYPE_VIEW_PET", "pet information push: pet "},
          {"UI_TYPE_PET_SKILLS", "pet skill push: no pet is in view"},
          {"UI_TYPE_PET_ATTRIBUTES", "pet training push: no pet is in view"},
          // a description opens the hub on a row of the list pushed before it
          {"UI_TYPE_VIEW_ACTIVITY", "activity description of "},
          // the demon-king overlay stands on the main face
          {"UI_TYPE_ENTER_DEVIL_SCENE", "demon king: there is no main face"},
          // a description that opens the record names a boss of the list pushed before it
          {"UI_TYPE_VIEW_XIANGMOLU_BOSS", "demon-subduing description: boss "},
          // a view completes the inbox mail of its id
          {"UI_TYPE_MAIL_VIEW", "mail view: mail "},
          // a knockout's results go on the group bracket pushed before them
          {"UI_TYPE_VIEW_KUAFU_STATE", "cross-server results: no bracket to put them on"},
          // a change of the team room goes on the snapshot pushed before it
          {"UI_TYPE_MY_TEAMING_DUNGEON", "team room: a change came before the room's snapshot"},
          {"UI_TYPE_MY_COUPLES_DUNGEON", "couple room: a change came before the room's snapshot"},
          // and an exchange there must start from a held cell of it
          {"UI_TYPE_MY_COUPLES_DUNGEON", "couple room: op 2 moves from an empty cell"},
          // a qualifier record drawn again puts each portrait on the same widget again (traced)
          {"UI_TYPE_VIEW_JUEZHAN_PLAYER", "clearSameWidget"},
          {"UI_TYPE_VIEW_JUEZHAN_FINAL", "clearSameWidget"},
          {"UI_TYPE_VIEW_KUAFU_PLAYERS", "clearSameWidget"},
          {"UI_TYPE_VIEW_KUAFU_MERICON", "clearSameWidget"},
          // a challenge-list page that opens the guild window draws its rows' batches (traced)
          {"UI_TYPE_Ally_DEKARON", "obtainPartBatch: "},
          // and so does a boss list
          {"UI_TYPE_Ally_BOSS", "obtainPartBatch: "},
          // random arenas name one arena twice, whose column shows the first
          {"UI_TYPE_VIEW_GENERAL_ARENA", "general's stage: arena "},
          // a roll's answer changes the cart offer pushed before it
          {"UI_TYPE_VIEW_WANNA_ESCORTS", "escort: a roll came before any offer"},
          // a marriage row push changes a row of the hall pushed before it
          {"UI_TYPE_REFRESH_MARRY", "marriage row: no row has id "},
          // a multi-day goal push keeps only the days the header pushed before it announced
          {"UI_TYPE_VIEW_BIGGIFT_DETIAL", "multi-day goals: a day outside the event: "},
          {"UI_TYPE_VIEW_BIGGIFT_STATE", "multi-day goals: a day outside the event: "},
          {"UI_TYPE_VIEW_BIGGIFT_BUTTON", "multi-day goals: a day outside the event: "},
          // welfare contents and marks name offers of the list pushed before them
          {"UI_TYPE_VIEW_WELFARE_ACT_CONTENT", "welfare: content of offer "},
          {"UI_TYPE_WELFARE_LIST_FLAG", "welfare: a mark for offer "},
          // the guide logs every start by name, a name its table lacks changing nothing
          {"UI_ACTIVEGUIDE", "activeGuideScript: "},
      };
      for (auto [w, end] = waiting.equal_range(layout.module); w != end; ++w) {
        std::erase_if(said, [&](const std::string& line) { return line.rfind(w->second, 0) == 0; });
      }
      EXPECT_TRUE(said.empty()) << layout.module << " refused " << shown << ": " << said.front();
      if (HasFailure()) return;
    }
  }
}

// The check above bites: a byte more is left unread, a byte less is read past.
TEST(PushLayouts, AByteMoreOrLessIsSeen) {
  const layouts::Layout* bag = layouts::find("PACKMOD");
  ASSERT_NE(bag, nullptr);
  std::mt19937 rng(7);
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  std::vector<std::uint8_t> body;
  while (body.size() < 10) body = layouts::generate(*bag, rng);
  auto more = withCode(*moduleCodeOf("PACKMOD"), body);
  more.push_back(0);
  host.net().deliverPush(more);
  EXPECT_EQ(host.net().lastUnread(), 1u);
  auto less = withCode(*moduleCodeOf("PACKMOD"), body);
  less.pop_back();
  host.net().deliverPush(less);
  EXPECT_TRUE(host.net().lastPushWasShort());
}

}  // namespace
}  // namespace pilgrim::scenario
