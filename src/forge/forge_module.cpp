// The forge module: its screens and forms, the openers by name, and the forge screen's opener in
// the forge's records.
#include "core/client.h"
#include "forge/forge_screen.h"
#include "forge/forge_screens.h"
#include "forge/glow_screen.h"
#include "forge/inlay_popups.h"
#include "forge/install.h"
#include "framework/constants.h"
#include "framework/batch_tools.h"
#include "framework/screen_binding.h"
#include "kit/member_rows.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

void ForgeScreens::Strengthen_Main(std::optional<std::int64_t> tab,
                                   std::optional<std::int64_t> member,
                                   std::optional<std::int64_t> piece) {
  client_.get<strengthen::StrengthenHandle>().updateMoney();
  auto screen = ForgeScreen::open(client_);
  if (!screen) return;
  screen->show(tab.value_or(0), member.value_or(0), piece.value_or(0));
}

void ForgeScreens::guangwu_Main() { forge::guangwu_Main(client_); }

void installForge(Client& client) {
  client.install<ForgeScreens>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ForgeScreen>();
  // The forge drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("zhuangbeimain", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  for (const char* layout : {"qianghuamain", "qianghualiebiao", "shengxingmain", "shengxingliebiao",
                             "xiangqianmain", "xiangqian2liebiao"}) {
    screens.form(layout);
  }
  screens.install<InlayNeedScreen>();
  screens.install<InlayKuangScreen>();
  screens.install<GlowScreen>();
  // A tap on the chosen member's row refreshes the tab as a tap on another member does.
  client.get<kit::MemberRows>().setOwner("zhuangbeimain", &ForgeScreen::onMemberRow,
                                                kit::MemberRows::SelectedRowTap::Taken);
  auto& ops = client.ops();
  ops.bind("guangwu_Main", &ForgeScreens::guangwu_Main);
  Client* c = &client;
  client.get<Openers>().add(openers::Strengthen_Main,
                            [c](std::int64_t tab, std::int64_t member, std::int64_t piece) {
                              c->get<ForgeScreens>().Strengthen_Main(tab, member, piece);
                            });
}

}  // namespace pilgrim::forge
