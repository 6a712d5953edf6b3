// The new-player guide: scripts started by name (the host's "script_beginExecByName", the
// server's UI_ACTIVEGUIDE push) lead the player through screens, a segment per screen, a step at
// a time: a highlight on the host's guide board (a rectangle, a widget, a bag cell, a main-face
// icon, a battle button, a list row, a tab), an arrow tip or a ring with a speech frame and a
// voice line, and a wait for a touch, a drag, a delay or an event.
//
// - `GuideList` (guide_list.h) holds the six scripts the game starts: three battle scripts on a
//   battle button and three world scripts on the main face's task trace; `GuideListSample` is a
//   listing of every command that nothing loads. The tag tables of the partner attributes and
//   the role list row are left out: no screen of this layer opens those forms.
// - `Guide` (guide.h) binds the segment of the current tag to the screen on top of the screen
//   stack (or to the main face or battle, for a segment bound to ""), runs its steps, pauses and
//   resumes by pause id (a resume that does not match is refused with a warning line), ends
//   segments by their close rule and stops, telling the game core `GameGuideExecute(false)` and
//   then `gameGuideFinish()`.
// - `GuideLayer` (guide_layer.h) draws: board rectangle and mask mode, the float copy of an icon
//   or battle button, the tip or ring and frame, the voice line (the line still playing from the
//   step before is stopped first, with our `stopEffect`).
// - The framework and the features reach it only through `FeatureHooks::guide`, which this
//   install sets: the pause events (new screen, closed screen, icon fly-in, state change, after
//   network, tab change), the effect-wait flag, the main face's bar, and the stops (the
//   network-failure dialog, the data wipe, leaving the game).
//
// Mends:
// - A start first drops the current segment, step and timer, so a new script never runs a step
//   of the old one when its first segment binds the same screen name.
// - The bound screen-stack entry is held weakly: an entry the stack let go of reads as none.
// - The effect-wait flag is cleared when the screen whose effect set it closes (the list
//   effects, the tavern's card page, the chest popup): an effect that never ended would hold
//   every later step.
//
// Left out: the start-up's `GuideScript` object (`onHookChange` asks it to run "mainface"; no
// object of that kind is defined and nothing registers the hook) and the click resume's special
// case for a toolbar icon (which icon that would be is not settled: every highlighted icon is a
// plain click step). No popup manager exists, so a popup step waits on its popup until a binding
// or a stop. A widget-form tip given no direction draws its arrow below the target, unturned.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::guide {

// The guide's modules, in the start-up order: the constants (nothing to install: they are
// compiled in), the script table, the highlight layer, and the interpreter with its entries.
void installGuideList(Client& client);
void installGuideLayer(Client& client);
void installGuide(Client& client);

}  // namespace pilgrim::guide
