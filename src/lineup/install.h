// The install function of the lineup: its model and protocol, the opener and its screen.
//
// What the feature keeps and does: the lineup (`FormationHandle`): the model
// `formation_data` (the hero and the partners in `petsOrdered` order, the counters, the formation
// scrolls and the formations) built afresh by each `Formation_Open` from the host's hero and
// partners; its readers only store (a push while no model exists, cut short or naming a cell
// outside the six is dropped; one support member at most; an id the hero lacks is skipped), and the
// lineup screen's completed requests change it through typed members that notify `LineupChange`;
// the four requests and the opener `Formation_Open` (quick entry 11, icon 26, the role screen's
// free seat); its account-reset step drops the model. Its screen `zhenxingmain` (`LineupScreen`,
// rows `zhenxingliebiao`) follows `LineupChange` and slides between two tab pages: the
// current-lineup tab `dangqianzhenxing` (`CurrentLineupPage`: the six cells on the kit's drag
// grid `kit::SwapGrid` with its default settings (30 below each cell, the list area of the frame
// to drop a member off on, the hero's picture dressed), the counters, the markers, the formation in use; a move between cells
// is drawn at once, a take-off and a drop from the list change the model only when they complete)
// and the change-formation tab `huanzhen` (`FormationListPage`, rows `huanzhenliebiao`: unlock and
// use). The slide's touch blocker belongs to the screen and goes at its close; the guide's replay
// (`GuideScriptWaitSlitherIndex`, `GuideScriptWaitSlither`) is typed and idle while the lineup is
// closed; its close with the qualification's flag asks `AgreementQualification` (0, 0) and opens
// the qualification on its completion through the opener `openers::QualificationMain`.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::lineup {

void installLineup(Client& client);

}  // namespace pilgrim::lineup
