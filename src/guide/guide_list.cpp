/*
 * Fills the two tables the guide reads: scripts by name and widget tags by screen layout. The
 * constructor builds the scripts through small step makers that build on one another, with framed
 * as the base for the highlighting steps and oneSegment closing each script with a quit. Lookups
 * return pointers into the tables, null for an unknown name. The remaining functions make hooks
 * and ready-made steps, and the sample script at the end is returned on its own without entering
 * the table.
 */
#include "guide/guide_list.h"

#include "core/client.h"
#include "framework/ui_manager.h"
#include "layouts/huodong_xiangmolu.h"
#include "layouts/huodong_yaoqianshu.h"
#include "layouts/jueseshengepeiyang.h"
#include "layouts/jueseshuxing.h"
#include "layouts/wupinchakan.h"

namespace pilgrim::guide {

namespace {

// Layout must offer a static widgets range whose items have a name and desc(). If two widgets
// share a name, the later one wins.
template <class Layout>
TagTable tagsOf() {
  TagTable t;
  for (const auto& w : Layout::widgets) t[std::string(w.name)] = w.desc();
  return t;
}

// A highlighting step of the given scripts: locked, ring and frame.
Step framed(int command, const char* voice, const char* text, int ring, int frame) {
  Step s;
  s.scriptID = command;
  s.isLocked = 1;
  // The step keeps its own string copies, so voice and text need to live only through this call,
  // but neither may be null.
  s.audioName = voice;
  s.strTip = text;
  s.fairyPos = ring;
  s.isFlipFairy = frame;
  return s;
}

// The lock value 1 set by framed matters here: GuideLayer::addGuideRect picks the battle float
// type for Script_MASKBUI only at that value.
Step battle(int button, const char* voice, const char* text, int ring, int frame) {
  Step s = framed(Script_MASKBUI, voice, text, ring, frame);
  s.btnid = button;
  s.rectAnimID = 6;
  return s;
}

Step taskTrace(const char* voice, const char* text) {
  Step s = framed(Script_MASKICON, voice, text, GUIDE_TIP_RIGHT, FRAME_TIP_LEFT);
  s.iconID = SCRIPT_ICON_TASKBACK;
  // These are design units. As the step has a ring, the offsets put it 20 left of and 10 below the
  // target's centre.
  s.offsetTipX = -20;
  s.offsetTipY = 10;
  return s;
}

Step quit() {
  Step s;
  s.scriptID = Script_QUIT;
  return s;
}

// One segment: tag 1, on no screen, ended by a close, its steps and then the quit.
Script oneSegment(std::vector<Step> steps) {
  Segment seg;
  seg.scriptTag = 1;
  seg.bindUIName = "";
  seg.pauseIsClose = 1;
  seg.steps = std::move(steps);
  // The quit is added after the caller's steps have been moved in, so it always comes last. For
  // "gs_guide2" the segment ends up as delay, task trace, quit.
  seg.steps.push_back(quit());
  return {seg};
}

}  // namespace

GuideList::GuideList(Client&) {
  scripts_["gs_fight"] = oneSegment(
      {battle(7, "jx_zdjn", "能使用技能了还不快点？你秀逗了", GUIDE_TIP_DOWN, FRAME_TIP_LEFT)});
  scripts_["gs_fight_magic"] = oneSegment({battle(
      1, "jx_zdfb", "使用法宝是有诀窍滴，跟我一起喊：波若波罗密", GUIDE_TIP_DOWN, FRAME_TIP_LEFT)});
  scripts_["gs_autofight"] = oneSegment(
      {battle(0, "jx_zdzd", "谁说自动战斗就打不死人", GUIDE_TIP_UP, FRAME_TIP_RIGHT)});
  scripts_["gs_guide1"] = oneSegment({taskTrace("jx_jxqj", "继续前进吧")});
  Step delay;
  delay.scriptID = Script_Delay;
  delay.delayTime = 1;
  scripts_["gs_guide2"] =
      oneSegment({delay, taskTrace("jx_zdxl", "点这里可以自动寻路你都不知道？I服了U")});
  scripts_["gs_guide3"] = oneSegment({taskTrace("jx_djdj", "点这里，点这里")});

  // These keys are the same five names that tagTableNames lists; a screen added here has to be
  // added there as well.
  tags_["huodong_yaoqianshu"] = tagsOf<layouts::huodong_yaoqianshu>();
  tags_["jueseshengepeiyang"] = tagsOf<layouts::jueseshengepeiyang>();
  tags_["jueseshuxing"] = tagsOf<layouts::jueseshuxing>();
  tags_["huodong_xiangmolu"] = tagsOf<layouts::huodong_xiangmolu>();
  tags_["wupinchakan"] = tagsOf<layouts::wupinchakan>();
}

// std::less<> lets the map search by string_view without building a string. The pointer allows
// changes to the stored script and stays valid when others are added, since map nodes do not move;
// adding the same name again overwrites the script it points to.
Script* GuideList::find(std::string_view name) {
  auto it = scripts_.find(name);
  return it == scripts_.end() ? nullptr : &it->second;
}

const TagTable* GuideList::tagTable(std::string_view layout) const {
  auto it = tags_.find(layout);
  return it == tags_.end() ? nullptr : &it->second;
}

const std::vector<std::string_view>& GuideList::tagTableNames() {
  // The partner attributes ("juesehuobanshuxing") and the role list row ("juese_liebiao2") are
  // left out: no screen of this layer opens those forms.
  static const std::vector<std::string_view> names{"huodong_yaoqianshu", "jueseshengepeiyang",
                                                   "jueseshuxing", "huodong_xiangmolu",
                                                   "wupinchakan"};
  return names;
}

Hook GuideList::setTabPageIdx(int index) {
  // The index is captured by value because the hook runs long after this call. An entry whose form
  // is absent is left alone.
  return [index](const std::shared_ptr<UiEntry>& entry) {
    if (!entry || !entry->_f || !entry->_f->form) return;
    // The screen's first tab control shows page `index`.
    std::vector<host::WidgetPtr> todo{entry->_f->form};
    // The stack is last in, first out, so later children are searched before earlier ones. On a
    // form with several tab controls, the one met first in that order is switched and the search
    // ends there.
    while (!todo.empty()) {
      host::WidgetPtr w = todo.back();
      todo.pop_back();
      if (w->getClassName() == "KXTablePage") {
        w->setCurrentSelectedIndex(index);
        return;
      }
      for (auto& c : w->getChildren()) todo.push_back(c);
    }
  };
}

Step GuideList::quitButtonStep() {
  Step s;
  s.scriptID = Script_MASKNAME;
  s.viewName = "quitBtn";
  // Has to be set explicitly, because GuideLayer::maskFrom reads a missing value as masked and
  // locked.
  s.isLocked = 0;
  s.rectAnimID = 8;
  s.strTip = "";
  s.pos = TIP_DOWN;
  return s;
}

std::map<std::string, Script, std::less<>> GuideListSample() {
  Segment seg;
  seg.bindUIName = "zhuangbeimain";
  seg.pauseIsClose = 1;
  seg.scriptTag = 1;
  seg.tagIfPause = 1;
  seg.conditionNpc = "npc";
  seg.onopen = {GuideList::setTabPageIdx(0)};
  // Gives each sample step the same common fields; the lines below add only what its command needs
  // on top.
  auto step = [](int id) {
    Step s;
    s.scriptID = id;
    s.strTip = "";
    s.audioName = "";
    s.isLocked = 1;
    s.pos = TIP_DOWN;
    s.offsetTipX = 0;
    s.offsetTipY = 0;
    return s;
  };
  Step xy = step(Script_MASKXY);
  xy.rectMidX = 640, xy.rectMidY = 360, xy.rectW = 100, xy.rectH = 100;
  xy.selectTabParam = SelectTabParam{TagDesc{2, "KXTablePage"}, 0, std::nullopt};
  xy.isTouchFocus = 1;
  xy.slitherParam = SlitherParam{640, 360, 100, 100, 1};
  Step tag = step(Script_MASKTAG);
  tag.tagName = TagDesc{3, "Button"};
  tag.xmlname = "qianghuamain";
  Step name = step(Script_MASKNAME);
  name.viewName = "quitBtn";
  Step item = step(Script_MASKITEM);
  item.itemid = {1001, 1002};
  Step icon = step(Script_MASKICON);
  icon.iconID = SCRIPT_ICON_BAG;
  Step pop = step(Script_MASKPOPFORM);
  pop.popTypeID = 1, pop.popTypeID2 = 2, pop.viewName = "okBtn", pop.viewName2 = "cancelBtn";
  Step row = step(Script_MASKListItem);
  row.selectParam = SelectParam{TagDesc{4, "KXListView"}, 0, TagDesc{2, "Button"}, {}, {}};
  row.selectTabParam = SelectTabParam{TagDesc{2, "KXTablePage"}, 0, 0};
  Step tabItem = step(Script_MASKTabItem);
  tabItem.selectTabParam = SelectTabParam{TagDesc{2, "KXTablePage"}, 1, std::nullopt};
  Step tabContent = step(Script_MASKTabContent);
  tabContent.selectParam = SelectParam{TagDesc{5, "Button"}, 0, {}, TagDesc{2, "KXTablePage"}, 1};
  Step bui = step(Script_MASKBUI);
  bui.btnid = BATTLE_ID_AUTO;
  Step closePop = step(Script_CLOSEPOP);
  Step func = step(Script_RUNFUNC);
  func.callFunc = GuideList::setTabPageIdx(1);
  Step button = step(Script_ADDMAINFACEBTN);
  button.btnID = 1;
  Step track = step(Script_TaskTrack);
  Step delay = step(Script_Delay);
  delay.delayTime = 1;
  Step slither = step(Srript_Slither);
  // The order of this list, not that of the declarations above, is the order of the steps in the
  // segment, with the quit last.
  seg.steps = {xy,   tag,        name,     item, icon,   pop,   row,     tabItem, tabContent,
               bui,  closePop,   func,     button, track, delay, slither, quit()};
  return {{"gs_Exec", {seg}}};
}

}  // namespace pilgrim::guide
