// The install function of the player action menu's actions.
//
// What the feature keeps and does: the player action menu's actions (`PlayerMenu`, above the player
// info, the chat, the mail and the guild, which it links): the dispatcher
// `whichTips_Beseleced_Event_TouchUpInside`, set as the menu rows' typed hook
// (`kit::ActionMenu::setMenuDispatcher`), runs the action of the row the list reported last, each a
// typed call into the feature it leads to (the flower dialog, private chat, the other player's
// view, the friend requests, the guild's invite, application, position, challenge and expel, the
// mail writer, the duel invitation; recharge, not built yet, by name); where an action acts comes
// in the menu's `kit::MenuTarget`, filled by the screen that opened it (the guild window's guild or
// member row and page, the ranking's class and row, the friends screen's lists), and counts only
// while that screen is still open (the expel looks its member up by id when OK is pressed, so a
// member list that came again meanwhile never turns it on another member); the menu closes at once,
// when the view opens, or on its request's completion, so a refused request or a cancelled confirm
// leaves it open; the recharge's confirm stands on its own, the menu closed before it.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playermenu {

// The menu's dispatcher, set as the menu rows' typed hook in `Dialogs`.
void installPlayerMenu(Client& client);

}  // namespace pilgrim::playermenu
