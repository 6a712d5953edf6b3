// The main face's named operations: the host entries and the push readers of the dispatch table.
#include "core/startup.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "mainface/install.h"
#include "mainface/mainface.h"

namespace pilgrim::mainface {

void installMainface(Client& client) {
  client.install<Mainface>();
  auto& ops = client.ops();
  Client* c = &client;
  auto mf = [c]() -> Mainface& { return c->get<Mainface>(); };
  client.get<HostEntries>().bind("_initMainface", &Mainface::mainface_init_com);
  client.get<HostEntries>().bind("_mfIconMove", &Mainface::mf_icon_move_fly);
  client.get<HostEntries>().bind("_noticeMainface", &Mainface::mainface_notice_update);
  client.get<HostEntries>().bind("_taskTrace", &Mainface::mf_task_trace_parse);
  ops.bind("mf_net_icon_update", &Mainface::mf_net_icon_update);
  ops.bind("mf_net_jjhd", &Mainface::mf_net_jjhd);
  // The game-state query asks the main face about its icons.
  auto& hooks = client.get<FeatureHooks>();
  hooks.iconEnabled = [mf](std::int64_t id) -> std::optional<bool> {
    const IconFlag* f = mf().flag(static_cast<int>(id));
    if (!f) return std::nullopt;
    return f->isable;
  };
  hooks.iconVisible = [mf](std::int64_t id) {
    host::MainFace* face = mf().mf_share_lib();
    auto icon = face ? face->getMainFaceIcon(static_cast<int>(id)) : nullptr;
    return icon && icon->isVisible();
  };
  // The screens the bar opens call the main face's close hook when they close.
  auto& rows = client.get<ScreenRows>();
  for (const char* screen : {"juese", "renwu_02", "jineng", "zhenxingmain", "zhuangbeimain",
                             "zuoqi", "fabao2", "yuanshen", "cw_01", "xitongcaidan", "ditu_main"}) {
    rows.addMainfaceUi(screen);
  }
  client.get<FeatureHooks>().closeMainFace = [mf] { mf().mf_action_FormColse(); };
  // The host's screen reset runs the close hook too, between the downloads and the chat.
  client.get<Resets>().add(Reset::Screens, 10, [c] { FeatureHooks::run(c->get<FeatureHooks>().closeMainFace); });
  // The change of account forgets the former account's face.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<Mainface>().forgetAccount(); });
  }
}

}  // namespace pilgrim::mainface
