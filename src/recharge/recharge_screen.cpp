/*
 * Draws the recharge window, whose frame holds up to three pages (product list, VIP levels, VIP
 * shop), and the ranking screen. A page is first shown by a static method that sends a request and
 * builds the page in its completion, opening the frame then if no window was given. Later switches
 * only hide and show the pages already made, without a new request. The current page index drives
 * the look of the frame's buttons, so it is set before they are redrawn. The header with the VIP
 * progress is shared by the pages and remembers whose progress it shows. A tap on a product pays
 * through the host and closes the window.
 */
#include "recharge/recharge_screen.h"

#include <string>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "recharge/recharge_handle.h"
#include "recharge/decorations_screen.h"
#include "recharge/vip_page.h"
#include "recharge/vip_shop_page.h"
#include "kit/hero.h"
#include "kit/openers.h"

namespace pilgrim::recharge {

namespace {

using W = layouts::cz_01;
using P = layouts::cz_03;
using R = layouts::cz_02;
using K = layouts::czb_01;
using KR = layouts::czb_02;

constexpr int kTapSound = 3;
constexpr int kStandAction = 1;
constexpr int kMarkerInset = 9;
constexpr const char* kSheet = "chongzhi";
constexpr const char* kButtonSkeleton = "anniu";
// Pictures of the sheet above for the frame's title, one for each page and one more for another
// player's list.
constexpr int kTitleList = 19, kTitleForOther = 85, kTitleShop = 54, kTitleVip = 71;
constexpr int kShopSound = 22;
// The toggle shows where it leads, not where the window is: the first pair is used on the list
// page, the second on the other two.
constexpr int kToggleToVip = 35, kToggleToVipPressed = 36;
constexpr int kToggleToList = 17, kToggleToListPressed = 18;

RechargeHandle& handle(Client& c) { return c.get<RechargeHandle>(); }

// Packs the colour as 0xRRGGBB for showText: {255, 128, 0} gives 0xFF8000.
int colourOf(const host::Color3& c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

// ---------------------------------------------------------------- the list page

void ListPage::bind(Binder<ListPage, Layout>& b) {
  // The list reports the chosen index here and the row's button reports only a tap, so onRow
  // depends on the index stored by onSelected.
  b.listIndex(P::ListScroll55, "Recharge_Selected", &ListPage::onSelected);
}

void ListPage::bindRow(Binder<ListPage, Row>& b) {
  b.touch(R::KXWidget98, TouchEvent::DownUpNoDrag, "Recharge_What", &ListPage::onRow);
}

// Kept apart from fill because the animation has to start once the page is visible; the builder
// calls it last.
void ListPage::rowsAppear() {
  auto rows = w(P::ListScroll55);
  client().get<Effects>().ListStepwiseAppear2(rows.ptr());
  lists::ListSlideControl(*rows);
}

void ListPage::fill() {
  Client& c = client();
  const auto& rec = handle(c).CZ_RechargeData();
  // With no record, as after a push that ended early, the list is refilled with no rows and the
  // row callback has nothing to read.
  const int count = rec ? static_cast<int>(rec->products.size()) : 0;
  auto list = w(P::ListScroll55);
  lists::refillRows<Row>(
      c, *list, count, [&](const FormOf<Row>& row) { bindTo(row, &ListPage::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const Product& p = rec->products[static_cast<std::size_t>(i)];
        row.w(R::KXLabel121)->setString(p.name);
        row.w(R::KXLabel144)->setString(p.daysText());
        lists::showPicture(*row.w(R::KXWidget123), kSheet, static_cast<int>(p.picture));
        row.w(R::KXLabel169)->setString(p.gold);
        // The label and its companion widget are set on each fill rather than only hidden, so they
        // come out right whatever state the row was in.
        row.w(R::KXLabel169)->setVisible(!p.gold.empty());
        row.w(R::KXWidget170)->setVisible(!p.gold.empty());
        row.w(R::KXBMPLabel174)->setString(p.priceText());
        row.w(R::KXWidget35)->setVisible(p._status != 0);
        lists::setBtnBackground(row.w(R::KXWidget98).ptr().get(), p.buttonNormal(), p.buttonPressed(),
                                kSheet);
      });
  list->RefreshLayout();
}

void ListPage::onSelected(host::WidgetEvent ev) { reindex_ = ev.index; }

void ListPage::onRow(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kTapSound);
  RechargeScreen& window = owner();
  // One payment a window: a second tap, also while the window goes, pays nothing.
  if (window.hasPaid()) return;
  const auto& rec = handle(c).CZ_RechargeData();
  // The index may be unset or come from a longer list than the one now held, so it is checked
  // against the current record before use.
  if (!rec || reindex_ < 0 || reindex_ >= static_cast<int>(rec->products.size())) return;
  const Product& p = rec->products[static_cast<std::size_t>(reindex_)];
  if (p.buyMark == 1) {
    // A month card gets its own text, that it can be renewed only with 3 days left; other products
    // are just said to be unavailable.
    c.get<RollMessages>().msgBoxRoll_main(p.monthCard() ? "月卡剩余3天才能续费" : "当前不能购买", 0);
    return;
  }
  if (p.money <= 0) {
    c.log().line("recharge: product " + std::to_string(p.id) + " has the price " +
                 std::to_string(p.money) + "; nothing is paid");
    return;
  }
  // Marked before the payment goes out, so a tap arriving during the call already meets the check
  // at the top. The refusals above return before this and leave the window able to pay.
  window.paid();
  // The price is held in yuan and handed over in hundredths: 30 becomes 3000.
  c.host().extension().pay(rec->appId, p.otherStr, p.id, p.name, p.goodIcon, p.desc, p.money * 100);
  window.close();
}

// ---------------------------------------------------------------- the window

void RechargeScreen::bind(Binder<RechargeScreen, Layout>& b) {
  b.touch(W::KXWidget365, TouchEvent::UpInside, "To_RechargeNow", &RechargeScreen::onToggle);
  b.touch(W::KXWidget353, TouchEvent::UpInside, "Recharge_ToVipShop", &RechargeScreen::onToVipShop);
  b.touch(W::KXWidget84, TouchEvent::UpInside, "To_Decorate", &RechargeScreen::onDecorate);
  b.touch(W::KXWidget269, TouchEvent::UpInside, "Recharge_close", &RechargeScreen::onClose);
}

std::shared_ptr<RechargeScreen> RechargeScreen::Recharge_OpenFrame(Client& client,
                                                                   std::optional<int> sound) {
  Screens::OpenOptions options;
  options.soundId = sound.value_or(kDefaultSound);
  return openWith(client, std::move(options));
}

void RechargeScreen::onOpen() {
  Client& c = client();
  Init_Recharge_GoldAndMoney();
  auto toggle = w(W::KXWidget365);
  // Without the skeleton the toggle stays a plain button and still works.
  if (auto anim = c.host().skeletonPlayer().createInUI(kButtonSkeleton, "chongzhi", 85, 20, true)) {
    toggle->addChild(anim, 0);
  }
  // The frame's background pieces and its buttons, each set in one batch behind the rest.
  auto& batches = c.get<BatchTools>();
  auto background = w(W::KXWidget2).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {W::KXWidget3.desc(), W::KXWidget4.desc(), W::KXWidget270.desc()},
                         background);
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {W::KXWidget84.desc(), W::KXWidget365.desc(), W::KXWidget353.desc(),
                          W::KXWidget269.desc()},
                         background);
}

// The figures are copied into the labels as they are at the call, so a later change of gold or
// copper needs another call to show.
void RechargeScreen::Init_Recharge_GoldAndMoney() {
  w(W::KXLabel141)->setString(
      formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(client()).gold())));
  w(W::KXLabel139)->setString(
      formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(client()).copper())));
}

void RechargeScreen::Recharge_ShowListPage(Client& client, std::shared_ptr<RechargeScreen> window,
                                           std::int64_t player) {
  Client* c = &client;
  std::weak_ptr<RechargeScreen> weak = window;
  // Kept separately because a weak pointer that locks to null cannot tell "no window was given"
  // from "the window has gone". The first opens a new frame, the second must do nothing.
  const bool given = window != nullptr;
  handle(client).askList(player, [c, weak, given, player] {
    auto screen = weak.lock();
    if (given && (!screen || !screen->isOpen())) return;  // the window went meanwhile
    if (!screen) screen = Recharge_OpenFrame(*c);
    if (screen) screen->buildListPage(player);
  });
}

void RechargeScreen::buildListPage(std::int64_t player) {
  Client& c = client();
  // Over an open window (another player's list, say) the page made before is filled again.
  if (!list_) list_ = addPage<ListPage>(w(W::KXWidget67));
  if (!list_) return;
  Recharge_LockButton(*w(W::KXWidget365));
  Recharge_LockButton(*w(W::KXWidget353));
  list_->fill();
  pageindex_ = 0;
  // Has to come before the header: it shows KXWidget353, which the header hides again when it is
  // drawn for another player.
  Recharge_SetTabLook();
  // Sets headerForOther_, which the choice of title below reads.
  Recharge_ShowVipProgress(player);
  // Another player's list keeps his title, also when his header was filled by a list before.
  lists::showPicture(*w(W::KXWidget270), kSheet, headerForOther_ ? kTitleForOther : kTitleList);
  hidePagesBut(list_.get());
  list_->form->setVisible(true);
  auto& effects = c.get<Effects>();
  effects.fadeInorOut(*list_->form, {0.f, 1.f}, kFadeSeconds);
  list_->rowsAppear();
}

void RechargeScreen::Recharge_ShowVipProgress(std::optional<std::int64_t> listFor) {
  // The level shown stays as the window first showed it; only the products of another player
  // bring his progress with them.
  if (headerFor_ && (!listFor || *listFor == *headerFor_)) return;
  const auto& my = handle(client()).CZ_MyData();
  // With nothing to show yet, the header is filled by the first build that brings the progress.
  if (!my) return;
  // A page built without a player credits the progress to the player kept by the handle, so that
  // this player's list does not redraw the header later.
  headerFor_ = listFor.value_or(handle(client()).keptPlayer());
  w(W::KXLabel373)->setString("VIP" + std::to_string(my->vip));
  std::string text;
  auto figures = w(W::KXLabel397);
  auto marker = w(W::KXWidget379);
  if (my->flag == 1) {
    text = "恭喜您，您的VIP等级已达最高级";
    figures->setVisible(false);
    marker->setVisible(false);
    // At the top level there is no next target, so the bar is full and the figures and the marker
    // are hidden.
    w(W::KXScrollBar398)->setPercentage(100);
  } else {
    text = "再充值" + std::to_string(my->remine) + "元宝即可成为VIP" + std::to_string(my->vip + 1);
    // Nothing needed gives an empty bar rather than a division by nothing.
    const double ratio = my->need > 0 ? static_cast<double>(my->recharge) / static_cast<double>(my->need) : 0.0;
    // With 300 of 1000 recharged the ratio is 0.3 and the bar stands at 30 percent.
    w(W::KXScrollBar398)->setPercentage(static_cast<float>(ratio * 100));
    figures->setVisible(true);
    figures->setString(std::to_string(my->recharge) + "/" + std::to_string(my->need));
    const float track = w(W::KXWidget378)->getContentSize().width;
    // The marker would hang over the edge at either end of the bar, so it is hidden when the ratio
    // is exactly 0 or 1.
    marker->setVisible(ratio != 0.0 && ratio != 1.0);
    // Moves along the track only and keeps its height: at a ratio of 0.3 on a track 400 wide, x is
    // 120 - 9 = 111.
    marker->setPosition({static_cast<float>(track * ratio) - kMarkerInset, marker->getPosition().y});
  }
  const bool other = my->ForOther == 1;
  headerForOther_ = other;
  if (other) text = my->name + ":" + text;
  w(W::KXLabel375)->setString(text);
  // Another player's list shows his progress and the products only: no page changes.
  for (const auto& name : {W::KXWidget365, W::KXWidget353, W::KXWidget84, W::KXWidget85, W::KXWidget86,
                           W::KXWidget138, W::KXWidget140, W::KXWidget142, W::KXWidget143}) {
    w(name)->setVisible(!other);
  }
  // The loop has just shown all the buttons, including the shop button, which must stay hidden
  // while the shop page is up.
  if (!other) Recharge_SetTabLook();
}

void RechargeScreen::Recharge_SetTabLook() {
  // No page has been built yet, so there is nothing to draw the buttons for; the builder calls
  // this again once it has set the index.
  if (!pageindex_) return;
  auto toggle = w(W::KXWidget365);
  if (*pageindex_ == 0) {
    lists::setBtnBackground(toggle.ptr().get(), kToggleToVip, kToggleToVipPressed, kSheet);
  } else {
    lists::setBtnBackground(toggle.ptr().get(), kToggleToList, kToggleToListPressed, kSheet);
  }
  // The shop button is hidden on the shop page itself, which is page 2.
  w(W::KXWidget353)->setVisible(*pageindex_ != 2);
}

// Takes touches away for kLockSeconds, so that a quick second tap cannot switch pages during the
// fade. The callback holds the button weakly because it may be gone by then. It turns touch on
// without asking why it was off, so a button disabled for another reason would come back to life.
void RechargeScreen::Recharge_LockButton(host::Widget& button) {
  button.setTouchEnabled(false);
  std::weak_ptr<host::Widget> weak = button.shared_from_this();
  button.runAction(actions::sequence(
      {actions::delay(kLockSeconds), actions::call(client().guard(), [weak] {
         if (auto b = weak.lock()) b->setTouchEnabled(true);
       })}));
}

void RechargeScreen::lockPageButtons() {
  Recharge_LockButton(*w(W::KXWidget365));
  // Visibility is taken as it is at the call. Coming back from the shop page, toRechargeList has
  // already shown this button again through Recharge_SetTabLook, so it is locked too.
  if (w(W::KXWidget353)->isVisible()) Recharge_LockButton(*w(W::KXWidget353));
}

void RechargeScreen::onToggle(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kTapSound);
  // Only the list page leads to the VIP page; the VIP page, the shop and a window with no page yet
  // all lead to the list.
  if (pageindex_ && *pageindex_ == 0) {
    ViewSpecial();
    return;
  }
  toRechargeList();
}

// A list made before is shown as it was, neither asked for nor filled again. Without one, as in a
// window opened on the shop, the kept player's list is requested and buildListPage does the rest.
void RechargeScreen::toRechargeList() {
  if (!list_) {
    Recharge_ShowListPage(client(), self(), handle(client()).keptPlayer());
    return;
  }
  hidePagesBut(list_.get());
  list_->form->setVisible(true);
  client().get<Effects>().fadeInorOut(*list_->form, {0.f, 1.f}, kFadeSeconds);
  pageindex_ = 0;
  Recharge_SetTabLook();
  lockPageButtons();
  lists::showPicture(*w(W::KXWidget270), kSheet, kTitleList);
}

void RechargeScreen::onClose(host::WidgetEvent) { close(); }

// Only hides: the caller makes its own page visible. Pages not made yet are skipped, and null
// would hide all three.
void RechargeScreen::hidePagesBut(const Proxy* shown) {
  if (list_ && list_.get() != shown) list_->form->setVisible(false);
  if (shop_ && shop_.get() != shown) shop_->form->setVisible(false);
  if (vip_ && vip_.get() != shown) vip_->form->setVisible(false);
}

void RechargeScreen::onDecorate(host::WidgetEvent) { DecorationsScreen::To_Decorate(client()); }

// ---------------------------------------------------------------- the VIP page

void RechargeScreen::Recharge_ShowVipPage(Client& client, std::shared_ptr<RechargeScreen> window) {
  Client* c = &client;
  std::weak_ptr<RechargeScreen> weak = window;
  const bool given = window != nullptr;
  handle(client).askVipLevels([c, weak, given] {
    auto screen = weak.lock();
    if (given && (!screen || !screen->isOpen())) return;  // the window went meanwhile
    if (!screen) screen = Recharge_OpenFrame(*c);
    if (screen) screen->buildVipPage();
  });
}

// Like the other builders, it fills its page before showing it, so the fade never starts on old
// contents. The header call passes no player and so fills the header only if nothing is there yet.
void RechargeScreen::buildVipPage() {
  Client& c = client();
  if (!vip_) vip_ = addPage<VipPage>(w(W::KXWidget67));
  if (!vip_) return;
  Recharge_LockButton(*w(W::KXWidget365));
  Recharge_LockButton(*w(W::KXWidget353));
  vip_->build();
  Recharge_ShowVipProgress();
  hidePagesBut(vip_.get());
  vip_->form->setVisible(true);
  c.get<Effects>().fadeInorOut(*vip_->form, {0.f, 1.f}, kFadeSeconds);
  // Set before Recharge_SetTabLook, which would otherwise draw the buttons for the page just left.
  pageindex_ = 1;
  lists::showPicture(*w(W::KXWidget270), kSheet, kTitleVip);
  Recharge_SetTabLook();
}

// Shows the VIP page again from what it held, or requests it when this window has not made it yet.
void RechargeScreen::ViewSpecial() {
  client().get<AudioPlayer>().playId(kTapSound);
  if (!vip_) {
    Recharge_ShowVipPage(client(), self());
    return;
  }
  hidePagesBut(vip_.get());
  vip_->form->setVisible(true);
  client().get<Effects>().fadeInorOut(*vip_->form, {0.f, 1.f}, kFadeSeconds);
  pageindex_ = 1;
  lockPageButtons();
  lists::showPicture(*w(W::KXWidget270), kSheet, kTitleVip);
  Recharge_SetTabLook();
}

// ---------------------------------------------------------------- the VIP shop page

void RechargeScreen::Recharge_ShowShopPage(Client& client, std::shared_ptr<RechargeScreen> window) {
  Client* c = &client;
  std::weak_ptr<RechargeScreen> weak = window;
  const bool given = window != nullptr;
  handle(client).askVipShop([c, weak, given] {
    auto screen = weak.lock();
    if (given && (!screen || !screen->isOpen())) return;  // the window went meanwhile
    // An open window needs the shop sound played here, while a new frame gets it as its opening
    // sound in place of the default. Either way it is heard once.
    if (screen) {
      c->get<AudioPlayer>().playId(kShopSound);
    } else {
      screen = Recharge_OpenFrame(*c, kShopSound);
    }
    if (screen) screen->buildShopPage();
  });
}

void RechargeScreen::buildShopPage() {
  Client& c = client();
  if (!shop_) shop_ = addPage<VipShopPage>(w(W::KXWidget67));
  if (!shop_) return;
  // Only the toggle is locked: the shop button is about to be hidden with page 2, so it can take
  // no second tap.
  Recharge_LockButton(*w(W::KXWidget365));
  shop_->fill();
  Recharge_ShowVipProgress();
  hidePagesBut(shop_.get());
  shop_->form->setVisible(true);
  auto& effects = c.get<Effects>();
  effects.fadeInorOut(*shop_->form, {0.f, 1.f}, kFadeSeconds);
  // Runs after the page is filled and shown, so that the entrance plays on the new rows.
  shop_->rowsAppear();
  pageindex_ = 2;
  lists::showPicture(*w(W::KXWidget270), kSheet, kTitleShop);
  Recharge_SetTabLook();
}

void RechargeScreen::onToVipShop(host::WidgetEvent) {
  // On this path the completion plays the shop sound, so it is played below only when the page
  // already exists.
  if (!shop_) {
    Recharge_ShowShopPage(client(), self());
    return;
  }
  hidePagesBut(shop_.get());
  shop_->form->setVisible(true);
  client().get<AudioPlayer>().playId(kShopSound);
  client().get<Effects>().fadeInorOut(*shop_->form, {0.f, 1.f}, kFadeSeconds);
  pageindex_ = 2;
  lists::showPicture(*w(W::KXWidget270), kSheet, kTitleShop);
  Recharge_LockButton(*w(W::KXWidget365));
  Recharge_SetTabLook();
}

// ---------------------------------------------------------------- the ranking

namespace {
// The widgets of one of the ranking's leading places: name label, title label and figure.
struct Place {
  WidgetName<K> name, title, figure;
};
// In the order of Top3, first place first. The same position reaches onFigure as its place
// argument, so reordering the rows would open the wrong player's details.
constexpr Place kPlaces[] = {{K::KXLabel273, K::KXLabel300, K::KXWidget266},
                             {K::KXLabel278, K::KXLabel301, K::KXWidget272},
                             {K::KXLabel277, K::KXLabel296, K::KXWidget271}};
}  // namespace

void RankScreen::bind(Binder<RankScreen, Layout>& b) {
  b.touchEach(kPlaces, &Place::figure, TouchEvent::UpInside, "RechargeRank_ViewDetail",
              &RankScreen::onFigure);
  b.listIndex(K::ListScroll356, "Recharge_TodayList_Selected", &RankScreen::onSelected);
  b.touch(K::KXWidget86, TouchEvent::UpInside, "Recharge_Now", &RankScreen::onRechargeNow);
  b.touch(K::KXWidget193, TouchEvent::UpInside, "Recharge_List_close", &RankScreen::onClose);
}

void RankScreen::bindRow(Binder<RankScreen, Row>& b) {
  b.touch(KR::KXWidget362, TouchEvent::DownUpNoDrag, "Recharge_List_view", &RankScreen::onRow);
}

void RankScreen::Recharge_TodayList_Main(Client& client) { open(client); }

void RankScreen::draw() {
  Client& c = client();
  const auto& rec = handle(c).CZ_RankData();
  if (!rec) return;
  auto& effects = c.get<Effects>();
  // Bounded by both the record and the widgets: with two entries the third place keeps what the
  // layout gives it.
  for (std::size_t k = 0; k < rec->Top3.size() && k < std::size(kPlaces); ++k) {
    const RankEntry& e = rec->Top3[k];
    const Place& p = kPlaces[k];
    lists::showText(*w(p.name), e.name, colourOf(e.namecolor));
    w(p.title)->setString("头衔:" + e.title);
    auto figure = w(p.figure);
    effects.changeEquip_effect(figure.ptr(), e.actor, kStandAction, e.faction, e.wapen, e.wing);
    figure->setAnchorPoint({0, 0.5f});
  }
  w(K::KXLabel220)->setString(rec->_Time);
  w(K::KXLabel115)->setString(std::to_string(rec->_TodayCZ));
  // With no rows the list is left as the layout has it, without refilling or slide control.
  if (!rec->ListData.empty()) {
    auto list = w(K::ListScroll356);
    auto me = self();
    lists::refillRows<Row>(
        c, *list, static_cast<int>(rec->ListData.size()),
        [&](const FormOf<Row>& row) { bindForm(c, row, me, &RankScreen::bindRow); },
        [&](const FormOf<Row>& row, int i) {
          const RankRow& r = rec->ListData[static_cast<std::size_t>(i)];
          // Rows are numbered from 1 within this list, apart from the three places above.
          row.w(KR::KXLabel367)->setString(std::to_string(i + 1));
          row.w(KR::KXLabel372)->setString(r.name);
          row.w(KR::KXLabel375)->setString(std::to_string(r.num) + "元宝");
        });
    list->RefreshLayout();
    lists::ListSlideControl(*list);
  }
}

void RankScreen::onFigure(int place, host::WidgetEvent) {
  const auto& rec = handle(client()).CZ_RankData();
  const auto k = static_cast<std::size_t>(place);
  // The size is checked before the entry is read. An id of 0 names no player, so a tap on such a
  // place opens nothing; a negative place becomes a huge index and is turned away as well.
  if (!rec || k >= rec->Top3.size() || rec->Top3[k].id == 0) return;
  client().get<Openers>().open(openers::ziliao_Open, rec->Top3[k].id, std::optional<ProxyPtr>(),
                               std::optional<std::int64_t>());
}

void RankScreen::onRechargeNow(host::WidgetEvent) {
  // The ranking hands itself over as the caller to be closed on the jump, so it makes no close
  // call of its own.
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void RankScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::recharge
