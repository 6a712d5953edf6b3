// The install functions of the escort carts and the Treasure Pavilion: their records, readers,
// requests, screens and the join dispatch's openers of activities 6 and 11.
//
// What the feature keeps and does: the event activities 6 and 11, above the
// activity hub and the skills (whose exclamation badge it uses): the escort carts (`EscortHandle`:
// the road `finaceCar_Data` with its fight log, the cart looked at, the cart offer, all parts of
// `activity_Data` that go with each of its emptyings, the rob's completion among them; the escort's
// own state `finaceCar_mind`, started afresh by `finaceCar_Mian`, the join dispatch's typed opener
// of id 6, and by its own step of the data reset and the game
// exit; the first road after an entry opens the road screen, a later one lays out the open screen
// and is only kept once it closed; a short offer before any full one is logged and kept nowhere)
// and its screens: the road `huodong_biaoche` (`EscortScreen`: the markers `huodong_xiaobiaoche`
// made as child forms of the road and reused, lanes drawn from the host's random source at every
// placement, a re-layout fading the old markers to half first and taking no touches meanwhile, the
// pick of the nearest marker centre (`pickCart`, the marker size scaled by the screen's scale
// factors), the own countdown started only with the time the road gives, the fight log
// `huodong_liebiao4`, an empty log keeping the last rows; after an emptying the road takes no
// touches until the next road), the offer `huodong_huoqubiaoche` (`OfferPanel`, its marquee a
// countdown of the panel) and the cart popup `huodong_jiequbiaoche` (`CartPopup`); the Treasure
// Pavilion (`PavilionHandle`: `Cangbao_data`, the four level tiers of the last pavilion push, which
// opens the pavilion itself (type 1) while the hub is closed and only stores while it is open; the
// tier entry; the record goes with every emptying of `activity_Data`, with the Back of a screen the
// server opened and with the account) and its screen `huodong_cangbaoge` (`PavilionScreen`,
// `CangBao_Main`, the join dispatch's typed opener of id 11: a tier out of the hero's level range
// greyed and untouchable, at every draw, one mark kept per flagged tier; the tier by its button's
// tag; Back of a type 1 screen through the leave request `closeBattle`).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::escort {

void installPavilion(Client& client);  // module huodongHandle
void installEscort(Client& client);    // module huodongHandle

}  // namespace pilgrim::escort
