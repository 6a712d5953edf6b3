// The install functions of the framework's modules (the module table in src/modules/modules.cpp
// runs them in the layer's load order).
#pragma once

namespace pilgrim {

class Client;

void installDumpTools(Client& client);         // developer dumps of what the layer reaches
void installDevTools(Client& client);          // developer timers and the role screen's logger
void installTestMessageBox(Client& client);    // the test message box (never opened)
void installEmptyTestForm(Client& client);     // the empty test form (never opened)
void installFrameTools(Client& client);        // the frame-effect player (never started)
void installCountdowns(Client& client);        // countdowns
void installApp(Client& client);               // App, the form helpers of the layouts
void installModalShow(Client& client);         // "show", the receiving end of a modal call
void installTags(Client& client);              // tag lookup
void installDataSourceSettor(Client& client);  // data-source settors
void installBatchTools(Client& client);        // render batches
void installFormats(Client& client);           // value formats and the stopwatch
void installScreenTools(Client& client);       // the screen catalogue, rows, registry and lifecycle
void installActions(Client& client);           // action specs
void installDialogs(Client& client);           // the confirm dialog and tips popups
void installRichText(Client& client);          // rich text
void installGlobleManager(Client& client);     // feature-open checks and jumps
void installZyhqManager(Client& client);       // the resource-collection list
void installAppDelegate(Client& client);       // the host's touch test and resets
void installPublicVar(Client& client);         // the design scale
void installEffectOps(Client& client);         // screen enter and exit effects, list and reward effects
void installFighting(Client& client);          // the battle overlay and the combat-power rise
void installEffectForms(Client& client);       // the layouts the effects create
void installUiManager(Client& client);         // the screen stack
void installRules(Client& client);             // the rules popup
void installPictureService(Client& client);    // picture downloads
void installAudioPlayer(Client& client);       // sounds
void installQuickEntries(Client& client);      // quick entries
void installDownloadPrompt(Client& client);    // the download prompts
void installRegist(Client& client);            // the host entries of the framework's own

}  // namespace pilgrim
