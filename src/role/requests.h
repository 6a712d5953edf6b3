// What the role and bag handlers ask of the server (network/request.h). A member given by id is
// a partner's id, or -1 for the hero.
#pragma once

#include "network/request.h"

namespace pilgrim::role::requests {

PILGRIM_REQUESTS(
    (ArrangeBag, C_UI_ARRANGE_BAG),
    (UseProp, C_UI_USE_PROP, (std::uint8_t, pos), (std::int16_t, count)),
    (SellStore, C_SELL_STORE, (std::uint8_t, pos), (std::int16_t, count)),
    (PutOnWing, C_UI_PUTON_EQUIPS, (std::uint8_t, pos)),
    (PutOffWing, C_UI_PUTOFF_EQUIPS, (std::uint8_t, slot)),
    // The older put-on form: hero 1 with partnerId -1, or 0 with the partner's id.
    (PutOnEquip, C_UI_PUTON_EQUIPS, (std::uint8_t, pos), (std::uint8_t, hero),
     (std::int32_t, partnerId)),
    (SellItem, C_UI_SELL_ITEM, (std::uint8_t, pos), (std::int16_t, count)),
    (ExchangeEquips, C_UI_EXCHANGE_EQUIPS, (std::int32_t, chosen), (std::int32_t, shown)),
    // follow: 1 follow the hero, 0 stop.
    (SellswordFollow, C_UI_LET_SELLSWORD_FOLLOW, (std::int32_t, partnerId),
     (std::uint8_t, follow)),
    (ViewTitles, C_VIEW_MY_TITLES),
    // wear: 1 to wear the title, 0 to take it off.
    (UseTitle, C_USE_MY_TITLE, (std::int16_t, uid), (std::uint8_t, wear)),
    (GodhoodTrainValues, C_UI_TRAIN_MERGODHOOD_VALS, (std::int32_t, partnerId)),
    // The older training form, with the partner only.
    (TrainGodhoodOnce, C_UI_TRAIN_MERGODHOOD, (std::int32_t, partnerId)));

}  // namespace pilgrim::role::requests
