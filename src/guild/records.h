// The guild's records: `Faction_data` (the own guild, the guild list, members, applications, the
// upgrade, the bosses, the war and the challenge), the prayer, the library and the shop. The guild
// handler (`FactionHandle`) alone writes them; the guild window's views read them.
//
// A record's numbered slots ([1], [2] ...) are the texts its view puts into its value labels,
// slot n into label n; its named fields are the data behind them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/constants.h"
#include "rewards/rewards.h"

namespace pilgrim::guild {

// The hero properties the guild reads.
namespace hero_prop {
inline constexpr int GuildId = 31, Position = 32, Contribution = 33;
}

// A guild position: 0 the leader, 1 the vice leader, 2 and 3 the two further ones.
inline constexpr std::int64_t kLeader = 0, kViceLeader = 1, kLastPosition = 3;
// The rows of a page of the guild list and of the challenge list.
inline constexpr std::int64_t kGuildPageRows = 20;

// One guild of the guild list (`gangslist`), or of the challenge list with `cantchallenge` in
// place of `yishenqing`.
struct GuildRow {
  std::int64_t id = 0;
  std::string name;       // [1]
  std::int64_t level = 0; // [2]
  std::string leader;     // [3]
  std::int64_t place = 0; // [5] (page - 1) x 20 + row number
  std::int64_t bzid = 0;  // the leader's player id
  std::string pnpath;     // the leader's avatar
  std::int64_t VIP = 0;
  std::int64_t member = 0, summember = 0;
  std::int64_t yishenqing = 0;     // guild list: 1 = the hero applied
  std::int64_t cantchallenge = 0;  // challenge list: 1 = cannot be challenged now

  // [4] members, "/", capacity.
  std::string membersText() const;
};

struct GuildPage {
  std::int64_t pagesize = 0;
  std::vector<GuildRow> rows;
};

// `gangslist` and `tiaozhanlist`: the pages kept by page number, the last push's figures.
struct GuildList {
  std::int64_t creatmoney = 0;  // guild list: the copper a new guild costs
  std::int64_t times = 0;       // challenge list: challenges left
  std::int64_t curpage = 0, sumpage = 0;
  std::map<std::int64_t, GuildPage> pages;

  // Page `curpage` as the last push brought it; the pages past that push's `sumpage` no longer
  // exist and go (the page brought stays even past it).
  void store(GuildPage page);
  const GuildPage* page(std::int64_t number) const;
  const GuildRow* row(std::int64_t number, std::int64_t index) const;
};

// `myfaction`: the own guild.
struct MyGuild {
  std::int64_t factionlel = 0;
  std::int64_t benzhoujianshezhi = 0;  // construction this week
  std::int64_t jianshezhi = 0;         // construction in all
  std::int64_t member = 0, summember = 0;
  std::string notice;
  std::string unionname;  // from the hero object
  std::int64_t contri = 0;
};

// One of the six fixed guild events: its pictures of the "bangpai" atlas and label.
struct GuildEvent {
  int event;
  int normal, pressed;
  std::string_view label;
};
extern const std::array<GuildEvent, 6> kGuildEvents;

struct MemberRow {
  std::int64_t id = 0;
  std::int64_t position = 0;
  std::int64_t career = 0;   // school, from 0
  std::string name;          // [1]
  std::string schoolName;    // [2]; "" for a school out of range
  std::int64_t level = 0;    // [3]
  std::int64_t figure4 = 0;  // [4], shown as it comes
  std::int64_t figure5 = 0;  // [5], shown as it comes
  std::string positionName;  // [6]; "" for a position without a name
  std::string pnpath;
  std::int64_t VIP = 0;
  std::int64_t isfriend = 0;
  std::int64_t isonline = 0;
};

struct MemberList {
  std::int64_t hassq = 0;  // 1 = the applications button shows its badge
  std::int64_t size = 0;   // the rows held
  std::vector<MemberRow> rows;
};

struct ApplicantRow {
  std::int64_t id = 0;
  std::string name;          // [1]
  std::string schoolName;    // [2]
  std::int64_t level = 0;    // [3]
  std::int64_t figure4 = 0;  // [4]
  std::string pnpath;
  std::int64_t VIP = 0;
  std::int64_t career = 0;
};

struct ApplicantList {
  std::int64_t size = 0;
  std::vector<ApplicantRow> rows;
};

// `ghsj`: what the next guild level needs.
struct GuildUpgrade {
  std::int64_t jianshezhi = 0;
  std::string desc;  // rich text
};

struct BossRow {
  std::int64_t id = 0;
  std::string actorName;
  std::string name;
  std::string desc;       // rich text
  std::string needlevel;  // the required level followed by "级"
  std::string level;      // the boss's level followed by "级"
  std::int64_t grade = 0; // a row of EQUIP_QUALITY as it comes
  int namecolor = 0;
  std::int64_t BossHP = 0;
  std::vector<rewards::RewardRecord> awards;
};

struct BossList {
  std::int64_t remaintimes = 0, sumtimes = 0, maxflag = 0;
  std::vector<BossRow> rows;
};

struct BossFixed {
  std::string actorName;
  std::string name;       // [1]
  std::string level;      // [2] followed by "级"
  std::string desc;       // [3]
  std::string guildName;  // [4] the own guild
  std::int64_t figure5 = 0;  // [5]
  std::int64_t remaintimes = 0, sumtimes = 0;
  std::string timesText;  // [6] remaintimes "/" sumtimes
  std::int64_t CDtime = 0;
  std::int64_t BossMAXHP = 0;
};

struct DamageEntry {
  std::string name;
  std::int64_t shanghai = 0;
};

struct BossLive {
  std::int64_t BossHP = 0;
  std::int64_t figure3 = 0;  // [3]
  std::string hpText;        // [4]; "" while the maximum is unknown
  std::optional<double> percent;  // [5]
  std::map<std::int64_t, DamageEntry> zhanji;  // by rank
  std::int64_t size = 0;
  std::string names;    // [1]
  std::string damages;  // [2]
};

// `boss`: the running boss fight.
struct BossFight {
  std::int64_t id = 0;
  std::optional<BossFixed> gudingdata;
  BossLive refreshdata;
};

// `weikaishi`: before the battle.
struct BattleBefore {
  std::string ownGuild;    // [1]
  std::string otherGuild;  // [2], "？" while the war has no opponent
  std::string text3;       // [3]
  std::int64_t figure4 = 0, figure5 = 0;
};

struct BattleFixed {
  std::string ownGuild;    // [1]
  std::string otherGuild;  // [2]
  std::int64_t MAXHP1 = 0, MAXHP2 = 0;
  std::int64_t figure3 = 0;  // [3]
};

struct Fighter {
  std::string name;
  std::int64_t win = 0, lose = 0;
};

struct BattleLive {
  std::int64_t HP1 = 0, HP2 = 0;
  std::vector<Fighter> zhanji1, zhanji2;
  std::int64_t size1 = 0, size2 = 0;
  std::string names1, names2;      // [1], [2]
  std::string records1, records2;  // [3], [4]
  std::string hpText1, hpText2;    // [5], [6]
  std::optional<double> percent1, percent2;  // [7], [8]
  std::int64_t figure9 = 0;        // [9]
  std::int64_t win = 0, lose = 0;
  std::string winsText;            // [10] "w胜l负"
};

struct BattleRunning {
  std::optional<BattleFixed> gudingdata;
  BattleLive refreshdata;
};

// `bangzhan` and `tiaozhan`.
struct BattleRecord {
  std::optional<std::int64_t> CDtime;
  std::optional<BattleBefore> weikaishi;
  BattleRunning yikaishi;
};

// `Faction_data`.
struct FactionData {
  MyGuild myfaction;
  std::int64_t chengyuangantanhao = 0;  // 1 shows the members tab's badge
  bool eventlist = false;               // the six events are listed (`kGuildEvents`)
  std::optional<GuildList> gangslist;
  std::optional<MemberList> memberlist;
  std::optional<ApplicantList> shenqinglist;
  std::optional<GuildUpgrade> ghsj;
  std::optional<BossList> bosslist;
  std::optional<BossFight> boss;
  std::optional<BattleRecord> bangzhan;
  std::optional<BattleRecord> tiaozhan;
  std::optional<GuildList> tiaozhanlist;
  std::int64_t mycontribution = 0, money = 0, gold = 0;
  std::int64_t myposition = -1;
};

// `Faction_qifu`: the three censers (construction gain, contribution gain, cost), the prayers
// left today, the guild's construction and the hero's contribution.
struct PrayerRecord {
  struct Censer {
    std::int64_t construction = 0, contribution = 0, cost = 0;
  };
  std::array<Censer, 3> censers{};
  std::int64_t prayersLeft = 0;   // [10]
  std::int64_t construction = 0;  // [11]
  std::int64_t contribution = 0;  // [12]
};

// One book of `Faction_cjg`.
struct LibraryBook {
  std::int64_t level = 0;
  std::int64_t ISMAX = 0;
  std::int64_t levelValue = 0;
  std::int64_t cost = 0;
  std::string levelText;  // [1] level "级"
  std::string bonusText;  // [2] "+" bonus
  std::string costText;   // [3] the cost, or "已满级"
};
inline constexpr std::size_t kLibraryBooks = 8;

// One item of `Faction_shangdian`.
struct ShopItem : rewards::QualityColumns {
  std::int64_t slotIdx = 0;
  std::int64_t id = 0;
  std::int64_t actionId = 0;
  std::optional<PictureSpec> icon;  // [1]
  std::string name;                 // [2]
  std::int64_t price = 0;           // [3]
  std::int64_t enchantlvl = 0;
  std::int64_t equipgrade = 0;      // the wire's grade plus 1
  std::string desc;                 // [6]
  std::int64_t setNum = 0;
  std::string countText;            // [5]
  std::int64_t xianliang = 0;       // -1 = no limit
};

struct ShopRecord {
  std::int64_t size = 0;
  std::vector<ShopItem> items;
};

// The school's name of a school index from 0, "" out of range.
std::string schoolName(std::int64_t career);

}  // namespace pilgrim::guild
