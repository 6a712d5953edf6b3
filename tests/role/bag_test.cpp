// The bag: cells refilled in place, the new marks of later pushes, bad positions and short
// pushes, placeholders and the bag requests.
#include <gtest/gtest.h>

#include "role_fixture.h"

namespace pilgrim::testing {
namespace {

class BagTest : public RoleTest {
 protected:
  void pushCells(const std::function<void(sim::PushWriter&)>& entries, std::int64_t n) {
    sim::PushWriter w;
    w.b(n);
    entries(w);
    h.push(modcode::PACKMOD, w);
  }
  const role::EquipPtr& cell(std::size_t k) { return pack().backpack_data()[k]; }
};

TEST_F(BagTest, OnlyLaterPushesMarkTheirCellsNewAndNeverWhileTidying) {
  auto three = [](sim::PushWriter& w) {
    goods(w, 0, 2);
    goods(w, 5, 1);
    equipment(w, 17);
  };
  pushCells(three, 3);
  for (std::size_t k : {0, 5, 17}) {
    ASSERT_TRUE(cell(k)) << k;
    EXPECT_FALSE(cell(k)->ifNEW) << k;
  }
  EXPECT_FALSE(cell(1));  // only the named cells until the role screen fills the rest

  // tidying: the pushes before the completion mark nothing
  role().role_mind.makeupFlag = true;
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  EXPECT_FALSE(cell(0)->ifNEW);
  role().role_mind.makeupFlag = false;

  // the same cell again, its item unchanged: marked new
  role::EquipPtr held = cell(0);
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  EXPECT_EQ(cell(0), held);
  EXPECT_TRUE(held->ifNEW);
  EXPECT_FALSE(cell(5)->ifNEW);  // not named by the push

  // an emptied cell keeps its object and nothing of its item
  pushCells([](sim::PushWriter& w) { emptyCell(w, 0); }, 1);
  EXPECT_EQ(cell(0), held);
  EXPECT_EQ(held->types, -1);
  EXPECT_EQ(held->uid, 0);
  EXPECT_FALSE(held->ifNEW);
  EXPECT_FALSE(held->actor);
  EXPECT_TRUE(held->name.empty());
}

TEST_F(BagTest, EachKindCarriesItsOwnFields) {
  Piece sword;
  pushCells(
      [&](sim::PushWriter& w) {
        goods(w, 1, 1, 3, 7001);
        goods(w, 2, 2, 9);
        equipment(w, 3, sword);
      },
      3);
  EXPECT_EQ(cell(1)->goodId, 7001);
  EXPECT_EQ(cell(1)->num, 3);
  EXPECT_FALSE(cell(2)->goodId);
  EXPECT_EQ(cell(2)->num, 9);
  EXPECT_EQ(cell(2)->desc, "吃了长生不老");
  EXPECT_EQ(cell(2)->equipgrade, 2);
  EXPECT_EQ(cell(2)->actor->actionId, 60);
  ASSERT_TRUE(cell(3)->body);
  EXPECT_EQ(cell(3)->body->embedstones[0].state, -1);
  EXPECT_EQ(cell(3)->desc, sword.desc);
  // equipment replaced by goods: no star level, lines or gems stay
  role::EquipPtr held = cell(3);
  pushCells([](sim::PushWriter& w) { goods(w, 3, 2); }, 1);
  EXPECT_EQ(cell(3), held);
  EXPECT_FALSE(held->body);
  EXPECT_EQ(held->types, 2);
}

TEST_F(BagTest, APositionOutsideTheBagIsReadAndDropped) {
  h.mark();
  pushCells(
      [](sim::PushWriter& w) {
        goods(w, 80, 2);
        goods(w, -3, 2);
        goods(w, 4, 2);
      },
      3);
  EXPECT_TRUE(h.logged("bag: position 80 is outside the bag"));
  EXPECT_TRUE(h.logged("bag: position -3 is outside the bag"));
  ASSERT_TRUE(cell(4));  // the entry after them is read at its place
  EXPECT_EQ(cell(4)->name, "蟠桃");
  for (std::size_t k = 0; k < role::kBagCells; ++k) {
    if (k != 4) {
      EXPECT_FALSE(cell(k)) << k;
    }
  }
}

TEST_F(BagTest, AShortPushChangesNoCell) {
  pushCells([](sim::PushWriter& w) { goods(w, 6, 2, 4); }, 1);
  role::EquipPtr held = cell(6);
  // two entries announced, the second cut off inside its description
  sim::PushWriter w;
  w.h(modcode::PACKMOD).b(2);
  goods(w, 7, 2, 1);
  auto bytes = w.bytes();
  sim::PushWriter second;
  goods(second, 6, 2, 99);
  bytes.insert(bytes.end(), second.bytes().begin(), second.bytes().end() - 5);
  h.mark();
  h.host.net().deliverPush(bytes);
  EXPECT_TRUE(h.logged("bag: the push ended inside cell entry 2 of 2; nothing changed"));
  // the whole first entry is not stored either, and no cell is marked new
  EXPECT_FALSE(cell(7));
  EXPECT_EQ(cell(6), held);
  EXPECT_EQ(held->num, 4);
  EXPECT_FALSE(held->ifNEW);
  EXPECT_FALSE(pack().UpdateFlag());
}

TEST_F(BagTest, AFirstPushCutShortMakesNoBagAndTheRealFirstFillMarksNothingNew) {
  for (std::size_t keep : {0, 1, 5}) {  // nothing, the count only, inside the first entry
    sim::PushWriter w;
    w.h(modcode::PACKMOD).b(2);
    goods(w, 3, 2);
    goods(w, 9, 1);
    auto bytes = w.bytes();
    bytes.resize(2 + keep);
    h.mark();
    h.host.net().deliverPush(bytes);
    EXPECT_TRUE(h.logged("bag: the push ended")) << keep;
    EXPECT_FALSE(pack().cells()) << keep;
    EXPECT_FALSE(pack().holdsRecords()) << keep;
  }
  pushCells(
      [](sim::PushWriter& w) {
        goods(w, 3, 2);
        goods(w, 9, 1);
      },
      2);
  for (std::size_t k : {3, 9}) {
    ASSERT_TRUE(cell(k)) << k;
    EXPECT_FALSE(cell(k)->ifNEW) << k;
  }
  EXPECT_FALSE(pack().UpdateFlag());
  // the push after the first fill marks its cell
  pushCells([](sim::PushWriter& w) { goods(w, 4, 2); }, 1);
  EXPECT_TRUE(cell(4)->ifNEW);
}

TEST_F(BagTest, TheRoleScreenFillsEveryOtherPositionWithAPlaceholder) {
  pushCells([](sim::PushWriter& w) { goods(w, 2, 2); }, 1);
  role::EquipPtr real = cell(2);
  role().fitRoleEquip();
  for (std::size_t k = 0; k < role::kBagCells; ++k) {
    ASSERT_TRUE(cell(k)) << k;
    EXPECT_EQ(cell(k)->uid, static_cast<std::int64_t>(k));
  }
  EXPECT_EQ(cell(2), real);
  EXPECT_TRUE(cell(40)->empty());
  // a placeholder position that a push names gets its own record in both tables
  role::EquipPtr placeholder = cell(40);
  pushCells([](sim::PushWriter& w) { goods(w, 40, 2); }, 1);
  EXPECT_NE(cell(40), placeholder);
  EXPECT_EQ(cell(40), (*pack().cells())[40]);
  EXPECT_EQ(pack().getBagItemGuide(40)->index, 41);
}

TEST_F(BagTest, AfterTheResetTheNextPushIsTheFirstAgain) {
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  EXPECT_TRUE(pack().UpdateFlag());
  role().InitBackpackData();
  EXPECT_FALSE(pack().UpdateFlag());
  EXPECT_EQ(pack().getBagItemGuide(0)->retCode, Value(role::RetCode_NoFound));
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  EXPECT_FALSE(cell(0)->ifNEW);
}

TEST_F(BagTest, TheBagRequestsCarryPositionAndCount) {
  struct Case {
    std::function<void()> send;
    std::uint32_t code;
    std::string letters;
    List values;
  };
  auto& p = pack();
  const std::vector<Case> cases{
      {[&] { p.arrangeBag({}); }, messagecode::C_UI_ARRANGE_BAG, "", {}},
      {[&] { p.useProp(17, 3, {}); }, messagecode::C_UI_USE_PROP, "bh", {Value(17), Value(3)}},
      {[&] { p.sellStore(17, 1, {}); }, messagecode::C_SELL_STORE, "bh", {Value(17), Value(1)}},
      {[&] { p.putOnWing(9, {}); }, messagecode::C_UI_PUTON_EQUIPS, "b", {Value(9)}},
      {[&] { p.putOffWing({}); }, messagecode::C_UI_PUTOFF_EQUIPS, "b", {Value(6)}},
      {[&] { p.putonEquip(9, 2001); }, messagecode::C_UI_PUTON_EQUIPS, "bbi",
       {Value(9), Value(0), Value(2001)}},
  };
  EXPECT_EQ(messagecode::C_UI_ARRANGE_BAG, 656139u);
  EXPECT_EQ(messagecode::C_SELL_STORE, 656642u);
  for (const auto& c : cases) {
    h.mark();
    c.send();
    auto sent = h.sent(c.code);
    ASSERT_EQ(sent.size(), 1u) << c.code;
    EXPECT_EQ(sent[0]->letters, c.letters);
    EXPECT_EQ(sent[0]->values, c.values);
  }
}

}  // namespace
}  // namespace pilgrim::testing
