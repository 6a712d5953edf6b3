// The hero and partner records (`RoleHandle`): the worn-equipment push, the hero record
// `role_data`, one record per partner, the ordered partner list `Back_Role_Data` and the four
// partner seats `pet_data` of the role screen, the titles and the partners' godhood. The host
// owns the truth (the hero's and partners' numbered properties); these records are copies taken
// when the role screen opens, a push arrives or a caller asks for a refresh.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/changes.h"
#include "network/handle_base.h"
#include "network/push_reader.h"
#include "role/records.h"

namespace pilgrim::role {

// What the role screen's state `role_mind` holds that the records read. The screens keep their
// own fields beside these.
struct RoleMind {
  bool makeupFlag = false;                  // the bag is being tidied: pushes mark nothing new
  std::optional<std::int64_t> shengeIndex;  // the partner chosen on the godhood page, from 0
};

// Realm names by index, for the partner seats a realm opens.
inline constexpr std::array<const char*, 9> kSeatRealms{
    "逍遥散人", "大乘散仙", "玄门地仙", "混元真仙", "太乙真仙",
    "玄天金仙", "大罗金仙", "鸿蒙圣仙", "元始圣仙"};
// The name of realm index `digit`, "" for a digit that names no realm.
std::string seatRealmName(std::int64_t digit);

// Numbered properties of the hero (`getPropValue` of the hero) and of a partner.
namespace hero_prop {
inline constexpr int School = 1, Copper = 4, Gold = 5, Level = 6, FirstAttribute = 9,
                     TotalPower = 17, WeaponGlow = 18, Realm = 23, PartnerSeats = 34,
                     OwnPower = 36, Wing = 37;
}
namespace partner_prop {
inline constexpr int Quality = 1, Level = 2, FirstAttribute = 3, Power = 11, Follow = 12,
                     Pillar1 = 13, PillarMax = 14, Pillar2 = 15, Type = 16, Pillar3 = 17,
                     FateActive = 18, Pillar4 = 19, Mark = 20, EvolveCost = 21, InLineup = 22,
                     TrainCost = 23;
inline constexpr int FateName = 29, FateDesc = 30;  // text properties
}

// What a finished request changed of the members' records. The flows that change them (the
// tooltips, the titles popup, the swap) notify it on `RoleHandle::changes` once the records hold
// the change; the open role screen follows it and redraws what it shows of it.
struct RoleChange {
  enum class Kind {
    HeroAttributes,    // a title worn or taken off: the hero's attributes
    Attributes,        // the attributes and combat power of the members shown
    WingTakenOff,      // the hero's wing went back to the bag
    WingPutOn,         // the hero wears a wing from the bag
    EquipmentSwapped,  // two members exchanged their worn pieces; `member` is the one shown
    PartnerEvolved,    // the partner `member` evolved to the next quality
  };
  Kind kind = Kind::Attributes;
  std::int64_t member = -1;  // a partner id, -1 the hero
};

class RoleHandle : public HandleBase {
 public:
  using Callback = std::function<void()>;
  // One partner met in a worn-equipment push, with its worn slots.
  struct PartnerSlots {
    std::int64_t partnerId = 0;
    SlotMap slots;
  };

  explicit RoleHandle(Client& client);

  // ----- pushes
  // The worn-equipment push: the slots that changed for one member.
  void getSvrData(std::int64_t code) override;
  // The titles push: replaces `title_data`.
  void getTitleSvrData(std::int64_t code);
  // The godhood push: into the `sg` of the partner the godhood page has chosen.
  void getGodHoodData();
  // Four training values, kept as texts.
  void getsgpyValue();

  // ----- records
  // Stores the slot's record of a member's slot map into that member's `equip` (the partner's,
  // or the hero's when `partner` is none); without a slot only makes sure slots 0-5 exist.
  void updateRoleEquip(const SlotMap& slots, std::optional<std::int64_t> uid,
                       const PartnerPtr& partner);
  // Rebuilds `Back_Role_Data`, `pet_data` and `role_data` from the host and gives every bag
  // position without a record an empty one.
  void fitRoleEquip();
  void role_back_dataReOrder();
  // Refreshes one member of the role screen's list: 3 the hero, 1 and 2 seats 1 and 2, 4 and 5
  // seats 3 and 4; any other index does nothing.
  void getPropValue(std::int64_t index);
  void getPartenerDesc(PartnerRecord& record);
  void ChangeRoleData();
  void ChangePartenerDeta(std::int64_t partnerId, bool evolved);
  // The hero's copper and gold ingots.
  std::pair<std::int64_t, std::int64_t> getMoneyAndGold() const;
  std::int64_t getSumCOMBAT_SCORE() const;
  // Swaps all worn equipment of two members (a partner by id, the hero by -1).
  void swapzb(Callback callback, std::int64_t first, std::int64_t second);
  // Asks a partner to follow the hero (1) or stop (0).
  void letSellswordFollow(Callback callback, std::int64_t partnerId, std::int64_t follow);
  // Opens the role screen on its attributes page (through the opener the role screen registers).
  void Role_Open();
  // The member of a role-list row (0-4: seat 3, seat 1, the hero, seat 2, seat 4): nothing for
  // the hero's row or a seat without a partner.
  PartnerPtr getRoleDataByIndex(std::int64_t row) const;

  // ----- titles and godhood
  void initTitleData(Callback callback);
  // Wears (an owned title) or takes off (the worn one) the title at `index` (from 1).
  void UseTitle(Callback callback, std::int64_t index);
  // Makes the `sg` of entry `index` (from 1) of `Back_Role_Data` anew from the partner's
  // properties.
  void getsgValue(std::int64_t index);
  void sgpyData(std::int64_t partnerId);
  void confirmsgpy(std::int64_t partnerId);

  // ----- reset at re-login and change of account: every record above and the bag's are
  // emptied, whatever the bag held.
  void InitBackpackData();

  // The forge keeps its own members over the same worn records: it hears of every slot a
  // worn-equipment push stores (once without a slot when the push names none), after the member
  // record has it. (It forgets the former account in a reset step of its own.)
  struct WornListener {
    std::function<void(const SlotMap&, std::optional<std::int64_t> uid,
                       std::optional<std::int64_t> partnerId)>
        slotStored;
  };
  void setWornListener(WornListener listener) { worn_ = std::move(listener); }

  // ----- state
  const HeroPtr& role_data() const { return role_data_; }
  const std::optional<SlotMap>& zhujue() const { return zhujue_; }
  const std::optional<std::vector<PartnerSlots>>& partners() const { return partners_; }
  const std::vector<PartnerPtr>& back_role_data() const { return back_role_data_; }
  const std::vector<PartnerPtr>& Back_Role_Data() const { return Back_Role_Data_; }
  const std::vector<PetSlot>& pet_data() const { return pet_data_; }
  const std::vector<TitleRecord>& title_data() const { return title_data_; }
  const std::array<std::string, 4>& partnersgpy() const { return partnersgpy_; }
  RoleMind role_mind;
  Changes<RoleChange> changes;

 private:
  std::int64_t heroProp(int id) const;
  std::int64_t wingLook() const;
  std::int64_t petProp(std::int64_t partnerId, int id) const;
  PartnerPtr backRoleEntry(std::int64_t partnerId) const;
  Godhood makeGodhood(std::int64_t partnerId) const;

  HeroPtr role_data_;
  std::optional<SlotMap> zhujue_;
  std::optional<std::vector<PartnerSlots>> partners_;
  std::vector<PartnerPtr> back_role_data_;
  std::vector<PartnerPtr> Back_Role_Data_;
  std::vector<PetSlot> pet_data_;
  std::vector<TitleRecord> title_data_;
  std::array<std::string, 4> partnersgpy_;
  WornListener worn_;
};

}  // namespace pilgrim::role
