// Fixed tables built into the layer (the constants module): attributes, schools, qualities,
// realms and the per-screen tables of the framework. Immutable after load.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

constexpr int SCRIPT_GAME_STATE_RUN = 2;
constexpr int SCRIPT_GAME_STATE_BATTLE = 3;
constexpr int SCRIPT_GAME_GS_GAMEOPEN = 5;
constexpr int SCRIPT_GAME_GS_COVER = 13;

constexpr int PLATFORM_UNKNOWN = 0;
constexpr int PLATFORM_IOS = 1;
constexpr int PLATFORM_ANDROID = 2;
constexpr int PLATFORM_WIN32 = 3;
constexpr int PLATFORM_MARMALADE = 4;
constexpr int PLATFORM_LINUX = 5;
constexpr int PLATFORM_BADA = 6;
constexpr int PLATFORM_BLACKBERRY = 7;
constexpr int PLATFORM_MAC = 8;

// A picture everywhere in the layer: picture id and atlas name.
struct PictureSpec {
  int actionId = -1;
  std::string_view actorname;
};

struct EmptyAnim {
  PictureSpec ui{56, "ui"};
  PictureSpec icon{143, "icon"};
};
inline constexpr EmptyAnim EmptyAnimData{};

struct BaseStat {
  std::string_view name;
  int picture;  // atlas "buttontpz"; -1 none
  std::string_view desc;
};
// Indexed by attribute number 1-14 (index 0 unused).
extern const std::array<BaseStat, 15> Role_basestats_T;

struct School {
  std::string_view name;
  std::string_view desc;
  int bigPicture;  // atlas "ui"
  int icon;        // atlas "buttontpz"
  int badge;       // atlas "ui"
};
// Indexed by school number 1-4 (the wire's school value plus 1; index 0 unused).
extern const std::array<School, 5> ROLE_SCHOOL_T;

struct Quality {
  int nameColor;            // 0xRRGGBB
  std::string_view label;   // shown before "品质"
  int smallFrame;
  int frame;
  int particle;
};
// By quality grade (wire grade + 1), 1-7.
extern const std::array<Quality, 8> EQUIP_QUALITY;

struct PetQuality {
  int nameColor;
  std::string_view word;  // shown before "色武将"
  int card;
  int cardOverlay;
};
extern const std::array<PetQuality, 7> PET_QUALITY;

struct Realm {
  int nameColor;
  std::string_view name;
};
extern const std::array<Realm, 11> ROLE_REALM_T;

struct PetSchool {
  std::string_view name;
  int picture;
  int smallPicture;
  std::string_view desc;
};
extern const std::array<PetSchool, 5> PETS_SCHOOL_T;

extern const std::array<int, 4> XIANGQIAN_OPEN_LEVEL;  // gem slot 1-3
struct GodDetail {
  int nameColor;
  std::string_view name;
  std::string_view desc;
};
extern const std::array<GodDetail, 5> GOD_DETAIL;
struct FactionActor {
  std::string_view actor;
  std::string_view equipLook;
};
extern const std::array<FactionActor, 5> FACTION_ACTOR;
// The guild positions' names by position (0 the leader, 1 the vice leader, 2 and 3 the two
// further ones); read through `factionPositionName`, which gives "" for any other position.
extern const std::array<std::string_view, 4> FACTION_POSITION;
std::string_view factionPositionName(std::int64_t position);
constexpr int ROLE_STAMINA_MAX = 120;

// The enter and exit effect of a screen.
struct EffectRow {
  int effect = 0;  // 0 drop, 1 pop, 2 fall, 3 fade, 4 rise
  std::optional<host::Color3> bgcolor;
  int Opacity = 150;
  TagDescriptor scaletag{2, "Widget"};
  int bgdraw = 1;  // 0: the world is not drawn while the screen shows
};
// The rows that screens have in the framework's screen tables: the framework's own, and those
// each feature's install function adds for its screens.
class ScreenRows {
 public:
  explicit ScreenRows(Client&);

  // The effect row of a screen, or null: a screen without a row opens and closes without
  // animation.
  const EffectRow* effectRowFor(std::string_view screen) const;
  // Screens that record combat power at open and show its rise at close.
  bool isFightingUpScreen(std::string_view screen) const { return fightingUp_.contains(screen); }
  // Screens whose close calls the main face's close hook.
  bool isMainfaceUiScreen(std::string_view screen) const { return mainfaceUi_.contains(screen); }

  // A screen's row; a second row for the same screen replaces the first.
  void addEffect(std::string screen, EffectRow row) { effects_[std::move(screen)] = row; }
  void addFightingUp(std::string screen) { fightingUp_.insert(std::move(screen)); }
  void addMainfaceUi(std::string screen) { mainfaceUi_.insert(std::move(screen)); }

 private:
  std::map<std::string, EffectRow, std::less<>> effects_;
  std::set<std::string, std::less<>> fightingUp_;
  std::set<std::string, std::less<>> mainfaceUi_;
};
// Screens that quick-entry jumps never close.
const std::set<std::string, std::less<>>& NOSKIP_XML();
// Reserved child tags: [1] default particle child, [2] [4] [5] particle children of the
// strengthen, inlay and guild screens, [6] a temporary picture child.
extern const std::array<int, 7> CHILD_TAGID;

}  // namespace pilgrim
