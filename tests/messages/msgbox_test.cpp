// The server's message boxes, hints and the confirm it asks for with status 2.
#include <gtest/gtest.h>

#include "messages/msgbox_handle.h"
#include "messages/roll_messages.h"
#include "network/network_fixture.h"
#include "sim/node.h"
#include "test_requests.h"

namespace pilgrim::testing {
namespace {

using sim::PushWriter;
using namespace messagecode;

class MsgboxTest : public NetworkTest {
 protected:
  MsgboxHandle& mb() { return h.client.get<MsgboxHandle>(); }
  // A kind-1 record with a request and (type, value) pairs.
  void pushRecord(std::uint32_t code, const std::vector<std::pair<int, Value>>& values,
                  const std::string& text = "确定吗？") {
    PushWriter w;
    w.b(1).w(text).s("好").b(1).i(code).b(static_cast<int>(values.size()));
    for (const auto& [type, v] : values) w.b(type).field("bhilsw"[type], v);
    h.push(modcode::MSGBOX_MOD, w);
  }
  // The newest confirm box.
  sim::NodePtr box() { return h.host.layouts().newestForm(MsgboxHandle::kBoxLayout); }
  void tapBox(int tag) {
    auto b = box();
    ASSERT_TRUE(b);
    h.tap(*Harness::byTag(b, tag));
  }
};

TEST_F(MsgboxTest, AConfirmRecordWaitsForStatusTwoAndOkSendsItsTypedRequest) {
  pushRecord(C_UI_BUY_SHOP, {{0, Value(1)}, {1, Value(-300)}, {2, Value(70000)}, {3, Value(5000000000LL)}, {4, Value("甲")}, {5, Value("乙")}});
  EXPECT_FALSE(box());  // nothing is shown until a completion asks
  ASSERT_TRUE(mb().confirmRecord());
  EXPECT_EQ(mb().confirmRecord()->fmt, "bhilsw");

  int runs = 0;
  rs().send(requests::ViewShop{}, [&] { ++runs; });
  h.complete(C_UI_VIEW_SHOP, 2);
  ASSERT_TRUE(box());
  EXPECT_EQ(runs, 0);
  auto text = Harness::byTag(box(), MsgboxHandle::kTextTag);
  std::string shown;
  text->walk([&](sim::Node& n) { shown += n.getString(); });
  EXPECT_NE(shown.find("确定吗？"), std::string::npos);
  EXPECT_EQ(Harness::byTag(box(), MsgboxHandle::kOkTag)->getWidgetState(1)->id, 300);

  h.mark();
  tapBox(MsgboxHandle::kOkTag);
  h.tick(2);
  EXPECT_EQ(sentLetters(C_UI_BUY_SHOP), "bhilsw");
  EXPECT_EQ(sentValues(C_UI_BUY_SHOP), (values(1, -300, 70000, 5000000000LL, "甲", "乙")));
  // the callback of the answered request now waits on the record's request
  EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SHOP));
  h.complete(C_UI_BUY_SHOP);
  EXPECT_EQ(runs, 1);
}

TEST_F(MsgboxTest, CancelAndCloseDropTheCallback) {
  for (int tag : {MsgboxHandle::kCancelTag, MsgboxHandle::kCloseTag}) {
    SCOPED_TRACE(tag);
    pushRecord(C_UI_BUY_SHOP, {{0, Value(1)}});
    int runs = 0;
    rs().send(requests::ViewShop{}, [&] { ++runs; });
    h.complete(C_UI_VIEW_SHOP, 2);
    h.mark();
    tapBox(tag);
    h.tick(2);
    EXPECT_TRUE(h.sent(C_UI_BUY_SHOP).empty());
    EXPECT_FALSE(rs().hasCompletion(C_UI_BUY_SHOP));
    EXPECT_EQ(runs, 0);
  }
}

// A caller that holds a button back while its request is out hands `send` a failure step; when
// the server asks for a confirm, every road that ends without the completion runs that step once,
// and the road that ends with it runs the completion only.
TEST_F(MsgboxTest, TheFailureStepRunsOnEveryRoadThatEndsWithoutTheCompletion) {
  struct Road {
    const char* what;
    bool withRecord;      // the server sent a confirm record with a request first
    int answerTag;        // the box's button the player taps
    int confirmedStatus;  // the confirmed request's completion (-1: none comes)
    int done, failed;
  };
  const Road roads[] = {
      {"cancel", true, MsgboxHandle::kCancelTag, -1, 0, 1},
      {"close", true, MsgboxHandle::kCloseTag, -1, 0, 1},
      {"ok, then the confirmed request fails", true, MsgboxHandle::kOkTag, 1, 0, 1},
      {"ok, then the confirmed request completes", true, MsgboxHandle::kOkTag, 0, 1, 0},
      {"ok on a box that sends nothing", false, MsgboxHandle::kOkTag, -1, 0, 1},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    mb().forgetAccount();
    if (r.withRecord) pushRecord(C_UI_BUY_SHOP, {{0, Value(1)}});
    int done = 0, failed = 0;
    rs().send(requests::ViewShop{}, [&] { ++done; }, nullptr, [&] { ++failed; });
    h.complete(C_UI_VIEW_SHOP, 2);
    EXPECT_EQ(failed, 0) << "the question is still open";
    tapBox(r.answerTag);
    h.tick(2);
    if (r.confirmedStatus >= 0) h.complete(C_UI_BUY_SHOP, r.confirmedStatus);
    EXPECT_EQ(done, r.done);
    EXPECT_EQ(failed, r.failed);
    EXPECT_FALSE(rs().hasCompletion(C_UI_BUY_SHOP));
  }
}

TEST_F(MsgboxTest, OkSendsOnceAndClosesTheBox) {
  pushRecord(C_UI_BUY_SHOP, {});
  h.complete(C_UI_VIEW_SHOP, 2);
  auto b = box();
  auto ok = Harness::byTag(b, MsgboxHandle::kOkTag);
  h.mark();
  h.tap(*ok);
  h.tap(*ok);  // a second press before the close has landed
  h.tick(2);
  EXPECT_EQ(h.sent(C_UI_BUY_SHOP).size(), 1u);
  EXPECT_EQ(sentLetters(C_UI_BUY_SHOP), "");
  EXPECT_FALSE(b->isLive());
  EXPECT_EQ(mb().openBoxes(), 0u);
}

TEST_F(MsgboxTest, StatusTwoBeforeAnyRecordOpensAnEmptyBoxWhoseOkOnlyCloses) {
  h.complete(C_UI_VIEW_SHOP, 2);
  ASSERT_TRUE(box());
  h.mark();
  tapBox(MsgboxHandle::kOkTag);
  for (auto* e : h.since()) EXPECT_NE(e->kind, sim::JournalEntry::Kind::Sent);
}

TEST_F(MsgboxTest, TwoStatusTwoCompletionsShowTheSameRecordEachWithItsCallback) {
  pushRecord(C_UI_BUY_SHOP, {{0, Value(9)}});
  int first = 0, second = 0;
  rs().send(requests::ViewShop{}, [&] { ++first; });
  h.complete(C_UI_VIEW_SHOP, 2);
  auto box1 = box();
  rs().send(requests::ViewVipShop{}, [&] { ++second; });
  h.complete(C_UI_VIEW_VIPSHOP, 2);
  auto box2 = box();
  ASSERT_NE(box1, box2);
  h.tap(*Harness::byTag(box1, MsgboxHandle::kOkTag));
  h.tap(*Harness::byTag(box2, MsgboxHandle::kOkTag));
  h.complete(C_UI_BUY_SHOP);
  EXPECT_EQ(first, 0);  // replaced in the slot by the second box's send
  EXPECT_EQ(second, 1);
}

TEST_F(MsgboxTest, BadConfirmRecordsAreDroppedAndTheLastGoodOneStays) {
  pushRecord(C_UI_BUY_SHOP, {{0, Value(1)}});
  struct Case {
    const char* name;
    PushWriter body;
  };
  const Case cases[] = {
      {"value type 6", PushWriter().b(1).w("x").s("").b(1).i(C_UI_BUY_VIPSHOP).b(2).b(6).b(1).b(0).b(1)},
      {"value type -1", PushWriter().b(1).w("x").s("").b(1).i(C_UI_BUY_VIPSHOP).b(1).b(-1).b(1)},
      {"count past the end", PushWriter().b(1).w("x").s("").b(1).i(C_UI_BUY_VIPSHOP).b(127).b(0).b(1)},
      {"cut in the text", PushWriter().b(1).h(40).b('a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.mark();
    h.push(modcode::MSGBOX_MOD, c.body);
    EXPECT_TRUE(h.logged("record dropped"));
    ASSERT_TRUE(mb().confirmRecord());
    EXPECT_EQ(mb().confirmRecord()->msgid, C_UI_BUY_SHOP);
  }
}

TEST_F(MsgboxTest, RecordShapes) {
  // has-request other than 1: no request, OK only closes
  h.push(modcode::MSGBOX_MOD, PushWriter().b(1).w("提示").s("").b(0));
  ASSERT_TRUE(mb().confirmRecord());
  EXPECT_FALSE(mb().confirmRecord()->hasRequest());
  EXPECT_EQ(mb().confirmRecord()->msgid, -1);
  // a negative count reads no values
  h.push(modcode::MSGBOX_MOD, PushWriter().b(1).w("提示").s("").b(1).i(C_UI_BUY_SHOP).b(-1));
  EXPECT_EQ(mb().confirmRecord()->fmt, "");
  EXPECT_EQ(mb().confirmRecord()->msgid, C_UI_BUY_SHOP);
  Value data = mb().getData();
  EXPECT_EQ(data.field("data").field("msgid").as_int(), C_UI_BUY_SHOP);
}

TEST_F(MsgboxTest, KindsThatFloatOrOpenTheConfirmDialog) {
  std::vector<std::string> floats;
  h.client.setObserver([&](std::string_view what, const List& v) {
    if (what == "float") floats.push_back(v[0].as_text());
  });
  auto shown = [](const sim::NodePtr& form) {
    std::string out;
    form->walk([&](sim::Node& n) { out += n.getString(); });
    return out;
  };
  h.push(modcode::MSGBOX_MOD, PushWriter().b(0).w("背包已满"));
  EXPECT_EQ(floats, std::vector<std::string>{"背包已满"});
  EXPECT_FALSE(box());

  // kind 2: OK only, which closes the box
  h.push(modcode::MSGBOX_MOD, PushWriter().b(2).w("知道了"));
  auto plain = box();
  ASSERT_TRUE(plain);
  EXPECT_NE(shown(plain).find("知道了"), std::string::npos);
  EXPECT_FALSE(Harness::byTag(plain, MsgboxHandle::kCancelTag)->isVisible());

  // kind 3: OK with the "ui" pictures
  h.push(modcode::MSGBOX_MOD, PushWriter().b(3).w("去看看").b(12));
  auto jump = box();
  ASSERT_NE(jump, plain);
  EXPECT_NE(shown(jump).find("去看看"), std::string::npos);
  auto ok = Harness::byTag(jump, MsgboxHandle::kOkTag)->getWidgetState(0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->atlas, "ui");
  EXPECT_EQ(ok->id, 466);

  // kind 4 and above: nothing beyond the kind is read or shown
  h.mark();
  h.push(modcode::MSGBOX_MOD, PushWriter().b(4).w("不读"));
  EXPECT_EQ(box(), jump);
  EXPECT_EQ(floats.size(), 1u);
}

TEST_F(MsgboxTest, EnchantHintsFloatOnTheSecondChannelFromThePushedPoint) {
  auto& roll = h.client.get<RollMessages>();
  h.push(modcode::UI_TYPE_ENCHANT_HINT, PushWriter().b(1).h(300).h(200).b(3).w("攻击+1").w("防御+2").w("速度+3"));
  EXPECT_EQ(roll.waiting(1), 3u);
  EXPECT_EQ(roll.waiting(0), 0u);
  h.push(modcode::UI_TYPE_ENCHANT_HINT, PushWriter().b(0).h(300).h(200).b(127).w("only"));
  EXPECT_EQ(roll.waiting(1), 3u);  // a push that ends before its count floats none of its texts
}

TEST_F(MsgboxTest, WelfareHintsReplaceTheList) {
  h.push(modcode::UI_TYPE_WELFARE_HINT, PushWriter().b(2).w("一").w("二"));
  EXPECT_EQ(mb().messageBox(), (std::vector<std::string>{"一", "二"}));
  h.push(modcode::UI_TYPE_WELFARE_HINT, PushWriter().b(0));
  EXPECT_TRUE(mb().messageBox().empty());
  h.push(modcode::UI_TYPE_WELFARE_HINT, PushWriter().b(-1));
  EXPECT_TRUE(mb().messageBox().empty());
  // a short push keeps the list it had
  h.push(modcode::UI_TYPE_WELFARE_HINT, PushWriter().b(1).w("三"));
  h.push(modcode::UI_TYPE_WELFARE_HINT, PushWriter().b(3).w("四"));
  EXPECT_EQ(mb().messageBox(), std::vector<std::string>{"三"});
}

TEST_F(MsgboxTest, TheQuestionReaderOpensTheBoxForItsOwnRequest) {
  // No dispatch row reaches this reader; the host hands the push to it directly.
  h.host.entries().registHandles(
      "handlemoudle", h.client.guard().wrap("entry handlemoudle", [&](const List&) -> Value {
        h.host.network().read_short();
        mb().getSvrData(modcode::UI_TYPE_NORMAL_QUESTION);
        return {};
      }));
  h.push(modcode::UI_TYPE_NORMAL_QUESTION, PushWriter().w("要吗").b(7));
  ASSERT_TRUE(box());
  h.mark();
  tapBox(MsgboxHandle::kOkTag);
  // The question's own request, 0x000A0124.
  EXPECT_EQ(sentLetters(0x000A0124), "bb");
  EXPECT_EQ(sentValues(0x000A0124), (values(1, 7)));
}

}  // namespace
}  // namespace pilgrim::testing
