/*
 * Builds the client, loads its modules in a fixed order and connects the host's callbacks to them.
 * `boot` drives it: it installs the host entries, requires each name of the load order and then
 * the entry module, reports table rows left over, and last starts the task scheduler and registers
 * the completion handler and entry points. Registration comes after loading because it looks at
 * what is bound by then to choose how each entry is called. Module names are compared in lower
 * case throughout, and destruction takes the features down in reverse.
 */
#include "core/startup.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>

#include "core/client.h"
#include "core/system.h"

namespace pilgrim {

// A table of its own, apart from the client's `ops_`: a name bound here is not found by
// `ops_.call`. The client pointer is what member bindings reach their feature through.
HostEntries::HostEntries(Client& client) : Operations(client.log(), &client) {}

// The first text is the name registered with the host. The second is the operation called when
// `HostEntries` has nothing bound under the first, so `fm_MainOpen` then runs `yunhaiLandIn`. The
// array size is part of the type and must change with the rows.
const std::array<EntryPoint, 46> kEntryPoints{{
    {"handlemoudle", "handlemoudle"},
    {"isTransmitEvent", "isTransmitEvent"},
    {"isTransmitRollHintEvent", "isTransmitRollHintEvent"},
    {"_initMainface", "mainface_init_com"},
    {"_touchMainface", "mainface_touch_enter"},
    {"_noticeMainface", "mainface_notice_update"},
    {"_taskTrace", "mf_task_trace_parse"},
    {"_mfIconMove", "mf_icon_move_fly"},
    {"popChatMsg", "popChatMsg"},
    {"fm_MainOpen", "yunhaiLandIn"},
    {"clearSpecialChildCountToZero", "clearSpecialChildCountToZero"},
    {"ExitGameRunSetParamforScript", "ExitGameRunSetParamforScript"},
    {"Around_Open", "Around_Menu_Open"},
    {"uploadSucessNotice", "ziliao_uploadSucessNotice"},
    {"noticeRoll_main_text", "noticeRoll_main_text"},
    {"msgBoxRoll_main", "msgBoxRoll_main"},
    {"openGoinBattlePlayer", "openGoinBattlePlayer"},
    {"goinBattlePlayerOver", "goinBattlePlayerOver"},
    {"changeGameAccount", "changeGameAccount"},
    {"openBattlePlay", "guanzhang_Battle_Ui_Show"},
    {"msgBoxRoll_battleSpeed", "msgBoxRoll_battleSpeed"},
    {"marry_jh_07_Open", "jh_07_Open"},
    {"marry_jh_08_Close", "jh_08_Close"},
    {"script_beginExecByName", "activeGuideScript"},
    {"onGSLayerClick", "onGSLayerClick"},
    {"fmloading_Main", "fmloading_Main"},
    {"scriptGameRunInside", "scriptGameRunInside"},
    {"script_pauseByExitGameRun", "script_pauseByExitGameRun"},
    {"script_taskDeal", "script_taskDeal"},
    {"StopGuideScriptInGame", "StopGuideScriptInGame"},
    {"isExecutionGuide", "isExecutionGuide"},
    {"clearAllRectAndGuieAnim", "clearAllRectAndGuieAnim"},
    {"stopGuideScriptAnycase", "stopGuideScriptAnycase"},
    {"onGSLayerMoveClick", "onGSLayerMoveClick"},
    {"downPicCallBack", "downFileSucess"},
    {"renwuzhuanyongOpen", "renwuzhuanyongOpen"},
    {"downLoadFollowUpRes", "downLoadFollowUpRes"},
    {"callbackServerList", "callbackServerList"},
    {"onRecStateChange", "dudiHandleCallBack"},
    {"openPicFileDialog", "ziliao_shanchuan_openPicFileDialog"},
    {"logintip_main", "localMsgTipsMakeSure"},
    {"getsvrID", "getSvrID"},
    {"prepareLoadUiXml", "prepareLoadUiXml"},
    {"_ExitGame_PopGift", "_ExitGame_PopGift"},
    {"ClearScriptDataTable", "AppDelegate_clearAllScriptTable"},
    {"_zipDownSet", "DownLoadSetting"},
}};

// Modules install in this order, so one that needs another at install time must stand after it or
// require it itself. A repeated name does nothing the second time, and a name without a row in the
// module table installs nothing and logs nothing.
const std::array<std::string_view, 149> kModuleOrder{
    "KXScriptMemDebug",
    "NewClass",
    "TTTest",
    "CDTimer",
    "common",
    "treller",
    "uiplayer",
    "uitag",
    "dssettor",
    "batchTools",
    "tools",
    "globleManager",
    "zyhqManager",
    "actionmanger",
    "AppDelegate",
    "response_service",
    "publicVar",
    "interaction",
    "Handle",
    "effects",
    "frameTools",
    "UIManager",
    "mingcheng_liebiao1_data",
    "mingcheng_liebiao2_data",
    "mfLogic",
    "denglu2_data",
    "guanli_data",
    "zhuce_data",
    "fuwuqi2_data",
    "sc_data",
    "kong_data",
    "tips_data",
    "zhandouli_data",
    "juese_data",
    "RoleHandle",
    "zhuangbeichakan_data",
    "zhuangbeimain_data",
    "StrengthenHandle",
    "fabaoHandle",
    "fabao2_data",
    "jineng_data",
    "SkillHandle",
    "msgboxHandle",
    "noticeHandle",
    "SpiritHandle",
    "yuanshen_data",
    "czb_01_data",
    "cz_01_data",
    "RechargeHandle",
    "denglu_xuanjiang_data",
    "fudongtishi_data",
    "lingquxiaoguo_data",
    "zhujiemiantishi_data",
    "zhujiemiantishi2_data",
    "qiecuoyaoqing_data",
    "bangpai_yaoq_data",
    "bq_01_data",
    "bq_02_data",
    "bq_03_data",
    "bq_04_data",
    "bq_05_data",
    "bq_06_data",
    "bq_07_data",
    "RideHandle",
    "zuoqi_data",
    "FormationHandle",
    "zhenxingmain_data",
    "renwu_01_data",
    "renwu_02_data",
    "taskHandle",
    "CopyHandle",
    "fuben_02_data",
    "fuben_05_data",
    "fuben_06_data",
    "fuben_10_data",
    "gamesetHandle",
    "gamesetting_data",
    "xitongcaidan_data",
    "querenjiemian_data",
    "linshi_ceshiyong_data",
    "jingji_01_data",
    "PKHandle",
    "huodong_biaoche_data",
    "jiuguan_01_data",
    "jiuiguan_tanchu_data",
    "tavernHandle",
    "huoyuedu_main_data",
    "ActivityHandle",
    "liaotianmain_data",
    "chatHandle",
    "momohandle",
    "ditu_main_data",
    "WorldmapHandle",
    "huodong_mian_data",
    "huodongHandle",
    "huodong_drfb_data",
    "zhouwei_main_data",
    "AroundHandle",
    "MailHandle",
    "youjian_data",
    "GoodFriendHandle",
    "haoyou_main_data",
    "RankHandle",
    "paihang_main_data",
    "factionHandle",
    "bangpai_main_data",
    "ChakanHandle",
    "chakan_ziliao_data",
    "laba_data",
    "GiftHandle",
    "libao_01_data",
    "ziliao_main_data",
    "ziliao_shangchuan_data",
    "jh_01_data",
    "marryHandle",
    "guize_data",
    "jh_tongxin_data",
    "ziliao_shangchuan_data",
    "yyHandle",
    "yy_main_data",
    "xiaotieshi_data",
    "upLoadeManager",
    "audionmanager",
    "entrymanager",
    "jjhd_01_data",
    "sb_01_data",
    "sbHandle",
    "choujiangHandle",
    "choujiang_01_data",
    "fuliHandle",
    "fuli_01_data",
    "fsHandle",
    "fs_01_data",
    "xsscHandle",
    "xssc_01_data",
    "xzjs_data",
    "mj_01_data",
    "petHandle",
    "cw_01_data",
    "renwuzhuanyong_data",
    "guanzhan_data",
    "fx_01_data",
    "sharehandle",
    "erweima_data",
    "DownLoadSetting",
    "GuideConstant",
    "GuideList",
    "GuideLayer",
    "GuideScript"};

const std::array<std::string_view, 42> kSourceFolders{"framework", "pay", "activity", "chat", "combat", "copy", "faction", "formation", "gameset", "globle", "goodfriend", "guide", "login", "magickey", "mail", "mainface", "marry", "PK", "Rank", "ride", "role", "skills", "spirit", "strengthen", "task", "tavern", "map", "huodong", "around", "manager", "recharge", "gift", "yy", "sb", "pj", "choujiang", "fuli", "crosssever", "secretarea", "fangsong", "pet", "xssc"};

namespace {
std::string lowerCase(std::string_view name) {
  std::string out(name);
  // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values, which
  // a plain `char` can hold for bytes outside ASCII.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

// The guard, the operations and the scheduler are built from `log_`, and the scheduler from `ops_`
// too. C++ initialises members in the order the class declares them, not in the order of this
// list, so the declarations must keep that dependency.
Client::Client(host::Host& host, ModuleTable modules)
    : host_(host),
      modules_(modules),
      log_(host.log()),
      guard_(log_),
      ops_(log_, this),
      treller_(log_, ops_, host.scheduler()),
      system_(std::make_unique<System>(*this)) {
  // Runs parallel to `modules_`: index i is the same row in both, which `require` and `boot` rely
  // on.
  moduleNames_.reserve(modules_.size());
  for (const auto& def : modules_) moduleNames_.push_back(lowerCase(def.name));
}

// Does not return: it logs the missing feature and throws the same text as `NotInstalled`.
void Client::notInstalled(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw type name is used. The demangled buffer comes from malloc, hence
  // `std::free`, which also accepts the null of a failed call.
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  std::string what = "feature " + name + " is not installed by any module";
  log_.line(what);
  throw NotInstalled(what);
}

std::size_t Client::newFeatureSlot() {
  // One counter for the whole process, giving 0, 1, 2 and so on. Relaxed order is enough, since
  // only the uniqueness of the number matters and no other data is published with it.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Client::~Client() {
  // Features go first, newest first, while the services they use still stand; one being
  // destroyed is no longer found.
  while (!services_.empty()) {
    slots_[services_.back().slot] = nullptr;
    services_.pop_back();
  }
}

void Client::require(const std::string& raw) {
  std::string name = lowerCase(raw);
  if (std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end()) return;
  // Marked as loaded before installing, so modules that require each other do not recurse: the
  // inner call finds the name and returns, though that module may be only partly installed.
  loaded_.push_back(name);
  // The walk does not stop at the first match: rows sharing a name are all installed, in table
  // order.
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    if (moduleNames_[i] == name && modules_[i].install) modules_[i].install(*this);
  }
}

void Client::reload(const std::string& raw) {
  std::string name = raw;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Forgetting the name is what lets `require` run the installers again. Modules it requires in
  // turn stay loaded and are not rerun. For a name never loaded this is a plain `require`.
  std::erase(loaded_, name);
  require(name);
}

void Client::boot() {
  if (booted_) return;
  // Set before the work starts, so a second call does nothing, even one made while booting or
  // after a boot that failed.
  booted_ = true;
  auto& ext = host_.extension();
  // head: the log functions exist from here (Logger); the search path, except on Android.
  constexpr int kAndroid = 2;
  if (ext.getTargetPlatform() != kAndroid) {
    for (auto folder : kSourceFolders) {
      // No separator is added after the project path, so it has to bring its own: `game/` and the
      // folder `chat` give `game/scripts/chat/?`.
      searchPath_.push_back(ext.getProjectPath() + "scripts/" + std::string(folder) + "/?");
    }
  }
  host_.log().KXLogEnable(true);
  // The reference is used again below, after the modules have loaded, to see which entry names are
  // bound.
  HostEntries& entries = install<HostEntries>();
  for (auto name : kModuleOrder) require(std::string(name));
  // The entry module's own body runs once the order it loads has loaded.
  require(std::string(kEntryModule));
  // A row of the module table that neither the order nor a module it loads brought in is a
  // fault of the table: it is refused, not loaded late.
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    const std::string& name = moduleNames_[i];
    if (std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end()) continue;
    // Looks for the same name in the rows before this one. If rows 3 and 7 share an unloaded name,
    // row 3 finds nothing earlier and is logged, while row 7 finds row 3 and is skipped.
    if (std::find(moduleNames_.begin(), moduleNames_.begin() + static_cast<std::ptrdiff_t>(i),
                  name) != moduleNames_.begin() + static_cast<std::ptrdiff_t>(i)) {
      continue;  // logged at its first row
    }
    log_.line("module table: " + std::string(modules_[i].name) +
              " is not in the load order; its rows are refused");
  }

  // Mainregist, under a protected call: a failing step ends the rest, with a log line.
  try {
    // AppLaunching
    auto& windows = host_.windows();
    windows.setUiRoot(windows.getLayer(host::LayerId::Ui));
    if (launch.initSettors) launch.initSettors();
    treller_.start(0.1);
    host_.animationPlayer().setStaticBlendFunc(770, 771);
    // the request-completion handler
    host_.network().registHandle(
        guard_.wrap("the completion handler",
                    [this](std::int64_t reply, std::int64_t code, std::int64_t status) {
                      // `launch.completion` is read at each reply, so it may be set or replaced
                      // after boot; while it is empty, replies are dropped.
                      if (launch.completion) launch.completion(reply, code, status);
                    }));
    for (const auto& e : kEntryPoints) {
      std::string name(e.name);
      std::string what = "entry " + name;
      if (const Operations::Op* bound = entries.find(name)) {
        // The lambda keeps a pointer into the map of `entries`, so that object must outlive the
        // registration. Rebinding the name later changes what the host reaches without registering
        // again.
        host_.uiScriptCall().registHandles(
            name, guard_.wrap(std::move(what), [bound](const List& args) { return (*bound)(args); }));
        continue;
      }
      // Not built yet: the entry calls its operation by name, listed as unresolved.
      std::string op(e.operation);
      ops_.refer("entry", op);
      // The operation is looked up by name at each call, so one defined after boot is picked up.
      // Until then a call logs the name and gives nil.
      host_.uiScriptCall().registHandles(
          name, guard_.wrap(std::move(what), [this, op](const List& args) { return ops_.call(op, args); }));
    }
  } catch (const std::exception& ex) {
    // Nothing is rolled back: entries registered before the failing step stay registered, and
    // those after it are not.
    log_.line(std::string("Mainregist failed: ") + ex.what());
  }
}

}  // namespace pilgrim
