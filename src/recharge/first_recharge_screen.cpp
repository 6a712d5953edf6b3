/*
 * Shows the first-recharge rewards in fixed slots above one button that either claims them or
 * leads to recharge. The screen keeps no copy of the record: onOpen and each change notice call
 * fill, which reads it from FirstRechargeHandle, and the button decides by the same record when
 * pressed. A successful claim closes the screen and, if a partner card was among the rewards,
 * starts its reveal; a refused one gives the button back.
 */
#include "recharge/first_recharge_screen.h"

#include <array>
#include <optional>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "framework/openers.h"
#include "kit/openers.h"

namespace pilgrim::recharge {

namespace {

using L = layouts::sc;
constexpr const char* kSheet = "chongzhi";
constexpr const char* kBanner = "img/dongtaijiazai.jpg";
constexpr const char* kGlowSkeleton = "tongyongguang";
constexpr const char* kGlowAnimation = "tongyongguang";
// Lifts the glow this far above the middle of the button.
constexpr float kGlowRise = 10.0f;
constexpr int kClaimNormal = 45, kClaimPressed = 46;
constexpr int kRechargeNormal = 49, kRechargePressed = 50;
constexpr int kTipsSize = 20;

// The widgets of one reward cell, gathered so that fill can treat the cells alike.
struct Slot {
  WidgetName<L> frame, icon, name, count, highlight;
};
// The order matters: position k here shows rewards[k], and tipOf uses its index on the same list.
// The array's size is tied to kRewards, the count the push parser reads.
constexpr std::array<Slot, FirstRecharge::kRewards> kSlots{{
    {L::KXWidget319, L::KXWidget321, L::KXLabel320, L::KXLabel206, L::KXWidget322},
    {L::KXWidget323, L::KXWidget325, L::KXLabel324, L::KXLabel208, L::KXWidget326},
    {L::KXWidget327, L::KXWidget329, L::KXLabel328, L::KXLabel209, L::KXWidget330},
    {L::KXWidget331, L::KXWidget333, L::KXLabel332, L::KXLabel210, L::KXWidget334},
}};

FirstRechargeHandle& handle(Client& c) { return c.get<FirstRechargeHandle>(); }

}  // namespace

void FirstRechargeScreen::bind(Binder<FirstRechargeScreen, Layout>& b) {
  b.touchOp(L::KXWidget318, TouchEvent::UpInside, "close");
  kit::TipCells<Layout>::bind(b, "sc_KXWidget321_Event_TouchUpInside", kSlots, &Slot::icon);
  b.touch(L::KXWidget335, TouchEvent::UpInside, "sc_KXWidget335_Event_TouchUpInside",
          &FirstRechargeScreen::onMain);
}

void FirstRechargeScreen::sc_Main(Client& client) { open(client); }

void FirstRechargeScreen::onOpen() {
  // Followed before the first fill, so a later push reaches redraw while the screen is open.
  follow(handle(client()).changes);
  // The glow is the screen's own, once however often the record comes.
  auto button = w(L::KXWidget335);
  // Placed from the button's own size: on a button 200 wide and 60 high it sits at 100, 40. If no
  // skeleton is created, the screen goes on without the glow.
  if (auto glow = client().host().skeletonPlayer().createInUI(
          kGlowSkeleton, kGlowAnimation, button->getContentSize().width / 2,
          button->getContentSize().height / 2 + kGlowRise, true)) {
    button->addChild(glow);
  }
  fill();
}

void FirstRechargeScreen::redraw(FirstRechargeChange) { fill(); }

// Runs again on every record, so it must only set things and never add children that would pile
// up. Without a record it leaves the screen untouched.
void FirstRechargeScreen::fill() {
  Client& c = client();
  const auto& rec = handle(c).firstPay();
  if (!rec) return;
  auto& h = c.host();
  w(L::KXWidget254)->setWidgetStateNode(
      0, h.factory().createSprite(h.extension().getFilePath(kBanner)));
  auto& effects = c.get<Effects>();
  for (std::size_t k = 0; k < kSlots.size(); ++k) {
    const Slot& s = kSlots[k];
    auto icon = w(s.icon);
    // A slot beyond the rewards received is passed over and keeps what it showed before.
    if (k >= rec->rewards.size()) continue;
    const rewards::RewardRecord& r = rec->rewards[k].reward;
    // A negative frame means none: the frame widget is then not touched.
    if (r.frame >= 0) lists::showPicture(*w(s.frame), "ui", r.frame, kRewardScale);
    lists::showPicture(*icon, r.icon, kRewardScale);
    // The pressed-state node is scaled by itself to match the icon, and it may be absent.
    if (auto pressed = w(s.highlight)->getWidgetStateNode(1)) pressed->setScale(kRewardScale);
    lists::showText(*w(s.name), r.name, r.namecolor);
    w(s.count)->setString(formats::ReturnNumStrByNum(static_cast<double>(r.num), 1, 1));
    Effects::ParticleOptions particle;
    particle.scaleX = kRewardScale;
    particle.scaleY = kRewardScale;
    // A negative particle becomes an empty option, yet the call is still made for the icon.
    effects.Particle_effect(r.particle >= 0 ? std::optional<int>(r.particle) : std::nullopt,
                            icon.ptr(), particle);
  }
  auto button = w(L::KXWidget335);
  // The pictures follow the same test as onMain, so what the button shows agrees with what a press
  // does.
  if (rec->claimable()) {
    lists::setBtnBackground(button.ptr().get(), kClaimNormal, kClaimPressed, kSheet);
  } else {
    lists::setBtnBackground(button.ptr().get(), kRechargeNormal, kRechargePressed, kSheet);
  }
}

// Reads the record at the moment of asking, so the tip matches the latest push; with no record, or
// an index past its rewards, there is no tip.
std::optional<kit::Tip> FirstRechargeScreen::tipOf(int index) {
  const auto& rec = handle(client()).firstPay();
  if (!rec || index >= static_cast<int>(rec->rewards.size())) return std::nullopt;
  const rewards::RewardRecord& r = rec->rewards[static_cast<std::size_t>(index)].reward;
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), richtext::plainSpan(r.desc, kTipsSize)};
}

// Claims only when lqflag is 1. A missing record or another flag value goes to the recharge entry
// instead, in the mode that names this screen as the caller to close.
void FirstRechargeScreen::onMain(host::WidgetEvent) {
  Client& c = client();
  const auto& rec = handle(c).firstPay();
  if (rec && rec->claimable()) {
    // One claim at a time: the button takes touches again when the server has answered.
    w(L::KXWidget335)->setTouchEnabled(false);
    handle(c).claim(whileOpen(&FirstRechargeScreen::claimed), self(),
                    whileOpen(&FirstRechargeScreen::claimRefused));
    return;
  }
  c.get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                    QuickEntryId::Recharge);
}

// Order matters: the sound, then the partner card is picked out, then the screen closes, and only
// then does the reveal open. With no partner card it ends at the close.
void FirstRechargeScreen::claimed() {
  Client& c = client();
  c.get<AudioPlayer>().playId(kClaimSound);
  // The record outlives the screen: the reveal reads it after the close.
  std::optional<FirstRechargeReward> partner;
  if (const auto& rec = handle(c).firstPay()) {
    // Copied by value, since the pointer leads into the record's vector, which a new push replaces
    // or forget clears.
    if (const FirstRechargeReward* p = rec->firstPartner()) partner = *p;
  }
  close();
  if (!partner) return;
  c.get<Openers>().open(openers::cardSkeletonAnimation, partner->actorname, partner->reward.name,
                        std::optional<std::int64_t>(partner->reward.namecolor), partner->hint());
}

// Undoes the lock set in onMain; after a success there is no need, as the screen closes.
void FirstRechargeScreen::claimRefused() { w(L::KXWidget335)->setTouchEnabled(true); }

}  // namespace pilgrim::recharge
