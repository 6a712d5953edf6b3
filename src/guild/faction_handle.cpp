/*
 * Turns the guild pushes of the server into the guild records and sends the player's guild
 * requests. A push method reads its fields in wire order into local records, asks dropShort
 * whether the push ended early, and stores only after that, so a short push leaves the earlier
 * data as it was. War, boss and challenge pushes then pass through route, which opens the guild
 * window or notifies the listeners of `changes`. Request methods check their arguments first and
 * send nothing when these are missing or out of range. Where an answer changes held data, its
 * completion fetches the handle from the client again and finds the entry by id, since the lists
 * may have been replaced while the request was under way.
 */
#include "guild/faction_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/screen_registry.h"
#include "guild/guild_window.h"
#include "guild/requests.h"
#include "login/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "role/role_handle.h"

namespace pilgrim::guild {

namespace {

// The guild window's screen name, as the open-screen registry holds it.
constexpr std::string_view kWindow = "bangpai_main";

// A win or loss count whose text has four or more characters shows as 999.
std::string countText(std::int64_t n) {
  // Works on the text length, not the value: 999 stays as it is and 1000 becomes 999. A minus sign
  // counts as a character too.
  std::string s = std::to_string(n);
  return s.size() >= 4 ? "999" : s;
}

// A damage whose text has nine or more characters shows as 99999999.
std::string damageText(std::int64_t n) {
  std::string s = std::to_string(n);
  return s.size() >= 9 ? "99999999" : s;
}

// HP as a percentage of its maximum; 0 for a maximum of 0.
double percentOf(std::int64_t hp, std::int64_t max) {
  // Widens to double before multiplying, so large HP values do not overflow. 50 of 200 gives 25.0;
  // the result is not clamped, so HP above the maximum gives more than 100.
  return max == 0 ? 0.0 : static_cast<double>(hp) * 100.0 / static_cast<double>(max);
}

// The grade indexes EQUIP_QUALITY directly. Grade 0, a negative grade or one past the end of the
// table takes the colour of entry 1.
int bossNameColour(std::int64_t grade) {
  if (grade >= 1 && grade < static_cast<std::int64_t>(EQUIP_QUALITY.size())) {
    return EQUIP_QUALITY[static_cast<std::size_t>(grade)].nameColor;
  }
  return EQUIP_QUALITY[1].nameColor;
}

// Reads one side of a battle: a count, then name, wins and losses per fighter. The loop also ends
// once the reader has run out, so a count larger than the push cannot keep it going; the last
// fighter may then be incomplete, and the caller must drop the whole result with dropShort.
std::vector<Fighter> readFighters(PushReader& in) {
  std::vector<Fighter> side;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Fighter f;
    f.name = in.s();
    f.win = in.b();
    f.lose = in.b();
    side.push_back(std::move(f));
  }
  return side;
}

// Builds two texts whose lines match by position: a first fighter with 3 wins and 2 losses adds
// "1.name" to one and "3胜2负" to the other. It appends, so both strings must come in empty.
void fillSideTexts(const std::vector<Fighter>& side, std::string& names, std::string& records) {
  int number = 1;
  for (const Fighter& f : side) {
    names += std::to_string(number++) + "." + f.name + "\n";
    records += countText(f.win) + "胜" + countText(f.lose) + "负\n";
  }
}

// Reads the rows shared by the guild list and the challenge list. The page number must be known
// beforehand because the place is computed from it. A row cut off by a short push may be in the
// result, so callers run dropShort before they store it.
std::vector<GuildRow> readGuildRows(PushReader& in, std::int64_t page, bool challenge) {
  std::vector<GuildRow> rows;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    GuildRow r;
    r.id = in.i();
    r.name = in.s();
    r.level = in.b();
    r.bzid = in.i();
    r.leader = in.s();
    r.pnpath = in.s();
    r.VIP = in.b();
    // The two pushes differ here: a challenge row carries shorter member figures and ends with
    // cantchallenge, a guild list row ends with yishenqing. Reading with the wrong flag would
    // shift the fields that follow.
    if (challenge) {
      r.member = in.h();
      r.summember = in.h();
      r.cantchallenge = in.b();
    } else {
      r.member = in.i();
      r.summember = in.i();
      r.yishenqing = in.b();
    }
    // The place runs on across pages and starts at 1. With 20 rows to a page, the row with k = 4
    // on page 3 gets 2 * 20 + 4 + 1 = 45.
    r.place = (page - 1) * kGuildPageRows + k + 1;
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

// ---------------------------------------------------------------- live routing

std::optional<int> liveViewWhenClosed(LivePush push, std::int64_t kind, std::int64_t jump) {
  // Only jump 2 may open a closed window. The refresh kinds (war 3, boss 2, challenge 3) have no
  // view below, so they never open it.
  if (jump != 2) return std::nullopt;
  switch (push) {
    case LivePush::War:
      if (kind == 0 || kind == 1) return 8;
      if (kind == 2) return 9;
      return std::nullopt;
    case LivePush::Boss:
      if (kind == 0) return 10;
      if (kind == 1) return 11;
      return std::nullopt;
    case LivePush::Challenge:
      if (kind == 0) return 12;
      if (kind == 1) return 13;
      if (kind == 2) return 14;
      return std::nullopt;
  }
  return std::nullopt;
}

// Decides what an open window does with a live push, from the view it currently shows; it changes
// no state itself. For war kind 2 with jump 1, view 8 leads to entering 9, view 9 is refreshed in
// place, and any other view gets the default route. With a jump other than 1 the same push enters
// view 9 from those other views too.
LiveRoute liveRouteWhenOpen(LivePush push, std::int64_t kind, std::int64_t jump, int current) {
  using A = LiveRoute::Action;
  const bool jump1 = jump == 1;
  auto enter = [](int view) { return LiveRoute{A::Enter, view}; };
  auto refresh = [current](int view) {
    return current == view ? LiveRoute{A::Refresh, view} : LiveRoute{};
  };
  // Enters `view` on any other jump; with jump 1 only from `from`.
  auto enterFrom = [&](int view, int from) {
    return !jump1 || current == from ? enter(view) : LiveRoute{};
  };
  // The battle-start kind: enters from `before` (or `before2`), refreshes when current.
  auto start = [&](int view, int before, int before2) {
    // Tested before the jump, so a start push for the view already on show refreshes it and never
    // enters it a second time.
    if (current == view) return refresh(view);
    if (!jump1 || current == before || current == before2) return enter(view);
    return LiveRoute{};
  };
  switch (push) {
    case LivePush::War:
      if (kind == 0) return enterFrom(8, 9);
      // The view entered and the view it is entered from are the same here, so with jump 1 this
      // push enters view 8 again when it is current, rather than refreshing it.
      if (kind == 1) return enterFrom(8, 8);
      if (kind == 2) return start(9, 8, 8);
      if (kind == 3) return refresh(9);
      return {};
    case LivePush::Boss:
      if (kind == 0) return enterFrom(10, 11);
      if (kind == 1) return enterFrom(11, 10);
      if (kind == 2) return refresh(11);
      return {};
    case LivePush::Challenge:
      // The challenge views form a circle under jump 1: 14 leads back to 12 with a new list, 12
      // leads to 13, and 12 or 13 leads to 14 when the battle starts.
      if (kind == 0) return enterFrom(12, 14);
      if (kind == 1) return enterFrom(13, 12);
      if (kind == 2) return start(14, 12, 13);
      if (kind == 3) return refresh(14);
      return {};
  }
  return {};
}

// Called last by the live push methods, after the record is stored, because the window or a
// listener reacting here may read that record at once.
void FactionHandle::route(LivePush push, std::int64_t kind, std::int64_t jump) {
  if (!client_.get<ScreenRegistry>().find(kWindow)) {
    if (auto view = liveViewWhenClosed(push, kind, jump)) {
      openWindow(*view);
    } else {
      // With no window open and none to be opened, nothing shows these updates, so the server is
      // asked to stop sending them.
      stoprefreshFactionEvent();
    }
    return;
  }
  // The change carries the push, kind and jump unjudged. The view is left open because the choice
  // also depends on which view is current, which this handle does not know.
  FactionChange what;
  what.kind = FactionChange::Kind::Live;
  what.push = push;
  what.liveKind = kind;
  what.jump = jump;
  changes.notify(what);
}

void FactionHandle::openWindow(int view) { GuildWindow::Faction_mainface_Open(client_, view); }

// ---------------------------------------------------------------- helpers

std::int64_t FactionHandle::heroValue(int prop) const {
  // A property the hero does not have reads as 0. Where absent and 0 must be told apart, as in
  // hasGuild, the property is read directly instead.
  return client_.host().game().getGameHero().getPropValue(prop).value_or(0);
}

std::string FactionHandle::ownGuildName() const {
  return client_.host().game().getGameHero().getUnionName();
}

// An absent guild id and an id of -1 both mean no guild. Id 0 counts as a guild, so the fallback
// of heroValue would give the wrong answer here.
bool FactionHandle::hasGuild() const {
  auto id = client_.host().game().getGameHero().getPropValue(hero_prop::GuildId);
  return id.has_value() && *id != -1;
}

// Returns true when the caller must stop without storing. It has to run after the last read and
// before the first change to held data, or a cut-off push would leave half a record behind.
bool FactionHandle::dropShort(const PushReader& in, const char* what) {
  if (!in.exhausted()) return false;
  client_.log().formatLog("guild %s: the push ended early; nothing is stored", what);
  return true;
}

// Takes a copy of the hero's values as they are now. The copies do not follow later changes, so
// viewFaction and the prayer completion call this again.
void FactionHandle::readHeroValues() {
  data_.mycontribution = heroValue(hero_prop::Contribution);
  data_.money = heroValue(role::hero_prop::Copper);
  data_.gold = heroValue(role::hero_prop::Gold);
  data_.myposition = heroValue(hero_prop::Position);
}

// ---------------------------------------------------------------- the pushes

void FactionHandle::getgangslistData() {
  PushReader in(client_.host().network());
  GuildList head;
  head.creatmoney = in.i();
  head.curpage = in.h();
  head.sumpage = in.h();
  GuildPage page;
  page.rows = readGuildRows(in, head.curpage, false);
  if (dropShort(in, "list")) return;
  // Checked after dropShort, so a push that was cut off is logged as short and not as a wrong page
  // number.
  if (head.curpage < 1) {
    client_.log().formatLog("guild list: page %lld is no page; nothing is stored",
                            static_cast<long long>(head.curpage));
    return;
  }
  page.pagesize = static_cast<std::int64_t>(page.rows.size());
  // The list is created once and then kept, so pages that arrive one by one gather in it. Only the
  // head fields are overwritten by a later page.
  if (!data_.gangslist) data_.gangslist.emplace();
  GuildList& list = *data_.gangslist;
  list.creatmoney = head.creatmoney;
  list.curpage = head.curpage;
  list.sumpage = head.sumpage;
  // store is handed no page number, so curpage must already be set to the page just read.
  list.store(std::move(page));
}

void FactionHandle::getmyfactionData() {
  PushReader in(client_.host().network());
  const std::int64_t badge = in.b();
  // Starts from a copy of the held record, so fields this push does not carry survive. The copy
  // replaces the record only after the length check, and the badge waits in a local for the same
  // reason.
  MyGuild g = data_.myfaction;
  g.factionlel = in.b();
  g.benzhoujianshezhi = in.l();
  g.jianshezhi = in.l();
  g.member = in.h();
  g.summember = in.h();
  g.notice = in.s();
  if (dropShort(in, "my guild")) return;
  g.unionname = ownGuildName();
  g.contri = heroValue(hero_prop::Contribution);
  data_.chengyuangantanhao = badge;
  data_.myfaction = std::move(g);
  data_.eventlist = true;
  data_.myposition = heroValue(hero_prop::Position);
}

void FactionHandle::getmemberlistData() {
  PushReader in(client_.host().network());
  MemberList list;
  list.hassq = in.b();
  const std::int64_t n = PushReader::count(in.i());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    MemberRow r;
    r.id = in.i();
    r.position = in.b();
    r.career = in.b();
    r.name = in.s();
    r.pnpath = in.s();
    r.VIP = in.b();
    r.level = in.h();
    r.figure4 = in.i();
    r.figure5 = in.i();
    r.isfriend = in.b();
    r.isonline = in.b();
    // The display names are worked out once at reading. Code that changes a position later must
    // renew positionName with it, as Faction_zhiwei does.
    r.schoolName = schoolName(r.career);
    r.positionName = std::string(factionPositionName(r.position));
    list.rows.push_back(std::move(r));
  }
  if (dropShort(in, "members")) return;
  // size is taken from the rows actually read and must stay equal to their number; the code that
  // erases a member sets it again.
  list.size = static_cast<std::int64_t>(list.rows.size());
  data_.memberlist = std::move(list);
}

void FactionHandle::getshenqingData(std::int64_t) {
  PushReader in(client_.host().network());
  ApplicantList list;
  const std::int64_t n = PushReader::count(in.h());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    ApplicantRow r;
    r.id = in.i();
    r.name = in.s();
    r.pnpath = in.s();
    r.VIP = in.b();
    r.level = in.h();
    r.career = in.b();
    r.figure4 = in.i();
    r.schoolName = schoolName(r.career);
    list.rows.push_back(std::move(r));
  }
  if (dropShort(in, "applications")) return;
  list.size = static_cast<std::int64_t>(list.rows.size());
  data_.shenqinglist = std::move(list);
}

void FactionHandle::getallyUPData(std::int64_t) {
  PushReader in(client_.host().network());
  GuildUpgrade up;
  up.jianshezhi = in.l();
  up.desc = in.w();
  if (dropShort(in, "upgrade")) return;
  data_.ghsj = std::move(up);
}

void FactionHandle::getqifuData(std::int64_t) {
  PushReader in(client_.host().network());
  PrayerRecord p;
  for (auto& c : p.censers) {
    c.construction = in.i();
    c.contribution = in.i();
    c.cost = in.i();
  }
  p.prayersLeft = in.b();
  p.construction = in.l();
  if (dropShort(in, "prayer")) return;
  p.contribution = heroValue(hero_prop::Contribution);
  // prayer_, library_ and shop_ lie outside data_, so clearFactionData leaves them alone and only
  // forgetAccount resets them.
  prayer_ = p;
  changes.notify({.kind = FactionChange::Kind::Prayer});
}

// Takes either the whole library or one book. Book -1 is followed by all the books from index 0;
// book 5 is followed by one entry, which replaces library_[5] and leaves the others as they were.
void FactionHandle::getcjgData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t book = in.b();
  if (book != -1 && (book < 0 || book >= static_cast<std::int64_t>(kLibraryBooks))) {
    // An unusable book number may come from a push that ended early. dropShort logs that case, and
    // the second message is kept for a complete push with a bad number.
    if (!dropShort(in, "library")) {
      client_.log().formatLog("guild library: book %lld is not one of the eight; nothing is stored",
                              static_cast<long long>(book));
    }
    return;
  }
  const std::size_t first = book == -1 ? 0 : static_cast<std::size_t>(book);
  const std::size_t count = book == -1 ? kLibraryBooks : 1;
  // The books are collected here first, so a push that breaks off after the third book does not
  // leave the library part new and part old.
  std::vector<LibraryBook> read;
  for (std::size_t k = 0; k < count && !in.exhausted(); ++k) {
    LibraryBook b;
    b.level = in.b();
    b.ISMAX = in.b();
    b.levelValue = in.h();
    b.cost = in.i();
    b.levelText = std::to_string(b.level) + "级";
    b.bonusText = "+" + std::to_string(b.levelValue);
    b.costText = b.ISMAX != 0 ? "已满级" : std::to_string(b.cost);
    read.push_back(std::move(b));
  }
  if (dropShort(in, "library")) return;
  for (std::size_t k = 0; k < read.size(); ++k) library_[first + k] = std::move(read[k]);
  changes.notify({.kind = FactionChange::Kind::Library});
}

void FactionHandle::getshopData(std::int64_t) {
  PushReader in(client_.host().network());
  ShopRecord shop;
  const std::int64_t n = PushReader::count(in.i());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    ShopItem it;
    it.slotIdx = in.b();
    it.id = in.i();
    it.actionId = in.h();
    it.name = in.s();
    it.price = in.i();
    it.enchantlvl = in.h();
    // The wire grade is one lower than the one used here: 0 on the wire becomes 1. The quality
    // columns below are looked up with the raised value, so this line must come first.
    it.equipgrade = in.b() + 1;
    it.desc = in.w();
    it.setNum = in.h();
    it.xianliang = in.b();
    // Assigns only the QualityColumns base part of the item; the shop fields read above keep their
    // values.
    static_cast<rewards::QualityColumns&>(it) = rewards::qualityColumns(it.equipgrade);
    it.icon = formats::retuniconactor(it.actionId);
    it.countText = rewards::numstr(it.setNum);
    shop.items.push_back(std::move(it));
  }
  if (dropShort(in, "shop")) return;
  shop.size = static_cast<std::int64_t>(shop.items.size());
  shop_ = std::move(shop);
  changes.notify({.kind = FactionChange::Kind::Shop});
}

namespace {

// The battle record of kind `kind` (war kinds 1 to 3, challenge kinds 1 to 3) into `record`.
void readBattle(PushReader& in, BattleRecord& record, std::int64_t kind, const std::string& own) {
  // Kind 1 brings the time and the sides before the battle and ends here. Kind 2 brings the fixed
  // figures and then the live ones; any later kind brings the live ones alone. Kind 0 has a
  // different layout, and the callers handle it before coming here.
  if (kind == 1) {
    record.CDtime = in.i();
    BattleBefore b;
    b.ownGuild = own;
    b.otherGuild = in.s();
    b.text3 = in.s();
    b.figure4 = in.i();
    b.figure5 = in.i();
    record.weikaishi = std::move(b);
    return;
  }
  BattleRunning& run = record.yikaishi;
  if (kind == 2) {
    record.CDtime = in.i();
    BattleFixed f;
    f.ownGuild = own;
    f.otherGuild = in.s();
    f.MAXHP1 = in.i();
    f.MAXHP2 = in.i();
    f.figure3 = in.b();
    run.gudingdata = std::move(f);
  }
  BattleLive live;
  live.HP1 = in.i();
  live.HP2 = in.i();
  live.zhanji1 = readFighters(in);
  live.zhanji2 = readFighters(in);
  live.size1 = static_cast<std::int64_t>(live.zhanji1.size());
  live.size2 = static_cast<std::int64_t>(live.zhanji2.size());
  live.figure9 = in.h();
  live.win = in.b();
  live.lose = in.b();
  fillSideTexts(live.zhanji1, live.names1, live.records1);
  fillSideTexts(live.zhanji2, live.names2, live.records2);
  // A refresh carries no maximum HP, so it relies on the fixed part of an earlier kind 2 push,
  // which is still in the record. HP 300 with a maximum of 1200 gives "300/1200" and 25 percent.
  // Without a fixed part, the texts and percentages keep their defaults.
  if (run.gudingdata) {
    live.hpText1 = std::to_string(live.HP1) + "/" + std::to_string(run.gudingdata->MAXHP1);
    live.hpText2 = std::to_string(live.HP2) + "/" + std::to_string(run.gudingdata->MAXHP2);
    live.percent1 = percentOf(live.HP1, run.gudingdata->MAXHP1);
    live.percent2 = percentOf(live.HP2, run.gudingdata->MAXHP2);
  }
  live.winsText = std::to_string(live.win) + "胜" + std::to_string(live.lose) + "负";
  run.refreshdata = std::move(live);
}

}  // namespace

void FactionHandle::getbangzhanData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t jump = in.b();
  const std::int64_t kind = in.b();
  // Works on a copy, so a short push cannot damage the held war, while the fixed figures from the
  // battle start remain available to a refresh.
  BattleRecord war = data_.bangzhan.value_or(BattleRecord{});
  const std::string own = ownGuildName();
  if (kind == 0) {
    BattleBefore b;
    b.ownGuild = own;
    // This kind carries no opponent's name, so a question mark stands in its place until a kind 1
    // push brings one.
    b.otherGuild = "？";
    war.CDtime = in.b();
    b.text3 = in.s();
    b.figure4 = in.i();
    b.figure5 = in.i();
    war.weikaishi = std::move(b);
  } else {
    readBattle(in, war, kind, own);
  }
  if (dropShort(in, "war")) return;
  data_.bangzhan = std::move(war);
  route(LivePush::War, kind, jump);
}

void FactionHandle::gettiaozhanData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t jump = in.b();
  const std::int64_t kind = in.b();
  // Kind 0 is a page of guilds that may be challenged and goes into the paged list; the other
  // kinds are the battle itself and go into a separate record. Both branches meet again at route,
  // after their data is stored.
  if (kind == 0) {
    GuildList head;
    head.times = in.b();
    head.curpage = in.h();
    head.sumpage = in.h();
    GuildPage page;
    page.rows = readGuildRows(in, head.curpage, true);
    if (dropShort(in, "challenge list")) return;
    if (head.curpage < 1) {
      client_.log().formatLog("guild challenge list: page %lld is no page; nothing is stored",
                              static_cast<long long>(head.curpage));
      return;
    }
    page.pagesize = static_cast<std::int64_t>(page.rows.size());
    if (!data_.tiaozhanlist) data_.tiaozhanlist.emplace();
    GuildList& list = *data_.tiaozhanlist;
    list.times = head.times;
    list.curpage = head.curpage;
    list.sumpage = head.sumpage;
    list.store(std::move(page));
  } else {
    BattleRecord challenge = data_.tiaozhan.value_or(BattleRecord{});
    readBattle(in, challenge, kind, ownGuildName());
    if (dropShort(in, "challenge")) return;
    data_.tiaozhan = std::move(challenge);
  }
  route(LivePush::Challenge, kind, jump);
}

void FactionHandle::getBOSSData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t jump = in.b();
  const std::int64_t kind = in.b();
  // The boss list replaces the held one as a whole and leaves the fight record untouched. The
  // other kinds update the fight and share the live part further down.
  if (kind == 0) {
    BossList list;
    list.remaintimes = in.b();
    list.sumtimes = in.b();
    list.maxflag = in.b();
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      BossRow r;
      r.id = in.i();
      r.actorName = in.s();
      r.name = in.s();
      r.desc = in.w();
      r.needlevel = std::to_string(in.b()) + "级";
      r.level = std::to_string(in.h()) + "级";
      r.grade = in.b();
      r.namecolor = bossNameColour(r.grade);
      r.BossHP = in.i();
      r.awards = rewards::readRewards(in, PushReader::count(in.b()));
      list.rows.push_back(std::move(r));
    }
    if (dropShort(in, "boss list")) return;
    data_.bosslist = std::move(list);
    route(LivePush::Boss, kind, jump);
    return;
  }
  // A copy of the held fight: a kind other than 1 carries no fixed part and needs the maximum HP
  // stored by an earlier kind 1 push.
  BossFight fight = data_.boss.value_or(BossFight{});
  if (kind == 1) {
    fight.id = in.i();
    BossFixed f;
    f.actorName = in.s();
    f.name = in.s();
    f.level = std::to_string(in.h()) + "级";
    f.desc = in.w();
    f.figure5 = in.i();
    f.remaintimes = in.b();
    f.sumtimes = in.b();
    f.CDtime = in.i();
    f.BossMAXHP = in.i();
    f.guildName = ownGuildName();
    f.timesText = std::to_string(f.remaintimes) + "/" + std::to_string(f.sumtimes);
    fight.gudingdata = std::move(f);
    // A kind 1 push describes the fight anew, so the old damage table is emptied. Otherwise ranks
    // missing from this push would still show names from the earlier one.
    fight.refreshdata = BossLive{};
  }
  BossLive& live = fight.refreshdata;
  live.BossHP = in.i();
  live.figure3 = in.h();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t rank = in.b();
    DamageEntry e;
    e.name = in.s();
    e.shanghai = in.i();
    // Entries are keyed by the rank sent with them. A refresh that brings only rank 2 replaces
    // rank 2 and leaves ranks 1 and 3 from before.
    live.zhanji[rank] = std::move(e);
  }
  if (dropShort(in, "boss")) return;
  live.size = n;
  if (fight.gudingdata) {
    live.hpText = std::to_string(live.BossHP) + "/" + std::to_string(fight.gudingdata->BossMAXHP);
    live.percent = percentOf(live.BossHP, fight.gudingdata->BossMAXHP);
  } else {
    // live may be a copy of earlier data, so values that cannot be computed now are cleared rather
    // than left stale.
    live.hpText.clear();
    live.percent.reset();
  }
  // Both texts are built by appending and may still hold the lines of the last push, so they are
  // emptied first.
  live.names.clear();
  live.damages.clear();
  // Shows at most ten ranks and stops at the first gap: with ranks 1, 2 and 4 held, only 1 and 2
  // are listed. The two texts gain one line each per rank, so their lines stay side by side.
  for (std::int64_t rank = 1; rank <= 10; ++rank) {
    auto it = live.zhanji.find(rank);
    if (it == live.zhanji.end()) break;
    live.names += std::to_string(rank) + "." + it->second.name + "\n";
    live.damages += damageText(it->second.shanghai) + "\n";
  }
  data_.boss = std::move(fight);
  route(LivePush::Boss, kind, jump);
}

// Matching news is passed on without being stored: kind 1 concerns view 9 and kind 3 view 14.
// Other kinds, and news arriving while the window is closed, are dropped. Only state 1 means
// waiting.
void FactionHandle::getpipeidata(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  const std::int64_t state = in.b();
  if (dropShort(in, "matching")) return;
  if (kind != 1 && kind != 3) return;
  if (!client_.get<ScreenRegistry>().find(kWindow)) return;
  FactionChange what;
  what.kind = FactionChange::Kind::Matching;
  what.view = kind == 1 ? 9 : 14;
  what.waiting = state == 1;
  changes.notify(what);
}

void FactionHandle::getguizeData(std::int64_t) {
  PushReader in(client_.host().network());
  // The text is read and discarded; dropShort serves here only to log a push that ended early.
  in.w();
  dropShort(in, "rules");
}

void FactionHandle::getreportData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) in.s();
  dropShort(in, "reports");
}

// ---------------------------------------------------------------- the requests

void FactionHandle::creatFaction(Done done, const std::string& name) {
  client_.get<ResponseService>().send(requests::CreateGuild{.name = name}, std::move(done));
}

void FactionHandle::Faction_shenqing(Done done, std::optional<std::int64_t> page,
                                     std::optional<std::int64_t> row,
                                     std::optional<std::int64_t> flag) {
  // If an argument is missing or the flag is neither 0 nor 1, nothing is sent and done is never
  // called. Flag 1 withdraws an application, flag 0 makes one. The row is looked up in the held
  // page, because the request needs the guild's id.
  if (!page || !row || !flag || (*flag != 0 && *flag != 1) || !data_.gangslist) return;
  const GuildRow* r = data_.gangslist->row(*page, *row);
  if (!r) return;
  client_.get<ResponseService>().send(
      requests::Apply{.guildId = static_cast<std::int32_t>(r->id),
                      .withdraw = static_cast<std::uint8_t>(*flag)},
      std::move(done));
}

void FactionHandle::Faction_zhiwei(std::function<void(std::optional<int>)> done,
                                   std::optional<std::int64_t> row,
                                   std::optional<std::int64_t> position) {
  if (!position || !row || !data_.memberlist) return;
  // Position -1 expels the member; 0 up to kLastPosition assigns that position.
  if (*position < -1 || *position > kLastPosition) return;
  const auto& rows = data_.memberlist->rows;
  if (*row < 0 || *row >= static_cast<std::int64_t>(rows.size())) return;
  // The id is remembered instead of the row: a new member list may arrive before the answer, and
  // the same row could then belong to someone else.
  const std::int64_t id = rows[static_cast<std::size_t>(*row)].id;
  Client* c = &client_;
  if (*position == -1) {
    client_.get<ResponseService>().send(
        requests::Expel{.memberId = static_cast<std::int32_t>(id)}, [c, id, done = std::move(done)] {
          auto& h = c->get<FactionHandle>();
          if (!h.data_.memberlist) return;
          auto& list = *h.data_.memberlist;
          auto it = std::find_if(list.rows.begin(), list.rows.end(),
                                 [id](const MemberRow& m) { return m.id == id; });
          if (it == list.rows.end()) return;
          FactionChange what;
          what.kind = FactionChange::Kind::Members;
          // The row number is taken before the erase, which invalidates the iterator. Listeners
          // get the place the member had in the list.
          what.row = static_cast<int>(it - list.rows.begin());
          list.rows.erase(it);
          // The count goes down with the row, so nothing reads past the rows held.
          list.size = static_cast<std::int64_t>(list.rows.size());
          h.changes.notify(what);
          if (done) done(std::nullopt);
        });
    return;
  }
  const std::int64_t pos = *position;
  client_.get<ResponseService>().send(
      requests::SetPosition{.memberId = static_cast<std::int32_t>(id),
                            .position = static_cast<std::uint8_t>(pos)},
      [c, id, pos, done = std::move(done)] {
        auto& h = c->get<FactionHandle>();
        if (!h.data_.memberlist) return;
        auto& list = h.data_.memberlist->rows;
        std::optional<int> former;
        // When the lead is handed over, the old leader becomes vice leader in the held list. This
        // must happen before the new leader is marked below, or the search could find the new
        // leader instead.
        if (pos == kLeader) {
          for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k].position != kLeader) continue;
            list[k].position = kViceLeader;
            list[k].positionName = std::string(factionPositionName(kViceLeader));
            // Counted from 1, unlike what.row, which counts from 0: a former leader at index 0 is
            // reported as 1.
            former = static_cast<int>(k) + 1;
            break;
          }
          // The handover may concern the player, so the own position is read again from the hero.
          h.data_.myposition = h.heroValue(hero_prop::Position);
        }
        FactionChange what;
        what.kind = FactionChange::Kind::Members;
        what.formerLeaderRow = former;
        for (std::size_t k = 0; k < list.size(); ++k) {
          if (list[k].id != id) continue;
          list[k].position = pos;
          list[k].positionName = std::string(factionPositionName(pos));
          what.row = static_cast<int>(k);
          break;
        }
        h.changes.notify(what);
        if (done) done(former);
      });
}

void FactionHandle::Faction_rubangshenqing(Done done) {
  client_.get<ResponseService>().send(requests::ViewApplications{}, std::move(done));
}

void FactionHandle::Faction_rubangyaoqing(Done done, std::optional<std::int64_t> playerId) {
  if (!playerId) return;
  client_.get<ResponseService>().send(
      login::requests::AllyInvite{.playerId = static_cast<std::int32_t>(*playerId), .kind = 1},
      std::move(done));
}

void FactionHandle::Faction_accept_apply(Done done, std::optional<std::int64_t> row,
                                         std::optional<std::int64_t> flag) {
  if (!row || !flag || !data_.shenqinglist) return;
  const auto& rows = data_.shenqinglist->rows;
  if (*row < 0 || *row >= static_cast<std::int64_t>(rows.size())) return;
  const std::int64_t id = rows[static_cast<std::size_t>(*row)].id;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::AnswerApplication{.accept = static_cast<std::uint8_t>(*flag == 1 ? 1 : 0),
                                  .applicantId = static_cast<std::int32_t>(id)},
      [c, id, done = std::move(done)] {
        auto& h = c->get<FactionHandle>();
        if (!h.data_.shenqinglist) return;
        auto& list = *h.data_.shenqinglist;
        // The answered application leaves the list whether it was accepted or refused. If a newer
        // list no longer holds it, there is nothing to remove, and neither the notice nor done
        // follows.
        auto it = std::find_if(list.rows.begin(), list.rows.end(),
                               [id](const ApplicantRow& a) { return a.id == id; });
        if (it == list.rows.end()) return;
        FactionChange what;
        what.kind = FactionChange::Kind::Applications;
        what.row = static_cast<int>(it - list.rows.begin());
        list.rows.erase(it);
        list.size = static_cast<std::int64_t>(list.rows.size());
        h.changes.notify(what);
        if (done) done();
      });
}

void FactionHandle::Faction_UP(Done done, std::optional<std::int64_t> flag) {
  if (!flag) return;
  client_.get<ResponseService>().send(
      requests::Upgrade{.upgrade = static_cast<std::uint8_t>(*flag == 0 ? 0 : 1)}, std::move(done));
}

void FactionHandle::exitFaction(Done done) {
  client_.get<ResponseService>().send(requests::Leave{}, std::move(done));
}

void FactionHandle::editFactionNotice(Done done, const std::string& text) {
  Client* c = &client_;
  // The guild keeps the notice the server took.
  client_.get<ResponseService>().send(requests::EditNotice{.notice = LongText{text}},
                                      [c, text, done = std::move(done)] {
                                        c->get<FactionHandle>().data_.myfaction.notice = text;
                                        if (done) done();
                                      });
}

void FactionHandle::viewFactionEvent(Done done, std::int64_t event) {
  if (event < 0 || event >= static_cast<std::int64_t>(kGuildEvents.size())) return;
  client_.get<ResponseService>().send(
      requests::ViewEvent{.event = static_cast<std::uint8_t>(event)}, std::move(done));
}

// Reads the hero's values, asks for the data of the view and runs done once the answer is there. A
// player who has no guild by then gets view 1 instead, and done is not called.
void FactionHandle::viewFaction(Done done, int view) {
  readHeroValues();
  Client* c = &client_;
  auto then = [c, done = std::move(done)] {
    auto& h = c->get<FactionHandle>();
    if (h.hasGuild()) {
      if (done) done();
    } else {
      h.openWindow(1);
    }
  };
  if (view == 3) {
    client_.get<ResponseService>().send(requests::ViewMembers{}, std::move(then));
  } else {
    client_.get<ResponseService>().send(requests::ViewMyGuild{}, std::move(then));
  }
}

void FactionHandle::fanye(Done done, std::int64_t page) {
  // The page is sent as a signed 16-bit number, so 32767 is the highest that keeps its value in
  // the cast.
  if (page < 1 || page > 0x7FFF) return;
  client_.get<ResponseService>().send(
      requests::TurnPage{.page = static_cast<std::int16_t>(page)}, std::move(done));
}

void FactionHandle::stoprefreshFactionEvent() {
  client_.get<ResponseService>().send(requests::StopLiveUpdates{});
}

void FactionHandle::Faction_BLESS(Done done, std::int64_t censer) {
  if (censer < 0 || censer > 2) return;
  auto& responses = client_.get<ResponseService>();
  // Only one prayer may wait at a time, so an answer is booked to the censer that was asked for.
  if (responses.hasCompletion(requests::Pray::kCode)) {
    client_.log().line("guild prayer: the last prayer still waits for its answer; this one is not sent");
    return;
  }
  Client* c = &client_;
  responses.send(
      requests::Pray{.censer = static_cast<std::uint8_t>(censer)},
      [c, censer, done = std::move(done)] {
        auto& h = c->get<FactionHandle>();
        h.readHeroValues();
        PrayerRecord& p = h.prayer_;
        // The answer is booked locally without waiting for a new prayer push. The prayers left
        // stop at 0; a censer giving 50 construction takes a total of 1000 to 1050.
        p.prayersLeft = std::max<std::int64_t>(p.prayersLeft - 1, 0);
        p.construction += p.censers[static_cast<std::size_t>(censer)].construction;
        p.contribution += p.censers[static_cast<std::size_t>(censer)].contribution;
        h.changes.notify({.kind = FactionChange::Kind::Prayer});
        if (done) done();
      });
}

void FactionHandle::Faction_cjg_UPGRADE(Done done, std::int64_t book) {
  if (book < 0 || book >= static_cast<std::int64_t>(kLibraryBooks)) return;
  client_.get<ResponseService>().send(
      requests::UpgradeBook{.book = static_cast<std::uint8_t>(book)}, std::move(done));
}

void FactionHandle::Faction_EXCHANGE(Done done, const ShopItem* item,
                                     std::optional<std::int64_t> count) {
  if (!item || !count || *count < 1 || *count > 0x7FFF) return;
  auto& responses = client_.get<ResponseService>();
  if (responses.hasCompletion(requests::Exchange::kCode)) {
    client_.log().line("guild shop: the last exchange still waits for its answer; this one is not sent");
    return;
  }
  // The values are copied out of the item because it may lie in shop_, which a shop push can
  // replace before the answer comes; the pointer must not be used in the completion.
  const std::int64_t slot = item->slotIdx, id = item->id, n = *count;
  Client* c = &client_;
  responses.send(
      requests::Exchange{.slot = static_cast<std::uint8_t>(slot),
                         .itemId = static_cast<std::int32_t>(id),
                         .count = static_cast<std::int16_t>(n)},
      [c, slot, id, n, done = std::move(done)] {
        auto& h = c->get<FactionHandle>();
        for (ShopItem& it : h.shop_.items) {
          // Slot and id must both match, so if the shop changed in the meantime, a different item
          // now in that slot keeps its count.
          if (it.slotIdx != slot || it.id != id) continue;
          // Only a positive figure goes down: 5 less 2 leaves 3, and 1 less 3 stops at 0. An item
          // at 0 or below is left as it is.
          if (it.xianliang > 0) it.xianliang = std::max<std::int64_t>(it.xianliang - n, 0);
        }
        h.changes.notify({.kind = FactionChange::Kind::Shop});
        if (done) done();
      });
}

void FactionHandle::Faction_CALL_BOSS(Done done, std::optional<std::int64_t> row) {
  if (!row || !data_.bosslist) return;
  const auto& rows = data_.bosslist->rows;
  if (*row < 0 || *row >= static_cast<std::int64_t>(rows.size())) return;
  client_.get<ResponseService>().send(
      requests::CallBoss{.bossId = static_cast<std::int32_t>(rows[static_cast<std::size_t>(*row)].id)},
      std::move(done));
}

void FactionHandle::Faction_DEKARON(Done done, std::optional<std::int64_t> guildId) {
  if (!guildId) return;
  client_.get<ResponseService>().send(
      requests::Challenge{.guildId = static_cast<std::int32_t>(*guildId)}, std::move(done));
}

void FactionHandle::Faction_attend_battle(Done done, std::int64_t kind,
                                          std::optional<std::int64_t> action) {
  // A missing action counts as 0, whereas a missing argument in the other requests stops the
  // sending.
  const std::int64_t a = action.value_or(0);
  if (kind < 1 || kind > 3 || (a != 0 && a != 1)) return;
  client_.get<ResponseService>().send(
      requests::AttendBattle{.kind = static_cast<std::uint8_t>(kind),
                             .action = static_cast<std::uint8_t>(a)},
      std::move(done));
}

// ---------------------------------------------------------------- opening and state

void FactionHandle::Faction_main_Open(std::optional<std::int64_t> view) {
  // View 3 is kept; a missing view or any other number becomes 2.
  const int v = view.value_or(2) == 3 ? 3 : 2;
  // Cleared before viewFaction, which at once writes the hero's values into data_; clearing
  // afterwards would lose them.
  data_ = FactionData{};
  Client* c = &client_;
  viewFaction([c, v] { c->get<FactionHandle>().openWindow(v); }, v);
}

// Marks a row of the held guild list as applied for or not, and sends nothing to the server. Page
// and row must be held, the row counting from 0; otherwise neither a change nor a notice happens.
void FactionHandle::markApplied(std::int64_t page, std::int64_t row, bool applied) {
  if (!data_.gangslist) return;
  auto it = data_.gangslist->pages.find(page);
  if (it == data_.gangslist->pages.end()) return;
  auto& rows = it->second.rows;
  if (row < 0 || row >= static_cast<std::int64_t>(rows.size())) return;
  rows[static_cast<std::size_t>(row)].yishenqing = applied ? 1 : 0;
  FactionChange what;
  what.kind = FactionChange::Kind::Applied;
  what.page = page;
  what.row = static_cast<int>(row);
  changes.notify(what);
}

void FactionHandle::clearFactionData() { data_ = FactionData{}; }

// Drops everything this handle holds about the account, including the chosen member and the
// prayer, library and shop records that clearFactionData keeps, so none of it shows under the next
// account.
void FactionHandle::forgetAccount() {
  data_ = FactionData{};
  chosenMember_ = 0;
  prayer_ = PrayerRecord{};
  library_ = {};
  shop_ = ShopRecord{};
}

}  // namespace pilgrim::guild
