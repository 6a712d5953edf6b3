// Another player's view (`ChakanHandle`, `Chakan_data`): the viewed player and his partners as the
// view push sends them, each with the seven worn slots once they have come. A view replaces the
// whole record; a partner's equipment is fetched the first time his row is chosen and stays on
// his row until the next view. Every reader reads its whole push first: a push that ends early,
// or names a slot outside 0-6, is logged and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "role/records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// Another player's view, once the player has been fetched.
inline constexpr OpenerName<> ziliao_Main{"ziliao_Main"};
// The own profile, once it has been fetched.
inline constexpr OpenerName<> ziliao_main_Open{"ziliao_main_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace playerinfo {

// A row of the view: entry 1 the viewed player, the others his partners.
struct ViewedMember {
  bool hero = false;
  std::int64_t id = 0;
  std::string actorname;
  std::string name;
  std::string pnpath;       // the avatar's picture name (the player only)
  std::int64_t VIP = 0;
  std::int64_t LV = 0;
  std::int64_t sumfighting = 0;
  std::int64_t school = 0;  // the player: school + 1; a partner: his type as sent
  std::int64_t weapen = 0;
  std::int64_t wing = -1;
  std::int64_t jingjie = 1;
  std::string Motto;
  std::string fuqi;
  std::int64_t isfuqi = 0, isfriend = 0;
  std::int64_t pinzhi = 1;  // a partner's quality grade + 1
  std::string pettypes;     // a partner's type name
  int namecolor = 0xFFFFFF;
  // The info column: an emblem (atlas, picture) and five texts.
  std::optional<std::pair<std::string, int>> emblem;
  std::array<std::string, 5> fdata;
  std::optional<role::SlotMap> zbs;  // the seven slots, once they have come
};

// The own profile (`MyInfo`).
struct MyInfo {
  std::optional<std::string> pnpath;  // the avatar's file name; "-N.png" a built-in one
  std::optional<std::int64_t> xgncgold;  // the price of a nickname change
  std::string sign;
  std::string yaoqingma;
  std::int64_t haserweima = 0;
  std::string erweimaurl;
  std::string erweimapic;
  std::optional<std::string> npnpath;  // the name the next uploaded avatar is saved under
};

enum class ChakanChange { View, Equipment, Profile };

class ChakanHandle {
 public:
  explicit ChakanHandle(Client& client) : client_(client) {}

  // `ziliao_Open(id [, screen to close [, cross-server flag]])`: asks for the view; its
  // completion attaches the player's slots, opens the view and closes the given screen.
  void ziliao_Open(std::int64_t id, std::optional<ProxyPtr> toClose,
                   std::optional<std::int64_t> cross);

  // UI_TYPE_VIEW_PLAYER_MERGODHOOD and UI_TYPE_VIEW_MER.
  void getRolePetsData(std::int64_t code);
  void getEquipData(std::int64_t code);
  // The staged slots onto their row: the player's, or the first partner of that id.
  void fitRolePetsEquips();
  // Runs `then` once row `index`'s slots are there, asking for a partner's first; the player's
  // row without slots does nothing.
  void viewRolePetsEquips(std::function<void()> then, int index);

  // ----- the own profile
  // `gerenziliao_Open`: asks for the profile, whose completion opens it.
  void gerenziliao_Open();
  void getMyInfoData(std::int64_t code);  // UI_TYPE_VIEW_MY_INFO
  // UI_TYPE_UPLOAD_FILE_NAME: the name the next upload is saved under, kept only when it is a
  // plain file name.
  void zialiaoshangchuan_getSvrData();
  // `xiugaiziliao`: kind 0 restores the default avatar, 1 changes the nickname, 2 the
  // signature; the completion runs only while `owner` is open.
  void xiugaiziliao(const ProxyPtr& owner, std::function<void()> done, std::int64_t kind,
                    const std::string& value = {});
  // C_UI_GET_UPLOAD_FILE_NAME: the avatar just posted; its completion makes it the avatar.
  void sendUploadedName(std::function<void()> done);
  void setAvatar(std::string name) { my_.pnpath = std::move(name); }
  // `inputduihuan`: the gift code as typed.
  void inputduihuan(std::function<void()> done, const std::string& code);
  const MyInfo& myInfo() const { return my_; }

  const std::vector<ViewedMember>& Chakan_data() const { return data_; }
  std::int64_t crossFlag() const { return cross_; }
  void forget();


  Changes<ChakanChange> changes;

 private:
  Client& client_;
  std::vector<ViewedMember> data_;
  std::int64_t cross_ = 0;
  // The staged equipment push.
  bool stagedPlayer_ = false;
  std::optional<std::int64_t> stagedPartner_;
  std::optional<role::SlotMap> staged_;
  MyInfo my_;
};

}  // namespace playerinfo
}  // namespace pilgrim
