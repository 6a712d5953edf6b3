/*
 * Reveals chest rewards cell by cell in a popup and shows a won hero on a screen of its own.
 * boxAwardsMain opens or reuses the popup and starts revealSequence; a timed step leads to
 * makeCells, which starts the chain in adjustPositionForAward. When a cell lands, onSpun stores
 * the next link in anibackfun and runs it at once, or leaves it to the hero reveal. When no cell
 * is left, the buttons come back. The chain's state (_hasGet, anibackfun, stepCountdown_) belongs
 * to the ChestRewards service and not to the popup, so popupGone must reset it.
 */
#include "tavern/chest_reward.h"

#include <algorithm>

#include "core/client.h"
#include "core/value_args.h"
#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/actions.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/formats.h"
#include "framework/guide_constant.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"
#include "tavern/install.h"
#include "tavern/tavern_handle.h"

namespace pilgrim::tavern {

namespace {

using Popup = layouts::jiuiguan_tanchu;
using Cell = layouts::jiuguan_tankuang2;
using Reveal = layouts::jiuguan_07;

constexpr const char* kAtlas = "jiuguan";
// Open-again button for one chest (normal, pressed) and for more; the cost icon; the cell glow.
constexpr int kAgainOne[] = {54, 55};
constexpr int kAgainMore[] = {56, 57};
constexpr int kCostPicture = 73;
constexpr int kCellGlowAction = 11;
constexpr int kSoundAgain = 3;
constexpr int kSoundFigure = 29;

// Countdown keys of the screens that own them.
constexpr const char* kWatchKey = "jiuguan_chest";
constexpr const char* kFlashKey = "jiuguan_flash";
constexpr const char* kRevealKey = "jiuguan_reveal";

// Where things stand, in design space.
constexpr host::Point kChestOpen{540, 280}, kChestRest{565, 500}, kChestAnimAt{60, 50};
constexpr host::Point kCellStart{620, 480};
constexpr host::Point kConfirmAlone{552, 85};
constexpr host::Point kGlowAt{-20, 250};
// Seconds that each part of a cell's flight takes, so that it stops moving, growing and turning at
// the same moment.
constexpr double kSpin = 0.15;

// A field that is missing or not a number gives nullopt, which keeps an absent colour or particle
// apart from a real 0.
std::optional<std::int64_t> intField(const Value& v, std::string_view name) {
  Value f = v.field(name);
  if (!f.is_number()) return std::nullopt;
  return f.as_int();
}
// Any value but nil becomes text, so a gold cost may arrive as a number or as a string.
std::string textField(const Value& v, std::string_view name) {
  Value f = v.field(name);
  return f.is_nil() ? std::string() : f.to_display();
}

void setShown(const std::weak_ptr<host::Widget>& w, bool on) {
  if (auto n = w.lock(); n && n->isLive()) n->setVisible(on);
}
// Clears the reference as well as the parent link, so a second call does nothing and later null
// tests see that the node is gone.
void drop(host::WidgetPtr& node) {
  if (node) node->removeFromParent();
  node.reset();
}

// The host's frame animation of a figure: an action id of the figure's own sheet, or a picture
// {actorname, actionId}; nothing when the host has none.
host::WidgetPtr figureFrames(Client& c, const Value& answer, const std::string& figure) {
  // A null result matters to the caller: cardSkeletonAnimation then plays the figure as a skeleton
  // instead.
  auto& bridges = c.host().aniBridger();
  if (answer.is_number()) return bridges.create(static_cast<int>(answer.as_int()), figure);
  if (answer.is_table() && answer.field("actorname").is_text()) {
    return bridges.create(static_cast<int>(answer.field("actionId").as_int(0)), answer.field("actorname").as_text());
  }
  return nullptr;
}

// A press shows the reward's tips and either kind of release closes them; without the outside one,
// a finger that slid off the cell would leave them open. The handler is captured by value, so each
// cell keeps its own when Jiuguan_ViewEquip is set for the next.
void bindCell(Binder<Proxy>& b, Client* c, ChestRewards::CellHandler down) {
  b.touch(Cell::KXWidget116, TouchEvent::Down, "Jiuguan_ViewEquip",
          [down](Proxy& p, host::WidgetEvent ev) {
            if (down) down(p, ev);
          });
  auto close = [c](Proxy& p, host::WidgetEvent) { c->get<Dialogs>().tips_close(p); };
  b.touch(Cell::KXWidget116, TouchEvent::UpInside, std::string(Dialogs::kTipsClose), close);
  b.touch(Cell::KXWidget116, TouchEvent::UpOutside, std::string(Dialogs::kTipsClose), close);
}

// The cell is bound to whatever screen shows it (the popup, or the activity gifts).
ScreenBinding cellBinding() {
  ScreenBinding b;
  b.name = std::string(ChestRewards::kCell);
  // This binder has no client or screen behind it and only collects what bindCell declares.
  // Running the same function for the declaration and for live cells keeps the two lists of events
  // equal.
  Binder<Proxy> dry(nullptr, b.name, nullptr, nullptr, nullptr);
  bindCell(dry, nullptr, {});
  b.events = dry.declared();
  for (const auto& e : b.events) {
    // One widget carries several events (KXWidget116 has three), but is listed once.
    if (std::find(b.widgets.begin(), b.widgets.end(), e.widget) == b.widgets.end())
      b.widgets.push_back(e.widget);
  }
  b.registerScript = [](Client& c, const host::WidgetPtr& form, const ProxyPtr& proxy) {
    return bindForm<Proxy>(c, std::string(ChestRewards::kCell), form, proxy,
                           [&c](Binder<Proxy>& live) {
                             // The handler is read from the member at this moment, so whoever
                             // registers a cell must set Jiuguan_ViewEquip just before.
                             bindCell(live, &c, c.get<ChestRewards>().Jiuguan_ViewEquip);
                           });
  };
  return b;
}

}  // namespace

// ---------------------------------------------------------------- records

ChestReward ChestReward::from(const Value& record) {
  // Absent numbers are treated in two ways: types and debris fall back to 0, while the optional
  // fields stay unset and are settled where they are drawn, such as a missing num that fillCell
  // shows as 1.
  ChestReward r;
  r.iconid = intField(record, "iconid");
  if (Value n = record.field("num"); n.is_number()) r.num = n.as_number();
  r.name = textField(record, "name");
  r.namecolor = intField(record, "namecolor");
  r.frame = record.field("frame");
  r.particle = intField(record, "particle");
  r.desc = textField(record, "desc");
  r.types = record.field("types").as_int(0);
  r.debris = record.field("debris").as_int(0);
  r.aniactor = textField(record, "aniactor");
  r.hint = textField(record, "hint");
  return r;
}

ChestResult ChestResult::from(const Value& v) {
  ChestResult r;
  // Takes either a table with rows and gold or a bare list of rows, the form the registered opener
  // passes.
  const List& rows = v.is_table() ? v.field("rows").as_list() : v.as_list();
  r.rows.reserve(rows.size());
  for (const Value& row : rows) r.rows.push_back(ChestReward::from(row));
  r.gold = textField(v, "gold");
  return r;
}

HeroCard HeroCard::from(const Value& v) {
  HeroCard c;
  // A list is read by position: figure, name, colour, hint. A short list leaves the remaining
  // fields at their defaults.
  if (v.is_list()) {
    const List& l = v.as_list();
    auto text = [&](std::size_t i) { return i < l.size() && !l[i].is_nil() ? l[i].to_display() : std::string(); };
    c.figure = text(0);
    c.name = text(1);
    if (l.size() > 2 && l[2].is_number()) c.color = l[2].as_int();
    c.hint = text(3);
    return c;
  }
  c.figure = textField(v, "aniactor");
  if (c.figure.empty()) c.figure = textField(v, "figure");
  c.name = textField(v, "name");
  c.color = intField(v, "color");
  c.hint = textField(v, "hint");
  return c;
}

// ---------------------------------------------------------------- screens

void ChestRewardScreen::bind(Binder<ChestRewardScreen, Layout>& b) {
  b.touch(Layout::KXWidget75, TouchEvent::UpInside, "jiuguantanchu_open_Widget_Event_TouchUpInside",
          [](ChestRewardScreen& s, host::WidgetEvent) {
            s.client().get<ChestRewards>().jiuguantanchu_open(s);
          });
  b.touch(Layout::KXWidget95, TouchEvent::UpInside, "Openbox_awards_Widget_Event_TouchUpInside",
          [](ChestRewardScreen& s, host::WidgetEvent) {
            s.client().get<ChestRewards>().Openbox_awards(s);
          });
}

void ChestRewardScreen::wipe() {
  // Has to come first: popupGone reads revealing to decide whether the guide is still waiting, and
  // that flag is cleared below.
  client().get<ChestRewards>().popupGone(*this);
  result = {};
  node.fill(nullptr);
  awdBtn.reset();
  silpsBtn.reset();
  btn.reset();
  openAnim.reset();
  loopAnim.reset();
  glow.reset();
  revealing = false;
  Screen::wipe();
}

void HeroRevealScreen::bind(Binder<HeroRevealScreen, Layout>& b) {
  b.touch(Layout::KXWidget87, TouchEvent::UpInside, "fabaoAwardsClose_Widget_Event_TouchUpInside",
          [](HeroRevealScreen& r, host::WidgetEvent) {
            r.client().get<ChestRewards>().fabaoAwardsClose(r);
          });
}

void HeroRevealScreen::wipe() {
  // Torn down before its end by another road (a reset, a jump that closes every screen): a
  // chest reveal waiting for it goes on, so that its buttons come back.
  if (!ended && isbacfun) {
    // Set before the chain runs, so that this reveal can't hand over twice. endReveal sets it
    // before closing too, and so skips this branch.
    ended = true;
    client().get<ChestRewards>().runChain();
  }
  card = HeroCard{};
  Screen::wipe();
}

// ---------------------------------------------------------------- the popup

host::Point ChestRewards::slotOf(int k, int n) {
  // k counts from 1. Up to five cells form one row centred on x = 635: for n = 3, x0 is 515 - 120
  // = 395 and the cells stand at 515, 635 and 755. From six on, the first five fill the upper row
  // from 395 to 875, and cell 6 starts the lower row at 395 again.
  if (n < 6) {
    float x0 = 515.f - 60.f * static_cast<float>(n - 1);
    return {x0 + 120.f * static_cast<float>(k), 255};
  }
  constexpr float x0 = 275;
  if (k <= 5) return {x0 + 120.f * static_cast<float>(k), 370};
  return {x0 + 120.f * static_cast<float>(k - 5), 230};
}

std::string ChestRewards::openingAnimation(int box) {
  // Kind 0 gives "1haoxiangzi-2". The clamp sends a kind out of range to the nearest known one, so
  // 7 gives "3haoxiangzi-2" and a chest still opens.
  return std::to_string(std::clamp(box, 0, 2) + 1) + "haoxiangzi-2";
}
std::string ChestRewards::openedLoop(int box) {
  return std::to_string(std::clamp(box, 0, 2) + 1) + "haoxiangzi-5";
}

std::shared_ptr<ChestRewardScreen> ChestRewards::boxAwardsMain(ChestResult result,
                                                               std::optional<int> count, int box,
                                                               int again) {
  auto opened = client_.get<Screens>().openForm(std::string(kPopup));
  auto p = std::dynamic_pointer_cast<ChestRewardScreen>(opened.proxy);
  if (!p) {
    client_.log().formatLog("chest reward popup %s could not open", std::string(kPopup));
    return nullptr;
  }
  if (!opened.created) {
    // The popup still shows: its reveal stops, and its cells, hint, glow and chest make way for
    // the new result (which may be of another chest kind).
    endStep();
    endWatcher(*p);
    // The old link would go on to the next cell of the previous result if anything still ran it.
    anibackfun = nullptr;
    removeCells(*p);
    removeGlow(*p);
    drop(p->openAnim);
    drop(p->loopAnim);
    showHint(*p, {});
  }
  if (box < 0 || box > 2) client_.log().formatLog("chest reward: unknown chest kind %d", box);
  current_ = p;
  p->awdBtn = p->w(Popup::KXWidget1);
  p->silpsBtn = p->w(Popup::KXWidget210);
  p->btn = p->w(Popup::KXWidget92);
  host::WidgetPtr againBtn = p->w(Popup::KXWidget75), confirm = p->w(Popup::KXWidget95),
                  cost = p->w(Popup::KXWidget715);
  againBtn_ = againBtn;
  confirmBtn_ = confirm;
  costGroup_ = cost;
  p->result = std::move(result);
  // count is how many cells the caller wants and may differ from the rows given; without it each
  // row gets a cell, and a negative count becomes 0. makeCells settles the difference.
  p->boxNum = std::max(0, count.value_or(static_cast<int>(p->result.rows.size())));
  p->boxName = box;
  p->restNum = again;
  // Only the exact value 1 offers another opening. It must be set before revealSequence, which
  // reads it to decide which buttons to hide, as giveButtonsBack does later to show them.
  showAgain_ = again == 1;

  // Ended by giveButtonsBack once the last cell is out, or by popupGone if the popup closes during
  // the reveal.
  client_.get<FeatureHooks>().guide.setEffectWait(true);
  if (p->silpsBtn) p->silpsBtn->setScale(0.6f);
  const int* looks = p->boxNum == 1 ? kAgainOne : kAgainMore;
  lists::setBtnBackground(againBtn.get(), looks[0], looks[1], kAtlas);

  revealSequence(p);

  if (showAgain_) {
    if (auto icon = p->w(Popup::KXWidget716)) {
      host::Picture pic;
      pic.atlas = kAtlas;
      pic.id = kCostPicture;
      icon->setWidgetState(0, pic);
    }
    if (auto label = p->w(Popup::KXLabel717)) label->setString(p->result.gold);
  } else {
    if (confirm) confirm->setPosition(kConfirmAlone);
    if (againBtn) againBtn->setVisible(false);
    if (cost) cost->setVisible(false);
  }
  // A reused popup already has its entry on the stack, so it is neither added nor announced a
  // second time.
  if (opened.created) {
    client_.get<UIManager>().addTopUI(std::string(kPopup), p);
    client_.get<FeatureHooks>().guide.event(guide::EventID_NewUI);
  }
  return p;
}

// Runs for a fresh result and again after each further opening in the same popup, so it puts the
// chest back to its starting size and place and first ends any watcher left over.
void ChestRewards::revealSequence(const std::shared_ptr<ChestRewardScreen>& popup) {
  ChestRewardScreen& p = *popup;
  p.revealing = true;
  setShown(confirmBtn_, false);
  if (showAgain_) {
    setShown(againBtn_, false);
    setShown(costGroup_, false);
  }

  auto& anim = client_.host().skeletonPlayer();
  Client* c = &client_;
  std::weak_ptr<ChestRewardScreen> weak = popup;
  if (host::WidgetPtr chest = p.btn) {
    chest->stopAllActions();
    chest->setScale(1.6f);
    chest->setPosition(kChestOpen);
    endWatcher(p);
    drop(p.openAnim);
    // The loop is kept from one opening to the next and only hidden and shown again. boxAwardsMain
    // drops it beforehand, since a new result may be of another chest kind.
    if (!p.loopAnim) {
      p.loopAnim = anim.createInUI(kChestSkeleton, openedLoop(p.boxName), 0, 0, true);
      if (p.loopAnim) {
        p.loopAnim->setPosition(kChestAnimAt);
        chest->addChild(p.loopAnim);
      }
    }
    if (p.loopAnim) p.loopAnim->setVisible(false);  // it shows once the chest has opened
    p.openAnim = anim.createInUI(kChestSkeleton, openingAnimation(p.boxName), 0, 0, false);
    if (p.openAnim) {
      p.openAnim->setPosition(kChestAnimAt);
      chest->addChild(p.openAnim);
      // The chest watcher: every frame, until the opening animation has played out.
      auto elapsed = std::make_shared<double>(0);
      // Owned by the popup and called with the time passed since the last call; elapsed is shared
      // because it has to add up across calls.
      client_.get<Countdowns>().startOwned(
          p, [c, weak, elapsed](double dt) {
            auto me = weak.lock();
            if (!me || !me->alive() || !me->openAnim) return;
            *elapsed += dt;
            // The small tolerance keeps rounding in the summed frame times from costing one more
            // frame.
            if (*elapsed + 1e-9 < c->host().skeletonPlayer().getDuration(*me->openAnim)) return;
            drop(me->openAnim);
            if (me->loopAnim) me->loopAnim->setVisible(true);
            c->get<ChestRewards>().endWatcher(*me);
          },
          0.0, kWatchKey);
    }
  }

  // At most one step countdown may run, or two would each make a set of cells. It starts even when
  // the chest widget is missing, so the rewards still appear.
  endStep();
  _hasGet = 1;
  auto ticks = std::make_shared<int>(0);
  stepCountdown_ = client_.get<Countdowns>().startOwned(
      p, [c, weak, ticks](double) { c->get<ChestRewards>().onStep(weak, ++*ticks); }, 0.5);
}

// The ticks come every 0.5 s: at tick 3 (1.5 s) the chest shrinks and moves to its resting place
// within 0.2 s, and at tick 4 (2 s) the cells are made.
void ChestRewards::onStep(const std::weak_ptr<ChestRewardScreen>& weak, int tick) {
  auto p = weak.lock();
  if (!p || !p->alive()) {
    endStep();
    return;
  }
  if (tick == 3 && p->btn) {
    p->btn->runAction(actions::spawn({actions::scaleTo(0.2, 1.f), actions::moveTo(0.2, kChestRest)}));
  }
  if (tick < 4) return;
  // Ended before the cells are made, so that no fifth tick makes them again.
  endStep();
  makeCells(p);
}

void ChestRewards::makeCells(const std::shared_ptr<ChestRewardScreen>& popup) {
  ChestRewardScreen& p = *popup;
  const std::vector<ChestReward>& rows = p.result.rows;
  // The smallest of the three limits wins: ten cells asked with eight rewards give at most eight,
  // and the difference is logged.
  int n = std::min({p.boxNum, static_cast<int>(rows.size()), ChestRewardScreen::kMaxCells});
  if (n < p.boxNum) {
    client_.log().formatLog("chest reward: %d cells asked, %d shown (%d rewards given)", p.boxNum,
                            n, static_cast<int>(rows.size()));
  }
  auto& app = client_.get<App>();
  const std::string path = "xml/" + std::string(kCell) + ".xml";
  host::WidgetPtr area = p.awdBtn ? p.awdBtn : p.form;
  int made = 0;
  // Cells count from 1, as _hasGet does, so node[0] is not used here and cell i shows rows[i - 1].
  for (int i = 1; i <= n; ++i) {
    host::WidgetPtr cell = app.CreateForm(path);
    if (!cell) {
      client_.log().formatLog("Create ui with xml %s error!", path);
      break;
    }
    // Set anew for each cell right before its registration, which captures it; the other way
    // round, a cell would show the tips of the one before.
    Jiuguan_ViewEquip = Jiuguan_ViewEquiptemp(popup, i);
    jiuguan_tankuang2_registerScript(cell, popup);
    cell->setAnchorPoint({0.5f, 0.5f});  // cells spin about their centre
    if (area) area->addChild(cell);
    cell->setVisible(false);
    p.node[static_cast<std::size_t>(i)] = cell;
    // Counts the cells that really exist. If a form fails to load, the ones before it are still
    // filled and revealed.
    made = i;
  }

  // The hint of the tavern's last result, which the tavern blanks so that the next popup shows
  // nothing stale.
  showHint(p, client_.get<TavernHandle>().takeBoxDesc());

  for (int i = 1; i <= made; ++i) {
    fillCell(*p.node[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i - 1)]);
  }

  _hasGet = 1;
  // Starts the chain at cell 1. With made at 0 it finds no cell and gives the buttons back at
  // once.
  adjustPositionForAward(popup, made, kSettle);

  removeGlow(p);
  if (p.silpsBtn) {
    auto& anim = client_.host().skeletonPlayer();
    p.glow = anim.createInUI(kLightSkeleton, "jingxing", 0, 0, true);
    if (p.glow) {
      p.glow->setPosition(kGlowAt);
      p.silpsBtn->addChild(p.glow);
      anim.setRestart(*p.glow);
    }
  }
}

// Each widget is looked up on its own and skipped when absent, so a cell form lacking one still
// shows the rest.
void ChestRewards::fillCell(host::Widget& cell, const ChestReward& r) {
  auto at = [&](const WidgetName<Cell>& w) { return widgetIn(cell.shared_from_this(), w); };
  if (auto icon = at(Cell::KXWidget116)) {
    std::optional<host::Picture> pic;
    if (auto picture = formats::retuniconactor(r.iconid)) {
      pic = host::Picture{.atlas = std::string(picture->actorname), .id = picture->actionId};
    }
    lists::showPicture(client_, *icon, pic);
    if (r.particle) {
      client_.get<Effects>().Particle_effect(static_cast<int>(*r.particle), icon,
                                             {.scaleX = 0.6f, .scaleY = 0.6f});
    }
  }
  if (auto count = at(Cell::KXLabel90)) count->setString(formats::ReturnNumStrByNum(r.num.value_or(1), 1, 1));
  if (auto name = at(Cell::KXLabel111)) name->setString(r.name);
  if (auto frame = at(Cell::KXWidget111)) lists::setControlValue2(client_, *frame, r.frame);
  // A fragment keeps the badge as the form has it; any other reward gets an empty value there.
  if (auto badge = at(Cell::KXWidget7); badge && r.debris != ChestReward::kFragment) {
    lists::setControlValue2(client_, *badge, Value());
  }
}

// Reveals the cell that _hasGet points at and is called once more than there are cells. For n = 3
// it runs with 1, 2 and 3, and the call with 4 finds no cell, resets the chain and returns the
// buttons.
void ChestRewards::adjustPositionForAward(const std::shared_ptr<ChestRewardScreen>& popup, int n,
                                          double settle) {
  if (!popup || !popup->alive()) return;
  const int k = _hasGet;
  host::WidgetPtr cell = k >= 1 && k <= n && k <= ChestRewardScreen::kMaxCells
                             ? popup->node[static_cast<std::size_t>(k)]
                             : nullptr;
  if (!cell || !cell->isLive()) {
    // Nothing (more) to reveal.
    _hasGet = 1;
    anibackfun = nullptr;
    giveButtonsBack(*popup);
    return;
  }
  cell->stopAllActions();
  cell->setPosition(kCellStart);
  cell->setScale(0.5f);
  cell->setRotation(0);
  cell->setVisible(true);
  if (auto name = widgetIn(cell, Cell::KXLabel111)) name->setVisible(false);

  Client* c = &client_;
  std::weak_ptr<ChestRewardScreen> weak = popup;
  // The actions below end later, when the popup or the cell may be gone, so they hold weak
  // references and check them first.
  std::weak_ptr<host::Widget> glowNode = widgetIn(cell, Cell::KXWidget117);
  auto glowUp = actions::call(client_.guard(), [c, glowNode] {
    auto g = glowNode.lock();
    if (!g || !g->isLive()) return;
    if (auto frames = c->host().aniBridger().create(kCellGlowAction, kAtlas)) {
      g->setWidgetStateNode(0, frames);  // a fresh player starts from the first frame
    }
    g->runAction(fx::fadeThrough(0.2, {1.f, 0.f}));
  });
  // k and n are captured by value: _hasGet may have changed by the time the turn ends.
  auto spun = actions::call(client_.guard(), [c, weak, k, n, settle] {
    if (auto p = weak.lock()) c->get<ChestRewards>().onSpun(p, k, n, settle);
  });
  // The four parts run side by side. The glow follows the move and onSpun follows the turn, so
  // both begin as the cell lands, at 1.2 times its size.
  cell->runAction(actions::spawn({
      actions::scaleTo(kSpin, 1.2f),
      actions::sequence({actions::moveTo(kSpin, slotOf(k, n)), glowUp}),
      fx::fadeThrough(kSpin, {0.2f, 1.f}),
      actions::sequence({actions::rotateBy(kSpin, 360), spun}),
  }));
}

void ChestRewards::onSpun(const std::shared_ptr<ChestRewardScreen>& popup, int k, int n,
                          double settle) {
  if (!popup->alive()) return;
  host::WidgetPtr cell = popup->node[static_cast<std::size_t>(k)];
  const std::vector<ChestReward>& rows = popup->result.rows;
  // A cell without a row is treated as an empty reward, which still lets the chain go on.
  ChestReward r = k <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(k - 1)]
                                                     : ChestReward{};
  if (cell) {
    // The cell settles back to full size while the chain moves on, so the next one may already be
    // flying.
    cell->runAction(actions::scaleTo(settle, 1.f));
    if (auto name = widgetIn(cell, Cell::KXLabel111)) {
      name->setColor(formats::ConvertRGB(r.namecolor));
      name->setVisible(true);
    }
  }
  Client* c = &client_;
  std::weak_ptr<ChestRewardScreen> weak = popup;
  // Must be stored before either branch below, because cardSkeletonAnimation runs the chain itself
  // when its screen can't open. The step to the next cell is taken inside the link, so _hasGet
  // stays on this cell for as long as a hero is shown.
  anibackfun = [c, weak, n, settle] {
    auto& self = c->get<ChestRewards>();
    auto p = weak.lock();
    if (!p || !p->alive()) {
      self._hasGet = 1;
      self.anibackfun = nullptr;
      return;
    }
    ++self._hasGet;
    self.adjustPositionForAward(p, n, settle);  // past the last cell it gives the buttons back
  };
  // A whole hero pauses the chain until its reveal ends; any other reward continues at once.
  if (r.wholeHero()) {
    cardSkeletonAnimation(HeroCard{r.aniactor, r.name, r.namecolor, r.hint}, true);
  } else {
    runChain();
  }
}

void ChestRewards::runChain() {
  if (auto next = anibackfun) next();  // a copy: the chain sets the next link itself
}

void ChestRewards::giveButtonsBack(ChestRewardScreen& popup) {
  // Cleared so that popupGone, when the popup closes later, doesn't end the guide's wait again.
  popup.revealing = false;
  client_.get<FeatureHooks>().guide.endEffectWait();
  setShown(confirmBtn_, true);
  if (showAgain_) {
    setShown(againBtn_, true);
    setShown(costGroup_, true);
  }
}

void ChestRewards::showHint(ChestRewardScreen& popup, const std::string& markup) {
  host::WidgetPtr hint = popup.w(Popup::KXTextPic74);
  if (!hint) return;
  // The old hint goes first in each case, so empty markup serves to clear it.
  hint->removeAllChildren();
  if (markup.empty()) return;
  richtext::creatTextPicOrPlain(client_, *hint, markup, 20);
}

void ChestRewards::removeCells(ChestRewardScreen& popup) {
  for (int i = 1; i <= ChestRewardScreen::kMaxCells; ++i) drop(popup.node[static_cast<std::size_t>(i)]);
}

void ChestRewards::removeGlow(ChestRewardScreen& popup) { drop(popup.glow); }

void ChestRewards::endStep() {
  // 0 means that no step is running, so this can be called at any time.
  if (stepCountdown_ == 0) return;
  client_.get<Countdowns>().countDownEnd(stepCountdown_);
  stepCountdown_ = 0;
}

void ChestRewards::endWatcher(ChestRewardScreen& popup) {
  auto& countdowns = client_.get<Countdowns>();
  // The watcher is found by its owner and key instead of a stored id; an id of 0 means there is
  // none.
  if (int id = countdowns.ownedUnder(popup, kWatchKey)) countdowns.countDownEnd(id);
}

void ChestRewards::popupGone(ChestRewardScreen& popup) {
  // Only the current popup may reset the shared state. Another one wiped late would otherwise stop
  // the reveal of its successor.
  if (current_.lock().get() != &popup) return;
  // Closed in the middle of a reveal (a reset, a jump): the guide must not wait for it.
  if (popup.revealing) client_.get<FeatureHooks>().guide.endEffectWait();
  endStep();
  _hasGet = 1;
  anibackfun = nullptr;
  againBtn_.reset();
  confirmBtn_.reset();
  costGroup_.reset();
  current_.reset();
}

ChestRewards::CellHandler ChestRewards::Jiuguan_ViewEquiptemp(
    const std::shared_ptr<ChestRewardScreen>& popup, int i) {
  Client* c = &client_;
  std::weak_ptr<ChestRewardScreen> weak = popup;
  return [c, weak, i](Proxy&, const host::WidgetEvent& ev) {
    std::shared_ptr<ChestRewardScreen> owner = weak.lock();
    if (!owner || !owner->alive()) return;
    // A copy, so that r stays valid while the tips open even if the popup's result is replaced.
    // The row is looked up at the press, not when the cell is made.
    const std::vector<ChestReward> rows = owner->result.rows;
    if (i < 1 || i > static_cast<int>(rows.size())) return;
    const ChestReward& r = rows[static_cast<std::size_t>(i - 1)];
    c->get<Dialogs>().popTipsForm(owner, r.name, formats::ConvertRGB(r.namecolor), r.desc, ev.x, ev.y);
  };
}

void ChestRewards::jiuguan_tankuang2_registerScript(const host::WidgetPtr& cell,
                                                    const ProxyPtr& proxy) {
  if (!cell || !proxy) return;
  // Cells go through the binding in the catalogue, the same one that other screens use for this
  // form, so they react alike wherever they appear.
  if (const ScreenBinding* b = client_.get<ScreenCatalogue>().find(kCell); b && b->registerScript) {
    b->registerScript(client_, cell, proxy);
  }
}

void ChestRewards::jiuguantanchu_open(ChestRewardScreen& popup) {
  Client* c = &client_;
  // Weak, because the popup may be closed before the reply comes; onReopened then does nothing.
  // The count and the chest kind sent are those of the opening on show.
  std::weak_ptr<ChestRewardScreen> weak =
      std::static_pointer_cast<ChestRewardScreen>(popup.shared_from_this());
  // Everything waits for the reply, which brings the new result; the handler checks the gold
  // before it sends and sends nothing while an opening is out, so a reply always reveals.
  client_.get<TavernHandle>().openAgain(popup.boxNum, popup.boxName,
                                         [c, weak](const ChestResult& result) {
                                           c->get<ChestRewards>().onReopened(weak, result);
                                         });
}

void ChestRewards::onReopened(const std::weak_ptr<ChestRewardScreen>& weak,
                              const ChestResult& result) {
  auto p = weak.lock();
  if (!p || !p->alive()) return;
  showHint(*p, richtext::plainSpan("", 20));
  removeGlow(*p);
  client_.get<AudioPlayer>().playId(kSoundAgain);
  // Before the new result is stored: the old cells look up their rows by index and would otherwise
  // show tips of the new rewards.
  removeCells(*p);
  p->result = result;
  revealSequence(p);
}

void ChestRewards::closePopup() {
  if (auto p = current_.lock(); p && p->alive()) client_.get<Screens>().close(p);
}

void ChestRewards::Openbox_awards(ChestRewardScreen& popup) {
  // The timers stop before the nodes they work on are dropped. What the service still holds for
  // this popup is reset through its wipe.
  endStep();
  endWatcher(popup);
  drop(popup.openAnim);
  drop(popup.loopAnim);
  removeGlow(popup);
  client_.get<Screens>().close(popup.self());
}

// ---------------------------------------------------------------- the hero reveal

std::shared_ptr<HeroRevealScreen> ChestRewards::cardSkeletonAnimation(const HeroCard& card,
                                                                      bool chained) {
  auto& screens = client_.get<Screens>();
  // One reveal at a time: one still showing goes first, without handing over.
  if (auto old = screens.getselfAs<HeroRevealScreen>(kReveal)) {
    // Keeps the old screen's wipe from running the chain, whose next step now belongs to the new
    // reveal.
    old->ended = true;
    screens.close(old);
  }
  auto r = screens.openAs<HeroRevealScreen>(std::string(kReveal));
  if (!r) {
    client_.log().formatLog("hero reveal %s could not open", std::string(kReveal));
    // Without this a chest reveal would wait for a screen that never opened, and its buttons would
    // stay hidden.
    if (chained) runChain();
    return nullptr;
  }
  // chained tells whether a chest reveal waits for this screen; it decides whether the end of the
  // reveal runs the chain.
  r->isbacfun = chained;
  r->ended = false;
  r->card = card;
  r->ticks = 0;
  // On the screen stack under its own name, so that closing it takes its own entry and not the
  // one of the screen below (the chest popup, the tavern).
  client_.get<UIManager>().addTopUI(std::string(kReveal), r);

  host::WidgetPtr backdrop = r->w(Reveal::KXWidget87), holder = r->w(Reveal::KXWidget88),
                  flash = r->w(Reveal::KXWidget92), name = r->w(Reveal::KXLabel89),
                  hint = r->w(Reveal::KXLabel110);
  if (backdrop) backdrop->setVisible(true);
  if (name) name->setVisible(false);
  if (hint) hint->setVisible(false);

  auto& anim = client_.host().skeletonPlayer();
  auto place = [](const host::WidgetPtr& player, const host::WidgetPtr& parent, host::Point at,
                  int z) {
    if (!player || !parent) return;
    player->setPosition(at);
    parent->addChild(player, z);
  };
  // The backdrop's two players differ in z, so the light at -202 lies beneath the one at -201.
  place(anim.createInUI(kLightSkeleton, "jingxing", 0, 0, true), backdrop, {640, 395}, -202);
  place(anim.createInUI(kGainedHeroSkeleton, "xuanzhuan", 0, 0, false), backdrop, {640, 360}, -201);
  place(anim.createInUI(kHeroGainSkeleton, "qianxi", 0, 0, false), flash, {640, 350}, 0);

  std::weak_ptr<HeroRevealScreen> weak = r;
  // Runs at the end of the figure's scaling, so the name and hint appear only once it has reached
  // its final size.
  auto showTexts = actions::call(client_.guard(), [weak] {
    auto me = weak.lock();
    if (!me || !me->alive()) return;
    for (const auto& text : {Reveal::KXLabel89, Reveal::KXLabel110}) {
      if (auto w = me->w(text)) w->setVisible(true);
    }
  });
  // The figure's name comes from the server: only a plain file name reaches the host. Without a
  // figure there is no flight to wait for, so the name and the hint show at once.
  const bool figure = !card.figure.empty() && acceptPlainName(client_, "hero reveal figure", card.figure);
  if (!figure) {
    if (name) name->setVisible(true);
    if (hint) hint->setVisible(true);
  }
  if (holder && figure) {
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setScale(0.5f);
    holder->setPosition({660, 400});
    // The host decides how the figure is played: an answer that figureFrames can use gives a frame
    // animation, anything else the skeleton below.
    Value answer = client_.host().extension().call("getSkeletonActorPlay", {Value(card.figure)});
    if (host::WidgetPtr frames = figureFrames(client_, answer, card.figure)) {
      holder->setWidgetStateNode(0, frames);
      // The holder takes the size of the frames, so that its centred anchor falls on the middle of
      // the picture.
      holder->setContentSize(frames->getContentSize());
      holder->runAction(actions::spawn({
          actions::sequence({actions::scaleTo(1.2, 1.5f), showTexts}),
          actions::moveTo(1.2, {645, 230}),
      }));
    } else {
      place(anim.createInUI(card.figure, "animation", 0, 0, true), holder, {70, -130}, 0);
      client_.get<AudioPlayer>().playId(kSoundFigure);
      // The two scalings last 0.2 + 1.0 s, so the texts come after 1.2 s, as they do with frames.
      holder->runAction(actions::spawn({
          actions::sequence({actions::scaleTo(0.2, 0.5f), actions::scaleTo(1.0, 0.8f), showTexts}),
          actions::moveTo(1.0, {670, 400}),
      }));
    }
  }
  if (name) {
    name->setString(card.name);
    name->setColor(formats::ConvertRGB(card.color));
  }
  if (hint) hint->setString(card.hint);

  auto& countdowns = client_.get<Countdowns>();
  Client* c = &client_;
  if (flash) {
    flash->setColor({255, 255, 255});
    flash->setOpacity(155);
    // The flash fades by 10 at each call, from 240 at the first down to 10 at the 24th, where the
    // countdown ends itself.
    r->flash = 250;
    countdowns.startOwned(
        *r, [c, weak](double) {
          auto me = weak.lock();
          if (!me || !me->alive()) return;
          me->flash -= 10;
          if (auto f = me->w(Reveal::KXWidget92)) f->setOpacity(me->flash);
          if (me->flash > 10) return;
          auto& countdowns = c->get<Countdowns>();
          if (int id = countdowns.ownedUnder(*me, kFlashKey)) countdowns.countDownEnd(id);
        },
        0.01, kFlashKey);
  }
  // The reveal's clock, in steps of 0.1 s: at kNameTick the name pops up from half its size, and
  // at kTicks the screen closes by itself unless a touch came first.
  countdowns.startOwned(
      *r, [c, weak](double) {
        auto me = weak.lock();
        if (!me || !me->alive() || me->ended) return;
        ++me->ticks;
        if (me->ticks == HeroRevealScreen::kNameTick) {
          if (auto n = me->w(Reveal::KXLabel89)) {
            n->setString(me->card.name);
            n->setScale(0.5f);
            lists::setNodeAnchorPoint(*n, 0.5f, 0.5f);
            n->runAction(actions::scaleTo(0.1, 1.f));
          }
        }
        if (me->ticks >= HeroRevealScreen::kTicks) c->get<ChestRewards>().endReveal(me, false);
      },
      0.1, kRevealKey);
  return r;
}

void ChestRewards::fabaoAwardsClose(HeroRevealScreen& reveal) {
  endReveal(std::static_pointer_cast<HeroRevealScreen>(reveal.shared_from_this()), true);
}

void ChestRewards::endReveal(const std::shared_ptr<HeroRevealScreen>& reveal, bool touched) {
  if (!reveal || reveal->ended || reveal->wiped()) return;
  // Set before closing, since the wipe would otherwise run the chain a second time. It also makes
  // a touch and the clock's last tick exclude each other: whichever comes second returns above.
  reveal->ended = true;
  const bool chained = reveal->isbacfun;
  // A touch hands over first and then closes; the reveal's own end closes and then hands over.
  if (touched && chained) runChain();
  client_.get<Screens>().close(reveal);
  if (!touched && chained) runChain();
}

// ---------------------------------------------------------------- operations

void installChestRewards(Client& client) {
  // Built on the first install and shared by later ones. It holds no client, because
  // registerScript is given one at each call.
  static const auto cell = std::make_shared<const ScreenBinding>(cellBinding());
  client.get<ScreenCatalogue>().add(cell);
  client.install<ChestRewards>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ChestRewardScreen>();
  screens.install<HeroRevealScreen>();
  // The chests and heroes of the other features come through the registry; the tavern's own
  // chests open the popup themselves.
  Client* c = &client;
  auto& openers = client.get<Openers>();
  // The rows come as a bare list with no cost beside them. A missing count is passed on as
  // nullopt, for which boxAwardsMain takes the number of rows.
  openers.add(openers::boxAwardsMain, [c](List rows, std::optional<std::int64_t> count,
                                          std::int64_t box, std::int64_t again) {
    c->get<ChestRewards>().boxAwardsMain(
        ChestResult::from(Value(std::move(rows))),
        count ? std::optional<int>(static_cast<int>(*count)) : std::nullopt, static_cast<int>(box),
        static_cast<int>(again));
  });
  openers.add(openers::cardSkeletonAnimation, [c](std::string figure, std::string name,
                                                  std::optional<std::int64_t> colour,
                                                  std::string hint) {
    // Not chained: no chest waits for a hero opened this way, so its end only closes the screen.
    c->get<ChestRewards>().cardSkeletonAnimation(
        HeroCard{std::move(figure), std::move(name), colour, std::move(hint)}, false);
  });
}

}  // namespace pilgrim::tavern
