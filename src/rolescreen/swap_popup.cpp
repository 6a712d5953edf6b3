/*
 * Builds a row for each candidate with the figure, equipment power and a fighting mark, then swaps
 * all worn equipment between the shown member and the tapped one. The list handler stores the
 * touched index and the row handler reads it, so the index must arrive first. The swap's callback
 * refreshes the records, announces the change and closes the popup.
 */
#include "rolescreen/swap_popup.h"

#include <string>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/widgets/lists.h"
#include "role/role_handle.h"
#include "rolescreen/party.h"

namespace pilgrim::rolescreen {

namespace {
using L = layouts::juesehuanzhuang;
using R = SwapScreen::Row;
}  // namespace

void SwapScreen::bind(Binder<SwapScreen, Layout>& b) {
  b.listIndex(L::ListScroll308, "Role_OneKey_ListSelect", &SwapScreen::onCandidateTouched);
  b.touch(L::KXWidget307, TouchEvent::UpInside, "Role_OneKey_Close", &SwapScreen::onClose);
}

void SwapScreen::bindRow(Binder<SwapScreen, Row>& b) {
  b.touch(R::KXWidget475, TouchEvent::DownUpNoDrag, "Role_OneKey_Selected",
          &SwapScreen::onCandidate);
}

void SwapScreen::onOpen(int shown, std::vector<int> candidates) {
  shown_ = shown;
  candidates_ = std::move(candidates);
  auto list = w(L::ListScroll308);
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  auto me = self();
  list->removeListNodeAll();
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const int member = candidates_[i];
    auto row = makeForm<Row>(c);
    // Stopping here keeps row positions equal to candidate positions, which the tap handler relies
    // on.
    if (!row) break;
    bindForm(c, row, me, &SwapScreen::bindRow);
    bool fighting = member == 0;
    std::string actor = role.role_data()->actorname;
    if (member > 0) {
      // Members count from 1 here while the vector counts from 0: member 3 reads entry 2.
      const auto& p = *role.Back_Role_Data()[static_cast<std::size_t>(member - 1)];
      actor = p.actorname;
      fighting = p.isfight == 1;
    }
    c.get<Effects>().SetRoleSkeletonPicture(row.w(R::KXWidget475), actor, 1, 0.73f, 0, -4);
    auto power = row.w(R::KXLabel9);
    power->setString(std::to_string(equipmentPower(memberEquip(role, member), member == 0)));
    auto mark = row.w(R::KXWidget474);
    mark->setVisible(fighting);
    if (fighting) lists::setPicture(mark.get(), "ui", 57);
    list->insertNodeByIndex(row.form(), static_cast<int>(i));
  }
  list->RefreshLayout();
  lists::ListSlideControl(*list);
}

void SwapScreen::onCandidateTouched(host::WidgetEvent ev) {
  // A negative index means no row, so the earlier choice stays.
  if (ev.index >= 0) touchedCandidate_ = ev.index;
}

void SwapScreen::onCandidate(host::WidgetEvent) {
  // The index starts at 0, so this check also covers an empty candidate list.
  if (touchedCandidate_ < 0 || touchedCandidate_ >= static_cast<int>(candidates_.size())) return;
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  const int chosen = candidates_[static_cast<std::size_t>(touchedCandidate_)];
  const auto shownId = memberId(role, shown_);
  const auto chosenId = memberId(role, chosen);
  if (!shownId || !chosenId) return;
  Client* cp = &c;
  const std::int64_t a = *shownId, b = *chosenId;
  // The callback keeps copies of both ids and the client pointer, so the record updates do not
  // read the popup's fields.
  role.swapzb(
      [cp, a, b, closed = whileOpen(&SwapScreen::swapped)] {
        auto& records = cp->get<role::RoleHandle>();
        // Id -1 is refreshed through the hero's record; other ids go through the partner refresh
        // below.
        if (a == -1 || b == -1) records.ChangeRoleData();
        for (std::int64_t id : {a, b}) {
          if (id != -1) records.ChangePartenerDeta(id, false);
        }
        // Listeners are told after both records are refreshed, so they draw the new equipment.
        records.changes.notify(role::RoleChange{role::RoleChange::Kind::EquipmentSwapped, a});
        closed();
      },
      b, a);
}

void SwapScreen::onClose(host::WidgetEvent) { close(); }

void SwapScreen::swapped() { close(); }

}  // namespace pilgrim::rolescreen
