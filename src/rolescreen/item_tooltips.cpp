/*
 * Shows item details in goods, equipment and wing tooltips and carries out what their buttons ask
 * for: selling, using, putting on, taking off or going to the forge. Each tooltip paints itself
 * from a shared record when it opens and keeps that record for its button handlers. For a stack of
 * goods the handler is a coroutine that waits on a count dialog and resumes with a number or with
 * nothing. Completed requests reach other screens through change notices, not by drawing on them.
 * A tooltip may be gone before an answer comes, so callbacks hold the client, weak record pointers
 * and guarded calls.
 */
#include "rolescreen/item_tooltips.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/system.h"
#include "framework/formats.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::rolescreen {

namespace {

using G = layouts::wupinchakan;
using E = layouts::zhuangbeichakan;
using W = layouts::zhuangbeichakan2;
using S = layouts::chushou;
using U = layouts::shiyong;

constexpr int kForgeIcon = 33;
constexpr const char* kSellQuestion = "<S s='25' t='是否确认出售该物品？'/>";


// Without a picture the widget keeps both its present picture and its scale.
void showPicture(const host::WidgetPtr& w, const std::optional<role::Picture>& p,
                 std::optional<float> scale = std::nullopt) {
  if (!p) return;
  lists::setPicture(w.get(), std::string(p->actorname), p->actionId);
  if (scale) w->setScale(*scale);
}
std::string plus(std::int64_t v) {
  std::string out = "+";
  out += std::to_string(v);
  return out;
}

void particleOn(Client& c, const host::WidgetPtr& icon, std::optional<int> particle) {
  if (icon && particle) c.get<Effects>().Particle_effect(*particle, icon);
}

// The record's picture: its stored actor, else its icon.
std::optional<role::Picture> pictureOf(const role::EquipRecord& r) { return r.actor ? r.actor : r.icon; }

// The record's bag cell changed: the screens that show it redraw it.
void redrawCell(Client& c, const role::EquipRecord& r) {
  c.get<role::RolePackHandle>().changes.notify(role::BagChange{r.uid});
}

void notify(Client& c, role::RoleChange::Kind kind) {
  c.get<role::RoleHandle>().changes.notify(role::RoleChange{kind});
}

// The sell confirmation and request for `count` of the record at its own position.
void confirmSell(Client& c, const role::EquipPtr& record, std::int64_t count) {
  // The position and a weak pointer are captured instead of the screen, because both callers close
  // their tooltip before the question appears.
  const std::int64_t position = record->uid;
  std::weak_ptr<role::EquipRecord> weak = record;
  Client* cp = &c;
  auto onOk = [cp, weak, position, count] {
    cp->get<role::RolePackHandle>().sellStore(position, count, [cp, weak] {
      // The record may have been dropped while the question or the request was pending; then there
      // is no cell to redraw.
      auto r = weak.lock();
      if (!r) return;
      r->ifNEW = false;
      redrawCell(*cp, *r);
    });
  };
  c.get<Dialogs>().popMakeSureForm(kSellQuestion, onOk, 0);
}

}  // namespace

// A record's own look wins as a whole: the quality table is not asked for a frame or particle that
// the look lacks. Negative ids mean none and leave the field empty.
RecordLook lookOf(const role::EquipRecord& r) {
  RecordLook out;
  if (r.look) {
    out.name = formats::ConvertRGB(r.look->namecolor);
    if (r.look->frame >= 0) out.frame = r.look->frame;
    if (r.look->particle >= 0) out.particle = r.look->particle;
    out.levelquality = std::string(r.look->levelquality);
    return out;
  }
  // A grade of 0 or one past the table leaves the result at its defaults, so callers test frame
  // and particle before using them.
  if (r.equipgrade >= 1 && r.equipgrade < static_cast<std::int64_t>(EQUIP_QUALITY.size())) {
    const auto& q = EQUIP_QUALITY[static_cast<std::size_t>(r.equipgrade)];
    out.name = formats::ConvertRGB(q.nameColor);
    out.frame = q.frame;
    if (q.particle >= 0) out.particle = q.particle;
    out.levelquality = std::string(q.label);
  }
  return out;
}

// ---------------------------------------------------------------- goods tooltip

void GoodsTooltipScreen::bind(Binder<GoodsTooltipScreen, Layout>& b) {
  b.touchOp(std::string_view(Layout::name), TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(G::KXWidget99, TouchEvent::UpInside, "Wpck_KXWidget99_Widget_Event_TouchUpInside",
          &GoodsTooltipScreen::onSell);
  b.touch(G::KXWidget100, TouchEvent::UpInside, "Wpck_KXWidget100_Widget_Event_TouchUpInside",
          &GoodsTooltipScreen::onUse);
}

void ItemTooltips::ViewGoodDetails(const role::EquipPtr& record) {
  // A type above 0 is goods. Type 0 covers equipment and wings, which have their own tooltips
  // below.
  if (!record || record->types <= 0) return;
  GoodsTooltipScreen::open(client_, record);
}

void GoodsTooltipScreen::onOpen(role::EquipPtr record) {
  auto& c = client();
  const auto& r = *record;
  const RecordLook look = lookOf(r);
  widget = w(G::KXWidget75);
  auto name = w(G::KXLabel167);
  name->setString(r.name);
  name->setColor(look.name);
  w(G::KXLabel168)->setString("");
  auto icon = w(G::KXWidget166);
  showPicture(icon, pictureOf(r));
  particleOn(c, icon, look.particle);
  w(G::KXLabel153)->setString(r.desc);
  w(G::KXLabel11)->setString(std::to_string(r.price));
  if (look.frame) lists::setPicture(w(G::KXWidget288).get(), "ui", *look.frame);
  // Any nonzero value counts as sellable. The widget and the label exclude each other: one shows
  // for goods that can be sold, the other for goods that cannot.
  const bool sellable = r.sell != 0;
  w(G::KXWidget61)->setVisible(sellable);
  w(G::KXLabel287)->setVisible(!sellable);
  w(G::KXWidget100)->setVisible(r.use != 0);
  data_ = std::move(record);
}

// The tooltip can be closed while the coroutine waits for a count, so everything needed afterwards
// is copied into locals first: the client, the screen's proxy and the record.
Task GoodsTooltipScreen::onSell(host::WidgetEvent) {
  Client* c = &client();
  auto self = this->self();
  role::EquipPtr record = data_;
  if (!record) co_return;
  if (record->sell == 0) {
    c->get<FeatureHooks>().showFloat("该物品不可出售");
    co_return;
  }
  // A single item needs no dialog and goes on with 1. After the dialog an empty answer means that
  // no count was given.
  ModalAnswer count = 1;
  if (record->num > 1) count = co_await c->get<ItemTooltips>().Sell_goods(self, record, 0);
  // The tooltip goes first, also when the count was not given.
  if (self->isOpen()) {
    if (self->form) self->form->setVisible(false);
    self->close();
  }
  if (!count) co_return;
  confirmSell(*c, record, *count);
}

// Uses the item, asking for a count if there are several. Unlike a sale, a dialog closed without a
// count leaves the tooltip open; otherwise it closes when the request has completed.
Task GoodsTooltipScreen::onUse(host::WidgetEvent) {
  Client* c = &client();
  auto self = this->self();
  role::EquipPtr record = data_;
  if (!record) co_return;
  if (record->use == 0) {
    c->get<FeatureHooks>().showFloat("该物品不可使用");
    co_return;
  }
  ModalAnswer count = 1;
  if (record->num > 1) {
    count = co_await c->get<ItemTooltips>().Sell_goods(self, record, 1);
    if (!count) co_return;
  }
  // What every cell holds now, to redraw afterwards only the cells the use changed.
  struct Snapshot {
    std::int64_t types, num, equipgrade;
    std::string name;
  };
  const auto& cells = c->get<role::RolePackHandle>().backpack_data();
  // Values are copied, not pointers, because the bag's records may be changed in place by the time
  // of comparison. The vector is shared so that it outlives the coroutine, and a position without
  // a record stays empty in it.
  auto before = std::make_shared<std::vector<std::optional<Snapshot>>>(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i]) (*before)[i] = Snapshot{cells[i]->types, cells[i]->num, cells[i]->equipgrade, cells[i]->name};
  }
  c->get<role::RolePackHandle>().useProp(record->uid, *count,
                                         [c, before, closed = self->whileOpen(&GoodsTooltipScreen::used)] {
    // Closes the tooltip if it is still open; the comparison below runs either way.
    closed();
    const auto& now = c->get<role::RolePackHandle>().backpack_data();
    // The bag may have another size by now, so only positions present in both lists are compared.
    for (std::size_t i = 0; i < now.size() && i < before->size(); ++i) {
      const auto& r = now[i];
      const auto& was = (*before)[i];
      // A cell going from 5 items to 3 is redrawn and an untouched one is not. A record where
      // there was none before counts as changed too. A position that holds no record now is passed
      // over, since redrawing needs the record's uid.
      const bool same = r && was && r->types == was->types && r->num == was->num &&
                        r->name == was->name && r->equipgrade == was->equipgrade;
      if (!same && r) redrawCell(*c, *r);
    }
  });
}

void GoodsTooltipScreen::used() { close(); }

// ---------------------------------------------------------------- equipment tooltip

void EquipTooltipScreen::bind(Binder<EquipTooltipScreen, Layout>& b) {
  b.touchOp(std::string_view(Layout::name), TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(E::KXWidget34, TouchEvent::UpInside, "EquipDetails_Strengthen",
          &EquipTooltipScreen::onStrengthen);
}

void ItemTooltips::ViewEquipDetails(const role::EquipPtr& record, std::optional<ForgeJump> jump) {
  // Type 0 is required here, the opposite of the goods tooltip.
  if (!record || record->types != 0) return;
  EquipTooltipScreen::open(client_, record, std::move(jump));
}

void EquipTooltipScreen::onOpen(role::EquipPtr record, std::optional<ForgeJump> jump) {
  auto& c = client();
  const auto& r = *record;
  const RecordLook look = lookOf(r);
  widget = w(E::KXWidget1);
  // The forge button appears only when the opener said where it leads; onStrengthen checks for
  // that again.
  w(E::KXWidget34)->setVisible(jump.has_value());
  jump_ = std::move(jump);
  // A record without a body is drawn from default values, so the code below needs no test for it.
  const role::EquipBody body = r.body.value_or(role::EquipBody{});
  const WidgetName<E>* lit[10] = {&E::KXWidget228, &E::KXWidget230, &E::KXWidget231,
                                  &E::KXWidget232, &E::KXWidget233, &E::KXWidget234,
                                  &E::KXWidget235, &E::KXWidget236, &E::KXWidget237,
                                  &E::KXWidget238};
  for (int i = 0; i < 10; ++i) {
    // Star i is lit when the level is above i: level 3 lights the first three, and anything from
    // 10 up lights all ten.
    w(*lit[i])->setVisible(body.starlevel > i);
  }
  auto name = w(E::KXLabel3);
  name->setString(r.name);
  name->setColor(look.name);
  if (look.frame) lists::setPicture(w(E::KXWidget2).get(), "ui", *look.frame);
  auto level = w(E::KXLabel211);
  level->setString(look.levelquality + "  " + std::to_string(body.enchantlvl) + "级");
  level->setColor(look.name);
  w(E::KXLabel33)->setString(std::to_string(body.fighting));
  auto icon = w(E::KXWidget58);
  showPicture(icon, pictureOf(r));
  particleOn(c, icon, look.particle);
  w(E::KXLabel18)->setString(r.desc);
  const std::array<std::array<const WidgetName<E>*, 3>, 3> lines{{
      {&E::KXLabel346, &E::KXLabel28, &E::KXLabel1072},
      {&E::KXLabel347, &E::KXLabel30, &E::KXLabel1074},
      {&E::KXLabel348, &E::KXLabel31, &E::KXLabel1075},
  }};
  // At most three stats are shown; further ones are ignored.
  for (std::size_t k = 0; k < 3; ++k) {
    const bool has = k < body.basestats.size();
    // Cleared for lines without a stat as well, so that a tooltip filled again shows nothing of
    // the previous piece.
    for (const auto* wn : lines[k]) w(*wn)->setString("");
    if (!has) continue;
    const auto& s = body.basestats[k];
    w(*lines[k][0])->setString(s.statsname.value_or(""));
    w(*lines[k][1])->setString(plus(s.statsvalue));
    // The third label is filled only for a positive bonus: 12 reads "(+12%)", while 0 leaves it
    // blank.
    if (s.startUp > 0) w(*lines[k][2])->setString("(+" + std::to_string(s.startUp) + "%)");
  }
  const std::array<std::array<const WidgetName<E>*, 3>, 3> gems{{
      {&E::KXWidget290, &E::KXLabel304, &E::KXLabel339},
      {&E::KXWidget296, &E::KXLabel305, &E::KXLabel341},
      {&E::KXWidget299, &E::KXLabel306, &E::KXLabel342},
  }};
  // The decoration under the gem panel as the layout places it: an open tooltip filled again
  // starts from there, so a piece outside position 0 moves it once and the next piece of
  // position 0 finds it back.
  auto decoration = w(E::KXWidget349);
  if (!decorationHome_) decorationHome_ = {decoration->getPosition(), decoration->getWidgetState(0)};
  // The gem slots show for the piece of position 0 only, as the server gives them.
  if (r.uid == 0) {
    decoration->setPosition(decorationHome_->first);
    if (decorationHome_->second) decoration->setWidgetState(0, *decorationHome_->second);
    w(E::KXWidget61)->setVisible(true);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& g = body.embedstones[k];
      // State -1 is a slot with a stone and -2 an open slot without one. Other states are closed
      // and show in red the level that opens them, so an openlevel of 40 reads "40级镶嵌" and a
      // missing one counts as 0.
      if (g.state == -1) {
        showPicture(w(*gems[k][0]), g.icon, 0.3f);
        w(*gems[k][1])->setString(g.statsname.value_or(""));
        w(*gems[k][2])->setString(plus(g.statsvalue) + "%");
      } else if (g.state == -2) {
        w(*gems[k][1])->setString("未镶嵌");
        w(*gems[k][2])->setString("");
      } else {
        auto label = w(*gems[k][1]);
        label->setString(std::to_string(g.openlevel.value_or(0)) + "级镶嵌");
        label->setColor({255, 0, 0});
        w(*gems[k][2])->setString("");
      }
    }
  } else {
    w(E::KXWidget61)->setVisible(false);
    // Without the gem panel the decoration takes its other picture, 97 points further right.
    lists::setPicture(decoration.get(), "ui", kDecorationWithoutGems);
    const host::Point home = decorationHome_->first;
    decoration->setPosition({home.x + kDecorationShift, home.y});
  }
  std::vector<host::WidgetPtr> pictures{w(E::KXWidget1), w(E::KXWidget2), w(E::KXWidget61),
                                        w(E::KXWidget349), w(E::KXWidget59)};
  auto& batches = c.get<BatchTools>();
  batches.addBatchByNodes(batches.obtainNewBatch(this), pictures, widget);
  data_ = std::move(record);
}

void EquipTooltipScreen::onStrengthen(host::WidgetEvent) {
  auto& c = client();
  // A missing state counts as not open, and the tooltip then stays as it is.
  if (!c.get<GlobleManager>().getCurState(kForgeIcon).enabled.value_or(false)) {
    c.get<FeatureHooks>().showFloat("跳转页面未开启");
    return;
  }
  if (!jump_) return;
  // A member of -1 stands for no partner and is passed on as an empty value.
  std::optional<std::int64_t> partner;
  if (jump_->member != -1) partner = jump_->member;
  // Nothing closes when the forge has no piece to open on.
  if (!c.get<strengthen::StrengthenHandle>().Strength_Open_By_Ids(0, partner, jump_->piece)) return;
  // Copied out first, so the call does not depend on jump_ once close has run. It comes last,
  // after the tooltip has gone.
  auto leave = jump_->leave;
  if (form) form->setVisible(false);
  close();
  if (leave) leave();
}

// ---------------------------------------------------------------- wing tooltip

void WingTooltipScreen::bind(Binder<WingTooltipScreen, Layout>& b) {
  b.touchOp(std::string_view(Layout::name), TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(W::KXWidget231, TouchEvent::UpInside, "Wing_PutOnOrOff", &WingTooltipScreen::onPutOnOrOff);
  b.touch(W::KXWidget319, TouchEvent::UpInside, "Wing_Selloff", &WingTooltipScreen::onSell);
}

// Mode 0 is the wing being worn, whose button takes it off; mode 1 is one from the bag, which can
// be put on or sold. viewOnly hides the buttons and the price in either mode.
void ItemTooltips::ViewWingDetails(const role::EquipPtr& record, int mode, bool viewOnly) {
  if (!record || record->types != 0) return;
  WingTooltipScreen::open(client_, record, mode, viewOnly);
}

void WingTooltipScreen::onOpen(role::EquipPtr record, int mode, bool viewOnly) {
  auto& c = client();
  const auto& r = *record;
  const RecordLook look = lookOf(r);
  const role::EquipBody body = r.body.value_or(role::EquipBody{});
  widget = w(W::KXWidget219);
  auto name = w(W::KXLabel225);
  name->setString(r.name);
  name->setColor(look.name);
  if (look.frame) lists::setPicture(w(W::KXWidget223).get(), "ui", *look.frame);
  auto icon = w(W::KXWidget224);
  showPicture(icon, pictureOf(r));
  particleOn(c, icon, look.particle);
  w(W::KXLabel79)->setString(std::to_string(body.fighting));
  const std::array<std::pair<const WidgetName<W>*, const WidgetName<W>*>, 3> lines{{
      {&W::KXLabel269, &W::KXLabel227}, {&W::KXLabel270, &W::KXLabel228}, {&W::KXLabel271, &W::KXLabel229}}};
  for (std::size_t k = 0; k < 3; ++k) {
    const bool has = k < body.basestats.size();
    w(*lines[k].first)->setString(has ? body.basestats[k].statsname.value_or("") : "");
    w(*lines[k].second)->setString(has ? plus(body.basestats[k].statsvalue) : "");
  }
  w(W::KXLabel226)->setString(r.desc);
  auto put = w(W::KXWidget231);
  auto sell = w(W::KXWidget319);
  auto priceRow = w(W::KXWidget337);
  // The common setting comes first, because mode 0 then hides the sell button and the price again:
  // a worn wing is not sold from here.
  for (const auto& b : {put, sell, priceRow}) b->setVisible(!viewOnly);
  if (!viewOnly) {
    if (mode == 0) {
      sell->setVisible(false);
      priceRow->setVisible(false);
      lists::setBtnBackground(put.get(), 329, 330, "buttontpz");
    } else {
      lists::setBtnBackground(put.get(), 327, 328, "buttontpz");
      w(W::KXLabel320)->setString(std::to_string(r.price));
    }
  }
  type_ = mode;
  data_ = std::move(record);
}

// Takes the worn wing off or puts the shown one on. Either way the work continues in a completion
// callback that updates the role's data and sends notices even when the tooltip is already closed.
void WingTooltipScreen::onPutOnOrOff(host::WidgetEvent) {
  auto& c = client();
  role::EquipPtr wing = data_;
  if (!wing) return;
  const auto& cells = c.get<role::RolePackHandle>().backpack_data();
  // The first empty cell, which the wing taken off (or the one put on) moves through. It is
  // drawn by its position from what it holds at the completion: the push before it may have put
  // a fresh record there, in place of the empty one found now.
  std::optional<std::size_t> empty;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    // An empty cell is a record that says so itself; a null entry is passed over and does not
    // count as a place.
    if (cells[k] && cells[k]->empty()) {
      empty = k;
      break;
    }
  }
  auto closed = whileOpen(&WingTooltipScreen::changed);
  Client* cp = &c;
  auto drawEmptyCell = [cp, empty] {
    // With a full bag no empty cell was found, so there is none to redraw.
    if (!empty) return;
    const auto& now = cp->get<role::RolePackHandle>().backpack_data()[*empty];
    if (!now) return;
    now->ifNEW = false;
    redrawCell(*cp, *now);
  };
  if (type_ == 0) {
    c.get<role::RolePackHandle>().putOffWing([cp, closed, drawEmptyCell] {
      // The role's data is brought up to date before the notices go out, because the screens that
      // receive them read it.
      cp->get<role::RoleHandle>().ChangeRoleData();
      drawEmptyCell();
      notify(*cp, role::RoleChange::Kind::WingTakenOff);
      notify(*cp, role::RoleChange::Kind::Attributes);
      closed();
    });
    return;
  }
  const std::int64_t position = wing->uid;
  // The wing's own cell is redrawn as the wing's; the empty cell only when it is another one.
  const bool otherCell = empty && static_cast<std::int64_t>(*empty) != position;
  // Held weakly, so the pending request does not keep the record alive by itself.
  std::weak_ptr<role::EquipRecord> worn = wing;
  c.get<role::RolePackHandle>().putOnWing(
      position, [cp, closed, worn, drawEmptyCell, empty = otherCell] {
        cp->get<role::RoleHandle>().ChangeRoleData();
        notify(*cp, role::RoleChange::Kind::WingPutOn);
        // Both cell redraws depend on the wing's record still existing; the notices about the role
        // are sent in either case.
        if (auto w = worn.lock()) {
          // A wing that has been put on no longer counts as new, so the mark goes before its cell
          // is redrawn.
          w->ifNEW = false;
          if (empty) drawEmptyCell();
          redrawCell(*cp, *w);
        }
        notify(*cp, role::RoleChange::Kind::Attributes);
        closed();
      });
}

void WingTooltipScreen::changed() { close(); }

Task WingTooltipScreen::onSell(host::WidgetEvent) {
  Client* c = &client();
  // This local pointer keeps the record available for confirmSell after the tooltip has closed.
  role::EquipPtr wing = data_;
  // Only a wing from the bag may be sold, so the mode is checked here too and not left to the
  // hidden button.
  if (!wing || type_ != 1) co_return;
  if (form) form->setVisible(false);
  close();
  // A wing is sold singly, so no count dialog comes before the confirmation.
  confirmSell(*c, wing, 1);
}

// ---------------------------------------------------------------- the sell dialog

void SellCountScreen::bind(Binder<SellCountScreen, Layout>& b) {
  // The event names of KXWidget20 say Plus, yet its handlers lower the count. Each of the two step
  // buttons has three events: a release inside ends a repeat and makes one step, a release outside
  // just ends the repeat, and a long touch starts it.
  b.touch(S::KXWidget20, TouchEvent::UpInside, "Sell_PlusInsideUp", &SellCountScreen::onLess);
  b.touch(S::KXWidget20, TouchEvent::UpOutside, "Sell_PlusOutsideUp", &SellCountScreen::onReleasedOutside);
  b.touch(S::KXWidget20, TouchEvent::LongTime, "Sell_PlusLongTouch", &SellCountScreen::onLessHeld);
  b.touch(S::KXWidget21, TouchEvent::UpInside, "Sell_AddInsideUp", &SellCountScreen::onMore);
  b.touch(S::KXWidget21, TouchEvent::UpOutside, "Sell_AddOutsideUp", &SellCountScreen::onReleasedOutside);
  b.touch(S::KXWidget21, TouchEvent::LongTime, "Sell_AddLongTouch", &SellCountScreen::onMoreHeld);
  b.touch(S::KXWidget22, TouchEvent::UpInside, "Sell_MaxNum", &SellCountScreen::onAll);
  b.touch(S::KXWidget121, TouchEvent::UpInside, "Sell_MakeSure", &SellCountScreen::onConfirm);
  b.touch(S::KXWidget65, TouchEvent::UpInside, "Sell_Close", &SellCountScreen::onClose);
}

// Reads held and price, which Sell_goods has to set on the dialog before calling this.
void SellCountScreen::fill(const role::EquipRecord& r) {
  auto& c = client();
  const RecordLook look = lookOf(r);
  // Records of type 0 get no count buttons, so their count stays at the 1 that Sell_goods starts
  // with.
  if (r.types == 0) {
    w(S::KXWidget20)->setVisible(false);
    w(S::KXWidget21)->setVisible(false);
    w(S::KXWidget22)->setVisible(false);
  }
  auto name = w(S::KXLabel68);
  name->setString(r.name);
  name->setColor(look.name);
  showPicture(w(S::KXWidget24), pictureOf(r));
  w(S::KXLabel75)->setString(std::to_string(held));
  w(S::KXLabel17)->setString(std::to_string(price));
  auto frame = w(S::KXWidget145);
  if (look.frame) lists::setPicture(frame.get(), "ui", *look.frame);
  particleOn(c, frame, look.particle);
  auto& batches = c.get<BatchTools>();
  auto panel = w(S::KXWidget6);
  batches.addBatchByNodes(batches.obtainNewBatch(this),
                          {w(S::KXWidget74), w(S::KXWidget14), w(S::KXWidget18), w(S::KXWidget124),
                           w(S::KXWidget23)},
                          panel);
  batches.addBatchByNodes(batches.obtainNewBatch(this),
                          {w(S::KXWidget70), w(S::KXWidget666), w(S::KXWidget19), w(S::KXWidget25)},
                          panel);
}

// The total is worked out anew each time: 3 pieces at a price of 50 show 150.
void SellCountScreen::show() {
  w(S::KXLabel22)->setString(std::to_string(num) + "/" + std::to_string(held));
  w(S::KXLabel23)->setString(std::to_string(num * price));
}

// Wraps round at both ends: with 5 held, one less than 1 gives 5 and one more than 5 gives 1. The
// count therefore stays between 1 and held.
void SellCountScreen::step(int d) {
  if (d < 0) {
    num = num <= 1 ? held : num - 1;
  } else {
    num = num >= held ? 1 : num + 1;
  }
  show();
}

void SellCountScreen::endRepeat() { repeat_.stop(); }

// Repeats the step on a 0.01 second timer. Because the count wraps round, the repeat has no
// natural end and goes on until a release calls endRepeat.
void SellCountScreen::startRepeat(int d) { repeat_.start(0.01, whileOpen(&SellCountScreen::repeatTick, d)); }

void SellCountScreen::repeatTick(int d, double) { step(d); }

// The argument table carries a count, or "close".
void SellCountScreen::answer(ModalAnswer a) {
  // The dialog does not close itself here; await_resume closes it after taking the value.
  client().system().returnValue(args, a ? Value(*a) : Value("close"));
}

void SellCountScreen::onLess(host::WidgetEvent) {
  // The repeat is stopped before the single step, so lifting the finger inside the button ends a
  // long touch as well.
  endRepeat();
  step(-1);
}
void SellCountScreen::onMore(host::WidgetEvent) {
  endRepeat();
  step(1);
}
void SellCountScreen::onReleasedOutside(host::WidgetEvent) { endRepeat(); }
void SellCountScreen::onLessHeld(host::WidgetEvent) { startRepeat(-1); }
void SellCountScreen::onMoreHeld(host::WidgetEvent) { startRepeat(1); }
void SellCountScreen::onAll(host::WidgetEvent) {
  num = held;
  show();
}
void SellCountScreen::onConfirm(host::WidgetEvent) { answer(num); }
void SellCountScreen::onClose(host::WidgetEvent) { answer(std::nullopt); }

// ---------------------------------------------------------------- the use dialog

void UseCountScreen::bind(Binder<UseCountScreen, Layout>& b) {
  // The same three gestures as in the sell dialog, but here they all lead to stepBy with a
  // different code. Again the events named Plus lower the count.
  b.touch(U::KXWidget124, TouchEvent::UpInside, "Use_Plus", &UseCountScreen::onLess);
  b.touch(U::KXWidget124, TouchEvent::UpOutside, "Use_Plus_TouchUpOutside", &UseCountScreen::onReleasedOutside);
  b.touch(U::KXWidget124, TouchEvent::LongTime, "Use_Plus_LongTouch", &UseCountScreen::onLessHeld);
  b.touch(U::KXWidget125, TouchEvent::UpInside, "Use_Add", &UseCountScreen::onMore);
  b.touch(U::KXWidget125, TouchEvent::UpOutside, "Use_Add_TouchUpOutside", &UseCountScreen::onReleasedOutside);
  b.touch(U::KXWidget125, TouchEvent::LongTime, "Use_Add_LongTouch", &UseCountScreen::onMoreHeld);
  b.touch(U::KXWidget126, TouchEvent::UpInside, "Use_Max", &UseCountScreen::onAll);
  b.touch(U::KXWidget138, TouchEvent::UpInside, "Use_MakeSure", &UseCountScreen::onConfirm);
  b.touch(U::KXWidget137, TouchEvent::UpInside, "Use_close", &UseCountScreen::onClose);
}

// Reads nothing but the record; the count is written by show, which needs num and held to be set.
void UseCountScreen::fill(const role::EquipRecord& r) {
  auto& c = client();
  const RecordLook look = lookOf(r);
  auto name = w(U::KXLabel133);
  name->setString(r.name);
  name->setColor(look.name);
  showPicture(w(U::KXWidget116), pictureOf(r));
  auto frame = w(U::KXWidget119);
  if (look.frame) lists::setPicture(frame.get(), "ui", *look.frame);
  particleOn(c, frame, look.particle);
}

void UseCountScreen::show() { w(U::KXLabel119)->setString(std::to_string(num) + "/" + std::to_string(held)); }

void UseCountScreen::answer(ModalAnswer a) {
  client().system().returnValue(args, a ? Value(*a) : Value("close"));
}

// The stepper works out the next count from num and held and reports it to counted. The handlers
// pass -1 and 1 for a tap, -2 and 2 for a long touch, and 0 for a release outside the button.
void UseCountScreen::stepBy(int dir) {
  stepper_.step(num, held, dir, whileOpen(&UseCountScreen::counted));
}

// Stores the count before showing it, so the number on the label is the one that onConfirm answers
// with.
void UseCountScreen::counted(int count) {
  num = count;
  show();
}

void UseCountScreen::onLess(host::WidgetEvent) { stepBy(-1); }
void UseCountScreen::onMore(host::WidgetEvent) { stepBy(1); }
void UseCountScreen::onReleasedOutside(host::WidgetEvent) { stepBy(0); }
void UseCountScreen::onLessHeld(host::WidgetEvent) { stepBy(-2); }
void UseCountScreen::onMoreHeld(host::WidgetEvent) { stepBy(2); }
void UseCountScreen::onAll(host::WidgetEvent) {
  // With a single item there is nothing to choose, and num is already 1.
  if (held <= 1) return;
  num = held;
  show();
}
void UseCountScreen::onConfirm(host::WidgetEvent) { answer(num); }
void UseCountScreen::onClose(host::WidgetEvent) { answer(std::nullopt); }

// ---------------------------------------------------------------- the modal handshake

ItemTooltips::CountAnswer ItemTooltips::Sell_goods(const ProxyPtr& caller,
                                                   const role::EquipPtr& record, int mode) {
  // Built up step by step so that the early returns can hand back an answer without a dialog,
  // which await_resume turns into no count.
  CountAnswer out;
  out.client = &client_;
  out.wait = Treller::WaitCall{&client_.treller(), nullptr};
  if (!record) return out;
  // At least 1, so that the starting count of 1 lies in range even when the record says 0 or less.
  const int held = static_cast<int>(std::max<std::int64_t>(1, record->num));
  ProxyPtr dialog;
  // Mode 0 opens the sell dialog and any other mode the use dialog. In both, the numbers are set
  // before fill and show, which read them.
  if (mode == 0) {
    auto d = SellCountScreen::open(client_);
    if (!d) return out;
    d->num = 1;
    d->held = held;
    d->price = record->price;
    d->fill(*record);
    d->show();
    dialog = d;
  } else {
    auto d = UseCountScreen::open(client_);
    if (!d) return out;
    d->num = 1;
    d->held = held;
    d->fill(*record);
    d->show();
    dialog = d;
  }
  out.dialog = dialog;
  // Kept with the answer, as the limit that await_resume applies to the returned count.
  out.held = held;
  out.wait = client_.treller().call(dialog, "show", caller, std::make_shared<Args>());
  return out;
}

// Runs when the waiting coroutine continues: takes the answer, closes the dialog and turns the
// value into a count.
ModalAnswer ItemTooltips::CountAnswer::await_resume() const {
  if (!dialog) return std::nullopt;
  Value v = wait.await_resume();
  // The dialog may already have gone without an answer, and then it must not be closed a second
  // time.
  if (!dialog->wiped() && dialog->alive()) client->get<Screens>().close(dialog);
  if (!v.is_number()) return std::nullopt;  // "close", or the dialog went without an answer
  // Whatever number comes back is held within the stack: with 5 held, 9 becomes 5 and 0 becomes 1.
  return static_cast<int>(std::clamp<std::int64_t>(v.as_int(), 1, held));
}

}  // namespace pilgrim::rolescreen
