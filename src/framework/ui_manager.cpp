#include "framework/ui_manager.h"

#include <algorithm>

#include "core/client.h"
#include "framework/feature_hooks.h"

namespace pilgrim {

void UIManager::addTopUI(const std::string& name, const ProxyPtr& proxy) {
  auto entry = std::make_shared<UiEntry>();
  entry->m_uiName = name;
  entry->_f = proxy;
  if (proxy && proxy->form) entry->forms[name] = proxy->form;
  if (auto it = MgrAllHandle.find(name); it != MgrAllHandle.end()) entry->hanle = it->second;
  // Buffered children of this screen, last first; each one taken leaves the buffer.
  for (auto i = MgerBufferUI_.size(); i-- > 0;) {
    if (MgerBufferUI_[i].name != name) continue;
    entry->forms[MgerBufferUI_[i].childName] = MgerBufferUI_[i].form;
    MgerBufferUI_.erase(MgerBufferUI_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  MgrAllUI_.push_back(std::move(entry));
}

void UIManager::addFormTopUI(const std::string& name, const std::string& childName,
                             host::WidgetPtr childForm, const ProxyPtr& owner) {
  if (!MgrAllUI_.empty() && MgrAllUI_.back()->m_uiName == name) {
    MgrAllUI_.back()->forms[childName] = std::move(childForm);
    return;
  }
  MgerBufferUI_.push_back(BufferedChild{name, childName, std::move(childForm), owner});
}

void UIManager::releaseScreen(const Proxy& screen) {
  std::erase_if(MgerBufferUI_,
                [&](const BufferedChild& b) { return b.owner.lock().get() == &screen; });
}

void UIManager::removeFormTopUI(std::string_view childName) {
  if (MgrAllUI_.empty()) return;
  auto& forms = MgrAllUI_.back()->forms;
  if (auto it = forms.find(childName); it != forms.end()) forms.erase(it);
}

void UIManager::removeUI(const ProxyPtr& proxy) {
  if (MgrAllUI_.empty()) return;
  std::string_view name = proxy ? std::string_view(proxy->xmlName) : std::string_view{};
  auto it = std::find_if(MgrAllUI_.begin(), MgrAllUI_.end(),
                         [&](const UiEntryPtr& e) { return e->m_uiName == name; });
  // A screen that was never pushed takes the top entry with it.
  if (it == MgrAllUI_.end()) it = std::prev(MgrAllUI_.end());
  UiEntryPtr removed = *it;
  MgrAllUI_.erase(it);
  tellGuide(removed);
}

void UIManager::removeAllUI() { MgrAllUI_.clear(); }

const UiEntry* UIManager::getTopUI() const {
  return MgrAllUI_.empty() ? nullptr : MgrAllUI_.back().get();
}

UiEntryPtr UIManager::topEntry() const { return MgrAllUI_.empty() ? nullptr : MgrAllUI_.back(); }

// The guide reacts to the closing of the entry its step is bound to, unless the step that would
// follow is a main-face icon mask on no screen. The guide's state is read through its hooks.
void UIManager::tellGuide(const UiEntryPtr& removed) {
  const GuideHooks& guide = client_.get<FeatureHooks>().guide;
  if (!guide.curGS) return;  // no guide is built in: no script runs
  const guide::Script* script = guide.curGS();
  if (!script) return;
  UiEntryPtr bound = guide.bindUIObj();
  if (bound && bound != removed) return;
  int tag = guide.curScriptTag();
  if (tag > static_cast<int>(script->size())) return;
  UiEntryPtr top = topEntry();
  if (const guide::Segment* next = guide.getUS(*script, tag + 1, top.get())) {
    if (next->bindUIName.empty() && !next->steps.empty() &&
        next->steps.front().scriptID == guide::Script_MASKICON) {
      return;
    }
  }
  guide.event(guide::EventID_CloseUI, {.entry = removed});
}

}  // namespace pilgrim
