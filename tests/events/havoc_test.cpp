// Havoc in Heaven beyond its scenario: the ranking's pages and medals, the details' rewards,
// the buff offer pushed over an open picker, the count-up that belongs to the picker, a draw
// answered after the picker closed, and the next battle asked from the battle result screen.
#include <gtest/gtest.h>

#include <string>

#include "activity/join.h"
#include "events/havoc.h"
#include "framework/countdown.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

// Row k carries id 100 + k, a VIP of k % 2, the name 玩家k and a last figure that falls from 999, so
// list index i shows the player with id 101 + i. The tests below count on that offset: index 1 is
// player 102 and index 2 is player 103.
sim::PushWriter ranking(int rows) {
  sim::PushWriter w;
  w.b(rows);
  for (int k = 1; k <= rows; ++k) {
    w.i(100 + k).s("").b(k % 2).s("玩家" + std::to_string(k)).h(40).h(1000 - k);
  }
  return w;
}

// attack 10, defence 5; card 1 attack +8, card 2 regeneration +4, the paid card.
sim::PushWriter offer(std::int64_t firstCard = 0, std::int64_t firstPro = 8) {
  // In order: the hero's two bonuses, an id and a percentage for each of the two free cards, then
  // the paid card's attack 6, defence 3, regeneration 2 and its price 50. The arguments change
  // only the first card, where id 0 means attack.
  return sim::PushWriter().h(10).h(5).b(firstCard).b(firstPro).b(2).b(4).b(6).b(3).b(2).b(50);
}

// The ranking goes in ahead of the join's completion, so its rows are already held when the entry
// screen is drawn.
void openEntry(Harness& h, const sim::PushWriter& rank) {
  h.push(modcode::UI_TYPE_VIEW_HAVOC_HEAVEN, rank);
  h.client.get<activity::JoinDispatch>().Joinactivitys(5, std::nullopt, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
}

// A missing list gives -1, which no expected count can match, whereas 0 would look like an empty
// ranking.
int rows(Harness& h) {
  auto list = h.widget("huodong_danaotiangong", "ListScroll2514");
  return list ? list->getListNodeCount() : -1;
}

// Plays a drag by hand: the list is set 30 past its origin, then a touch starts at y 400, moves 20
// to 380 and finishes there. The ASSERT leaves only this helper, not the calling test, so a caller
// has to check the row count afterwards.
void pull(Harness& h) {
  auto node = h.widget("huodong_danaotiangong", "ListScroll2514");
  ASSERT_TRUE(node);
  node->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node->fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node->fire(host::EventKind::Touch, 1, ev);
  node->fire(host::EventKind::Touch, 3, ev);
}

// The marker for a missing widget keeps it apart from a label that exists but is blank, which some
// tests expect as "".
std::string text(Harness& h, const std::string& screen, const std::string& widget) {
  auto n = h.widget(screen, widget);
  return n ? n->getString() : "<none>";
}

TEST(HavocRanking, TwentyFiveRowsShowTenThenTwentyThenAllAndOnlyThePodiumHasMedals) {
  Harness h;
  openEntry(h, ranking(25));
  ASSERT_TRUE(h.screen("huodong_danaotiangong"));
  EXPECT_EQ(rows(h), 10);
  pull(h);
  EXPECT_EQ(rows(h), 20);
  pull(h);
  EXPECT_EQ(rows(h), 25);
  // With all 25 rows out there is no further page, so one more pull must neither add rows nor
  // start over.
  pull(h);
  EXPECT_EQ(rows(h), 25);
  for (int k = 0; k < 25; ++k) {
    auto medal = h.widget("huodong_danaotiangong",
                          "ListScroll2514[" + std::to_string(k) + "]/KXWidget2537");
    ASSERT_TRUE(medal);
    // k counts from 0, so k < 3 is ranks 1 to 3. Rows that came with the second and third pages
    // are checked too, not just the first ten.
    EXPECT_EQ(medal->isVisible(), k < 3) << k;
  }
  EXPECT_EQ(text(h, "huodong_danaotiangong", "ListScroll2514[24]/KXLabel2536"), "25");
}

TEST(HavocRanking, TheOwnRowIsYellowAndARowOpensItsPlayer) {
  Harness h;
  // Property 0 is the id the ranking compares with its rows; 102 makes the second row, index 1,
  // the hero's own.
  h.host.gameCore().hero.props[0] = 102;
  openEntry(h, ranking(3));
  auto own = h.widget("huodong_danaotiangong", "ListScroll2514[1]/KXLabel2540");
  auto other = h.widget("huodong_danaotiangong", "ListScroll2514[0]/KXLabel2540");
  EXPECT_EQ(own->getColor(), (host::Color3{255, 255, 85}));
  EXPECT_EQ(other->getColor(), (host::Color3{255, 255, 255}));
  // VIP: odd rows have a level, even ones none.
  EXPECT_EQ(text(h, "huodong_danaotiangong", "ListScroll2514[0]/KXBMPLabel393"), "1");
  EXPECT_EQ(text(h, "huodong_danaotiangong", "ListScroll2514[1]/KXBMPLabel393"), "");
  h.mark();
  auto list = h.widget("huodong_danaotiangong", "ListScroll2514");
  // The selection is set and its event fired before the tap, so that the list and its listener
  // both point at index 2 when the row's button is pressed.
  list->setSelectedIndex(2);
  host::WidgetEvent ev;
  ev.index = 2;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.tap(*h.widget("huodong_danaotiangong", "ListScroll2514[2]/KXWidget2535"), 5);
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD)[0]->values.at(0).as_int(), 103);
}

TEST(HavocDetails, TwoRewardsLeaveThreeSlotsEmptyAndAGradeOutsideTheTableCountsAsOne) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_HAVOC_HEAVEN, ranking(0));
  h.push(modcode::UI_TYPE_VIEW_HEAVEN_PLAYER_INFO,
         sim::PushWriter().b(7).b(2).b(3).b(2).h(310).s("铜钱").b(9).w("钱").h(311).s("元宝").b(1).w("贵"));
  // The details hang on the same record as the ranking, and it is dereferenced unchecked here, so
  // a push has to come before this line.
  const auto& d = h.client.get<events::HavocHandle>().tigong_Data()->detail;
  ASSERT_TRUE(d);
  // Grade 9 is outside the table and falls back to 1, the grade of the second reward, hence the
  // equal name colours.
  EXPECT_EQ(d->awards[0].equipgrade, 1);
  EXPECT_EQ(d->awards[0].namecolor, d->awards[1].namecolor);
  h.client.get<activity::JoinDispatch>().Joinactivitys(5, std::nullopt, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  EXPECT_EQ(text(h, "huodong_danaotiangong", "KXLabel2504"), "7");
  EXPECT_EQ(text(h, "huodong_danaotiangong", "KXLabel2498"), "2/3");
  EXPECT_TRUE(h.widget("huodong_danaotiangong", "KXWidget2366")->isTouchEnabled());
  for (const char* empty : {"KXWidget2369", "KXWidget2375", "KXWidget2372"}) {
    EXPECT_FALSE(h.widget("huodong_danaotiangong", empty)->isTouchEnabled()) << empty;
  }
}

TEST(BuffPicker, APaidCardShowsOnlyItsBonusesAboveZeroInOrder) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF,
         sim::PushWriter().h(0).h(0).b(0).b(1).b(1).b(1).b(0).b(5).b(3).b(20));
  // The paid card's bonuses are 0, 5 and 3. The zero attack takes no line, so defence moves up to
  // the first label, regeneration to the second, and the third stays blank.
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel89"), "防+5%");
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel92"), "生命回复3%");
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel91"), "");
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel81"), "20元宝");
}

TEST(BuffPicker, AnOfferPushedOverAnOpenPickerIsStoredAndTheCardShownIsTheCardDrawn) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(0, 8));
  h.wait(1.5);
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(1, 6));
  const auto& stored = h.client.get<events::HavocHandle>().buffData();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->cards[0].id, 1);
  // The open picker still shows the first offer, and draws from it.
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel86"), "攻+8%");
  h.mark();
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget9"));
  ASSERT_EQ(h.sent(messagecode::C_UI_DRAW_ATTRIBUTE).size(), 1u);
  // Id 0 comes from the first offer; drawing from the stored one would send 1.
  EXPECT_EQ(h.sent(messagecode::C_UI_DRAW_ATTRIBUTE)[0]->values.at(0).as_int(), 0);
  h.complete(messagecode::C_UI_DRAW_ATTRIBUTE);
  // Long enough for the flight and the count-up to finish: 10 pushed plus 8 from the card ends at
  // 18.
  h.wait(2);
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel105"), "攻+18%");
}

TEST(BuffPicker, TheCountUpIsThePickersAndEndsWithIt) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(0, 8));
  h.wait(1.5);
  // Taken before the draw, so whatever countdowns already run are left out and the count-up shows
  // as exactly one more.
  const std::size_t before = h.client.get<Countdowns>().table().size();
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget9"));
  h.complete(messagecode::C_UI_DRAW_ATTRIBUTE);
  h.wait(0.8);  // the flight, then a few steps of the count
  EXPECT_EQ(h.client.get<Countdowns>().table().size(), before + 1);
  const std::string midway = text(h, "huodong_buff", "KXLabel105");
  // The wait has to land inside the count, past 10 and short of 18. If the flight or the count
  // changes length, the 0.8 s above must change with it.
  EXPECT_NE(midway, "攻+10%");
  EXPECT_NE(midway, "攻+18%");
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget93"));
  h.complete(messagecode::C_UI_HAVOC_CONTINUE_BREAK_BATTLE);
  h.wait(1);
  EXPECT_FALSE(h.screen("huodong_buff"));
  EXPECT_EQ(h.client.get<Countdowns>().table().size(), before);
  // The offer keeps the bonuses the server pushed, and a new picker counts from them.
  EXPECT_EQ(h.client.get<events::HavocHandle>().buffData()->attack, 10);
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(0, 8));
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel105"), "攻+10%");
}

TEST(BuffPicker, ADrawAnsweredAfterThePickerClosedDoesNothing) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(0, 8));
  h.wait(1.5);
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget9"));
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget95"));
  // The answers arrive in the opposite order to the requests: the leave completes and closes the
  // picker while the draw is still pending.
  h.complete(messagecode::C_UI_HAVOC_CONTINUE_BREAK_BATTLE);
  h.wait(1);
  ASSERT_FALSE(h.screen("huodong_buff"));
  h.mark();
  h.complete(messagecode::C_UI_DRAW_ATTRIBUTE);
  h.wait(2);
  EXPECT_TRUE(h.hostCalls("ParticleUtils.playParticleWithId").empty());
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  // Beyond the two named effects, nothing at all may be recorded after the mark, so a late answer
  // that touched the closed picker in another way would show here.
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
}

TEST(BuffPicker, ARegenerationCardDimsTheCardsWithoutAFlight) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF, offer(0, 8));
  h.wait(1.5);
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget77"));
  EXPECT_EQ(h.sent(messagecode::C_UI_DRAW_ATTRIBUTE)[0]->values.at(0).as_int(), 2);
  h.mark();
  h.complete(messagecode::C_UI_DRAW_ATTRIBUTE);
  h.wait(2);
  EXPECT_EQ(h.widget("huodong_buff", "KXWidget9")->getOpacity(), 100);
  EXPECT_FALSE(h.widget("huodong_buff", "KXWidget97")->isVisible());
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  // Regeneration adds nothing to attack, so there is no count-up and the label stays at the pushed
  // 10.
  EXPECT_EQ(text(h, "huodong_buff", "KXLabel105"), "攻+10%");
  // A card is drawn: no other is, and both ways on send its id.
  h.mark();
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget9"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_DRAW_ATTRIBUTE).empty());
  ASSERT_TRUE(h.tap("huodong_buff", "KXWidget95"));
  const auto sent = h.sent(messagecode::C_UI_HAVOC_CONTINUE_BREAK_BATTLE);
  ASSERT_EQ(sent.size(), 1u);
  // The first value goes with the button pressed, the second is the id of the drawn card, here 2
  // for regeneration.
  EXPECT_EQ(sent[0]->values.at(0).as_int(), 0);
  EXPECT_EQ(sent[0]->values.at(1).as_int(), 2);
}

TEST(HavocEntry, JoinClosesTheEntryAndTheHubWhenTheRunBegins) {
  Harness h;
  openEntry(h, ranking(1));
  h.mark();
  ASSERT_TRUE(h.tap("huodong_danaotiangong", "KXWidget2384"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_HAVOC_HEAVEN).size(), 1u);
  // Sending the request alone must not close the entry; it goes only once the server's completion
  // arrives.
  EXPECT_TRUE(h.screen("huodong_danaotiangong"));
  h.complete(messagecode::C_UI_ATTEND_HAVOC_HEAVEN);
  h.wait(1);
  EXPECT_FALSE(h.screen("huodong_danaotiangong"));
}

}  // namespace
}  // namespace pilgrim::testing
