/*
 * Feeds experience items to one pet, by single taps or by a held press. Every use goes through
 * `use`, which numbers the request; the answers wait in the handle's queue, and the `apply_`
 * countdown takes them out one by one. Applying one raises `PetChange::ExpItems`, which brings
 * `redraw` to refresh the level, bar and counts. Two things describe a held press: `repeat_` sends
 * the uses, and `repeating_` lasts until the finger is lifted.
 */
#include "pet/pet_exp.h"

#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "pet/pet_screen.h"

namespace pilgrim::pet {

namespace {

using Y = layouts::cw_ys;

constexpr const char* kHint = "点击经验道具图标可为宠物增加经验，长按图标可连续使用经验道具";
constexpr float kFrameScale = 0.9f;
constexpr float kIconScale = 0.65f;
constexpr float kParticleScale = 0.6f;
constexpr float kDescWidth = 128;

struct Slot {
  WidgetName<Y> area, frame, icon, desc, count, hidden;
};
// A slot's place here is also the index of its item in the record and the number handed to `onTap`
// and `onLongPress`.
constexpr std::array<Slot, 3> kSlots{{
    {Y::KXWidget1198, Y::KXWidget1197, Y::KXWidget1200, Y::KXWidget141, Y::KXLabel260, Y::KXLabel31},
    {Y::KXWidget1207, Y::KXWidget1206, Y::KXWidget1208, Y::KXWidget143, Y::KXLabel285, Y::KXLabel33},
    {Y::KXWidget1211, Y::KXWidget1210, Y::KXWidget1212, Y::KXWidget145, Y::KXLabel286, Y::KXLabel34},
}};

}  // namespace

void PetExpScreen::bind(Binder<PetExpScreen, Layout>& b) {
  b.touchEach(kSlots, &Slot::area, TouchEvent::UpInside, "selectItem_PetAddExperience",
              &PetExpScreen::onTap);
  for (const auto& slot : kSlots) {
    b.touch(slot.area, TouchEvent::UpOutside, "Pet_SelectItem_TouchUpOutside",
            &PetExpScreen::onUpOutside);
  }
  b.touchEach(kSlots, &Slot::area, TouchEvent::LongTime,
              "selectItem_PetAddExperience_TouchLongTime", &PetExpScreen::onLongPress);
  b.touch(Y::KXWidget1114, TouchEvent::UpInside, "close_PetAddExperience", &PetExpScreen::onClose);
}

PetHandle& PetExpScreen::handle() const { return client().get<PetHandle>(); }

void PetExpScreen::PetAddExperienceOpen(Client& client, std::int64_t pet) {
  // Emptied before the dialog opens, so answers left from an earlier visit are not applied in this
  // one.
  client.get<PetHandle>().petAddExpDataCache().clear();
  open(client, pet);
}

void PetExpScreen::onOpen(std::int64_t fed) {
  petId_ = fed;
  petAddExpCount_ = 0;
  repeating_ = false;
  drawPet();
  if (pet()) setPetExperienceItems();
  // Following starts after the first drawing, so `redraw` only ever meets a dialog that is already
  // filled.
  follow(handle().changes);
  apply_.startCounting(kApplyInterval, whileOpen(&PetExpScreen::applyOne));
}

// The guard for the rest of the class: it returns an entry only when the pet is listed, has its
// information and the item record has arrived. The other methods dereference `info` and
// `petAddExperienceData()` without further checks, so they must test this first.
const PetEntry* PetExpScreen::pet() const {
  const PetEntry* e = handle().entry(petId_);
  if (!e || !e->info || !handle().petAddExperienceData()) return nullptr;
  return e;
}

void PetExpScreen::redraw(PetChange what) {
  // Other changes to the pets are passed over; pictures, particles and item texts are set once at
  // opening, and only pet and counts are drawn again.
  if (what != PetChange::ExpItems) return;
  drawPet();
  if (pet()) drawCounts();
}

void PetExpScreen::applyOne(std::int64_t) { handle().applyQueuedExp(); }

void PetExpScreen::drawPet() {
  handle().clearUsePropFail();
  const PetEntry* e = pet();
  if (!e) return;
  auto portrait = w(Y::KXWidget1190);
  client().get<Effects>().SetRoleSkeletonPicture(portrait.ptr(), returnPetHeadActorName(e->actorName),
                                                 3, 1.0f, 0, portrait->getContentSize().height / 2);
  lists::showPicture(*w(Y::KXWidget1115), "ui", EQUIP_QUALITY[petQualityRow(e->quality)].frame,
                     kFrameScale);
  const PetInfoRecord& info = *e->info;
  lists::showText(*w(Y::KXLabel59), std::to_string(info.level) + "级");
  w(Y::KXScrollBar114)->setPercentage(barPercent(info._exp, info.nextExp));
  lists::showText(*w(Y::KXLabel113), std::to_string(info._exp) + "/" + std::to_string(info.nextExp));
  lists::showText(*w(Y::KXLabel1149), kHint);
}

// Needs a non-null `pet()`, as `onOpen` checks, because the record is dereferenced at once.
void PetExpScreen::setPetExperienceItems() {
  const PetExpItemRecord& record = *handle().petAddExperienceData();
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kSlots.size(); ++k) {
    const Slot& slot = kSlots[k];
    const PetExpItem& item = record.items[k];
    const Quality& q = EQUIP_QUALITY[itemQualityRow(item.quality)];
    lists::showPicture(*w(slot.frame), "ui", q.smallFrame);
    auto icon = w(slot.icon);
    lists::showPicture(*icon, formats::retuniconactor(item.iconIdx), kIconScale);
    Effects::ParticleOptions particle;
    particle.scaleX = particle.scaleY = kParticleScale;
    effects.Particle_effect(q.particle, icon.ptr(), std::move(particle));
    // The item's text is the server's: it shows as itself, never as markup.
    richtext::creatTextPicInNode(client(), *w(slot.desc),
                                 "<S s='18' t=' " + richtext::escapeMarkup(item.desc) + " ' />",
                                 kDescWidth);
    w(slot.hidden)->setVisible(false);
  }
  drawCounts();
}

void PetExpScreen::drawCounts() {
  const PetExpItemRecord& record = *handle().petAddExperienceData();
  for (std::size_t k = 0; k < kSlots.size(); ++k) {
    lists::showText(*w(kSlots[k].count),
                    formats::ReturnNumStrByNum(static_cast<double>(record.items[k].propNums), 1, 1));
  }
}

void PetExpScreen::use(std::int64_t item) {
  // Raised before sending, so the first use of a visit carries 1; count 0 stands for the item list
  // and must not be sent for a use.
  ++petAddExpCount_;
  handle().PetAddExperienceUseItem(petId_, item, 1, petAddExpCount_, {});
}

void PetExpScreen::onTap(int slot, host::WidgetEvent) {
  // The release that ends a long press uses no item.
  if (repeating_) {
    endRepeat();
    return;
  }
  // A refusal left from an earlier use is dropped, so it cannot stop what this press starts.
  handle().clearUsePropFail();
  if (!pet()) return;
  use(handle().petAddExperienceData()->items[static_cast<std::size_t>(slot)].propId);
}

void PetExpScreen::onLongPress(int slot, host::WidgetEvent) {
  handle().clearUsePropFail();
  if (!pet()) return;
  // The item of the slot when the press began, whatever answers are applied meanwhile.
  const std::int64_t item =
      handle().petAddExperienceData()->items[static_cast<std::size_t>(slot)].propId;
  // The first use goes out at once, since the countdown's first tick comes only after the
  // interval: a press held for 1.2 s sends uses at about 0, 0.5 and 1.0 s.
  use(item);
  repeating_ = true;
  repeat_.startCounting(kRepeatInterval, whileOpen(&PetExpScreen::repeat, item));
}

// One tick of a held press: the refusal is checked before sending, so no further use goes out once
// it has been seen.
void PetExpScreen::repeat(std::int64_t item, std::int64_t) {
  if (handle().isUsePropFail()) {
    handle().clearUsePropFail();
    // Stopped: the finger's release still ends the press without a use.
    endConti();
    return;
  }
  use(item);
}

void PetExpScreen::endRepeat() {
  repeating_ = false;
  endConti();
}

void PetExpScreen::endConti() { repeat_.stop(); }

// A finger that slides off the icon never reaches `onTap`, so the repetition has to be ended here
// too. An ordinary press released outside uses nothing.
void PetExpScreen::onUpOutside(host::WidgetEvent) {
  if (repeating_) endRepeat();
}

void PetExpScreen::onClose(host::WidgetEvent) {
  // Answers still queued wait for the next opening, which empties the queue.
  close();
}

}  // namespace pilgrim::pet
