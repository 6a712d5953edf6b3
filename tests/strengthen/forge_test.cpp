// The forge: its member list, the openers, the previews fetched on demand and kept on the worn
// records, the lists updated in place and the tab requests.
#include <gtest/gtest.h>

#include "../role/role_fixture.h"
#include "framework/effects/quick_entry.h"

namespace pilgrim::testing {
namespace {

// The hero starts with pieces in slots 0 and 2, so the helmet's place in the list (1) differs from
// its slot (2). Many checks lean on that gap: Strength_Open and viewEquipData take places, while
// the requests carry slots.
class ForgeTest : public RoleTest {
 protected:
  Piece sword, helmet;
  void SetUp() override {
    helmet.name = "凤翅紫金冠";
    pushWorn(std::nullopt, {{0, &sword}, {2, &helmet}});
    // What the openers hand the forge screen, in place of the screen.
    h.client.get<Openers>().add(openers::Strengthen_Main,
                                [this](std::int64_t tab, std::int64_t member, std::int64_t piece) {
                                  // The numbers recorded are the tab, the place in the member list
                                  // and the place in that member's equips, not ids or slots.
                                  opened.push_back({Value(tab), Value(member), Value(piece)});
                                });
  }
  std::vector<List> opened;
  // Gives the values of the one view request sent since the last h.mark(). With none or several it
  // returns a single text such as "<0>" or "<2>", so the comparison fails and prints the count,
  // and s[0] is not read from an empty list.
  List viewSent() {
    auto s = h.sent(messagecode::C_UI_VIEW_EQUIPS);
    return s.size() == 1 ? s[0]->values : List{Value("<" + std::to_string(s.size()) + ">")};
  }
};

TEST_F(ForgeTest, TheOpenerAsksForThePieceAndOpensOnItsCompletion) {
  struct Case {
    std::int64_t kind, member, piece;
    List sent;  // empty: nothing is sent
  };
  // A request holds the tab, the partner id or -1 for the hero, the slot, and a last number that
  // is 1 from the openers and 0 from viewEquipData. In {1, 0, 1} the piece at place 1 is the
  // helmet, so slot 2 goes out, while the screen later gets place 1. Kinds -1 and 3 lie just
  // outside the tabs 0 to 2.
  for (const Case& c : {Case{0, 0, 0, {Value(0), Value(-1), Value(0), Value(1)}},
                        Case{1, 0, 1, {Value(1), Value(-1), Value(2), Value(1)}},
                        Case{3, 0, 0, {}},   // no such tab
                        Case{0, 1, 0, {}},   // no such member
                        Case{0, 0, 2, {}},   // no such piece
                        Case{-1, 0, 0, {}}}) {
    h.mark();
    opened.clear();
    forge().Strength_Open(c.kind, c.member, c.piece);
    if (c.sent.empty()) {
      EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty()) << c.kind << c.member << c.piece;
      continue;
    }
    EXPECT_EQ(viewSent(), c.sent);
    // The screen has to wait for the completion, because the previews arrive between the request
    // and its completion.
    EXPECT_TRUE(opened.empty());
    h.complete(messagecode::C_UI_VIEW_EQUIPS);
    EXPECT_EQ(opened, (std::vector<List>{{Value(c.kind), Value(c.member), Value(c.piece)}}));
  }
}

TEST_F(ForgeTest, TheBecomeStrongerAdviceOpensTheForgeTabOrRunsTheCallback) {
  struct Case {
    int kind;
    std::optional<int> tab;  // the forge tab asked for, or none (the caller's callback runs)
  };
  for (Case c : {Case{QuickEnterGroup::QuicK_Enter_qianghua, 0},
                 Case{QuickEnterGroup::QuicK_Enter_shengxing, 1},
                 Case{QuickEnterGroup::QuicK_Enter_xiangqian, 2},
                 Case{QuickEnterGroup::QuicK_Enter_qiling, std::nullopt}}) {
    h.mark();
    bool ran = false;
    quickEnterForm(h.client, c.kind, [&] { ran = true; });
    auto sent = h.sent(messagecode::C_UI_CLICKBESTRONGBUTTON);
    ASSERT_EQ(sent.size(), 1u) << c.kind;
    EXPECT_EQ(sent[0]->letters, "b");
    EXPECT_EQ(sent[0]->values, List{Value(c.kind)});
    EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty()) << "nothing opens before the answer";
    // The choice between forge and callback falls at this completion; until then neither a view
    // request nor the callback may show.
    h.complete(messagecode::C_UI_CLICKBESTRONGBUTTON);
    if (c.tab) {
      EXPECT_EQ(viewSent().at(0), Value(*c.tab)) << c.kind;
      EXPECT_FALSE(ran) << "the forge takes the caller's place";
      // Completing the view leaves no request pending when the next kind is tried.
      h.complete(messagecode::C_UI_VIEW_EQUIPS);
    } else {
      EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
      EXPECT_TRUE(ran);
    }
  }
}

TEST_F(ForgeTest, WithNothingWornNothingOpens) {
  // A null piece empties its slot, which leaves the hero with nothing to open on. The mark is set
  // once, so the second check covers both openers.
  pushWorn(std::nullopt, {{0, nullptr}, {2, nullptr}});
  h.mark();
  forge().Strength_Open();
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
  forge().Strength_Open_By_Ids(0, std::nullopt, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
}

TEST_F(ForgeTest, TheMemberListPutsTheHeroFirstThenPartnersInPartnerOrder) {
  // The arguments are the id, whether the partner fights, and a number to sort by. Fighters come
  // first with the larger number ahead, so 62 (800) precedes 61 (500); 63 stands last in spite of
  // its 900 because it does not fight.
  partner(61, true, 500);
  partner(62, true, 800);
  partner(63, false, 900);
  partner(64, true, 700);  // never named by a worn-equipment push: left out
  pushWorn(61, {{0, &sword}});
  // An empty push is enough to give 63 an entry, unlike 64, which gets no push at all.
  pushWorn(63, {});
  pushWorn(62, {{1, &helmet}, {6, &sword}});
  forge().fitRoleEquip();
  const auto& members = forge().Strengthen_Data.members;
  std::vector<std::optional<std::int64_t>> ids;
  for (const auto& m : members) ids.push_back(m->partnerId);
  EXPECT_EQ(ids, (std::vector<std::optional<std::int64_t>>{std::nullopt, 62, 61, 63}));
  EXPECT_EQ(members[0]->name, "玄奘");
  EXPECT_EQ(members[1]->name, "武将62");
  EXPECT_EQ(members[1]->is_fight, 1);
  EXPECT_EQ(members[3]->is_fight, 0);
  EXPECT_EQ(members[0]->equips.size(), 2u);
  EXPECT_EQ(members[1]->equips.size(), 1u);  // the wing (slot 6) is not worked on
  EXPECT_TRUE(members[3]->equips.empty());

  h.mark();
  // This opener takes a partner id and a slot and looks up their places. Partner 62 is member 1
  // and its slot 1 holds piece 0, so the request carries 62 and 1 while the screen gets 1 and 0.
  forge().Strength_Open_By_Ids(0, 62, 1);
  EXPECT_EQ(viewSent(), (List{Value(0), Value(62), Value(1), Value(1)}));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  EXPECT_EQ(opened, (std::vector<List>{{Value(0), Value(1), Value(0)}}));
  h.mark();
  forge().Strength_Open_By_Ids(0, 62, 4);  // a slot the partner does not wear
  forge().Strength_Open_By_Ids(0, 99, 1);  // a partner without an entry
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
}

TEST_F(ForgeTest, PreviewsAreFetchedOncePerTabAndDroppedAtTheNextOpen) {
  forge().Strength_Open();
  // The push names slots but no member, so it belongs to the view under way and must come between
  // the request and its completion. Slot 0 has flag 0, cost 900 and level 6 among its fields; slot
  // 2 has flag 1, which ends its entry.
  h.push(modcode::UI_TYPE_ENCHANT,
         sim::PushWriter().b(2).b(0).b(0).i(900).i(1).h(6).i(15).i(8).b(2).b(1));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  const auto& pieces = forge().Strengthen_Data.members[0]->equips;
  ASSERT_TRUE(pieces[0]->intens);
  EXPECT_EQ(pieces[0]->intens->nenchantlvl, 6);
  ASSERT_TRUE(pieces[1]->intens);
  EXPECT_EQ(pieces[1]->intens->isMAX, 1);  // at its top: no further fields

  int done = 0;
  h.mark();
  // With the preview present the callback runs inside the call itself, without a completion.
  forge().viewEquipData([&done] { ++done; }, 0, 0, 1);  // the piece has its preview
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
  forge().viewEquipData([&done] { ++done; }, 1, 0, 0);  // no star-up preview yet
  EXPECT_EQ(viewSent(), (List{Value(1), Value(-1), Value(0), Value(0)}));
  // An answer without a preview still creates starup, with filled false. That keeps "asked, but
  // nothing came" apart from the null that means "not asked yet".
  h.complete(messagecode::C_UI_VIEW_EQUIPS);  // the server sent none: empty previews
  EXPECT_EQ(done, 2);
  ASSERT_TRUE(pieces[0]->starup);
  EXPECT_FALSE(pieces[0]->starup->filled);

  // The previews are gone as soon as the opener is called: no answer is simulated before the
  // checks.
  forge().Strength_Open();
  EXPECT_FALSE(pieces[0]->intens);
  EXPECT_FALSE(pieces[0]->starup);
}

TEST_F(ForgeTest, ASecondViewWaitsForTheFirstSoPreviewsLandOnTheirOwnMember) {
  partner(71, true, 100);
  pushWorn(71, {{0, &sword}});
  forge().fitRoleEquip();
  std::vector<std::string> done;
  h.mark();
  forge().viewEquipData([&done] { done.push_back("hero"); }, 0, 0, 0);
  forge().viewEquipData([&done] { done.push_back("partner"); }, 0, 1, 0);
  EXPECT_EQ(viewSent(), (List{Value(0), Value(-1), Value(0), Value(0)}));  // only the first
  h.push(modcode::UI_TYPE_ENCHANT, sim::PushWriter().b(1).b(0).b(0).i(100).i(0).h(1).i(1).i(1));
  // The mark sits after the push and before the completion, because completing the hero's view is
  // what sends the waiting one, and viewSent() must count that request alone.
  h.mark();
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  EXPECT_EQ(done, (std::vector<std::string>{"hero"}));
  EXPECT_EQ(viewSent(), (List{Value(0), Value(71), Value(0), Value(0)}));
  // Both pushes are for slot 0, so only the costs, 100 and 555, tell which member received which
  // preview.
  h.push(modcode::UI_TYPE_ENCHANT, sim::PushWriter().b(1).b(0).b(0).i(555).i(0).h(1).i(1).i(1));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  EXPECT_EQ(done, (std::vector<std::string>{"hero", "partner"}));
  const auto& members = forge().Strengthen_Data.members;
  EXPECT_EQ(members[0]->equips[0]->intens->cost, 100);
  EXPECT_EQ(members[1]->equips[0]->intens->cost, 555);

  // a view whose request failed is not waited for
  h.mark();
  forge().viewEquipData({}, 1, 0, 0);
  // A failed view has to release the queue as a good one does, or the next call would wait for an
  // answer that has already come.
  h.complete(messagecode::C_UI_VIEW_EQUIPS, 1);
  h.mark();
  forge().viewEquipData({}, 1, 1, 0);
  EXPECT_EQ(viewSent(), (List{Value(1), Value(71), Value(0), Value(0)}));
}

TEST_F(ForgeTest, StarPreviewsLinkTheMaterialsThatUpdateInPlace) {
  // One preview for slot 0: the 3 and 4 are the ids of its two materials, and the 15 becomes
  // next1.
  auto star = [] {
    sim::PushWriter w;
    w.b(1).b(0).h(3).h(4).b(0).b(10).b(20).b(15).b(25).h(2).h(1);
    return w;
  };
  forge().Strength_Open(1);
  h.push(modcode::UI_TYPE_REVIEW_STARLVLUP, star());
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  const auto& pieces = forge().Strengthen_Data.members[0]->equips;
  ASSERT_TRUE(pieces[0]->starup);
  // A preview whose materials are not known yet is kept, with its links null.
  EXPECT_FALSE(pieces[0]->starup->material1);  // no material list yet

  // An entry starts with its id and a form byte: 0 brings the full entry, 1 the count alone. The
  // name colour comes from the row one above the quality byte, so 2 gives row 3, while 9 would
  // need row 10 and falls back to row 1.
  h.push(modcode::UI_TYPE_ALL_STAR_DATA, sim::PushWriter()
                                             .b(2)
                                             .b(3).b(0).b(41).s("星辰砂").b(2).i(5).s("升星材料")
                                             .b(4).b(0).b(42).s("太阳石").b(9).i(1).s("升星材料"));
  // The preview is pushed again because the first one was read before the material list and has no
  // links.
  h.push(modcode::UI_TYPE_REVIEW_STARLVLUP, star());
  forge().StarEquip({}, 0, 0, 0);
  h.complete(messagecode::C_UI_EQUIP_STARLVLUP);
  // The pointer is kept on purpose: the later count push must change this same object from 5 to 2.
  // If the entry were replaced by a new one, m1 would still say 5.
  auto m1 = pieces[0]->starup->material1;
  ASSERT_TRUE(m1);
  EXPECT_EQ(m1->name, "星辰砂");
  EXPECT_EQ(m1->namecolor, EQUIP_QUALITY[3].nameColor);
  EXPECT_EQ(pieces[0]->starup->material2->namecolor, EQUIP_QUALITY[1].nameColor);  // no row 10
  EXPECT_EQ(*pieces[0]->starup->next1, 15);
  // a count-only push updates the linked entry
  h.push(modcode::UI_TYPE_ALL_STAR_DATA, sim::PushWriter().b(1).b(3).b(1).i(2));
  EXPECT_EQ(m1->num, 2);
  EXPECT_EQ(m1->name, "星辰砂");
}

TEST_F(ForgeTest, TheGemTabAsksUntilAFullGemEntryArrives) {
  forge().Strength_Open(2);
  // This answer brings no gems. Unlike the star preview, an empty result does not count as fetched
  // here, so the next view asks again.
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  h.mark();
  forge().viewEquipData({}, 2, 0, 0);
  EXPECT_EQ(viewSent(), (List{Value(2), Value(-1), Value(0), Value(0)}));
  // Gem 7 comes count-only and gem 8 in full; it takes a full entry to end the asking.
  h.push(modcode::UI_TYPE_ADD_STONES, sim::PushWriter().b(2).b(7).b(1).i(3).b(8).b(0).b(44)
                                          .s("红宝石").b(2).i(6).s("攻击宝石"));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  EXPECT_TRUE(forge().Strengthen_jewel().INITed);
  const auto& gems = forge().Strengthen_jewel().gems;
  ASSERT_EQ(gems.size(), 2u);
  EXPECT_EQ(gems[0]->id, 7);  // count-only form: its id and count
  EXPECT_EQ(gems[0]->num, 3);
  EXPECT_TRUE(gems[0]->name.empty());
  EXPECT_EQ(gems[1]->name, "红宝石");
  h.mark();
  forge().viewEquipData({}, 2, 0, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());

  // inlay: a gem position beyond the list or a bad hole sends nothing
  h.mark();
  // After the callback come member, piece, gem place and hole. Two gems make places 0 and 1, so 2
  // is refused; hole 3 is refused too, while hole 2 is accepted below.
  forge().JewelInlay({}, 0, 0, 2, 0);
  forge().JewelInlay({}, 0, 0, 0, 3);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ADD_STONE_SUCCESS).empty());
  forge().JewelInlay({}, 0, 1, 1, 2);
  auto sent = h.sent(messagecode::C_UI_ADD_STONE_SUCCESS);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->code, 656970u);
  EXPECT_EQ(sent[0]->letters, "ibbb");
  // The gem goes out as its id 8, not its place 1. The two 2s are the helmet's slot and the hole.
  EXPECT_EQ(sent[0]->values, (List{Value(-1), Value(2), Value(2), Value(8)}));
  h.complete(messagecode::C_UI_ADD_STONE_SUCCESS);
  EXPECT_EQ(h.sounds(), (std::vector<std::string>{"baoshi"}));

  h.mark();
  // The two calls differ only in their fourth argument, and together they must send one request of
  // each kind.
  forge().JewelUP({}, 0, 0, 2, 1);
  forge().JewelUP({}, 0, 0, 1, 1);
  EXPECT_EQ(h.sent(messagecode::C_UI_DEL_STONE).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_STONE_LVLUP).size(), 1u);
}

TEST_F(ForgeTest, TheGemDetailAndTabMarksAreRead) {
  // The fields used are level 3, 6% now, a 0 flag, 9% at the next level and a closing 2. In the
  // second push the flag is 1 and nothing follows it, so the next-level text becomes the one for
  // the top level.
  h.push(modcode::UI_TYPE_VIEW_STONES,
         sim::PushWriter().h(44).s("红宝石").b(2).b(3).h(4).b(0).i(6).b(0).i(9).h(2));
  ASSERT_TRUE(forge().Xiangqian_Data());
  EXPECT_EQ(forge().Xiangqian_Data()->rdata,
            (std::vector<std::string>{"3级", "攻击+6%", "攻击+9%", "2"}));
  h.push(modcode::UI_TYPE_VIEW_STONES,
         sim::PushWriter().h(44).s("红宝石").b(2).b(9).h(4).b(0).i(20).b(1));
  EXPECT_EQ(forge().Xiangqian_Data()->rdata[2], "已满级");
  h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(1).b(0));
  EXPECT_EQ(forge().Strengthen_gantanhao(), (std::array<std::int64_t, 2>{1, 0}));
  h.mark();
  // If a short push were applied in part, its lone 0 would turn the first mark from 1 to 0.
  h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(0));  // short
  EXPECT_EQ(forge().Strengthen_gantanhao(), (std::array<std::int64_t, 2>{1, 0}));
}

}  // namespace
}  // namespace pilgrim::testing
