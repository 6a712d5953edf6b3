// The star-up tab: the chosen member's pieces, and for the chosen one its ten stars, the star
// bonus of its first two attribute lines now and after the next star, and the two materials the
// next star costs; the hero also gets the button to the weapon-glow preview.
#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "forge/glow_screen.h"
#include "forge/piece_rows.h"
#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

using Page = ForgeScreen::StarUpPage;
using Row = ForgeScreen::StarUpRow;

constexpr int kGlowParticle = 710, kGlowParticleTag = -123;
constexpr float kGlowParticleX = 50, kGlowParticleY = 40;
constexpr const char* kSuccessSkeleton = "shengjitexiao";
constexpr const char* kSuccessAnimation = "shengxingchenggong";
constexpr float kSuccessX = 640, kSuccessY = 400;
constexpr int kMaterialsLook = 2;  // the resource button's row
constexpr int kSwingTag = 5531;    // the star ring's swing, to stop it before the next

const WidgetName<Page>* const kStars[10] = {
    &Page::KXWidget571, &Page::KXWidget572, &Page::KXWidget573, &Page::KXWidget574,
    &Page::KXWidget575, &Page::KXWidget576, &Page::KXWidget577, &Page::KXWidget578,
    &Page::KXWidget579, &Page::KXWidget580};

const PieceRows<Row> kRows{&ForgeScreen::bindStarUpRow, &ForgeScreen::fillStarUpRow,
                           &ForgeScreen::starUpRows, Row::KXWidget613, Row::KXWidget614,
                           Row::KXWidget615};

std::string percent(const char* before, std::optional<std::int64_t> v) {
  return v ? before + std::to_string(*v) + "%" : std::string();
}

std::string count(std::optional<std::int64_t> v) { return v ? std::to_string(*v) : std::string("--"); }

}  // namespace

void ForgeScreen::bindStarUpPage(Binder<ForgeScreen, Page>& b) {
  b.listIndex(Page::ListScroll553, "StarUpSelected_Event_IndexSelected", &ForgeScreen::onStarUpIndex);
  b.touch(Page::KXWidget582, TouchEvent::UpInside, "StarUp_Widget_Event_TouchUpInside",
          &ForgeScreen::onStarUp);
  b.touch(Page::KXWidget583, TouchEvent::UpInside, "Starup_onetime_uptouchside",
          &ForgeScreen::onStarUpOnce);
  for (const auto& icon : {Page::KXWidget969, Page::KXWidget970}) {
    b.touch(icon, TouchEvent::Down, "shengxingmain_KXWidget969_Event_TouchDown",
            &ForgeScreen::onMaterialDown);
    b.touch(icon, TouchEvent::UpInside, "tips_close", &ForgeScreen::onTipsClose);
    b.touch(icon, TouchEvent::UpOutside, "tips_close", &ForgeScreen::onTipsClose);
  }
  b.touch(Page::KXWidget96, TouchEvent::UpInside, &ForgeScreen::onGlow);
  b.touch(Page::KXWidget446, TouchEvent::UpInside, "qhzbxx_KXWidget446_Event_TouchUpInside",
          &ForgeScreen::onPieceIcon);
}

void ForgeScreen::bindStarUpRow(Binder<ForgeScreen, Row>& b) {
  b.touch(Row::KXWidget613, TouchEvent::DownUpNoDrag,
          "StarUpSelected_KXWidget613_Event_TouchDownUp_NoDrag", &ForgeScreen::onStarUpRow);
}

void ForgeScreen::setshengxingData(bool animate) {
  FormOf<Page> p(pageForm[kStarUpTab]);
  if (!p) return;
  auto& c = client();
  const bool first = !fields.contains("shengxing_built");
  if (first) {
    fields["shengxing_built"] = Value(true);
    if (auto bg = p.w(Page::KXWidget551)) zbsetRoate(c, *bg);
    c.get<Effects>().Particle_effect(
        kGlowParticle, p.w(Page::KXWidget96),
        {.x = kGlowParticleX, .y = kGlowParticleY, .tag = kGlowParticleTag});
  }
  if (needRotate != false) swingStarRing();
  pieceAt(starup_selected);
  auto list = p.w(Page::ListScroll553);
  fillPieceRows(list, kRows, starup_selected);
  showStarUpDetail(animate, true);
  if (first) {
    batchPieceRows(list, kRows);
    batchFixed(p.form(), {Page::KXWidget560.desc(), Page::KXWidget96.desc()}, p.w(Page::KXWidget551));
    std::vector<TagDescriptor> stars;
    for (const auto* star : kStars) stars.push_back(star->desc());
    batchFixed(p.form(), stars, p.w(Page::KXWidget561));
  }
}

void ForgeScreen::swingStarRing() {
  FormOf<Page> p(pageForm[kStarUpTab]);
  auto ring = p.w(Page::KXWidget561);
  if (!ring) return;
  if (!halfCircleRota) {
    lists::setNodeAnchorPoint(*ring, 0.5f, 1.0f);
    halfCircleRota = ring->getRotation();
    halfCircleposX = ring->getPosition().x;
    halfCircleposY = ring->getPosition().y;
  }
  ring->stopActionByTag(kSwingTag);
  ring->setRotation(*halfCircleRota);
  ring->setPosition({halfCircleposX, halfCircleposY});
  ring->runAction(actions::tagged(
      actions::sequence({actions::rotateBy(0.4, 220), actions::rotateBy(0.3, -60),
                         actions::rotateBy(0.3, 20)}),
      kSwingTag));
  needRotate = false;
}

void ForgeScreen::fillStarUpRow(const FormOf<Row>& row, const EquipRecord& piece) {
  auto icon = row.w(Row::KXWidget615);
  draw::picture(icon, piece.icon, look::kRowIconScale);
  draw::picture(row.w(Row::KXWidget614), "ui", piece.look ? piece.look->frame_small : -1);
  draw::text(row.w(Row::KXLabel616), piece.name, piece.look ? piece.look->namecolor : look::kWhite);
  draw::text(row.w(Row::KXLabel617), piece.body ? std::to_string(piece.body->starlevel) : "0");
  draw::visible(row.w(Row::KXWidget618), piece.body && piece.body->isstarup == 1);
  pieceRowParticle(icon, piece);
}

void ForgeScreen::showStarUpDetail(bool animate, bool clearHints) {
  FormOf<Page> p(pageForm[kStarUpTab]);
  if (!p) return;
  auto& c = client();
  EquipPtr piece = pieceAt(starup_selected);
  const role::StarPreview preview = piece && piece->starup ? *piece->starup : role::StarPreview{};
  const role::StatLine* lines[2] = {nullptr, nullptr};
  if (piece && piece->body) {
    for (std::size_t k = 0; k < 2 && k < piece->body->basestats.size(); ++k) lines[k] = &piece->body->basestats[k];
  }
  draw::picture(p.w(Page::KXWidget560), "ui", piece && piece->look ? piece->look->frame : -1);
  const host::WidgetPtr statIcon[2] = {p.w(Page::KXWidget562), p.w(Page::KXWidget565)};
  const host::WidgetPtr now[2] = {p.w(Page::KXLabel563), p.w(Page::KXLabel566)};
  const host::WidgetPtr next[2] = {p.w(Page::KXLabel564), p.w(Page::KXLabel567)};
  const std::optional<std::int64_t> bonusNow[2] = {
      preview.filled ? std::optional(preview.current1) : std::nullopt,
      preview.filled ? std::optional(preview.current2) : std::nullopt};
  const std::optional<std::int64_t> bonusNext[2] = {preview.next1, preview.next2};
  for (int k = 0; k < 2; ++k) {
    draw::picture(statIcon[k], "buttontpz", lines[k] && lines[k]->statsicon ? *lines[k]->statsicon : -1);
    draw::text(now[k], percent("+", bonusNow[k]));
    draw::text(next[k], percent("-->+", bonusNext[k]));
  }
  const role::StarMaterialPtr materials[2] = {preview.material1, preview.material2};
  const std::optional<std::int64_t> needed[2] = {preview.materialnum1, preview.materialnum2};
  const host::WidgetPtr frames[2] = {p.w(Page::KXWidget568), p.w(Page::KXWidget570)};
  const host::WidgetPtr icons[2] = {p.w(Page::KXWidget969), p.w(Page::KXWidget970)};
  const host::WidgetPtr counts[2] = {p.w(Page::KXLabel569), p.w(Page::KXLabel581)};
  const bool top = preview.filled && preview.isMAX == 1;
  for (int k = 0; k < 2; ++k) {
    const role::StarMaterial* m = materials[k].get();
    draw::picture(icons[k], m ? m->icon : std::nullopt, look::kRowIconScale);
    std::optional<int> particle;
    if (m && m->particle >= 0) particle = m->particle;
    c.get<Effects>().Particle_effect(
        particle, icons[k], {.scaleX = look::kRowIconScale, .scaleY = look::kRowIconScale});
    if (top) {
      draw::picture(frames[k], std::nullopt);
      draw::text(counts[k], "");
      draw::text(next[k], "  已满级");
      continue;
    }
    draw::picture(frames[k], "ui", m ? m->frame_small : -1);
    const std::optional<std::int64_t> owned = m ? std::optional(m->num) : std::nullopt;
    const bool short_ = owned && needed[k] && *owned < *needed[k];
    draw::text(counts[k], count(owned) + "/" + count(needed[k]), short_ ? look::kRed : look::kWhite);
  }
  // With no piece to show nothing can be starred.
  const bool usable = piece && !top;
  draw::usable(p.w(Page::KXWidget582), usable);
  draw::usable(p.w(Page::KXWidget583), usable);
  const std::int64_t stars = piece && piece->body ? piece->body->starlevel : 0;
  for (int i = 0; i < 10; ++i) {
    draw::picture(p.w(*kStars[i]), "ui", stars >= i + 1 ? look::kStarLit : look::kStarUnlit);
  }
  showPieceIcon(p.w(Page::KXWidget446), piece.get(), animate);
  if (clearHints) c.get<RollMessages>().Close_RollMsg();
  draw::visible(p.w(Page::KXWidget96), Role_selected == 0);
  c.get<ZyhqManager>().zyhq_qiehuan(kMaterialsLook);
}

void ForgeScreen::onStarUpIndex(host::WidgetEvent ev) { ls_starup_selected = ev.index; }

void ForgeScreen::onStarUpRow(host::WidgetEvent) {
  FormOf<Page> p(pageForm[kStarUpTab]);
  if (!pickPieceRow(p.w(Page::ListScroll553), starUpRows, starup_selected, ls_starup_selected)) return;
  showStarUpDetail(true, true);
}

void ForgeScreen::onStarUp(host::WidgetEvent) { starUp(0); }
void ForgeScreen::onStarUpOnce(host::WidgetEvent) { starUp(1); }

void ForgeScreen::starUp(std::int64_t mode) {
  if (!pieceAt(starup_selected)) return;
  std::weak_ptr<ForgeScreen> weak = self();
  forge().StarEquip(
      [weak] {
        auto me = weak.lock();
        if (!me || !me->isOpen()) return;
        auto& c = me->client();
        c.get<Effects>().UpSkeletonAnimation(me, me->starUpSuccess, {}, kSuccessSkeleton, kSuccessAnimation,
                                             kSuccessX, kSuccessY, false);
        me->Streng_setmoney();
        FormOf<Page> p(me->pageForm[kStarUpTab]);
        EquipPtr now = me->pieceAt(me->starup_selected);
        me->refillPieceRow(p.w(Page::ListScroll553), kRows, me->starup_selected, now);
        me->showStarUpDetail(false, false);
      },
      Role_selected, starup_selected, mode);
}

void ForgeScreen::onMaterialDown(host::WidgetEvent ev) {
  if (!ev.widget) return;
  EquipPtr piece = pieceAt(starup_selected);
  if (!piece || !piece->starup) return;
  const int tag = ev.widget->getTag();
  role::StarMaterialPtr m = tag == Page::KXWidget969.tag   ? piece->starup->material1
                            : tag == Page::KXWidget970.tag ? piece->starup->material2
                                                           : nullptr;
  if (!m || (m->name.empty() && m->desc.empty())) return;
  client().get<Dialogs>().popTipsForm(self(), m->name, formats::ConvertRGB(m->namecolor), m->desc, ev.x, ev.y);
}

void ForgeScreen::onTipsClose(host::WidgetEvent) { client().get<Dialogs>().tips_close(*this); }

void ForgeScreen::onGlow(host::WidgetEvent) { guangwu_Main(client()); }

}  // namespace pilgrim::forge
