/*
 * Fills the own guild's page from the handler's `Faction_data` and turns its buttons into
 * requests, popups or a confirmation. A request carries a completion wrapped in `whileOpen`; the
 * answer's data is then read back from the handler, not passed along. An event tap takes two
 * steps: the list reports an index, then the row button's handler picks it up. The two popups
 * never call the page: they announce an upgrade or a saved notice through the handler's `changes`.
 * The countdown stands apart and works on whatever timer and label its caller hands in.
 */
#include "guild/my_guild.h"

#include "core/client.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/formats.h"
#include "framework/screen_binding.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "guild/guild_window.h"
#include "guild/install.h"
#include "messages/roll_messages.h"

namespace pilgrim::guild {

namespace {

using P = layouts::bangpai_wdbp;
using E = layouts::bangpai_liebiao3;
using U = layouts::bangpai_shengji;
using N = layouts::bangpai_xiugaigonggao;

constexpr int kNoticeSize = 20;
constexpr int kLeaveTextSize = 25;
constexpr float kUpgradeX = 640, kUpgradeY = 400;
constexpr const char* kUpgradeSkeleton = "shengjichenggong";
// The events whose views the window builds once and then only shows: prayer, library, shop.
constexpr int kFirstPushedEvent = 3;

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

std::string noticeMarkup(const std::string& notice) {
  return richtext::paragraph({richtext::Span{notice, kNoticeSize}});
}

}  // namespace

// ============================================================================ countdown

void Faction_bangzhan_CDtime(kit::Timer& countdown, const host::WidgetPtr& label,
                             std::int64_t seconds) {
  // Without a label nothing is started, and a countdown already running on this timer is left as
  // it is.
  if (!label) return;
  label->setString(formats::formatDateStr(seconds));
  // The timer is a member of its window: while the window lives, so does the timer.
  std::weak_ptr<Proxy> holder = countdown.holder().shared_from_this();
  // A raw pointer into the window that owns the timer, so it may only be used after `holder` has
  // been locked.
  kit::Timer* timer = &countdown;
  // Held weakly so that a running countdown does not keep a removed label alive.
  std::weak_ptr<host::Widget> weakLabel = label;
  countdown.startCounting(1.0, [holder, timer, weakLabel, seconds](std::int64_t elapsed) {
    auto shown = weakLabel.lock();
    // The time left is worked out from the total elapsed, not counted down in a variable. With 3
    // seconds, an elapsed of 3 leaves 0 and the timer goes on; an elapsed of 4 leaves -1, which is
    // shown as 0, and the timer stops.
    const std::int64_t left = seconds - elapsed;
    if (shown && shown->isLive()) shown->setString(formats::formatDateStr(left < 0 ? 0 : left));
    if (left >= 0 && shown && shown->isLive()) return;
    // The time has run out, or the label is gone: the countdown ends.
    if (holder.lock()) timer->stop();
  });
}

// ============================================================================ my-guild page

void MyGuildPage::bind(Binder<MyGuildPage, Layout>& b) {
  b.listIndex(P::ListScroll100, "bangpai_wdbp_ListScroll100_KXListView_Event_IndexSelected",
              &MyGuildPage::onIndex);
  b.touch(P::KXWidget68, TouchEvent::UpInside, "Faction_upgrade_KXWidget68_Event_TouchUpInside",
          &MyGuildPage::onUpgrade);
  b.touch(P::KXWidget69, TouchEvent::UpInside, "Faction_notice_KXWidget69_Event_TouchUpInside",
          &MyGuildPage::onNotice);
  b.touch(P::KXWidget57, TouchEvent::UpInside, "Faction_exit_KXWidget57_Event_TouchUpInside",
          &MyGuildPage::onLeave);
}

// The rows are forms of their own, so their button is bound separately, by the callback that
// `Faction_setwdbp_list` hands to the refill.
void MyGuildPage::bindRow(Binder<MyGuildPage, Row>& b) {
  b.touch(E::KXWidget97, TouchEvent::DownUpNoDrag, "bangpai_liebiao3_KXWidget97_Event_TouchDownUp_NoDrag",
          &MyGuildPage::onEvent);
}

void MyGuildPage::Faction_wdbp_init() {
  Faction_setwdbp_form();
  Faction_setwdbp_list();
}

void MyGuildPage::Faction_setwdbp_form() {
  const MyGuild& g = faction(client()).Faction_data().myfaction;
  w(P::KXLabel119)->setString(g.unionname);
  w(P::KXLabel184)->setString(std::to_string(g.factionlel));
  w(P::KXLabel190)->setString(std::to_string(g.benzhoujianshezhi));
  w(P::KXLabel192)->setString(std::to_string(g.jianshezhi));
  // 12 members of 50 read "12/50"; a capacity of 0 leaves the label blank instead of showing
  // "12/0".
  w(P::KXLabel195)->setString(g.summember > 0 ? std::to_string(g.member) + "/" + std::to_string(g.summember) : "");
  w(P::KXLabel182)->setString(std::to_string(g.contri));
  showNotice();
}

void MyGuildPage::showNotice() {
  auto box = w(P::KXTextPic92);
  // Cleared before the empty check, so that a notice that was deleted also disappears from the
  // box.
  box->removeAllChildren();
  const std::string& notice = faction(client()).Faction_data().myfaction.notice;
  if (notice.empty()) return;
  richtext::creatTextPicInNode(client(), *box, noticeMarkup(notice), std::nullopt, 0.0f, 1.0f);
}

void MyGuildPage::Faction_setwdbp_list() {
  const bool listed = faction(client()).Faction_data().eventlist;
  auto list = w(P::ListScroll100);
  // The data only says whether the events are listed; the rows themselves come from the fixed
  // table. While the flag is off, the refill runs with 0 rows.
  const int count = listed ? static_cast<int>(kGuildEvents.size()) : 0;
  lists::refillRows<Row>(
      client(), *list, count, [this](const FormOf<Row>& row) { bindTo(row, &MyGuildPage::bindRow); },
      [](const FormOf<Row>& row, int i) {
        const GuildEvent& e = kGuildEvents[static_cast<std::size_t>(i)];
        // The two numbers pick the event's own pictures: row 0 takes 19 as normal and 20 as
        // pressed.
        lists::setBtnBackground(row.w(E::KXWidget97).get(), e.normal, e.pressed, "bangpai");
        row.w(E::KXLabel283)->setString(std::string(e.label));
        row.w(E::KXWidget279)->setVisible(false);
      });
  // One render batch of the row buttons, emptied and refilled at every fill, behind the rows.
  auto& batches = client().get<BatchTools>();
  // Must be read before the next line assigns `rowBatch_`, or a first fill could no longer be told
  // from a later one.
  const bool fresh = !rowBatch_;
  rowBatch_ = batches.obtainNewBatch(&owner(), rowBatch_);
  std::vector<host::WidgetPtr> buttons;
  // Walks the list after the refill, so the batch gets the buttons of the rows that are in the
  // list now.
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    buttons.push_back(FormOf<Row>(list->getNodeByIndex(i)).w(E::KXWidget97).ptr());
  }
  batches.addBatchByNodes(rowBatch_, buttons);
  // A reused batch that still has a parent is not added again; one that has lost its parent is put
  // back.
  if (rowBatch_ && (fresh || !rowBatch_->getParent())) list->addChild(rowBatch_, -1);
}

// These pieces belong to the fixed layout, so the batch is not kept in a member for refilling as
// `rowBatch_` is.
void MyGuildPage::addMyFacBGBatch() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {P::KXWidget66.desc(), P::KXWidget70.desc(), P::KXWidget105.desc(),
                          P::KXWidget90.desc(), P::KXWidget95.desc(), P::KXWidget91.desc(),
                          P::KXWidget94.desc(), P::KXWidget178.desc(), P::KXWidget141.desc(),
                          P::KXWidget187.desc(), P::KXWidget186.desc(), P::KXWidget189.desc(),
                          P::KXWidget181.desc()},
                         w(P::KXWidget66).ptr());
}

void MyGuildPage::onEvent(host::WidgetEvent) {
  // The button's event is not asked for its row; the index is the one `onIndex` stored last. It is
  // checked before it is used as an event number.
  selected_ = reported_;
  if (selected_ < 0 || selected_ >= static_cast<int>(kGuildEvents.size())) return;
  // The prayer, library and shop views, once built, are only shown again.
  if (selected_ < kFirstPushedEvent && owner().holdsView(selected_ + 5)) {
    bangpai_event_init_by_index(selected_);
    return;
  }
  // The event number is bound into the completion, so the answer opens the event that was asked
  // for even if `selected_` has changed meanwhile.
  faction(client()).viewFactionEvent(whileOpen(&MyGuildPage::eventOpened, selected_), selected_);
}

void MyGuildPage::bangpai_event_init_by_index(int event) {
  // Prayer, library and shop: views 5 to 7, with Back and without the tabs.
  if (event >= 0 && event < kFirstPushedEvent) owner().entryForm(event + 5);
}

void MyGuildPage::eventOpened(int event) {
  // The war, boss and challenge views come with their pushes, before this completion.
  bangpai_event_init_by_index(event);
}

void MyGuildPage::onUpgrade(host::WidgetEvent) {
  // Mode 0 leads to the popup with the requirements; the popup itself sends mode 1, whose
  // completion counts as a finished upgrade.
  faction(client()).Faction_UP(whileOpen(&MyGuildPage::upgradeInfo), 0);
}

void MyGuildPage::upgradeInfo() { UpgradePopup::bangpai_shengji_Open(client()); }

void MyGuildPage::onNotice(host::WidgetEvent) {
  // A hero without a position value gets -1, which equals neither the leader's 0 nor the vice
  // leader's 1, and so is refused.
  const std::int64_t position = client().host().game().getGameHero().getPropValue(hero_prop::Position).value_or(-1);
  if (position != kLeader && position != kViceLeader) {
    client().get<RollMessages>().msgBoxRoll_main("您的权限不足");
    return;
  }
  NoticeEditor::bangpai_xiugaigonggao_Open(client());
}

// The request goes out only from the dialog's callback. That callback holds the client and the
// prepared completion, not the page, so it reads no page member when it runs.
void MyGuildPage::onLeave(host::WidgetEvent) {
  client().get<Dialogs>().popMakeSureForm(
      richtext::paragraph({richtext::Span{"退出帮派后当日不能创建或加入任何帮派，是否退出帮派？",
                                          kLeaveTextSize}}),
      [done = whileOpen(&MyGuildPage::left), c = &client()] {
        c->get<FactionHandle>().exitFaction(done);
      });
}

// Closes the whole guild window, not just this page, since the hero has no guild left to show in
// it.
void MyGuildPage::left() { owner().close(); }

// ============================================================================ upgrade popup

void UpgradePopup::bind(Binder<UpgradePopup, Layout>& b) {
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(U::KXWidget89, TouchEvent::UpInside, "bangpai_shengji_KXWidget89_Event_TouchUpInside",
          &UpgradePopup::onUpgrade);
  b.touch(U::KXWidget94, TouchEvent::UpInside, "bangpai_shengji_close", &UpgradePopup::onClose);
}

std::shared_ptr<UpgradePopup> UpgradePopup::bangpai_shengji_Open(Client& client) {
  return open(client);
}

void UpgradePopup::onOpen() {
  // A tap outside this panel closes the popup.
  widget = w(U::KXWidget83).ptr();
  show();
}

// Runs at opening and again after each upgrade. Without a `ghsj` record the texts stay as they
// are; with an empty description the old one is still removed.
void UpgradePopup::show() {
  const auto& ghsj = faction(client()).Faction_data().ghsj;
  if (!ghsj) return;
  w(U::KXLabel86)->setString(std::to_string(ghsj->jianshezhi));
  auto box = w(U::KXTextPic542);
  box->removeAllChildren();
  if (!ghsj->desc.empty()) {
    richtext::creatTextPicOrPlain(client(), *box, ghsj->desc, kNoticeSize, std::nullopt, 0.0f, 1.0f);
  }
}

void UpgradePopup::onUpgrade(host::WidgetEvent) {
  faction(client()).Faction_UP(whileOpen(&UpgradePopup::upgraded), 1);
}

// The popup stays open and shows the handler's current requirements, so another upgrade can follow
// at once. The flag makes the later close fetch the guild's data first.
void UpgradePopup::upgraded() {
  needrefresh_ = true;
  show();
  faction(client()).changes.notify({.kind = FactionChange::Kind::Upgraded});
  // The level-up animation plays with its sound (24).
  client().get<Effects>().UpSkeletonAnimation(self(), sjcg_, {}, kUpgradeSkeleton,
                                              kUpgradeSkeleton, kUpgradeX, kUpgradeY, false);
}

// Without an upgrade the popup closes at once. After one it asks for the guild first and stays
// open until `refreshed` closes it.
void UpgradePopup::onClose(host::WidgetEvent) {
  if (!needrefresh_) {
    close();
    return;
  }
  faction(client()).viewFaction(whileOpen(&UpgradePopup::refreshed), 2);
}

// Listeners hear `Upgraded` a second time here, now that the guild's data has been fetched again.
void UpgradePopup::refreshed() {
  needrefresh_ = false;
  close();
  faction(client()).changes.notify({.kind = FactionChange::Kind::Upgraded});
}

// ============================================================================ notice editor

void NoticeEditor::bind(Binder<NoticeEditor, Layout>& b) {
  b.touch(N::KXWidget214, TouchEvent::UpInside, "bangpai_xiugaigonggao_KXWidget214_Event_TouchUpInside",
          &NoticeEditor::onSave);
  b.touch(N::KXWidget210, TouchEvent::UpInside, "bangpai_xiugaigonggao_close", &NoticeEditor::onClose);
}

std::shared_ptr<NoticeEditor> NoticeEditor::bangpai_xiugaigonggao_Open(Client& client) {
  return open(client);
}

void NoticeEditor::onOpen() {
  auto holder = w(N::KXWidget34);
  const host::Size s = holder->getContentSize();
  minput_ = client().host().factory().createMultiLineTextInput("", "Arial", 26);
  // Without an input the editor still opens with its title and count. `noticetext_` then stays
  // unset and `onSave` reports that nothing changed.
  if (minput_) {
    minput_->setInputArea(s);
    minput_->setContentSize(s);
    minput_->setCharLimit(kNoticeLimit);
    minput_->setAnchorPoint({0.5f, 0.5f});
    // With the anchor at its middle, half the holder's size centres the input: a holder of 400 by
    // 200 puts it at 200, 100.
    minput_->setPosition({s.width / 2, s.height / 2});
    // Every change of its text is kept and counted.
    minput_->registerEventHandler(
        host::EventKind::TextField, static_cast<int>(TextEvent::TextChanged),
        "bangpai_xiugaigonggao_MultiLineTextInput_TextChanged",
        client().treller().create_reg_callback(self(), &NoticeEditor::onEdited));
    holder->addChild(minput_, 0);
  }
  // Comes last because it writes the current notice into the input created above.
  bangpai_xiugaigonggao_setinit();
}

void NoticeEditor::bangpai_xiugaigonggao_setinit() {
  w(N::KXLabel926)->setString("公告");
  const std::string& notice = faction(client()).Faction_data().myfaction.notice;
  // With no notice yet, the input stays empty and the count label is not touched until the first
  // edit.
  if (notice.empty()) return;
  showCount(notice);
  if (minput_) minput_->setString(notice);
}

// Keeps the whole text at each change. Until the first one `noticetext_` is unset, which `onSave`
// takes as unedited.
void NoticeEditor::onEdited(host::WidgetEvent) {
  if (!minput_) return;
  noticetext_ = minput_->getString();
  showCount(*noticetext_);
}

// Counts characters, not bytes, so a notice of four Chinese characters shows "4/50".
void NoticeEditor::showCount(const std::string& text) {
  w(N::KXLabel216)->setString(std::to_string(client().host().trellUtil().utf8CharCount(text)) + "/" + std::to_string(kNoticeLimit));
}

void NoticeEditor::onSave(host::WidgetEvent) {
  // Text changed and then typed back to the original also counts as unchanged. Clearing an
  // existing notice is a change, so the empty text is sent.
  if (!noticetext_ || *noticetext_ == faction(client()).Faction_data().myfaction.notice) {
    client().get<RollMessages>().msgBoxRoll_main("帮派公告未做任何修改！");
    return;
  }
  faction(client()).editFactionNotice(whileOpen(&NoticeEditor::saved), *noticetext_);
}

// The editor does not redraw the page itself; it announces the saved notice and then closes.
void NoticeEditor::saved() {
  faction(client()).changes.notify({.kind = FactionChange::Kind::NoticeSaved});
  close();
}

// ============================================================================ module

void installMyGuild(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.form("bangpai_wdbp");
  screens.form("bangpai_liebiao3");
  screens.install<UpgradePopup>();
  screens.install<NoticeEditor>();
}

}  // namespace pilgrim::guild
