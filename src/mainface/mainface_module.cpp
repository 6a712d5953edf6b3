// The main face's named operations: the host entries, the push readers of the dispatch table and
// the calls other features make by name while they are not built on it.
#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "core/value_args.h"
#include "mainface/install.h"
#include "mainface/mainface.h"

namespace pilgrim::mainface {

void installMainface(Client& client) {
  client.install<Mainface>();
  auto& ops = client.ops();
  Client* c = &client;
  auto mf = [c]() -> Mainface& { return c->get<Mainface>(); };
  auto integer = [](const List& a, std::size_t i, std::int64_t fallback) {
    return args::integer(a, i).value_or(fallback);
  };
  ops.define("mainface_init_com", [mf, integer](const List& a) -> Value {
    mf().mainface_init_com(integer(a, 0, 0), integer(a, 1, 0));
    return {};
  });
  ops.define("mf_icon_move_fly", [mf, integer](const List& a) -> Value {
    mf().mf_icon_move_fly(integer(a, 0, -1));
    return {};
  });
  ops.define("mainface_notice_update", [mf, integer](const List& a) -> Value {
    mf().mainface_notice_update(integer(a, 0, -1), integer(a, 1, 0), integer(a, 2, 0));
    return {};
  });
  ops.define("mf_task_trace_parse", [mf, integer](const List& a) -> Value {
    mf().mf_task_trace_parse(integer(a, 0, -1), integer(a, 1, 0), args::text(a, 2),
                             integer(a, 3, 0), args::text(a, 4));
    return {};
  });
  ops.define("mf_net_icon_update", [mf](const List&) -> Value {
    mf().mf_net_icon_update();
    return {};
  });
  ops.define("mf_net_jjhd", [mf](const List&) -> Value {
    mf().mf_net_jjhd();
    return {};
  });
  // The game-state query asks the main face about its icons.
  client.get<GlobleManager>().setMainFaceQuery(
      {[mf](std::int64_t id) -> std::optional<bool> {
         const IconFlag* f = mf().flag(static_cast<int>(id));
         if (!f) return std::nullopt;
         return f->isable;
       },
       [mf](std::int64_t id) {
         host::MainFace* face = mf().mf_share_lib();
         auto icon = face ? face->getMainFaceIcon(static_cast<int>(id)) : nullptr;
         return icon && icon->isVisible();
       }});
  // The screens the bar opens call the main face's close hook when they close.
  auto& rows = client.get<ScreenRows>();
  for (const char* screen : {"juese", "renwu_02", "jineng", "zhenxingmain", "zhuangbeimain",
                             "zuoqi", "fabao2", "yuanshen", "cw_01", "xitongcaidan", "ditu_main"}) {
    rows.addMainfaceUi(screen);
  }
  client.get<FeatureHooks>().closeMainFace = [mf] { mf().mf_action_FormColse(); };
  // What the main face calls of subsystems not built yet.
  for (const char* name : {"isGuideByMainface", "dispatchPauseEvent", "MainFaceExtendVoer",
                           "setminiChatVisible", "MowangSL_close"}) {
    ops.refer("mainface", name);
  }
}

}  // namespace pilgrim::mainface
