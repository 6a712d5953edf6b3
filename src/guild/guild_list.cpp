/*
 * Shows the guilds a hero can apply to and founds a new one, drawing from the guild record the
 * handler keeps. A page number leads to a held page and its rows; the window object carries the
 * page and row in use, so a tap, a paging step and a change notice refer to the same place.
 * Earlier pages come from the record, the next one is asked of the server and drawn on completion.
 * The popup sends a name, and after a good completion plays the scroll, closes itself and opens
 * the guild window. Both names must be classified before the scroll starts, since that decides
 * where they are written.
 */
#include "guild/guild_list.h"

#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/menu_target.h"
#include "messages/roll_messages.h"
#include "role/role_handle.h"

namespace pilgrim::guild {

namespace {

using L = layouts::bangpai_chushi;
using R = layouts::bangpai_liebiao;
using C = layouts::bangpai_chuangjian;

// The player action menu's actions on a guild row: the leader's profile, apply, withdraw.
constexpr int kViewLeader = 6, kApply = 7, kWithdraw = 14;
// The row button's looks while the menu is open and after ("bangpai" atlas).
constexpr int kRowSelected = 77, kRowNormal = 67;
// Pictures of the "ui" atlas: the VIP badge with and without a level, the three medals, the
// applied mark.
constexpr int kVip = 433, kNoVip = 434, kFirstMedal = 79, kApplied = 88;
// The guild-creation scroll's skeleton and where it plays.
constexpr const char* kScrollSkeleton = "bangpaichuangjian";
constexpr float kScrollX = 220, kScrollY = 195;
constexpr int kScrollZ = -200;
constexpr host::Color3 kNameColour{255, 1, 1};
constexpr int kNameSize = 20;

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }
// The formatter takes a double, which holds whole numbers exactly up to 2^53; a larger amount may
// be rounded before it is shortened.
std::string shortNumber(std::int64_t n) {
  return formats::ReturnNumStrByNum(static_cast<double>(n));
}

// One name into the scroll: its label, turned, or a column of red rich text in its holder.
host::WidgetPtr rollName(Client& client, bool latin, host::Widget* label, host::Widget* holder,
                         const std::string& name) {
  // A turned label needs no rich text, so this branch returns null and the scroll's `textpic`
  // stays empty. A missing label or holder just leaves that name out.
  if (latin) {
    if (label) {
      label->setString(name);
      label->setRotation(90);
    }
    return nullptr;
  }
  if (!holder) return nullptr;
  richtext::Span span{name, kNameSize, kNameColour};
  auto made = richtext::creatTextPicInNode(client, *holder, richtext::paragraph({span}), 0.0f);
  return made ? made->node : nullptr;
}

// Moves the two parts by the same distance in opposite directions, each relative to where it
// stands now; a null part is skipped. The 0.4 s is fixed while the waits around it scale with the
// skeleton: at a length of 1 s the second pair starts 0.3 s after the first, so the two moves
// overlap by 0.1 s.
void moveHalves(const host::WidgetPtr& up, const host::WidgetPtr& down, float height) {
  constexpr double kMove = 0.4;
  if (up) up->runAction(actions::moveBy(kMove, {0, height}));
  if (down) down->runAction(actions::moveBy(kMove, {0, -height}));
}

}  // namespace

// Writes both names first, then hands the timing to one action sequence. With a skeleton of 2 s
// the first pair moves at 0.5 s, the second at 1.1 s, and `done` runs at 2 s. The fractions 0.25,
// 0.3 and 0.45 add up to 1, which is what ties `done` to the skeleton's end; changing one means
// adjusting another.
void fillAnimationName(Client& client, NameScroll& scroll, const std::string& first,
                       const std::string& second, std::function<void()> done) {
  scroll.textpic1 = rollName(client, scroll.ntypes1, scroll.label1.get(), scroll.widget1.get(), first);
  scroll.textpic2 = rollName(client, scroll.ntypes2, scroll.label2.get(), scroll.widget2.get(), second);
  // Without a node to run the sequence the names are still written, but nothing moves and `done`
  // is not called.
  if (!scroll.gugebtn) return;
  // A missing skeleton counts as length 0: the waits shrink to nothing and `done` still follows,
  // so the caller's flow does not depend on the skeleton having loaded.
  const double d = scroll.guge ? client.host().skeletonPlayer().getDuration(*scroll.guge) : 0.0;
  const Guard& guard = client.guard();
  // The callbacks run later, so they capture copies of the pointers and the height instead of
  // reaching back into the caller's `scroll`.
  auto w1 = scroll.widget1, r1 = scroll.roll1, w2 = scroll.widget2, r2 = scroll.roll2;
  const float height = scroll.height;
  scroll.gugebtn->runAction(actions::sequence({
      actions::delay(0.25 * d),
      actions::call(guard, [w1, r1, height] { moveHalves(w1, r1, height); }),
      actions::delay(0.3 * d),
      actions::call(guard, [w2, r2, height] { moveHalves(w2, r2, height); }),
      actions::delay(0.45 * d),
      actions::call(guard, [done = std::move(done)] { if (done) done(); }),
  }));
}

// ============================================================================ the guild list

void GuildListView::bind(Binder<GuildListView, Layout>& b) {
  b.listIndex(L::ListScroll240, "bangpai_chushi_ListScroll240_Event_IndexSelected",
              &GuildListView::onIndexSelected);
  b.touch(L::KXWidget317, TouchEvent::UpInside, "bangpai_chushi_KXWidget317_Event_TouchUpInside",
          &GuildListView::onPrevious);
  b.touch(L::KXWidget318, TouchEvent::UpInside, "bangpai_chushi_KXWidget318_Event_TouchUpInside",
          &GuildListView::onNext);
  b.touch(L::KXWidget220, TouchEvent::UpInside, "bangpai_chushi_KXWidget220_Event_TouchUpInside",
          &GuildListView::onCreate);
  b.touch(L::KXWidget1190, TouchEvent::UpInside, "Faction_To_Recharge", &GuildListView::onRecharge);
}

void GuildListView::bindRow(Binder<GuildListView, Row>& b) {
  b.touch(R::KXWidget248, TouchEvent::DownUpNoDrag,
          "bangpai_liebiao_KXWidget248_Event_TouchDownUp_NoDrag", &GuildListView::onRow);
}

// The first entry links the scroll bar, subscribes to the handler's changes and plays the
// appearing effect; later entries just draw the money and the page again. `built_` keeps the setup
// from being repeated on the same view object.
void GuildListView::enter(int) {
  if (!built_) {
    built_ = true;
    lists::boundSrollToList(client(), *form, L::ListScroll240.desc(), L::KXScrollBar243.desc());
    owner().gangslistSelected = 0;
    follow(faction(client()).changes, &GuildListView::redraw);
    drawMoney();
    // No page is asked for, so `drawPage` takes the list's own `curpage`. The rows must exist
    // before the appearing effect below is given the list.
    drawPage(std::nullopt);
    client().get<Effects>().ListStepwiseAppear(w(L::ListScroll240).ptr());
    return;
  }
  drawMoney();
  drawPage(std::nullopt);
}

// Copper is shortened and gold written in full. Both come from the handler's record as it stands;
// nothing is read from the hero here.
void GuildListView::drawMoney() {
  const auto& d = faction(client()).Faction_data();
  lists::showText(*w(L::KXLabel1187), shortNumber(d.money));
  lists::showText(*w(L::KXLabel1189), std::to_string(d.gold));
}

void GuildListView::drawPage(std::optional<std::int64_t> asked) {
  const auto& list = faction(client()).Faction_data().gangslist;
  // With no list held there is nothing to draw, and the page keeps what it showed.
  if (!list) return;
  const std::int64_t number = asked.value_or(list->curpage);
  // Page 0 is what `onPrevious` asks for from page 1. It is answered with a floating message, and
  // `curpage` stays at 1.
  if (number == 0) {
    client().get<RollMessages>().msgBoxRoll_main(std::string("当前已是第一页"));
    return;
  }
  const GuildPage* page = list->page(number);
  // A page that is not held changes nothing. `curpage` is set after this check, so it names the
  // page whose rows are on show; row taps and applied marks rely on that.
  if (!page) return;
  owner().curpage = number;
  lists::showText(*w(L::KXLabel319), std::to_string(number) + "/" + std::to_string(list->sumpage));
  // Draws at most 20 rows even if the page holds more, and fewer when it is short: 7 guilds give 7
  // rows.
  const int n = std::min<int>(kRows, static_cast<int>(page->rows.size()));
  lists::fillRows<Row>(client(), *w(L::ListScroll240), n, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &GuildListView::bindRow);
    const GuildRow& g = page->rows[static_cast<std::size_t>(i)];
    lists::showText(*row.w(R::KXLabel251), g.name);
    lists::showText(*row.w(R::KXLabel252), std::to_string(g.level));
    lists::showText(*row.w(R::KXLabel253), g.leader);
    lists::showText(*row.w(R::KXLabel254), g.membersText());
    lists::showText(*row.w(R::KXLabel83), std::to_string(g.place));
    client().get<UpLoadManager>().addNodePic(g.pnpath, row.w(R::KXWidget122).ptr(), "bangpai_liebiao");
    lists::showPicture(*row.w(R::KXWidget614), "ui", g.VIP > 0 ? kVip : kNoVip);
    lists::showText(*row.w(R::KXBMPLabel170), g.VIP > 0 ? std::to_string(g.VIP) : std::string());
    auto medal = row.w(R::KXWidget84);
    // Places 1 to 3 take consecutive pictures from 79 on, so place 2 shows 79 + 2 - 1 = 80. Any
    // other place hides the medal; setting the visibility in both branches keeps the result
    // independent of what the row showed before.
    if (g.place >= 1 && g.place <= 3) {
      medal->setVisible(true);
      lists::showPicture(*medal, "ui", kFirstMedal + static_cast<int>(g.place) - 1);
    } else {
      medal->setVisible(false);
    }
    drawApplied(row, g.yishenqing == 1);
    lists::showPicture(*row.w(R::KXWidget33), std::nullopt);
  });
}

// Clears the picture when there is no application, so that a withdrawal removes a mark drawn
// earlier.
void GuildListView::drawApplied(const FormOf<Row>& row, bool applied) {
  if (applied) {
    lists::showPicture(*row.w(R::KXWidget39), "ui", kApplied);
  } else {
    lists::showPicture(*row.w(R::KXWidget39), std::nullopt);
  }
}

void GuildListView::redraw(const FactionChange& what) {
  // An application or its withdrawal marks its row, while the list shows that row's page.
  if (what.kind != FactionChange::Kind::Applied || what.page != owner().curpage) return;
  // The notice says where the mark changed but not to what, so the state is read from the record
  // again. The record may have lost the row, or the list may have no node for it; then nothing is
  // drawn.
  const auto& list = faction(client()).Faction_data().gangslist;
  const GuildRow* g = list ? list->row(what.page, what.row) : nullptr;
  auto node = lists::getNodeByIndex(*w(L::ListScroll240), what.row);
  if (g && node) drawApplied(FormOf<Row>(node), g->yishenqing == 1);
}

// Puts the list back at its top, so a page change does not start the reader halfway down the new
// rows.
void GuildListView::toFirstRow() { w(L::ListScroll240)->setContentOffset({0, 0}); }

// Remembers the index the list reports. `onRow` reads it, so this event has to arrive before the
// row's own touch event.
void GuildListView::onIndexSelected(host::WidgetEvent ev) { owner().lsGangslistSelected = ev.index; }

// Turns a tap on a row into the player action menu. It fixes the selected row, looks the guild up
// in the record by page and row, changes the button's look and passes the menu what its actions
// need. It stops quietly when the window has moved to another view or the record no longer has
// that row.
void GuildListView::onRow(host::WidgetEvent ev) {
  GuildWindow& window = owner();
  window.gangslistSelected = window.lsGangslistSelected;
  if (window.currentView() != 1) return;
  const auto& list = faction(client()).Faction_data().gangslist;
  const GuildRow* g = list ? list->row(window.curpage, window.gangslistSelected) : nullptr;
  if (!g) return;
  auto button = lists::getNodeByIndex(*w(L::ListScroll240), window.gangslistSelected);
  // The button may stay null when the list has no node for the row; the menu is still opened, just
  // without a button to restyle.
  host::WidgetPtr rowButton;
  if (button) rowButton = FormOf<Row>(button).w(R::KXWidget248).ptr();
  if (rowButton) lists::setPicture(rowButton.get(), "bangpai", kRowSelected);
  // The leader's profile comes first, then one of two opposites: a guild already applied to offers
  // withdrawing (14), any other offers applying (7).
  const std::vector<int> ids{kViewLeader, g->yishenqing == 1 ? kWithdraw : kApply};
  // Page and row travel with the guild's id because `Faction_shenqing` addresses a guild by that
  // pair. The button and its normal look go along so the selected look can be undone.
  client().get<kit::ActionMenu>().popMenuForm(
      window.self(),
      kit::MenuTarget{.id = g->id,
                      .name = g->name,
                      .level = std::to_string(g->level),
                      .guildLeader = g->bzid,
                      .from = kit::MenuFrom::GuildList,
                      .page = window.curpage,
                      .row = window.gangslistSelected,
                      .button = rowButton,
                      .normalLook = lists::produceWidgetValue("bangpai", kRowNormal)},
      ids, ev.x, ev.y);
}

// Goes back without a request, drawing from the pages held. From page 1 this asks for page 0,
// which `drawPage` answers with its message.
void GuildListView::onPrevious(host::WidgetEvent) {
  toFirstRow();
  drawPage(owner().curpage - 1);
}

// The page number is fixed when the button is pressed and bound into the completion, so the answer
// draws the page asked for even if `curpage` changes in between.
void GuildListView::onNext(host::WidgetEvent) {
  const std::int64_t next = owner().curpage + 1;
  faction(client()).fanye(whileOpen(&GuildListView::pageArrived, next), next);
}

// Runs on a good completion. The server sends a request's pushes before completing it, so a page
// it delivered is already in the record when `drawPage` looks for it.
void GuildListView::pageArrived(std::int64_t page) {
  toFirstRow();
  drawPage(page);
}

void GuildListView::onCreate(host::WidgetEvent) { CreateGuildPopup::open(client()); }

void GuildListView::onRecharge(host::WidgetEvent) { owner().toRecharge(); }

// ============================================================================ the create popup

void CreateGuildPopup::bind(Binder<CreateGuildPopup, Layout>& b) {
  b.touch(C::KXWidget287, TouchEvent::UpInside, "bangpai_chuangjian_KXWidget287_Event_TouchUpInside",
          &CreateGuildPopup::onCreate);
  b.touch(C::KXWidget259, TouchEvent::UpInside, "bangpai_chuangjian_KXWidget259_Event_TouchUpInside",
          &CreateGuildPopup::onClose);
  b.textField(C::ChatInput293, TextEvent::ReturnDetach, "bangpai_chuangjian_ChatInput293_Event_ReturnDetach",
              &CreateGuildPopup::onReturn);
}

// Copper is taken from the hero directly, a missing value showing as 0. The price of founding
// comes with the guild list, so its label stays empty when no list is held.
void CreateGuildPopup::onOpen() {
  auto& hero = client().host().game().getGameHero();
  lists::showText(*w(C::KXLabel322), shortNumber(hero.getPropValue(role::hero_prop::Copper).value_or(0)));
  const auto& list = faction(client()).Faction_data().gangslist;
  lists::showText(*w(C::KXLabel999), list ? shortNumber(list->creatmoney) : std::string());
  auto field = w(C::ChatInput293);
  field->setPlaceHolder("请输入帮派名字");
  field->setFontSize(kNameSize);
}

void CreateGuildPopup::onCreate(host::WidgetEvent) {
  const std::string name = w(C::ChatInput293)->getString();
  // An empty name is refused here with a message, and no request is sent.
  if (name.empty()) {
    client().get<RollMessages>().msgBoxRoll_main(std::string("帮派名字不能为空"));
    return;
  }
  // The name is bound into the completion, so the scroll shows the name that was sent, whatever
  // the field holds by then.
  faction(client()).creatFaction(whileOpen(&CreateGuildPopup::created, name), name);
}

// Runs once the server has accepted the name. It fills `scroll_` from the layout and starts the
// roll; the popup stays open until `rolled`. `scroll_` is a member because `rolled` needs the
// skeleton again after this method has returned.
void CreateGuildPopup::created(std::string name) {
  auto& skeletons = client().host().skeletonPlayer();
  auto holder = w(C::KXWidget112);
  scroll_.guge = skeletons.createInUI(kScrollSkeleton, "animation", kScrollX, kScrollY, false);
  // The skeleton may fail to load; it is then left out, and the names still roll in with no waits.
  if (scroll_.guge) holder->addChild(scroll_.guge, kScrollZ);
  w(C::KXWidget35)->setVisible(false);
  // These flags choose between the turned label and the rich-text column, so they must be set
  // before `fillAnimationName` reads them. A name such as "Moon7" goes to the label, one purely in
  // Chinese characters to the column.
  scroll_.ntypes1 = formats::hasEnglish(client().host().game().getGameHero().chName());
  scroll_.ntypes2 = formats::hasEnglish(name);
  scroll_.label1 = w(C::KXLabel135).ptr();
  scroll_.label2 = w(C::KXLabel138).ptr();
  scroll_.widget1 = w(C::KXWidget134).ptr();
  scroll_.widget2 = w(C::KXWidget137).ptr();
  scroll_.roll1 = w(C::KXScrollView133).ptr();
  scroll_.roll2 = w(C::KXScrollView136).ptr();
  // The first holder's height is the distance for both pairs, so the two holders are expected to
  // match in the layout.
  scroll_.height = scroll_.widget1->getContentSize().height;
  scroll_.gugebtn = holder.ptr();
  fillAnimationName(client(), scroll_, client().host().game().getGameHero().chName(), name,
                    whileOpen(&CreateGuildPopup::rolled));
}

void CreateGuildPopup::rolled() {
  if (scroll_.guge) {
    auto& skeletons = client().host().skeletonPlayer();
    // Sets the skeleton to its full length, so it rests on its end pose.
    skeletons.setTime(*scroll_.guge, skeletons.getDuration(*scroll_.guge), 1);
  }
  // The client pointer is taken before `close()`, since the popup's own members should not be used
  // after it. View 2 then asks for the new guild.
  Client* c = &client();
  close();
  faction(*c).Faction_main_Open(2);
}

void CreateGuildPopup::onClose(host::WidgetEvent) { close(); }

// The name field's return key does nothing.
void CreateGuildPopup::onReturn(host::WidgetEvent) {}

}  // namespace pilgrim::guild
