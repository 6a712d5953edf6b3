// The install function of the recharge centre: its handler, readers, opener and screens.
//
// What the feature keeps and does: the recharge centre (`RechargeHandle`, module
// `RechargeHandle`): the recharge list `CZ_RechargeData`, the VIP progress `CZ_MyData` and today's
// ranking `CZ_RankData`, each read whole before it replaces its record; the list and the progress
// are emptied when a list is asked for and at the change of account, so nothing earlier is paid
// for. `Recharge_Main(page, player)` (the opener of quick entries 40-41, icons 2, 8, 41, the
// treasure's VIP unlock, the chest-reward popup and the player menu's action 15) asks for page 0's
// list of the player (the own by default) and builds the window `cz_01` (`RechargeScreen`) in the
// completion, its VIP progress header filled once a window (later page builds leave it, save a
// list for another player than the one it shows, which fills it again), its list page `cz_03`
// (`ListPage`, rows `cz_02`) made once a window and refilled; the
// VIP shop page `cz_06` (`VipShopPage`, rows `cz_07`; `Recharge_Main`(2) and the shop button ask
// for `CZ_ShopData` once a window, later visits only show the page), whose rows follow
// `RechargeHandle::changes` (`RechargeChange`): goods with nothing left (0 or below) are sold out
// on the row and open no dialog; the buy-quantity dialog `cz_08`
// (`QuantityDialog::cz_08_Open(parent, flag, goods)`, `quantity_dialog.h`): the count on the shared
// stepper `kit::CountStepper` within 1 and what is left or 999, the total in
// 64 bits, the largest count what the currency held pays for (a price of 0 or below takes the
// largest); flag 0 sends `C_UI_BUY_VIPSHOP` whatever the gold, its completion lowering what is left
// (`RechargeHandle::vipGoodsBought`) or, short of gold, going to the recharge list; flag 1 buys
// through the `OtherShopPurchase` the calling shop hands in (its `buy`, then its `refresh` with the
// parent); the buy button takes no touch while its purchase is out and is let go by the failure
// step; the VIP privileges page `cz_04` (`VipPage`, rows `cz_05`; `Recharge_Main`(1) and the page
// toggle ask for `CZ_VipData` once a window): the own level first (level 1 without VIP; from the
// seventh the list scrolls to it), its description, four reward places with their tips and the gift
// button by the level's state; a claim (`C_UI_POST_VIP_REWARD`, the level shown) holds the button
// while out, its failure lets it go, and its completion marks that level claimed in the record
// (`RechargeHandle::vipGiftClaimed`) and on the page and flies the rewards out of the chest; the
// decorations `zs_01` (`DecorationsScreen`, rows `zs_02`, the window's decorations button): asked
// for at every opening with `C_VIEW_VIP_EFFECTS` 0, opened on the one worn (row 0 when none is;
// from the sixth the list scrolls), a state-2 decoration cannot be used, a use holds its button
// until its completion closes the screen or its failure lets it go. A product goes to the host's
// `ExtensionLib.pay` with its seven values and the window closes; after one payment the list takes
// no more touches. The ranking push opens `czb_01` (`RankScreen`, rows `czb_02`). The first
// recharge (`FirstRechargeHandle`, read as `RechargeHandle.getScData`; opener `sc_Open`): its push
// replaces `firstPay` whole and opens `sc` (`FirstRechargeScreen`) or redraws the open one; the
// claim is locked while it is out and let go by its failure step, its completion closes the screen
// and reveals the first partner card through the chest-reward popup's `cardSkeletonAnimation`; not
// claimable, the button jumps by quick entry 40. The lucky wheel (`WheelHandle`, module
// `choujiangHandle`; opener `choujiang_01_Open`): the wheel record and the winners queue, emptied
// at every opening; `choujiang_01` (`WheelScreen`, ticker rows `choujiang_02`) opens at the view's
// completion, its draw locked from the tap until the pointer stops or the draw is refused, the
// sector and the angle within it drawn from the host's random source, the pointer's exponential
// ease-out made of steps that each turn to their point of the curve; the ticker runs
// `zhanbaoUp_Actions` over the handler's queue and the 5 s poll runs only while it is idle. The
// limited-time shop (`LimitedShopHandle`, module `xsscHandle`; opener `xssc_01_Open`): `Xssc_data`,
// emptied when the shop is asked for, replaced whole by its push and changed on the client only by
// a purchase's completion, which lowers the units left and notifies; `xssc_01`
// (`LimitedShopScreen`, rows `xssc_02`) opens at the view's completion with its event countdown and
// follows the record; goods with nothing left (0 or below) show sold out and refuse the tap. The
// gift-code dialog `duihuan` (`GiftCodeDialog`, `duihuanma_Open`, which the own profile calls
// typed) sends the code as typed, refusing an empty one and one longer than a request's text
// carries, through the typed hook `GiftCodeSender` that the player info, built above this library,
// sets to its `inputduihuan`. Every handler's records go at the change of account.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The first-recharge reward: asks for its record, whose push opens it.
inline constexpr OpenerName<> sc_Open{"sc_Open"};
// The lucky wheel for a draw id (-1 when none is given): its answer opens it.
inline constexpr OpenerName<std::optional<std::int64_t>> choujiang_01_Open{"choujiang_01_Open"};
// The limited-time shop: empties its record and asks for it; the answer opens it.
inline constexpr OpenerName<> xssc_01_Open{"xssc_01_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::recharge {

void installRecharge(Client& client);  // module RechargeHandle
void installFirstRecharge(Client& client);  // module RechargeHandle: the first recharge
void installWheel(Client& client);          // module choujiangHandle: the lucky wheel
void installLimitedShop(Client& client);    // module xsscHandle: the limited-time shop
void installGiftCode(Client& client);       // module RechargeHandle: the gift-code dialog

}  // namespace pilgrim::recharge
