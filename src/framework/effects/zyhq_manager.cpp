/*
 * Plays a hint animation on an open screen's button when a push names a row of a fixed table. A
 * screen hands its button to attach, which keeps it weakly under the screen's proxy id. getmode
 * reads the row and passes it to zyhq_Skele, which finds the button through the row's layout name,
 * so a push for a screen that is closed or has attached nothing does nothing. zyhq_qiehuan uses
 * the same lookup but only sets pictures.
 */
#include "framework/effects/zyhq_manager.h"
#include "framework/install.h"

#include <string>

#include "core/client.h"
#include "framework/effects/actions.h"
#include "framework/screen_registry.h"
#include "network/push_reader.h"

namespace pilgrim {

// Several rows may share a screen: rows 1 to 3 all resolve to the zhuangbeimain button and differ
// only in skin.
const std::array<ZyhqRow, kZyhqCount + 1> zyhqConfig{{
    {"", ""},
    {"tongqian", "zhuangbeimain"},
    {"cailiao", "zhuangbeimain"},
    {"baoshi", "zhuangbeimain"},
    {"zhenyuan", "yuanshen"},
    {"lingguo", "zuoqi"},
    {"tongqian", "jineng"},
    {"qiling", "fabao2"},
    {"canjuan", "zhenxingmain"},
    {"fabao", "fabao2"},
    {"zuoqi", "zuoqi"},
    {"shenbingcailiao", "sb_02"},
}};

host::WidgetPtr ZyhqManager::button(std::int64_t row) const {
  // The row can come straight from a push, so it is bounded before it indexes the table. Callers
  // index zyhqConfig again only after a button came back.
  if (row < 1 || row > kZyhqCount) return nullptr;
  const ZyhqRow& r = zyhqConfig[static_cast<std::size_t>(row)];
  ProxyPtr screen = client_.get<ScreenRegistry>().find(r.xmlname);
  if (!screen) return nullptr;
  auto it = buttons_.find(screen->id());
  if (it == buttons_.end()) return nullptr;
  host::WidgetPtr b = it->second.lock();
  return b && b->isLive() ? b : nullptr;
}

void ZyhqManager::attach(const Proxy& screen, const host::WidgetPtr& button) {
  // The buttons of screens since closed are gone with their forms.
  std::erase_if(buttons_, [](const auto& entry) { return entry.second.expired(); });
  // A null button detaches the screen.
  if (button) {
    buttons_[screen.id()] = button;
  } else {
    buttons_.erase(screen.id());
  }
}

void ZyhqManager::getmode() {
  PushReader in(client_.host().network());
  std::int64_t row = in.b();
  if (in.exhausted()) {
    client_.log().line("resource hint: the push ended early; no hint is shown");
    return;
  }
  zyhq_Skele(row);
}

void ZyhqManager::zyhq_Skele(std::int64_t row) {
  host::WidgetPtr b = button(row);
  if (!b) return;
  std::string skin(zyhqConfig[static_cast<std::size_t>(row)].skelestr);
  auto& anim = client_.host().skeletonPlayer();
  host::WidgetPtr hint = anim.createInUI(std::string(kSkeleton), "1", 0, 0, true);
  if (!hint) return;
  host::Size size = b->getContentSize();
  hint->setPosition({size.width / 2, size.height / 2});
  b->addChild(hint);
  double length = anim.getDuration(*hint);
  Client* c = &client_;
  std::weak_ptr<host::Widget> weakButton = b, weakHint = hint;
  // The swap comes at nine tenths of the hint, 1.8 s into a 2 s animation. Button and hint are
  // held weakly because the screen may close during the delay.
  b->runAction(fx::sequence({fx::delay(0.9 * length), fx::call(client_.guard(), [c, weakButton, weakHint, skin] {
                               auto button = weakButton.lock();
                               if (!button) return;
                               if (auto h = weakHint.lock()) button->removeChild(*h);
                               actions::setBtnSkeletonAniState(
                                   *c, *button, 0, std::string(kSkeleton), skin + "3", 0, 0, true);
                             })}));
}

void ZyhqManager::zyhq_qiehuan(std::int64_t row) {
  host::WidgetPtr b = button(row);
  if (!b) return;
  std::string skin(zyhqConfig[static_cast<std::size_t>(row)].skelestr);
  // Row 1 gives tongqian1 for state 0 and tongqian2 for state 1.
  actions::setBtnSkeletonAniState(client_, *b, 0, std::string(kSkeleton), skin + "1", 0, 0, true);
  actions::setBtnSkeletonAniState(client_, *b, 1, std::string(kSkeleton), skin + "2", 0, 0, true);
}

void installZyhqManager(Client& client) {
  client.install<ZyhqManager>();
  client.ops().bind("zyhqManager.getmode", &ZyhqManager::getmode);
}

}  // namespace pilgrim
