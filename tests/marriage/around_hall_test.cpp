// What stands around the marriage hall: the proposal screen (the first candidate chosen at every
// fill, the row touched chosen, the proposal sent for it and the screen closed when it is
// answered), the invitation toast (its two kinds, the answer or the jump, the close that comes
// once), the wedding certificate (the names, closable only once unrolled, a skeleton without a
// length) and the couple overlay (shown only on the main face in scene type 3, replaced by the
// next couple push, removed by the host).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "activity/join.h"
#include "framework/openers.h"
#include "harness.h"
#include "marriage/certificate_screen.h"
#include "marriage/couple_overlay.h"
#include "marriage/hall_screen.h"
#include "marriage/marry_handle.h"
#include "marriage/proposal_screen.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "marriage/install.h"

namespace pilgrim::testing {
namespace {

using marriage::CertificateScreen;
using marriage::CoupleOverlay;
using marriage::ProposalScreen;

// Only what the tests vary; candidates() writes the other two fields of a row as constants.
struct Candidate {
  std::int32_t id;
  std::string name;
};

// The count comes first, then four fields for each candidate; an empty list is a single 0.
sim::PushWriter candidates(const std::vector<Candidate>& list) {
  sim::PushWriter w;
  w.b(static_cast<int>(list.size()));
  for (const auto& c : list) w.i(c.id).s(c.name).b(1).s("nvzhu");
  return w;
}

std::string text(Harness& h, const std::string& screen, const std::string& target) {
  auto w = h.widget(screen, target);
  return w ? w->getString() : "<none>";
}

// Empty when the widget is missing, so a caller that uses the result directly needs the widget to
// be there.
std::optional<host::Picture> picture(Harness& h, const std::string& screen,
                                     const std::string& target) {
  auto w = h.widget(screen, target);
  return w ? w->getWidgetState(0) : std::nullopt;
}

// ---------------------------------------------------------------- the proposal

struct ProposalTest : ::testing::Test {
  Harness h;
  // The hall's propose button: the candidates pushed, then the request's completion.
  void propose(const std::vector<Candidate>& list) {
    // The hall has to be up before its button can be tapped: activity 9 is joined, its view
    // pushed, and the completion brings jh_01.
    h.client.get<activity::JoinDispatch>().Joinactivitys(9, std::nullopt, {});
    h.push(modcode::UI_TYPE_MARRYS_VIEW, sim::PushWriter().b(0).b(0));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(h.tap("jh_01", "KXWidget221"));
    // The candidates go ahead of the completion because the push only stores them; the screen
    // comes with the completion.
    h.push(modcode::UI_TYPE_WANNA_MARRY_WITH, candidates(list));
    EXPECT_FALSE(h.screen("jh_04")) << "the candidates push opens nothing";
    h.complete(messagecode::C_UI_WANNA_APPLY_MARRY);
    ASSERT_TRUE(ProposalScreen::find(h.client));
  }
  // The list's index event goes first, since the touch that follows carries no row of its own.
  // Rows count from 0.
  void touchRow(int k) {
    auto list = h.widget("jh_04", "ListScroll131");
    host::WidgetEvent ev;
    ev.index = k;
    list->fire(host::EventKind::ListIndex, 0, ev);
    h.widget("jh_04", "ListScroll131[" + std::to_string(k) + "]/KXWidget29")
        ->fire(host::EventKind::Touch, 5, host::WidgetEvent{});
  }
  // The picture id of a row's mark: 42 on the chosen row, 8 on the others, and -1 when there is no
  // picture.
  int mark(int k) {
    auto p = picture(h, "jh_04", "ListScroll131[" + std::to_string(k) + "]/KXWidget29");
    return p ? p->id : -1;
  }
};

TEST_F(ProposalTest, TheRowTouchedIsProposedToAndTheAnswerClosesTheScreen) {
  propose({{11, "小红"}, {12, "小兰"}, {13, "小青"}});
  ASSERT_EQ(h.widget("jh_04", "ListScroll131")->getListNodeCount(), 3);
  EXPECT_EQ(text(h, "jh_04", "ListScroll131[2]/KXLabel109"), "小青");
  EXPECT_EQ(mark(0), 42);
  EXPECT_EQ(mark(2), 8);
  touchRow(2);
  EXPECT_EQ(mark(0), 8);
  EXPECT_EQ(mark(2), 42);
  h.mark();
  ASSERT_TRUE(h.tap("jh_04", "KXWidget69"));
  auto sent = h.sent(messagecode::C_UI_APPLY_MARRY);
  ASSERT_EQ(sent.size(), 1u);
  // The candidate's id is sent, not the row: 13 for row 2.
  EXPECT_EQ(sent[0]->values, values(13));
  // A refused proposal leaves the screen open; an answered one closes it.
  h.complete(messagecode::C_UI_APPLY_MARRY, 1);
  EXPECT_TRUE(ProposalScreen::find(h.client));
  ASSERT_TRUE(h.tap("jh_04", "KXWidget69"));
  h.complete(messagecode::C_UI_APPLY_MARRY);
  EXPECT_FALSE(ProposalScreen::find(h.client));
}

TEST_F(ProposalTest, AFillChoosesTheFirstAgainAndAnEmptyListFloatsInsteadOfSending) {
  propose({{11, "小红"}, {12, "小兰"}});
  // Moves the choice off row 0 first, so that finding row 0 chosen later proves a reset.
  touchRow(1);
  // Asked again while open: the fresh list, its first row chosen.
  h.push(modcode::UI_TYPE_WANNA_MARRY_WITH, candidates({{21, "阿朱"}, {22, "阿紫"}}));
  ProposalScreen::jh_04_Main(h.client);
  EXPECT_EQ(ProposalScreen::find(h.client)->selectedRow(), 0u);
  EXPECT_EQ(mark(0), 42);
  EXPECT_EQ(mark(1), 8);
  h.mark();
  ASSERT_TRUE(h.tap("jh_04", "KXWidget69"));
  ASSERT_EQ(h.sent(messagecode::C_UI_APPLY_MARRY).size(), 1u);
  // 22 here would mean that the touched row 1 had outlived the new fill.
  EXPECT_EQ(h.sent(messagecode::C_UI_APPLY_MARRY)[0]->values, values(21));
  // With no rows there is no id to send, so the tap must end in a hint and no request.
  h.push(modcode::UI_TYPE_WANNA_MARRY_WITH, candidates({}));
  ProposalScreen::jh_04_Main(h.client);
  h.mark();
  ASSERT_TRUE(h.tap("jh_04", "KXWidget69"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_APPLY_MARRY).empty());
  EXPECT_EQ(h.client.get<RollMessages>().waiting(0), 1u) << "the hint floats";
  ASSERT_TRUE(h.tap("jh_04", "KXWidget90"));
  EXPECT_FALSE(ProposalScreen::find(h.client));
}

TEST_F(ProposalTest, AskedAgainItShowsOnlyTheNewCandidates) {
  propose({{11, "小红"}, {12, "小兰"}});
  // One candidate after two: a row left over from the first fill would show up in both the texts
  // and the count of children.
  h.push(modcode::UI_TYPE_WANNA_MARRY_WITH, candidates({{21, "阿朱"}}));
  ProposalScreen::jh_04_Main(h.client);
  const auto shown = h.shows("jh_04");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "阿朱"), 1);
  for (const char* old : {"小红", "小兰"}) {
    EXPECT_EQ(std::count(shown.begin(), shown.end(), old), 0) << old << " still shows";
  }
  auto list = h.widget("jh_04", "ListScroll131");
  EXPECT_EQ(list->getChildren().size(), 1u) << "the old row forms are gone from the list";
}

// ---------------------------------------------------------------- the toast

struct ToastTest : ::testing::Test {
  Harness h;
  // The toast shows in state 2; the last toast test switches to 3, where it doesn't.
  void SetUp() override { h.host.gameCore().state = 2; }
  // Kind 2 is a proposal and kind 3 an invitation to the couple dungeon; the last field stays 1.
  void invite(int kind, const std::string& name) {
    h.push(modcode::UI_TYPE_VIEW_ALLY_PK_INVITE, sim::PushWriter().b(kind).s(name).b(1));
  }
  // Counts the forms that exist instead of looking up one screen, because two toasts can stand at
  // the same time. A layout missing from the table counts as 0.
  std::size_t toasts() {
    auto forms = h.host.layouts().existingForms();
    auto it = forms.find("jh_06");
    return it == forms.end() ? 0 : static_cast<std::size_t>(it->second);
  }
};

TEST_F(ToastTest, EachKindShowsItsLineAndAnswersOrJumps) {
  std::vector<std::string> jumps;
  // Stands in for the real jump, so the test can see that it ran, and how often.
  h.client.get<Openers>().add(openers::EnterMarryCopyForChat, [&] { jumps.push_back("enter"); });
  invite(2, "李四");
  ASSERT_EQ(toasts(), 1u);
  EXPECT_EQ(text(h, "jh_06", "KXLabel157"), "李四");
  EXPECT_EQ(text(h, "jh_06", "KXLabel158"), "已向你求婚，是否同意？");
  auto toast = h.screen("jh_06");
  const auto size = toast->getContentSize();
  // Lets the toast reach its resting place: centred on a width of 1280 and 2 points past the top
  // edge of 720. One 400 wide and 100 high would rest at x 440, y 622.
  h.wait(0.3);
  EXPECT_FLOAT_EQ(toast->getPosition().x, (1280 - size.width) / 2);
  EXPECT_FLOAT_EQ(toast->getPosition().y, 720 - size.height + 2);
  // Lets go of the test's own reference, so it can't keep the form alive when toasts() counts
  // again.
  toast.reset();
  h.mark();
  ASSERT_TRUE(h.tap("jh_06", "KXWidget156"));
  auto sent = h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  ASSERT_EQ(sent.size(), 1u);
  // The answer repeats the name and the kind from the push, so 李四's proposal goes back as 李四, 2,
  // 1.
  EXPECT_EQ(sent[0]->values, values("李四", 2, 1));
  EXPECT_EQ(toasts(), 1u) << "it stays until the answer completes";
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(0.3);
  EXPECT_EQ(toasts(), 0u);

  invite(3, "王五");
  EXPECT_EQ(text(h, "jh_06", "KXLabel158"), "邀请您参加夫妻副本");
  h.wait(0.3);
  h.mark();
  // Kind 3 runs the opener instead of sending an answer, so the toast leaves without waiting for a
  // completion.
  ASSERT_TRUE(h.tap("jh_06", "KXWidget155"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION).empty());
  EXPECT_EQ(jumps, std::vector<std::string>{"enter"});
  h.wait(0.3);
  EXPECT_EQ(toasts(), 0u);
}

TEST_F(ToastTest, AnUnansweredToastLeavesAfterItsWaitAndTwoInARowBothShow) {
  invite(2, "甲");
  h.wait(5);
  invite(3, "乙");
  EXPECT_EQ(toasts(), 2u);
  // The first toast is now 15.4 seconds old and gone, the second 10.4 and still up. Five seconds
  // later the second has reached 15.4 as well.
  h.wait(10.4);
  EXPECT_EQ(toasts(), 1u) << "the first one's wait has run out";
  h.wait(5);
  EXPECT_EQ(toasts(), 0u);
  // In a battle nothing shows.
  h.host.gameCore().state = 3;
  h.mark();
  invite(2, "丙");
  EXPECT_EQ(toasts(), 0u);
  // The invitation must not be heard either; the mark above leaves out earlier sounds.
  EXPECT_TRUE(h.sounds().empty());
}

// ---------------------------------------------------------------- the certificate

struct CertificateTest : ::testing::Test {
  Harness h;
  void open(const std::string& a, const std::string& b) {
    h.entry("marry_jh_07_Open", values(a, b));
    ASSERT_TRUE(CertificateScreen::find(h.client));
  }
  // Needs the certificate to be open, because the widget is used without a check.
  void touch() {
    h.widget("jh_07", "KXWidget54")->fire(host::EventKind::Touch, 3, host::WidgetEvent{});
  }
};

TEST_F(CertificateTest, ItClosesOnlyOnceTheNamesHaveUnrolled) {
  // Set before the certificate opens, so that its skeleton starts with a known length of 4
  // seconds.
  h.host.animations().lengths["jiehunzheng/animation"] = 4.0;
  open("Tom", "王五");
  touch();
  h.wait(3.5);
  // 3.5 of the 4 seconds have passed, so neither this touch nor the one at the start may close it.
  // The wait of 1 below brings the time to 4.5, and the same touch then works.
  touch();
  EXPECT_TRUE(CertificateScreen::find(h.client)) << "before the skeleton's end";
  EXPECT_FALSE(CertificateScreen::find(h.client)->closable());
  // A second call while it shows does nothing.
  h.mark();
  h.entry("marry_jh_07_Open", values("Jerry", "赵六"));
  EXPECT_EQ(text(h, "jh_07", "KXLabel62"), "Tom");
  // No new skeleton may start, or the unrolling would begin again under the first names.
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  h.wait(1);
  EXPECT_TRUE(CertificateScreen::find(h.client)->closable());
  touch();
  EXPECT_FALSE(CertificateScreen::find(h.client));
}

TEST_F(CertificateTest, ALatinNameIsTurnedInItsLabelAndAnyOtherShowsAsItself) {
  // The second name holds markup characters on purpose: it has to show exactly as given, with
  // nothing swallowed or escaped.
  open("Tom7", "王<五>&");
  auto label = h.widget("jh_07", "KXLabel62");
  EXPECT_EQ(label->getString(), "Tom7");
  EXPECT_FLOAT_EQ(label->getRotation(), 90);
  EXPECT_EQ(h.widget("jh_07", "KXLabel65")->getString(), "") << "the second goes to its holder";
  const auto shown = h.shows("jh_07");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "王<五>&"), shown.end());
}

TEST_F(CertificateTest, ASkeletonWithoutALengthLeavesTheCertificateClosable) {
  // NaN compares false with every number, so a plain check of elapsed time against it would never
  // let the certificate close. Negative and zero lengths must not block it either.
  for (double length : {std::numeric_limits<double>::quiet_NaN(), -2.0, 0.0}) {
    SCOPED_TRACE(length);
    // A client of its own for each length: opening does nothing while a certificate shows, so one
    // left from the round before would spoil the next.
    Harness fresh;
    fresh.host.animations().lengths["jiehunzheng/animation"] = length;
    fresh.entry("marry_jh_07_Open", values("Tom", "王五"));
    fresh.wait(0.1);
    ASSERT_TRUE(CertificateScreen::find(fresh.client));
    EXPECT_TRUE(CertificateScreen::find(fresh.client)->closable());
    fresh.widget("jh_07", "KXWidget54")->fire(host::EventKind::Touch, 3, host::WidgetEvent{});
    EXPECT_FALSE(CertificateScreen::find(fresh.client));
  }
}

// ---------------------------------------------------------------- the couple overlay

struct OverlayTest : ::testing::Test {
  Harness h;
  // Read by the answer below at each call, so a test can change the scene after SetUp.
  std::int64_t scene = 3;
  void SetUp() override {
    h.host.ext().answers["getSceneType"] = [this](const List&) { return Value(scene); };
    // The overlay hangs on the main face; without this call a couple push would only be stored.
    h.entry("_initMainface", values(0, 1));
    h.wait(1);
  }
  // Writes the first spouse's five fields, then the second's. The screen shows them the other way
  // round, the second in group 1.
  void couple(const std::string& first, int firstVip, const std::string& second, int secondVip) {
    h.push(modcode::UI_TYPE_MARRY_COUPLES_INFO,
           sim::PushWriter().i(1).s(first).s("a.png").b(firstVip).b(1)
               .i(2).s(second).s("b.png").b(secondVip).b(2));
  }
  std::size_t overlays() {
    auto forms = h.host.layouts().existingForms();
    auto it = forms.find("jh_08");
    return it == forms.end() ? 0 : static_cast<std::size_t>(it->second);
  }
  std::string shown(const std::string& target) { return text(h, "jh_08", target); }
};

TEST_F(OverlayTest, ACouplePushInSceneThreeShowsBothSpousesAndTheNextReplacesIt) {
  h.mark();
  couple("Tom", 0, "王五", 7);
  ASSERT_EQ(overlays(), 1u);
  EXPECT_FALSE(h.hostCalls("ExtensionLib.getSceneType").empty());
  ASSERT_EQ(h.hostCalls("MainFace.reorderChild").size(), 1u);
  EXPECT_EQ(h.hostCalls("MainFace.reorderChild")[0]->values, values("jh_08", -210));
  // Group 1 shows the second spouse, group 2 the first.
  EXPECT_EQ(shown("KXLabel145"), "王五");
  // A VIP level of 7 shows as its number with picture 125; level 0 leaves the number empty and
  // takes picture 126.
  EXPECT_EQ(shown("KXBMPLabel129"), "7");
  EXPECT_EQ(picture(h, "jh_08", "KXWidget128")->id, 125);
  EXPECT_EQ(shown("KXLabel143"), "Tom");
  EXPECT_EQ(shown("KXBMPLabel109"), "");
  EXPECT_EQ(picture(h, "jh_08", "KXWidget108")->id, 126);
  // A weak pointer, so the test itself doesn't keep the first overlay alive and expired() tells
  // whether it was really released.
  std::weak_ptr<sim::Node> first = h.screen("jh_08");
  h.mark();
  couple("Jerry", 3, "赵六", 0);
  EXPECT_EQ(overlays(), 1u);
  EXPECT_FALSE(h.hostCalls("MainFace.removeChild").empty());
  EXPECT_TRUE(first.expired()) << "the first overlay is gone";
  EXPECT_EQ(shown("KXLabel143"), "Jerry");
  EXPECT_EQ(shown("KXBMPLabel109"), "3");
  // The second spouse had level 7 before and has 0 now, so the picture has to change from 125 to
  // 126 with the new push.
  EXPECT_EQ(picture(h, "jh_08", "KXWidget128")->id, 126);
  // The host removes it.
  h.entry("marry_jh_08_Close");
  EXPECT_EQ(overlays(), 0u);
  EXPECT_FALSE(h.client.get<CoupleOverlay>().exists());
}

TEST_F(OverlayTest, OutsideSceneThreeOrWithoutAMainFaceTheSpousesAreOnlyStored) {
  // The main face is there, so the scene type alone keeps the overlay away.
  scene = 2;
  couple("Tom", 1, "王五", 2);
  EXPECT_EQ(overlays(), 0u);
  ASSERT_TRUE(h.client.get<marriage::MarryHandle>().jh_08_xndata());
  // The spouses are stored even when nothing is drawn; this record holds the second one of the
  // push.
  EXPECT_EQ(h.client.get<marriage::MarryHandle>().jh_08_xndata()->name, "王五");
  // The opposite case: the scene is 3, but no main face was started, so that alone keeps the
  // overlay from appearing.
  Harness bare;
  bare.host.ext().answers["getSceneType"] = [](const List&) { return Value(3); };
  bare.push(modcode::UI_TYPE_MARRY_COUPLES_INFO,
            sim::PushWriter().i(1).s("Tom").s("a.png").b(0).b(1).i(2).s("王五").s("b.png").b(0).b(1));
  EXPECT_FALSE(bare.client.get<CoupleOverlay>().exists());
  EXPECT_TRUE(bare.client.get<marriage::MarryHandle>().jh_08_xldata());
}

}  // namespace
}  // namespace pilgrim::testing
