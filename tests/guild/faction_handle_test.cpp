// The guild's records as its pushes fill them, its requests as they go out (and those that do
// not), the routing of the live pushes and the resets of the guild's records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "network/codes.h"
#include "guild/install.h"

namespace pilgrim::testing {
namespace {

using guild::FactionHandle;
using guild::LivePush;
using guild::LiveRoute;
using A = LiveRoute::Action;

FactionHandle& guildOf(Harness& h) { return h.client.get<FactionHandle>(); }
// Gives the record as const: the tests read it here and change it through pushes, completions and
// resets, the same ways the client does.
const guild::FactionData& data(Harness& h) { return guildOf(h).Faction_data(); }

// A hero of guild 7, position `position`, contribution 300, copper 5000 and gold 60.
void member(Harness& h, std::int64_t position = 2) {
  // Call this before the first push that matters. The guild's name, the contribution and the
  // hero's own position are not in the pushes; the records take them from the hero, so a later
  // change here does not reach a record already filled.
  auto& hero = h.host.gameCore().hero;
  hero.props[31] = 7;
  hero.props[32] = position;
  hero.props[33] = 300;
  hero.props[4] = 5000;
  hero.props[5] = 60;
  hero.unionName = "花果山";
}

// The view the guild window shows, 0 while it is closed.
int shownView(Harness& h) {
  // find gives an empty pointer while the window is closed.
  auto window = guild::GuildWindow::find(h.client);
  return window ? window->currentView() : 0;
}

// A member row of the members push.
void memberRow(sim::PushWriter& w, std::int64_t id, std::int64_t position, std::int64_t career,
               const std::string& name) {
  // The fields that vary between tests are the id, position, school and name. The rest are fixed:
  // level 40, the two figures 11 and 12, and a last byte of 1 that marks the member as online.
  w.i(id).b(position).b(career).s(name).s("p.png").b(1).h(40).i(11).i(12).b(0).b(1);
}

void fiveMembers(Harness& h) {
  sim::PushWriter w;
  // The count must match the rows written below. Row numbers start at 0, so row n holds id 51 + n;
  // the request tests name a row and expect that id to go out. Row 0 is the leader, row 1 the vice
  // leader, row 2 an elder and rows 3 and 4 plain members.
  w.b(1).i(5);
  memberRow(w, 51, 0, 0, "唐僧");
  memberRow(w, 52, 1, 1, "悟空");
  memberRow(w, 53, 2, 2, "八戒");
  memberRow(w, 54, 3, 3, "沙僧");
  memberRow(w, 55, 3, 0, "白龙");
  h.push(modcode::UI_TYPE_VIEW_MYALLY, w);
}

TEST(FactionPosition, NamesTheFourPositionsAndNothingElse) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {-1, ""}, {0, "帮主"}, {1, "副帮主"}, {2, "长老"}, {3, "帮众"}, {4, ""}};
  // -1 and 4 lie just outside the table at either end and must give an empty text instead of
  // reading past it.
  for (auto [position, name] : cases) EXPECT_EQ(factionPositionName(position), name) << position;
}

TEST(GuildReaders, EachPushFillsItsRecord) {
  // One row of the table: body writes the push by hand in wire order, and check reads the record
  // it must have filled. The letters of the writer matter as much as the values, since a field
  // read with the wrong width shifts whatever follows it.
  struct Case {
    const char* what;
    std::uint16_t code;
    std::function<void(sim::PushWriter&)> body;
    std::function<void(Harness&)> check;
  };
  const Case cases[] = {
      {"guild list page 2", modcode::UI_TYPE_VIEW_ALLY,
       [](sim::PushWriter& w) {
         // The price of founding a guild, page 2 of 3, then the number of rows on this page.
         w.i(200000).h(2).h(3).b(2);
         w.i(901).s("天下").b(5).i(1001).s("牛魔王").s("n.png").b(3).i(18).i(30).b(1);
         w.i(902).s("无双").b(4).i(1002).s("红孩儿").s("r.png").b(0).i(9).i(20).b(0);
       },
       [](Harness& h) {
         const auto& list = *data(h).gangslist;
         EXPECT_EQ(list.creatmoney, 200000);
         EXPECT_EQ(list.curpage, 2);
         EXPECT_EQ(list.sumpage, 3);
         const auto& rows = list.page(2)->rows;
         ASSERT_EQ(rows.size(), 2u);
         // The page's size is the number of rows it brought, here 2, and not the twenty places
         // that a full page takes.
         EXPECT_EQ(list.page(2)->pagesize, 2);
         EXPECT_EQ(rows[0].name, "天下");
         EXPECT_EQ(rows[0].leader, "牛魔王");
         EXPECT_EQ(rows[0].membersText(), "18/30");
         // Places run on across pages of twenty: row 0 of page 2 is (2 - 1) * 20 + 1 = 21.
         EXPECT_EQ(rows[0].place, 21);
         EXPECT_EQ(rows[1].place, 22);
         EXPECT_EQ(rows[0].yishenqing, 1);
         EXPECT_EQ(rows[1].VIP, 0);
       }},
      {"my guild", modcode::UI_TYPE_VIEW_MYALLY_INFO,
       [](sim::PushWriter& w) { w.b(1).b(4).l(1200).l(98765).h(18).h(30).s("同心"); },
       [](Harness& h) {
         const auto& d = data(h);
         EXPECT_EQ(d.chengyuangantanhao, 1);
         EXPECT_EQ(d.myfaction.factionlel, 4);
         EXPECT_EQ(d.myfaction.benzhoujianshezhi, 1200);
         EXPECT_EQ(d.myfaction.jianshezhi, 98765);
         EXPECT_EQ(d.myfaction.member, 18);
         EXPECT_EQ(d.myfaction.summember, 30);
         EXPECT_EQ(d.myfaction.notice, "同心");
         // The name, the contribution and the position below are not in this push; they come from
         // the hero that member() set up.
         EXPECT_EQ(d.myfaction.unionname, "花果山");
         EXPECT_EQ(d.myfaction.contri, 300);
         EXPECT_EQ(d.myposition, 2);
         EXPECT_TRUE(d.eventlist);
       }},
      {"members", modcode::UI_TYPE_VIEW_MYALLY,
       [](sim::PushWriter& w) {
         // The first byte says whether applications are waiting, and the 32-bit number after it is
         // the count of rows.
         w.b(1).i(2);
         memberRow(w, 51, 0, 0, "唐僧");
         memberRow(w, 53, 2, 2, "八戒");
       },
       [](Harness& h) {
         const auto& m = *data(h).memberlist;
         EXPECT_EQ(m.hassq, 1);
         EXPECT_EQ(m.size, 2);
         ASSERT_EQ(m.rows.size(), 2u);
         EXPECT_EQ(m.rows[0].positionName, "帮主");
         // School and position are pushed as numbers and stored as names as well: school 0 is 云霄宫
         // and school 2 is 般若寺.
         EXPECT_EQ(m.rows[0].schoolName, "云霄宫");
         EXPECT_EQ(m.rows[1].positionName, "长老");
         EXPECT_EQ(m.rows[1].schoolName, "般若寺");
         EXPECT_EQ(m.rows[1].level, 40);
         EXPECT_EQ(m.rows[1].figure4, 11);
         EXPECT_EQ(m.rows[1].figure5, 12);
         EXPECT_EQ(m.rows[1].isonline, 1);
       }},
      {"applications", modcode::UI_TYPE_VIEW_ALLY_RELATION,
       [](sim::PushWriter& w) { w.h(1).i(55).s("白龙").s("b.png").b(2).h(33).b(3).i(77); },
       [](Harness& h) {
         const auto& a = *data(h).shenqinglist;
         EXPECT_EQ(a.size, 1);
         EXPECT_EQ(a.rows[0].name, "白龙");
         // An application orders its fields unlike a member row: the school is the 3 after the
         // level. The 2 before the level is another field, and read as the school it would give
         // 般若寺.
         EXPECT_EQ(a.rows[0].schoolName, "羽林卫");
         EXPECT_EQ(a.rows[0].level, 33);
         EXPECT_EQ(a.rows[0].figure4, 77);
       }},
      {"upgrade", modcode::UI_TYPE_REVIEW_Ally_UP,
       [](sim::PushWriter& w) { w.l(5000000000LL).w("<P>升级</P>"); },
       [](Harness& h) {
         // Five thousand million does not fit in 32 bits, so a reader that took this field for a
         // short one would fail here.
         EXPECT_EQ(data(h).ghsj->jianshezhi, 5000000000LL);
         EXPECT_EQ(data(h).ghsj->desc, "<P>升级</P>");
       }},
      {"prayer", modcode::UI_TYPE_Ally_Bless,
       [](sim::PushWriter& w) {
         // Three censers, each with the construction it adds, the contribution it earns and its
         // cost; then the prayers left and the guild's construction, which is 64 bits wide.
         w.i(10).i(1).i(1000).i(20).i(2).i(2000).i(50).i(5).i(30).b(2).l(4444);
       },
       [](Harness& h) {
         const auto& p = guildOf(h).Faction_qifu();
         EXPECT_EQ(p.censers[2].construction, 50);
         EXPECT_EQ(p.censers[2].cost, 30);
         EXPECT_EQ(p.prayersLeft, 2);
         EXPECT_EQ(p.construction, 4444);
         // Taken from the hero's 300, as the push has no contribution of its own.
         EXPECT_EQ(p.contribution, 300);
       }},
      {"library, one book", modcode::UI_TYPE_Ally_GOLDCLUB,
       [](sim::PushWriter& w) { w.b(5).b(3).b(0).h(12).i(800); },
       [](Harness& h) {
         // The first byte, 5, names the single book that the push brings; then come its level, the
         // flag for the highest level, the bonus and the cost.
         const auto& b = guildOf(h).Faction_cjg();
         EXPECT_EQ(b[5].levelText, "3级");
         EXPECT_EQ(b[5].bonusText, "+12");
         EXPECT_EQ(b[5].costText, "800");
         // The neighbour was never pushed and stays empty.
         EXPECT_EQ(b[4].levelText, "");
       }},
      {"shop", modcode::UI_TYPE_Ally_STORE,
       [](sim::PushWriter& w) {
         // One item: its slot and id come first, since an exchange sends both back, and the last
         // byte is how many may still be bought.
         w.i(1).b(4).i(3001).h(60).s("蟠桃").i(90).h(0).b(2).w("仙果").h(1).b(5);
       },
       [](Harness& h) {
         const auto& s = guildOf(h).Faction_shangdian();
         ASSERT_EQ(s.size, 1);
         const auto& it = s.items[0];
         EXPECT_EQ(it.slotIdx, 4);
         EXPECT_EQ(it.name, "蟠桃");
         // The push carries 2 for the grade and the record holds 3: the shop's grade is counted
         // one higher than it is sent.
         EXPECT_EQ(it.equipgrade, 3);
         EXPECT_EQ(it.countText, "");
         EXPECT_EQ(it.xianliang, 5);
         EXPECT_TRUE(it.icon.has_value());
       }},
      {"war before, no opponent", modcode::UI_TYPE_Ally_BATTLE,
       [](sim::PushWriter& w) { w.b(1).b(0).b(60).s("t").i(1).i(2); },
       [](Harness& h) {
         const auto& war = *data(h).bangzhan;
         // Before an opponent is known (kind 0) the countdown is a single byte; a battle start
         // sends it in 32 bits.
         EXPECT_EQ(war.CDtime, 60);
         EXPECT_EQ(war.weikaishi->ownGuild, "花果山");
         // With no opponent yet, the other guild's name is filled with a question mark so that the
         // view has a text to draw.
         EXPECT_EQ(war.weikaishi->otherGuild, "？");
         EXPECT_EQ(war.weikaishi->text3, "t");
         EXPECT_EQ(war.weikaishi->figure5, 2);
       }},
      {"challenge list", modcode::UI_TYPE_Ally_DEKARON,
       [](sim::PushWriter& w) {
         // Jump 1, kind 0, three challenges left, page 1 of 1 and one row.
         w.b(1).b(0).b(3).h(1).h(1).b(1);
         w.i(7).s("花果山").b(5).i(1001).s("悟空").s("w.png").b(2).h(18).h(30).b(1);
       },
       [](Harness& h) {
         const auto& list = *data(h).tiaozhanlist;
         EXPECT_EQ(list.times, 3);
         const auto& r = list.page(1)->rows.at(0);
         EXPECT_EQ(r.membersText(), "18/30");
         // The last byte of the row, 1, bars this guild from being challenged; the row here is the
         // hero's own guild.
         EXPECT_EQ(r.cantchallenge, 1);
         EXPECT_EQ(r.place, 1);
       }},
      {"boss list", modcode::UI_TYPE_Ally_BOSS,
       [](sim::PushWriter& w) {
         // Jump 1, kind 0, two of three summons left, the flag stored as maxflag, then one boss.
         w.b(1).b(0).b(2).b(3).b(1).b(1);
         w.i(41).s("niu").s("牛魔王").w("<P>强</P>").b(30).h(35).b(3).i(90000);
         w.b(1).h(60).s("蟠桃").b(1).i(2).s("仙果");
       },
       [](Harness& h) {
         const auto& b = *data(h).bosslist;
         EXPECT_EQ(b.remaintimes, 2);
         EXPECT_EQ(b.sumtimes, 3);
         EXPECT_EQ(b.maxflag, 1);
         ASSERT_EQ(b.rows.size(), 1u);
         EXPECT_EQ(b.rows[0].needlevel, "30级");
         EXPECT_EQ(b.rows[0].level, "35级");
         // The boss's grade is used as an index into the quality table as it stands: a pushed 3
         // takes row 3.
         EXPECT_EQ(b.rows[0].namecolor, EQUIP_QUALITY[3].nameColor);
         ASSERT_EQ(b.rows[0].awards.size(), 1u);
         EXPECT_EQ(b.rows[0].awards[0].name, "蟠桃");
       }},
      {"boss fight starts", modcode::UI_TYPE_Ally_BOSS,
       [](sim::PushWriter& w) {
         // The fixed part of a fight: the boss, one of three summons left, 120 s and a maximum of
         // 1000 HP. The live part, on the next line, has the same layout as a refresh.
         w.b(1).b(1).i(41).s("niu").s("牛魔王").h(35).w("强").i(9).b(1).b(3).i(120).i(1000);
         w.i(250).h(4).b(1).b(1).s("悟空").i(123456789);
       },
       [](Harness& h) {
         const auto& f = *data(h).boss;
         EXPECT_EQ(f.id, 41);
         EXPECT_EQ(f.gudingdata->level, "35级");
         EXPECT_EQ(f.gudingdata->guildName, "花果山");
         EXPECT_EQ(f.gudingdata->timesText, "1/3");
         EXPECT_EQ(f.refreshdata.hpText, "250/1000");
         // 250 of 1000 HP is 25 percent.
         EXPECT_DOUBLE_EQ(*f.refreshdata.percent, 25.0);
         EXPECT_EQ(f.refreshdata.names, "1.悟空\n");
         // The damage text is cut at 99999999, so 123456789 does not show in full.
         EXPECT_EQ(f.refreshdata.damages, "99999999\n");
       }},
  };
  for (const Case& c : cases) {
    // A fresh client for each case, so that no record can pass on what an earlier push left
    // behind.
    Harness h;
    member(h);
    sim::PushWriter w;
    c.body(w);
    h.push(c.code, w);
    SCOPED_TRACE(c.what);
    c.check(h);
  }
}

// These two pushes leave no record to look at, so the log is the evidence: a reader that stopped
// too soon or ran past the end would report it.
TEST(GuildReaders, RulesAndReportsAreReadAndDropped) {
  Harness h;
  h.push(modcode::UI_TYPE_REVIEW_Ally_RULE, sim::PushWriter().w("规则"));
  h.push(modcode::UI_TYPE_Ally_REPROT, sim::PushWriter().b(2).s("一").s("二"));
  EXPECT_FALSE(h.logged("ended early"));
  // Three reports are announced and one is written, so the reader runs out of bytes while reading
  // the second.
  h.push(modcode::UI_TYPE_Ally_REPROT, sim::PushWriter().b(3).s("一"));
  EXPECT_TRUE(h.logged("guild reports: the push ended early"));
}

TEST(GuildReaders, IndexesFromAPushAreBoundedByTheirTables) {
  Harness h;
  member(h);
  // A school and a position without a row give empty texts.
  sim::PushWriter w;
  w.b(0).i(2);
  // Position 7 and school 9 lie past the ends of their tables, and the -1 of the next row lies
  // before them; the rows themselves are kept.
  memberRow(w, 61, 7, 9, "妖");
  memberRow(w, 62, -1, -1, "怪");
  h.push(modcode::UI_TYPE_VIEW_MYALLY, w);
  for (const auto& r : data(h).memberlist->rows) {
    EXPECT_EQ(r.schoolName, "") << r.name;
    EXPECT_EQ(r.positionName, "") << r.name;
  }
  // A page below 1 is no page.
  for (std::int64_t page : {0, -3}) {
    h.mark();
    h.push(modcode::UI_TYPE_VIEW_ALLY, sim::PushWriter().i(1).h(page).h(1).b(0));
    // No list was held before, so an empty optional shows that the refused push did not even
    // create one.
    EXPECT_FALSE(data(h).gangslist.has_value()) << page;
    EXPECT_TRUE(h.logged("is no page")) << page;
  }
  // A book outside the eight stores nothing.
  h.push(modcode::UI_TYPE_Ally_GOLDCLUB, sim::PushWriter().b(9).b(3).b(0).h(12).i(800));
  // The books are numbered 0 to 7, so the pushed 9 has no place; it must not be written past the
  // array or into another book.
  for (const auto& b : guildOf(h).Faction_cjg()) EXPECT_EQ(b.levelText, "");
  // A boss grade without a quality row takes the first row's colour.
  sim::PushWriter boss;
  // The grade here is 50. The first row of the quality table is row 1, not row 0, which is why the
  // check below expects that index.
  boss.b(1).b(0).b(1).b(1).b(0).b(1).i(41).s("niu").s("牛").w("").b(1).h(1).b(50).i(9).b(0);
  h.push(modcode::UI_TYPE_Ally_BOSS, boss);
  EXPECT_EQ(data(h).bosslist->rows.at(0).namecolor, EQUIP_QUALITY[1].nameColor);
}

// The guild list and the challenge list keep a page only while the last push says it exists: a
// list that shrank forgets its later pages, however many the server pushed before.
TEST(GuildReaders, TheListsKeepOnlyThePagesTheLastPushSaysExist) {
  // Inside this test the name hides the List of request values that other tests compare with.
  struct List {
    const char* what;
    std::uint16_t code;
    std::function<void(sim::PushWriter&, std::int64_t, std::int64_t)> head;  // page, pages
    bool challenge;
    // Gives a null pointer while the record has no list, so that a case never reads an empty
    // optional.
    std::function<const guild::GuildList*(Harness&)> list;
  };
  const List lists[] = {
      {"guild list", modcode::UI_TYPE_VIEW_ALLY,
       [](sim::PushWriter& w, std::int64_t page, std::int64_t pages) { w.i(1).h(page).h(pages); },
       false, [](Harness& h) { return data(h).gangslist ? &*data(h).gangslist : nullptr; }},
      {"challenge list", modcode::UI_TYPE_Ally_DEKARON,
       [](sim::PushWriter& w, std::int64_t page, std::int64_t pages) {
         w.b(1).b(0).b(3).h(page).h(pages);
       },
       true, [](Harness& h) { return data(h).tiaozhanlist ? &*data(h).tiaozhanlist : nullptr; }},
  };
  auto push = [](Harness& h, const List& l, std::int64_t page, std::int64_t pages) {
    sim::PushWriter w;
    l.head(w, page, pages);
    // Each page brings one row, named after its page number, so that the name tells later which
    // push a held page came from.
    w.b(1).i(900 + page).s("帮" + std::to_string(page)).b(1).i(1).s("主").s("a.png").b(0);
    // The two lists send the member counts in different widths: 16 bits in the challenge list, 32
    // in the guild list.
    if (l.challenge) {
      w.h(1).h(30).b(0);
    } else {
      w.i(1).i(30).b(0);
    }
    h.push(l.code, w);
  };
  // Lists the page numbers held, in the order of the container, which the checks expect to be
  // ascending.
  auto held = [](const guild::GuildList& list) {
    std::vector<std::int64_t> out;
    for (const auto& [number, page] : list.pages) out.push_back(number);
    return out;
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.what);
    Harness h;
    member(h);
    for (std::int64_t page = 1; page <= 6; ++page) push(h, l, page, 6);
    ASSERT_EQ(held(*l.list(h)), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // Page 2 is replaced by the new push, pages 1 and 3 stay as they were, and 4 to 6 go because
    // the count is now 3.
    push(h, l, 2, 3);  // the list shrank to three pages
    EXPECT_EQ(held(*l.list(h)), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(l.list(h)->page(2)->rows.at(0).name, "帮2");
    push(h, l, 1, 1);
    EXPECT_EQ(held(*l.list(h)), (std::vector<std::int64_t>{1}));
    // A page that was forgotten is answered with null, as one that never came.
    EXPECT_EQ(l.list(h)->page(4), nullptr);
    // A page past the count the same push gives is still the page it brings.
    push(h, l, 3, 2);
    // The count of 2 would rule page 3 out, yet it is kept because this push brought it. Page 1 is
    // within the count and stays; page 2 was dropped by the push before and does not come back.
    EXPECT_EQ(held(*l.list(h)), (std::vector<std::int64_t>{1, 3}));
  }
}

TEST(GuildReaders, TheLibraryTakesAllBooksOrOne) {
  Harness h;
  sim::PushWriter all;
  // -1 in place of a book number announces all eight, written in order without numbers of their
  // own.
  all.b(-1);
  // Book k gets level k + 1, bonus k and cost 100 * k; the last one also has the flag for the
  // highest level.
  for (int k = 0; k < 8; ++k) all.b(k + 1).b(k == 7 ? 1 : 0).h(k).i(100 * k);
  h.push(modcode::UI_TYPE_Ally_GOLDCLUB, all);
  const auto& books = guildOf(h).Faction_cjg();
  EXPECT_EQ(books[0].levelText, "1级");
  // At the highest level the cost gives way to a text, so the 700 that was sent is not shown.
  EXPECT_EQ(books[7].costText, "已满级");
  // With a book number in front, a single book is replaced; the books on either side keep levels 5
  // and 7 from the full push.
  h.push(modcode::UI_TYPE_Ally_GOLDCLUB, sim::PushWriter().b(5).b(9).b(0).h(40).i(999));
  EXPECT_EQ(books[5].levelText, "9级");
  EXPECT_EQ(books[4].levelText, "5级");
  EXPECT_EQ(books[6].levelText, "7级");
}

TEST(GuildReaders, BattleTextsCountWinsAndHpOnlyOnceTheMaximumIsKnown) {
  Harness h;
  member(h);
  // An update before the battle start: no maximum, empty HP texts.
  h.push(modcode::UI_TYPE_Ally_BATTLE,
         sim::PushWriter().b(0).b(3).i(50).i(60).b(0).b(0).h(1).b(0).b(0));
  // The update brought HP 50 and 60, but without a maximum there is nothing to show them against:
  // the text stays empty and the percentage has no value, which is not the same as 0 percent.
  EXPECT_EQ(data(h).bangzhan->yikaishi.refreshdata.hpText1, "");
  EXPECT_FALSE(data(h).bangzhan->yikaishi.refreshdata.percent1.has_value());
  // The battle start: a 32-bit countdown, the fixed part, then two fighters a side.
  sim::PushWriter start;
  // 300 does not fit in a byte, so the countdown has to be read as 32 bits. The maxima are 200 for
  // the own side and 0 for the other.
  start.b(0).b(2).i(300).s("水帘洞").i(200).i(0).b(7);
  start.i(50).i(0);
  // Each fighter is a name, the wins and the losses. The counts are signed bytes, and the negative
  // ones here stand for more than the byte can hold.
  start.b(2).s("悟空").b(3).b(-100).s("八戒").b(0).b(1);
  start.b(1).s("红孩儿").b(-128).b(2);
  start.h(9).b(4).b(1);
  h.push(modcode::UI_TYPE_Ally_BATTLE, start);
  const auto& war = *data(h).bangzhan;
  EXPECT_EQ(war.CDtime, 300);
  EXPECT_EQ(war.yikaishi.gudingdata->ownGuild, "花果山");
  EXPECT_EQ(war.yikaishi.gudingdata->otherGuild, "水帘洞");
  const auto& live = war.yikaishi.refreshdata;
  EXPECT_EQ(live.names1, "1.悟空\n2.八戒\n");
  // Negative counts show as 999: the -100 here as losses, and the -128 below as wins.
  EXPECT_EQ(live.records1, "3胜999负\n0胜1负\n");
  EXPECT_EQ(live.records2, "999胜2负\n");
  EXPECT_EQ(live.hpText1, "50/200");
  EXPECT_DOUBLE_EQ(*live.percent1, 25.0);
  // A maximum of 0 counts as known, unlike a missing one, so the text is drawn, and the percentage
  // is 0 without a division by zero.
  EXPECT_EQ(live.hpText2, "0/0");
  EXPECT_DOUBLE_EQ(*live.percent2, 0.0);
  // The guild's own wins and losses, 4 and 1, are the last two bytes of the push and are not
  // summed from the fighters.
  EXPECT_EQ(live.winsText, "4胜1负");
  // An update keeps the fixed part and replaces the live one.
  h.push(modcode::UI_TYPE_Ally_BATTLE,
         sim::PushWriter().b(0).b(3).i(20).i(0).b(0).b(0).h(1).b(5).b(1));
  // The update carries HP 20 alone; the 200 comes from the start.
  EXPECT_EQ(data(h).bangzhan->yikaishi.refreshdata.hpText1, "20/200");
  EXPECT_EQ(data(h).bangzhan->yikaishi.refreshdata.names1, "");
}

TEST(GuildReaders, TheBossRankingShowsRanksInOrderUntilOneIsMissing) {
  Harness h;
  member(h);
  sim::PushWriter start;
  start.b(0).b(1).i(41).s("niu").s("牛魔王").h(35).w("强").i(9).b(1).b(3).i(120).i(1000);
  // 900 HP left and three entries with ranks 1, 2 and 4, leaving a gap at 3.
  start.i(900).h(0).b(3).b(1).s("悟空").i(500).b(2).s("八戒").i(12345678).b(4).s("沙僧").i(9);
  h.push(modcode::UI_TYPE_Ally_BOSS, start);
  // The text is built rank by rank from 1 and ends at the first gap, so 沙僧 at rank 4 is left out
  // though he was pushed.
  EXPECT_EQ(data(h).boss->refreshdata.names, "1.悟空\n2.八戒\n");
  // 12345678 has eight digits but lies below the limit of 99999999, so it shows unchanged.
  EXPECT_EQ(data(h).boss->refreshdata.damages, "500\n12345678\n");
  // An update carrying rank 2 alone keeps rank 1.
  h.push(modcode::UI_TYPE_Ally_BOSS,
         sim::PushWriter().b(0).b(2).i(800).h(0).b(1).b(2).s("白龙").i(700));
  // Entries are stored by rank: the new rank 2 replaces 八戒, and rank 1 stays though the update did
  // not name it.
  EXPECT_EQ(data(h).boss->refreshdata.names, "1.悟空\n2.白龙\n");
  EXPECT_EQ(data(h).boss->refreshdata.hpText, "800/1000");
  // Twelve ranks show the first ten.
  sim::PushWriter many;
  many.b(0).b(2).i(700).h(0).b(12);
  // The damage equals the rank, so the text below shows directly which ranks were drawn and in
  // what order.
  for (int r = 1; r <= 12; ++r) many.b(r).s("甲").i(r);
  h.push(modcode::UI_TYPE_Ally_BOSS, many);
  EXPECT_EQ(data(h).boss->refreshdata.damages, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  // A new fight starts with an empty ranking.
  sim::PushWriter again;
  again.b(0).b(1).i(42).s("niu").s("牛魔王").h(35).w("强").i(9).b(1).b(3).i(120).i(1000);
  again.i(1000).h(0).b(0);
  h.push(modcode::UI_TYPE_Ally_BOSS, again);
  // A start (kind 1) clears the ranks where an update (kind 2) merges into them; otherwise the ten
  // names of the last fight would still show.
  EXPECT_EQ(data(h).boss->refreshdata.names, "");
}

TEST(GuildReaders, ABossListReplacesTheRowsOfTheLastOne) {
  Harness h;
  auto list = [&](int n) {
    sim::PushWriter w;
    w.b(0).b(0).b(1).b(1).b(0).b(n);
    for (int k = 0; k < n; ++k) w.i(40 + k).s("niu").s("牛").w("").b(1).h(1).b(1).i(9).b(0);
    h.push(modcode::UI_TYPE_Ally_BOSS, w);
  };
  list(5);
  // Shorter than the first list on purpose: adding to the old rows would give eight, and
  // overwriting them in place would leave five.
  list(3);
  EXPECT_EQ(data(h).bosslist->rows.size(), 3u);
}

TEST(LiveRouting, AClosedWindowOpensOnlyForJumpTwoOnAViewThatOpens) {
  struct Case {
    LivePush push;
    std::int64_t kind, jump;
    // The view to open, or no value when the window stays closed.
    std::optional<int> view;
  };
  // The kind picks the view, and the jump decides whether it may open: war kinds 0 and 1 lead to
  // view 8 and kind 2 to view 9. The kinds that just refresh (war 3, boss 2, challenge 3) open
  // nothing even with jump 2, since they lack the fixed data a view needs. Kinds 7 and -1 are
  // outside the table.
  const Case cases[] = {
      {LivePush::War, 0, 2, 8},        {LivePush::War, 1, 2, 8},
      {LivePush::War, 2, 2, 9},        {LivePush::War, 3, 2, std::nullopt},
      {LivePush::War, 0, 1, std::nullopt}, {LivePush::War, 2, 0, std::nullopt},
      {LivePush::Boss, 0, 2, 10},      {LivePush::Boss, 1, 2, 11},
      {LivePush::Boss, 2, 2, std::nullopt}, {LivePush::Boss, 1, 1, std::nullopt},
      {LivePush::Challenge, 0, 2, 12}, {LivePush::Challenge, 1, 2, 13},
      {LivePush::Challenge, 2, 2, 14}, {LivePush::Challenge, 3, 2, std::nullopt},
      {LivePush::War, 7, 2, std::nullopt}, {LivePush::Boss, -1, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guild::liveViewWhenClosed(c.push, c.kind, c.jump), c.view)
        << static_cast<int>(c.push) << " kind " << c.kind << " jump " << c.jump;
  }
}

TEST(LiveRouting, AnOpenWindowEntersOrRefreshesByTheTable) {
  struct Case {
    LivePush push;
    std::int64_t kind, jump;
    // The view on show when the push arrives; the same push can enter, refresh or do nothing
    // depending on it.
    int current;
    LiveRoute route;
  };
  // A route made with no values stands for no action, and the table uses it for pushes that leave
  // the window as it is.
  const LiveRoute none{};
  // Jump 1 moves on from related views, while jump 0 enters from others too. War kind 2 with jump
  // 1 enters view 9 from 8, refreshes it on 9 and does nothing on 3; with jump 0 it enters from 3
  // as well. Jump 3 behaves like 0 for war kind 1 on view 9. The refresh kinds never enter: war
  // kind 3 on view 8 does nothing even with jump 0.
  const Case cases[] = {
      {LivePush::War, 0, 1, 9, {A::Enter, 8}},  {LivePush::War, 0, 1, 2, none},
      {LivePush::War, 0, 0, 2, {A::Enter, 8}},  {LivePush::War, 1, 1, 8, {A::Enter, 8}},
      {LivePush::War, 1, 1, 9, none},           {LivePush::War, 1, 3, 9, {A::Enter, 8}},
      {LivePush::War, 2, 1, 8, {A::Enter, 9}},  {LivePush::War, 2, 1, 9, {A::Refresh, 9}},
      {LivePush::War, 2, 1, 3, none},           {LivePush::War, 2, 0, 9, {A::Refresh, 9}},
      {LivePush::War, 2, 0, 3, {A::Enter, 9}},  {LivePush::War, 3, 1, 9, {A::Refresh, 9}},
      {LivePush::War, 3, 0, 8, none},           {LivePush::War, 5, 0, 9, none},
      {LivePush::Boss, 0, 1, 11, {A::Enter, 10}}, {LivePush::Boss, 0, 1, 10, none},
      {LivePush::Boss, 0, 0, 2, {A::Enter, 10}},  {LivePush::Boss, 1, 1, 10, {A::Enter, 11}},
      {LivePush::Boss, 1, 1, 2, none},            {LivePush::Boss, 1, 0, 2, {A::Enter, 11}},
      {LivePush::Boss, 2, 1, 11, {A::Refresh, 11}}, {LivePush::Boss, 2, 0, 10, none},
      {LivePush::Boss, 9, 0, 11, none},
      {LivePush::Challenge, 0, 1, 14, {A::Enter, 12}}, {LivePush::Challenge, 0, 1, 13, none},
      {LivePush::Challenge, 1, 1, 12, {A::Enter, 13}}, {LivePush::Challenge, 1, 1, 14, none},
      {LivePush::Challenge, 1, 0, 14, {A::Enter, 13}},
      {LivePush::Challenge, 2, 1, 12, {A::Enter, 14}}, {LivePush::Challenge, 2, 1, 13, {A::Enter, 14}},
      {LivePush::Challenge, 2, 1, 3, none},            {LivePush::Challenge, 2, 0, 3, {A::Enter, 14}},
      {LivePush::Challenge, 2, 0, 14, {A::Refresh, 14}},
      {LivePush::Challenge, 3, 1, 14, {A::Refresh, 14}}, {LivePush::Challenge, 3, 0, 12, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guild::liveRouteWhenOpen(c.push, c.kind, c.jump, c.current), c.route)
        << static_cast<int>(c.push) << " kind " << c.kind << " jump " << c.jump << " on view "
        << c.current;
  }
}

TEST(LiveRouting, WithTheWindowClosedAPushOpensItOrStopsTheUpdates) {
  Harness h;
  member(h, 2);
  // A boss update while closed stops the updates whatever its jump, and opens nothing.
  for (std::int64_t jump : {0, 1, 2}) {
    h.mark();
    // Kind 2 is the boss fight's refresh. Jump 2 is among the values tried because it opens the
    // window for other kinds.
    h.push(modcode::UI_TYPE_Ally_BOSS, sim::PushWriter().b(jump).b(2).i(9).h(0).b(0));
    // C_UI_ALLY_REFRESH is the request that tells the server to stop its live updates; one goes
    // out for each push that finds no window.
    EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_REFRESH).size(), 1u) << jump;
    EXPECT_EQ(shownView(h), 0) << jump;
  }
  // A push cut short is neither stored nor routed.
  h.mark();
  // A challenge with a known opponent (kind 1) that ends right after the countdown. Jump 2 would
  // open view 13 if the push were routed in spite of that.
  h.push(modcode::UI_TYPE_Ally_DEKARON, sim::PushWriter().b(2).b(1).i(5));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_REFRESH).empty());
  EXPECT_FALSE(data(h).tiaozhan.has_value());
  EXPECT_EQ(shownView(h), 0);
  // A war push with jump 2 opens the window on view 8 and stops nothing.
  h.mark();
  // Once the window is open the updates are wanted, so the request that stops them must not
  // follow.
  h.push(modcode::UI_TYPE_Ally_BATTLE, sim::PushWriter().b(2).b(0).b(60).s("t").i(1).i(2));
  EXPECT_EQ(shownView(h), 8);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_REFRESH).empty());
}

TEST(GuildRequests, EachMemberSendsItsCodeAndBody) {
  Harness h;
  member(h);
  // The requests take a page and a row and look the id up in the lists held, so the lists are
  // filled first: guild 901 is row 0 of page 1, and applicant 55 is row 0 of the applications.
  h.push(modcode::UI_TYPE_VIEW_ALLY,
         sim::PushWriter().i(1).h(1).h(1).b(1).i(901).s("天下").b(5).i(1001).s("牛").s("").b(0).i(1).i(2).b(0));
  fiveMembers(h);
  h.push(modcode::UI_TYPE_VIEW_ALLY_RELATION,
         sim::PushWriter().h(1).i(55).s("白龙").s("").b(0).h(1).b(0).i(0));
  h.push(modcode::UI_TYPE_Ally_STORE,
         sim::PushWriter().i(1).b(4).i(3001).h(60).s("蟠桃").i(90).h(0).b(2).w("").h(1).b(5));
  sim::PushWriter bosses;
  bosses.b(0).b(0).b(1).b(1).b(0).b(1).i(41).s("niu").s("牛").w("").b(1).h(1).b(1).i(9).b(0);
  h.push(modcode::UI_TYPE_Ally_BOSS, bosses);
  h.mark();
  auto& g = guildOf(h);
  // Points into the shop's own list. Another shop push may replace the items, so none may follow
  // in this test while the pointer is in use.
  const guild::ShopItem* peach = &g.Faction_shangdian().items.at(0);
  struct Case {
    const char* what;
    std::function<void()> send;
    std::uint32_t code;
    // One letter for each value of the body: b, h and i are integers of growing width, s and w are
    // texts. The same values under other letters would reach the server as different bytes.
    const char* letters;
    List values;
  };
  // Some arguments choose or change what is sent. Position -1 turns a change of position into an
  // expulsion with a code of its own; an upgrade flag of 3 goes out as 1; an invitation adds a
  // fixed 1 after the id; a join without an action sends 0; and viewFaction picks its code by the
  // view, 2 or 3.
  const Case cases[] = {
      {"create", [&] { g.creatFaction({}, "天下"); }, messagecode::C_UI_CREATE_ALLY, "s",
       {Value("天下")}},
      {"apply", [&] { g.Faction_shenqing({}, 1, 0, 0); }, messagecode::C_UI_PLAYER_APPLY, "ib",
       {Value(901), Value(0)}},
      {"withdraw", [&] { g.Faction_shenqing({}, 1, 0, 1); }, messagecode::C_UI_PLAYER_APPLY, "ib",
       {Value(901), Value(1)}},
      {"expel", [&] { g.Faction_zhiwei({}, 2, -1); }, messagecode::C_UI_EXIT_ALLY_FORCED, "i",
       {Value(53)}},
      {"position", [&] { g.Faction_zhiwei({}, 4, 1); }, messagecode::C_UI_UP_ALLY_JOB, "ib",
       {Value(55), Value(1)}},
      {"applications", [&] { g.Faction_rubangshenqing({}); }, messagecode::C_UI_VIEW_ALLY_APPLY,
       "", {}},
      {"invite", [&] { g.Faction_rubangyaoqing({}, 2002); }, messagecode::C_UI_ALLY_INVITE, "ib",
       {Value(2002), Value(1)}},
      {"accept", [&] { g.Faction_accept_apply({}, 0, 1); }, messagecode::C_UI_ACCEPT_APPLY, "bi",
       {Value(1), Value(55)}},
      {"refuse", [&] { g.Faction_accept_apply({}, 0, 0); }, messagecode::C_UI_ACCEPT_APPLY, "bi",
       {Value(0), Value(55)}},
      {"upgrade information", [&] { g.Faction_UP({}, 0); }, messagecode::C_UI_REVIEW_ALLY_UP, "b",
       {Value(0)}},
      {"upgrade", [&] { g.Faction_UP({}, 3); }, messagecode::C_UI_REVIEW_ALLY_UP, "b", {Value(1)}},
      {"leave", [&] { g.exitFaction({}); }, messagecode::C_UI_EXIT_ALLY_BYSELF, "", {}},
      {"notice", [&] { g.editFactionNotice({}, "新公告"); }, messagecode::C_UI_EDIT_ALLYNOTE, "w",
       {Value("新公告")}},
      {"event", [&] { g.viewFactionEvent({}, 5); }, messagecode::C_UI_ALLY_ACTIVITY_EVENT, "b",
       {Value(5)}},
      {"my guild", [&] { g.viewFaction({}, 2); }, messagecode::C_UI_VIEW_MYALLY_INFO, "", {}},
      {"members", [&] { g.viewFaction({}, 3); }, messagecode::C_UI_VIEW_MYALLY, "", {}},
      {"page", [&] { g.fanye({}, 2); }, messagecode::C_UI_ALLY_TURN_PAGE, "h", {Value(2)}},
      {"stop", [&] { g.stoprefreshFactionEvent(); }, messagecode::C_UI_ALLY_REFRESH, "", {}},
      {"pray", [&] { g.Faction_BLESS({}, 2); }, messagecode::C_UI_ALLY_BLESS, "b", {Value(2)}},
      {"book", [&] { g.Faction_cjg_UPGRADE({}, 7); }, messagecode::C_UI_ALLY_BOOK_UP_LVL, "b",
       {Value(7)}},
      {"exchange", [&] { g.Faction_EXCHANGE({}, peach, 3); }, messagecode::C_UI_ALLY_STORE_EXCHANGE,
       "bih", {Value(4), Value(3001), Value(3)}},
      {"boss", [&] { g.Faction_CALL_BOSS({}, 0); }, messagecode::C_UI_ALLY_CALL_BOSS, "i",
       {Value(41)}},
      {"challenge", [&] { g.Faction_DEKARON({}, 902); }, messagecode::C_UI_ALLY_DEKARON, "i",
       {Value(902)}},
      {"join", [&] { g.Faction_attend_battle({}, 2, std::nullopt); },
       messagecode::C_UI_ALLY_ATTEND_BATTLE, "bb", {Value(2), Value(0)}},
      {"cancel", [&] { g.Faction_attend_battle({}, 3, 1); }, messagecode::C_UI_ALLY_ATTEND_BATTLE,
       "bb", {Value(3), Value(1)}},
  };
  for (const Case& c : cases) {
    // No request is completed here, so the records stay as pushed: after the expulsion of row 2
    // was sent, row 4 still is member 55.
    h.mark();
    c.send();
    auto sent = h.sent(c.code);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0]->letters, c.letters) << c.what;
    EXPECT_EQ(sent[0]->values, c.values) << c.what;
  }
}

TEST(GuildRequests, NothingGoesOutWithoutWhatItNeedsOrOutOfRange) {
  Harness h;
  member(h);
  auto& g = guildOf(h);
  fiveMembers(h);
  h.push(modcode::UI_TYPE_VIEW_ALLY,
         sim::PushWriter().i(1).h(1).h(1).b(1).i(901).s("天下").b(5).i(1001).s("牛").s("").b(0).i(1).i(2).b(0));
  h.push(modcode::UI_TYPE_VIEW_ALLY_RELATION,
         sim::PushWriter().h(1).i(55).s("白龙").s("").b(0).h(1).b(0).i(0));
  // These run on a client that holds its lists, so each case fails for its own reason: a missing
  // argument, a row or page that is not held, or a number just past its range. Row 5 of five
  // members and row 1 of one applicant are the first that do not exist.
  const std::pair<const char*, std::function<void()>> after[] = {
      {"apply without flag", [&] { g.Faction_shenqing({}, 1, 0, std::nullopt); }},
      {"apply without row", [&] { g.Faction_shenqing({}, 1, std::nullopt, 0); }},
      {"apply to a row not held", [&] { g.Faction_shenqing({}, 1, 1, 0); }},
      {"apply on a page not held", [&] { g.Faction_shenqing({}, 2, 0, 0); }},
      {"apply with flag 2", [&] { g.Faction_shenqing({}, 1, 0, 2); }},
      {"position without position", [&] { g.Faction_zhiwei({}, 0, std::nullopt); }},
      {"position without row", [&] { g.Faction_zhiwei({}, std::nullopt, 1); }},
      {"position of row 5 of 5", [&] { g.Faction_zhiwei({}, 5, 1); }},
      {"position 4", [&] { g.Faction_zhiwei({}, 0, 4); }},
      {"position -2", [&] { g.Faction_zhiwei({}, 0, -2); }},
      {"invite without id", [&] { g.Faction_rubangyaoqing({}, std::nullopt); }},
      {"answer without flag", [&] { g.Faction_accept_apply({}, 0, std::nullopt); }},
      {"answer of row 1 of 1", [&] { g.Faction_accept_apply({}, 1, 1); }},
      {"upgrade without flag", [&] { g.Faction_UP({}, std::nullopt); }},
      {"event 6", [&] { g.viewFactionEvent({}, 6); }},
      {"page 0", [&] { g.fanye({}, 0); }},
      {"censer 3", [&] { g.Faction_BLESS({}, 3); }},
      {"censer -1", [&] { g.Faction_BLESS({}, -1); }},
      {"book 8", [&] { g.Faction_cjg_UPGRADE({}, 8); }},
      {"exchange without item", [&] { g.Faction_EXCHANGE({}, nullptr, 1); }},
      {"exchange without count", [&] {
         // The item is real, so the missing count alone must stop the request.
         guild::ShopItem item;
         g.Faction_EXCHANGE({}, &item, std::nullopt);
       }},
      {"challenge without id", [&] { g.Faction_DEKARON({}, std::nullopt); }},
      {"battle kind 0", [&] { g.Faction_attend_battle({}, 0, 0); }},
      {"battle kind 4", [&] { g.Faction_attend_battle({}, 4, 0); }},
      {"battle action 2", [&] { g.Faction_attend_battle({}, 1, 2); }},
  };
  // Looks for a sent entry with whatever code, so a request that went out under the wrong code is
  // caught too.
  auto none = [&](const char* what, const std::function<void()>& send) {
    h.mark();
    send();
    for (auto* e : h.since()) {
      EXPECT_NE(e->kind, sim::JournalEntry::Kind::Sent) << what;
    }
  };
  // A handler that holds no list yet sends nothing for its rows.
  Harness empty;
  // A second client with a hero but no pushes: its lists have no value yet, and looking up a row
  // must not touch them.
  member(empty);
  auto& e = guildOf(empty);
  const std::pair<const char*, std::function<void()>> emptyCases[] = {
      {"apply without a list", [&] { e.Faction_shenqing({}, 1, 0, 0); }},
      {"position without members", [&] { e.Faction_zhiwei({}, 0, 1); }},
      {"answer without applications", [&] { e.Faction_accept_apply({}, 0, 1); }},
      {"boss without a list", [&] { e.Faction_CALL_BOSS({}, 0); }},
  };
  // Has its own loop because the helper above watches the journal of the first client.
  for (const auto& [what, send] : emptyCases) {
    empty.mark();
    send();
    for (auto* entry : empty.since()) EXPECT_NE(entry->kind, sim::JournalEntry::Kind::Sent) << what;
  }
  for (const auto& [what, send] : after) none(what, send);
}

TEST(GuildRequests, AKickRemovesTheRowAndLowersTheCount) {
  Harness h;
  member(h, 0);
  fiveMembers(h);
  int called = 0;
  // Row 2 is 八戒, id 53. The callback's argument is for a handover of the leadership, so an
  // expulsion leaves it empty.
  guildOf(h).Faction_zhiwei([&](std::optional<int> former) {
    ++called;
    EXPECT_FALSE(former.has_value());
  }, 2, -1);
  // Nothing changes before the completion, nor after a failed one.
  EXPECT_EQ(data(h).memberlist->rows.size(), 5u);
  // A completion with 1 is a refusal: the rows stay and the callback is not called, so a caller
  // cannot take it for a success.
  h.complete(messagecode::C_UI_EXIT_ALLY_FORCED, 1);
  EXPECT_EQ(data(h).memberlist->rows.size(), 5u);
  EXPECT_EQ(called, 0);
  guildOf(h).Faction_zhiwei([&](std::optional<int>) { ++called; }, 2, -1);
  h.complete(messagecode::C_UI_EXIT_ALLY_FORCED);
  const auto& m = *data(h).memberlist;
  ASSERT_EQ(m.rows.size(), 4u);
  EXPECT_EQ(m.size, 4) << "the count follows the rows";
  // 沙僧 was row 3 and has moved into the gap. A row number kept from before the expulsion now means
  // the next member.
  EXPECT_EQ(m.rows[2].name, "沙僧");
  EXPECT_EQ(m.rows[3].name, "白龙");
  EXPECT_EQ(called, 1);
  // The rows behind move up: row 3 is now the last member, and row 4 is no row.
  h.mark();
  guildOf(h).Faction_zhiwei({}, 4, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_UP_ALLY_JOB).empty());
  guildOf(h).Faction_zhiwei({}, 3, 1);
  // Row 3 now gives id 55, which was row 4 before.
  EXPECT_EQ(h.sent(messagecode::C_UI_UP_ALLY_JOB).at(0)->values, (List{Value(55), Value(1)}));
}

TEST(GuildRequests, AHandoverMakesTheOldLeaderViceLeader) {
  Harness h;
  member(h, 0);
  fiveMembers(h);
  std::optional<int> former;
  // Position 0 for row 3 hands the leadership to 沙僧.
  guildOf(h).Faction_zhiwei([&](std::optional<int> row) { former = row; }, 3, 0);
  // The hero's own position is changed before the completion arrives, because the completion
  // copies it from the hero into myposition, checked below.
  h.host.gameCore().hero.props[32] = 1;
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  const auto& rows = data(h).memberlist->rows;
  // The request named row 3 alone; the completion also lowers the old leader in row 0, so that the
  // list never shows two leaders. Number and name change together.
  EXPECT_EQ(rows[0].position, 1);
  EXPECT_EQ(rows[0].positionName, "副帮主");
  EXPECT_EQ(rows[3].position, 0);
  EXPECT_EQ(rows[3].positionName, "帮主");
  EXPECT_EQ(former, 1);
  EXPECT_EQ(data(h).myposition, 1);
  // Another position gives no former leader.
  former = 9;
  // former was set to 9 beforehand, so finding it empty afterwards shows that the callback did run
  // and passed no value.
  guildOf(h).Faction_zhiwei([&](std::optional<int> row) { former = row; }, 4, 2);
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  EXPECT_EQ(rows[4].positionName, "长老");
  EXPECT_EQ(former, std::nullopt);
}

TEST(GuildRequests, CompletionsKeepTheCountsOfPrayerShopAndApplications) {
  Harness h;
  member(h);
  // One prayer is left and the construction stands at 100. Censer 1 adds 20 construction and earns
  // 2 contribution.
  h.push(modcode::UI_TYPE_Ally_Bless,
         sim::PushWriter().i(10).i(1).i(1000).i(20).i(2).i(2000).i(50).i(5).i(30).b(1).l(100));
  auto& g = guildOf(h);
  g.Faction_BLESS({}, 1);
  h.complete(messagecode::C_UI_ALLY_BLESS);
  EXPECT_EQ(g.Faction_qifu().prayersLeft, 0);
  // 100 + 20 = 120, and the contribution goes from the hero's 300 to 302; both are counted here
  // without waiting for a new push.
  EXPECT_EQ(g.Faction_qifu().construction, 120);
  EXPECT_EQ(g.Faction_qifu().contribution, 302);
  g.Faction_BLESS({}, 0);
  h.complete(messagecode::C_UI_ALLY_BLESS);
  EXPECT_EQ(g.Faction_qifu().prayersLeft, 0) << "never below 0";

  sim::PushWriter shop;
  shop.i(3);
  // Slot and limit of three items: 5 leaves some over, 1 is used up by one purchase, and -1 stands
  // for no limit.
  for (auto [slot, limit] : {std::pair{0, 5}, std::pair{1, 1}, std::pair{2, -1}}) {
    shop.b(slot).i(3000 + slot).h(60).s("物").i(9).h(0).b(1).w("").h(1).b(limit);
  }
  h.push(modcode::UI_TYPE_Ally_STORE, shop);
  const std::pair<int, std::int64_t> buys[] = {{0, 3}, {1, 1}, {2, 4}};
  for (auto [slot, count] : buys) {
    g.Faction_EXCHANGE({}, &g.Faction_shangdian().items.at(static_cast<std::size_t>(slot)), count);
    // Each exchange is answered before the next goes out, so the completion belongs to the item
    // just bought.
    h.complete(messagecode::C_UI_ALLY_STORE_EXCHANGE);
  }
  const auto& items = g.Faction_shangdian().items;
  // 5 - 3 = 2 and 1 - 1 = 0, while the unlimited item stays at -1; taking 4 from it would give -5.
  EXPECT_EQ(items[0].xianliang, 2);
  EXPECT_EQ(items[1].xianliang, 0);
  EXPECT_EQ(items[2].xianliang, -1);

  h.push(modcode::UI_TYPE_VIEW_ALLY_RELATION,
         sim::PushWriter().h(2).i(55).s("白龙").s("").b(0).h(1).b(0).i(0)
             .i(56).s("黑熊").s("").b(0).h(1).b(0).i(0));
  bool answered = false;
  g.Faction_accept_apply([&] { answered = true; }, 0, 1);
  h.complete(messagecode::C_UI_ACCEPT_APPLY);
  ASSERT_EQ(data(h).shenqinglist->rows.size(), 1u);
  // Row and count go down together, as with an expulsion; the applicant left behind becomes row 0.
  EXPECT_EQ(data(h).shenqinglist->size, 1);
  EXPECT_EQ(data(h).shenqinglist->rows[0].name, "黑熊");
  EXPECT_TRUE(answered);
}

TEST(GuildOpening, AskingForTheGuildStartsAfreshAndAGuildlessHeroGetsTheList) {
  // Guild id 7 is a member and -1 a hero without a guild; the same request goes out for both, and
  // the difference shows when the answer comes.
  for (std::int64_t guildId : {7, -1}) {
    Harness h;
    member(h);
    h.host.gameCore().hero.props[31] = guildId;
    // Leaves an application in the record, so that the check after the opening can tell a new
    // record from the old one.
    h.push(modcode::UI_TYPE_VIEW_ALLY_RELATION, sim::PushWriter().h(1).i(55).s("白龙").s("").b(0).h(1).b(0).i(0));
    h.mark();
    h.client.get<Openers>().open(openers::Faction_main_Open, std::optional<std::int64_t>(3));
    EXPECT_FALSE(data(h).shenqinglist.has_value()) << "a fresh record";
    // The new record is not blank: money and position are filled from the hero at once, before the
    // server answers.
    EXPECT_EQ(data(h).money, 5000);
    EXPECT_EQ(data(h).myposition, 2);
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY).size(), 1u);
    EXPECT_EQ(shownView(h), 0) << "nothing before the answer";
    h.complete(messagecode::C_UI_VIEW_MYALLY);
    // The view asked for was 3, the members. Without a guild there are none to show, and the
    // window opens on view 1, the guild list.
    EXPECT_EQ(shownView(h), guildId == 7 ? 3 : 1) << guildId;
  }
  // Without a view the guild is asked for my guild.
  Harness h;
  member(h);
  // The same opening by its name and without arguments, which falls back to view 2.
  h.client.ops().call("Faction_main_Open", {});
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).size(), 1u);
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  EXPECT_EQ(shownView(h), 2);
}

TEST(GuildResets, TheDataWipeAndLeavingEmptyTheGuild) {
  // Two different entries, the wipe of the script data and the change of account, must leave
  // nothing of the last guild to the next hero.
  for (const char* leave : {"ClearScriptDataTable", "changeGameAccount"}) {
    Harness h;
    member(h);
    fiveMembers(h);
    h.push(modcode::UI_TYPE_Ally_Bless,
           sim::PushWriter().i(10).i(1).i(1000).i(20).i(2).i(2000).i(50).i(5).i(30).b(1).l(100));
    h.push(modcode::UI_TYPE_Ally_STORE,
           sim::PushWriter().i(1).b(4).i(3001).h(60).s("蟠桃").i(90).h(0).b(2).w("").h(1).b(5));
    // Members, prayer and shop were filled above because they are kept apart: emptying
    // Faction_data alone would leave the other two.
    h.entry(leave);
    EXPECT_FALSE(data(h).memberlist.has_value()) << leave;
    EXPECT_EQ(guildOf(h).Faction_qifu().construction, 0) << leave;
    EXPECT_TRUE(guildOf(h).Faction_shangdian().items.empty()) << leave;
  }
  // The typed step alone: Faction_data goes, the prayer stays.
  Harness h;
  member(h);
  fiveMembers(h);
  h.push(modcode::UI_TYPE_Ally_Bless,
         sim::PushWriter().i(10).i(1).i(1000).i(20).i(2).i(2000).i(50).i(5).i(30).b(1).l(100));
  // This step empties a single record; the prayer's construction of 100 shows that clearing the
  // rest is up to the full resets above.
  guildOf(h).clearFactionData();
  EXPECT_FALSE(data(h).memberlist.has_value());
  EXPECT_EQ(guildOf(h).Faction_qifu().construction, 100);
}

}  // namespace
}  // namespace pilgrim::testing
