// The partner godhood panel over the role screen's page: four pillars trained with godhood
// pieces, the current and next quality cards, the evolution conditions and costs, the partner
// list on the shared rows, and the evolution show.
#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/ui_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "network/response_service.h"
#include "role/role_handle.h"
#include "rolescreen/requests.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

namespace {

using G = RoleScreen::GodhoodPanel;
using L = layouts::juese;

constexpr int kSoundButton = 3, kSoundSuccess = 8;
constexpr int kTopQuality = 7;
constexpr float kPillarHeight = 290;
constexpr int kTavernIcon = 19;
constexpr int kFlyParticle = 602, kTopParticle = 722;
constexpr int kFlySteps = 30, kCardsRedrawTick = 40;
constexpr host::Color3 kYellow{255, 240, 0}, kRedNeed{255, 0, 0}, kGreenNeed{128, 255, 128};
constexpr host::Color3 kCostRed{255, 1, 1}, kCostGreen{1, 255, 1};


const PetQuality* petQuality(std::int64_t q) {
  if (q < 1 || q >= static_cast<std::int64_t>(PET_QUALITY.size())) return nullptr;
  return &PET_QUALITY[static_cast<std::size_t>(q)];
}

struct Pillar {
  const WidgetName<G>* clip;
  const WidgetName<G>* fill;
  const WidgetName<G>* label;
};
const Pillar kPillars[4] = {
    {&G::KXScrollView21, &G::KXWidget31, &G::KXLabel41},
    {&G::KXScrollView22, &G::KXWidget32, &G::KXLabel42},
    {&G::KXScrollView23, &G::KXWidget33, &G::KXLabel43},
    {&G::KXScrollView24, &G::KXWidget34, &G::KXLabel44},
};
struct Card {
  const WidgetName<G>* frame;
  const WidgetName<G>* portrait;
  const WidgetName<G>* badge;
  const WidgetName<G>* name;
};
const Card kCards[2] = {{&G::KXWidget60, &G::KXWidget61, &G::KXWidget62, &G::KXLabel63},
                        {&G::KXWidget65, &G::KXWidget66, &G::KXWidget67, &G::KXLabel68}};

void setEnabled(const host::WidgetPtr& b, bool on) {
  if (!b) return;
  b->setGray(!on);
  b->setTouchEnabled(on);
}

}  // namespace

void RoleScreen::bindGodhood(Binder<RoleScreen, GodhoodPanel>& b) {
  b.listIndex(G::ListScroll10, "Role_Shenge_List_Selected", &RoleScreen::Role_Shenge_List_Selected);
  b.scroll(G::ListScroll10.name, "Role_Shenge_List_Scroll", &RoleScreen::Role_Shenge_List_Scroll);
  b.touch(G::KXWidget73, TouchEvent::UpInside, "Role_Shenge_Train", &RoleScreen::Role_Shenge_Train);
  b.touch(G::KXWidget76, TouchEvent::UpInside, "Role_Shenge_Evolve", &RoleScreen::Role_Shenge_Evolve);
  b.checkState(G::KXCheckBox75.name, "Role_ShengePro_5_Selected",
               &RoleScreen::Role_ShengePro_5_Selected);
  for (const auto* d : {&G::KXWidget55, &G::KXWidget56, &G::KXWidget57, &G::KXWidget58}) {
    b.touch(*d, TouchEvent::Down, "ViewShengeDetails", &RoleScreen::ViewShengeDetails);
    b.touch(*d, TouchEvent::UpInside, "tips_close", &RoleScreen::tips_close);
    b.touch(*d, TouchEvent::UpOutside, "tips_close", &RoleScreen::tips_close);
  }
  b.touch(G::KXWidget79, TouchEvent::UpInside, "Role_shengeAddPiece",
          &RoleScreen::Role_shengeAddPiece);
}

bool RoleScreen::godhoodShown() const { return shenge_ && shenge_.form()->isVisible(); }

role::PartnerPtr RoleScreen::godhoodPartner(int k) const {
  const auto& list = client().get<role::RoleHandle>().Back_Role_Data();
  if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(k)];
}

int RoleScreen::godhoodOfSelection() const {
  if (index_ < 0 || index_ >= 5 || index_ == kHeroRow) return 0;
  return kRowGodhood[static_cast<std::size_t>(index_)];
}

// ---------------------------------------------------------------- opening and closing

void RoleScreen::Role_Shenge_Open() {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  const int k = godhoodOfSelection();
  // The panel shows a partner: without one there is nothing to open.
  if (!godhoodPartner(k)) {
    c.log().line("godhood: the hero has no partner to show");
    return;
  }
  auto& role = c.get<role::RoleHandle>();
  if (!shenge_) {
    shenge_ = makeForm<GodhoodPanel>(c);
    if (!shenge_) return;
    role.shenge_mind = {};
    proNum_ = 1;
    bindForm(c, shenge_, self(), &RoleScreen::bindGodhood);
    for (std::size_t p = 0; p < 4; ++p) {
      if (auto fill = shenge_.w(*kPillars[p].fill)) pillarY_[p] = fill->getPosition().y;
      if (auto clip = shenge_.w(*kPillars[p].clip)) clip->setTouchEnabled(false);
    }
    for (const auto& card : kCards) {
      if (auto f = shenge_.w(*card.frame)) f->setTouchEnabled(false);
    }
    shengeIndex_ = shengeLastindex_ = k;
    role.role_mind.shengeIndex = k;
    fetchOnOpening(k);
    buildGodhoodList(k);
    if (auto holder = w(L::KXWidget3)) holder->addChild(shenge_.form());
    if (auto page = pageForm(ltindex_)) page->setVisible(false);
    c.get<UIManager>().addFormTopUI(std::string(Layout::name), std::string(GodhoodPanel::name),
                                    shenge_.form());
    c.ops().call("Guide.dispatchPauseEvent", {Value(Effects::EventID_NewUI)});
    auto& batches = c.get<BatchTools>();
    if (mainBatch_) {
      batches.releaseOneBatch(this, mainBatch_);
      mainBatch_.reset();
    }
    auto batch = batches.obtainNewBatch(this);
    batches.addBatchByNodes(batch, {shenge_.w(G::KXWidget2), shenge_.w(G::KXWidget60),
                                    shenge_.w(G::KXWidget65)});
    if (auto bg = shenge_.w(G::KXWidget2)) bg->addChild(batch, -1);
  } else {
    shenge_.form()->setVisible(true);
    if (k != shengeLastindex_) {
      const int from = shengeLastindex_;
      shengeIndex_ = k;
      role.role_mind.shengeIndex = k;
      fetchOnOpening(k);
      switchGodhoodRow(from, k);
    }
    if (auto page = pageForm(ltindex_)) page->setVisible(false);
  }
  if (auto closeButton = w(L::KXWidget7)) closeButton->setVisible(true);
  SetBackRoleChangeBtnAnimaton(2);
  if (!openFade_) {
    openFade_ = true;
    shenge_.form()->setOpacity(0);
    std::weak_ptr<RoleScreen> weak = self();
    shenge_.form()->runAction(actions::sequence(
        {actions::fadeTo(0.3, 255), actions::call(c.guard(), [weak] {
           if (auto me = weak.lock()) me->openFade_ = false;
         })}));
  }
}

void RoleScreen::Role_Shenge_Close(host::WidgetEvent) {
  auto& c = client();
  if (!shenge_) return;
  shenge_.form()->setVisible(false);
  c.get<AudioPlayer>().playId(kSoundButton);
  if (auto closeButton = w(L::KXWidget7)) closeButton->setVisible(false);
  if (auto page = pageForm(ltindex_)) page->setVisible(true);
  SetBackRoleChangeBtnAnimaton(3);
  shengeFade_ = true;
  if (form) {
    form->setOpacity(0);
    std::weak_ptr<RoleScreen> weak = self();
    form->runAction(actions::sequence({actions::fadeTo(0.3, 255), actions::call(c.guard(), [weak] {
                                         if (auto me = weak.lock()) me->shengeFade_ = false;
                                       })}));
  }
  c.get<RollMessages>().Close_RollMsg();
}

void RoleScreen::fetchOnOpening(int k) {
  auto p = godhoodPartner(k);
  if (!p) return;
  if (refreshed_[k]) {
    redrawGodhood(k);
    drawPieceIcons(k);
    return;
  }
  refreshed_[k] = true;
  std::weak_ptr<RoleScreen> weak = self();
  client().get<ResponseService>().send(
      requests::ViewGodhood{.partnerId = static_cast<std::int32_t>(p->partnerId)},
      [weak, k] {
        auto me = weak.lock();
        if (!me || !me->isOpen() || !me->shenge_) return;
        me->redrawGodhood(k);
        me->drawPieceIcons(k);
        me->shenge_.form()->setVisible(true);
      });
}

// ---------------------------------------------------------------- the partner list

void RoleScreen::buildGodhoodList(int k) {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  const auto& list = role.Back_Role_Data();
  for (std::size_t i = 0; i < list.size(); ++i) role.getsgValue(static_cast<std::int64_t>(i) + 1);
  auto view = shenge_.w(G::ListScroll10);
  if (!view) return;
  std::vector<MemberRow> rows;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) rows.push_back(bagMemberRow(i + 1));
  c.get<MemberRows>().fill(*view, rows, k, self());
  lists::ListSlideControl(*view);
  shengeIndex_ = shengeLastindex_ = k;
  lists::isListInHeadOrEnd(1, shenge_.w(G::KXWidget11).get(), shenge_.w(G::KXWidget12).get(), *view);
  shengeListBatch_ = c.get<BatchTools>().addRoleListBatch(this, shengeListBatch_.first,
                                                          shengeListBatch_.second, view, k);
}

void RoleScreen::switchGodhoodRow(int from, int to) {
  auto view = shenge_.w(G::ListScroll10);
  if (!view) return;
  auto& rows = client().get<MemberRows>();
  auto me = self();
  rows.rebuild(*view, from, bagMemberRow(from + 1), false, me);
  auto selected = rows.rebuild(*view, to, bagMemberRow(to + 1), true, me);
  if (auto frame = selected ? FormOf<SelectedRow>(selected).w(SelectedRow::KXWidget36) : nullptr) {
    frame->setScaleY(0);
    frame->runAction(actions::scaleTo(0.1, 1, 1));
  }
  chosen_[to] = true;
  shengeLastindex_ = shengeIndex_;
  shengeListBatch_ = client().get<BatchTools>().addRoleListBatch(this, shengeListBatch_.first,
                                                                 shengeListBatch_.second, view, to);
}

void RoleScreen::Role_Shenge_List_Selected(host::WidgetEvent ev) {
  if (ev.index < 0) return;
  shengeIndex_ = ev.index;
  client().get<role::RoleHandle>().role_mind.shengeIndex = ev.index;
}

void RoleScreen::Role_Shenge_List_Scroll(host::WidgetEvent) {
  auto view = shenge_.w(G::ListScroll10);
  if (!view) return;
  lists::isListInHeadOrEnd(1, shenge_.w(G::KXWidget11).get(), shenge_.w(G::KXWidget12).get(), *view);
}

void RoleScreen::godhoodSwitch(int k) {
  if (!shenge_) return;
  client().get<RollMessages>().Close_RollMsg();
  switchGodhoodRow(shengeLastindex_, k);
  redrawGodhood(k);
  drawPieceIcons(k);
}

void RoleScreen::Role_Shenge_Choose() {
  client().get<AudioPlayer>().playId(kSoundButton);
  const int k = shengeIndex_;
  if (k == shengeLastindex_) return;
  auto p = godhoodPartner(k);
  if (!p) return;
  if (chosen_[k]) {
    godhoodSwitch(k);
    return;
  }
  std::weak_ptr<RoleScreen> weak = self();
  client().get<ResponseService>().send(
      requests::ViewGodhood{.partnerId = static_cast<std::int32_t>(p->partnerId)},
      [weak, k] {
        if (auto me = weak.lock(); me && me->isOpen()) me->godhoodSwitch(k);
      });
}

// ---------------------------------------------------------------- drawing

void RoleScreen::redrawGodhood(int k) {
  drawButtons(k, false);
  drawCards(k, false);
  Pillar_Change_effect(k);
}

void RoleScreen::drawCosts(int k) {
  auto p = godhoodPartner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  const std::int64_t owned = sg.sumnum.value_or(0);
  auto cost = [&](const WidgetName<G>& label, bool atEnd, std::int64_t n) {
    auto w = shenge_.w(label);
    if (!w) return;
    if (atEnd) {
      w->setString("已满级");
      w->setColor(kYellow);
      return;
    }
    w->setString(std::to_string(n));
    w->setColor(n > owned ? kCostRed : kCostGreen);
  };
  cost(G::KXLabel74, sg.iMark.value_or(1) == 0, sg.cost1 * proNum_);
  cost(G::KXLabel77, sg.eMark.value_or(0) == 0, sg.cost2);
  if (auto w = shenge_.w(G::KXLabel78)) w->setString(std::to_string(owned));
}

void RoleScreen::drawButtons(int k, bool keepTexts) {
  auto p = godhoodPartner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  setEnabled(shenge_.w(G::KXWidget76), sg.eMark.value_or(0) != 0);
  setEnabled(shenge_.w(G::KXWidget73), sg.iMark.value_or(1) != 0);
  auto need = [&](const WidgetName<G>& label, std::int64_t flag, const std::string& t, bool first) {
    auto w = shenge_.w(label);
    if (!w) return;
    if (flag == -1) {
      if (!keepTexts) w->setString(first ? "当前已进阶为最高品质" : "");
      if (first) w->setColor(kYellow);
      return;
    }
    if (!keepTexts) w->setString(t);
    w->setColor(flag == 0 ? kRedNeed : kGreenNeed);
  };
  const std::int64_t f1 = sg.flag1.value_or(-1), f2 = sg.flag2.value_or(-1);
  need(G::KXLabel71, f1, sg.need1.value_or(""), true);
  drawCosts(k);
  need(G::KXLabel72, f2, sg.need2.value_or(""), false);
  auto marker = shenge_.w(G::KXWidget70);
  const bool ready = f1 == 1 && (f2 == 1 || f2 == -1);
  if (ready && !readyMarker_ && marker) {
    readyMarker_ = client().host().skeletonPlayer().createInUI("jinhua", "2", 30, 30, true);
    if (readyMarker_) marker->addChild(readyMarker_);
  }
  if (readyMarker_) readyMarker_->setVisible(ready);
}

void RoleScreen::drawCard(int side, int k, bool keepFigures) {
  auto p = godhoodPartner(k);
  if (!p) return;
  const auto& card = kCards[side];
  auto frame = shenge_.w(*card.frame);
  const std::int64_t q = p->quality + side;
  if (side == 0) {
    if (auto caption = shenge_.w(G::KXLabel64)) {
      const auto* row = petQuality(q);
      caption->setString(std::string(row ? row->word : "") + "色武将");
      if (row) caption->setColor(formats::ConvertRGB(row->nameColor));
    }
  } else {
    const bool beyond = q > kTopQuality;
    if (frame) frame->setVisible(!beyond);
    if (auto m = shenge_.w(G::KXWidget69)) m->setVisible(!beyond);
    if (beyond) return;
  }
  auto& fx = client().get<Effects>();
  if (!keepFigures) {
    if (cardFigure_[side] && cardFigure_[side]->getParent()) cardFigure_[side]->removeFromParent();
    cardFigure_[side] = fx.SetRoleSkeletonPicture(shenge_.w(*card.portrait), p->actorname, 3, 1.0f,
                                                  0, 20);
    if (auto name = shenge_.w(*card.name)) name->setString(p->name);
  }
  const auto* row = petQuality(q);
  if (row) lists::setPicture(shenge_.w(*card.badge).get(), "ui", row->cardOverlay);
  if (!frame) return;
  lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
  auto& skeletons = client().host().skeletonPlayer();
  if (q == 6) {
    if (!goldCard_[side]) {
      goldCard_[side] = skeletons.createInUI("jinka", "animation", 100, 140, true);
      if (goldCard_[side]) frame->addChild(goldCard_[side]);
    }
    if (goldCard_[side]) goldCard_[side]->setVisible(true);
  } else if (goldCard_[side]) {
    goldCard_[side]->setVisible(false);
  }
  if (q == kTopQuality) {
    if (!cardParticle_[side]) cardParticle_[side] = fx.Particle_effect(kTopParticle, frame, {.scaleX = 1.0f, .scaleY = 1.0f});
    if (cardParticle_[side]) cardParticle_[side]->setVisible(true);
  } else if (cardParticle_[side]) {
    cardParticle_[side]->setVisible(false);
  }
  if (row) {
    lists::setPicture(frame.get(), "ui", row->card);
    if (auto name = shenge_.w(*card.name)) name->setColor(formats::ConvertRGB(row->nameColor));
  }
}

void RoleScreen::drawCards(int k, bool keepFigures) {
  drawCard(0, k, keepFigures);
  drawCard(1, k, keepFigures);
}

void RoleScreen::Pillar_Change_effect(int k) {
  auto p = godhoodPartner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  std::weak_ptr<RoleScreen> weak = self();
  for (std::size_t i = 0; i < 4; ++i) {
    auto fill = shenge_.w(*kPillars[i].fill);
    const auto [value, max] = sg.pillars[i];
    if (auto label = shenge_.w(*kPillars[i].label)) {
      label->setString(std::to_string(value) + "/" + std::to_string(max));
    }
    if (!fill) continue;
    // A maximum of 0 has no height to fill: the pillar stays empty.
    const float rise = max > 0 ? static_cast<float>(value) / static_cast<float>(max) * kPillarHeight : 0;
    const float y = std::min(pillarY_[i] + rise, 0.0f);
    fill->stopAllActions();
    std::vector<host::ActionPtr> steps{actions::moveTo(0.5, {fill->getPosition().x, y})};
    if (i == 3) {
      steps.push_back(actions::call(client().guard(), [weak] {
        if (auto me = weak.lock()) me->effectIsOn_ = false;
      }));
    }
    fill->runAction(actions::sequence(std::move(steps)));
  }
}

void RoleScreen::drawPieceIcons(int k) {
  auto p = godhoodPartner(k);
  if (!p || !p->sg) return;
  const std::pair<const WidgetName<G>*, const WidgetName<G>*> pieces[] = {
      {&G::KXWidget80, &G::KXWidget81}, {&G::KXWidget82, &G::KXWidget83}, {&G::KXWidget84, &G::KXWidget85}};
  for (const auto& [frame, icon] : pieces) {
    if (auto f = shenge_.w(*frame)) {
      resetLook(f, "ui", 63);
      f->setScale(0.2f);
    }
    if (auto i = shenge_.w(*icon); i && p->sg->piece_actor) {
      resetLook(i, std::string(p->sg->piece_actor->actorname), p->sg->piece_actor->actionId);
      i->setScale(0.2f);
    }
  }
}

// ---------------------------------------------------------------- training and evolution

void RoleScreen::Role_ShengePro_5_Selected(host::WidgetEvent ev) {
  proNum_ = ev.checked ? 5 : 1;
  drawCosts(shengeIndex_);
}

void RoleScreen::Role_Shenge_Train(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  if (effectIsOn_) return;
  // The partner shown is the one trained.
  sendForShownPartner(requests::TrainGodhood{.steps = static_cast<std::uint8_t>(proNum_)}, false,
                      [](RoleScreen& me, int k, std::int64_t) {
                        me.drawButtons(k, true);
                        me.effectIsOn_ = true;
                        me.Pillar_Change_effect(k);
                        // The partner's new attributes and power on the page and its list, under
                        // the panel.
                        me.RefreshAllShuxing();
                      });
}

void RoleScreen::Role_Shenge_Evolve(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  sendForShownPartner(requests::EvolvePartner{}, true,
                      [](RoleScreen& me, int k, std::int64_t id) {
                        me.RefreshAllShuxing();
                        me.redrawEvolvedPartner(id);
                        me.startEvolutionShow(k);
                      });
}

template <class Request>
void RoleScreen::sendForShownPartner(Request request, bool evolved,
                                     std::function<void(RoleScreen&, int, std::int64_t)> done) {
  auto p = godhoodPartner(shengeLastindex_);
  if (!p) return;
  const int k = shengeLastindex_;
  const std::int64_t id = p->partnerId;
  std::weak_ptr<RoleScreen> weak = self();
  Client* cp = &client();
  request.partnerId = static_cast<std::int32_t>(id);
  cp->get<ResponseService>().send(
      request,
      [weak, cp, id, k, evolved, done = std::move(done)] {
        cp->get<role::RoleHandle>().ChangePartenerDeta(id, evolved);
        auto me = weak.lock();
        if (!me || !me->isOpen() || !me->shenge_) return;
        done(*me, k, id);
      });
}

void RoleScreen::startEvolutionShow(int k) {
  auto& c = client();
  endEvolutionShow();
  touchLayer_ = c.get<App>().disableUI();
  auto layer = shenge_.w(G::KXWidget86);
  if (!layer) return;
  auto& cd = c.get<Countdowns>();
  std::weak_ptr<RoleScreen> weak = self();
  for (int i = 1; i <= 4; ++i) {
    const float x0 = 97.0f + 123.0f * static_cast<float>(i - 1);
    auto particle = c.host().particleUtils().playParticleWithId(kFlyParticle, layer.get(), x0, 315);
    flying_[static_cast<std::size_t>(i - 1)] = particle;
    auto step = std::make_shared<int>(0);
    auto y = std::make_shared<float>(315);
    const std::string key = "pid" + std::to_string(i);
    int id = cd.countDownStart(
        [weak, step, y, x0, i, k, key](double) {
          auto me = weak.lock();
          if (!me || me->wiped()) return;
          auto& node = me->flying_[static_cast<std::size_t>(i - 1)];
          const int s = ++*step;
          *y += static_cast<float>(20 - s) * 0.5f;
          if (node) node->setPosition({x0 + static_cast<float>(s) * (646 - x0) / kFlySteps, *y});
          if (s < kFlySteps) return;
          if (node && node->getParent()) node->removeFromParent();
          node.reset();
          if (auto it = me->countdownIds.find(key); it != me->countdownIds.end()) {
            me->client().get<Countdowns>().countDownEnd(static_cast<int>(it->second));
            me->countdownIds.erase(it);
          }
          if (i == 4) me->evolutionStep2(k);
        },
        0);
    countdownIds[key] = id;
  }
}

void RoleScreen::evolutionStep2(int k) {
  auto& c = client();
  auto frame = shenge_.w(G::KXWidget60);
  if (!frame) return;
  lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
  std::weak_ptr<RoleScreen> weak = self();
  auto next = [weak, k] {
    auto me = weak.lock();
    if (!me || me->wiped() || !me->shenge_) return;
    auto& cc = me->client();
    auto layer = me->shenge_.w(G::KXWidget86);
    me->evolveAnim_ = cc.host().skeletonPlayer().createInUI("jinhua", "jinhua", 590, 320, false);
    if (me->evolveAnim_ && layer) layer->addChild(me->evolveAnim_);
    me->Pillar_Change_effect(k);
    auto ticks = std::make_shared<int>(0);
    int id = cc.get<Countdowns>().countDownStart(
        [weak, ticks, k](double) {
          auto s = weak.lock();
          if (!s || s->wiped()) return;
          if (++*ticks == kCardsRedrawTick) {
            s->drawCards(k, true);
            s->drawButtons(k, false);
          }
          auto& sc = s->client();
          if (s->evolveAnim_ && !sc.host().skeletonPlayer().isOver(*s->evolveAnim_)) return;
          if (s->evolveAnim_ && s->evolveAnim_->getParent()) s->evolveAnim_->removeFromParent();
          s->evolveAnim_.reset();
          if (auto it = s->countdownIds.find("_SHENGEPID"); it != s->countdownIds.end()) {
            sc.get<Countdowns>().countDownEnd(static_cast<int>(it->second));
            s->countdownIds.erase(it);
          }
          if (s->touchLayer_) {
            sc.get<App>().enableUI(s->touchLayer_);
            s->touchLayer_.reset();
          }
          auto& skeletons = sc.host().skeletonPlayer();
          if (!s->successAnim_) {
            s->successAnim_ = skeletons.createInUI("shengji", "jinhuachenggong", 590, 320, false);
            if (s->successAnim_) s->shenge_.form()->addChild(s->successAnim_);
          } else {
            skeletons.setRestart(*s->successAnim_);
          }
          sc.get<AudioPlayer>().playId(kSoundSuccess);
        },
        0.01);
    me->countdownIds["_SHENGEPID"] = id;
  };
  frame->runAction(actions::sequence({actions::scaleTo(0.2, 0.9f), actions::scaleTo(0.1, 1.1f),
                                      actions::scaleTo(0.1, 1.0f), actions::call(c.guard(), next)}));
}

void RoleScreen::endEvolutionShow() {
  // The show belongs to the screen: a close in the middle of it leaves no touch blocker and no
  // flying particle behind.
  if (touchLayer_) {
    client().get<App>().enableUI(touchLayer_);
    touchLayer_.reset();
  }
  for (auto& node : flying_) {
    if (node && node->getParent()) node->removeFromParent();
    node.reset();
  }
  if (evolveAnim_ && evolveAnim_->getParent()) evolveAnim_->removeFromParent();
  evolveAnim_.reset();
}

// ---------------------------------------------------------------- the other buttons

void RoleScreen::ViewShengeDetails(host::WidgetEvent ev) {
  if (!ev.widget) return;
  const int row = ev.widget->getTag() - 54;  // tags 55-58: rows 1-4
  if (row < 1 || row > 4) return;
  const auto& d = GOD_DETAIL[static_cast<std::size_t>(row)];
  client().get<Dialogs>().popTipsForm(self(), std::string(d.name), formats::ConvertRGB(d.nameColor),
                                      std::string(d.desc), ev.x, ev.y);
}

void RoleScreen::Role_shengeAddPiece(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kTavernIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  auto me = self();
  gm.quickentry(me, GlobleManager::JumpMode::CloseCaller, QuickEntryId::Tavern);
  clearNewMarks();
}

}  // namespace pilgrim::rolescreen
