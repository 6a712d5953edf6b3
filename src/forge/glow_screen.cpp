/*
 * Reads the hero's glow level, school and wing once when the preview opens, then draws everything
 * through one function. Opening calls it with step 0, the two paging buttons with -1 and +1; it
 * clamps the level, rewrites the texts and dresses the model again. The previewed level and the
 * hero's own are kept apart: paging moves the first, while the second decides the current mark and
 * the colour of the requirement.
 */
#include "forge/glow_screen.h"

#include <algorithm>

#include "core/client.h"
#include "forge/forge_screen.h"
#include "framework/formats.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "role/role_handle.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {
constexpr int kTextSize = 20;
constexpr int kStandAction = 1;
}  // namespace

void GlowScreen::bind(Binder<GlowScreen, Layout>& b) {
  b.touch(Layout::KXWidget40, TouchEvent::UpInside, &GlowScreen::onPrevious);
  b.touch(Layout::KXWidget42, TouchEvent::UpInside, &GlowScreen::onNext);
  b.touch(Layout::KXWidget7, TouchEvent::UpInside, "close", &GlowScreen::onClose);
  b.touchOp(Layout::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

void GlowScreen::onOpen() {
  widget = w(Layout::KXWidget2);
  lists::setNodeAnchorPoint(*w(Layout::KXWidget5), 0.0f, 0.5f);
  auto& hero = client().host().game().getGameHero();
  cur_weapen = hero.getPropValue(role::hero_prop::WeaponGlow).value_or(0);
  // A hero without a glow starts at level 1 while cur_weapen stays 0, so level 1 shows red and
  // without the current mark.
  weapen = cur_weapen == 0 ? 1 : cur_weapen;
  school = hero.getPropValue(role::hero_prop::School).value_or(0);
  wing = hero.getPropValue(role::hero_prop::Wing).value_or(-1);
  showLevel(0);
}

void GlowScreen::showLevel(int step) {
  auto& c = client();
  const auto& stars = c.get<GlobleManager>().equipColors().guangwu_star;  // by level, from 1
  const std::int64_t levels = stars.empty() ? 0 : static_cast<std::int64_t>(stars.size()) - 1;
  if (levels <= 0) return;
  // With six entries the levels run from 1 to 5: a step of +1 from 5 clamps back to 5 and returns
  // below, so paging past an end redraws nothing, while step 0 goes on to draw.
  const std::int64_t next = std::clamp<std::int64_t>(weapen + step, 1, levels);
  if (step != 0 && next == weapen) return;
  weapen = next;
  w(Layout::KXWidget6)->setVisible(weapen == cur_weapen);
  const std::string level = std::to_string(weapen);
  const int colour = weapen <= cur_weapen ? look::kWhite : look::kRed;
  auto holder = w(Layout::KXWidget4);
  holder->removeAllChildren();
  const std::string line = level + "级光武需要主角每件装备达到" +
                           std::to_string(stars[static_cast<std::size_t>(weapen)]) + "星";
  richtext::creatTextPicInNode(
      c, *holder, richtext::paragraph({{line, kTextSize, formats::ConvertRGB(colour)}}));
  lists::showText(*w(Layout::KXLabel3), level + "级光武");
  // The figure is the forge's hero entry's, the hero's own when the forge has not listed it.
  std::optional<std::string> actor;
  const auto& members = c.get<strengthen::StrengthenHandle>().Strengthen_Data.members;
  if (!members.empty() && !members.front()->actorName.empty()) actor = members.front()->actorName;
  c.get<Effects>().changeEquip_effect(w(Layout::KXWidget5), actor, kStandAction, school, weapen, wing);
}

void guangwu_Main(Client& client) { GlowScreen::open(client); }

}  // namespace pilgrim::forge
