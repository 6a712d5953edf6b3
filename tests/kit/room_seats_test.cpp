// The screen kit's room seats: which of a seat's widgets show for an empty seat, the player's own,
// another member's, under the captain or not, by the team room's and the couple room's rules; and
// a cell, empty or holding a unit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/room_seats.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

// Draws seats and cells on bare widgets and compares what ends up visible with what each case
// expects. The fixture makes one hidden widget per descriptor and keeps it by name, and the
// drawing code gets references to those same widgets. A seat case therefore lists exactly what the
// drawing turned on. The cell test reuses four of the widgets and also checks the text and the
// log.
constexpr WidgetInfo kAvatar{"avatar", 2, "Widget"}, kName{"name", 3, "Label"},
    kPet{"pet", 4, "Label"}, kFourth{"fourth", 5, "Label"}, kReady{"ready", 6, "Widget"},
    kCaptain{"captain", 7, "Widget"}, kChange{"change", 8, "Button"}, kEmpty1{"empty1", 9, "Label"},
    kEmpty2{"empty2", 10, "Label"}, kButton{"button", 11, "Button"},
    kCaption{"caption", 12, "Label"};
// Visible names are collected in this order, so the expected lists below must follow it too: "pet"
// before "fourth", "caption" last.
constexpr const WidgetInfo* kSeatWidgets[] = {&kAvatar,  &kName,   &kPet,    &kFourth,
                                              &kReady,   &kCaptain, &kChange, &kEmpty1,
                                              &kEmpty2,  &kButton, &kCaption};

struct Seats {
  Harness h;
  std::map<std::string, host::WidgetPtr> made;
  // Every widget starts hidden, so one the drawing leaves alone counts as not shown. Asking twice
  // for the same descriptor replaces the entry in the map, and the earlier widget is no longer
  // looked at.
  WidgetRef ref(const WidgetInfo& info) {
    auto w = h.host.factory().createNode(std::string(info.className));
    w->setVisible(false);
    made[std::string(info.name)] = w;
    return WidgetRef(w, "seats", info);
  }
  SeatView view() {
    return SeatView{ref(kAvatar),  ref(kName),   ref(kPet),    ref(kFourth),
                    ref(kReady),   ref(kCaptain), ref(kChange), ref(kEmpty1),
                    ref(kEmpty2),  ref(kButton), ref(kCaption)};
  }
  // The names of the widgets that show, in the view's order.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const WidgetInfo* info : kSeatWidgets)
      if (made.at(std::string(info->name))->isVisible()) out.emplace_back(info->name);
    return out;
  }
};

TEST(RoomSeats, WhatEachSeatShows) {
  const SeatRules team{};
  // With both rules off, another's seat seen by the captain shows only avatar and name; under the
  // team rules the same seat adds the fourth label and the button.
  const SeatRules couple{.captainRemoves = false, .fourthShownWithMember = false};
  Seat member;
  member.member = true;
  member.name = "悟空";
  // The three variants are copies of the plain member with one field changed, so an extra name in
  // their rows comes from that field alone.
  Seat leader = member;
  leader.captain = true;
  Seat ready = member;
  ready.ready = true;
  Seat withPartner = member;
  withPartner.petName = "小白龙";
  struct Case {
    std::string road;
    Seat seat;
    bool own, captain;
    SeatRules rules;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases{
      {"an empty seat", Seat{}, false, false, team, {"empty1", "empty2", "button"}},
      {"an empty seat of the couple room", Seat{}, false, true, couple,
       {"empty1", "empty2", "button"}},
      {"the own seat", member, true, false, team, {"avatar", "name", "fourth", "change"}},
      {"another's seat under the captain: his remove button", member, false, true, team,
       {"avatar", "name", "fourth", "button"}},
      {"another's seat in the couple room: no remove button, the fourth label left as it was",
       member, false, true, couple, {"avatar", "name"}},
      {"another's seat, the player no captain", member, false, false, team,
       {"avatar", "name", "fourth"}},
      {"the captain's seat wears his mark, never the ready one", leader, false, false, team,
       {"avatar", "name", "fourth", "captain"}},
      {"a ready member", ready, false, false, team, {"avatar", "name", "fourth", "ready"}},
      {"a member with a partner shows it and its caption", withPartner, false, false, team,
       {"avatar", "name", "pet", "fourth", "caption"}},
  };
  for (const auto& c : cases) {
    // A new set for each case, since visibility left by an earlier drawing would be counted as
    // shown.
    Seats s;
    SeatView v = s.view();
    drawRoomSeat(s.h.client, v, c.seat, c.own, c.captain, c.rules, "seats");
    EXPECT_EQ(s.shown(), c.shown) << c.road;
  }
}

TEST(RoomSeats, ACellEmptyOrHoldingAUnit) {
  struct Case {
    std::string road;
    std::optional<CellUnit> unit;
    bool figure, plate;
    std::string power;
  };
  CellUnit plain{.id = 5, .actor = "guai01", .fight = 3200, .marker = 250};
  CellUnit refused = plain;
  // The slash and dots make this no plain name. The figure is dropped and logged, while the power
  // 3200 is still written.
  refused.actor = "../guai01";
  const std::vector<Case> cases{
      {"an empty cell", std::nullopt, false, false, ""},
      {"a unit: its figure and power", plain, true, true, "3200"},
      {"a figure name that is no plain name draws no figure", refused, false, true, "3200"},
  };
  for (const auto& c : cases) {
    Seats s;
    const CellView v{s.ref(kAvatar), s.ref(kName), s.ref(kPet), s.ref(kCaption)};
    // Figure holder and plate start visible here, unlike in the seat test, so the empty cell
    // passes only if the drawing hides them.
    s.made["name"]->setVisible(true);
    s.made["caption"]->setVisible(true);
    drawRoomCell(s.h.client, v, c.unit, "room");
    EXPECT_EQ(s.made["name"]->isVisible(), c.figure) << c.road;
    EXPECT_EQ(s.made["caption"]->isVisible(), c.plate) << c.road;
    if (c.unit) {
      EXPECT_EQ(s.made["pet"]->getString(), c.power) << c.road;
    }
    // The log line is expected for the refused name alone: an empty cell has no figure either but
    // must stay silent.
    EXPECT_EQ(s.h.logged("room figure"), c.unit && !c.figure) << c.road;
  }
}

}  // namespace
}  // namespace pilgrim::kit
