// The change of account: every record a built feature keeps for the account is emptied, whatever
// the bag held, and the answers to requests of the account left open nothing over the login road.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../role/role_fixture.h"
#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "activity/posts.h"
#include "activity/tournament.h"
#include "arena/pk_handle.h"
#include "recharge/recharge_handle.h"
#include "marriage/couple_room.h"
#include "marriage/marry_handle.h"
#include "gift/gift_handle.h"
#include "recharge/first_recharge.h"
#include "recharge/wheel.h"
#include "recharge/limited_shop.h"
#include "welfare/fuli_handle.h"
#include "playerinfo/chakan_handle.h"
#include "activity/tower.h"
#include "activity/xiangmolu.h"
#include "activity/vitality.h"
#include "chat/chat_handle.h"
#include "role/install.h"
#include "chat/mini_chat.h"
#include "dungeon/copy_handle.h"
#include "escort/escort.h"
#include "events/general_stage.h"
#include "events/havoc.h"
#include "events/secret_area.h"
#include "escort/pavilion.h"
#include "goals/fs_handle.h"
#include "lineup/formation_handle.h"
#include "framework/screen_registry.h"
#include "framework/openers.h"
#include "framework/ui_manager.h"
#include "rolescreen/role_screen.h"
#include "guild/faction_handle.h"
#include "mail/mail_handle.h"
#include "playerinfo/around.h"
#include "playerinfo/friends.h"
#include "playerinfo/rank.h"
#include "mainface/mainface.h"
#include "map/world_map.h"
#include "messages/msgbox_handle.h"
#include "network/response_service.h"
#include "pet/pet_handle.h"
#include "skills/skill_handle.h"
#include "skills/spirit_handle.h"
#include "tasks/task_handle.h"
#include "teamdungeon/team_handle.h"
#include "tasks/tip_popup.h"
#include "tavern/cards_handle.h"
#include "tavern/tavern_handle.h"
#include "treasure/fabao_handle.h"
#include "treasure/ride_handle.h"
#include "treasure/weapon_handle.h"

namespace pilgrim::testing {
namespace {

// A game in progress in the headless host, with the pushes that fill each feature's records.
struct Game {
  Harness h;
  // The one piece that wear() writes into its pushes, for the hero and the partners alike.
  Piece sword;

  // These accessors look the feature up at each call and keep no reference. The client throws
  // NotInstalled if the feature is missing, so a test cannot go on without it.
  role::RoleHandle& role() { return h.client.get<role::RoleHandle>(); }
  role::RolePackHandle& bag() { return h.client.get<role::RolePackHandle>(); }
  strengthen::StrengthenHandle& forge() { return h.client.get<strengthen::StrengthenHandle>(); }
  tasks::TaskHandle& tasks() { return h.client.get<tasks::TaskHandle>(); }
  mainface::Mainface& face() { return h.client.get<mainface::Mainface>(); }

  // The worn-equipment push of one slot, for the hero (no id) or a partner.
  void wear(std::optional<std::int64_t> partnerId, std::int64_t slot) {
    // The owner comes first, in one of two shapes: wear(51, 1) writes 0, 51 and then 1, 1, 0,
    // while wear(nullopt, 0) writes 1 with no id and then 1, 0, 0. The piece's own fields follow
    // in both cases, so the order of the writes must not change.
    sim::PushWriter w;
    if (partnerId) {
      w.b(0).i(*partnerId);
    } else {
      w.b(1);
    }
    w.b(1).b(slot).b(0);
    sword.write(w);
    h.push(modcode::EQUIPMOD, w);
  }
  // A partner the host lists, in the lineup.
  // The layout of the form on top of the UI layer, or "".
  std::string onTop() {
    const auto& children = h.host.windows().getUiRoot()->getChildren();
    // Walks the children from the last to the first and answers the first one that is still live
    // and was made from a layout. Nodes without a layout name, such as bare widgets, are passed
    // over, and "" is answered if no form is left.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      auto n = std::static_pointer_cast<sim::Node>(*it);
      if (n->isLive() && !n->getXmlName().empty()) return n->getXmlName();
    }
    return {};
  }
  // Sets the partner's properties in the simulated game and appends the id to the listing order.
  // Call it once per id: a second call would only overwrite the properties but would add the id to
  // the order again.
  void partner(std::int64_t id) {
    auto& game = h.host.gameCore();
    game.partners[{id, role::partner_prop::InLineup}] = 1;
    game.partners[{id, role::partner_prop::Power}] = 100;
    game.partnerOrder.push_back(id);
  }
};

// One record of the account: how the game fills it, and whether it holds anything.
struct Record {
  // Printed in the failure message, so a record that survives the change is known by name.
  const char* what;
  // Brings the record in the way the running game does, mostly by pushes and now and then by
  // opening a screen, calling an entry or setting a value on the feature.
  std::function<void(Game&)> fill;
  // Joins the parts of the record with "or". Right after the fill, one filled part is enough for
  // true; after leaving, false demands that every part is empty. A part that no fill reaches
  // therefore does not show up as a failure, so when a part is added here, its fill must be added
  // too.
  std::function<bool(Game&)> held;
};

// In the order the game fills them: a record may need the ones above it.
const std::vector<Record>& records() {
  // Built once and shared by all the games of the test. That works because the lambdas capture
  // nothing and keep their state in the Game passed to them.
  static const std::vector<Record> rows = {
      {"the hero's worn equipment",
       [](Game& g) { g.wear(std::nullopt, 0); },
       [](Game& g) { return g.role().zhujue().has_value() || g.role().role_data()->equip[0]; }},
      {"a partner's worn equipment",
       [](Game& g) {
         // The partner must be known to the host before the push names 51 as the wearer.
         g.partner(51);
         g.wear(51, 1);
       },
       [](Game& g) { return g.role().partners().has_value(); }},
      {"the partner list and seats (the role screen opened)",
       [](Game& g) { g.role().Role_Open(); },
       [](Game& g) { return !g.role().Back_Role_Data().empty() || !g.role().pet_data().empty(); }},
      {"the titles",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_MY_TITLES,
                  sim::PushWriter().b(1).h(1).b(1).b(1).b(1).s("称号").b(0).w(""));
       },
       [](Game& g) { return !g.role().title_data().empty(); }},
      {"a partner's godhood",
       [](Game& g) {
         // The index is set by hand, as if the page were open on the first partner, before the
         // push comes in. It belongs to the account too: held() counts it even when the partner
         // list is already empty.
         g.role().role_mind.shengeIndex = 0;  // the godhood page shows the first partner
         g.h.push(modcode::UI_TYPE_VIEW_MERGODHOOD,
                  sim::PushWriter().b(1).s("等级达到60").b(-1).i(88).h(512).b(1));
       },
       [](Game& g) {
         // After the change the list may be empty, so its size is tested before list[0] is read.
         const auto& list = g.role().Back_Role_Data();
         return g.role().role_mind.shengeIndex.has_value() || (!list.empty() && list[0]->sg);
       }},
      {"the godhood training values",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_MERTRAINGODHOOD_VALS, sim::PushWriter().b(1).b(2).b(3).b(4));
       },
       [](Game& g) { return !g.role().partnersgpy()[0].empty(); }},
      {"the forge's members",
       [](Game&) {},  // the worn pushes above fill them
       [](Game& g) { return g.forge().hero()->zbs.has_value() || !g.forge().partnerMembers().empty(); }},
      {"the forge's member list, money and previews (the forge opened)",
       [](Game& g) {
         // The copper is put into the simulated hero before the forge opens, since money is one of
         // the parts checked below.
         g.h.host.gameCore().hero.props[role::hero_prop::Copper] = 5000;
         // This row relies on the hero's worn piece from the first row: with nothing worn the
         // forge sends no request, as the next test shows, and the completion below would have
         // nothing to answer. The push comes before the completion, as the data does in the game.
         g.forge().Strength_Open();
         g.h.push(modcode::UI_TYPE_ENCHANT,
                  sim::PushWriter().b(1).b(0).b(0).i(900).i(1).h(6).i(15).i(8));
         g.h.complete(messagecode::C_UI_VIEW_EQUIPS);
       },
       [](Game& g) {
         const auto& data = g.forge().Strengthen_Data;
         // Four separate traces of one opened forge: the members, the money as a number, the money
         // as text and the preview. Emptying the member list alone would leave the row held.
         return !data.members.empty() || data.money != 0 || !data.moneystr.empty() ||
                g.forge().intens().has_value();
       }},
      {"the forge's tab marks",
       [](Game& g) { g.h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(1).b(0)); },
       [](Game& g) {
         // Only one of the two marks is pushed as set, and either one left over counts. Both
         // entries are read without a size check, so the marks must keep their two places after
         // the change.
         const auto& marks = g.forge().Strengthen_gantanhao();
         return marks[0] != 0 || marks[1] != 0;
       }},
      {"the star-up materials",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_ALL_STAR_DATA,
                  sim::PushWriter().b(1).b(3).b(0).b(41).s("星辰砂").b(2).i(5).s("升星材料"));
       },
       [](Game& g) { return !g.forge().Strengthen_StarMaterials().empty(); }},
      {"the gems at hand",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_ADD_STONES,
                  sim::PushWriter().b(1).b(8).b(0).b(44).s("红宝石").b(2).i(6).s("攻击宝石"));
       },
       [](Game& g) {
         // The flag counts by itself: an emptied gem list with INITed still true remains a held
         // record.
         return !g.forge().Strengthen_jewel().gems.empty() || g.forge().Strengthen_jewel().INITed;
       }},
      {"the gem detail",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_STONES,
                  sim::PushWriter().h(44).s("红宝石").b(2).b(3).h(4).b(0).i(6).b(0).i(9).h(2));
       },
       [](Game& g) { return g.forge().Xiangqian_Data().has_value(); }},
      {"the task list and its view",
       [](Game& g) {
         // The list and the view name the same task, 101, so that the description belongs to a
         // task the list knows.
         g.h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
         g.h.push(modcode::UI_TYPE_QUEST_VIEW,
                  sim::PushWriter().i(101).s("npc").b(0).h(-1).s("取经").w("西行").w("").b(0));
       },
       [](Game& g) { return !g.tasks().cur_data().rows.empty() || g.tasks().taskdesc() != nullptr; }},
      {"the NPC dialog",
       [](Game& g) {
         // The dialog record is read through its pointer even after the change, so it has to stay
         // in place and go back to id 0, which is its empty state, and not be taken away.
         g.h.push(modcode::UI_TYPE_TOUCH_NPC, sim::PushWriter()
                                                  .s("").b(1).b(0).i(7).s("题").w("话").b(1)
                                                  .s("obj").s("土地公").b(0));
       },
       [](Game& g) { return g.tasks().TaskRewards_Data()->id != 0; }},
      {"the server's tip",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_WAKEY_SHOW, sim::PushWriter()
                                                   .i(9).b(0).b(0).s("小贴士").w("说明").s("")
                                                   .s("前往").i(0).i(0).b(0).b(0));
       },
       [](Game& g) { return g.h.client.get<tasks::TipPopup>().AFewTips().has_value(); }},
      {"the world map",
       [](Game& g) {
         // The push is followed by a wait of 1.5 before the check, so what it sets going has time
         // to run.
         g.h.push(modcode::UI_TYPE_VIEW_WORLD_MAP, sim::PushWriter().b(2).b(0).b(2).b(1).b(2));
         g.h.wait(1.5);
       },
       [](Game& g) {
         const auto& map = g.h.client.get<worldmap::WorldmapHandle>().worldMap_data();
         // The current map is empty at 1, not at 0, which is why it is compared with 1.
         return !map.state.empty() || map.current != 1;
       }},
      {"the main face's icons",
       [](Game& g) {
         // Builds the main face. Later rows lean on it: the mini chat's row has an empty fill and
         // counts on the face being here when the chat messages arrive.
         g.h.entry("_initMainface", values(0, 1));
         g.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(18).b(1));
       },
       [](Game& g) { return !g.face().mf_icon_flag().empty() || g.face().mf_sceneType() != -1; }},
      {"the main face's task trace",
       [](Game& g) { g.h.entry("_taskTrace", values(101, 5, "npc", 3, "去找土地")); },
       [](Game& g) { return g.face().hasTaskTrace() || g.face().mf_task_trace().taskId != -1; }},
      {"the main face's soon-to-gain record",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN, sim::PushWriter()
                                                         .b(1).h(12).s("zuoqi").s("zuoqi_big")
                                                         .h(3).s("坐骑").w("说明").b(1));
       },
       [](Game& g) { return g.face().mf_jjhd_table().flag != 0; }},
      {"the server's confirm record",
       [](Game& g) {
         // The record carries the code of the request that a yes would send. Left behind, it would
         // belong to a question put to the former account.
         g.h.push(modcode::MSGBOX_MOD,
                  sim::PushWriter().b(1).w("确定吗？").s("好").b(1).i(messagecode::C_UI_BUY_SHOP).b(0));
       },
       [](Game& g) { return g.h.client.get<MsgboxHandle>().confirmRecord().has_value(); }},
      {"the dungeon chapters",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS,
                  sim::PushWriter()
                      .b(0).b(0).b(0).s("第一章").h(1).h(1).b(1)
                      .h(1).b(0).b(3).s("五行山").b(0).s("wukong").b(6).i(900).b(0)
                      .b(3).b(1).b(6).b(1).b(9).b(1));
       },
       [](Game& g) {
         return !g.h.client.get<dungeon::CopyHandle>().GAME_COPY_DATA().empty();
       }},
      {"the become-stronger sources and the failure advice",
       [](Game& g) {
         // One push for each half of the record: the sources fill data2 and the failure advice
         // fills the rows. The check accepts either after the fill but wants both gone after the
         // change.
         g.h.push(modcode::UI_TYPE_GETRESOURCE,
                  sim::PushWriter().b(1).b(1).s("竞技场").s("ui").i(7).i(23).b(0));
         g.h.push(modcode::UI_TYPE_DUNGEON_FAILED,
                  sim::PushWriter().i(500).b(1).b(36).h(1).h(2).s("变强").s("去变强").b(0));
       },
       [](Game& g) {
         const auto& copy = g.h.client.get<dungeon::CopyHandle>();
         return !copy.bq_NetData().data2.empty() || !copy.FailUpgrade().rows.empty();
       }},
      {"the skill lists, the last upgrade and the marks",
       [](Game& g) {
         // Four steps for four parts. The marks come first, then the screen is opened and its list
         // arrives with the completion, and last comes the upgrade. The upgrade push names 1001,
         // the id that the list push has just delivered.
         g.h.push(modcode::UI_TYPE_MEMBER_HAS_CAN_LEARN, sim::PushWriter().b(1).i(-1).b(1));
         g.h.client.ops().call("Skill_Open");
         g.h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS,
                  sim::PushWriter().b(1).b(1).i(1001).b(0).h(1).b(1).i(12).s("火眼金睛").b(3)
                      .s("看破").b(1).b(0));
         g.h.complete(messagecode::C_UI_VIEW_SKILL);
         g.h.push(modcode::UI_TYPE_UPDATE_MEMBER_SKILLS,
                  sim::PushWriter().b(1).i(1001).b(4).b(0).b(1).b(0).b(0));
       },
       [](Game& g) {
         const auto& sk = g.h.client.get<skills::SkillHandle>();
         return !sk.roles().empty() || sk.skillsOf(skills::kHeroId) || sk.freshData() ||
                !sk.MarkData().empty();
       }},
      {"the lineup and its formations",
       [](Game& g) {
         // Opened before the push, since formation_data() can be null; the check below tests the
         // pointer before it reads the list, and both a null pointer and an empty list count as
         // emptied.
         g.h.client.get<lineup::FormationHandle>().Formation_Open(std::nullopt);
         g.h.push(modcode::UI_TYPE_VIEW_ALL_ZHENXING,
                  sim::PushWriter().b(1).b(1).s("锋矢阵").h(5).b(1).b(0).b(1).b(0).b(0).b(0));
       },
       [](Game& g) {
         const auto* m = g.h.client.get<lineup::FormationHandle>().formation_data();
         return m && !m->f_list.empty();
       }},
      {"the team room, the team lists, the search results and the dungeons to create",
       [](Game& g) {
         sim::PushWriter room;
         room.b(0).i(1001).h(30).s("天宫副本").b(0).b(1).b(1).b(0).s("tx").s("张三").b(0).b(0);
         room.s("hero01").i(5001).b(0).b(0).b(1).i(9000).b(6).b(0).b(0);
         g.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, room);
         // Builds the same team list anew for each push, because the two pushes below differ only
         // in the state in which they arrive.
         auto teams = [] {
           return sim::PushWriter().b(1).s("全天").b(2).b(3).b(0).b(1).i(88).s("天宫").b(1).b(3).h(30).s("来");
         };
         g.h.push(modcode::UI_TYPE_TEAMING_DUNGEONS, teams());
         // The first list came in with no search on and fills the ordinary list. With the search
         // flag up, the same push fills the search results instead. The flag is itself part of the
         // record, so it must be down again after the change.
         g.h.client.get<teamdungeon::TeamDungeonHandle>().setSearching(true);
         g.h.push(modcode::UI_TYPE_TEAMING_DUNGEONS, teams());
         g.h.push(modcode::UI_TYPE_WANNA_CREATE_TEAMING_DUNGEON,
                  sim::PushWriter().b(1).b(3).s("天宫").b(2).h(5).h(30).b(1).b(0));
       },
       [](Game& g) {
         const auto& t = g.h.client.get<teamdungeon::TeamDungeonHandle>();
         return t.PepCopy_RoomData() || !t.PepCopy_ListData().teams.empty() ||
                t.PepCopy_SearchData() || !t.PepCopy_RoomNameList().empty() || t.searching();
       }},
      {"the pets, their exp items and their embattle",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_PET_LIST,
                  sim::PushWriter().b(1).i(11).s("小白").s("gou").b(1).b(1).h(50));
         g.h.push(modcode::UI_TYPE_PET_LEVEL_UP,
                  sim::PushWriter().i(1).i(2).h(3).b(0).w("丹").i(1).i(2).h(3).b(0).w("丹")
                      .i(1).i(2).h(3).b(0).w("丹").i(0));
         sim::PushWriter seats;
         // Six seats of two zeros each, twelve zero values in all, written before the name and the
         // rest of the embattle. A different number of turns would shift every field that follows.
         for (int k = 0; k < 6; ++k) seats.b(0).b(0);
         g.h.push(modcode::UI_TYPE_PET_ZHENXING, seats.s("一阵").b(0).s("风").b(1));
       },
       [](Game& g) {
         const auto& p = g.h.client.get<pet::PetHandle>();
         return !p.petListShowData().empty() || p.petAddExperienceData().has_value() ||
                p.petFormationData().has_value() || p.consume() != 0;
       }},
      {"the activity list, its description, the hero's copied resources and the attempts",
       [](Game& g) {
         // Not all of this record comes from pushes: materialSupply() and setAddUid(3) set parts
         // of it directly on the feature. The list comes before the description, and both name
         // activity 5.
         auto& a = g.h.client.get<activity::HuodongHandle>();
         g.h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST,
                  sim::PushWriter().b(1).b(5).h(1).h(2).b(1));
         g.h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
                  sim::PushWriter().s("大闹天宫").b(5).w("说明").s("每日").h(40).b(0));
         a.materialSupply();
         a.setAddUid(3);
         g.h.push(modcode::UI_TYPE_RESET_ATTEND_TIMES, sim::PushWriter().b(2).b(5));
       },
       [](Game& g) {
         const auto& a = g.h.client.get<activity::HuodongHandle>();
         const auto& d = a.activity_Data();
         return !d.activitys.empty() || d.gold || d.addNum || d.addUid || d.curIndex ||
                a.descData();
       }},
      {"the settlement and the demon king's fight",
       [](Game& g) {
         // Two unrelated pushes, one for the settlement and one for the demon king's fight. They
         // end up in the same activity data, so the check reads both fields from it.
         g.h.push(modcode::UI_TYPE_END_DEVIL,
                  sim::PushWriter().b(3).h(1).b(1).h(2).b(5).h(3).h(4).i(1).h(6).h(2).h(8)
                      .s("第三层").i(4).b(0));
         g.h.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE,
                  sim::PushWriter().b(0).h(0).s("牛魔王").s("火焰山").s("niumowang").i(120)
                      .i(30).i(60));
       },
       [](Game& g) {
         const auto& d = g.h.client.get<activity::HuodongHandle>().activity_Data();
         return d.Clear || d.devils_Data;
       }},
      {"the vitality points and chests",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_VITALITY,
                  sim::PushWriter().i(1).i(6).s("任务").b(1).b(3).h(0).h(10).b(1).h(30).h(150)
                      .h(1).b(2).h(20).h(2).b(2).h(40).h(3).b(0).h(60).b(1).s("灵石"));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<activity::ActivityHandle>().activity_data();
         // gift[2] is the third chest, the last group in the push. Looking at the last one also
         // shows that the push was read through to its end.
         return !r.list_data.empty() || r.total_point != 0 || r.gift[2].goal != 0;
       }},
      {"the multi-day goals: header, days, final reward, marks and claim states",
       [](Game& g) {
         // Five pushes, each bringing a different part of the goals: the header with its days, the
         // detail of a day, the final reward, the claim states and the marks. The long check below
         // has a term for what they leave behind, down to the flag that the marks have been seen.
         g.h.push(modcode::UI_TYPE_VIEW_BIGGIFT, sim::PushWriter().b(1).w("七日").i(900).b(1).s("第一天"));
         g.h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL,
                  sim::PushWriter().b(1).b(1).s("登录").b(1).s("登录1次").s("1/1").b(0));
         g.h.push(modcode::UI_TYPE_VIEW_BIGGIFT_TOTAL,
                  sim::PushWriter().b(1).h(60).s("铜钱").b(1).i(5000).s("").w("全部"));
         g.h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE,
                  sim::PushWriter().b(0).b(1).b(1).b(1).b(1).b(1));
         g.h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, sim::PushWriter().b(1).b(1).b(1).b(1));
       },
       [](Game& g) {
         const auto& f = g.h.client.get<goals::FsHandle>();
         return f.fsExtraData() || f.curDay() != 0 || !f.fsListData().empty() ||
                f.fsFinalItemData() || !f.dayMarks().empty() || !f.groupMarks().empty() ||
                !f.fsIsBtnsMark().empty() || f.marksSeen();
       }},
      {"the demon-subduing bosses and the description waiting for one",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSSLIST,
                  sim::PushWriter().b(1).b(7).s("牛魔王").s("niumowang"));
         // No screen is open to take the boss's description, so it stays pending in the feature. A
         // pending description must go with the account, or it would be handed to whatever boss is
         // looked at next.
         g.h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSS,
                  sim::PushWriter().w("魔王").i(5000).h(10).s("3/5").b(0).b(0));
       },
       [](Game& g) {
         const auto& x = g.h.client.get<activity::XiangmoluHandle>();
         return !x.xiangmolu_Data().molu.empty() || x.pendingDesc() != nullptr;
       }},
      {"the lock-demon tower and the money tree",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_LOCK_DEMON_TOWER,
                  sim::PushWriter().b(1).s("一层").h(30).b(2).s("每日两次"));
         g.h.push(modcode::UI_TYPE_VIEW_SHAKE_MONEY_TREE,
                  sim::PushWriter().h(3).h(10).b(0).h(20).i(5000).h(200).i(60000).h(0));
       },
       [](Game& g) {
         const auto& t = g.h.client.get<activity::TowerHandle>();
         return t.suoyaota_Data().has_value() || t.MoneyTree_Data().has_value();
       }},
      {"Havoc in Heaven's ranking, details and buff offer",
       [](Game& g) {
         // Three pushes and two things to check: the ranking and the player details belong to
         // tigong_Data(), while the buff offer is kept apart.
         g.h.push(modcode::UI_TYPE_VIEW_HAVOC_HEAVEN,
                  sim::PushWriter().b(1).i(9).s("").b(0).s("甲").h(40).h(5));
         g.h.push(modcode::UI_TYPE_VIEW_HEAVEN_PLAYER_INFO, sim::PushWriter().b(1).b(2).b(3).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_ATTRI_BUFF,
                  sim::PushWriter().h(1).h(2).b(0).b(3).b(1).b(4).b(1).b(1).b(1).b(9));
       },
       [](Game& g) {
         const auto& hv = g.h.client.get<events::HavocHandle>();
         return hv.tigong_Data().has_value() || hv.buffData().has_value();
       }},
      {"the secret area's floors, shop and ranking",
       [](Game& g) {
         // The floors, the shop and the ranking arrive by separate pushes and are held in separate
         // optionals, so clearing one says nothing about the other two.
         g.h.push(modcode::UI_TYPE_VIEW_SECRET,
                  sim::PushWriter().i(1).b(2).b(5).i(1).b(0).i(2).b(0).i(3).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_SECRET_SHOP, sim::PushWriter().b(0).i(60).i(5).i(9).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_SECRET_RANK, sim::PushWriter().i(1).b(0));
       },
       [](Game& g) {
         const auto& s = g.h.client.get<events::SecretAreaHandle>();
         return s.mijing().has_value() || s.exchange().has_value() || s.rank().has_value();
       }},
      {"the General's Stage arenas",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA,
                  sim::PushWriter().b(1).b(0).s("wukong").b(1).b(0).b(0).s("悟空").i(60).i(900)
                      .i(500).b(0));
       },
       [](Game& g) { return !g.h.client.get<events::GeneralStageHandle>().MusterData().empty(); }},
      {"the tournaments' records, the gold inspire and the champion guesses",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_GOLDENCOURAGE, sim::PushWriter().h(10).h(20).i(50));
         g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER,
                  sim::PushWriter().b(0).h(1).s("p").s("甲").i(9).i(5).b(0).i(60).h(1).i(9)
                      .h(0).i(0));
         g.h.push(modcode::UI_TYPE_VIEW_KUAFU_SERVERS, sim::PushWriter().s("华东").b(1).s("一服"));
         g.h.push(modcode::UI_TYPE_VIEW_KUAFU_GUESS, sim::PushWriter().b(3).b(1).i(700));
       },
       [](Game& g) {
         const auto& t = g.h.client.get<activity::TournamentHandle>();
         // The guessed champion is empty at -1, so the last term compares with -1 while the others
         // ask whether a record exists.
         return t.battle_Data() || t.insprie() || t.kuafu_Data() || t.kuafu_gjcx().champid != -1;
       }},
      {"the Treasure Pavilion's tiers",
       [](Game& g) {
         sim::PushWriter w;
         // Writes four tiers of twenty: k = 0 gives 1 to 20, k = 1 gives 21 to 40, k = 2 gives 41
         // to 60 and k = 3 gives 61 to 80. The ranges touch without overlapping.
         for (int k = 0; k < 4; ++k) w.h(k * 20 + 1).h(k * 20 + 20).b(1);
         g.h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, w.b(1).b(2));
       },
       [](Game& g) { return g.h.client.get<escort::PavilionHandle>().Cangbao_data().has_value(); }},
      {"the escort's road, its log, the cart looked at, the offer and the escort's own state",
       [](Game& g) {
         // Joins the escort through the activity dispatch first, so that the completion below has
         // a request to answer. The road must already be there when the pushes about the cart and
         // the offer arrive.
         g.h.client.get<activity::JoinDispatch>().Joinactivitys(6, 1, {});
         g.h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW,
                  sim::PushWriter().b(0).b(1).b(0).b(5).b(3).b(1)
                      .i(9).s("乙").b(0).b(0).h(40).b(30).b(2).b(1).w("劫镖"));
         g.h.complete(messagecode::C_UI_VIEW_ESCORTS);
         g.h.push(modcode::UI_TYPE_VIEW_THE_ESCORT, sim::PushWriter().i(1).i(60).b(0).b(3).i(9));
         g.h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS,
                  sim::PushWriter().b(0).b(1).i(1).i(2).i(3).i(4).i(5).i(6).h(20));
       },
       [](Game& g) {
         const auto& e = g.h.client.get<escort::EscortHandle>();
         // Besides the data, the three fields of finaceCar_mind() are checked: the state of the
         // screen itself, such as having been opened, must not pass to the next account either.
         return e.finaceCar_Data() || !e.finaceCar_Fighting().empty() || e.finaceCar_One() ||
                e.newfinaceCar_Data() || e.finaceCar_mind().opened ||
                e.finaceCar_mind().backHidden || e.finaceCar_mind().gzuid;
       }},
      {"the arena",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_ARENA_RANKS,
                  sim::PushWriter().b(1).i(77).b(0).s("甲").s("").b(3).h(40));
         g.h.push(modcode::UI_TYPE_VIEW_ARENA_EXCHANGE,
                  sim::PushWriter().b(3).i(0).h(0).b(5).b(0).b(1).i(501).b(0).h(12).s("灵丹")
                      .i(100).i(1).b(5).i(-1).h(0).w("回血").b(1));
       },
       [](Game& g) {
         const auto& d = g.h.client.get<arena::PKHandle>().PK_DATA();
         return d.header || !d.exchange.empty() || !d.ranking_list.empty();
       }},
      {"the marriage hall, the candidates and the couple's spouses",
       [](Game& g) {
         // Three pushes for the hall, the candidates and the couple. The check has more terms than
         // there are pushes, because one push can fill several lists, and after the change all of
         // them must be empty.
         g.h.push(modcode::UI_TYPE_MARRYS_VIEW,
                  sim::PushWriter().b(1).s("王五").s("2026-01-01").i(99).b(1)
                      .i(101).b(1).i(5).s("张三").b(2).i(60).b(2));
         g.h.push(modcode::UI_TYPE_WANNA_MARRY_WITH,
                  sim::PushWriter().b(1).i(13).s("小红").b(1).s("nvzhu"));
         g.h.push(modcode::UI_TYPE_MARRY_COUPLES_INFO,
                  sim::PushWriter().i(1).s("Tom").s("a.png").b(2).b(1)
                      .i(2).s("王五").s("b.png").b(0).b(2));
       },
       [](Game& g) {
         const auto& m = g.h.client.get<marriage::MarryHandle>();
         return m.marry_data().married() || !m.marry_data().peiou.empty() ||
                !m.marry_marrylist().empty() || !m.marry_friendlist().empty() ||
                m.jh_08_xldata() || m.jh_08_xndata();
       }},
      {"the couple room and its dungeons",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON,
                  sim::PushWriter().b(0).b(1).b(1).s("同心一").h(50).b(3).b(0).b(7).b(0)
                      .b(1).b(1).b(0).s("tx").s("张三").b(0).b(0).s("hero01").i(1001).b(0).b(0)
                      .b(1).i(100).b(6).b(0));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<marriage::CoupleRoom>();
         return r.MarryCopy_Data() || !r.MarryCopy_List().empty();
       }},
      {"the recharge centre's order records and ranking",
       [](Game& g) {
         // The order records and the ranking come from two different requests and are kept in two
         // records, so both pushes are needed to put the whole of it to the test.
         g.h.push(modcode::UI_TYPE_VIEW_CHARGE_VIP,
                  sim::PushWriter().i(88).s("").b(1).i(2).s("ico").s("ord").w("d").s("60元宝")
                      .b(1).s("60").b(4).h(6).b(0).b(1));
         g.h.push(modcode::UI_TYPE_VIEW_CHARGE,
                  sim::PushWriter().b(0).b(1).s("a").i(300).i(200).i(500).b(0));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<recharge::RechargeHandle>();
         return r.CZ_RechargeData() || r.CZ_MyData();
       }},
      {"the limited-time shop",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_SHOP,
                  sim::PushWriter().i(60).s("限时").b(1).i(7).b(0).b(1).i(200).b(0).h(12).s("金箍棒")
                      .b(2).i(1).s(""));
       },
       [](Game& g) { return g.h.client.get<recharge::LimitedShopHandle>().Xssc_data().has_value(); }},
      {"the gift centre's list and the login gifts",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_GIFTPACKET,
                  sim::PushWriter().b(0).b(1).b(1).i(4).s("每日礼包").b(2).b(0).h(10).b(1).i(5).s("铜钱"));
         g.h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET,
                  sim::PushWriter().b(0).b(0).b(1).b(7).b(1).b(1).b(1).b(0));
         // The same code as the push before, but with 2 in place of 0 as its first value and a
         // much shorter body. The two forms fill different parts, which is why the check asks for
         // both GiftLoad() and GiftOtherLoad().
         g.h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, sim::PushWriter().b(2).h(1).h(2).b(1));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<gift::GiftHandle>();
         return !r.GiftData().empty() || r.GiftLoad() || r.GiftOtherLoad() || r.shownKind() != 0;
       }},
      {"the VIP levels, the VIP shop and the decorations",
       [](Game& g) {
         // Three pushes to the recharge feature, for the levels, the shop and the decorations. It
         // is the same feature as in the order records' row, but with other members, so each row
         // can fail without the other.
         g.h.push(modcode::UI_TYPE_VIEW_VIPS, sim::PushWriter().b(1).w("一级").b(1).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_VIPSHOP,
                  sim::PushWriter().b(1).i(7).i(300).b(0).b(1).b(2).h(10).s("药").b(1).i(1).s(""));
         g.h.push(modcode::UI_TYPE_VIP_ROUND_EFFECTS,
                  sim::PushWriter().b(1).b(1).s("金光").s("").b(1).b(0));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<recharge::RechargeHandle>();
         return !r.CZ_VipData().empty() || !r.CZ_ShopData().empty() || r.DecorateData().has_value();
       }},
      {"the first-recharge reward",
       [](Game& g) {
         sim::PushWriter w;
         w.b(1);
         // Writes four rewards alike, after the single value that opens the push. The number of
         // turns must agree with what the reader of this push takes.
         for (int k = 0; k < 4; ++k) w.b(0).h(40).s("元宝").b(1).i(100).s("");
         g.h.push(modcode::UI_TYPE_VIEW_FIRST_CHARGE, w);
       },
       [](Game& g) { return g.h.client.get<recharge::FirstRechargeHandle>().firstPay().has_value(); }},
      {"the lucky wheel's record and winners",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_LUCKYDRAW, sim::PushWriter().b(0).w("说明").h(3).b(0));
         g.h.push(modcode::UI_TYPE_LUCKYDRAW_REPORT, sim::PushWriter().b(1).w("张三抽中了元宝"));
       },
       [](Game& g) {
         const auto& w = g.h.client.get<recharge::WheelHandle>();
         return w.choujiangDraw().times != 0 || !w.choujiangDraw().desc.empty() || !w.winners().empty();
       }},
      {"the tavern's box page and its last box result",
       [](Game& g) {
         // The box page and the box result are two pushes kept in two records of the feature, and
         // the check covers both.
         g.h.push(modcode::UI_TYPE_OPENTAVERN,
                  sim::PushWriter().i(600).i(1800).i(3600).b(3).i(0).b(1).i(0).i(0).i(200)
                      .i(1800).i(100).b(0).b(1).s("").s("").b(1));
         g.h.push(modcode::UI_TYPE_OPENTREASUREBOX,
                  sim::PushWriter().b(1).b(0).b(1).b(1).b(0).h(3).s("铜钱").b(1).i(0).h(0)
                      .i(5000).w("铜钱").s("好运"));
       },
       [](Game& g) {
         const auto& t = g.h.client.get<tavern::TavernHandle>();
         // InList is empty at 1, not at 0: a cleared result reads 1 here, and another value means
         // that the last result is still there.
         return t.treasureBox() || t.canRecruit() || !t.box_awards_data().rewards.empty() ||
                t.box_awards_data().InList != 1 || !t.box_awards_data().boxDesc.empty();
       }},
      {"the tavern's hero cards and fragment sources",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEWALLPETS,
                  sim::PushWriter().b(1).b(4).b(0).s("fig").s("fig").b(2).b(1).s("孙悟空").h(30).h(30));
         g.h.push(modcode::UI_TYPE_HIREMERCENARY, sim::PushWriter().h(1).h(1).s("降魔录").s("每日"));
       },
       [](Game& g) {
         const auto& t = g.h.client.get<tavern::TavernCards>();
         return !t.cards().empty() || !t.cards_fuben().empty() || t.currentIndex().has_value();
       }},
      {"the welfare offers, their contents, marks and the offer read last",
       [](Game& g) {
         // All three pushes name offer 11: the list brings it in, the contents describe it and the
         // flag marks it. The contents also make it the offer read last, which curId() remembers
         // until it goes back to 0.
         g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_LIST,
                  sim::PushWriter().b(1).b(11).b(2).h(3).s("连续充值").s("一"));
         g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT,
                  sim::PushWriter().b(11).s("").s("时间").b(1).b(1).b(1).h(310).s("仙桃").b(3)
                      .i(5).s("回血").b(0));
         g.h.push(modcode::UI_TYPE_WELFARE_LIST_FLAG, sim::PushWriter().b(1).b(11).b(1));
       },
       [](Game& g) {
         const auto& f = g.h.client.get<welfare::FuliHandle>();
         return !f.fuliWelfare().empty() || !f.fuliIsMark().empty() || f.curId() != 0;
       }},
      {"another player's view",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_PLAYER_MERGODHOOD,
                  sim::PushWriter().i(77).s("hero").s("甲").s("").b(0).h(50).i(9000).i(1).b(0)
                      .b(0).b(0).s("").s("").b(0).w("").s("").b(0).b(0).b(0));
       },
       [](Game& g) {
         return !g.h.client.get<playerinfo::ChakanHandle>().Chakan_data().empty();
       }},
      {"the operator posts",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_SYS_POSTS,
                  sim::PushWriter().b(1).i(901).s("返利").s("").b(0).w("说明").b(0));
       },
       [](Game& g) { return !g.h.client.get<activity::PostsHandle>().YunyingData().empty(); }},
      {"the spirit and a previewed level",
       [](Game& g) {
         // The spirit as it is and the previewed level are held apart, so a preview left behind
         // would be noticed even with the spirit itself gone.
         g.h.push(modcode::UI_TYPE_VIEW_YUANSHEN,
                  sim::PushWriter().b(1).i(100).b(1).i(50).b(3).b(0).b(3).b(1).b(0).i(10).b(1)
                      .i(460).b(1));
         g.h.push(modcode::UI_TYPE_VIEW_YUANSHENATT,
                  sim::PushWriter().b(1).i(150).b(4).b(2).b(2));
       },
       [](Game& g) {
         const auto& sp = g.h.client.get<skills::SpiritHandle>();
         return sp.spirit_data() || sp.spirit_viewData();
       }},
      {"the magic treasures, a detail and the treasure in use",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST,
                  sim::PushWriter().b(1).b(2).b(11).s("紫金铃").s("fb_ling").b(1).i(30));
         g.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN,
                  sim::PushWriter().w("说明").b(0).i(1).i(2).i(3).i(4).i(5).i(6).i(7).i(8));
         g.h.push(modcode::UI_TYPE_VIEW_FABAO,
                  sim::PushWriter().b(1).w("说明").b(3).b(2).i(1).i(2).i(3).i(4).i(5).i(6).i(7)
                      .i(8).b(0).b(0));
       },
       [](Game& g) {
         const auto& f = g.h.client.get<treasure::FabaoHandle>();
         // Mixes three kinds of emptiness: counters that must be back at 0, an index that must be
         // unset, and records for the detail and the treasure in use that must be gone.
         return f.magic_data().num > 0 || f.magic_data().cindex || f.magic_data().deris != 0 ||
                f.descData() || f.currentData();
       }},
      {"the divine weapons, their details, material counts and hints",
       [](Game& g) {
         // Four pushes, each for one part of the record: the weapons, the details, the counts and
         // the hints. The power total is checked as well as the list, since it could outlast the
         // weapons it was added up from.
         g.h.push(modcode::UI_TYPE_VIEW_SHENBING,
                  sim::PushWriter().i(900).b(1).b(1).h(301).s("金箍棒").b(0).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL,
                  sim::PushWriter().i(950).b(1).b(1).s("jingubang").i(0).b(0).b(0).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_METERIAL_SUM, sim::PushWriter().b(1).i(5001).i(3));
         g.h.push(modcode::UI_TYPE_VIEW_SHENBING_HINT,
                  sim::PushWriter().b(1).b(0).b(0).b(0).b(0).b(0).b(0).b(0));
       },
       [](Game& g) {
         const auto& sb = g.h.client.get<treasure::SbHandle>();
         return !sb.sbMagical().weapons.empty() || sb.sbMagical().zongzhanli != 0 ||
                !sb.sbMaterials().empty() || sb.mark(1).has_value();
       }},
      {"the chat's channels and the messages still waiting",
       [](Game& g) {
         // Appends one message to the writer it is given. The writer is taken by reference, so two
         // calls put two messages behind the count of 2 written first.
         const auto message = [](sim::PushWriter& w) {
           w.b(0).b(0).i(2002).w("李四").s("head_7").b(3).h(45)
               .w("<P><S s='20' t='hi' r='0' g='180' b='255' /></P>");
         };
         sim::PushWriter two;
         two.b(2);
         message(two);
         message(two);
         g.h.push(modcode::CHAT_MOD, two);
         // Called once for two messages: one can move on into its channel while the other is still
         // waiting. The check covers both places, so a message in the queue must be dropped with
         // the account just as one already shown.
         g.h.entry("popChatMsg");
       },
       [](Game& g) {
         const auto& chat = g.h.client.get<chat::ChatHandle>();
         return !chat.queue(chat::All).nodes.empty() || chat.waiting() > 0;
       }},
      {"the mini chat's lines (the main face built above)",
       [](Game&) {},
       [](Game& g) { return g.h.client.get<chat::MiniChat>().rows() > 0; }},
      {"the mail: inbox, outbox and receivers",
       [](Game& g) {
         // Inbox, outbox and receivers come from three codes of their own and live in three
         // fields. The receivers are an optional, so even an empty list of them counts as held.
         g.h.push(modcode::UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST,
                  sim::PushWriter().b(1).l(5001).b(0).s("12-27").s("公告").b(0));
         g.h.push(modcode::UI_TYPE_MAIL_SHOW_SENDINGMAIL,
                  sim::PushWriter().l(7001).s("a.png").b(1).s("问候").s("12-27").w("你好").s("八戒"));
         g.h.push(modcode::UI_TYPE_MAIL_SHOW_CREATENEWMAIL, sim::PushWriter().h(1).s("八戒"));
       },
       [](Game& g) {
         const auto& mail = g.h.client.get<mail::MailHandle>().Mail_data();
         return !mail.Inbox.empty() || !mail.Outbox.empty() || mail.Addressee.has_value();
       }},
      {"the guild: its records, the prayer, the library and the shop",
       [](Game& g) {
         // Four pushes for four members of the guild feature. Faction_cjg()[0] is read without a
         // size check, so the library must keep its first place, with an empty text, after the
         // change.
         g.h.push(modcode::UI_TYPE_VIEW_MYALLY,
                  sim::PushWriter().b(1).i(1).i(51).b(0).b(0).s("唐僧").s("").b(0).h(30).i(0).i(0)
                      .b(0).b(1));
         g.h.push(modcode::UI_TYPE_Ally_Bless,
                  sim::PushWriter().i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).b(1).l(9));
         g.h.push(modcode::UI_TYPE_Ally_GOLDCLUB, sim::PushWriter().b(0).b(1).b(0).h(1).i(1));
         g.h.push(modcode::UI_TYPE_Ally_STORE,
                  sim::PushWriter().i(1).b(0).i(3001).h(60).s("蟠桃").i(9).h(0).b(1).w("").h(1).b(1));
       },
       [](Game& g) {
         const auto& f = g.h.client.get<guild::FactionHandle>();
         return f.Faction_data().memberlist.has_value() || f.Faction_qifu().construction != 0 ||
                !f.Faction_cjg()[0].levelText.empty() || !f.Faction_shangdian().items.empty();
       }},
      {"the guild's fights: the war, the challenge list, the bosses and the boss fight",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_Ally_BATTLE,
                  sim::PushWriter().b(1).b(1).i(30).s("水帘洞").s("t").i(1).i(2));
         g.h.push(modcode::UI_TYPE_Ally_DEKARON, sim::PushWriter().b(1).b(0).b(2).h(1).h(1).b(0));
         g.h.push(modcode::UI_TYPE_Ally_BOSS, sim::PushWriter().b(1).b(0).b(1).b(3).b(0).b(0));
         // The same code as the push before, told apart by its second value: 0 brought the list of
         // bosses and 1 brings the fight with one of them. The two are held in different fields,
         // and both are checked.
         g.h.push(modcode::UI_TYPE_Ally_BOSS,
                  sim::PushWriter().b(1).b(1).i(5).s("a").s("牛魔王").h(3).w("").i(0).b(1).b(3)
                      .i(60).i(100).i(100).h(0).b(0));
       },
       [](Game& g) {
         const auto& d = g.h.client.get<guild::FactionHandle>().Faction_data();
         return d.bangzhan.has_value() || d.tiaozhanlist.has_value() || d.bosslist.has_value() ||
                d.boss.has_value();
       }},
      {"the friends and the friend requests",
       [](Game& g) {
         // The friends and the requests are two lists in one record. The friend count is checked
         // beside the rows, as it could stay above 0 with the rows gone.
         g.h.push(modcode::UI_TYPE_VIEW_FRIENDS,
                  sim::PushWriter().b(1).i(1).i(7).s("h.png").s("孙七").h(40).s("长安").b(1).b(1)
                      .b(0).b(0));
         g.h.push(modcode::UI_TYPE_VIEW_FRIENDSASK,
                  sim::PushWriter().i(1).i(8).s("h.png").s("猪八").h(30).b(2).b(0).b(3));
       },
       [](Game& g) {
         const auto& f = g.h.client.get<playerinfo::GoodFriendHandle>().goodfriend_data();
         return !f.friend_data.rows.empty() || f.friend_data.num != 0 || !f.apply.empty();
       }},
      {"the ranking classes and the ranking read last",
       [](Game& g) {
         // The classes come first, then the ranking of one class. The player's own rank is a plain
         // number in the detail record, and 0 is its empty state.
         g.h.push(modcode::UI_TYPE_VIEW_RANK, sim::PushWriter().b(1).b(1).s("等级榜"));
         g.h.push(modcode::UI_TYPE_VIEW_RANK_TYPES,
                  sim::PushWriter().b(0).h(1).h(2).h(3).h(4).b(1).i(7).h(40).s("h.png").b(0).b(0)
                      .b(0).s("孙七").s("40").s("长安").s("100").i(3));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<playerinfo::RankHandle>();
         return !r.rank_data().empty() || !r.detail_data().rows.empty() ||
                r.detail_data().mine_rank != 0;
       }},
      {"the nearby players and NPCs",
       [](Game& g) {
         g.h.push(modcode::UI_TYPE_AROUND_VIEW,
                  sim::PushWriter().b(1).b(1).i(9).s("h.png").b(0).h(30).s("孙七").b(0).b(0).b(1)
                      .s("npc_tang").s("唐僧").b(0).i(1).i(2).s(""));
       },
       [](Game& g) {
         const auto& a = g.h.client.get<playerinfo::AroundHandle>().around_data();
         // The size is kept beside the two lists, so clearing the lists alone would still leave
         // the record held.
         return !a.player.empty() || !a.npc.empty() || a.size != 0;
       }},
      // The ridden mount is one record the game never empties while it runs: the change of
      // account must, or the next account's mount screen opens on the last one's mount.
      {"the ridden mount, the shapes and the exclamation flags",
       [](Game& g) {
         sim::PushWriter mount;
         mount.b(0).b(2).s("白龙马").s("zuoqi_bailong").h(3).b(1).s("说明").i(12).b(9).b(0);
         // Eight equal values, one for each turn; the push ends with one more value after them.
         for (int k = 0; k < 8; ++k) mount.i(100);
         mount.b(1);
         g.h.push(modcode::UI_TYPE_VIEW_HORSE, mount);
         g.h.push(modcode::UI_TYPE_VIEW_HORSETYPE_LIST,
                  sim::PushWriter().b(1).b(3).b(2).s("白龙马").s("zq_2").h(1).b(1));
         g.h.push(modcode::UI_TYPE_REFRESH_HINT, sim::PushWriter().b(1).b(1));
       },
       [](Game& g) {
         const auto& r = g.h.client.get<treasure::RideHandle>();
         // The mount is a plain record and not an optional, so there is no "unset" to ask for.
         // Empty means equal to a RideRecord built by default, and a single field that keeps its
         // old value makes the comparison fail.
         return r.ride_data() != treasure::RideRecord{} || r.ride_list() || r.Refresh_GT();
       }},
      {"the welfare hints",
       [](Game& g) { g.h.push(modcode::UI_TYPE_WELFARE_HINT, sim::PushWriter().b(1).w("领奖")); },
       [](Game& g) { return !g.h.client.get<MsgboxHandle>().messageBox().empty(); }},
  };
  return rows;
}

// Two ways out times three bags makes six games, and each game goes through all the records. The
// bag is varied because clearing the other records must not hang on whether the bag had something
// to clear.
TEST(ChangeOfAccount, EveryRecordOfTheAccountIsEmptiedWhateverTheBagHeld) {
  // What the bag received before the other records were filled. An empty push and no push at all
  // are kept apart, because they may leave the bag in different states.
  struct Bag {
    const char* what;
    std::function<void(Game&)> push;
  };
  const Bag bags[] = {
      {"no bag push came", [](Game&) {}},
      {"the bag push was empty", [](Game& g) { g.h.push(modcode::PACKMOD, sim::PushWriter().b(0)); }},
      {"the bag held a peach", [](Game& g) {
         sim::PushWriter w;
         // One cell is filled, cell 3, with a pile of 20 peaches.
         w.b(1).b(3).b(2).h(60).s("蟠桃").b(1).i(20).h(1).h(3).b(1).b(1).w("吃了长生不老");
         g.h.push(modcode::PACKMOD, w);
       }},
  };
  // The game's ways out of an account: the change of account (the game exit), and the host's
  // data reset that follows it.
  struct Leave {
    // Each way out is tried by itself, so each has to empty everything without help from the
    // other.
    const char* what;
    std::function<void(Game&)> leave;
  };
  const Leave leaves[] = {
      {"changeGameAccount", [](Game& g) { g.h.entry("changeGameAccount"); }},
      {"ClearScriptDataTable", [](Game& g) { g.h.entry("ClearScriptDataTable"); }},
  };
  for (const Leave& leave : leaves) {
    for (const Bag& bag : bags) {
      // A new game for every combination, so nothing left from one way out can pass for the result
      // of another.
      Game g;
      bag.push(g);
      for (const Record& r : records()) {
        r.fill(g);
        // Checked straight after its own fill. Without this, a push that no longer fills anything
        // would leave the record empty all along, and the check after leaving would pass without
        // testing anything.
        ASSERT_TRUE(r.held(g)) << r.what << " (" << bag.what << "): the fill holds nothing";
      }
      leave.leave(g);
      EXPECT_FALSE(g.bag().holdsRecords()) << leave.what << ", " << bag.what;
      EXPECT_FALSE(g.bag().cells().has_value()) << leave.what << ", " << bag.what;
      // The records are checked in a second pass, after a single change of account: they were all
      // held together, and clearing one must not depend on another.
      for (const Record& r : records()) {
        EXPECT_FALSE(r.held(g)) << r.what << " outlives " << leave.what << " when " << bag.what;
      }
    }
  }
}

// Looks from the new account's side: the former account leaves a worn piece, a forge mark and task
// 101, and then the screens are opened again to see what they show and what they ask for.
TEST(ChangeOfAccount, WhatTheScreensShowWhenOpenedAgainIsTheNewAccountsOnly) {
  Game g;
  g.wear(std::nullopt, 0);
  g.h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(1).b(1));
  g.h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
  // The calls of a complete change, in the order the host makes them: the game exit first, then
  // its two resets.
  g.h.entry("changeGameAccount");
  g.h.entry("clearSpecialChildCountToZero");
  g.h.entry("ClearScriptDataTable");

  // The new account wears nothing yet: the forge opens on nothing and asks for nothing.
  g.h.mark();
  g.forge().Strength_Open();
  // No request is the visible sign that the worn piece is gone: with it still on record, the forge
  // would ask for its view, as it does once in the late-completion test.
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
  // The task list opens on the new account's answer alone, without the former account's task.
  g.tasks().Task_Open();
  // The new account's task has another id and another name than the old one, 202 against 101. If
  // the old list had only been added to, both names would be on the screen.
  g.h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(202).s("降妖").h(1).b(0).b(0));
  g.h.complete(messagecode::C_UI_QUEST_GET_LIST);
  ASSERT_TRUE(g.h.screen("renwu_02"));
  auto shown = g.h.shows("renwu_02");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "降妖"), shown.end());
  // Finding the new name is not enough, as the old one could stand beside it, so its absence is
  // checked separately.
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "取经"), shown.end());
}

// Whatever the role screen showed when the account changed, none of its forms outlives the change
// and nothing holds the former account's records: the next account sees none of it.
TEST(ChangeOfAccount, NoRoleScreenOrPopupOfTheAccountOutlivesTheChange) {
  // One state of the role screen: how to reach it, and the layouts that must be gone afterwards.
  // The list names the screen and its pages as well as the popup, since each is a form of its own
  // and could be left behind alone.
  struct Shown {
    const char* what;
    std::function<void(Game&)> open;
    std::vector<std::string> layouts;  // the forms that show it
  };
  // Picks a row by firing the list's index event on the widget itself, without a touch. If the
  // widget is missing, the assertion ends this lambda only and the caller goes on; the wrapper
  // around open() is what stops the test then.
  auto select = [](Game& g, const std::string& screen, const std::string& list, int row) {
    auto view = g.h.widget(screen, list);
    ASSERT_TRUE(view) << list;
    host::WidgetEvent ev;
    ev.index = row;
    view->fire(host::EventKind::ListIndex, 0, ev);
  };
  const std::vector<Shown> shown = {
      {"the bag page with the goods tooltip of cell 3",
       [&](Game& g) {
         g.h.client.get<Openers>().open(openers::Role_main, 1);
         select(g, "juese", "KXBackpackNew571", 3);
         // The path leads into row 3 of the list, the cell that the bag push below fills with the
         // peach. On another row there would be no goods to show a tooltip for.
         ASSERT_TRUE(g.h.tap("juese", "KXBackpackNew571[3]/Role_ViewBackPack"));
         ASSERT_TRUE(g.h.screen("wupinchakan"));
       },
       {"juese", "juesebeibao", "wupinchakan"}},
      {"the sell count dialog over the goods tooltip",
       [&](Game& g) {
         g.h.client.get<Openers>().open(openers::Role_main, 1);
         select(g, "juese", "KXBackpackNew571", 3);
         ASSERT_TRUE(g.h.tap("juese", "KXBackpackNew571[3]/Role_ViewBackPack"));
         ASSERT_TRUE(g.h.tap("wupinchakan", "Wpck_KXWidget99_Widget_Event_TouchUpInside"));
         // The dialog is looked for only after a tick has passed since the tap.
         g.h.tick();
         ASSERT_TRUE(g.h.screen("chushou"));
       },
       {"juese", "juesebeibao", "wupinchakan", "chushou"}},
      {"the bag page with the tooltip of the worn sword",
       [&](Game& g) {
         g.h.client.get<Openers>().open(openers::Role_main, 1);
         // This is the slot on the role screen that shows the worn sword, so the tooltip opened
         // here holds on to the equipment record and not to a bag cell.
         ASSERT_TRUE(g.h.tap("juese", "KXWidget168"));
         ASSERT_TRUE(g.h.screen("zhuangbeichakan"));
       },
       {"juese", "juesebeibao", "zhuangbeichakan"}},
      {"the attributes page",
       [](Game& g) { g.h.client.get<Openers>().open(openers::Role_main, 0); },
       {"juese", "jueseshuxing"}},
      {"the godhood panel",
       [](Game& g) {
         g.h.client.get<Openers>().open(openers::Role_main, 2);
         // The data is pushed before the completion, and the panel is expected only after the
         // completion.
         g.h.push(modcode::UI_TYPE_VIEW_MERGODHOOD,
                  sim::PushWriter().b(1).s("等级达到40").b(-1).i(20).h(560).b(1));
         g.h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
         ASSERT_TRUE(g.h.screen("jueseshengepeiyang"));
       },
       {"juese", "jueseshuxing", "jueseshengepeiyang"}},
      {"the titles popup",
       [](Game& g) {
         g.h.client.get<Openers>().open(openers::Role_main, 0);
         g.h.push(modcode::UI_TYPE_VIEW_MY_TITLES,
                  sim::PushWriter().b(1).h(10).b(-1).b(1).b(0).s("齐天大圣").b(1).b(0).i(120).w("大闹天宫"));
         // The titles are already on record when the popup is asked for; the completion then
         // answers its request and the popup opens over the attributes page.
         g.h.client.get<rolescreen::RoleScreens>().Role_Title_Open();
         g.h.complete(messagecode::C_VIEW_MY_TITLES);
         ASSERT_TRUE(g.h.screen("juesechenghao"));
       },
       {"juese", "jueseshuxing", "juesechenghao"}},
  };
  // The change of account: the game exit alone, and with the host's resets and the login screen.
  const std::vector<std::vector<const char*>> leaves = {
      {"changeGameAccount"},
      {"changeGameAccount", "clearSpecialChildCountToZero", "ClearScriptDataTable", "fm_MainOpen"},
  };
  // Two ways out times six states gives twelve games, each built from nothing.
  for (const auto& leave : leaves) {
    for (const Shown& s : shown) {
      SCOPED_TRACE(std::string(s.what) + ", left by " + leave.front() + (leave.size() > 1 ? " and the rest" : ""));
      Game g;
      g.partner(501);
      // Each pair is a property number and its value: {11, 500} sets property 11 of partner 501 to
      // 500. Written after partner(), so these values win where both set the same property.
      for (auto [prop, value] : {std::pair{11, 500}, {1, 4}, {14, 100}, {13, 50}, {23, 3}, {21, 9}}) {
        g.h.host.gameCore().partners[{501, prop}] = value;
      }
      // The worn-equipment push of partner 501 with nothing in it, so the partner has a record but
      // no piece.
      g.h.push(modcode::EQUIPMOD, sim::PushWriter().b(0).i(501).b(0));
      g.wear(std::nullopt, 0);
      sim::PushWriter bag;
      bag.b(1).b(3).b(2).h(60).s("蟠桃").b(1).i(20).h(1).h(5).b(1).b(1).w("吃了长生不老");
      g.h.push(modcode::PACKMOD, bag);
      // The assertions inside open() end only the lambda they stand in. This wrapper turns such a
      // failure into the end of the test, so the checks below never run on a screen that did not
      // open.
      ASSERT_NO_FATAL_FAILURE(s.open(g));
      g.h.wait(0.5);  // the enter effects are over: the screens stand on the screen stack
      // Weak pointers, so that the test itself does not keep the records alive. They expire when
      // the last owner lets go, and so they also uncover an owner that no accessor shows, such as
      // a closed tooltip's handler still holding the peach.
      std::weak_ptr<role::EquipRecord> peach = g.bag().backpack_data()[3];
      std::weak_ptr<role::EquipRecord> sword = g.role().role_data()->equip[0];
      // An empty weak pointer counts as expired as well. Without these two checks, a peach or a
      // sword that never existed would pass for one that was released.
      ASSERT_FALSE(peach.expired());
      ASSERT_FALSE(sword.expired());
      for (const char* entry : leave) g.h.entry(entry);
      // Gives closing effects and tasks time to end before the forms and the records are looked
      // at.
      g.h.wait(1);
      // Asks which forms exist, not which can be seen, so a form that was merely hidden or taken
      // off the stack still counts as left over.
      const auto forms = g.h.host.layouts().existingForms();
      for (const std::string& layout : s.layouts) {
        EXPECT_EQ(forms.count(layout), 0u) << layout << " outlives the change";
      }
      EXPECT_TRUE(peach.expired()) << "the peach of cell 3 is still held";
      EXPECT_TRUE(sword.expired()) << "the worn sword is still held";
    }
  }
}

// The requests out when the player leaves: the forge's view and the task list's fetch (whose
// list push came before leaving). Their answers come after, on the login screen.
TEST(ChangeOfAccount, ALateCompletionAfterLeavingOpensNothingOverTheLoginScreen) {
  // Runs the same requests and the same answers twice, first staying in the game and then leaving
  // it. The first run shows that these completions do open the screens, which gives the second
  // run's closed screens their meaning.
  for (bool leave : {false, true}) {
    Game g;
    g.wear(std::nullopt, 0);
    g.forge().Strength_Open();
    g.tasks().Task_Open();
    // Exactly one request of each kind is out, so each completion below answers a known request
    // and the count of dropped ones can be exact.
    ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_EQUIPS).size(), 1u);
    ASSERT_EQ(g.h.sent(messagecode::C_UI_QUEST_GET_LIST).size(), 1u);
    g.h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
    if (leave) {
      g.h.entry("changeGameAccount");
      g.h.entry("clearSpecialChildCountToZero");
      g.h.entry("ClearScriptDataTable");
      g.h.entry("fm_MainOpen");
      g.h.wait(1);
      // The login screen has to be on top before the late answers come; otherwise the later check
      // that it still is would say nothing.
      ASSERT_EQ(g.onTop(), "denglu2");
    }
    g.h.mark();
    g.h.complete(messagecode::C_UI_VIEW_EQUIPS);
    g.h.complete(messagecode::C_UI_QUEST_GET_LIST);
    g.h.wait(1);
    if (!leave) {
      // In the game the same answers open both screens: the test sees what a late one would do.
      EXPECT_TRUE(g.h.screen("zhuangbeimain"));
      EXPECT_TRUE(g.h.screen("renwu_02"));
      continue;
    }
    EXPECT_FALSE(g.h.screen("zhuangbeimain")) << "the forge opened over the login screen";
    EXPECT_FALSE(g.h.screen("renwu_02")) << "the task list opened over the login screen";
    EXPECT_EQ(g.onTop(), "denglu2");
    auto logs = g.h.logs();
    // Two late answers, two lines: each dropped completion is logged once, neither silently nor
    // twice.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) {
                              return l.find("dropped: its request was sent before leaving the game") !=
                                     std::string::npos;
                            }),
              2);
    EXPECT_TRUE(g.h.logged("completion of " + std::to_string(messagecode::C_UI_VIEW_EQUIPS) +
                           " (C_UI_VIEW_EQUIPS) dropped"));
    // The new account's requests are answered as ever.
    g.wear(std::nullopt, 0);
    // A request with the very same code, but sent after the change. It must be answered normally,
    // which shows that answers are dropped by when their request was sent and not by their code.
    // The hero is given a piece first, because the forge asks for nothing without one.
    g.forge().Strength_Open();
    g.h.complete(messagecode::C_UI_VIEW_EQUIPS);
    EXPECT_TRUE(g.h.screen("zhuangbeimain")) << "a request of the new session";
  }
}

}  // namespace
}  // namespace pilgrim::testing
