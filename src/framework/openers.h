// The openers that the quick-entry table and the main face's icon table name. Each feature's
// install registers its openers once, under the name the tables give and with a typed function;
// the tables reach a registered opener through here (its values converted by the opener's
// parameter types), C++ callers through its typed name, and the name stays a named operation for
// `call` (the scenarios and the guide name it). A name no feature registered is called as a named
// operation: it stays listed as unresolved until its feature is built.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/client.h"
#include "core/operations.h"

namespace pilgrim {

// The table name of an opener and what a C++ caller gives it.
template <class... P>
struct OpenerName {
  std::string_view name;
};

// The built openers the tables name.
namespace openers {
// The role screen on page 0 (attributes), 1 (bag) or 2 (godhood).
inline constexpr OpenerName<std::int64_t> Role_main{"Role_main"};
// The equipment forge: tab kind (0-2), member and piece, each the forge's default when left out.
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>,
                            std::optional<std::int64_t>>
    Strength_Open{"Strength_Open"};
inline constexpr OpenerName<> Task_Open{"Task_Open"};
// The dungeon chapters: asks the server, whose chapter push opens the stage list.
inline constexpr OpenerName<> Copy_Open{"Copy_Open"};
// The become-stronger screen on its combat-power page.
inline constexpr OpenerName<> bq_Form_Open{"bq_Form_Open"};
// The become-stronger screen on page 0 (advice) or 1 (resource sources, ordered for the
// resource id when given).
inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>> bq_Form_EnterMain{
    "bq_Form_EnterMain"};
inline constexpr OpenerName<> systemMenus{"systemMenus"};
// The activity hub: asks the server, whose description push opens it.
inline constexpr OpenerName<> huodong_Open{"huodong_Open"};
// The join of an activity by its id, with the mode (1 hides the activity screen's Back button)
// and what runs in the join's completion before the activity screen opens.
inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>, std::function<void()>>
    Joinactivitys{"Joinactivitys"};
// The chat window (nothing when it is open already).
inline constexpr OpenerName<> Chat_MainOpen{"Chat_MainOpen"};
// The daily vitality: asks the server, whose completion opens the screen.
inline constexpr OpenerName<> Activity_Open{"Activity_Open"};
// The operator posts: asks the server, whose posts push opens the screen.
inline constexpr OpenerName<> yunying_Open{"yunying_Open"};
// The upcoming-reward popup over the main face's record.
inline constexpr OpenerName<> jjhd_open{"jjhd_open"};
// The multi-day goal event: empties its records and asks the server, whose completion opens it.
inline constexpr OpenerName<> fangsong_01_Open{"fangsong_01_Open"};
// The recharge centre on page 0 (the recharge list, the default), 1 (VIP privileges) or 2 (VIP
// shop), for a player (the own by default).
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>> Recharge_Main{
    "Recharge_Main"};
// The gift centre: asks for the gift list, whose completion opens it.
inline constexpr OpenerName<> Gift_Open{"Gift_Open"};
// The login gift from the stored records, over the screen given (hidden meanwhile).
inline constexpr OpenerName<std::optional<ProxyPtr>> KaifuGift_Open{"KaifuGift_Open"};
// The first-recharge reward: asks for its record, whose push opens it.
inline constexpr OpenerName<> sc_Open{"sc_Open"};
// The lucky wheel for a draw id (-1 when none is given): its answer opens it.
inline constexpr OpenerName<std::optional<std::int64_t>> choujiang_01_Open{"choujiang_01_Open"};
// The limited-time shop: empties its record and asks for it; the answer opens it.
inline constexpr OpenerName<> xssc_01_Open{"xssc_01_Open"};
// The tavern: asks for its box page, whose reply opens the screen on it.
inline constexpr OpenerName<> Tavern_Open{"Tavern_Open"};
// The money tree: asks for its view, whose completion opens it.
inline constexpr OpenerName<> MoneyTreeOpen{"MoneyTreeOpen"};
// The arena on page 0 (challenge, the default), 1 (report) or 2 (exchange): asks the server,
// whose completion opens it.
inline constexpr OpenerName<std::optional<std::int64_t>> PK_Main_Open{"PK_Main_Open"};
// The own profile: asks for it, whose completion opens it.
inline constexpr OpenerName<> gerenziliao_Open{"gerenziliao_Open"};
// Another player's view: asks for it, and its completion opens the view and closes the screen
// given (the action menu that asked); the cross-server flag goes with the view's requests.
inline constexpr OpenerName<std::int64_t, std::optional<ProxyPtr>, std::optional<std::int64_t>>
    ziliao_Open{"ziliao_Open"};
// The cross-server tournament: asks for its stages, whose completion opens its hub.
inline constexpr OpenerName<> CrossSeverBattleOpen{"CrossSeverBattleOpen"};
// The lineup: builds its model and asks the server; the screen opens on the answer. Flag 1: its
// close goes back to the cross-server qualification.
inline constexpr OpenerName<std::optional<std::int64_t>> Formation_Open{"Formation_Open"};
// The mailbox on page 0 (the inbox, when left out) or 1 (the outbox), once its box is fetched.
inline constexpr OpenerName<std::optional<std::int64_t>> Mail_Open{"Mail_Open"};
// The skill screen: asks for the hero's skills and opens when they come.
inline constexpr OpenerName<> Skill_Open{"Skill_Open"};
// The spirit screen: asks for the spirit's state and opens when it comes.
inline constexpr OpenerName<> Spirit_Open{"Spirit_Open"};
// The guild window on view 2 (my guild, when left out) or 3 (the members), once the server has
// answered; a hero without a guild gets the guild list.
inline constexpr OpenerName<std::optional<std::int64_t>> Faction_main_Open{"Faction_main_Open"};
// The magic treasures: asks for the treasure in use and opens their screen when it comes.
inline constexpr OpenerName<> MagicKey_Open{"MagicKey_Open"};
// The friends screen: forgets what was read and opens on the friend list once it comes.
inline constexpr OpenerName<> GoodFriend_Open{"GoodFriend_Open"};
// The friends screen on tab 0 (friends) or 1 (requests), once that list comes.
inline constexpr OpenerName<std::int64_t> GoodFriend_Main{"GoodFriend_Main"};
// The rankings: the classes and the first class asked anew; the screen opens when they come.
inline constexpr OpenerName<> Rank_Open{"Rank_Open"};
// The nearby players: page 1 asked for; the screen opens when it comes.
inline constexpr OpenerName<> Around_Open{"Around_Open"};
// The mount screen: asks for the ridden mount and opens when it comes.
inline constexpr OpenerName<> Ride_Open{"Ride_Open"};
// The pet screen: a fresh visit asks for the pets and opens when they come.
inline constexpr OpenerName<> pet_mainface_open{"pet_mainface_open"};
// The divine weapons: a new visit, the overview opening when the list comes.
inline constexpr OpenerName<> sb_01_Open{"sb_01_Open"};
// The welfare window, on the offer of that id when given (else the server's choice), once the
// server has answered.
inline constexpr OpenerName<std::optional<std::int64_t>> fuli_01_Open{"fuli_01_Open"};
// A chat link's team: joins that team-dungeon team; the room opens when the server answers.
inline constexpr OpenerName<std::int64_t> PepCopy_EnterFromChat{"PepCopy_EnterFromChat"};
// A wedding or marriage contest joined from a link: its id and contest flag.
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>>
    marry_joinbwzq{"marry_joinbwzq"};
// The couple dungeon room, created (quick entry 47) or the spouse's entered (48); the room opens
// when the server answers.
inline constexpr OpenerName<> EnterMarryCopy{"EnterMarryCopy"};
inline constexpr OpenerName<> EnterMarryCopyForChat{"EnterMarryCopyForChat"};
}  // namespace openers

class Openers {
 public:
  explicit Openers(Client& client) : client_(client) {}

  // Registers (or replaces) the opener of that name.
  template <class... P, class F>
  void add(OpenerName<P...> which, F open) {
    auto typed = std::make_shared<std::function<void(P...)>>(std::move(open));
    std::string name(which.name);
    // Bound with its parameter types, so `call` and the scenario checks see what it takes.
    client_.ops().bind(name, [typed](P... values) { (*typed)(std::move(values)...); });
    entries_[name] = Entry{typed, *client_.ops().find(name)};
  }

  // A C++ caller: the registered opener, or while none is the name with the values.
  template <class... P, class... A>
  void open(OpenerName<P...> which, A&&... values) const {
    if (auto it = entries_.find(which.name); it != entries_.end()) {
      (*static_cast<std::function<void(P...)>*>(it->second.typed.get()))(
          std::forward<A>(values)...);
      return;
    }
    client_.ops().call(which.name,
                       {typed::Conv<std::remove_cvref_t<P>>::give(std::forward<A>(values))...});
  }

  // A caller whose screen a build may leave out: the registered opener, else nothing (no named
  // operation, no log line). True when it ran.
  template <class... P, class... A>
  bool openIfBuilt(OpenerName<P...> which, A&&... values) const {
    auto it = entries_.find(which.name);
    if (it == entries_.end()) return false;
    (*static_cast<std::function<void(P...)>*>(it->second.typed.get()))(std::forward<A>(values)...);
    return true;
  }

  // A table row: the opener of that name with the row's values.
  void open(std::string_view name, const List& values) const {
    if (auto it = entries_.find(name); it != entries_.end()) {
      it->second.fromValues(values);
      return;
    }
    client_.ops().call(name, values);
  }

  bool registered(std::string_view name) const { return entries_.find(name) != entries_.end(); }

 private:
  struct Entry {
    std::shared_ptr<void> typed;  // the std::function<void(P...)> of its name
    Operations::Op fromValues;
  };
  Client& client_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace pilgrim
