// The gem inlay tab: the three gem slots of one piece of the chosen member beside a summary of the
// piece, and the two popups a slot tap leads to: the gems at hand for an empty slot, the inlaid
// gem with its level-up and removal.
#include "forge/inlay_popups.h"

#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "framework/effects/effects.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = ForgeScreen::InlayPage;

constexpr int kGemsLook = 3;  // the resource button's row
constexpr int kInlayParticle = 712;
constexpr int kInlayParticleZ = -222;
constexpr double kInlayDelay = 0.5;
constexpr float kSlotIconScale = 0.6f, kSummaryIconScale = 0.3f;
constexpr const char* kPlusSkeleton = "jiahao";
constexpr const char* kPlusAnimation = "animation";

struct SlotWidgets {
  const WidgetName<Page>& area;
  const WidgetName<Page>& icon;
  const WidgetName<Page>& text;
  const WidgetName<Page>& frame;
  const WidgetName<Page>& openLevel;
  const WidgetName<Page>& small;
};
const SlotWidgets kSlots[3] = {
    {Page::KXWidget8, Page::KXWidget9, Page::KXLabel10, Page::KXWidget11, Page::KXLabel20, Page::KXWidget47},
    {Page::KXWidget12, Page::KXWidget13, Page::KXLabel14, Page::KXWidget15, Page::KXLabel21, Page::KXWidget48},
    {Page::KXWidget16, Page::KXWidget17, Page::KXLabel18, Page::KXWidget19, Page::KXLabel22, Page::KXWidget49}};
const WidgetName<Page>* const kStars[10] = {
    &Page::KXWidget30, &Page::KXWidget31, &Page::KXWidget32, &Page::KXWidget33, &Page::KXWidget34,
    &Page::KXWidget35, &Page::KXWidget36, &Page::KXWidget37, &Page::KXWidget38, &Page::KXWidget39};
const WidgetName<Page>* const kLines[3][2] = {{&Page::KXLabel41, &Page::KXLabel42},
                                              {&Page::KXLabel43, &Page::KXLabel44},
                                              {&Page::KXLabel45, &Page::KXLabel46}};

// The gem slot k (1-3) of a piece; a piece without one shows it locked without an open level.
role::GemSlot slotOf(const EquipRecord* piece, int k) {
  if (!piece || !piece->body || k < 1 || k > 3) {
    role::GemSlot locked;
    locked.state = -3;
    return locked;
  }
  return piece->body->embedstones[static_cast<std::size_t>(k - 1)];
}

}  // namespace

void ForgeScreen::bindInlayPage(Binder<ForgeScreen, Page>& b) {
  for (const auto& s : kSlots) {
    b.touch(s.area, TouchEvent::UpInside, "inlay_Jewel_Widget_Event_TouchUpInside",
            &ForgeScreen::onGemSlot);
  }
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &ForgeScreen::onPieceIcon);
}

void ForgeScreen::setxiangqianData(bool animate) {
  FormOf<Page> p(pageForm[kInlayTab]);
  if (!p) return;
  if (!fields.contains("xiangqian_built")) {
    fields["xiangqian_built"] = Value(true);
    if (auto bg = p.w(Page::KXWidget5)) zbsetRoate(client(), *bg);
    std::vector<TagDescriptor> fixed{Page::KXWidget23.desc(), Page::KXWidget29.desc()};
    for (const auto& s : kSlots) fixed.push_back(s.area.desc());
    for (const auto* star : kStars) fixed.push_back(star->desc());
    batchFixed(p.form(), fixed, p.w(Page::KXWidget5));
  }
  pieceAt(inlay_selected);
  for (int k = 1; k <= 3; ++k) showGemSlot(k);
  showInlaySummary(animate, true, false);
}

void ForgeScreen::showGemSlot(int k) {
  FormOf<Page> p(pageForm[kInlayTab]);
  if (!p || k < 1 || k > 3) return;
  auto& c = client();
  const SlotWidgets& s = kSlots[k - 1];
  EquipPtr piece = pieceAt(inlay_selected);
  const role::GemSlot gem = slotOf(piece.get(), k);
  draw::text(p.w(s.openLevel), gem.openlevel ? std::to_string(*gem.openlevel) + "级解锁" : std::string());
  auto icon = p.w(s.icon);
  if (gem.state == -1) {
    draw::picture(icon, gem.icon, kSlotIconScale);
    draw::text(p.w(s.text),
               gem.statsname ? *gem.statsname + "+" + std::to_string(gem.statsvalue) + "%" : std::string(),
               look::kWhite);
    draw::picture(p.w(s.frame), "ui", look::kInlaidFrame);
  } else if (gem.state == -2) {
    draw::picture(icon, std::nullopt);
    if (icon) {
      if (auto plus = actions::setBtnSkeletonAniState(c, *icon, 0, kPlusSkeleton, kPlusAnimation, 0, 0, true)) {
        plus->setScale(kSlotIconScale);
      }
    }
    draw::text(p.w(s.text), "未镶嵌", look::kGreen);
    draw::picture(p.w(s.frame), std::nullopt);
  } else {
    draw::picture(icon, std::nullopt);
    draw::text(p.w(s.text), "未解锁", look::kRed);
    draw::picture(p.w(s.frame), std::nullopt);
  }
  if (gem.state == -1 && gem.icon) {
    draw::picture(p.w(s.small), gem.icon, kSummaryIconScale);
  } else {
    draw::picture(p.w(s.small), "ui", look::kEmptySocket);
  }
  c.get<ZyhqManager>().zyhq_qiehuan(kGemsLook);
}

void ForgeScreen::showInlaySummary(bool animate, bool clearHints, bool powerOnly) {
  FormOf<Page> p(pageForm[kInlayTab]);
  if (!p) return;
  auto& c = client();
  EquipPtr piece = pieceAt(inlay_selected);
  const role::EquipBody* body = piece && piece->body ? &*piece->body : nullptr;
  draw::text(p.w(Page::KXLabel27), body ? std::to_string(body->fighting) : std::string());
  if (powerOnly) return;
  const int colour = piece && piece->look ? piece->look->namecolor : look::kWhite;
  draw::picture(p.w(Page::KXWidget23), "ui", piece && piece->look ? piece->look->frame : -1);
  draw::text(p.w(Page::KXLabel25), piece ? piece->name : std::string(), colour);
  std::string quality;
  if (piece && piece->look) quality = std::string(piece->look->levelquality) + "  ";
  if (body) quality += std::to_string(body->enchantlvl) + "级";
  draw::text(p.w(Page::KXLabel26), quality, colour);
  draw::text(p.w(Page::KXLabel28), piece ? piece->desc : std::string());
  const std::int64_t stars = body ? body->starlevel : 0;
  for (int i = 0; i < 10; ++i) draw::visible(p.w(*kStars[i]), stars >= i + 1);
  for (std::size_t l = 0; l < 3; ++l) {
    const role::StatLine* line = body && l < body->basestats.size() ? &body->basestats[l] : nullptr;
    draw::text(p.w(*kLines[l][0]), line && line->statsname ? *line->statsname : std::string());
    draw::text(p.w(*kLines[l][1]), line ? "+" + std::to_string(line->statsvalue) : std::string());
  }
  showPieceIcon(p.w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
}

void ForgeScreen::refresh_selectzb_xiangqian_UpOrDrop(int slot) {
  showGemSlot(slot + 1);
  showInlaySummary(false, false, true);
}

void ForgeScreen::refresh_selectzb_xiangqian_actions(int slot) {
  if (!form) return;
  std::weak_ptr<ForgeScreen> weak = self();
  // An action of the screen's form: a screen closed meanwhile drops it.
  form->runAction(actions::sequence(
      {actions::delay(kInlayDelay), actions::call(client().guard(), [weak, slot] {
         auto me = weak.lock();
         if (!me || !me->isOpen()) return;
         me->refresh_selectzb_xiangqian_UpOrDrop(slot);
         me->setxiangqiananimition(slot + 1);
       })}));
}

void ForgeScreen::setxiangqiananimition(int k) {
  FormOf<Page> p(pageForm[kInlayTab]);
  if (k < 1 || k > 3) return;
  auto icon = p.w(kSlots[k - 1].icon);
  if (!icon) return;
  host::Size s = icon->getContentSize();
  auto particle = client().get<Effects>().Particle_effect(
      kInlayParticle, icon, {.x = s.width / 2, .y = s.height / 2, .tag = CHILD_TAGID[4]});
  if (particle) icon->reorderChild(*particle, kInlayParticleZ);
}

void ForgeScreen::onGemSlot(host::WidgetEvent ev) {
  if (!ev.widget) return;
  int k = 0;
  for (int i = 0; i < 3; ++i) {
    if (ev.widget->getTag() == kSlots[i].area.tag) k = i + 1;
  }
  if (k == 0) return;
  EquipPtr piece = pieceAt(inlay_selected);
  if (!piece) return;
  const role::GemSlot gem = slotOf(piece.get(), k);
  if (gem.state == -1) {
    InlayKuang_Open(k - 1);
  } else if (gem.state == -2) {
    InlayNeed_Open(k - 1);
  } else if (gem.openlevel) {
    client().get<RollMessages>().msgBoxRoll_main("装备强化等级达到" + std::to_string(*gem.openlevel) + "级开启");
  } else {
    client().get<RollMessages>().msgBoxRoll_main("装备强化等级未达到");
  }
}

void ForgeScreen::InlayNeed_Open(int slot) {
  std::weak_ptr<ForgeScreen> weak = self();
  forge().JewelView([weak, slot] {
    auto me = weak.lock();
    if (me && me->isOpen()) InlayNeedMain(me, slot);
  });
}

void ForgeScreen::InlayKuang_Open(int slot) {
  std::weak_ptr<ForgeScreen> weak = self();
  forge().JewelUPOpen(
      [weak, slot] {
        auto me = weak.lock();
        if (me && me->isOpen()) InlayKuangMain(me, slot);
      },
      Role_selected, inlay_selected, slot);
}

// ================================================================ the gems at hand

void InlayNeedScreen::bind(Binder<InlayNeedScreen, Layout>& b) {
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.listIndex(Layout::ListScroll3, "bag_jewels_KXListView_Event_IndexSelected",
              &InlayNeedScreen::onIndex);
  b.touch(Layout::KXWidget4, TouchEvent::UpInside, "inlayNeed_Widget_Event_TouchUpInside",
          &InlayNeedScreen::onClose);
}

void InlayNeedScreen::bindRow(Binder<InlayNeedScreen, Row>& b) {
  b.touch(Row::KXWidget212, TouchEvent::DownUpNoDrag,
          "jewelInlay_selected_KXWidget212_Event_TouchDownUp_NoDrag", &InlayNeedScreen::onRow);
}

namespace {

// Popup S opened over the forge screen for gem slot `slot`; a popup opened again is built afresh.
template <class S>
std::shared_ptr<S> openForSlot(const std::shared_ptr<ForgeScreen>& forge, int slot) {
  auto screen = S::openWith(forge->client(), Screens::OpenOptions{.reopen = true});
  if (!screen) return nullptr;
  screen->parentf = forge;
  screen->slot = slot;
  screen->widget = screen->w(S::Layout::KXWidget2);
  return screen;
}

}  // namespace

void InlayNeedMain(const std::shared_ptr<ForgeScreen>& forge, int slot) {
  if (auto screen = openForSlot<InlayNeedScreen>(forge, slot)) screen->fill();
}

void InlayNeedScreen::fill() {
  auto list = w(Layout::ListScroll3);
  if (!list) return;
  auto& c = client();
  const auto& gems = c.get<strengthen::StrengthenHandle>().Strengthen_jewel().gems;
  auto owner = self();
  draw::reuseRows<Row>(
      c, *list, static_cast<int>(gems.size()),
      [&c, owner](const FormOf<Row>& row) { bindForm(c, row, owner, &InlayNeedScreen::bindRow); },
      [&gems](const FormOf<Row>& row, int i) {
        const auto& g = gems[static_cast<std::size_t>(i)];
        draw::picture(row.w(Row::KXWidget213), g ? g->icon : std::nullopt, 0.4f);
        draw::text(row.w(Row::KXLabel214), g ? g->name : std::string());
        draw::text(row.w(Row::KXLabel215), g ? g->desc : std::string());
        const bool none = !g || g->num <= 0;
        draw::text(row.w(Row::KXLabel216), g ? std::to_string(g->num) : std::string(),
                   none ? look::kRed : look::kWhite);
      });
}

void InlayNeedScreen::onRow(host::WidgetEvent) {
  auto forge = parentf.lock();
  if (!forge || !forge->isOpen()) return;
  if (ls_index_selected < 0 || (index_selected && *index_selected == ls_index_selected)) return;
  const int row = ls_index_selected;
  const int hole = slot;
  std::weak_ptr<InlayNeedScreen> weak = self();
  std::weak_ptr<ForgeScreen> weakForge = forge;
  client().get<strengthen::StrengthenHandle>().JewelInlay(
      [weak, weakForge, row, hole] {
        if (auto me = weak.lock(); me && me->isOpen()) {
          me->index_selected = row;
          me->close();
        }
        auto f = weakForge.lock();
        if (!f || !f->isOpen()) return;
        f->Streng_setmoney();
        f->refresh_selectzb_xiangqian_actions(hole);
      },
      forge->Role_selected, forge->inlay_selected, row, hole);
}

// ================================================================ the inlaid gem

void InlayKuangScreen::bind(Binder<InlayKuangScreen, Layout>& b) {
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(Layout::KXWidget11, TouchEvent::UpInside, "levelUp_Event_TouchUpInside",
          &InlayKuangScreen::onLevelUp);
  b.touch(Layout::KXWidget12, TouchEvent::UpInside, "unloadJewel_Widget_Event_TouchUpInside",
          &InlayKuangScreen::onRemove);
  b.touch(Layout::KXWidget13, TouchEvent::UpInside, "inlayed_close_Widget_Event_TouchUpInside",
          &InlayKuangScreen::onClose);
}

void InlayKuangMain(const std::shared_ptr<ForgeScreen>& forge, int slot) {
  if (auto screen = openForSlot<InlayKuangScreen>(forge, slot)) screen->fillGemPopup();
}

void InlayKuangScreen::fillGemPopup() {
  auto& c = client();
  const auto& detail = c.get<strengthen::StrengthenHandle>().Xiangqian_Data();
  auto icon = w(Layout::KXWidget4);
  draw::picture(icon, detail ? detail->gicon : std::nullopt);
  draw::text(w(Layout::KXLabel5), detail ? detail->name : std::string());
  draw::picture(w(Layout::KXWidget3), "ui", detail ? detail->gframe : -1);
  std::optional<int> particle;
  if (detail && detail->particle >= 0) particle = detail->particle;
  c.get<Effects>().Particle_effect(particle, icon);
  draw::picture(w(Layout::KXWidget6), detail ? detail->gicon : std::nullopt, 0.3f);
  showGemLevelPart();
}

void InlayKuangScreen::showGemLevelPart() {
  const auto& detail = client().get<strengthen::StrengthenHandle>().Xiangqian_Data();
  std::string level, now, next;
  if (detail && !detail->rdata.empty()) {
    level = detail->rdata.front();
    // With a stat the detail reads {level, now, next, needed}, else {level, needed}.
    if (detail->rdata.size() == 4) {
      now = detail->rdata[1];
      next = detail->rdata[2];
    }
  }
  draw::text(w(Layout::KXLabel7), level);
  draw::text(w(Layout::KXLabel8), now);
  draw::text(w(Layout::KXLabel9), next);
  auto needed = w(Layout::KXLabel10);
  auto button = w(Layout::KXWidget11);
  if (detail && detail->isMAX == 1) {
    draw::text(needed, "已满级", look::kWhite);
    draw::usable(button, false);
    return;
  }
  draw::usable(button, true);
  const bool short_ = detail && detail->needed && *detail->needed > detail->litlaysum;
  draw::text(needed, detail && detail->needed ? std::to_string(*detail->needed) : std::string(),
             short_ ? look::kRed : look::kWhite);
}

void InlayKuangScreen::onLevelUp(host::WidgetEvent) {
  changeGem(1, [](const Weak& weak, const std::weak_ptr<ForgeScreen>& weakForge, int hole) {
    if (auto me = weak.lock(); me && me->isOpen()) me->showGemLevelPart();
    auto f = weakForge.lock();
    if (!f || !f->isOpen()) return;
    f->Streng_setmoney();
    f->refresh_selectzb_xiangqian_UpOrDrop(hole);
  });
}

void InlayKuangScreen::onRemove(host::WidgetEvent) {
  changeGem(0, [](const Weak& weak, const std::weak_ptr<ForgeScreen>& weakForge, int hole) {
    if (auto f = weakForge.lock(); f && f->isOpen()) f->refresh_selectzb_xiangqian_UpOrDrop(hole);
    if (auto me = weak.lock(); me && me->isOpen()) me->close();
  });
}

void InlayKuangScreen::changeGem(std::int64_t mode, GemChanged done) {
  auto forge = parentf.lock();
  if (!forge || !forge->isOpen()) return;
  Weak weak = self();
  std::weak_ptr<ForgeScreen> weakForge = forge;
  const int hole = slot;
  client().get<strengthen::StrengthenHandle>().JewelUP(
      [weak, weakForge, hole, done = std::move(done)] { done(weak, weakForge, hole); },
      forge->Role_selected, forge->inlay_selected, mode, hole);
}

}  // namespace pilgrim::forge
