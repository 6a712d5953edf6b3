// The role screen's modules: the role screen with its pages and popups, and the item tooltips
// with the count dialogs.
#include <vector>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/openers.h"
#include "framework/screen_binding.h"
#include "network/request_catalogue.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "rolescreen/attributes_page.h"
#include "rolescreen/bag_page.h"
#include "rolescreen/godhood_panel.h"
#include "rolescreen/install.h"
#include "rolescreen/item_tooltips.h"
#include "kit/member_rows.h"
#include "rolescreen/requests.h"
#include "rolescreen/role_screen.h"
#include "rolescreen/swap_popup.h"
#include "rolescreen/titles_popup.h"
#include "role/install.h"

namespace pilgrim::rolescreen {

void installRoleScreen(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<RoleScreens>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoleScreen>();
  // The role screen drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("juese", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  screens.form(std::string(AttributesPage::MemberRowForm::name));
  screens.form(std::string(AttributesPage::Layout::name));
  screens.form(std::string(BagPage::Layout::name));
  screens.form(std::string(BagPage::CellForm::name));
  screens.form(std::string(GodhoodPanel::Layout::name));
  screens.install<SwapScreen>();
  screens.form(std::string(SwapScreen::Row::name));
  screens.install<TitlesScreen>();
  screens.form(std::string(TitlesScreen::Row::name));
  client.get<kit::MemberRows>().setOwner(std::string(RoleScreen::Layout::name),
                                    &RoleScreen::onMemberRow);
  Client* c = &client;
  // Quick entries 1, 2 and 38, the main face's role icon and the role records open it.
  client.get<Openers>().add(openers::Role_main,
                            [c](std::int64_t page) { c->get<RoleScreens>().Role_main(page); });
  auto& ops = client.ops();
  // The guide's step that points at a bag item: the goods ids to look for, in order.
  ops.bind("GetBackNodeByGoodsId", &RoleScreens::GetBackNodeByGoodsId);
}

void installItemTooltips(Client& client) {
  client.install<ItemTooltips>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<GoodsTooltipScreen>();
  screens.install<EquipTooltipScreen>();
  screens.install<WingTooltipScreen>();
  screens.install<SellCountScreen>();
  screens.install<UseCountScreen>();
}

}  // namespace pilgrim::rolescreen
