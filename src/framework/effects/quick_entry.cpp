#include "framework/effects/quick_entry.h"
#include "framework/install.h"

#include "core/client.h"
#include "framework/effects/requests.h"
#include "framework/openers.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim {

const std::array<QuickEntryRow, kQuickEntryCount + 1> kQuickEntries{{
    {"", "", std::nullopt, ""},
    {"role", "Role_main", 0, ""},                        // 1 role screen, attributes
    {"role", "Role_main", 1, ""},                        // 2 role screen, bag
    {"Strength", "Strength_Open", 0, "nn"},              // 3 forge, strengthen tab
    {"Strength", "Strength_Open", 1, "nn"},              // 4 forge, star-up tab
    {"Strength", "Strength_Open", 2, "nn"},              // 5 forge, gem-inlay tab
    {"task", "Task_Open", std::nullopt, ""},             // 6 task list
    {"skill", "Skill_Open", std::nullopt, ""},           // 7 skills
    {"spirit", "Spirit_Open", std::nullopt, ""},         // 8 spirit
    {"magickey", "MagicKey_Open", std::nullopt, ""},     // 9 magic treasures
    {"ride", "Ride_Open", std::nullopt, ""},             // 10 mounts
    {"formation", "Formation_Open", std::nullopt, "n"},  // 11 lineup (return flag)
    {"faction", "Faction_main_Open", 2, ""},             // 12 guild, my guild
    {"faction", "Faction_main_Open", 3, ""},             // 13 guild, members
    {"friend", "GoodFriend_Main", 0, ""},                // 14 friend list
    {"friend", "GoodFriend_Main", 1, ""},                // 15 friend requests
    {"rank", "Rank_Open", std::nullopt, ""},             // 16 rankings
    {"pk", "PK_Main_Open", 0, ""},                       // 17 arena, challenge
    {"pk", "PK_Main_Open", 1, ""},                       // 18 arena, reports
    {"pk", "PK_Main_Open", 2, ""},                       // 19 arena, exchange
    {"chat", "Chat_MainOpen", std::nullopt, ""},         // 20 chat window
    {"active", "Activity_Open", std::nullopt, ""},       // 21 daily vitality
    {"role", "", std::nullopt, ""},                      // 22 nothing
    {"avern", "Tavern_Open", std::nullopt, ""},          // 23 tavern
    {"bq", "bq_Form_Open", std::nullopt, ""},            // 24 become-stronger advice
    {"copy", "Copy_Open", std::nullopt, ""},             // 25 dungeon chapters
    {"system", "systemMenus", std::nullopt, ""},         // 26 system menu
    {"activity", "huodong_Open", std::nullopt, ""},      // 27 activity hub
    {"activity", "Joinactivitys", 0, "nf"},              // 28 demon-subduing record
    {"activity", "Joinactivitys", 1, "nf"},              // 29 decisive battle
    {"activity", "Joinactivitys", 2, "nf"},              // 30 join request of activity 2
    {"activity", "Joinactivitys", 3, "nf"},              // 31 lock-demon tower
    {"activity", "MoneyTreeOpen", std::nullopt, ""},     // 32 money tree
    {"activity", "Joinactivitys", 5, "nf"},              // 33 Havoc in Heaven
    {"activity", "Joinactivitys", 6, "nf"},              // 34 escort carts
    {"activity", "Joinactivitys", 7, "nf"},              // 35 General's Stage
    {"bq", "bq_Form_EnterMain", 0, ""},                  // 36 become-stronger advice
    {"bq", "bq_Form_EnterMain", 1, "n"},                 // 37 resource sources (id)
    {"bq", "Role_main", 2, ""},                          // 38 role screen, godhood
    {"Around_Open", "Around_Open", std::nullopt, ""},    // 39 nearby players
    {"recharge", "Recharge_Main", 0, "n"},               // 40 recharge list (player id)
    {"recharge", "Recharge_Main", 1, ""},                // 41 VIP privileges
    {"EnterPepCopyFromChat", "PepCopy_EnterFromChat", std::nullopt, "n"},  // 42 team room
    {"activity", "Joinactivitys", 8, "nf"},                                // 43 team-dungeon lobby
    {"gift", "Gift_Open", std::nullopt, ""},                               // 44 gift centre
    {"jiehun", "marry_joinbwzq", std::nullopt, "nn"},                      // 45 marriage contest
    {"gift", "KaifuGift_Open", std::nullopt, "o"},                         // 46 login gifts
    {"marry", "EnterMarryCopy", std::nullopt, ""},                         // 47 couple-dungeon room
    {"marry", "EnterMarryCopyForChat", std::nullopt, ""},  // 48 enter the couple room
    {"iosjumpURL", "pj_01_Open", std::nullopt, ""},        // 49 nothing while undefined
    {"activity", "Joinactivitys", 11, "nf"},               // 50 Treasure Pavilion
    {"fuli", "fuli_01_Open", std::nullopt, "n"},           // 51 welfare window (id)
    {"fuli", "choujiang_01_Open", std::nullopt, "n"},      // 52 lucky wheel (draw id)
}};

namespace {

bool fits(char letter, const Value& v) {
  if (v.is_nil()) return true;  // a caller may give fewer values
  switch (letter) {
    case 'n':
      return v.is_number();
    case 'f':
      return v.is_function();
    case 'o':
      return v.is_object();
    default:
      return false;
  }
}

}  // namespace

void EntryManager::quickEntry(QuickEntryId entry, const typed::Rest& rest) {
  const List& values = rest.values;
  const auto id = static_cast<std::int64_t>(entry);
  if (id < 0) {
    client_.get<ResponseService>().send(
        requests::BeStrongerEntry{.id = static_cast<std::int32_t>(id)});
    return;
  }
  if (id == 0 || id > kQuickEntryCount) return;
  const QuickEntryRow& row = kQuickEntries[static_cast<std::size_t>(id)];
  if (row.opener.empty()) return;
  // An opener that no feature defines (row 49) opens nothing and is no fault.
  if (row.opener == "pj_01_Open" && !client_.ops().has(row.opener)) return;

  List args;
  if (row.fixed) args.emplace_back(*row.fixed);
  for (std::size_t i = 0; i < row.takes.size() && i < values.size(); ++i) {
    if (!fits(row.takes[i], values[i])) {
      client_.log().formatLog("quickEntry %d: value %d (%s) is not what %s takes, jump dropped",
                              static_cast<int>(id), static_cast<int>(i + 1), values[i].to_debug(),
                              std::string(row.opener));
      return;
    }
    args.push_back(values[i]);
  }
  client_.get<Openers>().open(row.opener, args);
}

void quickEnterForm(Client& client, int kind, std::function<void()> callback) {
  if (kind >= QuickEnterGroup::QuicK_Enter_qianghua &&
      kind <= QuickEnterGroup::QuicK_Enter_xiangqian) {
    // Quick entries 3-5 open the forge on the strengthen, star-up and inlay tabs.
    Client* c = &client;
    callback = [c, kind] {
      c->get<EntryManager>().quickEntry(
          QuickEntryId{static_cast<std::int64_t>(QuickEntryId::ForgeStrengthen) + kind});
    };
  }
  client.get<ResponseService>().send(
      requests::BeStrongerKind{.kind = static_cast<std::uint8_t>(kind)}, std::move(callback));
}

void installQuickEntries(Client& client) {
  client.install<EntryManager>();
  for (std::size_t id = 1; id < kQuickEntries.size(); ++id) {
    if (!kQuickEntries[id].opener.empty()) {
      client.ops().refer("quickEntry", std::string(kQuickEntries[id].opener));
    }
  }
  // quickEntry(id, values...): the values go on to the opener as they come.
  client.ops().bind("EntryManager.quickEntry", [c = &client](const Value& id,
                                                             const typed::Rest& values) {
    if (!id.is_number()) {
      c->log().line("quickEntry: entry id is not a number: " + id.to_debug());
      return;
    }
    c->get<EntryManager>().quickEntry(QuickEntryId{id.as_int()}, values);
  });
}

}  // namespace pilgrim
