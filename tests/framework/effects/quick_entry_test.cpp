/*
 * Drives jumps by entry id, the global shortcuts and the resource hints against a simulated client
 * and checks what comes out: an opener call, a request, a screen or a changed widget. Where an
 * opener is replaced by a recorder, the test reads the recorded arguments; where the real opener
 * runs, it reads the request that went out. h.mark() comes right before an action so that the
 * following h.sent() counts just that action's requests. The pushes and completions are fed in by
 * hand, so a test decides in which order the server's answers arrive. The jump tests at the end
 * use openers that note which screens are open at the moment they run, which proves that closing
 * comes before jumping.
 */
#include "framework/effects/quick_entry.h"

#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"
#include "gift/install.h"
#include "kit/openers.h"
#include "marriage/install.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Records the calls of feature openers that are not built here.
class QuickEntryTest : public ::testing::Test {
 protected:
  // One recorded opener call. An optional argument that was not given leaves no entry in args, so
  // the length of the list also tells how many values the row passed on.
  struct Call {
    std::string opener;
    List args;
  };
  // Puts a recorder behind the given names and must run before the jump under test, or the jump
  // goes to whatever is registered at that time. Three names have a typed opener and are replaced
  // in Openers with a matching signature; the others are defined as operations that take the raw
  // list.
  void record(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      std::string name = n;
      // A built opener is reached through the registry: watch it there.
      if (name == openers::Recharge_Main.name) {
        // The typed arguments are turned back into a list so that they compare like those of an
        // untyped call: page 0 with player 10086 is recorded as {0, 10086}, page 0 alone as {0}.
        h.client.get<Openers>().add(
            openers::Recharge_Main,
            [this](std::optional<std::int64_t> page, std::optional<std::int64_t> player) {
              List given;
              if (page) given.push_back(Value(*page));
              if (player) given.push_back(Value(*player));
              calls.push_back({std::string(openers::Recharge_Main.name), given});
            });
        continue;
      }
      // Same scheme with two optional numbers, kept in the order id, contest.
      if (name == openers::marry_joinbwzq.name) {
        h.client.get<Openers>().add(
            openers::marry_joinbwzq,
            [this](std::optional<std::int64_t> id, std::optional<std::int64_t> contest) {
              List given;
              if (id) given.push_back(Value(*id));
              if (contest) given.push_back(Value(*contest));
              calls.push_back({std::string(openers::marry_joinbwzq.name), given});
            });
        continue;
      }
      // This opener takes a screen instead of a number, so its recorder needs its own signature.
      // The test of dropped jumps relies on that type: a plain 3 given to row 46 must not arrive
      // here.
      if (name == openers::KaifuGift_Open.name) {
        h.client.get<Openers>().add(openers::KaifuGift_Open, [this](std::optional<ProxyPtr> parent) {
          List given;
          if (parent) given.push_back(Value(*parent));
          calls.push_back({std::string(openers::KaifuGift_Open.name), given});
        });
        continue;
      }
      // The name is captured by value because the local string is gone by the time the operation
      // is called.
      h.client.ops().define(name, [this, name](const List& a) -> Value {
        calls.push_back({name, a});
        return {};
      });
    }
  }
  // Through the name the tables call, which also takes what is not a number.
  void quickEntry(Value id, List values = {}) {
    // The operation takes one flat list with the id in front: id 40 with {10086} becomes {40,
    // 10086}. The list is a copy, so the caller's values stay as they were and a table of cases
    // can be reused.
    values.insert(values.begin(), id);
    h.client.ops().call("EntryManager.quickEntry", values);
  }

  Harness h;
  // Calls in the order they happened. They add up over a test, so a loop over several rows clears
  // them before each jump.
  std::vector<Call> calls;
};

// Walks through the ways a row can treat the caller's values: pass them on, put a fixed value
// before them, or drop them. The first part uses recorders, the later parts let the built openers
// run and read their requests.
TEST_F(QuickEntryTest, RowsGiveTheFixedParameterFirstAndTheCallersValuesAfter) {
  record({"marry_joinbwzq", "KaifuGift_Open", "Recharge_Main"});
  Value cb(Function([](const List&) -> Value { return {}; }));
  // Row 46 needs a real screen handle as its value, and a bare proxy is enough because the
  // recorder does not use its form.
  auto screen = h.client.treller().create_proxy();
  struct Case {
    int id;
    List values;
    const char* opener;
    List args;
  };
  // Rows 45 and 46 hand the caller's values through unchanged. Row 40 puts its fixed 0 in front,
  // so 10086 arrives as the second argument. Row 41 has the fixed 1 and takes nothing from the
  // caller, so the 9 is lost on purpose.
  std::vector<Case> cases{
      {45, {Value(1), Value(2)}, "marry_joinbwzq", {Value(1), Value(2)}},
      {40, {Value(10086)}, "Recharge_Main", {Value(0), Value(10086)}},
      {41, {Value(9)}, "Recharge_Main", {Value(1)}},
      {46, {Value(screen)}, "KaifuGift_Open", {Value(screen)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    calls.clear();
    quickEntry(Value(c.id), c.values);
    // An assertion and not an expectation, because the next lines index calls[0], which would be
    // out of bounds if the jump had been dropped.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opener, c.opener);
    EXPECT_EQ(calls[0].args, c.args);
  }
  // The arena's rows reach its typed opener on their fixed page: the page's request goes out.
  for (auto [id, page] : {std::pair{17, 0}, std::pair{18, 1}, std::pair{19, 2}}) {
    SCOPED_TRACE(id);
    h.mark();
    // The caller's 4 must not show up in the request: row 18 sends {1}, its own page, and not {1,
    // 4} or {4}.
    quickEntry(Value(id), {Value(4)});
    auto asked = h.sent(messagecode::C_UI_VIEW_ARENA);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->values, pilgrim::testing::values(page));
    // Ends this row's request with status 1 before the next row asks with the same message code.
    h.complete(messagecode::C_UI_VIEW_ARENA, 1);
  }
  // Row 42 gives the chat link's team to the team dungeon's typed opener: the join from a chat
  // link (source 1) goes out.
  h.mark();
  quickEntry(Value(42), {Value(7)});
  auto joined = h.sent(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0]->values, pilgrim::testing::values(1, 7));
  // A row whose opener takes no values gives it none: the treasures' opener asks the server
  // with an empty body.
  h.mark();
  // The 9 given here would show up in the body if the row passed values on.
  quickEntry(Value(9), {Value(9)});
  const auto asked = h.sent(messagecode::C_UI_VIEW_FABAO);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0]->values.empty());
  // The join rows reach the activity join with the row's activity id, the caller's mode and
  // callback: the join goes out, and its completion runs the callback and opens the activity
  // with the mode (by name while it is not built, else its screen opens).
  struct Join {
    int id;
    List values;
    std::int64_t activity;
    const char* opener;
    List args;
    const char* screen = nullptr;
  };
  // Counts the runs of the callback below, which captures it by reference. It is set back to 0 for
  // each row so that one row's run is not credited to the next.
  int ran = 0;
  Value counted(Function([&ran](const List&) -> Value {
    ++ran;
    return {};
  }));
  // Row 33 passes mode 1 and a callback and joins activity 5; row 50 passes mode 2 alone and joins
  // activity 11. Both activities have a screen, so their opener stays null.
  const Join joins[] = {
      {33, {Value(1), counted}, 5, nullptr, {}, "huodong_danaotiangong"},
      {50, {Value(2)}, 11, nullptr, {}, "huodong_cangbaoge"},
  };
  for (const auto& j : joins) {
    SCOPED_TRACE(j.id);
    calls.clear();
    ran = 0;
    h.mark();
    quickEntry(Value(j.id), j.values);
    auto sent = h.sent(messagecode::C_UI_ATTEND_ACTIVITY);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the activity id alone. The mode and the callback stay in the client
    // until the completion: row 33 sends {5}, not {5, 1}.
    EXPECT_EQ(sent[0]->values, (List{Value(j.activity)}));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    // A second value is the callback, so row 33 with two values expects one run and row 50 with
    // one value expects none. This also shows that a join without a callback completes normally.
    EXPECT_EQ(ran, j.values.size() > 1 ? 1 : 0);
    // This branch has to leave the loop body before the comparisons below, since a row with a
    // screen has a null opener.
    if (j.screen) {
      EXPECT_TRUE(calls.empty());
      EXPECT_TRUE(h.screen(j.screen));
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opener, j.opener);
    EXPECT_EQ(calls[0].args, j.args);
  }
}

// Row 37 gives the become-stronger screen its page 1 and the caller's resource id: the resource
// page is asked for, and the source that yields resource 14 is listed first.
// The guild's rows give their view: 12 asks for the own guild, 13 for the members.
TEST_F(QuickEntryTest, TheGuildRowsAskForTheirView) {
  // The two views have different message codes, so counting the requests under the row's own code
  // is enough to tell which view was asked for.
  const std::pair<int, std::uint32_t> rows[] = {{12, messagecode::C_UI_VIEW_MYALLY_INFO},
                                                {13, messagecode::C_UI_VIEW_MYALLY}};
  for (auto [id, code] : rows) {
    h.mark();
    quickEntry(Value(id));
    EXPECT_EQ(h.sent(code).size(), 1u) << id;
  }
}

TEST_F(QuickEntryTest, TheResourceRowGivesItsPageAndTheCallersResource) {
  h.mark();
  // The row's fixed page 1 becomes the whole request body. The caller's 14 is not sent; its effect
  // shows later, in the order of the list.
  quickEntry(Value(37), {Value(14)});
  auto sent = h.sent(messagecode::C_UI_BESTRONGER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1)}));
  // Three entries arrive before the request completes. The one named 坐骑 is second in the push but
  // is expected in slot 0 below, so a list that merely kept the push order would fail.
  h.push(modcode::UI_TYPE_GETRESOURCE, sim::PushWriter()
                                           .b(2)
                                           .b(1).s("副本").s("ui").i(1).i(25).b(0)
                                           .b(2).s("坐骑").s("ui").i(2).i(30).b(1)
                                           .b(14).h(3).s("ui").s("果实").b(2));
  h.complete(messagecode::C_UI_BESTRONGER);
  auto first = h.widget("bq_01", "ListScroll515[0]/KXLabel4");
  // The widget must exist before its text is read through the pointer.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getString(), "坐骑");
}

TEST_F(QuickEntryTest, RowsWithoutOpenerAndIdsOutsideTheTableDoNothing) {
  // 22 and 49 are rows with nothing to open at this point, and 0, 53 and 200 are ids outside the
  // table. They all end the same way, without a log line and without a screen.
  for (int id : {22, 49, 0, 53, 200}) {
    SCOPED_TRACE(id);
    h.mark();
    quickEntry(Value(id));
    // The streamed text is evaluated just when the expectation fails, and then the log has at
    // least one entry, so front() is not called on an empty list.
    EXPECT_TRUE(h.logs().empty()) << h.logs().front();
    EXPECT_TRUE(h.client.get<ScreenRegistry>().open.empty()) << "no screen opens";
  }
  // row 49 opens what pj_01_Open opens once something defines it
  record({"pj_01_Open"});
  // The opener's name is looked up at the time of the jump, so the same id that did nothing in the
  // loop works as soon as the name is defined.
  quickEntry(Value(49));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].opener, "pj_01_Open");
}

TEST_F(QuickEntryTest, ValuesTheOpenerCannotTakeDropTheJump) {
  record({"bq_Form_EnterMain", "Joinactivitys", "KaifuGift_Open"});
  // Text is not converted: "14" is refused although the number 14 is a proper value for this row.
  quickEntry(Value(37), {Value("14")});
  quickEntry(Value(28), {Value(1), Value(2)});  // a number where the callback belongs
  // Here a number stands where the opener wants a screen.
  quickEntry(Value(46), {Value(3)});
  // The id itself is text this time. It is refused before a row is chosen, which is why the second
  // message below names no row.
  quickEntry(Value("37"), {});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(h.logged("quickEntry 37: value 1 (\"14\") is not what bq_Form_EnterMain takes"));
  EXPECT_TRUE(h.logged("quickEntry: entry id is not a number: \"37\""));
  // fewer values than the opener takes are fine
  quickEntry(Value(40), {Value(1)});
  // Recharge_Main has no recorder yet, so the jump above cannot appear in calls. Once it has one,
  // row 40 without caller values still delivers its fixed 0, and the missing second argument does
  // not stop the jump.
  ASSERT_EQ(calls.size(), 0u);
  record({"Recharge_Main"});
  quickEntry(Value(40), {});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (List{Value(0)}));
}

// A negative id is no row of the table. It becomes a request with the id as its one value, sign
// kept, so -5 goes out as -5 and no opener runs.
TEST_F(QuickEntryTest, NegativeIdsAskForTheBecomeStrongerAdvice) {
  record({"PK_Main_Open"});
  quickEntry(Value(-5));
  auto sent = h.sent(messagecode::C_UI_CLICKBESTRONGBUTTON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "i");
  EXPECT_EQ(sent[0]->values, List{Value(-5)});
  EXPECT_TRUE(calls.empty());
}

// Guards the link between the table and the list of names that nothing defines yet. A name belongs
// on that list while its opener is not built and must leave it once it is.
TEST_F(QuickEntryTest, EveryRowNamesItsOpenerForTheUnresolvedList) {
  auto unresolved = h.client.ops().unresolved();
  // An unresolved entry is a pair of the place that uses a name and the name itself. Both must
  // match, so the same name reported by another user does not count.
  auto listed = [&](const std::string& name) {
    return std::any_of(unresolved.begin(), unresolved.end(),
                       [&](const auto& p) { return p.first == "quickEntry" && p.second == name; });
  };
  EXPECT_TRUE(listed("pj_01_Open"));
  EXPECT_FALSE(listed("Tavern_Open")) << "the tavern's opener is built";
  EXPECT_FALSE(listed("choujiang_01_Open")) << "the lucky wheel's opener is built";
  int rows = 0;
  // Counting starts at 1 because 0 is not a valid entry id. The comparison adds 1 for a row with
  // an opener and 0 for one without, so the total must be adjusted when a row gains or loses its
  // opener.
  for (std::size_t id = 1; id < kQuickEntries.size(); ++id)
    rows += !kQuickEntries[id].opener.empty();
  EXPECT_EQ(rows, 51);
}

// ---------------------------------------------------------------- global shortcuts

TEST(GlobleManager, PartnersInLineupFirstThenByPowerKeepingTheHostOrderForEqualPower) {
  Harness h;
  auto& game = h.host.gameCore();
  game.partnerOrder = {1, 2, 3, 4};  // A B C D
  // The host keeps partner attributes under the pair of partner id and attribute number. Attribute
  // 11 is the power here and 22 tells whether the partner is in the lineup.
  auto set = [&](std::int64_t id, std::int64_t power, std::int64_t inLineup) {
    game.partners[{id, 11}] = power;
    game.partners[{id, 22}] = inLineup;
  };
  set(1, 100, 1);
  set(2, 300, 0);
  set(3, 200, 1);
  set(4, 300, 0);
  // Partners 3 and 1 are in the lineup and lead with 200 and 100, although 2 and 4 have 300. Those
  // two are equal, so they keep the order of partnerOrder, which requires a stable sort.
  EXPECT_EQ(h.client.get<GlobleManager>().petsOrdered(), (std::vector<std::int64_t>{3, 1, 2, 4}));
}

TEST(GlobleManager, EquipmentColourPushFillsTheThreeTables) {
  Harness h;
  auto& gm = h.client.get<GlobleManager>();
  // The push is three lists, each with its count in front: 3 values 20, 40, 60, then 2 values 5,
  // 7, then 1 value 6.
  h.push(modcode::UI_TYPE_EQUIP_COLOR,
         sim::PushWriter().b(3).b(20).b(40).b(60).b(2).b(5).b(7).b(1).b(6));
  // The first list is keyed from 2 upwards, so its first value, 20, belongs to key 2.
  EXPECT_EQ(gm.equipColors().autoRiseLevel,
            (std::map<int, std::int64_t>{{2, 20}, {3, 40}, {4, 60}}));
  // The other two tables start with a 0 at index 0, so the first pushed value sits at index 1. The
  // placeholder stays even when the pushed list is empty.
  EXPECT_EQ(gm.equipColors().guangwu_star, (std::vector<std::int64_t>{0, 5, 7}));
  EXPECT_EQ(gm.equipColors().CardVIPnum, (std::vector<std::int64_t>{0, 6}));

  // one grade pushed again: the others keep theirs; empty lists empty the two tables
  h.push(modcode::UI_TYPE_EQUIP_COLOR, sim::PushWriter().b(1).b(25).b(0).b(0));
  EXPECT_EQ(gm.equipColors().autoRiseLevel,
            (std::map<int, std::int64_t>{{2, 25}, {3, 40}, {4, 60}}));
  EXPECT_EQ(gm.equipColors().guangwu_star, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(gm.equipColors().CardVIPnum, (std::vector<std::int64_t>{0}));

  // another module code reads nothing; a push that ends early is dropped whole
  gm.entryGamemddcode(modcode::UI_TYPE_TIP_FLAG);
  h.mark();
  // The count promises 100 values and one follows. Storing values while reading would turn key 2
  // into 1, so the whole push has to be read before the tables are touched.
  h.push(modcode::UI_TYPE_EQUIP_COLOR, sim::PushWriter().b(100).b(1));
  EXPECT_EQ(gm.equipColors().autoRiseLevel,
            (std::map<int, std::int64_t>{{2, 25}, {3, 40}, {4, 60}}))
      << "a push that ends early changes nothing";
  EXPECT_TRUE(h.logged("equipment colours: the push ended early, nothing changed"));
}

TEST(GlobleManager, EnergyPurchaseForKindZeroOnly) {
  Harness h;
  int done = 0;
  Function cb = [&](const List&) -> Value {
    ++done;
    return {};
  };
  auto& gm = h.client.get<GlobleManager>();
  // Kind 1 sends nothing and drops its callback: the counter is 1 at the end of the test, which
  // leaves room for the kind 0 call alone.
  gm.plusEvent(1, Value(cb));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ADD_ENERGY).empty());
  gm.plusEvent(0, Value(cb));
  auto sent = h.sent(messagecode::C_UI_ADD_ENERGY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0]->values.empty());
  // The callback belongs to the completion of the request.
  h.complete(messagecode::C_UI_ADD_ENERGY);
  EXPECT_EQ(done, 1);
}

TEST(GlobleManager, CurStateGivesTheGameStateAndForAnIconItsFlagAndVisibility) {
  Harness h;
  h.host.gameCore().state = 2;
  auto& gm = h.client.get<GlobleManager>();
  // Without an icon id the two optional fields stay empty, which is different from false.
  CurState plain = gm.getCurState(std::nullopt);
  EXPECT_EQ(plain.state, 2);
  EXPECT_FALSE(plain.enabled.has_value());
  EXPECT_FALSE(plain.iconVisible.has_value());

  auto& hooks = h.client.get<FeatureHooks>();
  // The hook knows icon 7 and has no answer for others. That missing answer must come through as
  // an empty field for icon 8.
  hooks.iconEnabled = [](std::int64_t id) { return id == 7 ? std::optional(true) : std::nullopt; };
  hooks.iconVisible = [](std::int64_t id) { return id == 7; };
  CurState seven = gm.getCurState(7);
  EXPECT_EQ(seven.state, 2);
  EXPECT_EQ(seven.enabled, std::optional<bool>(true));
  EXPECT_EQ(seven.iconVisible, std::optional<bool>(true));
  CurState none = h.client.get<GlobleManager>().getCurState(8);
  EXPECT_FALSE(none.enabled.has_value());

  std::vector<std::string> floated;
  // The observer is told of more than floating messages, so it filters by kind and keeps the text,
  // the first value.
  h.client.setObserver([&](std::string_view what, const List& v) {
    if (what == "float") floated.push_back(v[0].as_text());
  });
  EXPECT_TRUE(h.client.get<GlobleManager>().featureOpen(7));
  EXPECT_TRUE(floated.empty());
  // A missing flag counts as closed here. The player gets one message for icon 8, while the open
  // icon 7 stayed silent.
  EXPECT_FALSE(h.client.get<GlobleManager>().featureOpen(8));
  EXPECT_EQ(floated, std::vector<std::string>{"该功能未开启"});
}

// ---------------------------------------------------------------- resource hints

TEST(ZyhqManager, HintPlaysOnTheOpenScreensButtonAndLeavesTheAfterLook) {
  Harness h;
  // The hint's lifetime depends on this length. With 2 seconds the hint is still there at 1.78 and
  // gone at 1.82, so it is taken away before the animation has fully played.
  h.host.animations().lengths["ziyuanhuoqu/1"] = 2.0;
  // the spirit screen is closed: nothing
  h.push(modcode::UI_TYPE_TIP_FLAG, sim::PushWriter().b(4));

  auto screen = h.client.treller().create_proxy();
  auto button = h.host.layouts().createNode("Button");
  // The size fixes the expected place of the hint: half of 80 by 40 is {40, 20}, the middle of the
  // button.
  button->setContentSize({80, 40});
  h.client.get<ZyhqManager>().attach(*screen, button);
  // Hint row 4 looks for its screen under this name among the open screens. The button has to be
  // attached as well, since the hint is placed on it.
  h.client.get<ScreenRegistry>().open["yuanshen"] = screen;

  h.push(modcode::UI_TYPE_TIP_FLAG, sim::PushWriter().b(4));
  // One child proves that the push sent while the screen was closed was not kept and played later.
  ASSERT_EQ(button->getChildren().size(), 1u);
  auto hint = button->getChildren()[0];
  EXPECT_EQ(hint->getName(), "ziyuanhuoqu");
  EXPECT_EQ(hint->getString(), "1");
  EXPECT_EQ(hint->getPosition(), (host::Point{40, 20}));

  h.wait(1.78);
  EXPECT_EQ(button->getChildren().size(), 1u);
  h.wait(0.04);
  EXPECT_TRUE(button->getChildren().empty());
  // Once the hint is gone, the button's state 0 shows the picture that the row leaves behind.
  auto look = button->getWidgetStateNode(0);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->getString(), "zhenyuan3");

  // rows outside the table do nothing
  h.client.get<ZyhqManager>().zyhq_Skele(12);
  h.client.get<ZyhqManager>().zyhq_Skele(0);
}

TEST(ZyhqManager, ButtonPicturesAtRestAndPressed) {
  Harness h;
  auto screen = h.client.treller().create_proxy();
  auto button = h.host.layouts().createNode("Button");
  h.client.get<ZyhqManager>().attach(*screen, button);
  h.client.get<ScreenRegistry>().open["sb_02"] = screen;
  // Changes the pictures directly, without playing a hint. Row 11 belongs to the screen registered
  // above as sb_02, so the change needs that screen open.
  h.client.get<ZyhqManager>().zyhq_qiehuan(11);
  ASSERT_TRUE(button->getWidgetStateNode(0));
  // State 0 is the button at rest and state 1 the pressed one; each gets its own picture.
  EXPECT_EQ(button->getWidgetStateNode(0)->getString(), "shenbingcailiao1");
  EXPECT_EQ(button->getWidgetStateNode(1)->getString(), "shenbingcailiao2");
}

}  // namespace
}  // namespace pilgrim

namespace pilgrim {
namespace {

// Jumps that close screens first, with the real screen lifecycle.
class JumpTest : public ::testing::Test {
 protected:
  // Both openers record the open screens instead of their arguments. Row 48 leads to the first and
  // row 40 to the second, so either id can be used to look at the moment of the jump.
  JumpTest() {
    h.client.get<Openers>().add(openers::EnterMarryCopyForChat,
                                [this] { opened.push_back(open()); });
    h.client.get<Openers>().add(openers::Recharge_Main,
                                [this](std::optional<std::int64_t>, std::optional<std::int64_t>) {
                                  opened.push_back(open());
                                });
  }
  ProxyPtr show(const std::string& name) { return h.client.get<Screens>().openForm(name).proxy; }
  // A copy of the registry's names. A screen that still plays its exit is already missing here,
  // because a close takes it out of the registry first.
  std::vector<std::string> open() {
    std::vector<std::string> names;
    for (const auto& [name, p] : h.client.get<ScreenRegistry>().open) names.push_back(name);
    return names;
  }
  // Goes through the operation's name like a call from the tables. A null proxy means that there
  // is no calling screen.
  void quickentry(ProxyPtr proxy, Value mode, int id) {
    h.client.ops().call("globleManager.quickentry", {Value(proxy), mode, Value(id)});
  }

  Harness h;
  std::vector<std::vector<std::string>> opened;  // what was open when each opener ran
};

TEST_F(JumpTest, ModeZeroClosesTheCallerAndJumpsAfterItsExitEffect) {
  auto p = show("ceshi_popup");
  quickentry(p, Value(0), 40);
  EXPECT_TRUE(opened.empty()) << "the exit effect plays first";
  EXPECT_FALSE(h.client.get<ScreenRegistry>().find("ceshi_popup"));
  // The popup's exit takes about 0.26 seconds, so 0.3 is enough for the teardown and the jump that
  // waits for it.
  h.wait(0.3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(p->wiped());

  opened.clear();
  quickentry(nullptr, Value(), 40);
  EXPECT_EQ(opened.size(), 1u) << "without a screen the jump is at once";
}

TEST_F(JumpTest, ModeOneClosesEveryScreenButTheKeptOnes) {
  show("ceshi_main");
  show("ceshi_power");
  show("qiecuoyaoqing");
  quickentry(nullptr, Value(1), 48);
  ASSERT_EQ(opened.size(), 1u);
  // The list was taken inside the opener, so it shows that the two other screens were closed
  // before the jump and not after it.
  EXPECT_EQ(opened[0], std::vector<std::string>{"qiecuoyaoqing"});
}

TEST_F(JumpTest, ModeOneKeepsTheCallerUntilItsOwnCloseAndOtherModesDoNothing) {
  auto caller = show("ceshi_main");
  show("ceshi_power");
  h.mark();
  // Mode 2 is neither 0 nor 1: both screens stay open, no opener runs and nothing else is
  // observed.
  quickentry(caller, Value(2), 40);
  EXPECT_EQ(open().size(), 2u);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
  quickentry(caller, Value(1), 40);
  ASSERT_EQ(opened.size(), 1u);
  // The calling screen is gone too when the opener runs. It has no exit effect, so its close is
  // complete at once and the jump need not wait.
  EXPECT_TRUE(opened[0].empty());
}

TEST_F(JumpTest, TheServersJumpPushClosesScreensFirst) {
  show("ceshi_main");
  show("qiecuoyaoqing");
  h.push(modcode::SERVER_JUMP, sim::PushWriter().b(0));
  EXPECT_EQ(open(), std::vector<std::string>{"qiecuoyaoqing"}) << "id 0 closes and opens nothing";
  EXPECT_TRUE(opened.empty());
  show("ceshi_main");
  h.push(modcode::SERVER_JUMP, sim::PushWriter().b(48));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::vector<std::string>{"qiecuoyaoqing"});
  h.mark();
  // A negative id from the server takes the same way as one from a table, and its sign must
  // survive the reading of the push.
  h.push(modcode::SERVER_JUMP, sim::PushWriter().b(-3));
  auto sent = h.sent(messagecode::C_UI_CLICKBESTRONGBUTTON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, List{Value(-3)});
}

}  // namespace
}  // namespace pilgrim
