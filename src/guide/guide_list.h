// The guide's script table (`GuideList`): script name to script, with the six scripts the game
// starts by name, the hook makers and the template step its scripts may use, and the tag tables
// of the screens its scripts point into.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/proxy.h"
#include "framework/guide_constant.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::guide {

class GuideList {
 public:
  explicit GuideList(Client& client);

  // The script of that name, or null for a name the table lacks.
  Script* find(std::string_view name);
  // Adds a script (or replaces the one of that name); scripts loaded later than the table's own.
  Script& add(const std::string& name, Script script) { return scripts_[name] = std::move(script); }
  const std::map<std::string, Script, std::less<>>& scripts() const { return scripts_; }

  // The tag table of a screen the scripts point into, by layout name (null for another).
  const TagTable* tagTable(std::string_view layout) const;
  static const std::vector<std::string_view>& tagTableNames();

  // Hooks for `onopen` and `callFunc`. The battle result's play-again button, the revive face's
  // come-back button and the stage choice's close button: the objects they would hide are no
  // screens of this layer, so these do nothing.
  static void hidePlayAgain(const std::shared_ptr<UiEntry>&) {}
  static void hideComeBack(const std::shared_ptr<UiEntry>&) {}
  static void hideStageClose(const std::shared_ptr<UiEntry>&) {}
  // A hook that switches the tab control of its entry's screen to page `index`.
  static Hook setTabPageIdx(int index);
  // The template step: the named node "quitBtn", unlocked, with an empty text and the arrow
  // below it.
  static Step quitButtonStep();

 private:
  std::map<std::string, Script, std::less<>> scripts_;
  std::map<std::string, TagTable, std::less<>> tags_;
};

// The listing of one step of every command with its fields (script "gs_Exec"). No module loads
// it: it shows the format. Its segment's `slither`, and the steps' `tagName1`, `tagName2`,
// `tagID2`, `itemtype` and `setPauseIsClose`, are read by nothing and not kept here.
std::map<std::string, Script, std::less<>> GuideListSample();

}  // namespace pilgrim::guide
