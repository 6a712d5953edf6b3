#include "forge/forge_screen.h"

#include "forge/draw.h"
#include "forge/piece_rows.h"

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/actions.h"
#include "role/role_handle.h"
#include "rolescreen/item_tooltips.h"
#include "rolescreen/member_rows.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

namespace {

constexpr int kEventTabIndexChange = 12;  // the guide's tab-change event
constexpr std::int64_t kResourceOfTab[3] = {4, 10, 12};  // copper, star-up materials, gems
constexpr const char* kPageNames[3] = {"qianghuamain", "shengxingmain", "xiangqianmain"};

}  // namespace

host::Point draw::centreIn(const host::Widget& node, const host::Widget& ancestor) {
  host::Size s = node.getContentSize();
  return lists::convertToAncestorNode(node, {s.width / 2, s.height / 2}, &ancestor);
}

void zbsetRoate(Client& client, host::Widget& widget) {
  host::WidgetPtr look = widget.getWidgetStateNode(0);
  host::Widget& player = look ? *look : widget;
  client.host().animationPlayer().setXYZRoate(player, 0, 1, 0, 0, -1, false);
}

strengthen::StrengthenHandle& ForgeScreen::forge() const {
  return client().get<strengthen::StrengthenHandle>();
}

void ForgeScreen::bind(Binder<ForgeScreen, Layout>& b) {
  // The three tab buttons share one handler; the touched button names the tab.
  for (const auto& tab : {Layout::KXWidget258, Layout::KXWidget259, Layout::KXWidget260}) {
    b.touch(tab, TouchEvent::UpInside, "zhuangbeimain_KXWidget258_Event_TouchUpInside",
            &ForgeScreen::onTab);
  }
  b.touch(Layout::KXWidget92, TouchEvent::UpInside, &ForgeScreen::onResource);
  b.touch(Layout::KXWidget160, TouchEvent::UpInside, &ForgeScreen::onRecharge);
  b.touch(Layout::KXWidget161, TouchEvent::UpInside, "close", &ForgeScreen::onClose);
  b.listIndex(Layout::ListScroll195, "strengthenRole_KXListView_Event_IndexSelected",
              &ForgeScreen::onMemberIndex);
  b.scroll(Layout::ListScroll195.name, "strengthenRole_ListScroll195_ScrollBegin",
           &ForgeScreen::onMemberScroll);
}

namespace {

std::vector<rolescreen::MemberRow> memberRowsOf(const strengthen::StrengthenHandle& forge) {
  std::vector<rolescreen::MemberRow> rows;
  for (const auto& m : forge.Strengthen_Data.members) {
    rows.push_back({m->name, m->namecolor, m->is_fight == 1, m->actorName});
  }
  return rows;
}

}  // namespace

void ForgeScreen::onOpen() {
  client().get<ZyhqManager>().attach(*this, w(Layout::KXWidget92));
  if (auto list = w(Layout::ListScroll195)) {
    client().get<rolescreen::MemberRows>().fill(*list, memberRowsOf(forge()), -1, self());
  }
}

const std::vector<EquipPtr>& ForgeScreen::pieces() const {
  static const std::vector<EquipPtr> none;
  const auto& members = forge().Strengthen_Data.members;
  if (Role_selected < 0 || Role_selected >= static_cast<int>(members.size())) return none;
  return members[static_cast<std::size_t>(Role_selected)]->equips;
}

EquipPtr ForgeScreen::pieceAt(int& choice) const {
  const auto& list = pieces();
  if (list.empty()) return nullptr;
  // A member with fewer pieces than the kept choice shows its first piece, and the tab's
  // actions then work on that piece.
  if (choice < 0 || choice >= static_cast<int>(list.size())) choice = 0;
  return list[static_cast<std::size_t>(choice)];
}

void ForgeScreen::batchFixed(const host::WidgetPtr& pageForm, const std::vector<TagDescriptor>& pictures,
                             const host::WidgetPtr& under) {
  if (!pageForm || !under) return;
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), pageForm, pictures, under);
}

void ForgeScreen::show(std::int64_t tab, std::int64_t member, std::int64_t piece) {
  const int t = tab >= 0 && tab <= 2 ? static_cast<int>(tab) : 0;
  pageindex = t;
  curTabIdx = t;
  Role_selected = static_cast<int>(member);
  const int p = static_cast<int>(piece);
  if (t == kStrengthenTab) qianghua_selected = p;
  if (t == kStarUpTab) starup_selected = p;
  if (t == kInlayTab) inlay_selected = p;
  Streng_setmoney();
  refreshTab(t, false);
  if (fixedBatch_) client().get<BatchTools>().releaseOneBatch(this, fixedBatch_);
  auto& batches = client().get<BatchTools>();
  fixedBatch_ = batches.obtainNewBatch(this);
  batches.addBatchByTags(fixedBatch_, form,
                         {Layout::KXWidget194.desc(), Layout::KXWidget148.desc(),
                          Layout::KXWidget151.desc(), Layout::KXWidget160.desc(),
                          Layout::KXWidget161.desc()},
                         w(Layout::KXWidget2));
}

void ForgeScreen::Streng_setmoney() {
  auto& hero = client().host().game().getGameHero();
  auto& data = forge().Strengthen_Data;
  data.money = hero.getPropValue(role::hero_prop::Copper).value_or(0);
  data.gold = hero.getPropValue(role::hero_prop::Gold).value_or(0);
  data.moneystr = formats::ReturnNumStrByNum(static_cast<double>(data.money));
  if (auto l = w(Layout::KXLabel150)) l->setString(data.moneystr);
  if (auto l = w(Layout::KXLabel152)) l->setString(std::to_string(data.gold));
}

host::WidgetPtr ForgeScreen::page(int tab, const std::string& layout) {
  auto& slot = pageForm[static_cast<std::size_t>(tab)];
  if (slot) return slot;
  auto owner = self();
  Client& c = client();
  slot = c.get<Screens>().addChildForm(
      owner, layout,
      [&c, tab](const host::WidgetPtr& form, const ProxyPtr& p) {
        auto screen = std::dynamic_pointer_cast<ForgeScreen>(p);
        if (!screen) return;
        if (tab == kStrengthenTab) {
          bindForm(c, FormOf<StrengthenPage>(form), screen, &ForgeScreen::bindStrengthenPage);
        } else if (tab == kStarUpTab) {
          bindForm(c, FormOf<StarUpPage>(form), screen, &ForgeScreen::bindStarUpPage);
        } else {
          bindForm(c, FormOf<InlayPage>(form), screen, &ForgeScreen::bindInlayPage);
        }
      },
      w(Layout::KXWidget90));
  return slot;
}

void ForgeScreen::tabButtons(int tab) {
  const host::WidgetPtr buttons[3] = {w(Layout::KXWidget258), w(Layout::KXWidget259),
                                      w(Layout::KXWidget260)};
  for (int k = 0; k < 3; ++k) {
    lists::setPicture(buttons[k].get(), "ui", k == tab ? look::kTabSelected[k] : look::kTabNormal[k]);
  }
  for (int k = 0; k < 3; ++k) {
    if (pageForm[static_cast<std::size_t>(k)]) pageForm[static_cast<std::size_t>(k)]->setVisible(k == tab);
  }
}

void ForgeScreen::tabMarks() {
  const auto& marks = forge().Strengthen_gantanhao();
  if (auto m = w(Layout::KXWidget262)) m->setVisible(marks[0] == 1);
  if (auto m = w(Layout::KXWidget263)) m->setVisible(marks[1] == 1);
}

void ForgeScreen::refreshTab(int tab, bool animate) {
  page(tab, kPageNames[tab]);
  tabButtons(tab);
  memberRows();
  if (tab == kStrengthenTab) {
    setqianghuaData(animate);
  } else if (tab == kStarUpTab) {
    setshengxingData(animate);
    forge().clearMark(0);
  } else {
    setxiangqianData(animate);
    forge().clearMark(1);
  }
  tabMarks();
  auto& ops = client().ops();
  if (curTabIdx != tab) {
    ops.call("Guide.dispatchPauseEvent",
             {Value(kEventTabIndexChange), Value(pageForm[static_cast<std::size_t>(tab)])});
  }
  curTabIdx = tab;
  ops.call("changeTabPageByUIForm");
}

void ForgeScreen::memberRows() {
  auto list = w(Layout::ListScroll195);
  if (!list || list->getListNodeCount() == 0) return;
  auto& c = client();
  if (last_selected != Role_selected) {
    auto& rows = c.get<rolescreen::MemberRows>();
    const auto members = memberRowsOf(forge());
    const int n = static_cast<int>(members.size());
    if (last_selected && *last_selected >= 0 && *last_selected < n) {
      rows.rebuild(*list, *last_selected, members[static_cast<std::size_t>(*last_selected)], false, self());
    }
    if (Role_selected >= 0 && Role_selected < n) {
      auto row = rows.rebuild(*list, Role_selected, members[static_cast<std::size_t>(Role_selected)], true, self());
      // The chosen member's frame grows in from 60% of its height.
      if (auto frame = FormOf<rolescreen::SelectedRow>(row).w(rolescreen::SelectedRow::KXWidget36)) {
        frame->setScaleY(0.6f);
        frame->runAction(actions::scaleTo(0.1, 1.0f, 1.0f));
      }
    }
    last_selected = Role_selected;
    onMemberScroll({});
  }
  auto batches = c.get<BatchTools>().addRoleListBatch(this, rowBackground_, rowBadges_, list, Role_selected);
  rowBackground_ = batches.first;
  rowBadges_ = batches.second;
}

void ForgeScreen::onTab(host::WidgetEvent ev) {
  if (!ev.widget) return;
  int tab = -1;
  const int tag = ev.widget->getTag();
  if (tag == Layout::KXWidget258.tag) tab = kStrengthenTab;
  if (tag == Layout::KXWidget259.tag) tab = kStarUpTab;
  if (tag == Layout::KXWidget260.tag) tab = kInlayTab;
  if (tab < 0 || tab == pageindex) return;
  std::weak_ptr<ForgeScreen> weak = self();
  forge().viewEquipData(
      [weak, tab] {
        auto me = weak.lock();
        if (!me || !me->isOpen()) return;
        if (tab == kStrengthenTab) me->qianghua_selected = 0;
        if (tab == kStarUpTab) me->starup_selected = 0;
        if (tab == kInlayTab) me->inlay_selected = 0;
        me->pageindex = tab;
        me->needRotate = true;
        me->client().get<AudioPlayer>().playId(look::kTabSound);
        me->refreshTab(tab, false);
        if (auto p = me->pageForm[static_cast<std::size_t>(tab)]) {
          me->client().get<Effects>().TabTransition(*p);
        }
      },
      tab, Role_selected, 0);
}

void ForgeScreen::changeMember(int position) {
  Role_selected = position;
  curTabIdx2 = position;
  refreshTab(pageindex, true);
}

void ForgeScreen::onMemberRow(host::WidgetEvent) {
  const int position = ls_Role_selected;
  if (pageindex == kInlayTab) {
    changeMember(position);
    return;
  }
  std::weak_ptr<ForgeScreen> weak = self();
  forge().viewEquipData(
      [weak, position] {
        auto me = weak.lock();
        if (me && me->isOpen()) me->changeMember(position);
      },
      pageindex, position, 0);
}

void ForgeScreen::onMemberIndex(host::WidgetEvent ev) { ls_Role_selected = ev.index; }

void ForgeScreen::onMemberScroll(host::WidgetEvent) {
  auto list = w(Layout::ListScroll195);
  if (!list) return;
  lists::isListInHeadOrEnd(1, w(Layout::KXWidget196).get(), w(Layout::KXWidget198).get(), *list);
}

void ForgeScreen::onResource(host::WidgetEvent) {
  const std::int64_t resource = kResourceOfTab[pageindex >= 0 && pageindex <= 2 ? pageindex : 0];
  // The become-stronger screen's resource sources of the tab's resource.
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::ResourceSources,
                                           {Value(resource)});
}

void ForgeScreen::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void ForgeScreen::onClose(host::WidgetEvent) { close(); }

void ForgeScreen::onPieceIcon(host::WidgetEvent) {
  int* choice = pageindex == kStarUpTab ? &starup_selected
                : pageindex == kInlayTab ? &inlay_selected
                                         : &qianghua_selected;
  EquipPtr piece = pieceAt(*choice);
  if (!piece) return;
  // Seen from the forge: the tooltip's own strengthen jump is hidden.
  client().get<rolescreen::ItemTooltips>().ViewEquipDetails(piece);
}

void ForgeScreen::showPieceIcon(const host::WidgetPtr& icon, const EquipRecord* piece,
                                bool animate) {
  if (!icon) return;
  auto& c = client();
  if (!piece || !piece->icon) {
    icon->setWidgetState(0, host::Picture{});
    c.get<Effects>().Particle_effect(std::nullopt, icon);
    return;
  }
  const host::Picture picture{.atlas = std::string(piece->icon->actorname),
                              .id = piece->icon->actionId};
  if (animate) {
    c.get<AudioPlayer>().playId(look::kIconDropSound);
    c.get<Effects>().widgetreplace2(icon, picture, 50, std::nullopt, {}, std::nullopt,
                                    std::nullopt);
  } else {
    lists::showPicture(c, *icon, picture);
  }
  std::optional<int> particle;
  if (piece->look && piece->look->particle >= 0) particle = piece->look->particle;
  c.get<Effects>().Particle_effect(particle, icon);
}

bool ForgeScreen::pickPieceRow(const host::WidgetPtr& list, lists::Selection& rows,
                               int& selected, int picked) {
  if (picked < 0 || picked == selected) return false;
  selected = picked;
  if (list) rows.select(client(), *list, selected, pieceRowLooks());
  return true;
}

void ForgeScreen::pieceRowParticle(const host::WidgetPtr& icon, const EquipRecord& piece) {
  std::optional<int> particle;
  if (piece.look && piece.look->particle >= 0) particle = piece.look->particle;
  client().get<Effects>().Particle_effect(
      particle, icon, {.scaleX = look::kRowIconScale, .scaleY = look::kRowIconScale});
}

}  // namespace pilgrim::forge
