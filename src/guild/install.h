// The install function of the guild: its records, pushes and requests, the opener and the resets.
//
// What the feature keeps and does: the guild (`FactionHandle`, `factionHandle` in
// the tables): `Faction_data` (the own guild, the guild list and challenge list pages kept by page
// number, members, applications, the upgrade, the bosses and the boss fight, the war and the
// challenge, the hero's guild values) and the prayer, library and shop records (`records.h`); the
// fourteen push readers (a push is read whole first, one that ends early changes nothing; a page
// below 1 and a book outside the eight are refused; a school, position or quality without a row
// gives its empty text or the first row), the nineteen request members, each sent only with what it
// needs and in range (a kick lowers the member count with its row); the routing of the live war,
// boss and challenge pushes (`liveViewWhenClosed`, `liveRouteWhenOpen`: a closed window opens on
// jump 2 or the live updates stop; an open window hears `FactionChange::Live`); the opener
// `Faction_main_Open` (icon 25, quick entries 12 and 13); the data wipe and leaving the game empty
// `Faction_data` by a reset step of the guild's own, and its account-reset
// step empties the prayer, library and shop as well. The guild window `bangpai_main`
// (`GuildWindow`, `Faction_mainface_Open`): the fourteen views by `Faction_currentid`, views 2 and
// 3 the two pages of its tab control, the others child forms made in its holder with `addChildForm`
// (through `addPage`, so the guide sees them as parts of the window) when first entered and hidden
// while another shows; `entryForm` and `refreshForm`, the tabs (a tab shown before is not asked for
// again), Back (views 8 to 14 end the live updates; from view 4 to the members, asked for again,
// since entering the applications forgets their mark), the close button and the exit callback (each
// ends the live updates), the recharge button (quick entry 40); it follows `FactionChange` and
// routes the live pushes by `liveRouteWhenOpen`; a view not built yet is drawn by its open function
// by name. View 1 `bangpai_chushi` (`GuildListView`, rows `bangpai_liebiao`: pages of 20 held by
// page number, the medals of places 1-3, the applied mark, the row's action menu) with the create
// popup `bangpai_chuangjian` (`CreateGuildPopup`: `fillAnimationName` rolls the hero's and the
// guild's names, a Latin one turned into its label and any other as escaped red rich text, done at
// the skeleton's length, then `Faction_main_Open`(2) shows the new guild in the same window); views
// 8 and 13 `bangpai_bangzhan1` (`BattleBeforeView`, each a form of its own: the waiting animation,
// the two guilds, on view 13 alone the countdown to the start), views 9 and 14 `bangpai_bangzhan2`
// (`BattleRunningView`, each a form of its own: both sides' fighters, results, HP and bars, the
// countdown; a live refresh redraws the live values alone; the matching display follows the join
// and cancel completions and the matching push, `pipeiBack`, and Back clears it without a cancel),
// view 12 `bangpai_tiaozhan` (`ChallengeListView`, rows `bangpai_liebiao`: the challenge list's
// pages held by page number, the mark of a guild that cannot be challenged now, the own guild's row
// refused, the action menu with the leader's profile and the challenge), view 10 `bangpai_boss1`
// (`BossListView`, rows `bangpai_bossliebiao1`: each boss's model, level and first five rewards
// with their tips, the chosen boss's panel, the summon for the leader and the vice leader) and view
// 11 `bangpai_boss2` (`BossFightView`: the boss, the damage ranking, HP, the countdown and the join
// button). Both boss views draw everything again at every entry, which comes with every boss list
// and fight start pushed, so a new list or boss never shows the one before; the fight's live
// refresh redraws the ranking and HP alone; view 5 `bangpai_qifu` (`PrayerView`: the three censers'
// gains and costs, a cost red when the copper or gold that pays it is short, copper in ten
// thousands from 100,000,000; a prayer that went through opens its censer's lid once, then burns
// incense there until the window closes, and forgets the marks of views 2 and 3) and view 6
// `bangpai_cjg` (`LibraryView`: the eight books, a cost green or red by the contribution, a book at
// its top grey and untouchable, its attribute's tooltip while the finger is down; an upgrade's
// completion plays particle 716 under one child tag and sound 24) and view 7 `bangpai_shangdian`
// (`GuildShopView`, entries `bangpai_liebiao2`: two goods an entry, the price green or red by the
// contribution, a good sold out today greyed, without its particle and refused with "此物品每天只可以兑换一次";
// its entries slide in at every entry of the view) with the exchange popup `bangpai_duihuan`
// (`ExchangePopup`: the count from 1 to the good's limit or 999 on the shared stepper
// `kit::CountStepper`, the maximum what the contribution buys within 1 and the
// limit; a completed exchange lowers the limit, closes the popup and the shop redraws), each
// following `FactionChange` for its record. A prayer or an exchange asked for while the last one
// still waits for its completion is not sent, so the counts its completion changes stay true. The
// my-guild page `bangpai_wdbp` (`MyGuildPage`, page 1 of the tab control; rows `bangpai_liebiao3`:
// the six events in one render batch; prayer, library and shop enter their views on the event
// request's completion, or at once once the window holds their forms; war, boss and challenge come
// only with their pushes), the upgrade popup `bangpai_shengji` (`UpgradePopup`: after an upgrade
// its close asks for the guild again, a tap outside closes at once), the notice editor
// `bangpai_xiugaigonggao` (`NoticeEditor`: positions 0 and 1 only; its multi-line input's change
// event keeps and counts the text by `UiTrellUtil.utf8CharCount`; an unchanged notice is not sent;
// the handler keeps the notice the server took), leaving (the confirm, then the window closes) and
// `Faction_bangzhan_CDtime` (00:00:00 for one tick before it ends). The members page
// `bangpai_chengyuan` (`MembersPage`, page 2; rows `bangpai_liebiao1`: 10 a page and 10 more a
// pull, grey with the offline mark under tag -200 for an offline member, the own row refused, the
// action menu; a kick rebuilds the page, a position redraws the rows built), the set-position popup
// `bangpai_zhiwei` (`PositionPopup`: four exclusive boxes, no confirm) and view 4
// `bangpai_shenqing` (`ApplicationsView`, rows `bangpai_shenqingliebiao`: an answer slides its row
// out, right on accept and left on refusal, and forgets the members' and, on accept, the my-guild
// page's mark). The invitation toast `bangpai_yaoq` (`GuildInviteToast`).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The guild window on view 2 (my guild, when left out) or 3 (the members), once the server has
// answered; a hero without a guild gets the guild list.
inline constexpr OpenerName<std::optional<std::int64_t>> Faction_main_Open{"Faction_main_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

void installFactionHandle(Client& client);
// The members page, the set-position popup, the applications view and their rows.
void installGuildPeople(Client& client);
// The my-guild page and its event rows.
void installMyGuild(Client& client);

}  // namespace pilgrim::guild
