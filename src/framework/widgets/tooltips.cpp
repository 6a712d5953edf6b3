/*
 * Fills the goods, equipment and wing tooltips from an item record and runs the dialogs that ask
 * how many of an item to sell or use. The goods tooltip's buttons read the stored record; sell and
 * use are coroutines that wait on Sell_goods when more than one item is held, then go on with the
 * cell and the count. The dialog's buttons change num and end in answer, which resumes the waiting
 * coroutine, and await_resume closes the dialog and limits the number. A held button repeats
 * through one countdown per screen, kept under the NumInDec key.
 */
#include "framework/widgets/tooltips.h"
#include "framework/install.h"

#include <algorithm>

#include "framework/batch_tools.h"
#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/countdown.h"
#include "framework/screens.h"
#include "core/system.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim {

namespace {

// The three helpers here accept a null form and a tag the form does not have; the call then does
// nothing, so the fill code below needs no checks of its own.
host::WidgetPtr byTag(const host::WidgetPtr& form, int tag) {
  return form ? form->getNodeByTag(tag) : nullptr;
}
void hide(const host::WidgetPtr& form, int tag) {
  if (auto w = byTag(form, tag)) w->setVisible(false);
}
void text(const host::WidgetPtr& form, int tag, const std::string& t) {
  if (auto w = byTag(form, tag)) w->setString(t);
}
std::string shown(const Value& v) { return v.is_nil() ? std::string() : v.to_display(); }
// A value with a sign before it ("+12"). Appending, not `"+" + text`: g++ 12 warns falsely
// (-Wrestrict) on the insert that form inlines.
std::string plus(const Value& v) {
  std::string out = "+";
  out += shown(v);
  return out;
}

// The row of a quality grade; grades outside the table have none.
const Quality* qualityOf(const Value& record) {
  // A missing grade reads as -1 and gives null like 0 does: entry 0 of the table is never handed
  // out, and the upper test keeps the index inside it.
  std::int64_t g = record.field("equipgrade").as_int(-1);
  if (g < 1 || g >= static_cast<std::int64_t>(EQUIP_QUALITY.size())) return nullptr;
  return &EQUIP_QUALITY[static_cast<std::size_t>(g)];
}
host::Color3 nameColourOf(const Value& record) {
  const Quality* q = qualityOf(record);
  return richtext::convertRGB(q ? Value(q->nameColor) : Value());
}

void particleOn(Client& c, const host::WidgetPtr& icon, const Value& particle) {
  // A record without a numeric particle simply gets no effect.
  if (icon && particle.is_number()) {
    // The effect takes the particle id first, then the node.
    c.get<Effects>().Particle_effect(static_cast<int>(particle.as_int()), icon);
  }
}

// Tags of the goods tooltip `wupinchakan`.
enum GoodsTag {
  // The values run on from 2, so a name's place in the list is its tag: kGoodsUse is 12. A name
  // inserted in the middle would shift the tags after it.
  kGoodsPanel = 2, kGoodsName, kGoodsLine2, kGoodsIcon, kGoodsDesc, kGoodsPrice, kGoodsPriceRow,
  kGoodsFrame, kGoodsNoSale, kGoodsSell, kGoodsUse
};
// Tags of the sell dialog `chushou`.
enum SellTag {
  kSellPanel = 2, kSellName, kSellPicture, kSellHeld, kSellUnit, kSellChosen, kSellTotal,
  kSellFrame, kSellMinus, kSellPlus, kSellMax, kSellOk, kSellClose
};
// These tags follow directly on kSellClose, which is 14. Sell_goods uses them only to batch the
// pictures.
constexpr int kSellUiPictures[] = {15, 16, 17, 18, 19};
constexpr int kSellButtonPictures[] = {20, 21, 22, 23};
// Tags of the use dialog `shiyong`.
enum UseTag {
  kUsePanel = 2, kUseName, kUsePicture, kUseChosen, kUseFrame, kUseMinus, kUsePlus, kUseMax,
  kUseOk, kUseClose
};

}  // namespace

// ---------------------------------------------------------------- goods tooltip

void GoodsTooltipScreen::bind(Binder<GoodsTooltipScreen>& b) {
  b.touchOp("wupinchakan", TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch("KXWidget99", TouchEvent::UpInside, "Wpck_KXWidget99_Widget_Event_TouchUpInside",
          &GoodsTooltipScreen::sell);
  b.touch("KXWidget100", TouchEvent::UpInside, "Wpck_KXWidget100_Widget_Event_TouchUpInside",
          &GoodsTooltipScreen::use);
}

void Tooltips::ViewGoodDetails(const Value& record) {
  // Only types above 0 are shown here; type 0 belongs to the equipment and wing tooltips, and a
  // record without the field reads as -1 and opens nothing.
  if (!record.is_table() || record.field("types").as_int(-1) <= 0) return;
  auto t = client_.get<Screens>().openAs<GoodsTooltipScreen>("wupinchakan");
  if (!t) return;
  const auto& f = t->form;
  t->widget = byTag(f, kGoodsPanel);
  text(f, kGoodsName, shown(record.field("name")));
  if (auto w = byTag(f, kGoodsName)) w->setColor(nameColourOf(record));
  text(f, kGoodsLine2, "");
  if (auto icon = byTag(f, kGoodsIcon)) {
    lists::setControlValue2(client_, *icon, record.field("icon"));
    particleOn(client_, icon, record.field("particle"));
  }
  text(f, kGoodsDesc, shown(record.field("desc")));
  text(f, kGoodsPrice, shown(record.field("price")));
  if (auto w = byTag(f, kGoodsFrame)) lists::setControlValue2(client_, *w, record.field("frame"));
  // The form holds both the price and the no-sale widgets, so one side has to be hidden. A record
  // without a sell field counts as sellable, and the same default of 1 makes it usable.
  if (record.field("sell").as_int(1) == 0) {
    hide(f, kGoodsPriceRow);
    hide(f, kGoodsPrice);
  } else {
    hide(f, kGoodsNoSale);
  }
  if (record.field("use").as_int(1) == 0) hide(f, kGoodsUse);
  // The sell and use handlers take their item from here, not from the widgets.
  t->data = record;
}

Task GoodsTooltipScreen::sell(host::WidgetEvent) {
  // The client, the screen and the record are copied into locals before the wait. The shared
  // pointer keeps the screen object in existence while the coroutine is suspended, even if the
  // tooltip is closed meanwhile.
  Client* c = &client();
  auto self = std::static_pointer_cast<GoodsTooltipScreen>(shared_from_this());
  Value record = data;
  if (record.field("sell").as_int(1) == 0) {
    c->get<FeatureHooks>().showFloat(std::string("该物品不可出售"));
    co_return;
  }
  // A single item skips the dialog and goes on with a count of 1.
  ModalAnswer count = 1;
  if (record.field("num").as_int(1) > 1) {
    count = co_await c->get<Tooltips>().Sell_goods(self, record, 0);
  }
  // The tooltip closes whether the dialog was answered or cancelled; the alive test covers a
  // tooltip that went away during the wait.
  if (self->alive()) c->get<Screens>().close(self);
  if (!count) co_return;
  std::int64_t cell = record.field("uid").as_int();
  std::int64_t n = *count;
  // The callbacks capture the client and plain numbers, not the screen, because the tooltip is
  // already closed when the player confirms.
  auto onOk = [c, cell, n] {
    auto redraw = [c, cell] { c->ops().call("RolePackHandle.refreshCell", {Value(cell)}); };
    c->get<ResponseService>().send(messagecode::C_SELL_STORE, redraw, "bh",
                                   {Value(cell), Value(n)});
  };
  c->get<Dialogs>().popMakeSureForm(richtext::plainSpan("是否确认出售该物品？", 22), onOk, 0);
}

Task GoodsTooltipScreen::use(host::WidgetEvent) {
  Client* c = &client();
  auto self = std::static_pointer_cast<GoodsTooltipScreen>(shared_from_this());
  Value record = data;
  if (record.field("use").as_int(1) == 0) {
    c->get<FeatureHooks>().showFloat(std::string("该物品不可使用"));
    co_return;
  }
  ModalAnswer count = 1;
  if (record.field("num").as_int(1) > 1) {
    count = co_await c->get<Tooltips>().Sell_goods(self, record, 1);
    // Unlike in sell, cancelling the dialog leaves the tooltip open, since only the done callback
    // closes it.
    if (!count) co_return;
  }
  std::int64_t cell = record.field("uid").as_int();
  // A weak pointer, so the pending request does not prolong the screen's life. The cell is redrawn
  // even when the tooltip has gone by then.
  std::weak_ptr<GoodsTooltipScreen> weak = self;
  auto done = [c, weak, cell] {
    if (auto t = weak.lock(); t && t->alive()) c->get<Screens>().close(t);
    c->ops().call("RolePackHandle.refreshCell", {Value(cell)});
  };
  c->get<ResponseService>().send(messagecode::C_UI_USE_PROP, done, "bh",
                                 {Value(cell), Value(*count)});
}

// ---------------------------------------------------------------- equipment and wing tooltips

void EquipTooltipScreen::bind(Binder<EquipTooltipScreen>& b) {
  b.touchOp("zhuangbeichakan", TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  // Bound by operation name instead of a method, so the behaviour is supplied elsewhere;
  // installTooltips refers the name.
  b.touchOp("KXWidget34", TouchEvent::UpInside, "EquipDetails_Strengthen");
}

void WingTooltipScreen::bind(Binder<WingTooltipScreen>& b) {
  b.touchOp("zhuangbeichakan2", TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touchOp("KXWidget231", TouchEvent::UpInside, "Wing_PutOnOrOff");
  b.touchOp("KXWidget319", TouchEvent::UpInside, "Wing_Selloff");
}

namespace {

// Tags of the equipment tooltip `zhuangbeichakan`; the lit star of slot i is 31 + 2i.
enum EquipTag {
  kEqPanel = 2, kEqFrame, kEqName, kEqLevel, kEqPower, kEqIcon, kEqDesc, kEqStrengthen,
  kEqAttr1 = 10,   // name, value, bonus: 10-12, 13-15, 16-18
  kEqGem1 = 19,    // icon, name, value: 19-21, 22-24, 25-27
  kEqGemBlock = 28, kEqBottom, kEqPanelPicture
};
// Tags of the wing tooltip `zhuangbeichakan2`.
enum WingTag {
  kWgPanel = 2, kWgName, kWgFrame, kWgIcon, kWgPower,
  kWgAttr1 = 7,  // name, value: 7-8, 9-10, 11-12
  kWgDesc = 13, kWgPut, kWgSell, kWgPriceRow, kWgPrice
};

// Builds a picture value in table form for setControlValue2 from the grade's frame number; without
// a valid grade it is nil.
Value frameOfGrade(const Value& record) {
  const Quality* q = qualityOf(record);
  if (!q) return {};
  return Value::table({{"actorname", Value("ui")}, {"actionId", Value(q->frame)}});
}

}  // namespace

void Tooltips::ViewEquipDetails(const Value& record, bool noStrengthen, const ProxyPtr& owner) {
  if (!record.is_table() || record.field("types").as_int(-1) != 0) return;
  auto t = client_.get<Screens>().openAs<EquipTooltipScreen>("zhuangbeichakan");
  if (!t) return;
  const auto& f = t->form;
  t->widget = byTag(f, kEqPanel);
  // Without an owner there are no ids to pass on, so the strengthen button is hidden as if
  // noStrengthen were set. A tooltip as owner hands over its own members; other owners are read
  // through their fields, with -1 for an id that is missing.
  if (noStrengthen || !owner) {
    hide(f, kEqStrengthen);
  } else if (auto o = std::dynamic_pointer_cast<TooltipScreen>(owner)) {
    t->_PID = o->_PID;
    t->_EID = o->_EID;
    t->_EXTForm = owner;
  } else {
    t->_PID = static_cast<int>(owner->fields["_PID"].as_int(-1));
    t->_EID = static_cast<int>(owner->fields["_EID"].as_int(-1));
    t->_EXTForm = owner;
  }
  std::int64_t stars = record.field("starlevel").as_int(0);
  for (int i = 1; i <= 10; ++i) {
    // With 3 stars, slots 4 to 10 are hidden, which are tags 39 to 51 in steps of two.
    if (stars < i) hide(f, 31 + 2 * i);
  }
  text(f, kEqName, shown(record.field("name")));
  if (auto w = byTag(f, kEqFrame)) lists::setControlValue2(client_, *w, frameOfGrade(record));
  text(f, kEqLevel, shown(record.field("levelquality")) + "  " + shown(record.field("enchantlvl")) + "级");
  text(f, kEqPower, shown(record.field("fighting")));
  if (auto icon = byTag(f, kEqIcon)) {
    lists::setControlValue2(client_, *icon, record.field("icon"));
    particleOn(client_, icon, record.field("particle"));
  }
  text(f, kEqDesc, shown(record.field("desc")));
  host::Color3 colour = richtext::convertRGB(record.field("namecolor"));
  for (int tag : {int(kEqName), int(kEqLevel)}) {
    if (auto w = byTag(f, tag)) w->setColor(colour);
  }
  const List& stats = record.field("basestats").as_list();
  // The form has room for three stats, so further ones are dropped. Each takes three tags: the
  // second stat (k = 1) writes to 13, 14 and 15.
  for (std::size_t k = 0; k < 3 && k < stats.size(); ++k) {
    const Value& s = stats[k];
    // An empty entry keeps its place, so the stats after it do not move up a row.
    if (!s.is_table() || s.table_ptr()->fields.empty()) continue;
    int base = kEqAttr1 + static_cast<int>(k) * 3;
    text(f, base, shown(s.field("statsname")));
    text(f, base + 1, plus(s.field("statsvalue")));
    if (s.field("startUp").as_number() > 0) {
      text(f, base + 2, "(+" + shown(s.field("startUp")) + "%)");
    }
  }
  // The gem slots are filled only for a record whose uid is 0; a missing uid reads as -1 and takes
  // the other branch.
  if (record.field("uid").as_int(-1) == 0) {
    const List& gems = record.field("embedstones").as_list();
    for (int k = 0; k < 3; ++k) {
      // The loop covers three slots even when the list is shorter. A missing entry becomes nil,
      // its state reads as -3, and it falls into the last case below.
      Value g = k < static_cast<int>(gems.size()) ? gems[static_cast<std::size_t>(k)] : Value();
      int base = kEqGem1 + k * 3;
      std::int64_t state = g.field("state").as_int(-3);
      // State -1 shows the gem's icon, name and percentage, and -2 the text for an empty slot. Any
      // other state shows the level the slot needs, in red.
      if (state == -1) {
        if (auto icon = byTag(f, base)) {
          lists::setControlValue2(client_, *icon, g.field("icon"), 0.3f, 0.3f);
        }
        text(f, base + 1, shown(g.field("statsname")));
        text(f, base + 2, plus(g.field("statsvalue")) + "%");
      } else if (state == -2) {
        text(f, base + 1, "未镶嵌");
      } else {
        text(f, base + 1, shown(g.field("openlevel")) + "级镶嵌");
        if (auto w = byTag(f, base + 1)) w->setColor({255, 0, 0});
      }
    }
  } else {
    hide(f, kEqGemBlock);
    if (auto w = byTag(f, kEqBottom)) {
      w->setWidgetState(0, host::Picture{"ui", 401, "", "", -1});
      host::Point p = w->getPosition();
      // The shift is added to the current position, so running this twice on one form would move
      // the widget twice.
      w->setPosition({p.x + 97, p.y});
    }
  }
  std::vector<TagDescriptor> pictures{{kEqPanel, "Widget"}, {kEqFrame, "Widget"},
                                      {kEqGemBlock, "Widget"}, {kEqBottom, "Widget"},
                                      {kEqPanelPicture, "Widget"}};
  // Both pictures of a star slot are listed, 32 and 33 for the first and 50 and 51 for the tenth,
  // including the lit ones hidden above.
  for (int i = 1; i <= 10; ++i) {
    pictures.push_back({30 + 2 * i, "Widget"});
    pictures.push_back({31 + 2 * i, "Widget"});
  }
  client_.get<BatchTools>().addBatchByTags(nullptr, f, pictures, t->widget);
}

void Tooltips::ViewWingDetails(const Value& record, int mode, bool noButtons) {
  if (!record.is_table() || record.field("types").as_int(-1) != 0) return;
  auto t = client_.get<Screens>().openAs<WingTooltipScreen>("zhuangbeichakan2");
  if (!t) return;
  const auto& f = t->form;
  t->widget = byTag(f, kWgPanel);
  text(f, kWgName, shown(record.field("name")));
  if (auto w = byTag(f, kWgName)) w->setColor(richtext::convertRGB(record.field("namecolor")));
  if (auto w = byTag(f, kWgFrame)) lists::setControlValue2(client_, *w, frameOfGrade(record));
  if (auto icon = byTag(f, kWgIcon)) {
    lists::setControlValue2(client_, *icon, record.field("icon"));
    particleOn(client_, icon, record.field("particle"));
  }
  text(f, kWgPower, shown(record.field("fighting")));
  const List& stats = record.field("basestats").as_list();
  for (std::size_t k = 0; k < 3 && k < stats.size(); ++k) {
    // Wing stats have no bonus widget and take two tags each: the third stat (k = 2) writes to 11
    // and 12.
    int base = kWgAttr1 + static_cast<int>(k) * 2;
    text(f, base, shown(stats[k].field("statsname")));
    text(f, base + 1, plus(stats[k].field("statsvalue")));
  }
  text(f, kWgDesc, shown(record.field("desc")));
  // With the buttons hidden the function ends early, so neither the record nor the mode is stored
  // in the screen.
  if (noButtons) {
    hide(f, kWgPut);
    hide(f, kWgSell);
    hide(f, kWgPriceRow);
    return;
  }
  // Mode 0 offers only the put button, moved sideways at its old height and given another
  // background. Other modes keep the sell button and fill in the price.
  if (mode == 0) {
    hide(f, kWgSell);
    hide(f, kWgPriceRow);
    if (auto b = byTag(f, kWgPut)) {
      b->setPosition({156, b->getPosition().y});
      lists::setBtnBackground(b.get(), 329, 330, "buttontpz");
    }
  } else {
    text(f, kWgPrice, shown(record.field("price")));
  }
  t->data = record;
  t->_type = mode;
}

// ---------------------------------------------------------------- count dialogs

void CountDialogScreen::show() {
  // The two dialogs number their widgets differently: the chosen count is tag 7 when selling and 5
  // when using. The total exists only in the sell dialog, so 3 items at a price of 50 show 150
  // there.
  int chosen = selling ? static_cast<int>(kSellChosen) : static_cast<int>(kUseChosen);
  text(form, chosen, std::to_string(num) + "/" + std::to_string(held));
  if (selling) text(form, kSellTotal, std::to_string(num * price));
}

// The number goes round between 1 and held: with 5 held, a step down from 1 gives 5 and a step up
// from 5 gives 1. Only the sign of d counts.
void CountDialogScreen::step(int d) {
  if (d < 0) {
    num = num <= 1 ? held : num - 1;
  } else {
    num = num >= held ? 1 : num + 1;
  }
  show();
}

// Does not close the dialog; that happens in await_resume once the waiting coroutine runs again.
void CountDialogScreen::answer(ModalAnswer a) {
  // A second press finds the answer given already: the scheduler logs it and nothing changes.
  // The argument table carries a count, or "close".
  client().system().returnValue(args, a ? Value(*a) : Value("close"));
}

// Does nothing when no repeat is running, so release handlers may call it freely. The id is erased
// as well, or a later call would end a countdown that is already over.
void CountDialogScreen::endRepeat() {
  auto it = countdownIds.find("NumInDec");
  if (it == countdownIds.end()) return;
  client().get<Countdowns>().countDownEnd(static_cast<int>(it->second));
  countdownIds.erase(it);
}

void CountDialogScreen::startRepeat(int d, double interval) {
  // An earlier repeat must end first: its id would be overwritten below and could no longer be
  // used to stop it.
  endRepeat();
  std::weak_ptr<Proxy> weak = shared_from_this();
  int id = client().get<Countdowns>().countDownStart(
      [weak, d](double) {
        auto p = std::static_pointer_cast<CountDialogScreen>(weak.lock());
        // A tick that comes after the dialog has closed changes nothing.
        if (p && p->alive()) p->step(d);
      },
      interval);
  countdownIds["NumInDec"] = id;
}

// KXWidget20 counts down, although its operations are called Sell_Plus, and KXWidget21 counts up.
// A long touch starts the repeat and a release on either side ends it; a release inside also makes
// one step of its own.
void SellCountScreen::bind(Binder<SellCountScreen>& b) {
  auto once = [](int d) {
    return [d](SellCountScreen& s, host::WidgetEvent) {
      s.endRepeat();
      s.step(d);
    };
  };
  auto repeat = [](int d) {
    return [d](SellCountScreen& s, host::WidgetEvent) { s.startRepeat(d, 0.01); };
  };
  auto stop = [](SellCountScreen& s, host::WidgetEvent) { s.endRepeat(); };
  b.touch("KXWidget20", TouchEvent::UpInside, "Sell_PlusInsideUp", once(-1));
  b.touch("KXWidget20", TouchEvent::UpOutside, "Sell_PlusOutsideUp", stop);
  b.touch("KXWidget20", TouchEvent::LongTime, "Sell_PlusLongTouch", repeat(-1));
  b.touch("KXWidget21", TouchEvent::UpInside, "Sell_AddInsideUp", once(1));
  b.touch("KXWidget21", TouchEvent::UpOutside, "Sell_AddOutsideUp", stop);
  b.touch("KXWidget21", TouchEvent::LongTime, "Sell_AddLongTouch", repeat(1));
  b.touch("KXWidget22", TouchEvent::UpInside, "Sell_MaxNum", [](SellCountScreen& s, host::WidgetEvent) {
    s.num = s.held;
    s.show();
  });
  b.touch("KXWidget121", TouchEvent::UpInside, "Sell_MakeSure",
          [](SellCountScreen& s, host::WidgetEvent) { s.answer(s.num); });
  b.touch("KXWidget65", TouchEvent::UpInside, "Sell_Close",
          [](SellCountScreen& s, host::WidgetEvent) { s.answer(std::nullopt); });
}

void UseCountScreen::bind(Binder<UseCountScreen>& b) {
  // The direction carries the gesture: 1 or -1 for a tap, 2 or -2 for a long touch, 0 for a
  // release outside. Num_increase_or_decrease works on a copy of the count, so onChange has to
  // write each new number back into the dialog and redraw it.
  auto stepBy = [](int dir) {
    return [dir](UseCountScreen& s, host::WidgetEvent) {
      auto onChange = [](Proxy& p, int n, int) -> Value {
        // The cast holds because the proxy passed below is this same UseCountScreen.
        auto& d = static_cast<UseCountScreen&>(p);
        d.num = n;
        d.show();
        return Value(n);
      };
      s.client().get<Tooltips>().Num_increase_or_decrease(s, s.num, s.held, dir, onChange);
    };
  };
  b.touch("KXWidget124", TouchEvent::UpInside, stepBy(-1));
  b.touch("KXWidget124", TouchEvent::LongTime, stepBy(-2));
  b.touch("KXWidget124", TouchEvent::UpOutside, stepBy(0));
  b.touch("KXWidget125", TouchEvent::UpInside, stepBy(1));
  b.touch("KXWidget125", TouchEvent::LongTime, stepBy(2));
  b.touch("KXWidget125", TouchEvent::UpOutside, stepBy(0));
  b.touch("KXWidget126", TouchEvent::UpInside, [](UseCountScreen& s, host::WidgetEvent) {
    if (s.held <= 1) return;
    s.num = s.held;
    s.show();
  });
  b.touch("KXWidget138", TouchEvent::UpInside,
          [](UseCountScreen& s, host::WidgetEvent) { s.answer(s.num); });
  b.touch("KXWidget137", TouchEvent::UpInside,
          [](UseCountScreen& s, host::WidgetEvent) { s.answer(std::nullopt); });
}

Tooltips::CountAnswer Tooltips::Sell_goods(const ProxyPtr& caller, const Value& record, int mode) {
  // The result starts without a dialog, and await_resume turns that into an empty answer, so a
  // caller treats a dialog that did not open like a cancelled one.
  CountAnswer out;
  out.client = &client_;
  out.wait = Treller::WaitCall{&client_.treller(), nullptr};
  const bool selling = mode == 0;
  auto& screens = client_.get<Screens>();
  std::shared_ptr<CountDialogScreen> d;
  if (selling) {
    d = screens.openAs<SellCountScreen>("chushou");
  } else {
    d = screens.openAs<UseCountScreen>("shiyong");
  }
  if (!d || !record.is_table()) return out;
  d->selling = selling;
  d->data = record;
  d->num = 1;
  // A missing, zero or negative amount becomes 1. The stepping and the clamp in await_resume both
  // need held to be at least 1.
  d->held = static_cast<int>(std::max<std::int64_t>(1, record.field("num").as_int(1)));
  d->price = record.field("price").as_int(0);
  const auto& f = d->form;
  const bool equipment = record.field("types").as_int(-1) == 0;
  host::Color3 colour = nameColourOf(record);
  if (selling) {
    // With the count buttons hidden, equipment stays at the number 1 it opened with.
    if (equipment) {
      for (int tag : {int(kSellMinus), int(kSellPlus), int(kSellMax)}) hide(f, tag);
    }
    text(f, kSellName, shown(record.field("name")));
    if (auto w = byTag(f, kSellName)) w->setColor(colour);
    if (auto w = byTag(f, kSellPicture)) lists::setControlValue2(client_, *w, record.field("actor"));
    text(f, kSellHeld, std::to_string(d->held));
    text(f, kSellUnit, std::to_string(d->price));
    if (auto w = byTag(f, kSellFrame)) {
      lists::setControlValue2(client_, *w, record.field("frame"));
      particleOn(client_, w, record.field("particle"));
    }
    // The two groups of pictures each get a new batch, both under the dialog's panel.
    std::vector<TagDescriptor> ui, buttons;
    for (int tag : kSellUiPictures) ui.push_back({tag, "Widget"});
    for (int tag : kSellButtonPictures) buttons.push_back({tag, "Widget"});
    auto& bt = client_.get<BatchTools>();
    host::WidgetPtr panel = byTag(f, kSellPanel);
    bt.addBatchByTags(bt.obtainNewBatch(d.get()), f, ui, panel);
    bt.addBatchByTags(bt.obtainNewBatch(d.get()), f, buttons, panel);
  } else {
    text(f, kUseName, shown(record.field("name")));
    if (auto w = byTag(f, kUseName)) w->setColor(colour);
    if (auto w = byTag(f, kUsePicture)) lists::setControlValue2(client_, *w, record.field("actor"));
    if (auto w = byTag(f, kUseFrame)) {
      lists::setControlValue2(client_, *w, record.field("frame"));
      particleOn(client_, w, record.field("particle"));
    }
  }
  // Needs num, held, price and selling to be set, as it writes the first count and total from
  // them.
  d->show();
  // The awaiter keeps the dialog so that await_resume can close it and read held after the answer.
  out.dialog = d;
  out.wait = client_.treller().call(d, "show", caller, std::make_shared<Args>());
  return out;
}

ModalAnswer Tooltips::CountAnswer::await_resume() const {
  if (!dialog) return std::nullopt;
  Value v = wait.await_resume();
  // The one place where an answered or cancelled dialog is closed. It may have gone by itself
  // already, hence the test.
  if (dialog->alive()) client->get<Screens>().close(dialog);
  if (!v.is_number()) return std::nullopt;  // "close", or the dialog went without an answer
  // Whatever number arrives, the caller gets one between 1 and held: with 5 held, 9 becomes 5.
  return static_cast<int>(std::clamp<std::int64_t>(v.as_int(), 1, dialog->held));
}

// Changes a count once or repeatedly for any proxy and reports each new number through onChange. A
// single step returns what onChange returned; stopping, starting a repeat and unusable input
// return an empty value. A running repeat is looked for before anything else, so the release that
// ends a long touch adds no further step, and it can be stopped even when count or max is missing.
Value Tooltips::Num_increase_or_decrease(Proxy& proxy, std::optional<int> count,
                                         std::optional<int> max, int dir, OnChange onChange) {
  if (dir < -2 || dir > 2) return {};
  auto& cd = client_.get<Countdowns>();
  if (auto it = proxy.countdownIds.find("NumInDec"); it != proxy.countdownIds.end()) {
    // A call during a repeat only ends it.
    cd.countDownEnd(static_cast<int>(it->second));
    proxy.countdownIds.erase(it);
    return {};
  }
  if (dir == 0 || !count || !max || *max <= 0) return {};
  // Goes round like CountDialogScreen::step: with a maximum of 5, 5 up gives 1 and 1 down gives 5.
  auto next = [](int n, int m, int d) { return d < 0 ? (n <= 1 ? m : n - 1) : (n >= m ? 1 : n + 1); };
  if (dir == -1 || dir == 1) {
    // The notice does not stop the step: the number comes out as 1 again and onChange still runs.
    if (*max == 1) client_.get<FeatureHooks>().showFloat(std::string("该物品最多只能购买一份"));
    int n = next(*count, *max, dir);
    return onChange ? onChange(proxy, n, *max) : Value();
  }
  std::weak_ptr<Proxy> weak = proxy.shared_from_this();
  // The running number is shared by the ticks, as the count passed in is only the starting value.
  // Halving dir turns 2 and -2 into steps of 1 and -1.
  auto state = std::make_shared<int>(*count);
  int m = *max, d = dir / 2;
  int id = cd.countDownStart(
      [weak, state, m, d, onChange, next](double) {
        auto p = weak.lock();
        if (!p || p->wiped()) return;
        *state = next(*state, m, d);
        if (onChange) onChange(*p, *state, m);
      },
      0.1);
  proxy.countdownIds["NumInDec"] = id;
  return {};
}

// ---------------------------------------------------------------- operations

void installTooltips(Client& client) {
  client.install<Tooltips>();
  auto& screens = client.get<ScreenCatalogue>();
  // These names must match the ones given to openAs above, or the tooltips and dialogs would not
  // be found.
  screens.install<GoodsTooltipScreen>("wupinchakan");
  screens.install<EquipTooltipScreen>("zhuangbeichakan");
  screens.install<WingTooltipScreen>("zhuangbeichakan2");
  screens.install<SellCountScreen>("chushou");
  screens.install<UseCountScreen>("shiyong");
  // The bag redraws a cell; the equipment and wing buttons belong to the role and wing screens.
  for (const char* name :
       {"RolePackHandle.refreshCell", "EquipDetails_Strengthen", "Wing_PutOnOrOff", "Wing_Selloff"}) {
    client.ops().refer("tools", name);
  }
}

}  // namespace pilgrim
