#include "playermenu/player_menu.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "chat/install.h"
#include "core/client.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/richtext.h"
#include "guild/faction_handle.h"
#include "guild/members.h"
#include "guild/requests.h"
#include "kit/menu_target.h"
#include "login/notice_handle.h"
#include "mail/readers.h"
#include "network/response_service.h"
#include "playerinfo/chakan_handle.h"
#include "playerinfo/flowers_share.h"
#include "playerinfo/friends.h"
#include "playerinfo/rank.h"
#include "kit/openers.h"

namespace pilgrim::playermenu {

namespace {

constexpr const char* kChallengeQuestion = "确认发起挑战？";
// The confirms ask at this size; the recharge's at the confirm's own size.
constexpr int kConfirmSize = 25, kRechargeSize = 22;
// Recharge opens on its recharge-list page.
constexpr std::int64_t kRechargeListPage = 0;

using kit::MenuFrom;

// The list the target was picked in, while the screen that opened the menu is still there:
// once it has gone there is no row left to act on.
MenuFrom pickedIn(const ChakanMenuScreen& menu) {
  return menu.callerOpen() ? menu.target.from : MenuFrom::Elsewhere;
}

// Closes the menu, when it is still open.
std::function<void()> closes(Client& client, const std::shared_ptr<ChakanMenuScreen>& menu) {
  Client* c = &client;
  std::weak_ptr<ChakanMenuScreen> weak = menu;
  return [c, weak] {
    if (auto m = weak.lock()) c->get<Screens>().close(m);
  };
}

}  // namespace

void PlayerMenu::whichTips_Beseleced_Event_TouchUpInside(ChakanMenuScreen& m) {
  if (m.index < 0 || m.index >= static_cast<int>(m._MENU.size())) {
    client_.log().formatLog("player action menu: row %d is not one of its %d actions", m.index,
                            static_cast<int>(m._MENU.size()));
    return;
  }
  auto menu = std::dynamic_pointer_cast<ChakanMenuScreen>(m.shared_from_this());
  if (!menu) return;
  const Target& t = m.target;
  auto close = closes(client_, menu);
  switch (m._MENU[static_cast<std::size_t>(m.index)].id) {
    case GiveFlowers:
      giveFlowers(menu, t);
      break;
    case PrivateChat:
      // The chat window refuses a chat with the player himself; the menu goes either way.
      client_.get<Openers>().open(openers::chatprivateMain, t.id, t.name);
      close();
      break;
    case ViewPlayer:
      client_.get<playerinfo::ChakanHandle>().ziliao_Open(t.id, ProxyPtr(menu), std::nullopt);
      break;
    case AddFriend:
      addFriend(menu, t);
      break;
    case InviteToGuild:
      client_.get<guild::FactionHandle>().Faction_rubangyaoqing(close, t.id);
      break;
    case ViewGuildLeader:
      client_.get<playerinfo::ChakanHandle>().ziliao_Open(t.guildLeader, ProxyPtr(menu), std::nullopt);
      break;
    case ApplyToGuild:
      apply(menu, t, false);
      break;
    case SetPosition:
      setPosition(menu, t);
      break;
    case ChallengeGuild:
      challenge(menu, t);
      break;
    case WriteMail:
      close();
      mail::MailWriter::NewMail_open(client_, false, 2, t.name);
      break;
    case InviteToDuel:
      client_.get<login::NoticeHandle>().qiecuoyaoqing(close, t.id);
      break;
    case DeleteFriend:
      deleteFriend(menu, t);
      break;
    case ExpelMember:
      expel(menu, t);
      break;
    case WithdrawApplication:
      apply(menu, t, true);
      break;
    case RechargeFor:
      rechargeFor(menu, t);
      break;
    default:
      break;
  }
}

void PlayerMenu::confirm(const std::string& text, int size, std::function<void()> onOk) {
  // The name goes into markup: escaped, it shows as itself.
  client_.get<Dialogs>().popMakeSureForm(richtext::paragraph({richtext::Span{text, size}}),
                                         std::move(onOk));
}

void PlayerMenu::giveFlowers(const MenuPtr& menu, const Target& t) {
  std::function<void()> sent;
  if (kit::inGuildWindow(pickedIn(*menu))) {
    // Roses cost gold: the guild window's own values are read from the hero again.
    Client* c = &client_;
    sent = [c] { c->get<guild::FactionHandle>().readHeroValues(); };
  }
  playerinfo::FlowerDialog::FlowersMain(client_, t.id, std::move(sent));
  closes(client_, menu)();
}

void PlayerMenu::addFriend(const MenuPtr& menu, const Target& t) {
  auto& friends = client_.get<playerinfo::GoodFriendHandle>();
  // On the friends screen with its requests loaded the target is a requester: accepting him
  // is left to the server, at the cap too.
  if (pickedIn(*menu) == MenuFrom::FriendRequests) {
    friends.acceptApply(closes(client_, menu), t.id);
  } else {
    friends.addGoodFriend(closes(client_, menu), t.name);
  }
}

void PlayerMenu::apply(const MenuPtr& menu, const Target& t, bool withdraw) {
  Client* c = &client_;
  auto close = closes(client_, menu);
  const std::uint8_t flag = withdraw ? 1 : 0;
  const MenuFrom from = pickedIn(*menu);
  const std::int64_t page = t.page;
  const int row = t.row;
  if (kit::inGuildWindow(from)) {
    client_.get<guild::FactionHandle>().Faction_shenqing(
        [c, page, row, withdraw, close] {
          c->get<guild::FactionHandle>().markApplied(page, row, !withdraw);
          close();
        },
        page, row, flag);
    return;
  }
  if (from == MenuFrom::Ranking) {
    const int shown = static_cast<int>(page);
    client_.get<ResponseService>().send(
        guild::requests::Apply{.guildId = static_cast<std::int32_t>(t.id), .withdraw = flag},
        [c, shown, row, withdraw, close] {
          c->get<playerinfo::RankHandle>().markApplied(shown, row, !withdraw);
          close();
        });
  }
  // Any other caller has no guild row to mark: nothing is asked and the menu stays.
}

void PlayerMenu::setPosition(const MenuPtr& menu, const Target& t) {
  const bool member = pickedIn(*menu) == MenuFrom::GuildMembers;
  closes(client_, menu)();
  if (member) guild::PositionPopup::bangpai_zhiwei_Open(client_, t.row);
}

void PlayerMenu::challenge(const MenuPtr& menu, const Target& t) {
  Client* c = &client_;
  const std::int64_t guildId = t.id;
  confirm(kChallengeQuestion, kConfirmSize, [c, guildId, close = closes(client_, menu)] {
    c->get<guild::FactionHandle>().Faction_DEKARON(close, guildId);
  });
}

void PlayerMenu::deleteFriend(const MenuPtr& menu, const Target& t) {
  Client* c = &client_;
  const std::int64_t id = t.id;
  // Only the friends screen's own list is what the menu acted on; opened from another screen
  // (the ranking, over the friends screen too) the delete leaves every list as it stands.
  const bool fromFriends = kit::inFriendsScreen(pickedIn(*menu));
  confirm("确认删除好友：" + t.name + " ？", kConfirmSize,
          [c, id, fromFriends, close = closes(client_, menu)] {
            c->get<playerinfo::GoodFriendHandle>().deleteFriend(
                [c, id, fromFriends, close] {
                  if (fromFriends) c->get<playerinfo::GoodFriendHandle>().friendDeleted(id);
                  close();
                },
                id);
          });
}

void PlayerMenu::expel(const MenuPtr& menu, const Target& t) {
  Client* c = &client_;
  // The member kicked is the one the menu was opened on, while the guild window that listed him
  // is still there: he is looked up when OK is pressed, since the member list may have come again
  // in another order meanwhile, and once he has left it nothing is asked. His row leaves the
  // member list and the members page is built again from the rows that stay.
  const bool member = pickedIn(*menu) == MenuFrom::GuildMembers;
  std::weak_ptr<Proxy> caller = menu->parentf;
  confirm("确认踢出玩家：" + t.name + " ？", kConfirmSize,
          [c, member, caller, id = t.id, close = closes(client_, menu)] {
            if (!member || caller.expired()) return;
            auto& guild = c->get<guild::FactionHandle>();
            const auto& list = guild.Faction_data().memberlist;
            if (!list) return;
            const auto it = std::find_if(list->rows.begin(), list->rows.end(),
                                         [id](const guild::MemberRow& m) { return m.id == id; });
            if (it == list->rows.end()) return;
            guild.Faction_zhiwei([close](std::optional<int>) { close(); },
                                 static_cast<std::int64_t>(it - list->rows.begin()), -1);
          });
}

void PlayerMenu::rechargeFor(const MenuPtr& menu, const Target& t) {
  // The menu goes first, and the confirm stands on its own: cancelling it leaves no menu.
  closes(client_, menu)();
  Client* c = &client_;
  const std::int64_t id = t.id;
  confirm("您是否为" + t.name + "充值?", kRechargeSize, [c, id] {
    c->get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(kRechargeListPage),
                           std::optional<std::int64_t>(id));
  });
}

// ---------------------------------------------------------------- install

void installPlayerMenu(Client& client) {
  client.install<PlayerMenu>();
  Client* c = &client;
  client.get<kit::ActionMenu>().setMenuDispatcher([c](ChakanMenuScreen& menu) {
    c->get<PlayerMenu>().whichTips_Beseleced_Event_TouchUpInside(menu);
  });
}

}  // namespace pilgrim::playermenu
