// The records of the hero, the partners, their worn equipment and the bag.
//
// Worn-slot and bag-cell records are shared objects: the hero's or a partner's slot map, the
// member's `equip` list, the bag's cells and the forge's member entries hold the very same
// record, and screens keep references to them (a tooltip's record, a forge slot). A push that
// names a slot again refills that record in place and never replaces it, so every holder sees
// the new content at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/constants.h"

namespace pilgrim::role {

// A picture: picture id in an atlas.
using Picture = PictureSpec;

// One attribute line of a piece of equipment.
struct StatLine {
  std::int64_t statstype = 0;   // row of Role_basestats_T (the wire's type plus 1)
  std::int64_t statsvalue = 0;
  std::int64_t startUp = 0;     // star bonus of the line, in percent
  std::optional<int> statsicon;          // only for rows with an icon (1-8)
  std::optional<std::string> statsname;  // the same rows; the full item record gives none
};

// One of the three gem slots of a piece.
struct GemSlot {
  std::int64_t state = -2;  // -1 a gem is inlaid, -2 empty socket, -3 locked socket
  // an inlaid gem
  std::int64_t iconid = 0;
  std::int64_t level = 0;
  std::int64_t statstype = 0;   // row of Role_basestats_T
  std::int64_t statsvalue = 0;  // percent
  std::optional<Picture> icon;
  std::optional<int> statsicon;
  std::optional<std::string> statsname;
  // a locked socket: the strengthen level that opens it
  std::optional<int> openlevel;
};

// The equipment body: what a piece carries after its item head.
struct EquipBody {
  std::int64_t starlevel = 0;   // 0-10
  std::int64_t enchantlvl = 0;  // strengthen level
  std::int64_t fighting = 0;    // combat power of the piece
  std::int64_t subtype = 0;     // 6: a wing
  // The flags byte split into its three decimal digits (the full item record keeps none).
  std::optional<std::int64_t> isintens, isstarup, isinlay;
  std::vector<StatLine> basestats;
  std::array<GemSlot, 3> embedstones;
};

// The quality decoration of a grade (a row of EQUIP_QUALITY).
struct QualityLook {
  int namecolor = 0xFFFFFF;
  std::string_view levelquality;
  int frame_small = -1;
  int frame = -1;
  int particle = -1;
};

// The forge's previews, kept on the worn records they belong to. A preview that is present but
// not `filled` is the empty preview a piece gets when the server sent none for its slot.
struct EnchantPreview {
  bool filled = false;
  std::int64_t isMAX = 0;  // 0 can be raised, 1 at the top, 2 can be raised (extra panel)
  std::int64_t cost = 0;   // copper
  std::int64_t second = 0;
  std::int64_t nenchantlvl = 0;
  std::int64_t gain1 = 0, gain2 = 0;  // gains of the first and second base stat
};

// One star-up material of the forge (shared: previews link to it and see later counts).
struct StarMaterial {
  std::int64_t id = 0;
  std::optional<std::int64_t> iconid;
  std::string name;
  std::int64_t equipgrade = 0;
  std::int64_t num = 0;
  std::string desc;
  int namecolor = 0xFFFFFF;
  int frame_small = -1;
  int particle = -1;
  std::optional<Picture> icon;
};
using StarMaterialPtr = std::shared_ptr<StarMaterial>;

struct StarPreview {
  bool filled = false;
  std::int64_t id1 = 0, id2 = 0;
  std::int64_t isMAX = 0;
  std::int64_t current1 = 0, current2 = 0;  // star bonus of the two base stats now, percent
  // unless at the top
  std::optional<std::int64_t> next1, next2;
  std::optional<std::int64_t> materialnum1, materialnum2;
  StarMaterialPtr material1, material2;
};

// One worn slot or bag cell. `types` -1 is an empty slot or cell, 0 equipment, 1 goods with a
// goods id, above 1 other goods.
struct EquipRecord {
  std::int64_t uid = 0;  // the slot (0-6) or bag position (0-79) the record stands in
  std::int64_t types = -1;
  std::optional<std::int64_t> goodId;  // bag goods of kind 1
  // the item head (kind 0 and above)
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;  // row of EQUIP_QUALITY (the wire's grade plus 1)
  std::int64_t price = 0;
  std::int64_t equiplevel = 0;
  // bag goods (kind above 0)
  std::int64_t num = 0;
  std::int64_t sell = 0;  // 0: cannot be sold
  std::int64_t use = 0;   // 0: cannot be used
  std::string desc;
  std::optional<EquipBody> body;  // equipment (kind 0)
  std::optional<Picture> icon;    // picture `iconid` of the atlas "icon", as given
  std::optional<QualityLook> look;
  std::optional<Picture> actor;   // set when the record is stored into a member or the bag
  bool ifNEW = false;             // the bag page shows the cell's new marker
  std::optional<EnchantPreview> intens;
  std::optional<StarPreview> starup;

  bool empty() const { return types < 0; }
  // Empties the record in place for a new read: only `uid`, `types` -1 and the forge's previews
  // stay.
  void clear() {
    auto keptIntens = std::move(intens);
    auto keptStarup = std::move(starup);
    std::int64_t keptUid = uid;
    *this = EquipRecord{};
    uid = keptUid;
    intens = std::move(keptIntens);
    starup = std::move(keptStarup);
  }
};
using EquipPtr = std::shared_ptr<EquipRecord>;

// A member's worn slots by slot number 0-6 (6: the hero's wing); null where no push named it.
using SlotMap = std::array<EquipPtr, 7>;

// The hero record `role_data`.
struct HeroRecord {
  std::string name;
  std::string actorname;
  std::int64_t school = 0;  // row of ROLE_SCHOOL_T
  std::optional<int> schoolactor, schoolactor1;
  std::int64_t weapen = 0;  // weapon-glow level
  std::int64_t wing = -1;   // wing look; -1 none
  std::int64_t level = 0;
  std::int64_t zhanli = 0;  // the hero's own combat power
  std::array<std::int64_t, 8> shuxing{};  // the eight attributes, in Role_basestats_T order
  std::string guild;  // the attribute page's guild line: "无" without a guild
  std::string realm;  // the realm text; "" when the realm has no row
  int spiritcolor = 0xFFFFFF;
  // the partner-slot word split into four digits, most significant first
  std::int64_t position1 = 0, position2 = 0, position3 = 0, position4 = 0;
  std::array<EquipPtr, 7> equip;  // by slot; the wing is slot 6
};
using HeroPtr = std::shared_ptr<HeroRecord>;

// A partner's godhood: training costs, the four pillars, and what the godhood push adds.
struct Godhood {
  std::int64_t cost1 = 0;  // pieces one training costs
  std::int64_t cost2 = 0;  // pieces the evolution costs
  std::array<std::pair<std::int64_t, std::int64_t>, 4> pillars{};  // {value, maximum}
  // from the godhood push
  std::optional<std::int64_t> flag1, flag2;  // -1 none, 0 not met, 1 met
  std::optional<std::string> need1, need2;
  std::optional<std::int64_t> eMark;  // 1 while a further evolution exists
  std::optional<std::int64_t> sumnum;
  std::optional<Picture> piece_actor;
  std::optional<std::int64_t> iMark;  // 0: training has reached its maximum
};

// A partner record: one entry of `back_role_data`, shared by `Back_Role_Data` and the partner's
// seat of `pet_data`.
struct PartnerRecord {
  std::int64_t partnerId = 0;
  std::array<EquipPtr, 7> equip;
  std::int64_t flag = 0;  // 1: in the lineup
  std::int64_t quality = 0;  // row of PET_QUALITY
  std::int64_t type = 0;     // row of PETS_SCHOOL_T
  std::string name;
  std::string actorname;
  std::int64_t level = 0;
  std::int64_t zhanli = 0;
  std::array<std::int64_t, 8> shuxing{};
  std::int64_t follow_flag = 0;  // 0 not following, 1 following, 2 cannot follow
  std::int64_t isfight = 0;
  std::int64_t ifact = 0;   // the fate bond is active
  std::int64_t exmark = 0;  // the role list shows the partner's mark
  std::string yfname, yfdesc;
  bool islock = false;
  bool is_on = false;
  std::optional<Godhood> sg;
};
using PartnerPtr = std::shared_ptr<PartnerRecord>;

// One of the four partner seats of the role screen.
struct PetSlot {
  PartnerPtr partner;  // a lineup partner, else none
  bool islock = false;
  bool is_on = false;
  std::string unlock_need;  // a locked seat: the realm that opens it
};

// One title of the hero.
struct TitleLine {
  std::int64_t statstype = 0;  // row of Role_basestats_T
  std::int64_t statsvalue = 0;
};
struct TitleDesc {
  int icon = -1;     // the attribute's icon (atlas "buttontpz")
  std::string text;  // "+120"
};
struct TitleRecord {
  std::int64_t uid = 0;
  std::int64_t iconid = -1;  // picture of the atlas "title"; -1 none
  std::int64_t type = 0;     // 1: the popup shows the name as text
  std::int64_t unlock = 0;   // 0 locked, 1 owned, 2 worn
  std::string name;
  std::vector<TitleLine> basestats;
  std::string need;  // what gains the title
  std::optional<Picture> actor;
  // the bonus lines that have an attribute icon, in order (no gaps)
  std::vector<TitleDesc> desc;
};

}  // namespace pilgrim::role
