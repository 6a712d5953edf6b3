/*
 * Draws the read-only view of a player and his partners from the records that `ChakanHandle`
 * holds. Opening fills the member rows and the header from the first record, then `show` draws one
 * member's figure, info, captions and seven slots. Choosing a row takes two steps: the index event
 * stores the row, then the tap asks the handle for that row's equipment, and the completion calls
 * `show`. `selected_` changes only once a row is drawn, so a slot tap reads the member on screen
 * and not one still being fetched.
 */
#include "playerinfo/chakan_screen.h"

#include <array>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "rolescreen/item_tooltips.h"

namespace pilgrim::playerinfo {

namespace {

using L = layouts::chakan_ziliao;
using kit::MemberRows;

constexpr int kSlotSound = 12;
constexpr float kDropIn = 50;
constexpr int kStandAction = 1;
constexpr int kMottoSize = 20;
constexpr int kEmptyWingFrame = 442;
constexpr int kEmptySlotQuality = 2;
// Picture ids in "chakan", matched by position to `kCaptions`. The partner ids run downwards, so
// the first caption is 22 for the hero and 30 for a partner.
constexpr std::array<int, 4> kHeroCaptions{22, 23, 24, 25};
constexpr std::array<int, 4> kPartnerCaptions{30, 29, 28, 27};

struct SlotW {
  WidgetName<L> frame, icon;
};
// The position here is also the slot number that `onSlot` receives and the index into a member's
// `zbs`, so the order must match the equipment data. Entry 6 is the wing.
const std::array<SlotW, 7> kSlotW{{{L::KXWidget220, L::KXWidget371},
                                   {L::KXWidget59, L::KXWidget60},
                                   {L::KXWidget65, L::KXWidget66},
                                   {L::KXWidget73, L::KXWidget74},
                                   {L::KXWidget75, L::KXWidget76},
                                   {L::KXWidget77, L::KXWidget78},
                                   {L::KXWidget203, L::KXWidget204}}};
const std::array<WidgetName<L>, 4> kCaptions{L::KXWidget299, L::KXWidget85, L::KXWidget86,
                                             L::KXWidget87};
// Label k shows `fdata[k]` of the drawn member.
const std::array<WidgetName<L>, 5> kInfo{L::KXLabel101, L::KXLabel116, L::KXLabel118,
                                         L::KXLabel119, L::KXLabel120};

ChakanHandle& handle(Client& c) { return c.get<ChakanHandle>(); }

}  // namespace

void ViewScreen::bind(Binder<ViewScreen, Layout>& b) {
  b.listIndex(L::ListScroll82, "ziliao_ListScroll82_Event_IndexSelected", &ViewScreen::onRowIndex);
  b.scroll(L::ListScroll82.name, "ziliao_ListScroll82_ScrollBegin", &ViewScreen::onScroll);
  b.touchEach(kSlotW, &SlotW::icon, TouchEvent::UpInside, "ziliao_KXWidget371_Event_TouchUpInside",
              &ViewScreen::onSlot);
  b.touch(L::KXWidget312, TouchEvent::UpInside, "close", &ViewScreen::onClose);
}

void ViewScreen::ziliao_Main(Client& client) { open(client); }

kit::MemberRow ViewScreen::memberRow(const ViewedMember& m) const {
  kit::MemberRow r;
  r.name = m.name;
  r.nameColour = m.namecolor;
  r.actor = m.actorname;
  return r;
}

// Starts again from row 0. Clearing `shownBefore_` makes `show` treat row 0 as newly chosen and
// rebuild it, and the rows must be filled before that call because it rebuilds a node of the list.
void ViewScreen::onOpen() {
  Client& c = client();
  const auto& data = handle(c).Chakan_data();
  selected_ = 0;
  reported_ = 0;
  shownBefore_.reset();
  auto stand = w(L::KXWidget294);
  if (auto glow = c.host().skeletonPlayer().createInUI("jingjichang", "zhujiaoguangxiao", 110, 30,
                                                       true)) {
    stand->addChild(glow, -1);
  }
  std::vector<kit::MemberRow> rows;
  for (const auto& m : data) rows.push_back(memberRow(m));
  c.get<MemberRows>().fill(*w(L::ListScroll82), rows, -1, self());
  show(0, false);
  // `show` has already turned away row 0 of an empty list; here `front()` must not be reached
  // without a record.
  if (data.empty()) return;
  const ViewedMember& me = data.front();
  w(L::KXLabel69)->setString(me.name);
  w(L::KXLabel71)->setString(std::to_string(me.LV) + "级");
  w(L::KXLabel63)->setString(std::to_string(me.sumfighting));
  w(L::KXLabel67)->setString(me.fuqi);
  auto motto = w(L::KXTextPic57);
  // Without this, filling the view again would lay the new motto over the old one.
  motto->removeAllChildren();
  richtext::creatTextPicInNode(c, *motto, richtext::text({me.Motto, kMottoSize}), std::nullopt, 0, 1);
  c.get<UpLoadManager>().addNodePic(me.pnpath, w(L::KXWidget79).ptr(), std::string(L::name));
  // VIP 3 gives picture 125 and the text "3"; VIP 0 gives picture 126 and no number.
  lists::setPicture(w(L::KXWidget46).get(), "ui", me.VIP > 0 ? 125 : 126);
  w(L::KXBMPLabel47)->setString(me.VIP > 0 ? std::to_string(me.VIP) : "");
}

// Draws member `row` into the shared widgets; a row outside the data changes nothing. `animated`
// adds the slot sound and drops the icons in, which opening the view leaves out.
void ViewScreen::show(int row, bool animated) {
  Client& c = client();
  const auto& data = handle(c).Chakan_data();
  if (row < 0 || row >= static_cast<int>(data.size())) return;
  const ViewedMember& m = data[static_cast<std::size_t>(row)];
  auto list = w(L::ListScroll82);
  auto& rows = c.get<MemberRows>();
  // An empty `shownBefore_` differs from every row, so the first call always rebuilds. Choosing
  // the same row again skips the list but still redraws the rest.
  if (shownBefore_ != row) {
    // The earlier row is put back to its unchosen look only if the data still has it.
    if (shownBefore_ && *shownBefore_ < static_cast<int>(data.size())) {
      rows.rebuild(*list, *shownBefore_, memberRow(data[static_cast<std::size_t>(*shownBefore_)]),
                   false, self());
    }
    rows.rebuild(*list, row, memberRow(m), true, self());
    shownBefore_ = row;
    marks();
  }
  // The info column.
  lists::showPicture(*w(L::KXWidget88),
                     m.emblem ? std::optional<PictureSpec>(PictureSpec{m.emblem->second, m.emblem->first})
                              : std::nullopt);
  for (std::size_t k = 0; k < kInfo.size(); ++k) w(kInfo[k])->setString(m.fdata[k]);
  auto& effects = c.get<Effects>();
  if (m.hero) {
    // The effect call takes the school one lower than the record holds it: school 1 goes in as 0.
    effects.changeEquip_effect(w(L::KXWidget295).ptr(), m.actorname, kStandAction, m.school - 1,
                               m.weapen, m.wing);
  } else {
    effects.SetAnimationPicture(w(L::KXWidget295).ptr(), m.actorname, kStandAction);
  }
  const auto& captions = m.hero ? kHeroCaptions : kPartnerCaptions;
  for (std::size_t k = 0; k < kCaptions.size(); ++k) {
    lists::setPicture(w(kCaptions[k]).get(), "chakan", captions[k]);
  }
  w(L::KXWidget103)->setVisible(!m.hero);
  if (!m.hero) {
    w(L::KXLabel108)->setString(m.pettypes);
    lists::showPicture(*w(L::KXWidget107), m.emblem ? std::optional<PictureSpec>(PictureSpec{
                                                          m.emblem->second, m.emblem->first})
                                                    : std::nullopt);
  }
  // The slots.
  if (animated) c.get<AudioPlayer>().playId(kSlotSound);
  for (std::size_t k = 0; k < kSlotW.size(); ++k) {
    // A member without `zbs` goes through the loop with null records, so his slots are drawn as
    // empty.
    role::EquipPtr record = m.zbs ? (*m.zbs)[k] : nullptr;
    const bool item = record && !record->empty();
    auto frame = w(kSlotW[k].frame);
    auto icon = w(kSlotW[k].icon);
    const bool wing = k == 6;
    // The frame follows the item's look when there is one. Otherwise the hero gets a placeholder
    // frame, with its own picture for the wing, and a partner gets none.
    if (item && record->look) {
      lists::setPicture(frame.get(), "ui", record->look->frame);
    } else if (m.hero) {
      lists::setPicture(frame.get(), "ui",
                        wing ? kEmptyWingFrame : EQUIP_QUALITY[kEmptySlotQuality].frame);
    } else {
      lists::showPicture(*frame, std::nullopt);
    }
    // Called for empty slots too, since the same widget may still carry the particles of the
    // member drawn before.
    effects.Particle_effect(item && record->look ? std::optional<int>(record->look->particle)
                                                 : std::nullopt,
                            icon.ptr());
    // Six slots need only an item; the wing slot also needs the hero and `types` 0. A partner's
    // wing record is therefore never drawn as an icon.
    const bool shows = item && (!wing || (m.hero && record->types == 0));
    if (wing) w(L::KXWidget205)->setVisible(shows);
    if (!shows) {
      lists::showPicture(*icon, std::nullopt);
      continue;
    }
    if (animated) {
      host::Picture p;
      // An item without an icon picture falls back to the "icon" atlas with its `iconid`.
      p.atlas = record->icon ? std::string(record->icon->actorname) : "icon";
      p.id = record->icon ? record->icon->actionId : static_cast<int>(record->iconid);
      effects.widgetreplace2(icon.ptr(), p, kDropIn, std::nullopt, {}, std::nullopt, std::nullopt);
    } else {
      lists::showPicture(*icon, record->icon);
    }
  }
  selected_ = row;
}

void ViewScreen::marks() {
  lists::isListInHeadOrEnd(1, w(L::KXWidget61).get(), w(L::KXWidget57).get(), *w(L::ListScroll82));
}

void ViewScreen::onScroll(host::WidgetEvent) { marks(); }

void ViewScreen::onRowIndex(host::WidgetEvent ev) { reported_ = ev.index; }

// Relies on the index event having stored the tapped row first. The row is copied into the
// completion, so a later tap that moves `reported_` does not change which member this answer
// draws.
void ViewScreen::onRow(host::WidgetEvent) {
  const int row = reported_;
  handle(client()).viewRolePetsEquips(whileOpen(&ViewScreen::showRow, row), row);
}

// Opens the tooltip of the drawn member's item. Unfetched equipment, a null record or a nonzero
// `types` opens nothing, so an item of the first six slots can be visible and still have no
// tooltip.
void ViewScreen::onSlot(int equipSlot, host::WidgetEvent) {
  const auto& data = handle(client()).Chakan_data();
  if (selected_ < 0 || selected_ >= static_cast<int>(data.size())) return;
  const ViewedMember& m = data[static_cast<std::size_t>(selected_)];
  const auto slot = static_cast<std::size_t>(equipSlot);
  if (!m.zbs) return;
  const role::EquipPtr& record = (*m.zbs)[slot];
  if (!record || record->types != 0) return;
  auto& tooltips = client().get<rolescreen::ItemTooltips>();
  if (slot == 6) {
    tooltips.ViewWingDetails(record, 0, true);
  } else {
    tooltips.ViewEquipDetails(record);
  }
}

void ViewScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::playerinfo
