// The forge's data and protocol (`StrengthenHandle`): one entry per member (the hero and each
// partner a worn-equipment push named) whose slot map holds the very records the role data
// holds; the member list the forge shows; the strengthen and star-up previews fetched on demand;
// the star-up materials, the gems at hand and one gem's detail; the tab marks; the requests of
// the three tabs and the two openers every other screen reaches the forge through.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "network/handle_base.h"
#include "role/records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The forge on a tab kind, member and piece, once the piece has been fetched.
inline constexpr OpenerName<std::int64_t, std::int64_t, std::int64_t> Strengthen_Main{
    "Strengthen_Main"};
}  // namespace pilgrim::openers

namespace pilgrim::strengthen {

using role::EquipPtr;
using role::SlotMap;

// One member of the forge.
struct ForgeMember {
  std::string name;
  std::int64_t is_fight = 1;  // 1: in the lineup (always for the hero)
  int namecolor = 0xFFFFFF;
  std::string actorName;
  std::optional<std::int64_t> partnerId;  // partners only
  std::optional<SlotMap> zbs;             // slot -> the record the role data holds
  std::vector<EquipPtr> equips;           // workable pieces of slots 0-5, rebuilt at each open
};
using ForgeMemberPtr = std::shared_ptr<ForgeMember>;

// The member list of the forge screen: the hero first, then the partners; and the copper and
// gold the hero held when the forge last read them (`updateMoney`).
struct StrengthenData {
  std::vector<ForgeMemberPtr> members;
  std::int64_t money = 0;
  std::string moneystr;
  std::int64_t gold = 0;
};

// What changed of the forge's records, for the screens that show them.
struct StrengthenChange {
  enum class Kind {
    Money,       // the copper and gold held
    Marks,       // the tab marks
    Materials,   // the star-up materials' counts
    GemInlaid,   // a gem went into `slot` of the piece a popup works on
    GemChanged,  // the gem of `slot` levelled up or came out
  };
  Kind kind = Kind::Money;
  int slot = -1;  // the gem slot, from 0
};

// One gem at hand.
struct Jewel {
  std::int64_t id = 0;
  std::optional<std::int64_t> iconid;
  std::string name;
  std::int64_t equipgrade = 0;
  std::int64_t num = 0;
  std::string desc;
  std::optional<role::Picture> icon;  // the row's picture
};
using JewelPtr = std::shared_ptr<Jewel>;

struct JewelList {
  std::vector<JewelPtr> gems;  // by position
  bool INITed = false;         // a full entry has arrived since the forge opened
};

// The detail of one inlaid gem.
struct InlayDetail {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;
  std::int64_t level = 0;
  std::int64_t litlaysum = 0;  // owned count of this gem
  std::int64_t statstype = 0;  // row of Role_basestats_T
  std::int64_t statsvalue = 0;
  std::int64_t isMAX = 0;
  std::optional<std::int64_t> nextvalue;
  std::optional<std::int64_t> needed;
  // for the gem popup
  std::optional<role::Picture> gicon;
  int gframe = -1;
  int particle = -1;
  std::string statsname;
  std::vector<std::string> rdata;
};

class StrengthenHandle : public HandleBase {
 public:
  using Done = std::function<void()>;

  explicit StrengthenHandle(Client& client);

  // ----- pushes
  void getStrengData(std::int64_t code);
  void getStarData(std::int64_t code);
  void getStarMaterial(std::int64_t code);
  void getJewelData(std::int64_t code);
  void getInlayData(std::int64_t code);
  void getGantanhaoData(std::int64_t code);

  // ----- members
  // Called by the worn-equipment push once per slot entry (or once without a slot): links the
  // slot of the member's slot map (the hero's without a partner id).
  void updateRoleEquip(const SlotMap& slots, std::optional<std::int64_t> uid,
                       std::optional<std::int64_t> partnerId);
  // Rebuilds the member list, drops the shown members' previews and empties the gem list.
  void fitRoleEquip();
  // Copies the latest previews of kind 0 (strengthen) or 1 (star-up) onto member `position`'s
  // pieces (from 1).
  void fitEquipData(std::int64_t kind, std::int64_t position = 1);

  // ----- requests (member and piece indexes from 0)
  void viewEquipData(Done done, std::int64_t kind, std::int64_t member, std::int64_t piece);
  void enchantEquip(Done done, std::int64_t member, std::int64_t piece, std::int64_t mode);
  void StarEquip(Done done, std::int64_t member, std::int64_t piece, std::int64_t mode);
  void JewelView(Done done);
  void JewelUPOpen(Done done, std::int64_t member, std::int64_t piece, std::int64_t hole);
  void JewelInlay(Done done, std::int64_t member, std::int64_t piece, std::int64_t gem,
                  std::int64_t hole);
  void JewelUP(Done done, std::int64_t member, std::int64_t piece, std::int64_t op,
               std::int64_t hole);

  // ----- openers
  // Tab 0 strengthen, 1 star-up, 2 gem inlay; each value defaults to 0.
  void Strength_Open(std::optional<std::int64_t> kind = {}, std::optional<std::int64_t> member = {},
                     std::optional<std::int64_t> piece = {});
  // Gives whether the forge opens: false when the member wears no piece in that slot.
  bool Strength_Open_By_Ids(std::int64_t kind, std::optional<std::int64_t> partnerId,
                            std::optional<std::int64_t> slot);

  // At a change of account everything of the former account is forgotten: the members, the
  // money, the previews, the star-up materials, the gems and the gem detail, the tab marks, and
  // the views still waiting to be sent.
  void forgetAccount();

  // The forge screen's opener (tab, member, piece, each from 0), which the screen's module
  // installs; the openers end in it once the first preview has arrived.

  // Reads the copper and gold the hero holds into `Strengthen_Data`; the screens hear of it.
  void updateMoney();

  // ----- state
  // Each change of the records below, after it is stored (see StrengthenChange).
  Changes<StrengthenChange> changes;
  const ForgeMemberPtr& hero() const { return hero_; }
  const std::vector<ForgeMemberPtr>& partnerMembers() const { return partners_; }
  StrengthenData Strengthen_Data;
  const std::optional<std::map<std::int64_t, role::EnchantPreview>>& intens() const {
    return intens_;
  }
  const std::optional<std::map<std::int64_t, role::StarPreview>>& starup() const {
    return starup_;
  }
  const std::vector<role::StarMaterialPtr>& Strengthen_StarMaterials() const { return materials_; }
  const JewelList& Strengthen_jewel() const { return jewels_; }
  const std::optional<InlayDetail>& Xiangqian_Data() const { return inlay_; }
  const std::array<std::int64_t, 2>& Strengthen_gantanhao() const { return gantanhao_; }
  // Showing the star-up (0) or gem (1) tab takes its mark down.
  void clearMark(std::size_t which) {
    if (which < gantanhao_.size()) gantanhao_[which] = 0;
  }

 private:
  struct Target {
    std::size_t member = 0;  // position in the member list
    std::size_t piece = 0;   // position in the member's pieces
    std::int64_t partnerId = -1;
    std::int64_t slot = 0;
  };
  std::optional<Target> resolve(std::optional<std::int64_t> check, std::int64_t member,
                                std::int64_t piece) const;
  void fillEquips(ForgeMember& m);
  // Sends a view of the previews; a view already out is waited for, so that the previews of one
  // member never land on another.
  void sendView(std::int64_t kind, std::int64_t partnerId, std::int64_t slot, std::int64_t opening,
                Done completion);
  void viewDone();

  ForgeMemberPtr hero_;
  std::vector<ForgeMemberPtr> partners_;
  std::optional<std::map<std::int64_t, role::EnchantPreview>> intens_;  // by slot
  std::optional<std::map<std::int64_t, role::StarPreview>> starup_;     // by slot
  std::vector<role::StarMaterialPtr> materials_;
  JewelList jewels_;
  std::optional<InlayDetail> inlay_;
  std::array<std::int64_t, 2> gantanhao_{0, 0};

  struct View {
    std::int64_t kind, partnerId, slot, opening;
    Done completion;
  };
  bool viewOut_ = false;
  std::deque<View> waitingViews_;
};

}  // namespace pilgrim::strengthen
