#include "dispatch/icon_dispatch.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "dispatch/requests.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/richtext.h"
#include "gift/gift_handle.h"
#include "mainface/mainface.h"
#include "network/codes.h"
#include "network/response_service.h"
#include "role/role_handle.h"
#include "gift/install.h"

namespace pilgrim::dispatch {

namespace {

using D = IconDispatch;
constexpr std::nullopt_t N = std::nullopt;

// By icon id. The ids 2-33 are looked up before the bar's toggle (11, `scaleIdx`), so such an id
// would win over the toggle; with the toggle at 11 the two never meet.
const DispatchRow kRows[] = {
    {2, When::Always, Walk::Stops, nullptr, "Recharge_Main", N},         // recharge list
    {4, When::Always, Walk::Goes, &D::buyEnergy, "", N},                 // stamina plus
    {7, When::Always, Walk::Stops, nullptr, "bq_Form_Open", N},          // become-stronger plus
    {8, When::Always, Walk::Stops, nullptr, "Recharge_Main", 1},         // VIP privileges
    {10, When::Always, Walk::Stops, nullptr, "Mail_Open", N},            // mailbox
    {11, When::BarStill, Walk::Goes, &D::toggleBar, "", N},              // the bar's toggle
    {14, When::Always, Walk::Stops, nullptr, "Chat_MainOpen", N},        // chat
    {15, When::TraceKept, Walk::ByTraceEntry, &D::followTrace, "", N},   // task trace
    {17, When::Always, Walk::Stops, nullptr, "huodong_Open", N},         // activity hub
    {18, When::Always, Walk::Stops, nullptr, "PK_Main_Open", N},         // arena
    {19, When::Always, Walk::Stops, nullptr, "Tavern_Open", N},          // tavern
    {20, When::Always, Walk::Stops, nullptr, "MoneyTreeOpen", N},        // money tree
    {22, When::BarOpen, Walk::Stops, nullptr, "systemMenus", N},         // system menu
    {23, When::BarOpen, Walk::Stops, nullptr, "Rank_Open", N},           // rankings
    {24, When::BarOpen, Walk::Stops, nullptr, "GoodFriend_Open", N},     // friends
    {25, When::BarOpen, Walk::Stops, nullptr, "Faction_main_Open", N},   // guild
    {26, When::BarOpen, Walk::Stops, nullptr, "Formation_Open", N},      // lineup
    {27, When::BarOpen, Walk::Stops, nullptr, "Ride_Open", N},           // mounts
    {28, When::BarOpen, Walk::Stops, nullptr, "MagicKey_Open", N},       // magic treasures
    {29, When::BarOpen, Walk::Stops, nullptr, "Spirit_Open", N},         // spirit
    {30, When::BarOpen, Walk::Stops, nullptr, "Skill_Open", N},          // skills
    {31, When::BarOpen, Walk::Stops, nullptr, "Task_Open", N},           // task list
    {32, When::BarStill, Walk::Stops, &D::openRole, "", N},              // role, attributes
    {33, When::BarStill, Walk::Stops, nullptr, "Strength_Open", N},      // forge, strengthen
    {34, When::Always, Walk::Goes, &D::askLeaveDungeon, "", N},          // leave the dungeon
    {35, When::Always, Walk::Goes, &D::switchAutoMove, "", N},           // dungeon auto-move
    {36, When::Always, Walk::Goes, nullptr, "gerenziliao_Open", N},      // own profile
    {40, When::Always, Walk::Stops, nullptr, "Around_Open", N},          // nearby
    {41, When::Always, Walk::Stops, nullptr, "Recharge_Main", 2},        // VIP shop
    {42, When::Always, Walk::Stops, &D::openBag, "", N},                 // bag
    {43, When::Always, Walk::Stops, nullptr, "bq_Form_Open", N},         // become stronger
    {44, When::Always, Walk::Stops, nullptr, "Gift_Open", N},            // gift centre
    {45, When::Always, Walk::Stops, nullptr, "sc_Open", N},              // first recharge
    {46, When::Always, Walk::Goes, nullptr, "jjhd_open", N},             // soon to gain
    {47, When::Always, Walk::Stops, nullptr, "yunying_Open", N},         // operator posts
    {51, When::Always, Walk::Stops, nullptr, "sb_01_Open", N},           // divine weapons
    {52, When::Always, Walk::Stops, nullptr, "choujiang_01_Open", N},    // lucky wheel
    {53, When::Always, Walk::Stops, nullptr, "pet_mainface_open", N},    // pets
    {54, When::Always, Walk::Stops, nullptr, "fuli_01_Open", N},         // welfare
    {55, When::Always, Walk::Stops, nullptr, "CrossSeverBattleOpen", N}, // cross-server tournament
    {56, When::Always, Walk::Stops, nullptr, "fangsong_01_Open", N},     // multi-day goals
    {57, When::Always, Walk::Stops, nullptr, "xssc_01_Open", N},         // limited-time shop
};

// The first and last id that a feature opens from the open bar: the main face hears of it first.
constexpr int kFirstBarFeature = 23, kLastBarFeature = 33;

// The icon-table row whose pictures the auto-move switch shows.
constexpr int kAutoMoveRow = 34;

}  // namespace

std::span<const DispatchRow> dispatchRows() { return kRows; }

const DispatchRow* dispatchRow(std::int64_t iconId) {
  auto it = std::find_if(std::begin(kRows), std::end(kRows),
                         [iconId](const DispatchRow& r) { return r.id == iconId; });
  return it == std::end(kRows) ? nullptr : &*it;
}

// ---------------------------------------------------------------- the dispatch

void IconDispatch::mainface_touch_enter(std::int64_t iconId) {
  client_.log().line("mainface touch in: " + std::to_string(iconId));
  mf_touch_icon_switch(iconId);
}

bool IconDispatch::holds(When when) const {
  const auto state = client_.get<mainface::Mainface>().mf_ecmove_icon().scaleState;
  switch (when) {
    case When::Always: return true;
    case When::BarOpen: return state == mainface::MfState::MF_EXTEND_OVER;
    case When::BarStill:
      return state == mainface::MfState::MF_EXTEND_OVER ||
             state == mainface::MfState::MF_CONTRACT_OVER;
    case When::TraceKept: return client_.get<mainface::Mainface>().hasTaskTrace();
  }
  return false;
}

bool IconDispatch::stopsWalk(Walk walk) const {
  switch (walk) {
    case Walk::Stops: return true;
    case Walk::Goes: return false;
    case Walk::ByTraceEntry: return client_.get<mainface::Mainface>().mf_task_trace().entryId >= 0;
  }
  return false;
}

void IconDispatch::mf_touch_icon_switch(std::int64_t iconId) {
  const DispatchRow* row = dispatchRow(iconId);
  if (!row) return;
  auto& face = client_.get<mainface::Mainface>();
  // An icon the server turned off opens nothing, even when the host still reports a touch on it.
  if (const mainface::IconFlag* f = face.flag(row->id); f && !f->isable) {
    client_.log().line("mainface touch: icon " + std::to_string(iconId) + " is turned off");
    return;
  }
  if (!holds(row->when)) return;
  // Read before the opener runs: following the trace may change it.
  const bool stop = stopsWalk(row->walk);
  if (row->id >= kFirstBarFeature && row->id <= kLastBarFeature &&
      face.mf_ecmove_icon().scaleState == mainface::MfState::MF_EXTEND_OVER) {
    face.mf_action_FormOpen();
  }
  if (row->open) {
    (this->*(row->open))();
  } else {
    List args;
    if (row->arg) args.emplace_back(*row->arg);
    client_.get<Openers>().open(row->opener, args);
  }
  if (stop) client_.host().extension().setHeroPathStop();
}

// ---------------------------------------------------------------- the typed openers

void IconDispatch::buyEnergy() { client_.get<GlobleManager>().plusEvent(0, Value()); }

void IconDispatch::toggleBar() {
  auto& face = client_.get<mainface::Mainface>();
  if (face.mf_ecmove_icon().scaleState == mainface::MfState::MF_EXTEND_OVER) {
    face.mf_icon_contractIcons(false);
  } else {
    face.mf_icon_extendIcons(false);
  }
}

void IconDispatch::followTrace() {
  client_.get<EntryManager>().quickEntry(
      QuickEntryId{client_.get<mainface::Mainface>().mf_task_trace().entryId});
}

void IconDispatch::openRole() { client_.get<role::RoleHandle>().Role_Open(); }

void IconDispatch::askLeaveDungeon() {
  Client* c = &client_;
  client_.get<Dialogs>().popMakeSureForm(
      richtext::plainSpan(kLeaveDungeonText, kLeaveDungeonTextSize),
      [c] { c->get<ResponseService>().send(requests::ExitDungeon{}); });
}

void IconDispatch::switchAutoMove() {
  host::MainFace* face = client_.host().mainface().getMainFace();
  const mainface::IconRow* row = mainface::iconRow(kAutoMoveRow);
  if (!face || !row) return;
  face->touchFubenAutoMove(35, row->imgId, row->activeId);
}

void IconDispatch::openBag() { client_.get<EntryManager>().quickEntry(QuickEntryId::RoleBag); }

// ---------------------------------------------------------------- the back key

void IconDispatch::_ExitGame_PopGift() {
  auto& ext = client_.host().extension();
  if (client_.host().game().getState() == SCRIPT_GAME_GS_COVER) {
    ext.openExitDialog();
    return;
  }
  // Without a main face, or without a record of the icon, the gift centre counts as off.
  const bool giftCentre = client_.host().mainface().getMainFace() != nullptr &&
                          client_.get<GlobleManager>().getCurState(kGiftCentreIcon)
                              .enabled.value_or(false);
  if (!giftCentre) {
    ext.openExitDialog();
    return;
  }
  auto& screens = client_.get<Screens>();
  auto& gifts = client_.get<gift::GiftHandle>();
  const auto& own = gifts.GiftLoad();
  if (ProxyPtr offer = screens.getselfByxml(kLoginGiftScreen)) {
    if (own && own->_OpenByExit.value_or(false)) {
      screens.close(offer);
      gifts.setOpenedByExit(false);
    } else {
      ext.openExitDialog();
    }
    return;
  }
  // The own login gift, still running with days to claim, is offered first.
  if (own && own->runsWithDaysLeft()) {
    gifts.showOwnRecord();
    client_.get<Openers>().open(openers::KaifuGift_Open, std::optional<ProxyPtr>());
    gifts.setOpenedByExit(true);
    return;
  }
  ext.openExitDialog();
}

// ---------------------------------------------------------------- back to the login road

void IconDispatch::exitGameLand() { client_.get<Resets>().run(Reset::GameExit); }

void IconDispatch::tellServerOfExit() {
  client_.log().line("EXIT GAME SEND!");
  auto& ext = client_.host().extension();
  // No answer is awaited: the game is left whatever the server says.
  client_.get<ResponseService>().send(
      requests::ExitGameServer{.x = static_cast<std::int16_t>(ext.getGameHeroPosX()),
                               .y = static_cast<std::int16_t>(ext.getGameHeroPosY())});
}

void IconDispatch::backToLogin() {
  client_.log().line("EXIT GAME OVER");
  client_.host().game().ChangeRoleSucc();
}

}  // namespace pilgrim::dispatch
