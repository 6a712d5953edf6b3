// The mailbox, the readers and the writer beyond what the scenario shows: paging by pulls, the
// empty inbox, what the popups' completions redraw, bodies of other players as plain text, and
// the writer's receiver in each mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "mail/mail_handle.h"
#include "mail/readers.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

void inbox(Harness& h, int count, std::int64_t kind = 1) {
  sim::PushWriter w;
  w.b(count);
  for (int k = 0; k < count; ++k) {
    w.l(100 + k).b(kind);
    if (kind == 1) w.s("wk.png").b(0);
    w.s("12-27").s("信" + std::to_string(k)).b(0);
  }
  h.push(modcode::UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST, w);
}
// The mailbox opened on the inbox as the server fills it.
void openMailbox(Harness& h, int count, std::int64_t kind = 1) {
  h.client.get<mail::MailHandle>().Mail_Open(std::nullopt);
  inbox(h, count, kind);
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST);
  ASSERT_TRUE(h.screen("youjian"));
}
int rows(Harness& h, const std::string& screen, const std::string& list) {
  auto node = h.widget(screen, list);
  return node ? node->getListNodeCount() : -1;
}
// The player pulls the list past its end and lets go.
void pull(Harness& h, const std::string& list) {
  auto node = h.widget("youjian", list);
  ASSERT_TRUE(node);
  node->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node->fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node->fire(host::EventKind::Touch, 1, ev);
  node->fire(host::EventKind::Touch, 3, ev);
}
// A tap on inbox row `row`: the list reports it, then its tap area.
void tapRow(Harness& h, const std::string& list, int row) {
  auto node = h.widget("youjian", list);
  ASSERT_TRUE(node);
  host::WidgetEvent ev;
  ev.index = row;
  node->fire(host::EventKind::ListIndex, 0, ev);
  auto area = h.widget("youjian", list + "[" + std::to_string(row) + "]/KXWidget23");
  ASSERT_TRUE(area);
  h.tap(*area, 5);
}
// The plain text of the body the reader's list shows.
std::string body(Harness& h, const std::string& screen, const std::string& list) {
  auto node = h.widget(screen, list);
  if (!node || node->getListNodeCount() == 0) return "<none>";
  return node->getNodeByIndex(0)->getString();
}

TEST(Mailbox, TenRowsAPageAndTenMoreEachPull) {
  Harness h;
  openMailbox(h, 25);
  EXPECT_EQ(rows(h, "youjian", "ListScroll21"), 10);
  const int after[] = {20, 25, 25};
  for (int expected : after) {
    pull(h, "ListScroll21");
    EXPECT_EQ(rows(h, "youjian", "ListScroll21"), expected);
  }
  EXPECT_EQ(h.widget("youjian", "ListScroll21[24]/KXLabel28")->getString(), "12-27");
}

TEST(Mailbox, AskedForWhileOpenItStartsOverFromTheNewBox) {
  Harness h;
  openMailbox(h, 3);
  host::WidgetEvent tab;
  tab.index = 1;
  h.widget("youjian", "KXTablepage7")->fire(host::EventKind::TabIndex, 0, tab);
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDBOX_LIST, sim::PushWriter().b(0).b(0));
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST);
  openMailbox(h, 1);
  EXPECT_EQ(rows(h, "youjian", "ListScroll21"), 1);
  EXPECT_EQ(h.widget("youjian", "KXTablepage7")->getCurrentIndex(), 0);
  // The outbox of the new opening is asked for again.
  h.mark();
  h.widget("youjian", "KXTablepage7")->fire(host::EventKind::TabIndex, 0, tab);
  EXPECT_EQ(h.sent(messagecode::C_UI_MAIL_SHOW_BOX_LIST).size(), 1u);
}

TEST(Mailbox, AnEmptyInboxSaysSoAndSoDoesDeletingTheLastMail) {
  {
    Harness h;
    openMailbox(h, 0);
    EXPECT_EQ(h.widget("youjian", "KXLabel427")->getString(), "暂无邮件");
    EXPECT_EQ(rows(h, "youjian", "ListScroll21"), 0);
  }
  Harness h;
  openMailbox(h, 1);
  EXPECT_EQ(h.widget("youjian", "KXLabel427")->getString(), "");
  tapRow(h, "ListScroll21", 0);
  h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter().l(100).s("悟空").b(1).b(1).w("你好"));
  h.complete(messagecode::C_UI_MAIL_VIEW);
  ASSERT_TRUE(h.screen("shoujiantankuang"));
  h.mark();
  ASSERT_TRUE(h.tap("shoujiantankuang", "KXWidget48"));
  ASSERT_EQ(h.sent(messagecode::C_UI_MAIL_DLEETE).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_MAIL_DLEETE)[0]->values, (List{Value(0), Value(100)}));
  h.complete(messagecode::C_UI_MAIL_DLEETE);
  EXPECT_FALSE(h.screen("shoujiantankuang"));
  // While the row slides out, a tap on it or the clear button does nothing.
  h.mark();
  ASSERT_TRUE(h.tap("youjian", "KXWidget162"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_MAIL_DLEETE).empty());
  h.wait(1);
  EXPECT_EQ(rows(h, "youjian", "ListScroll21"), 0);
  EXPECT_EQ(h.widget("youjian", "KXLabel427")->getString(), "暂无邮件");
}

TEST(Mailbox, TakingAttachmentsRedrawsTheRowOnlyWhileTheMailboxIsOpen) {
  for (bool closeMailbox : {false, true}) {
    Harness h;
    openMailbox(h, 1, 2);
    tapRow(h, "ListScroll21", 0);
    h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter()
                                           .l(100).s("系统").b(2).b(0)
                                           .b(1).h(60).s("蟠桃").b(1).i(1).s("仙果")
                                           .w("请收下"));
    h.complete(messagecode::C_UI_MAIL_VIEW);
    ASSERT_TRUE(h.screen("xitongyoujian"));
    auto row = h.widget("youjian", "ListScroll21[0]/KXWidget23");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getWidgetState(0)->id, 210);
    if (closeMailbox) ASSERT_TRUE(h.tap("youjian", "KXWidget2"));
    ASSERT_TRUE(h.tap("xitongyoujian", "KXWidget71"));
    h.complete(messagecode::C_UI_MAIL_RECEIVE);
    // One flight for the one attachment the mail held.
    int flights = 0;
    for (const auto& f : h.host.windows().getLayer(host::LayerId::RollHint)->getChildren()) {
      flights += f->getXmlName() == "lingquxiaoguo";
    }
    EXPECT_EQ(flights, 1);
    // The mail is read either way; only an open mailbox draws it.
    EXPECT_EQ(h.client.get<mail::MailHandle>().Mail_data().Inbox[0]->isold, 1);
    if (!closeMailbox) EXPECT_EQ(row->getWidgetState(0)->id, 213);
    h.wait(3);
    EXPECT_FALSE(h.screen("xitongyoujian"));
  }
}

TEST(MailReaders, OtherPlayersBodiesShowAsTypedAndServerBodiesAsMarkup) {
  const std::string markup = "<S t='红字' r='255' g='0' b='0'/>";
  struct Case {
    std::int64_t kind;
    std::string text;
    std::string shown;
    host::Color3 colour;
  };
  const Case cases[] = {
      {1, markup, markup, {255, 255, 255}},    // a player's mail: never read as markup
      {0, markup, "红字", {255, 0, 0}},          // the server's notice may be markup
      {0, "平常的话", "平常的话", {255, 240, 1}},  // and is yellow when it is not
  };
  for (const Case& c : cases) {
    Harness h;
    openMailbox(h, 1, c.kind);
    tapRow(h, "ListScroll21", 0);
    h.push(modcode::UI_TYPE_MAIL_VIEW, sim::PushWriter().l(100).s("某人").b(c.kind).b(1).w(c.text));
    h.complete(messagecode::C_UI_MAIL_VIEW);
    ASSERT_TRUE(h.screen("shoujiantankuang")) << c.text;
    EXPECT_EQ(body(h, "shoujiantankuang", "ListScroll128"), c.shown) << c.kind << " " << c.text;
    auto list = h.widget("shoujiantankuang", "ListScroll128");
    auto text = std::static_pointer_cast<sim::Node>(list->getNodeByIndex(0));
    ASSERT_FALSE(text->spans.empty());
    EXPECT_EQ(text->spans[0].color, c.colour) << c.kind << " " << c.text;
    // A notice has no reply; the delete button stands alone.
    EXPECT_EQ(h.widget("shoujiantankuang", "KXWidget46")->isVisible(), c.kind == 1);
    if (c.kind == 0) {
      EXPECT_EQ(h.widget("shoujiantankuang", "KXWidget48")->getPosition().x, 190);
    }
  }
}

TEST(MailReaders, AnOutboxMailShowsItsReceiverAndItsBodyAsTyped) {
  Harness h;
  openMailbox(h, 0);
  h.widget("youjian", "KXTablepage7")->setCurrentSelectedIndex(1);
  host::WidgetEvent tab;
  tab.index = 1;
  h.widget("youjian", "KXTablepage7")->fire(host::EventKind::TabIndex, 0, tab);
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDBOX_LIST,
         sim::PushWriter().b(0).b(1).l(70).s("a.png").b(0).s("旧信").s("12-20")
             .w("<S t='x'/>").s("八戒"));
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST);
  ASSERT_EQ(rows(h, "youjian", "ListScroll76"), 1);
  EXPECT_EQ(h.widget("youjian", "ListScroll76[0]/KXWidget23")->getWidgetState(0)->id, 213);
  h.mark();
  tapRow(h, "ListScroll76", 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_MAIL_VIEW).empty());
  ASSERT_TRUE(h.screen("shoujiantankuang"));
  EXPECT_EQ(h.widget("shoujiantankuang", "KXLabel269")->getString(), "八戒");
  EXPECT_EQ(body(h, "shoujiantankuang", "ListScroll128"), "<S t='x'/>");
  EXPECT_FALSE(h.widget("shoujiantankuang", "KXWidget46")->isVisible());
}

// The writer opened on the outbox page of an open mailbox with two receiver candidates.
void openWriter(Harness& h) {
  openMailbox(h, 0);
  host::WidgetEvent tab;
  tab.index = 1;
  h.widget("youjian", "KXTablepage7")->fire(host::EventKind::TabIndex, 0, tab);
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDBOX_LIST, sim::PushWriter().b(0).b(0));
  h.complete(messagecode::C_UI_MAIL_SHOW_BOX_LIST);
  h.mark();
  ASSERT_TRUE(h.tap("youjian", "KXWidget94"));
  ASSERT_EQ(h.sent(messagecode::C_UI_MAIL_NEWCREATE).size(), 1u);
  h.push(modcode::UI_TYPE_MAIL_SHOW_CREATENEWMAIL, sim::PushWriter().h(2).s("八戒").s("沙僧"));
  h.complete(messagecode::C_UI_MAIL_NEWCREATE);
  ASSERT_TRUE(h.screen("xiexintankuang"));
}
void typeBody(Harness& h, const std::string& text) {
  auto input = h.widget("xiexintankuang", "#100");
  ASSERT_TRUE(input);
  input->setString(text);
}

TEST(MailWriter, ANewMailGoesToTheNameTheFieldShowsWhenSent) {
  Harness h;
  openWriter(h);
  auto field = h.widget("xiexintankuang", "ChatInput321");
  EXPECT_EQ(field->getString(), "八戒");
  // The receiver takes at most 6 characters, the body at most 100.
  EXPECT_EQ(field->getMaxCharCount(), 6);
  EXPECT_EQ(h.widget("xiexintankuang", "#100")->getCharLimit(), 100);
  // An empty body sends nothing.
  std::vector<std::string> floats;
  h.client.setObserver([&](std::string_view what, const List& v) {
    if (what == "float") floats.push_back(v[0].as_text());
  });
  h.mark();
  ASSERT_TRUE(h.tap("xiexintankuang", "KXWidget80"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_MAIL_SEND).empty());
  EXPECT_EQ(floats, std::vector<std::string>{"邮件内容不能为空"});
  // The player edits the receiver without the return key, then sends.
  field->setString("唐僧");
  typeBody(h, "师父好");
  h.mark();
  ASSERT_TRUE(h.tap("xiexintankuang", "KXWidget80"));
  auto sent = h.sent(messagecode::C_UI_MAIL_SEND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value("唐僧"), Value("师父好")}));
  // The sent mail slides in at the top of the open outbox; the writer flies out and closes.
  h.push(modcode::UI_TYPE_MAIL_SHOW_SENDINGMAIL,
         sim::PushWriter().l(71).s("a.png").b(0).s("信").s("12-27").w("师父好").s("唐僧"));
  h.complete(messagecode::C_UI_MAIL_SEND);
  EXPECT_EQ(rows(h, "youjian", "ListScroll76"), 1);
  h.wait(2);
  EXPECT_FALSE(h.screen("xiexintankuang"));
  EXPECT_EQ(h.widget("youjian", "ListScroll76[0]/KXLabel28")->getString(), "12-27");
}

TEST(MailWriter, ThePickerClosesOnlyOutsideItsPanelAndItsRowSetsTheReceiver) {
  Harness h;
  openWriter(h);
  ASSERT_TRUE(h.tap("xiexintankuang", "KXWidget75"));
  ASSERT_TRUE(h.screen("shoujianren"));
  EXPECT_EQ(h.widget("xiexintankuang", "KXWidget75")->getWidgetState(0)->id, 192);
  EXPECT_EQ(rows(h, "shoujianren", "ListScroll301"), 2);
  // Inside the panel, off the rows: the picker stays.
  auto form = h.screen("shoujianren");
  host::WidgetEvent inside;
  auto panel = h.widget("shoujianren", "KXWidget300");
  auto at = panel->convertToWorldSpace({5, 5});
  inside.x = at.x;
  inside.y = at.y;
  form->fire(host::EventKind::Touch, 5, inside);
  ASSERT_TRUE(h.screen("shoujianren"));
  // The second row.
  host::WidgetEvent ev;
  ev.index = 1;
  h.widget("shoujianren", "ListScroll301")->fire(host::EventKind::ListIndex, 0, ev);
  auto area = h.widget("shoujianren", "ListScroll301[1]/KXWidget125");
  ASSERT_TRUE(area);
  h.tap(*area, 5);
  EXPECT_FALSE(h.screen("shoujianren"));
  EXPECT_EQ(h.widget("xiexintankuang", "ChatInput321")->getString(), "沙僧");
  EXPECT_EQ(h.widget("xiexintankuang", "KXWidget75")->getWidgetState(0)->id, 191);
  // Opened again, a tap outside the panel closes it.
  ASSERT_TRUE(h.tap("xiexintankuang", "KXWidget75"));
  host::WidgetEvent outside;
  form = h.screen("shoujianren");
  form->fire(host::EventKind::Touch, 5, outside);
  EXPECT_FALSE(h.screen("shoujianren"));
}

TEST(MailWriter, FromThePlayerMenuTheReceiverIsFixedAndNoListChanges) {
  Harness h;
  mail::MailWriter::NewMail_open(h.client, false, 2, std::string("八戒"));
  ASSERT_TRUE(h.screen("xiexintankuang"));
  EXPECT_EQ(h.widget("xiexintankuang", "KXLabel343")->getString(), "八戒");
  EXPECT_FALSE(h.widget("xiexintankuang", "KXWidget75")->isVisible());
  EXPECT_FALSE(h.widget("xiexintankuang", "KXWidget3")->isVisible());
  typeBody(h, "你好");
  h.mark();
  ASSERT_TRUE(h.tap("xiexintankuang", "KXWidget80"));
  ASSERT_EQ(h.sent(messagecode::C_UI_MAIL_SEND).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_MAIL_SEND)[0]->values, (List{Value("八戒"), Value("你好")}));
  h.complete(messagecode::C_UI_MAIL_SEND);
  h.wait(2);
  EXPECT_FALSE(h.screen("xiexintankuang"));
  EXPECT_FALSE(h.screen("youjian"));
}

}  // namespace
}  // namespace pilgrim::testing
