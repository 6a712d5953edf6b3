/*
 * Builds member rows for several screens and routes a tap back to the screen its row belongs to. A
 * screen registers a handler under its name with setOwner; fill and rebuild then make rows through
 * makeNormal and makeSelected, which bind the tap to the owner and draw the member. A tap runs
 * onRowTap, which asks AllFormTabPage for the handler stored under the owner's xmlName. A selected
 * row's tap is bound while the row is made, so setOwner must have run with Taken before that.
 */
#include "kit/member_rows.h"

#include <utility>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/effects/effects.h"
#include "framework/screens.h"
#include "kit/install.h"

namespace pilgrim::kit {

namespace {


// The tap of every row that takes one: the owner's screen is the proxy the row was bound with.
Task onRowTap(ProxyPtr owner, host::WidgetEvent ev) {
  // The cast gives null for a null owner or a proxy that is not a Screen, and the tap is then
  // dropped.
  auto screen = std::dynamic_pointer_cast<Screen>(owner);
  if (!screen) co_return;
  co_await screen->client().get<MemberRows>().AllFormTabPage(owner, ev);
}

void bindNormal(Binder<Screen, NormalRow>& b) {
  b.touch(NormalRow::KXWidget21, TouchEvent::DownUpNoDrag, "AllFormTabPage", &onRowTap);
}

void bindSelected(Binder<Screen, SelectedRow>& b) {
  b.touch(SelectedRow::KXWidget36, TouchEvent::DownUpNoDrag, "AllFormTabPage", &onRowTap);
}

}  // namespace

// Every owner installs its own typed handler: the forge, the skill screen, another player's view.
MemberRows::MemberRows(Client& client) : client_(client) {}

// Registering a name again replaces its handler, and None takes back an earlier Taken. Selected
// rows already made keep the binding they have.
void MemberRows::setOwner(const std::string& screen, Tap tap, SelectedRowTap selected) {
  owners_[screen] = std::move(tap);
  if (selected == SelectedRowTap::Taken) {
    selectedTaps_.insert(screen);
  } else {
    selectedTaps_.erase(screen);
  }
}

void MemberRows::draw(const FormOf<NormalRow>& row, const MemberRow& m) {
  if (!row) return;
  auto name = row.w(NormalRow::KXLabel22);
  name->setString(m.name);
  name->setColor(formats::ConvertRGB(m.nameColour));
  row.w(NormalRow::KXWidget24)->setVisible(m.inLineup);
}

void MemberRows::draw(const FormOf<SelectedRow>& row, const MemberRow& m) {
  if (!row) return;
  row.w(SelectedRow::KXWidget40)->setVisible(m.inLineup);
  // With no actor the figure widget is left as it is, so a row drawn before with a figure isn't
  // cleared here.
  if (!m.actor.empty()) {
    client_.get<Effects>().SetRoleSkeletonPicture(row.w(SelectedRow::KXWidget37), m.actor,
                                                  kFigureKind, kFigureScale);
  }
}

FormOf<NormalRow> MemberRows::makeNormal(const MemberRow& m, const ProxyPtr& owner) {
  auto row = makeForm<NormalRow>(client_);
  if (!row) return row;
  // An owner that is null or not a Screen still gets a drawn row, but one without a tap.
  if (auto screen = std::dynamic_pointer_cast<Screen>(owner)) {
    bindForm(client_, row, screen, &bindNormal);
  }
  draw(row, m);
  return row;
}

FormOf<SelectedRow> MemberRows::makeSelected(const MemberRow& m, const ProxyPtr& owner) {
  auto row = makeForm<SelectedRow>(client_);
  if (!row) return row;
  if (auto screen = std::dynamic_pointer_cast<Screen>(owner);
      screen && selectedTaps_.count(screen->xmlName) != 0) {
    bindForm(client_, row, screen, &bindSelected);
  }
  draw(row, m);
  return row;
}

void MemberRows::fill(host::Widget& list, const std::vector<MemberRow>& members, int selected,
                      const ProxyPtr& owner) {
  list.removeListNodeAll();
  for (int i = 0; i < static_cast<int>(members.size()); ++i) {
    // A selected value outside the list, such as -1, makes all rows normal.
    host::WidgetPtr row = i == selected ? makeSelected(members[i], owner).form()
                                        : makeNormal(members[i], owner).form();
    // Stops at the first row that can't be made, so the rows inserted so far still match members
    // by index; they are laid out below.
    if (!row) break;
    list.insertNodeByIndex(row, i);
  }
  list.RefreshLayout();
}

host::WidgetPtr MemberRows::rebuild(host::Widget& list, int index, const MemberRow& m,
                                    bool selected, const ProxyPtr& owner) {
  if (index < 0 || index >= list.getListNodeCount()) return nullptr;
  // The new row is made before the old one is removed, so a failure leaves the list unchanged.
  host::WidgetPtr row = selected ? makeSelected(m, owner).form() : makeNormal(m, owner).form();
  if (!row) return nullptr;
  list.removeNode(index);
  list.insertNodeByIndex(row, index);
  list.RefreshLayout();
  return row;
}

bool MemberRows::isSelectedRow(const host::Widget& list, int index) {
  auto row = list.getNodeByIndex(index);
  if (!row) return false;
  const std::string& xml = row->getXmlName();
  return xml == SelectedRow::name || xml == "xml/" + std::string(SelectedRow::name) + ".xml";
}

Task MemberRows::AllFormTabPage(const ProxyPtr& owner, host::WidgetEvent ev) {
  if (!owner) return Task{};
  auto it = owners_.find(owner->xmlName);
  // A name can be registered with an empty handler, and calling an empty std::function would
  // throw, so that case ends like an unknown name.
  if (it == owners_.end() || !it->second) return Task{};
  return it->second(owner, ev);
}

}  // namespace pilgrim::kit

namespace pilgrim::kit {

void installMemberRows(Client& client) {
  client.install<MemberRows>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.form(std::string(NormalRow::name));
  screens.form(std::string(SelectedRow::name));
}

}  // namespace pilgrim::kit
