// The install function of the forge screens.
//
// What the feature keeps and does: the forge screen `zhuangbeimain` (`ForgeScreen`:
// the member list on the shared member rows, the three tabs, money, the resource and recharge
// buttons, the guide's tab event) holding its tab pages, each a page class of its own
// (`StrengthenPage` `qianghuamain`, `StarUpPage` `shengxingmain` with the star ring's swing,
// `InlayPage` `xiangqianmain`), following the forge's records (`StrengthenHandle::changes`), the
// gem popups `xiangqian2` and `xiangqiantankuang`, the weapon-glow preview `guangwu`, and the
// opener `Strengthen_Main` that the forge's records call through the opener registry.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::forge {

// The forge screen with its three tab pages, the gem popups and the weapon-glow preview; it
// installs the forge screen's opener into the forge's records, so it runs after them.
void installForge(Client& client);

}  // namespace pilgrim::forge
