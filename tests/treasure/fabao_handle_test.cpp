// The magic treasures' readers and merges beyond what the treasure scenario shows: what each push
// keeps by its kinds and flags, the treasure in use a list must have, what a merge takes and
// leaves, what the requests send, and the change of account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "treasure/fabao_handle.h"

namespace pilgrim::testing {
namespace {

using treasure::FabaoHandle;

struct Listed {
  std::int64_t state, uid;
  std::string name;
};

struct Treasures {
  Harness h;
  FabaoHandle& fabao() { return h.client.get<FabaoHandle>(); }
  const treasure::MagicData& data() { return fabao().magic_data(); }

  void list(const std::vector<Listed>& entries, std::int64_t fragments = 7) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(entries.size()));
    for (const auto& e : entries) w.b(e.state).b(e.uid).s(e.name).s("fb_" + e.name).b(0);
    w.i(fragments);
    h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST, w);
  }
  // A current-treasure push; `identity` adds the name, caption and actor.
  void current(bool identity, std::int64_t stage, std::int64_t stars, std::int64_t canUp,
               const std::string& name = "紫金铃") {
    sim::PushWriter w;
    w.b(identity ? 0 : 1);
    if (identity) w.b(9).s(name).s("铃声").s("fb_ling");
    w.w("摇之生火").b(stage).b(stars);
    for (int k = 1; k <= 8; ++k) w.i(k * 10);
    w.b(canUp);
    if (canUp == 1) w.i(77).i(500);
    w.b(3);
    h.push(modcode::UI_TYPE_VIEW_FABAO, w);
  }
};

TEST(TreasureReaders, TheDetailCarriesTheNeedAndHaveOfItsKind) {
  struct Case {
    const char* what;
    std::int64_t kind;
    std::optional<std::int64_t> need, have;
    std::string line1;
  };
  const Case cases[] = {
      {"the initial treasure names itself", 0, std::nullopt, std::nullopt, "初始法宝"},
      {"a fragment treasure: the need and what is owned", 1, 5, 3, ""},
      {"a VIP treasure: the level needed only", 2, 12, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Treasures t;
    sim::PushWriter w;
    w.w("能收万物").b(c.kind);
    if (c.need) w.h(*c.need);
    if (c.have) w.i(*c.have);
    for (int k = 1; k <= 8; ++k) w.i(100 + k);
    t.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN, w);
    const auto& d = t.fabao().descData();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, c.kind);
    EXPECT_EQ(d->need, c.need);
    EXPECT_EQ(d->have, c.have);
    EXPECT_EQ(d->line1, c.line1);
    EXPECT_EQ(d->color, 0x00FF00);
    EXPECT_EQ(d->description, "能收万物");
    // the attributes follow whatever the kind carried
    EXPECT_EQ(d->attributes[0], 101);
    EXPECT_EQ(d->attributes[7], 108);
    EXPECT_FALSE(t.h.logged("ended early"));
  }
}

TEST(TreasureReaders, TheCurrentRecordReadsItsIdentityAndNeedOnlyWhenFlagged) {
  struct Case {
    const char* what;
    bool identity;
    std::int64_t stage, canUp;
    std::string stageText, needText;
    std::optional<std::int64_t> need;
  };
  const Case cases[] = {
      {"with identity, below the top", true, 3, 1, "三阶", "500", 500},
      {"without identity, at the top", false, 10, 0, "十阶", "已满级", std::nullopt},
      {"stage 0 has no text", true, 0, 1, "", "500", 500},
      {"stage 11 has no text", false, 11, 0, "", "已满级", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Treasures t;
    t.current(c.identity, c.stage, 2, c.canUp);
    const auto& r = t.fabao().currentData();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id.has_value(), c.identity);
    EXPECT_EQ(r->left.has_value(), c.identity);
    EXPECT_EQ(r->fore.name.has_value(), c.identity);
    EXPECT_EQ(r->fore.stageText, c.stageText);
    EXPECT_EQ(r->fore.needText, c.needText);
    EXPECT_EQ(r->fore.need, c.need);
    EXPECT_EQ(r->fore.next.has_value(), c.canUp == 1);
    EXPECT_EQ(r->fore.attributes[7], 80);
    EXPECT_EQ(r->starnum, 2);
    // the last byte is read after whatever the flags let through
    EXPECT_EQ(r->active, 3);
    EXPECT_FALSE(t.h.logged("ended early"));
  }
}

TEST(TreasureReaders, AListWithoutATreasureInUseKeepsOneThatItNames) {
  Treasures t;
  t.list({{1, 11, "甲"}, {2, 12, "乙"}, {0, 13, "丙"}}, 40);
  EXPECT_EQ(t.data().num, 3);
  EXPECT_EQ(t.data().cindex, 2);
  EXPECT_EQ(t.data().deris, 40);
  EXPECT_EQ(t.fabao().inUse()->name, "乙");

  // none in use: the position held still names an entry, so it stays and counts as in use
  t.list({{1, 11, "甲"}, {1, 12, "乙"}, {0, 13, "丙"}});
  EXPECT_EQ(t.data().cindex, 2);
  ASSERT_TRUE(t.fabao().inUse());
  EXPECT_TRUE(t.fabao().inUse()->inUse());

  // a shorter list no longer has it: the first counts as in use
  t.list({{1, 21, "丁"}});
  EXPECT_EQ(t.data().cindex, 1);
  ASSERT_TRUE(t.fabao().inUse());
  EXPECT_EQ(t.fabao().inUse()->name, "丁");
  EXPECT_TRUE(t.fabao().inUse()->inUse());

  // an empty list has none
  t.list({});
  EXPECT_EQ(t.data().num, 0);
  EXPECT_FALSE(t.fabao().inUse());
}

TEST(TreasureMerges, ARecordWithoutIdentityKeepsTheEntrysNameAndLook) {
  Treasures t;
  t.list({{2, 11, "甲"}, {1, 12, "乙"}});
  t.current(true, 3, 2, 1, "紫金铃");
  t.fabao().fitCurrentData(1);
  const auto* e = t.fabao().entry(1);
  EXPECT_EQ(e->name, "紫金铃");
  ASSERT_TRUE(e->left);
  EXPECT_EQ(e->left->actname, "fb_ling");
  EXPECT_EQ(e->left->caption, "铃声");
  EXPECT_EQ(t.data().ISNMAX, 1);
  EXPECT_EQ(t.data().curdesc, "摇之生火");

  t.current(false, 4, 5, 0);
  t.fabao().fitCurrentData(1);
  EXPECT_EQ(e->name, "紫金铃");
  EXPECT_EQ(e->left->actname, "fb_ling");
  EXPECT_EQ(e->fore->stage, 4);
  EXPECT_EQ(e->starnum, 5);
  EXPECT_EQ(t.data().ISNMAX, 0);

  // a flag other than 0 makes the position the one in use; none or 0 leaves it
  t.fabao().fitCurrentData(2, 0);
  EXPECT_EQ(t.data().cindex, 1);
  t.fabao().fitCurrentData(2, 1);
  EXPECT_EQ(t.data().cindex, 2);
  // a position the list lacks merges nothing and moves nothing
  t.fabao().fitCurrentData(5, 1);
  EXPECT_EQ(t.data().cindex, 2);
}

TEST(TreasureMerges, ADetailIsAttachedWithTheEntrysNameAndGoesWithTheNextList) {
  Treasures t;
  t.list({{2, 11, "甲"}, {0, 12, "乙"}});
  t.fabao().fitfabaoDesc(2);  // none read yet
  EXPECT_FALSE(t.fabao().entry(2)->desc);
  sim::PushWriter w;
  w.w("说明").b(1).h(5).i(3);
  for (int k = 0; k < 8; ++k) w.i(1);
  t.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN, w);
  t.fabao().fitfabaoDesc(2);
  ASSERT_TRUE(t.fabao().entry(2)->desc);
  EXPECT_EQ(t.fabao().entry(2)->desc->name, "乙");
  t.list({{2, 11, "甲"}, {0, 12, "乙"}});
  EXPECT_FALSE(t.fabao().entry(2)->desc);
}

TEST(TreasureRequests, EachSendsItsValueAndMergesOnlyWhenItCompletes) {
  Treasures t;
  t.list({{2, 11, "甲"}, {1, 12, "乙"}});
  int calledBack = 0;
  auto done = [&] { ++calledBack; };

  t.h.mark();
  t.fabao().MagicKeyStateChange1(done, 1);
  auto sent = t.h.sent(messagecode::C_UI_VIEW_FABAOPATTERN_LIST);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "b");
  EXPECT_EQ(sent[0]->values, values(100));

  t.h.mark();
  t.fabao().viewDescOfFabao(done, 2);
  sent = t.h.sent(messagecode::C_UI_VIEW_FABAOPATTERN_LIST);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(12));

  // a failed change merges nothing and calls nobody back
  t.current(true, 2, 1, 1, "乙宝");
  t.h.mark();
  t.fabao().MagicKeyStateChange2(done, 2, 1);
  EXPECT_EQ(t.h.sent(messagecode::C_UI_CHANGE_FABAO_PATTERN)[0]->values, values(12));
  t.h.complete(messagecode::C_UI_CHANGE_FABAO_PATTERN, 1);
  EXPECT_EQ(calledBack, 0);
  EXPECT_EQ(t.data().cindex, 1);
  EXPECT_EQ(t.fabao().entry(2)->name, "乙");

  t.fabao().MagicKeyStateChange2(done, 2, 1);
  t.h.complete(messagecode::C_UI_CHANGE_FABAO_PATTERN);
  EXPECT_EQ(calledBack, 1);
  EXPECT_EQ(t.data().cindex, 2);
  EXPECT_EQ(t.fabao().entry(2)->name, "乙宝");

  t.h.mark();
  t.fabao().MagicKeyupLevel(done, 0);
  EXPECT_EQ(t.h.sent(messagecode::C_UI_FABAO_LVLUP)[0]->values, values(0));
  t.fabao().addShentong(done);
  auto gold = t.h.sent(messagecode::C_UI_ADD_WITHGOLD);
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_EQ(gold[0]->code, 656947u);
  EXPECT_EQ(gold[0]->letters, "");
}

TEST(TreasureReaders, APushCutShortKeepsWhatWasHeld) {
  Treasures t;
  t.list({{2, 11, "甲"}, {1, 12, "乙"}}, 9);
  // two entries promised, one sent and no fragment count
  t.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST,
           sim::PushWriter().b(2).b(1).b(31).s("丙").s("fb").b(0));
  EXPECT_TRUE(t.h.logged("the list push ended early"));
  EXPECT_EQ(t.data().num, 2);
  EXPECT_EQ(t.data().cindex, 1);
  EXPECT_EQ(t.data().deris, 9);
  EXPECT_EQ(t.fabao().entry(2)->name, "乙");
}

}  // namespace
}  // namespace pilgrim::testing
