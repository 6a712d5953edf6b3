// The player action menu's actions: what a tapped row of `chakan_main` does to the player or
// guild the menu was opened on. The menu itself (its rows, their pictures, one menu at a time)
// is the screen kit's; each action is a typed call into the feature it leads to: flowers, private
// chat, the other player's view, friends, the guild, mail, the duel invitation, and recharge,
// which is still reached by its name.
//
// The menu closes at once for private chat, the position popup, mail and recharge; right after
// the flower dialog opens; when the player's view opens; and on the completion of every request
// the other actions send, so a refused request (whose completion never runs) leaves it open.
// A cancelled confirm leaves it open too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pilgrim {

class Client;

namespace kit {
class ChakanMenuScreen;
struct MenuTarget;
}  // namespace kit

namespace playermenu {

using kit::ChakanMenuScreen;

// The action ids of the menu's fixed table.
enum Action : int {
  GiveFlowers = 1,
  PrivateChat = 2,
  ViewPlayer = 3,
  AddFriend = 4,
  InviteToGuild = 5,
  ViewGuildLeader = 6,
  ApplyToGuild = 7,
  SetPosition = 8,
  ChallengeGuild = 9,
  WriteMail = 10,
  InviteToDuel = 11,
  DeleteFriend = 12,
  ExpelMember = 13,
  WithdrawApplication = 14,
  RechargeFor = 15,
};

class PlayerMenu {
 public:
  explicit PlayerMenu(Client& client) : client_(client) {}

  // `whichTips_Beseleced_Event_TouchUpInside`: runs the action of the row the list reported
  // last; a row outside the menu's entries does nothing.
  void whichTips_Beseleced_Event_TouchUpInside(ChakanMenuScreen& menu);

 private:
  using Target = kit::MenuTarget;
  using MenuPtr = std::shared_ptr<ChakanMenuScreen>;

  void giveFlowers(const MenuPtr& menu, const Target& t);
  void addFriend(const MenuPtr& menu, const Target& t);
  void apply(const MenuPtr& menu, const Target& t, bool withdraw);
  void setPosition(const MenuPtr& menu, const Target& t);
  void challenge(const MenuPtr& menu, const Target& t);
  void deleteFriend(const MenuPtr& menu, const Target& t);
  void expel(const MenuPtr& menu, const Target& t);
  void rechargeFor(const MenuPtr& menu, const Target& t);
  void confirm(const std::string& text, int size, std::function<void()> onOk);

  Client& client_;
};

}  // namespace playermenu
}  // namespace pilgrim
