// The module table: one row per install function, in the order start-up runs them. Start-up
// loads the fixed module order (core/startup.cpp), then the entry module `regist`, and runs, for
// each name, its rows here in order (a module may load another, as `Handle` loads
// `loginhandle`). A row whose name nothing loads is refused at start-up with a log line: a new
// feature adds its rows under the module of the order that loads them.
#include "modules/modules.h"

#include "activity/install.h"
#include "arena/install.h"
#include "recharge/install.h"
#include "gift/install.h"
#include "welfare/install.h"
#include "welfare/games.h"
#include "playerinfo/install.h"
#include "playermenu/install.h"
#include "activity/small_activities.h"
#include "chat/install.h"
#include "dispatch/install.h"
#include "dungeon/install.h"
#include "events/install.h"
#include "teamdungeon/install.h"
#include "escort/install.h"
#include "forge/install.h"
#include "goals/install.h"
#include "guide/install.h"
#include "guild/install.h"
#include "lineup/install.h"
#include "pet/install.h"
#include "framework/install.h"
#include "kit/install.h"
#include "login/install.h"
#include "mail/install.h"
#include "mainface/install.h"
#include "marriage/install.h"
#include "map/install.h"
#include "messages/install.h"
#include "network/install.h"
#include "role/install.h"
#include "rolescreen/install.h"
#include "skills/install.h"
#include "strengthen/install.h"
#include "sysmenu/install.h"
#include "tasks/install.h"
#include "tavern/install.h"
#include "treasure/install.h"
// The guild invitation toast installs with the notices it belongs to.
#include "guild/invitation.h"

namespace pilgrim {

namespace {
constexpr ModuleDef kModules[] = {
    {"KXScriptMemDebug", &installDumpTools},
    {"TTTest", &installDevTools},
    {"CDTimer", &installCountdowns},
    {"uiplayer", &installApp},
    {"uiplayer", &installModalShow},
    {"uitag", &installTags},
    {"dssettor", &installDataSourceSettor},
    {"batchTools", &installBatchTools},
    {"tools", &installFormats},
    {"tools", &installScreenTools},
    {"tools", &installActions},
    {"tools", &installDialogs},
    {"tools", &kit::installActionMenu},
    {"tools", &installRichText},
    {"globleManager", &installGlobleManager},
    {"zyhqManager", &installZyhqManager},
    {"AppDelegate", &installAppDelegate},
    {"response_service", &installPushDispatch},
    {"response_service", &installResponseService},
    {"publicVar", &installPublicVar},
    {"Handle", &installHandle},
    {"effects", &installEffectOps},
    {"effects", &installFighting},
    {"effects", &installEffectForms},
    {"frameTools", &installFrameTools},
    {"UIManager", &installUiManager},
    {"denglu2_data", &login::installLoginScreens},
    {"guanli_data", &login::installAccountScreen},
    {"zhuce_data", &login::installRegistration},
    {"msgboxHandle", &installMsgboxHandle},
    {"RoleHandle", &role::installRoleHandle},
    {"RoleHandle", &rolescreen::installRoleScreen},
    {"StrengthenHandle", &strengthen::installStrengthenHandle},
    {"mingcheng_liebiao1_data", &kit::installMemberRows},
    {"StrengthenHandle", &forge::installForge},
    {"fabaoHandle", &treasure::installFabaoHandle},
    {"fabaoHandle", &treasure::installAccountReset},
    {"zhuangbeichakan_data", &rolescreen::installItemTooltips},
    {"noticeHandle", &login::installNotices},
    {"denglu_xuanjiang_data", &login::installRoleCreation},
    {"bangpai_yaoq_data", &guild::installGuildInvitation},
    // The floating messages' layout loads their handler.
    {"fudongtishi_data", &installRollMessages},
    {"jiuiguan_tanchu_data", &tavern::installChestRewards},
    {"guize_data", &installRules},
    {"upLoadeManager", &installPictureService},
    {"audionmanager", &installAudioPlayer},
    {"entrymanager", &installQuickEntries},
    {"mfLogic", &mainface::installMainface},
    {"mfLogic", &dispatch::installDispatch},
    {"gamesetHandle", &sysmenu::installGameset},
    {"xitongcaidan_data", &sysmenu::installSystemMenu},
    {"WorldmapHandle", &worldmap::installWorldMap},
    {"taskHandle", &tasks::installTaskHandle},
    {"xiaotieshi_data", &tasks::installTipPopup},
    {"renwuzhuanyong_data", &tasks::installStoryCutIn},
    {"CopyHandle", &dungeon::installCopyHandle},
    {"huodongHandle", &activity::installActivity},
    {"huodongHandle", &activity::installDemonRecord},
    {"huodongHandle", &activity::installTowerAndTree},
    {"huodongHandle", &activity::installTournaments},
    {"huodongHandle", &arena::installTournamentScreens},
    {"huodongHandle", &events::installGeneralStage},
    {"huodongHandle", &events::installHavoc},
    {"huodongHandle", &events::installSecretArea},
    {"huodongHandle", &escort::installPavilion},
    {"huodongHandle", &escort::installEscort},
    {"PKHandle", &arena::installArena},
    {"RechargeHandle", &recharge::installRecharge},
    {"GiftHandle", &gift::installGift},
    {"RechargeHandle", &recharge::installFirstRecharge},
    {"choujiangHandle", &recharge::installWheel},
    {"xsscHandle", &recharge::installLimitedShop},
    {"RechargeHandle", &recharge::installGiftCode},
    {"tavernHandle", &tavern::installTavern},
    {"tavernHandle", &tavern::installTavernCards},
    {"fuliHandle", &welfare::installWelfare},
    {"fuliHandle", &welfare::installWelfareGames},
    {"ChakanHandle", &playerinfo::installPlayerView},
    {"fx_01_data", &playerinfo::installShare},
    {"ActivityHandle", &activity::installVitality},
    {"yyHandle", &activity::installPosts},
    {"jjhd_01_data", &activity::installUpcomingReward},
    {"fsHandle", &goals::installGoals},
    {"RideHandle", &treasure::installRideHandle},
    {"FormationHandle", &lineup::installLineup},
    {"huodongHandle", &teamdungeon::installTeamDungeon},
    {"marryHandle", &marriage::installMarriage},
    {"petHandle", &pet::installPets},
    {"petHandle", &pet::installPetDialogs},
    {"chatHandle", &chat::installChatHandle},
    {"MailHandle", &mail::installMailHandle},
    {"GoodFriendHandle", &playerinfo::installFriends},
    {"RankHandle", &playerinfo::installRank},
    {"AroundHandle", &playerinfo::installAround},
    {"SkillHandle", &skills::installSkillHandle},
    {"SpiritHandle", &skills::installSpiritHandle},
    {"sbHandle", &treasure::installWeapons},
    {"factionHandle", &guild::installFactionHandle},
    {"factionHandle", &guild::installGuildPeople},
    {"factionHandle", &guild::installMyGuild},
    // The player action menu's actions lead into the chat, mail, guild and player-info features.
    {"ChakanHandle", &playermenu::installPlayerMenu},
    {"xzjs_data", &login::installRoleChoice},
    {"DownLoadSetting", &installDownloadPrompt},
    // The guide loads last: its script table, its highlight layer, then the interpreter.
    {"GuideList", &guide::installGuideList},
    {"GuideLayer", &guide::installGuideLayer},
    {"GuideScript", &guide::installGuide},
    {"loginhandle", &login::installLoginHandle},
    {"linshi_ceshiyong_data", &installTestMessageBox},
    // The empty test form, which nothing opens, beside the other test form.
    {"linshi_ceshiyong_data", &installEmptyTestForm},
    {"regist", &installRegist},
};
}  // namespace

ModuleTable layerModules() { return kModules; }

}  // namespace pilgrim
