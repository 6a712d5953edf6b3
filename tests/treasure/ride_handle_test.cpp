// The mounts' records and protocol: what the ridden-mount, shape-list, shape-detail and flag
// pushes store, the unlock lines, the requests, and the follow toggle's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "network/codes.h"
#include "treasure/fabao_handle.h"
#include "treasure/ride_handle.h"
#include "treasure/install.h"

namespace pilgrim::testing {
namespace {

using treasure::RideHandle;

// Each helper writes one push field by field. The order and the kind of each write must match what
// the handler reads, because a field added, dropped or changed in width shifts the ones after it.
struct Mounts {
  Harness h;
  RideHandle& ride() { return h.client.get<RideHandle>(); }

  // A full ridden-mount record (`_type` 0) below the highest level.
  void fullRecord(std::int64_t id, std::int64_t follow, std::int64_t piece, std::int64_t lv) {
    // The caller must keep the level below 10, since the record at level 10 in the first test has
    // neither next-level values nor costs. The 9 after the picture name is the pushed action,
    // chosen to differ from the actions expected.
    sim::PushWriter w;
    w.b(0).b(id).s("白龙马").s("zuoqi_bailong").h(9).b(follow).s("西海龙子").i(piece);
    w.b(lv).b(1);
    // Current and next-level values are interleaved, not sent as two blocks. With k = 3 the pair
    // is 30 and 35, so a reader that mixed up the two columns would fail the array checks.
    for (int k = 1; k <= 8; ++k) w.i(k * 10).i(k * 10 + 5);
    w.i(500).i(77).b(1);
    h.push(modcode::UI_TYPE_VIEW_HORSE, w);
  }
  // Shapes as (flag, id, GT).
  void list(const std::vector<std::array<std::int64_t, 3>>& shapes) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(shapes.size()));
    for (const auto& s : shapes) {
      // Name, picture and action derive from the id, so entries can be told apart: id 7 gives 马7,
      // zq_7 and action 107.
      w.b(s[0]).b(s[1]).s("马" + std::to_string(s[1])).s("zq_" + std::to_string(s[1])).h(s[1] + 100).b(s[2]);
    }
    h.push(modcode::UI_TYPE_VIEW_HORSETYPE_LIST, w);
  }
  void detail(std::int64_t id, std::int64_t kind, std::int64_t need, std::int64_t owned) {
    sim::PushWriter w;
    w.b(id).w("说明").b(kind);
    // The kind decides which fields are on the wire: 0 sends neither number, 1 sends both, 2 sends
    // the need alone. For kinds 0 and 2 the owned argument is therefore ignored.
    if (kind != 0) w.h(need);
    if (kind == 1) w.i(owned);
    for (int k = 1; k <= 8; ++k) w.i(k);
    h.push(modcode::UI_TYPE_VIEW_HORSETYPE, w);
  }
  void flags(const std::vector<std::int64_t>& f) {
    // The push holds a count and bare flags with no ids, so a flag's place is all that ties it to
    // a shape or a treasure.
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(f.size()));
    for (auto x : f) w.b(x);
    h.push(modcode::UI_TYPE_REFRESH_HINT, w);
  }
};

TEST(RideRecords, AFullRecordSetsTheMountAndALevelRecordKeepsItsIdentity) {
  Mounts m;
  m.fullRecord(3, 1, 12, 9);
  // This is a reference into the handle, so the checks after the later pushes see the updated
  // record without fetching it again.
  const auto& r = m.ride().ride_data();
  EXPECT_EQ(r.id, 3);
  EXPECT_EQ(r.name, "白龙马");
  // Shapes 3 and 4 draw from actions 21 and 22 of their sheet; the pushed action is not used.
  EXPECT_EQ(r.actor, (treasure::RidePicture{"zuoqi_bailong", 21}));
  EXPECT_EQ(r.actor1, (treasure::RidePicture{"zuoqi_bailong", 22}));
  EXPECT_EQ(r.follow_flag, 1);
  EXPECT_EQ(r.desc, "西海龙子");
  EXPECT_EQ(r.piece, 12);
  EXPECT_EQ(r.lv, 9);
  EXPECT_EQ(r.c_shuxing, (std::array<std::int64_t, 8>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(r.n_shuxing, (std::vector<std::int64_t>{15, 25, 35, 45, 55, 65, 75, 85}));
  EXPECT_EQ(r.cost1, 500);
  EXPECT_EQ(r.cost2, 77);
  EXPECT_EQ(r.active, 1);

  // A level record at the highest level: eight values, no costs; name, figure, follow state,
  // description and fragments stay.
  sim::PushWriter top;
  // The 0 after level 10 stands where the full record writes 1. It goes with eight single values
  // instead of pairs, and with no costs before the closing active byte.
  top.b(1).b(10).b(0);
  for (int k = 1; k <= 8; ++k) top.i(k);
  top.b(0);
  m.h.push(modcode::UI_TYPE_VIEW_HORSE, top);
  EXPECT_EQ(r.lv, 10);
  EXPECT_EQ(r.c_shuxing, (std::array<std::int64_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  // At the highest level the next values are empty and the costs unset, not zero, so a reader must
  // test for them before use.
  EXPECT_TRUE(r.n_shuxing.empty());
  EXPECT_FALSE(r.cost1.has_value());
  EXPECT_FALSE(r.cost2.has_value());
  EXPECT_EQ(r.active, 0);
  EXPECT_EQ(r.name, "白龙马");
  EXPECT_EQ(r.actor.actionId, 21);
  EXPECT_EQ(r.follow_flag, 1);
  EXPECT_EQ(r.desc, "西海龙子");
  EXPECT_EQ(r.piece, 12);

  // Other shapes draw from actions 3 and 4.
  m.fullRecord(7, 0, 0, 1);
  EXPECT_EQ(r.actor.actionId, 3);
  EXPECT_EQ(r.actor1.actionId, 4);
}

TEST(RideRecords, APushCutShortChangesNothing) {
  Mounts m;
  m.fullRecord(2, 0, 5, 4);
  m.list({{{3, 2, 0}}, {{0, 5, 1}}});
  m.detail(5, 1, 10, 3);
  m.flags({1, 0});
  // These are copies taken before the short pushes. References would compare the stored state with
  // itself and pass whatever the pushes did.
  const auto mount = m.ride().ride_data();
  const auto shapes = m.ride().ride_list()->entries;
  // Each push below stops partway: one value of the level record, one unfinished shape out of
  // three, a fragment detail without its owned count, one flag out of four. A handler that stored
  // fields as it read them would leave level 99 or the text 新 behind.
  m.h.push(modcode::UI_TYPE_VIEW_HORSE, sim::PushWriter().b(1).b(99).b(1).i(1));
  m.h.push(modcode::UI_TYPE_VIEW_HORSETYPE_LIST, sim::PushWriter().b(3).b(1).b(9).s("x"));
  m.h.push(modcode::UI_TYPE_VIEW_HORSETYPE, sim::PushWriter().b(5).w("新").b(1).h(2));
  m.h.push(modcode::UI_TYPE_REFRESH_HINT, sim::PushWriter().b(4).b(1));
  EXPECT_EQ(m.ride().ride_data(), mount);
  ASSERT_EQ(m.ride().ride_list()->entries.size(), shapes.size());
  EXPECT_EQ(m.ride().ride_list()->entries[1].need, shapes[1].need);
  EXPECT_EQ(m.ride().ride_list()->entries[1].desc, "说明");
  EXPECT_EQ(*m.ride().Refresh_GT(), (std::vector<std::int64_t>{1, 0}));
}

TEST(RideRecords, ADetailBuildsTheUnlockLinesOfItsKindAndState) {
  struct Case {
    const char* what;
    std::int64_t flag, kind, need, owned;
    std::string line1, line2;
  };
  // The detail's kind and the listed flag together choose the lines. Kind 0 reads 初始坐骑 whatever
  // the flag; kinds 1 and 2 read 已经解锁 once the flag is not 0. Locked with need 10 and owned 3, a
  // fragment shape shows 3/10.
  const Case cases[] = {
      {"an initial mount, locked", 0, 0, 0, 0, "", "初始坐骑"},
      {"an initial mount, ridden", 3, 0, 0, 0, "", "初始坐骑"},
      {"a fragment shape, locked", 0, 1, 10, 3, "需要坐骑碎片：3/10", "(可通过酒馆宝箱获得)"},
      {"a fragment shape, owned", 1, 1, 10, 3, "", "已经解锁"},
      {"a VIP shape, locked", 0, 2, 5, 0, "需要VIP等级：5", ""},
      {"a VIP shape, ridden", 3, 2, 5, 0, "", "已经解锁"},
  };
  for (const Case& c : cases) {
    // A fresh client for each case keeps the details of one case from reaching the next.
    Mounts m;
    // The same id twice: both entries take the detail.
    m.list({{{c.flag, 6, 0}}, {{c.flag, 6, 0}}, {{0, 8, 0}}});
    m.detail(6, c.kind, c.need, c.owned);
    const auto& e = m.ride().ride_list()->entries;
    for (int k : {0, 1}) {
      EXPECT_EQ(e[k].need, c.line1) << c.what;
      EXPECT_EQ(e[k].need1, c.line2) << c.what;
      EXPECT_EQ(e[k].need_flag, c.kind) << c.what;
      EXPECT_EQ(e[k].desc, "说明") << c.what;
      EXPECT_EQ(e[k].c_shuxing[7], 8) << c.what;
    }
    // The third entry has id 8, so the detail for id 6 must leave it untouched.
    EXPECT_FALSE(e[2].detailed) << c.what;
  }
}

TEST(RideRecords, ADetailForAShapeNotListedOrBeforeAnyListIsDropped) {
  Mounts m;
  m.detail(4, 1, 10, 3);
  // The list is unset until a list push arrives, which differs from an empty list. A detail must
  // not create one.
  EXPECT_FALSE(m.ride().ride_list().has_value());
  m.list({{{0, 5, 0}}});
  m.detail(4, 1, 10, 3);
  EXPECT_FALSE(m.ride().ride_list()->entries[0].detailed);
  EXPECT_EQ(m.ride().ride_list()->entries[0].need1, "");
}

TEST(RideRecords, ANewListDropsTheDetailsGatheredSoFar) {
  Mounts m;
  m.list({{{0, 5, 1}}, {{1, 6, 0}}});
  m.detail(5, 1, 10, 3);
  // Shape 5 is in both lists and still loses its detail: the new list replaces the old entries
  // instead of merging by id.
  m.list({{{0, 5, 0}}, {{1, 6, 0}}, {{0, 7, 1}}});
  const auto& list = *m.ride().ride_list();
  EXPECT_EQ(list.num, 3);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_FALSE(list.entries[0].detailed);
  EXPECT_EQ(list.entries[0].need, "");
  EXPECT_EQ(list.entries[2].name, "马7");
  EXPECT_EQ(list.entries[2].actor, (treasure::RidePicture{"zq_7", 107}));
  EXPECT_EQ(list.entries[2].GT, 1);
}

TEST(RideRecords, FlagsGoToTheShapesByPositionAndAMissingFlagCountsZero) {
  Mounts m;
  // All four shapes start at 1, so a 0 seen later can come from nothing but applying the flags.
  m.list({{{0, 1, 1}}, {{0, 2, 1}}, {{0, 3, 1}}, {{0, 4, 1}}});
  // Before any flag push every shape's flag is 0.
  m.ride().SetList_GT_ByRefresh();
  EXPECT_FALSE(m.ride().anyMark());
  m.flags({1, 0});
  m.ride().SetList_GT_ByRefresh();
  std::vector<std::int64_t> gt;
  for (const auto& s : m.ride().ride_list()->entries) gt.push_back(s.GT);
  // Two flags meet four shapes: the first two take 1 and 0, and the two beyond the push take 0
  // instead of keeping an older value.
  EXPECT_EQ(gt, (std::vector<std::int64_t>{1, 0, 0, 0}));
  EXPECT_TRUE(m.ride().anyMark());
  m.ride().clearMark(1);
  EXPECT_FALSE(m.ride().anyMark());
}

TEST(RideRecords, TheFlagsMarkTheTreasuresByPositionOnlyWhenApplied) {
  Mounts m;
  const auto marks = [&] {
    std::vector<std::int64_t> out;
    for (const auto& e : m.h.client.get<treasure::FabaoHandle>().magic_data().fabao) out.push_back(e.mark);
    return out;
  };
  // The last byte of each entry is its mark, 0 for the first treasure and 1 for the second. The
  // flags applied below are the reverse, so the change shows.
  m.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST,
           sim::PushWriter().b(2).b(2).b(11).s("紫金铃").s("fb_ling").b(0)
               .b(0).b(12).s("幌金绳").s("fb_sheng").b(1).i(3));
  // With no flag push yet the marks stay as the list gave them.
  m.ride().ExcalmatoryMark();
  // This differs from the shapes, whose marks drop to 0 when applied before a push. Here a missing
  // push means no change.
  EXPECT_EQ(marks(), (std::vector<std::int64_t>{0, 1}));
  // A flag beyond the treasures is ignored; the push alone marks nothing.
  m.flags({1, 0, 1});
  EXPECT_EQ(marks(), (std::vector<std::int64_t>{0, 1}));
  m.ride().ExcalmatoryMark();
  EXPECT_EQ(marks(), (std::vector<std::int64_t>{1, 0}));
}

TEST(RideRequests, EachRequestGoesOutWithItsFields) {
  Mounts m;
  struct Case {
    const char* what;
    std::function<void(RideHandle&)> send;
    std::uint32_t code;
    std::string letters;
    std::int64_t value;
  };
  // The letters give the types of the fields sent. The follow request has none: the state asked
  // for is not on the wire, so the client must remember it until the answer comes.
  const Case cases[] = {
      {"view", [](RideHandle& r) { r.sendViewRide({}); }, messagecode::C_UI_VIEW_HORSE, "", 0},
      {"detail", [](RideHandle& r) { r.sendViewListRight({}, 6); }, messagecode::C_UI_VIEW_HORSETYPE, "b", 6},
      {"one-key level-up", [](RideHandle& r) { r.sendLevelUp({}, 1); }, messagecode::C_UI_HORSE_LVLUP, "b", 1},
      {"ride", [](RideHandle& r) { r.changeShape({}, 4); }, messagecode::C_UI_CHANGE_HORSETYPE, "b", 4},
      {"unlock", [](RideHandle& r) { r.unLockActive({}, 9); }, 656965u, "b", 9},
      {"follow", [](RideHandle& r) { r.sendFollow(1, {}); }, messagecode::C_UI_CHANG_HORSE_STAUS, "", 0},
  };
  for (const Case& c : cases) {
    // One client serves all the cases, so the mark limits the count below to this case's request.
    m.h.mark();
    c.send(m.ride());
    const auto sent = m.h.sent(c.code);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0]->letters, c.letters) << c.what;
    // A request without fields has no first value to read, hence the guard.
    if (!c.letters.empty()) EXPECT_EQ(sent[0]->values[0].as_int(), c.value) << c.what;
  }
}

TEST(RideRequests, RideOpenAsksForTheMountAndAFailedAnswerOpensNothing) {
  Mounts m;
  int opened = 0;
  // The counter stands in for the main screen's opener: opening Ride_Open sends the request, and a
  // successful answer then opens Ride_Main.
  m.h.client.get<Openers>().add(openers::Ride_Main, [&] { ++opened; });
  m.h.client.get<Openers>().open(openers::Ride_Open);
  ASSERT_EQ(m.h.sent(messagecode::C_UI_VIEW_HORSE).size(), 1u);
  m.h.complete(messagecode::C_UI_VIEW_HORSE, 1);
  EXPECT_EQ(opened, 0);
  // The failed answer must not block a second try, which goes out and opens the screen once.
  m.h.client.get<Openers>().open(openers::Ride_Open);
  m.h.complete(messagecode::C_UI_VIEW_HORSE);
  EXPECT_EQ(opened, 1);
}

// The toggle's answer sets the state asked for: a flip would undo the first of two answers that
// both came, and a second toggle while one is out is not sent at all.
TEST(RideRequests, TheFollowAnswerSetsTheAskedStateAndOneToggleIsOutAtATime) {
  Mounts m;
  m.fullRecord(2, 0, 0, 1);
  int told = 0;
  EXPECT_TRUE(m.ride().sendFollow(1, [&] { ++told; }));
  // The refused call returns false and its callback is dropped, not queued, which is why told ends
  // at 1.
  EXPECT_FALSE(m.ride().sendFollow(1, [&] { ++told; }));
  EXPECT_EQ(m.h.sent(messagecode::C_UI_CHANG_HORSE_STAUS).size(), 1u);
  // The server pushed the record again before completing: its state was already the new one.
  m.fullRecord(2, 1, 0, 1);
  m.h.complete(messagecode::C_UI_CHANG_HORSE_STAUS);
  EXPECT_EQ(m.ride().ride_data().follow_flag, 1);
  EXPECT_EQ(told, 1);
  // A failed toggle lets the next one go out, and changes nothing.
  m.h.mark();
  EXPECT_TRUE(m.ride().sendFollow(0, {}));
  m.h.complete(messagecode::C_UI_CHANG_HORSE_STAUS, 1);
  EXPECT_EQ(m.ride().ride_data().follow_flag, 1);
  EXPECT_TRUE(m.ride().sendFollow(0, {}));
  // Counted from the mark, the two are the failed toggle and the one after it.
  EXPECT_EQ(m.h.sent(messagecode::C_UI_CHANG_HORSE_STAUS).size(), 2u);
}

TEST(RideRecords, ScreenChangesRideAShapeAndSpendFragments) {
  Mounts m;
  // The 12 fragments here pay the need of 10 given by the detail below, leaving 2. The detail has
  // to come before the unlock, as it is where the need is given.
  m.fullRecord(2, 0, 12, 1);
  m.list({{{3, 2, 0}}, {{1, 5, 0}}, {{0, 6, 1}}});
  m.detail(6, 1, 10, 12);
  // The argument is a position counted from one, not an id: 2 is the second entry, shape 5,
  // although shape 2 is also in the list.
  m.ride().ridden(2);
  const auto& e = m.ride().ride_list()->entries;
  // Flag 1 is a shape owned, 3 the one ridden.
  EXPECT_EQ(e[0].flag, 1);
  EXPECT_EQ(e[1].flag, 3);
  m.ride().unlockedByFragments(3);
  EXPECT_EQ(e[2].flag, 1);
  EXPECT_EQ(e[2].need, "");
  EXPECT_EQ(e[2].need1, "已经解锁");
  EXPECT_EQ(m.ride().ride_data().piece, 2);
}

}  // namespace
}  // namespace pilgrim::testing
