/*
 * Draws the skill screen from the records in `SkillHandle` and turns taps into requests to them.
 * `Skill_Open` asks for the hero's list first and opens on completion, and `onOpen` then fills the
 * member rows, the skill rows and the details in that order. A tap arrives in two parts: an index
 * event stores a pending index, and the row's own touch handler acts on it. Results come back
 * through `redraw`, which drops changes for members not on show. `currentRole` and `currentSkill`
 * hold the choice, while `shownRole_` and `previousSkill_` hold what is drawn as chosen, so the
 * two pairs are compared to decide what to redraw.
 */
#include "skills/skill_screen.h"

#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/member_rows.h"
#include "kit/exclamation.h"

namespace pilgrim::skills {

namespace {

using kit::MemberRows;
using kit::NormalRow;
using kit::SelectedRow;

// The mark is not part of a member row, which is why `badge` has to run separately on each row
// built from this.
kit::MemberRow memberRow(const SkillRole& r) {
  return {r.name, r.namecolor, r.is_fight, r.actorname};
}

void emptyPicture(host::Widget& w) {
  lists::showPicture(w, EmptyAnimData.ui.actorname, EmptyAnimData.ui.actionId);
}

// A parameter box: the server's markup, or nothing.
void showParam(Client& client, host::Widget& box, const std::string& markup) {
  // Clearing comes first so that a second call replaces the old text instead of stacking on it;
  // `showDetails` passes empty markup to wipe a box.
  box.removeAllChildren();
  if (markup.empty()) return;
  richtext::creatTextPicOrPlain(client, box, markup, skill_look::kParamSize, std::nullopt, 0.0f,
                                1.0f);
}

}  // namespace

SkillHandle& SkillScreen::skills() const { return client().get<SkillHandle>(); }

void SkillScreen::bind(Binder<SkillScreen, Layout>& b) {
  b.touch(Layout::KXWidget24, TouchEvent::UpInside, "skillUp_Widget_Event_TouchUpInside",
          &SkillScreen::onUpgrade);
  b.touch(Layout::KXWidget29, TouchEvent::UpInside, "upOnce_Widget_Event_TouchUpInside",
          &SkillScreen::onUpgradeAll);
  b.touch(Layout::KXWidget89, TouchEvent::UpInside, "Skill_addGold_Event_TouchUpInside",
          &SkillScreen::onCopper);
  b.touch(Layout::KXWidget17, TouchEvent::UpInside, "moneyTree_Widget_Event_TouchUpInside",
          &SkillScreen::onResource);
  b.touch(Layout::KXWidget14, TouchEvent::UpInside, "Skill_Close", &SkillScreen::onClose);
  // The index handlers only remember the position. The touch handlers take no index from their
  // event and read the remembered one, so the index event has to arrive before the touch.
  b.listIndex(Layout::ListScroll111, "skill_Beselected_KXListView_Event_IndexSelected",
              &SkillScreen::onSkillIndex);
  b.listIndex(Layout::ListScroll40, "roleSelected_Event_IndexSelected", &SkillScreen::onRoleIndex);
  b.scroll(Layout::ListScroll40.name, "roleSelected_ScrollViewEvent_ScrollBegin",
           &SkillScreen::onRoleScroll);
}

void SkillScreen::bindRow(Binder<SkillScreen, Row>& b) {
  b.touch(Row::KXWidget165, TouchEvent::UpInside, "skillBeselected_Widget_Event_TouchUpInside",
          &SkillScreen::onSkillRow);
}

void SkillScreen::Skill_Open(Client& client) {
  Client* c = &client;
  client.get<SkillHandle>().viewSkillValue(
      [c] {
        // The members must be built before the screen opens, since `onOpen` reads `roles()`. The
        // hero's list is already kept when this callback runs, so the first fill finds it.
        c->get<SkillHandle>().getFirstData();
        Screens::OpenOptions options;
        // Every close forgets the lists: the next opening asks for what it shows.
        options.onClose = [c] { c->get<SkillHandle>().forgetLists(); };
        openWith(*c, std::move(options));
      },
      std::nullopt);
}

void SkillScreen::onOpen() {
  auto& c = client();
  c.get<ZyhqManager>().attach(*this, w(Layout::KXWidget17));
  c.get<ZyhqManager>().zyhq_qiehuan(skill_look::kHintRow);
  w(Layout::KXWidget42)->setVisible(false);
  batchBackground();
  showMoney();
  currentRole = 0;
  currentSkill = 0;
  // With no row recorded as shown, `swapSelection` sees a difference from `currentRole` 0 and
  // rebuilds row 0 as selected. Without this reset, a repeated opening could keep the old value
  // and leave the row drawn as normal.
  shownRole_.reset();
  previousSkill_.reset();
  const auto& roles = skills().roles();
  std::vector<kit::MemberRow> rows;
  for (const auto& r : roles) rows.push_back(memberRow(r));
  auto list = w(Layout::ListScroll40);
  // The -1 fills the list with no row selected; `swapSelection` below then turns the first one
  // into the selected row.
  c.get<MemberRows>().fill(*list, rows, -1, self());
  for (int i = 0; i < static_cast<int>(roles.size()) && i < list->getListNodeCount(); ++i) {
    badge(list->getNodeByIndex(i), roles[static_cast<std::size_t>(i)]);
  }
  // The arrow shows from six members on: with 5 it is hidden, with 6 it is visible. `onRoleScroll`
  // updates it afterwards.
  w(Layout::KXWidget41)->setVisible(static_cast<int>(roles.size()) >= skill_look::kArrowRows);
  if (!roles.empty()) {
    swapSelection();
    fillSkills();
    c.get<Effects>().ListStepwiseAppear(w(Layout::ListScroll111), skill_look::kArrowRows);
  }
  follow(skills().changes);
}

// Applies a change only if it concerns the chosen member. A list for another member stays in the
// records and is drawn when that member is tapped.
void SkillScreen::redraw(const SkillChange& what) {
  const SkillRole* r = role();
  if (!r || r->memberId() != what.memberId) return;
  if (what.kind == SkillChange::Kind::List) {
    fillSkills();
    return;
  }
  const auto* list = shownSkills();
  if (!list || currentSkill < 0 || currentSkill >= static_cast<int>(list->size())) return;
  const SkillRecord& skill = (*list)[static_cast<std::size_t>(currentSkill)];
  // The player may have chosen another skill between the request and its completion, so the id is
  // compared, not the position. Only the skill whose details are on show gets the redraw and the
  // success animation.
  if (skill.sklid != what.skillId) return;
  showMoney();
  showDetails(currentSkill);
  auto skillList = w(Layout::ListScroll111);
  if (auto node = skillList->getNodeByIndex(currentSkill)) {
    FormOf<Row> row(node);
    lists::showText(*row.w(Row::KXLabel130), skill.levelText, skill_look::kWhite);
    // The badge is only ever removed here: any other `canUp` value leaves the picture as
    // `fillSkills` set it.
    if (skill.canUp == 0) emptyPicture(*row.w(Row::KXWidget8));
  }
  skillBatch();
  client().get<Effects>().UpSkeletonAnimation(self(), success_, {}, skill_look::kSuccessSkeleton,
                                              skill_look::kSuccessAnimation,
                                              skill_look::kSuccessX, skill_look::kSuccessY, false);
}

// Null when `currentRole` is outside the members, as with an empty list. The pointer leads into
// the records' own vector, which each opening builds anew, so fetch it again instead of storing
// it.
const SkillRole* SkillScreen::role() const {
  const auto& roles = skills().roles();
  if (currentRole < 0 || currentRole >= static_cast<int>(roles.size())) return nullptr;
  return &roles[static_cast<std::size_t>(currentRole)];
}

// Null covers both no chosen member and a list not yet kept; a member known to have no skills
// gives an empty list instead. Callers check for null before they index.
const std::vector<SkillRecord>* SkillScreen::shownSkills() const {
  const SkillRole* r = role();
  return r ? skills().skillsOf(r->memberId()) : nullptr;
}

// Shows the money the records last read; it does not make them read it again.
void SkillScreen::showMoney() {
  const SkillMoney& m = skills().money();
  w(Layout::KXLabel86)->setString(formats::ReturnNumStrByNum(static_cast<double>(m.money)));
  w(Layout::KXLabel88)->setString(std::to_string(m.gold));
}

void SkillScreen::badge(const host::WidgetPtr& normalRow, const SkillRole& r) {
  // Only a normal row carries the badge; the selected row shows the member's figure instead.
  if (!normalRow || r.mark != 1) return;
  if (normalRow->getXmlName().find(NormalRow::name) == std::string::npos) return;
  kit::addExcalmatoryMark(client(), *FormOf<NormalRow>(normalRow).w(NormalRow::KXWidget21),
                     skill_look::kBadgeX, skill_look::kBadgeY);
}

// Rebuilds at most two rows, the old choice and the new. Going from 0 to 3, row 0 becomes normal
// and gets its badge back if marked, then row 3 becomes selected. If the choice is unchanged, only
// the batches are renewed.
void SkillScreen::swapSelection() {
  auto& c = client();
  auto list = w(Layout::ListScroll40);
  const auto& roles = skills().roles();
  const int n = static_cast<int>(roles.size());
  if (shownRole_ != currentRole) {
    auto& rows = c.get<MemberRows>();
    if (shownRole_ && *shownRole_ >= 0 && *shownRole_ < n) {
      const SkillRole& old = roles[static_cast<std::size_t>(*shownRole_)];
      badge(rows.rebuild(*list, *shownRole_, memberRow(old), false, self()), old);
    }
    if (currentRole >= 0 && currentRole < n) {
      auto row = rows.rebuild(*list, currentRole,
                              memberRow(roles[static_cast<std::size_t>(currentRole)]), true,
                              self());
      // The chosen member's frame grows in from 60% of its height.
      if (row) {
        auto frame = FormOf<SelectedRow>(row).w(SelectedRow::KXWidget36);
        frame->setScaleY(0.6f);
        frame->runAction(actions::scaleTo(0.1, 1.0f, 1.0f));
      }
    }
    shownRole_ = currentRole;
  }
  // Runs after the rebuilds so that the batches are made from the rows now in the list. The
  // previous batches are handed in and the returned ones kept for the next call.
  auto batches =
      c.get<BatchTools>().addRoleListBatch(this, roleBackground_, roleBadges_, list, currentRole);
  roleBackground_ = batches.first;
  roleBadges_ = batches.second;
}

// Refills the whole skill list and returns the choice to the first skill. A null list counts as
// zero rows, which ends in the empty details.
void SkillScreen::fillSkills() {
  const auto* list = shownSkills();
  const int n = list ? static_cast<int>(list->size()) : 0;
  currentSkill = 0;
  // The new rows have no lit frame yet, so there is no earlier one for `moveSkillFrame` to clear.
  previousSkill_.reset();
  lists::fillRows<Row>(client(), *w(Layout::ListScroll111), n,
                       [&](const FormOf<Row>& row, int i) {
                         // Each row is bound to this screen as it is filled; that is how a tap on
                         // it reaches `onSkillRow`.
                         bindForm(client(), row, self(), &SkillScreen::bindRow);
                         const SkillRecord& s = (*list)[static_cast<std::size_t>(i)];
                         lists::showPicture(*row.w(Row::KXWidget5), s.icon);
                         lists::showText(*row.w(Row::KXLabel6), s.desc.name);
                         lists::showPicture(*row.w(Row::KXWidget166), "buttontpz", s.frame);
                         // The level text is white for 1, red for 0 and green for any other value.
                         const int colour = s.color == 1   ? skill_look::kWhite
                                            : s.color == 0 ? skill_look::kRed
                                                           : skill_look::kGreen;
                         lists::showText(*row.w(Row::KXLabel130), s.levelText, colour);
                         auto badge = row.w(Row::KXWidget8);
                         if (s.badge) {
                           lists::showPicture(*badge, "ui", SkillHandle::kBadge);
                         } else {
                           emptyPicture(*badge);
                         }
                         badge->setVisible(true);
                         row.w(Row::KXWidget132)->setWidgetState(0, host::Picture{});
                         emptyPicture(*row.w(Row::KXWidget165));
                       });
  if (n > 0) moveSkillFrame();
  showDetails(currentSkill);
  skillBatch();
}

// Clears the lit frame before lighting the current one, so at most one row is lit: from row 1 to
// row 4, row 1 is emptied first. The order also matters when both are the same row, which would
// otherwise end up unlit.
void SkillScreen::moveSkillFrame() {
  auto list = w(Layout::ListScroll111);
  if (previousSkill_) {
    if (auto node = list->getNodeByIndex(*previousSkill_)) {
      emptyPicture(*FormOf<Row>(node).w(Row::KXWidget165));
    }
  }
  if (auto node = list->getNodeByIndex(currentSkill)) {
    lists::showPicture(*FormOf<Row>(node).w(Row::KXWidget165), "ui", skill_look::kSelectedSkill);
  }
  previousSkill_ = currentSkill;
}

// Wipes the parameter boxes, then ends in one of three ways: no skill at this index, a skill at
// its top level, or one that can be raised. The first two grey the buttons and block their
// touches.
void SkillScreen::showDetails(int index) {
  auto& c = client();
  const host::WidgetPtr boxes[4] = {w(Layout::KXTextPic510), w(Layout::KXTextPic512),
                                    w(Layout::KXTextPic513), w(Layout::KXTextPic514)};
  for (const auto& box : boxes) showParam(c, *box, "");
  w(Layout::KXLabel102)->setString("");
  const auto* list = shownSkills();
  const bool has = list && index >= 0 && index < static_cast<int>(list->size());
  const host::WidgetPtr buttons[2] = {w(Layout::KXWidget24), w(Layout::KXWidget29)};
  if (!has) {
    // A member without skills: an empty detail, and nothing to raise.
    for (auto label : {w(Layout::KXLabel93), w(Layout::KXLabel509), w(Layout::KXLabel232),
                       w(Layout::KXLabel237)}) {
      label->setString("");
    }
    w(Layout::KXWidget235)->setVisible(false);
    for (const auto& b : buttons) {
      b->setTouchEnabled(false);
      lists::setBtnGray(b.get(), true);
    }
    return;
  }
  const SkillRecord& s = (*list)[static_cast<std::size_t>(index)];
  const SkillDetail& d = s.desc;
  w(Layout::KXLabel93)->setString(d.name);
  w(Layout::KXLabel509)->setString(d.description);
  w(Layout::KXLabel237)->setString(d.levelNeeded);
  // Fewer than three texts stand in the middle boxes.
  const std::size_t first = d.params.size() < 3 ? 1 : 0;
  // One or two texts start at the second box, three or four at the first. Two texts therefore fill
  // the second and third boxes, and a fifth text would be dropped.
  for (std::size_t k = 0; k < d.params.size() && first + k < 4; ++k) {
    showParam(c, *boxes[first + k], d.params[k]);
  }
  const SkillMoney& money = skills().money();
  // A cost equal to the copper owned is not short: needing 500 with 500 owned stays white, with
  // 499 it turns red. The shortage changes only the colour; the buttons stay enabled.
  const bool short_ = d.need && money.money < *d.need;
  lists::showText(*w(Layout::KXLabel232), d.copperNeeded,
                  short_ ? skill_look::kCopperShort : skill_look::kWhite);
  if (d.atTop) {
    w(Layout::KXWidget235)->setVisible(false);
    for (const auto& b : buttons) {
      b->setTouchEnabled(false);
      lists::setBtnGray(b.get(), true);
    }
    return;
  }
  // The skill shown before may have disabled the buttons, so they are switched on explicitly.
  for (const auto& b : buttons) {
    b->setTouchEnabled(true);
    lists::setBtnGray(b.get(), false);
  }
  w(Layout::KXWidget235)->setVisible(true);
  // Needing level 30, a hero of 29 gives red and one of 30 gives green; a skill with no required
  // level is green too.
  const bool low = d.needLevel && money.level < *d.needLevel;
  lists::showText(*w(Layout::KXLabel237), d.levelNeeded,
                  low ? skill_look::kRed : skill_look::kGreen);
}

// The panel's sixteen background pieces in one batch and its four framed pictures in another,
// both behind the panel's other children.
void SkillScreen::batchBackground() {
  auto& batches = client().get<BatchTools>();
  auto panel = w(Layout::KXWidget3).ptr();
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {Layout::KXWidget6.desc(), Layout::KXWidget4.desc(), Layout::KXWidget5.desc(),
       Layout::KXWidget11.desc(), Layout::KXWidget7.desc(), Layout::KXWidget8.desc(),
       Layout::KXWidget9.desc(), Layout::KXWidget10.desc(), Layout::KXWidget13.desc(),
       Layout::KXWidget16.desc(), Layout::KXWidget18.desc(), Layout::KXWidget19.desc(),
       Layout::KXWidget20.desc(), Layout::KXWidget21.desc(), Layout::KXWidget22.desc(),
       Layout::KXWidget26.desc()},
      panel);
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {Layout::KXWidget12.desc(), Layout::KXWidget15.desc(),
                          Layout::KXWidget23.desc(), Layout::KXWidget25.desc()},
                         panel);
}

// Collects two widgets from each row, so 3 rows give 6 nodes. The last batch is passed back in
// when a new one is obtained, and callers run this after changing row pictures.
void SkillScreen::skillBatch() {
  auto& batches = client().get<BatchTools>();
  auto list = w(Layout::ListScroll111);
  skillBatch_ = batches.obtainNewBatch(this, skillBatch_);
  std::vector<host::WidgetPtr> nodes;
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    FormOf<Row> row(list->getNodeByIndex(i));
    nodes.push_back(row.w(Row::KXWidget112));
    nodes.push_back(row.w(Row::KXWidget8));
  }
  batches.addBatchByNodes(skillBatch_, nodes, list);
}

void SkillScreen::onRoleScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(Layout::KXWidget41).get(), w(Layout::KXWidget42).get(),
                           *w(Layout::ListScroll40));
}

void SkillScreen::onRoleRow(host::WidgetEvent) {
  const auto& roles = skills().roles();
  const int tapped = pendingRole_;
  if (tapped < 0 || tapped >= static_cast<int>(roles.size())) return;
  // A second tap on the member already drawn as selected stops here, with no sound and no request.
  if (tapped == currentRole && shownRole_ == currentRole) return;
  auto& c = client();
  c.get<AudioPlayer>().playId(skill_look::kTapSound);
  currentRole = tapped;
  // The frame is put out before `currentSkill` returns to 0, while that index still names the lit
  // row.
  if (auto node = w(Layout::ListScroll111)->getNodeByIndex(currentSkill)) {
    emptyPicture(*FormOf<Row>(node).w(Row::KXWidget165));
  }
  currentSkill = 0;
  previousSkill_.reset();
  c.get<ZyhqManager>().zyhq_qiehuan(skill_look::kHintRow);
  swapSelection();
  const SkillRole& r = roles[static_cast<std::size_t>(currentRole)];
  // A list already kept is drawn at once without a request. Otherwise `redraw` fills the rows on
  // completion, provided this member is still the chosen one.
  if (skills().skillsOf(r.memberId())) {
    fillSkills();
    return;
  }
  // The list comes with the completion, which the records tell the screen of.
  skills().viewSkillValue({}, r.uid);
}

void SkillScreen::onSkillRow(host::WidgetEvent) {
  const auto* list = shownSkills();
  const int tapped = pendingSkill_;
  if (!list || tapped < 0 || tapped >= static_cast<int>(list->size())) return;
  currentSkill = tapped;
  // `previousSkill_` is the lit row, so a tap on it changes nothing and makes no sound.
  if (previousSkill_ == currentSkill) return;
  auto& c = client();
  c.get<AudioPlayer>().playId(skill_look::kTapSound);
  c.get<ZyhqManager>().zyhq_qiehuan(skill_look::kHintRow);
  moveSkillFrame();
  showDetails(currentSkill);
}

// Sends positions, not ids, and draws nothing itself; the new level appears when the records
// report the upgrade to `redraw`.
void SkillScreen::upgrade(std::int64_t oneKey) {
  client().get<AudioPlayer>().playId(skill_look::kTapSound);
  skills().updateSkillValue(oneKey, currentRole, currentSkill);
}

void SkillScreen::onCopper(host::WidgetEvent) {
  // With the lists gone before the jump, a partner's skills are requested again the next time that
  // partner is chosen.
  skills().forgetLists();
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{skill_look::kMoneyTreeEntry});
}

void SkillScreen::onResource(host::WidgetEvent) {
  skills().forgetLists();
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::ResourceSources,
                                           {Value(skill_look::kCopperResource)});
}

void SkillScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::skills
