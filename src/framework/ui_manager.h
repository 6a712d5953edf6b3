// The screen stack (`UIManager`): what the player sees, bottom first. Screens with an enter
// effect of kind 0-2 are pushed when their enter animation ends and removed at their teardown;
// the new-player guide reads the stack to know which screen is on top and is told when an entry
// goes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// A stack entry: the screen, its form under the screen name and each child form under its name.
struct UiEntry : Object {
  std::string m_uiName;
  ProxyPtr _f;
  std::map<std::string, host::WidgetPtr, std::less<>> forms;
  Value hanle;  // the handler registered for the screen name in MgrAllHandle (nothing reads it)

  host::WidgetPtr form(std::string_view name) const {
    auto it = forms.find(name);
    return it == forms.end() ? nullptr : it->second;
  }
};
using UiEntryPtr = std::shared_ptr<UiEntry>;

class UIManager {
 public:
  explicit UIManager(Client& client) : client_(client) {}

  // Pushes an entry for the screen; buffered children of the screen move into it.
  void addTopUI(const std::string& name, const ProxyPtr& proxy);
  // A child form of a screen: into the top entry when that is the screen, else into the buffer.
  void addFormTopUI(const std::string& name, const std::string& childName,
                    host::WidgetPtr childForm);
  void removeFormTopUI(std::string_view childName);
  // Removes the screen's entry (or, when it has none, the top one) and tells the guide.
  void removeUI(const ProxyPtr& proxy);
  // Empties the stack; the child buffer stays.
  void removeAllUI();
  // The top entry, or null.
  const UiEntry* getTopUI() const;
  UiEntryPtr topEntry() const;

  int m_uiCount() const { return static_cast<int>(MgrAllUI_.size()); }
  const std::vector<UiEntryPtr>& MgrAllUI() const { return MgrAllUI_; }

  // A child reported before its screen was on top: screen name, child name, child form.
  struct BufferedChild {
    std::string name;
    std::string childName;
    host::WidgetPtr form;
  };
  const std::vector<BufferedChild>& MgerBufferUI() const { return MgerBufferUI_; }

  // Handler objects by screen name (the role subsystem registers its bag handler under
  // `juesexml`).
  std::map<std::string, Value, std::less<>> MgrAllHandle;
  static constexpr std::string_view juesexml = "juese";

 private:
  void tellGuide(const UiEntryPtr& removed);
  Client& client_;
  std::vector<UiEntryPtr> MgrAllUI_;
  std::vector<BufferedChild> MgerBufferUI_;
};

}  // namespace pilgrim
