/*
 * Runs the guild's member list, its list of applicants and the popup that sets a member's
 * position. Both lists draw from the guild handler's data and grow by ten rows when dragged. A
 * touch takes two steps: the list reports a row index, which is stored, and the row's own handler
 * then takes it as the selection. Requests go out through the guild handler. The members page
 * redraws when the handler announces a change, while the applications view slides an answered row
 * out from its own completion.
 */
#include "guild/members.h"
#include "guild/install.h"

#include <algorithm>
#include <array>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/screen_binding.h"
#include "framework/widgets/lists.h"
#include "kit/menu_target.h"
#include "messages/roll_messages.h"

namespace pilgrim::guild {

namespace {

using C = layouts::bangpai_chengyuan;
using M = layouts::bangpai_liebiao1;
using S = layouts::bangpai_shenqing;
using A = layouts::bangpai_shenqingliebiao;
using Z = layouts::bangpai_zhiwei;

constexpr int kOwnId = 0;  // hero property: the player's id
constexpr int kBoxes = 4;
constexpr int kOnline = 0xFFFFFF, kOffline = 0x808080;
// The tag lets drawRow find the mark it added earlier and remove it when the row is drawn again.
constexpr int kOfflineMarkTag = -200, kOfflineMark = 441;
constexpr int kVipFrame = 433, kNoVipFrame = 434;
constexpr int kMemberNormal = 78, kMemberSelected = 79;
constexpr int kApplicantNormal = 19, kApplicantSelected = 20;
// The members' row buttons go into render batches of 12 rows (8 widgets counted a row).
constexpr int kRowBatchNodes = 8;
constexpr const char* kBadgeSkeleton = "gantanhao";
// The entries of the action menu: a member row's, an applicant row's.
const std::vector<int> kMemberMenu{1, 2, 3, 4, 8, 10, 13};
const std::vector<int> kApplicantMenu{2, 3, 4, 10};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

// Gives null when the list has not arrived or the index is outside it, so callers may pass a row
// that no longer exists. The pointer leads into the list itself: use it at once and don't keep it
// across a change of the list.
const MemberRow* memberAt(Client& c, int index) {
  const auto& list = faction(c).Faction_data().memberlist;
  if (!list || index < 0 || index >= static_cast<int>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(index)];
}

const ApplicantRow* applicantAt(Client& c, int index) {
  const auto& list = faction(c).Faction_data().shenqinglist;
  if (!list || index < 0 || index >= static_cast<int>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(index)];
}

// A list that has not arrived counts as 0, the same as an empty one.
int memberCount(Client& c) {
  const auto& list = faction(c).Faction_data().memberlist;
  return list ? static_cast<int>(list->rows.size()) : 0;
}

int applicantCount(Client& c) {
  const auto& list = faction(c).Faction_data().shenqinglist;
  return list ? static_cast<int>(list->rows.size()) : 0;
}

// The VIP frame and level of a row.
void showVip(host::Widget& frame, host::Widget& level, std::int64_t vip) {
  // Level 0 or below gets the plain frame and a blank level, so a reused row loses the level of
  // its former occupant.
  lists::setPicture(&frame, "ui", vip > 0 ? kVipFrame : kNoVipFrame);
  level.setString(vip > 0 ? std::to_string(vip) : "");
}

// The list scrolled to its first row.
void toFirstRow(host::Widget& list) { list.setContentOffset({0, 0}); }

lists::StatePair looks(const char* sheet, int normal, int selected) {
  return {lists::produceWidgetValue(sheet, normal), lists::produceWidgetValue(sheet, selected)};
}

// The target of the action menu opened on `row` of a list of the guild window.
kit::MenuTarget menuPlayer(std::int64_t id, const std::string& name, std::int64_t level,
                           kit::MenuFrom from, int row, const host::WidgetPtr& button,
                           const lists::StatePair& looks) {
  // Of the two looks only the normal one goes into the target; the selected one has been used on
  // the button by then.
  return {.id = id,
          .name = name,
          .level = std::to_string(level),
          .from = from,
          .row = row,
          .button = button,
          .normalLook = looks.normal_state};
}

}  // namespace

// ============================================================================ members page

void MembersPage::bind(Binder<MembersPage, Layout>& b) {
  // The list's index event only stores the row in reported_. The row's touch handler relies on it,
  // as it takes the row number from there and not from its own event.
  b.listIndex(C::ListScroll90, "bangpai_chengyuan_ListScroll90_Event_IndexSelected",
              &MembersPage::onIndex);
  b.touch(C::KXWidget44, TouchEvent::UpInside, "bangpai_chengyuan_KXWidget44_Event_TouchUpInside",
          &MembersPage::onApplications);
}

void MembersPage::bindRow(Binder<MembersPage, Row>& b) {
  b.touch(M::KXWidget114, TouchEvent::DownUpNoDrag,
          "bangpai_liebiao1_KXWidget114_Event_TouchDownUp_NoDrag", &MembersPage::onRow);
}

// Serves both as the first build and as the full rebuild after a kick. The one-time parts sit
// behind built_; the rest runs on each call.
void MembersPage::Faction_memberlist_init() {
  auto list = w(C::ListScroll90);
  // Once only: a second pass would add another badge and another subscription, and each change
  // would then be handled twice.
  if (!built_) {
    built_ = true;
    list->setScrollbar(w(C::KXScrollBar138).ptr());
    // The player may return no badge, hence the test before it is attached.
    badge_ = client().host().skeletonPlayer().createInUI(kBadgeSkeleton, "animation", 0, 0, true);
    if (badge_) w(C::KXWidget67)->addChild(badge_);
    lists::reisitListDragEvent(client(), shared_from_this(), *list,
                               whileOpen(&MembersPage::moreRows));
    follow(faction(client()).changes, &MembersPage::redraw);
  }
  Faction_setmember_list(false);
  // Has to follow the fill, since it walks the rows that are on the list.
  batchRows();
  toFirstRow(*list);
  client().get<Effects>().ListStepwiseAppear(list.ptr());
  selected_ = 0;
  // The handler's copy is reset along with selected_, because the position popup is opened for the
  // handler's chosen member and would otherwise use a row of the old list.
  faction(client()).setChosenMember(0);
}

// Works out how many rows the list should show and refills it to that number. With 23 members the
// first fill shows 10, the next two appends show 20 and 23, and a further append leaves the rows
// alone.
void MembersPage::Faction_setmember_list(bool append) {
  const int total = memberCount(client());
  // Recorded on each call, also when no rows are added; redraw() compares the current count with
  // it to notice that a member has gone.
  filledFrom_ = total;
  auto list = w(C::ListScroll90);
  // A fresh fill goes through even with no members, so that shown_ drops to 0 and the old rows are
  // dealt with.
  if (!append || shown_ < total) {
    shown_ = std::min(total, append ? shown_ + kMemberPageRows : kMemberPageRows);
    // shown_ is the full number of rows wanted, not the number to add. The first callback binds a
    // row's touches and the second fills in its data.
    lists::refillRows<Row>(
        client(), *list, shown_, [this](const FormOf<Row>& row) { bindTo(row, &MembersPage::bindRow); },
        [this](const FormOf<Row>& row, int i) { drawRow(row, i); });
  }
  const auto& members = faction(client()).Faction_data().memberlist;
  // Outside the test above, so the badge's holder follows hassq even when no rows change; without
  // a list it is hidden.
  w(C::KXWidget67)->setVisible(members && members->hassq == 1);
}

void MembersPage::moreRows(const ProxyPtr&, int) { Faction_setmember_list(true); }

void MembersPage::drawRow(const FormOf<Row>& row, int index) {
  const MemberRow* m = memberAt(client(), index);
  // The row is left as it stands when its member no longer exists.
  if (!m) return;
  // The colour applies to all six texts of the row: white for online, grey for anything else.
  const int colour = m->isonline == 1 ? kOnline : kOffline;
  const std::array<std::pair<WidgetName<M>, std::string>, 6> values{{
      {M::KXLabel125, m->name},
      {M::KXLabel127, m->schoolName},
      {M::KXLabel131, std::to_string(m->level)},
      {M::KXLabel133, std::to_string(m->figure4)},
      {M::KXLabel135, std::to_string(m->figure5)},
      {M::KXLabel137, m->positionName},
  }};
  for (const auto& [label, text] : values) lists::showText(*row.w(label), text, colour);
  // A reused row never keeps the offline mark of the member it showed before.
  auto frame = row.w(M::KXWidget653);
  lists::removeChildrenByTag(*frame, kOfflineMarkTag);
  // The mark becomes a child of the VIP frame, which is why the removal above searches that same
  // widget.
  if (m->isonline == 0) {
    host::WidgetPtr mark = client().host().factory().createNode("Widget");
    lists::setPicture(mark.get(), "ui", kOfflineMark);
    mark->setTag(kOfflineMarkTag);
    mark->setPosition({0, 0});
    frame->addChild(mark);
  }
  client().get<UpLoadManager>().addNodePic(m->pnpath, row.w(M::KXWidget93).ptr(), std::string(M::name));
  // Changes the frame's own picture; the offline mark is a separate child and is not replaced by
  // it.
  showVip(*frame, *row.w(M::KXBMPLabel219), m->VIP);
}

// Puts each row's button into the batch for its group of rows. The row index i picks the group,
// and a newly made batch is attached to the list itself through the callback.
void MembersPage::batchRows() {
  auto& batches = client().get<BatchTools>();
  auto list = w(C::ListScroll90).ptr();
  batches.visitList(list, [&](const host::WidgetPtr& row, int i, int) {
    auto batch = batches.obtainPartBatch(i, kRowBatchNodes, owner(), rowBatches_,
                                         [&](const host::WidgetPtr& b) { list->addChild(b, -1); });
    batches.addBatchByNodes(batch, {FormOf<Row>(row).w(M::KXWidget114).ptr()});
  });
}

// The seven backgrounds are split into two batches that share the same base widget.
void MembersPage::addChengyuanBGBatch() {
  auto& batches = client().get<BatchTools>();
  const auto under = w(C::KXWidget303).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {C::KXWidget303.desc(), C::KXWidget104.desc(), C::KXWidget106.desc(),
                          C::KXWidget108.desc()},
                         under);
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {C::KXWidget92.desc(), C::KXWidget99.desc(), C::KXWidget102.desc()}, under);
}

void MembersPage::onRow(host::WidgetEvent ev) {
  selected_ = reported_;
  // Stored before the menu opens, because the menu's set-position entry leads to a popup that asks
  // the handler for the chosen member.
  faction(client()).setChosenMember(selected_);
  const MemberRow* m = memberAt(client(), selected_);
  if (!m) return;
  // The player gets a message instead of a menu on his own row, though the selection has already
  // moved there. If his id cannot be read, -1 stands in and the row is treated like another
  // member's.
  if (m->id == client().host().game().getGameHero().getPropValue(kOwnId).value_or(-1)) {
    client().get<RollMessages>().msgBoxRoll_main("无法对本人进行操作");
    return;
  }
  auto list = w(C::ListScroll90);
  // The data can hold more members than the list has rows, for example 25 members with 10 rows
  // built, so the node is checked separately from the member.
  if (selected_ >= list->getListNodeCount()) return;
  host::WidgetPtr button = FormOf<Row>(list->getNodeByIndex(selected_)).w(M::KXWidget114).ptr();
  const auto states = looks("bangpai", kMemberNormal, kMemberSelected);
  // Shows the button as selected before the menu appears; the target below carries the normal
  // look.
  lists::setBtnAniState(client(), *button, states, 2);
  // Every member is offered the same entries; the server refuses what his position does not
  // allow.
  client().get<kit::ActionMenu>().popMenuForm(
      owner().shared_from_this(),
      menuPlayer(m->id, m->name, m->level, kit::MenuFrom::GuildMembers, selected_, button, states),
      kMemberMenu, ev.x, ev.y);
}

void MembersPage::onApplications(host::WidgetEvent) {
  // The applications are fetched first and their view is entered from the completion, so it opens
  // with the data in place.
  faction(client()).Faction_rubangshenqing(whileOpen(&MembersPage::applicationsFetched));
}

void MembersPage::applicationsFetched() { owner().entryForm(4); }

// A MembersAnew change rebuilds the page, a Members change redraws the one or two rows it names,
// and other kinds are ignored.
void MembersPage::redraw(const FactionChange& what) {
  if (what.kind == FactionChange::Kind::MembersAnew) {
    Faction_memberlist_init();
    return;
  }
  if (what.kind != FactionChange::Kind::Members) return;
  // A kick: the page is built again from the rows that stay, as the kick entry of the action
  // menu rebuilds it.
  if (memberCount(client()) < filledFrom_) {
    // With 12 members at the last fill and 11 now, the rows after the missing one have moved up,
    // so redrawing a single row would not be enough.
    Faction_memberlist_init();
    return;
  }
  auto list = w(C::ListScroll90);
  // A row the list has not built yet is not drawn.
  auto redrawRow = [&](int index) {
    if (index >= 0 && index < list->getListNodeCount()) {
      drawRow(FormOf<Row>(list->getNodeByIndex(index)), index);
    }
  };
  // The former leader's row counts from 1 and what.row from 0: a value of 3 redraws index 2. Both
  // rows need it when the guild changes hands, as two positions change at once.
  if (what.formerLeaderRow) redrawRow(*what.formerLeaderRow - 1);
  redrawRow(what.row);
}

// ============================================================================ applications

void ApplicationsView::bind(Binder<ApplicationsView, Layout>& b) {
  b.listIndex(S::ListScroll130, "bangpai_shenqing_ListScroll130_Event_IndexSelected",
              &ApplicationsView::onIndex);
}

void ApplicationsView::bindRow(Binder<ApplicationsView, Row>& b) {
  // The row's background and its two buttons are bound separately, so onRow has to sort out
  // touches that land on a button.
  b.touch(A::KXWidget167, TouchEvent::DownUpNoDrag,
          "bangpai_shenqingliebiao_KXWidget167_Event_TouchDownUp_NoDrag", &ApplicationsView::onRow);
  b.touch(A::KXWidget172, TouchEvent::DownUpNoDrag,
          "bangpai_shenqingliebiao_KXWidget172_Event_TouchDownUp_NoDrag",
          &ApplicationsView::onRefuse);
  b.touch(A::KXWidget173, TouchEvent::DownUpNoDrag,
          "bangpai_shenqingliebiao_KXWidget173_Event_TouchDownUp_NoDrag",
          &ApplicationsView::onAccept);
}

void ApplicationsView::enter(int) {
  owner().forgetEntered(3);
  // Later entries refill the rows but skip the drag handler and the appearing effect, which belong
  // to the first build.
  if (built_) {
    Faction_bangpai_shenqing_init(false);
    return;
  }
  built_ = true;
  selected_ = 0;
  Faction_bangpai_shenqing_init(false);
  auto list = w(S::ListScroll130);
  lists::reisitListDragEvent(client(), shared_from_this(), *list,
                             whileOpen(&ApplicationsView::moreRows));
  client().get<Effects>().ListStepwiseAppear(list.ptr());
}

// The same paging as the members page: with 14 applicants the first fill shows 10 and the next
// append 14.
void ApplicationsView::Faction_bangpai_shenqing_init(bool append) {
  const int total = applicantCount(client());
  // Leaves before the list is touched when there is nothing more to show.
  if (append && shown_ >= total) return;
  shown_ = std::min(total, append ? shown_ + kMemberPageRows : kMemberPageRows);
  auto list = w(S::ListScroll130);
  lists::refillRows<Row>(
      client(), *list, shown_,
      [this](const FormOf<Row>& row) { bindTo(row, &ApplicationsView::bindRow); },
      [this](const FormOf<Row>& row, int i) { drawRow(row, i); });
  // Only a fresh fill jumps to the top; after an append the player stays where he was reading.
  if (!append) toFirstRow(*list);
}

void ApplicationsView::moreRows(const ProxyPtr&, int) { Faction_bangpai_shenqing_init(true); }

void ApplicationsView::drawRow(const FormOf<Row>& row, int index) {
  const ApplicantRow* a = applicantAt(client(), index);
  if (!a) return;
  row.w(A::KXLabel168)->setString(a->name);
  row.w(A::KXLabel169)->setString(a->schoolName);
  row.w(A::KXLabel170)->setString(std::to_string(a->level));
  row.w(A::KXLabel171)->setString(std::to_string(a->figure4));
  client().get<UpLoadManager>().addNodePic(a->pnpath, row.w(A::KXWidget71).ptr(), "bangpai_liebiao");
  showVip(*row.w(A::KXWidget725), *row.w(A::KXBMPLabel194), a->VIP);
}

void ApplicationsView::onRow(host::WidgetEvent ev) {
  selected_ = reported_;
  auto list = w(S::ListScroll130);
  // Tested before the node is fetched, as the reported row may not be on the list.
  if (selected_ < 0 || selected_ >= list->getListNodeCount()) return;
  FormOf<Row> row(list->getNodeByIndex(selected_));
  // A touch on the refuse or accept button is that button's.
  for (const auto& button : {row.w(A::KXWidget172).ptr(), row.w(A::KXWidget173).ptr()}) {
    // A touch that is not outside a button's area lies on it, so the menu is not opened.
    if (!client().get<Screens>().isOutArea(*button, ev.x, ev.y)) return;
  }
  const ApplicantRow* a = applicantAt(client(), selected_);
  if (!a) return;
  host::WidgetPtr rowButton = row.w(A::KXWidget167).ptr();
  const auto states = looks("haoyou", kApplicantNormal, kApplicantSelected);
  lists::setBtnAniState(client(), *rowButton, states, 2);
  client().get<kit::ActionMenu>().popMenuForm(
      owner().shared_from_this(),
      menuPlayer(a->id, a->name, a->level, kit::MenuFrom::GuildApplicants, selected_, rowButton,
                 states),
      kApplicantMenu, ev.x, ev.y);
}

// Shared by both buttons: flag 0 refuses and 1 accepts. The request names the applicant by his row
// index.
void ApplicationsView::answer(int flag) {
  selected_ = reported_;
  // While a row is sliding out, the list and the data are out of step, so a touch sends nothing.
  if (deleting_) return;
  faction(client()).Faction_accept_apply(whileOpen(&ApplicationsView::answered, flag), selected_, flag);
}

void ApplicationsView::answered(int flag) {
  // Holds off further answers until rowGone() reports the end of the slide.
  deleting_ = true;
  // The members, and on an accept the my-guild page's member count, are asked for again.
  owner().forgetEntered(3);
  // A refusal adds no member, so page 2 keeps its figures.
  if (flag == 1) owner().forgetEntered(2);
  auto list = w(S::ListScroll130).ptr();
  const int row = selected_;
  if (row < 0 || row >= list->getListNodeCount()) {
    // Without a row to slide out rowGone() would not be called, and a flag left set would block
    // the answers that follow.
    deleting_ = false;
    return;
  }
  // Keeps the paging in step with the rows left: after 20 shown and one answered it is 19, and the
  // next append asks for up to 29. It does not go below 0.
  shown_ = std::max(0, shown_ - 1);
  // Out to the right on an accept, to the left on a refusal.
  client().get<Effects>().list_remove_effects(flag == 1 ? 1 : 0, list, row,
                                              [done = whileOpen(&ApplicationsView::rowGone)](int) { done(); });
}

void ApplicationsView::rowGone() { deleting_ = false; }

// ============================================================================ set-position popup

namespace {

// The box of each position, position 0 first.
const WidgetName<Z>& positionBox(int box) {
  // Boxes are numbered from 1 and the array from 0. There is no range check here, so callers must
  // pass 1 to 4.
  static const std::array<WidgetName<Z>, kBoxes> boxes{Z::KXCheckBox231, Z::KXCheckBox456,
                                                       Z::KXCheckBox464, Z::KXCheckBox472};
  return boxes[static_cast<std::size_t>(box - 1)];
}

}  // namespace

void PositionPopup::bind(Binder<PositionPopup, Layout>& b) {
  b.touch(Z::KXWidget170, TouchEvent::UpInside, "bangpai_zhiwei_KXWidget170_Event_TouchUpInside",
          &PositionPopup::onOk);
  b.touch(Z::KXWidget181, TouchEvent::UpInside, "bangpai_zhiwei_close", &PositionPopup::onClose);
  // The four boxes share one handler: ticking one unticks the others.
  const std::string boxes = "bangpai_zhiwei_KXCheckBox231_CheckStateChangedScript";
  // Each box is bound with its own number as template argument, since the handler name they share
  // does not tell them apart.
  b.checkState(Z::KXCheckBox231.name, boxes, &PositionPopup::onBox<1>);
  b.checkState(Z::KXCheckBox456.name, boxes, &PositionPopup::onBox<2>);
  b.checkState(Z::KXCheckBox464.name, boxes, &PositionPopup::onBox<3>);
  b.checkState(Z::KXCheckBox472.name, boxes, &PositionPopup::onBox<4>);
}

std::shared_ptr<PositionPopup> PositionPopup::bangpai_zhiwei_Open(Client& client, int member) {
  return open(client, member);
}

void PositionPopup::onOpen(int member) {
  member_ = member;
  const MemberRow* m = memberAt(client(), member);
  for (int box = 1; box <= kBoxes; ++box) {
    // Position 2 ticks box 3. Each box is written, so ones that don't match are cleared, and a
    // position outside 0 to 3 leaves all four empty.
    w(positionBox(box))->setChecked(m && m->position == box - 1);
  }
}

bool PositionPopup::ticked(int box) const {
  // The range is tested first, so positionBox() is not reached with a number outside its array.
  return box >= 1 && box <= kBoxes && w(positionBox(box))->isChecked();
}

template <int Box>
void PositionPopup::onBox(host::WidgetEvent ev) {
  // This return also ends the chain if clearing the other boxes below raises the same event for
  // them.
  if (!ev.checked) return;  // unticking the ticked box leaves none ticked
  for (int box = 1; box <= kBoxes; ++box) {
    if (box != Box) w(positionBox(box))->setChecked(false);
  }
}

// Sends the position of the first ticked box, box 3 giving position 2, and leaves the popup open
// until the completion closes it. With no box ticked nothing is sent and the popup stays.
void PositionPopup::onOk(host::WidgetEvent) {
  for (int box = 1; box <= kBoxes; ++box) {
    if (!ticked(box)) continue;
    // No confirmation, also not for the leader's box, which hands the guild over.
    faction(client()).Faction_zhiwei(whileOpen(&PositionPopup::positionSet), member_, box - 1);
    return;
  }
}

// ============================================================================ module

void installGuildPeople(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<PositionPopup>();
  // The player action menu opens the popup by this name, once its menu has closed, for the
  // member row chosen last, and rebuilds the members page by the other once a kick completed.
  Client* c = &client;
  // The chosen member is read when the operation is called, not at install time.
  client.ops().bind("bangpai_zhiwei_Open", [c]() {
    PositionPopup::bangpai_zhiwei_Open(*c, c->get<FactionHandle>().chosenMember());
  });
  // Announces a change instead of calling the page, so this code needs no pointer to it; a members
  // page that has been built follows the announcements and rebuilds itself.
  client.ops().bind("Faction_memberlist_init", [c]() {
    c->get<FactionHandle>().changes.notify({.kind = FactionChange::Kind::MembersAnew});
  });
  // These layouts belong to pages and rows, not to screens opened by themselves, so they are
  // registered as forms, while the popup is installed as a screen above.
  for (const char* layout : {"bangpai_chengyuan", "bangpai_liebiao1", "bangpai_shenqing",
                             "bangpai_shenqingliebiao"}) {
    screens.form(layout);
  }
}

}  // namespace pilgrim::guild
