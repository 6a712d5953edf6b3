// The install function of the main face.
//
// What the feature keeps and does: the main face: its fixed tables (icons, labels,
// groups and their slots, what each scene shows), `Mainface` (the handler: icon records, group
// layouts, the bar's toggle, fly-in, entrance, labels and bars, task trace, soon-to-gain button;
// its state notifies `MainfaceChange` to the screens that show it) and its named operations (host
// entries and push readers).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::mainface {

void installMainface(Client& client);  // the main face: its state, entries and push readers

}  // namespace pilgrim::mainface
