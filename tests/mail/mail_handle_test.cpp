// The mail's records as the pushes fill them, the requests as they go out, and `Mail_data`
// replaced at every opening of the mailbox.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "framework/openers.h"
#include "mail/mail_handle.h"
#include "network/codes.h"
#include "mail/install.h"

namespace pilgrim::testing {
namespace {

// Checks the mail records against the pushes that fill them and the requests that change them,
// without driving the screens. Pushes are written field by field and land in the inbox, outbox and
// receiver list of Mail_data, which the tests read back through the handler. Requests go the other
// way: one is sent, its fields are compared, and its completion, successful or failed, decides
// whether the boxes change. Opening the mailbox replaces the whole of that data.
mail::MailHandle& mails(Harness& h) { return h.client.get<mail::MailHandle>(); }

// An inbox of a notice, a player mail and a system mail.
void threeMails(Harness& h) {
  // A count comes first, then the mails. Kind 1 has a picture and a VIP byte between its kind and
  // its time; kinds 0 and 2 go straight on to the time, so writing those two fields for them would
  // shift all that follows.
  h.push(modcode::UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST,
         sim::PushWriter()
             .b(3)
             .l(1).b(0).s("12-25").s("公告").b(1)
             .l(2).b(1).s("wk.png").b(4).s("12-26").s("问候").b(0)
             .l(3).b(2).s("12-27").s("奖励").b(0));
}

TEST(MailRecords, TheInboxCarriesSenderPicturesOnlyForPlayerMail) {
  Harness h;
  threeMails(h);
  const auto& inbox = mails(h).Mail_data().Inbox;
  ASSERT_EQ(inbox.size(), 3u);
  struct Row {
    std::int64_t id, kind;
    const char* picture;
    std::int64_t vip;
    const char* time;
    const char* title;
    std::int64_t read;
  };
  // The server's mails bring no picture or VIP level, so they are expected with "-5.png" and 0.
  const Row rows[] = {{1, 0, "-5.png", 0, "12-25", "公告", 1},
                      {2, 1, "wk.png", 4, "12-26", "问候", 0},
                      {3, 2, "-5.png", 0, "12-27", "奖励", 0}};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& m = *inbox[k];
    EXPECT_EQ(m.id, rows[k].id);
    EXPECT_EQ(m.kind, rows[k].kind);
    EXPECT_EQ(m.pnpath, rows[k].picture);
    EXPECT_EQ(m.vip, rows[k].vip);
    EXPECT_EQ(m.time, rows[k].time);
    EXPECT_EQ(m.title, rows[k].title);
    EXPECT_EQ(m.isold, rows[k].read);
    // This holds for the first mail too, although its read flag is set: the list brings titles
    // without bodies, and being read is not the same as having been viewed.
    EXPECT_FALSE(m.viewed());
  }
  // The title of server mail is yellow, a player's title has no colour; both are escaped.
  EXPECT_NE(mail::titleMarkup("公告", true).find("255"), std::string::npos);
  EXPECT_EQ(mail::titleMarkup("<S t='x'/>", false).find("<S t='x'"), std::string::npos);
}

TEST(MailRecords, AViewCompletesItsMailAndOnlyUnreadSystemMailCarriesAttachments) {
  Harness h;
  threeMails(h);
  // A player mail's view: no attachment list follows the flags.
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter().l(2).s("悟空").b(1).b(1).w("你好"));
  // The system mail unread: two attachments.
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter()
                                         .l(3).s("系统").b(2).b(0)
                                         .b(2)
                                         .h(60).s("蟠桃").b(1).i(1).s("仙果")
                                         .h(61).s("铜钱").b(2).i(120000).s("钱")
                                         .w("请收下"));
  // Views fill the listed records in place, so this reference also shows what the later push
  // changes.
  const auto& inbox = mails(h).Mail_data().Inbox;
  EXPECT_EQ(inbox[1]->addressor, "悟空");
  EXPECT_EQ(inbox[1]->isold, 1);
  EXPECT_EQ(inbox[1]->text, "你好");
  EXPECT_TRUE(inbox[1]->fujian.empty());
  ASSERT_EQ(inbox[2]->fujian.size(), 2u);
  EXPECT_EQ(inbox[2]->fujian[1].name, "铜钱");
  // Large amounts are shortened to units of 万, which is 10,000: 120000 becomes 12万.
  EXPECT_EQ(inbox[2]->fujian[1].numstr, "12万");
  EXPECT_EQ(inbox[2]->text, "请收下");
  // A system mail viewed as read carries none: the body follows at once.
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter().l(3).s("系统").b(2).b(1).w("已领"));
  EXPECT_EQ(inbox[2]->text, "已领");
  // A view of a mail the inbox lacks is read to its end and changes nothing.
  h.mark();
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter().l(99).s("谁").b(1).b(0).w("无"));
  EXPECT_TRUE(h.logged("mail view: mail 99 is not in the inbox"));
  EXPECT_EQ(mails(h).Mail_data().Inbox.size(), 3u);
}

TEST(MailRecords, TheOutboxSkipsItsFlagAndASentMailGoesFirst) {
  Harness h;
  // The first byte, 7, is the flag to be skipped; the 1 after it is the number of mails. Unlike
  // the inbox, each mail here already has its body and receiver.
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDBOX_LIST,
         sim::PushWriter().b(7).b(1).l(70).s("a.png").b(2).s("旧信").s("12-20").w("早").s("八戒"));
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDINGMAIL,
         sim::PushWriter().l(71).s("a.png").b(2).s("新信").s("12-27").w("晚").s("沙僧"));
  const auto& outbox = mails(h).Mail_data().Outbox;
  ASSERT_EQ(outbox.size(), 2u);
  // Mail 71 arrived after 70 but stands ahead of it, so the outbox runs from newest to oldest.
  EXPECT_EQ(outbox[0]->id, 71);
  EXPECT_EQ(outbox[0]->addressee, "沙僧");
  EXPECT_EQ(outbox[1]->title, "旧信");
  EXPECT_EQ(outbox[1]->text, "早");
  h.push(modcode::UI_TYPE_MAIL_SHOW_CREATENEWMAIL, sim::PushWriter().h(2).s("八戒").s("沙僧"));
  EXPECT_EQ(mails(h).Mail_data().Addressee, (std::vector<std::string>{"八戒", "沙僧"}));
}

TEST(MailRecords, EveryOpeningOfTheMailboxStartsFromNothing) {
  Harness h;
  threeMails(h);
  h.push(modcode::UI_TYPE_MAIL_SHOW_CREATENEWMAIL, sim::PushWriter().h(1).s("八戒"));
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDINGMAIL,
         sim::PushWriter().l(71).s("a.png").b(2).s("新信").s("12-27").w("晚").s("沙僧"));
  h.mark();
  // Opening without a page asks for box 0. The old data must be gone as soon as the request is
  // out, since the checks below run before any reply.
  h.client.get<Openers>().open(openers::Mail_Open, std::nullopt);
  ASSERT_EQ(h.sent(messagecode::C_UI_MAIL_SHOW_BOX_LIST).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_MAIL_SHOW_BOX_LIST)[0]->values, (List{Value(0)}));
  const auto& data = mails(h).Mail_data();
  EXPECT_TRUE(data.Inbox.empty());
  EXPECT_TRUE(data.Outbox.empty());
  // The receiver list is optional, so "not received yet" differs from a list with no names.
  EXPECT_FALSE(data.Addressee.has_value());
  // A failed request opens nothing.
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST, 1);
  EXPECT_FALSE(h.screen("youjian"));
  // The outbox page asks for box 1 and opens on it.
  mails(h).Mail_Open(1);
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST);
  auto tabs = h.widget("youjian", "KXTablepage7");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->getCurrentIndex(), 1);
}

TEST(MailRequests, EachGoesOutWithItsFields) {
  Harness h;
  threeMails(h);
  auto& m = mails(h);
  struct Case {
    const char* what;
    std::function<void()> send;
    std::uint32_t code;
    List values;
  };
  // The empty braces leave out the completion callback. The first delete field is the box, 0 for
  // the inbox and 1 for the outbox; the second is the mail's id, or -1 for the whole box.
  const Case cases[] = {
      {"a box", [&] { m.sendtoGetBoxData({}, 1); }, messagecode::C_UI_MAIL_SHOW_BOX_LIST, {Value(1)}},
      {"a view", [&] { m.sendViewMail({}, 3); }, messagecode::C_UI_MAIL_VIEW, {Value(3)}},
      {"the receivers", [&] { m.createNewMail({}); }, messagecode::C_UI_MAIL_NEWCREATE, {}},
      {"one mail deleted", [&] { m.DeleteMail({}, 0, 2); }, messagecode::C_UI_MAIL_DLEETE,
       {Value(0), Value(2)}},
      {"a box cleared", [&] { m.DeleteMail({}, 1, -1); }, messagecode::C_UI_MAIL_DLEETE,
       {Value(1), Value(-1)}},
      {"a mail sent", [&] { m.SendMail({}, "", "你好"); }, messagecode::C_UI_MAIL_SEND,
       {Value(""), Value("你好")}},
      {"attachments taken", [&] { m.GetFujian({}, 3); }, messagecode::C_UI_MAIL_RECEIVE,
       {Value(3)}},
  };
  for (const Case& c : cases) {
    // Two cases share the delete code, so without a fresh mark the second would find both requests
    // and fail its count of one.
    h.mark();
    c.send();
    auto sent = h.sent(c.code);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0]->values, c.values) << c.what;
  }
}

TEST(MailRequests, CompletionsChangeTheBoxesEvenWithNoScreenOpen) {
  Harness h;
  threeMails(h);
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter()
                                         .l(3).s("系统").b(2).b(0)
                                         .b(1).h(60).s("蟠桃").b(1).i(1).s("仙果")
                                         .w("请收下"));
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDINGMAIL,
         sim::PushWriter().l(71).s("a.png").b(2).s("新信").s("12-27").w("晚").s("沙僧"));
  auto& m = mails(h);
  std::vector<rewards::RewardRecord> kept;
  // The callback receives the attachments that the mail held. The record's own list is emptied by
  // the completion, so this copy is what a caller has left to show.
  m.GetFujian([&](std::vector<rewards::RewardRecord> k) { kept = std::move(k); }, 3);
  h.complete(messagecode::C_UI_MAIL_RECEIVE);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(m.Mail_data().Inbox[2]->isold, 1);
  EXPECT_TRUE(m.Mail_data().Inbox[2]->fujian.empty());
  // One mail leaves its box; a cleared outbox is empty, a cleared inbox is what was pushed.
  m.DeleteMail({}, 0, 2);
  h.complete(messagecode::C_UI_MAIL_DLEETE);
  EXPECT_EQ(m.Mail_data().Inbox.size(), 2u);
  // Mails 1, 2 and 3 lose 2, and 3 moves up to index 1.
  EXPECT_EQ(m.Mail_data().Inbox[1]->id, 3);
  // Clearing the inbox does not touch the local list on completion: mails 1 and 3 stay until a
  // push replaces them. Clearing the outbox below empties it directly.
  m.DeleteMail({}, 0, -1);
  h.complete(messagecode::C_UI_MAIL_DLEETE);
  EXPECT_EQ(m.Mail_data().Inbox.size(), 2u);
  m.DeleteMail({}, 1, -1);
  h.complete(messagecode::C_UI_MAIL_DLEETE);
  EXPECT_TRUE(m.Mail_data().Outbox.empty());
  // A failed delete leaves the mail.
  m.DeleteMail({}, 0, 3);
  h.complete(messagecode::C_UI_MAIL_DLEETE, 1);
  EXPECT_EQ(m.Mail_data().Inbox.size(), 2u);
}

}  // namespace
}  // namespace pilgrim::testing
