// The screen stack (`UIManager`): what the player sees, bottom first. Screens with an enter
// effect of kind 0-2 are pushed when their enter animation ends and removed at their teardown;
// the new-player guide reads the stack to know which screen is on top and is told when an entry
// goes.
//
// A child form (a page, a panel) is filed under its screen so that the guide finds it over the
// top of that screen: in the screen's entry when the screen is on top, else in a buffer until
// the screen is pushed. Many screens are never pushed (no enter effect of those kinds), so the
// buffer cannot wait for that: the screen's teardown lets go of everything filed for it
// (`releaseScreen`), and a child form lives no longer than its screen.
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
  // A child form of a screen: into the top entry when that is the screen, else into the buffer
  // until the screen is pushed or torn down. `owner` is the screen's instance (held weakly), so
  // that its teardown finds what was buffered for it.
  void addFormTopUI(const std::string& name, const std::string& childName,
                    host::WidgetPtr childForm, const ProxyPtr& owner = nullptr);
  void removeFormTopUI(std::string_view childName);
  // Removes the screen's entry (or, when it has none, the top one) and tells the guide.
  void removeUI(const ProxyPtr& proxy);
  // The screen is torn down: the child forms still buffered for it go (its entry, with the
  // children filed in it, goes with removeUI).
  void releaseScreen(const Proxy& screen);
  // Empties the stack; the child buffer stays.
  void removeAllUI();
  // The top entry, or null.
  const UiEntry* getTopUI() const;
  UiEntryPtr topEntry() const;

  int m_uiCount() const { return static_cast<int>(MgrAllUI_.size()); }
  const std::vector<UiEntryPtr>& MgrAllUI() const { return MgrAllUI_; }

  // A child reported while its screen was not on top: screen name, child name, child form and
  // the screen's instance.
  struct BufferedChild {
    std::string name;
    std::string childName;
    host::WidgetPtr form;
    std::weak_ptr<Proxy> owner;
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
