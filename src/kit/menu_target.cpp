/*
 * Opens the player action menu on a target and lays it out beside the point of the tap.
 * popMenuForm opens the screen, copies the target into it, adds one row for each known action id
 * and hands the list to popCheckViewForm, which sizes the panel around it. The list's event stores
 * the chosen index on the screen, and the row's button then runs the installed dispatcher, which
 * finds the entry in _MENU and the player in target. The dispatcher belongs to ActionMenu and is
 * shared by the menus it opens.
 */
#include "kit/menu_target.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/client.h"
#include "framework/layout.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "kit/install.h"
#include "layouts/chakan_liebiao0.h"
#include "layouts/chakan_main.h"

namespace pilgrim::kit {

namespace {

constexpr const char* kMenu = "chakan_main";
constexpr const char* kMenuRow = "chakan_liebiao0";

using Menu = layouts::chakan_main;
using MenuRow = layouts::chakan_liebiao0;
constexpr int kMenuPanel = Menu::KXWidget5.tag, kMenuNameRow = Menu::KXWidget6.tag,
              kMenuName = Menu::KXLabel38.tag, kMenuLevelRow = Menu::KXWidget8.tag,
              kMenuLevel = Menu::KXLabel40.tag, kMenuListFrame = Menu::KXWidget131.tag,
              kMenuList = Menu::ListScroll35.tag;

// The id, the atlas and the normal and pressed pictures of each action. menuEntry looks up by
// position, so the entry with id n must stay at index n - 1: id 6 is at index 5.
const std::array<MenuEntry, 15> kMenuEntries{{
    {1, "chakan", 45, 46},   {2, "chakan", 2, 3},     {3, "chakan", 4, 5},
    {4, "chakan", 10, 11},   {5, "chakan", 6, 7},     {6, "bangpai", 156, 157},
    {7, "bangpai", 75, 76},  {8, "bangpai", 7, 8},    {9, "bangpai", 140, 141},
    {10, "chakan", 8, 9},    {11, "chakan", 14, 15},  {12, "chakan", 41, 42},
    {13, "bangpai", 3, 4},   {14, "bangpai", 174, 175}, {15, "chakan", 69, 70},
}};

host::WidgetPtr byTag(const host::WidgetPtr& form, int tag) {
  return form ? form->getNodeByTag(tag) : nullptr;
}

}  // namespace

const MenuEntry* menuEntry(int id) {
  if (id < 1 || id > static_cast<int>(kMenuEntries.size())) return nullptr;
  return &kMenuEntries[static_cast<std::size_t>(id - 1)];
}

void ChakanMenuScreen::bind(Binder<ChakanMenuScreen>& b) {
  b.touchOp(Menu::form, TouchEvent::UpInside, "ClickOutSide_CloseForm");
  b.listIndex(Menu::ListScroll35, "ViewMetail_KXListView_Event_IndexSelected",
              [](ChakanMenuScreen& m, host::WidgetEvent ev) { m.index = ev.index; });
}

// Puts the menu's own fields back to their defaults before the base class wipes the rest. With
// parentf reset, callerOpen answers false from here on.
void ChakanMenuScreen::wipe() {
  _MENU.clear();
  target = MenuTarget{};
  parentf.reset();
  index = -1;
  Screen::wipe();
}

std::shared_ptr<ChakanMenuScreen> ActionMenu::popMenuForm(const ProxyPtr& parent, MenuTarget target,
                                                          const std::vector<int>& ids, float x,
                                                          float y) {
  Client& c = client_;
  auto& screens = c.get<Screens>();
  if (screens.getselfByxml(kMenu)) return nullptr;  // one menu at a time
  Screens::OpenOptions options;
  // The close hook copies what it needs now, because target is moved into the menu further down.
  // It holds the button weakly, so a button that is gone or no longer live by then is left alone.
  if (!target.button.expired()) {
    Client* cp = &c;
    options.onClose = [cp, weak = target.button, look = target.normalLook] {
      if (auto b = weak.lock(); b && b->isLive()) lists::setControlValue2(*cp, *b, look);
    };
  }
  auto menu = screens.openAs<ChakanMenuScreen>(kMenu, std::move(options));
  if (!menu) return nullptr;
  menu->widget = byTag(menu->form, kMenuPanel);
  menu->parentf = parent;
  menu->_MENU.clear();
  if (auto l = byTag(menu->form, kMenuName)) l->setString(target.name);
  if (auto l = byTag(menu->form, kMenuLevel)) l->setString(target.level + "级");
  menu->target = std::move(target);

  host::WidgetPtr list = byTag(menu->form, kMenuList);
  // Without a list the menu is still returned, but it has no rows and its panel isn't placed.
  if (!list) return menu;
  Client* cp = &c;
  for (int id : ids) {
    const MenuEntry* e = menuEntry(id);
    // Unknown ids are skipped in both _MENU and the list, which keeps their indexes equal: ids 3,
    // 99, 5 give 3 at index 0 and 5 at index 1.
    if (!e) continue;
    menu->_MENU.push_back(*e);
    host::WidgetPtr row = makeForm(c, MenuRow::name);
    if (!row) break;
    bindForm<ChakanMenuScreen>(c, kMenuRow, row, menu, [cp](Binder<ChakanMenuScreen>& b) {
      b.touch(MenuRow::KXWidget37, TouchEvent::UpInside, "whichTips_Beseleced_Event_TouchUpInside",
              [cp](ChakanMenuScreen& m, host::WidgetEvent) {
                // The dispatcher is looked up at the tap, not when the row is made, so one
                // installed while the menu is open is used.
                auto& actions = cp->get<ActionMenu>();
                if (!actions.menuDispatcher_) {
                  cp->log().line("player action menu: no feature carries out its actions");
                  return;
                }
                actions.menuDispatcher_(m);
              });
    });
    list->insertNodeByIndex(row, list->getListNodeCount());
    lists::setBtnBackground(widgetIn(row, MenuRow::KXWidget37).get(), e->normal, e->pressed, e->atlas);
  }
  list->setBounceable(false);
  list->RefreshLayout();
  auto& game = c.host().game();
  // Screen pixels are divided by the scale to get design coordinates: x 1440 at a scale of 1.5
  // becomes 960. A scale of 0 is read as 1 to avoid a division by zero.
  float sx = game.getGameScreenScaleX() != 0 ? game.getGameScreenScaleX() : 1;
  float sy = game.getGameScreenScaleY() != 0 ? game.getGameScreenScaleY() : 1;
  popCheckViewForm(*list, *menu, x / sx, y / sy);
  return menu;
}

// The sizes follow from the list's content. For a content height of 200 the panel is 296 high and
// the background 284, the list frame sits at 10, the level row at 210 and the name row at 242.
void ActionMenu::popCheckViewForm(host::Widget& list, ChakanMenuScreen& menu, float x, float y) {
  host::Size l = list.getContainerSize();
  host::WidgetPtr frame =
      client_.get<Dialogs>().makeTipsBackground(l.width, l.height + 84, "img/menu.png", 20);
  host::WidgetPtr panel = byTag(menu.form, kMenuPanel);
  if (!panel) return;
  host::Size ps{l.width, l.height + 96};
  panel->setContentSize(ps);
  if (auto f = byTag(menu.form, kMenuListFrame)) {
    f->setContentSize(l);
    f->setPosition({0, 10});
  }
  list.setContentSize(l);
  float px = std::clamp(x, 0.f, 1080.f);
  // Centres the panel on y, then keeps it between 5 and 720. A panel 296 high starts at 552 for y
  // 700 and is moved to 424; for y 100 it would start at -48 and is moved to 5.
  float py = y - ps.height / 2;
  if (py < 5) py = 5;
  if (py + ps.height > 720) py = 720 - ps.height;
  panel->setPosition({px, py});
  if (auto r = byTag(menu.form, kMenuNameRow)) r->setPosition({6, l.height + 42});
  if (auto r = byTag(menu.form, kMenuLevelRow)) r->setPosition({6, l.height + 10});
  list.RefreshLayout();
  // The background is optional: without it the panel is still sized and placed.
  if (frame) {
    frame->setAnchorPoint({0, 0});
    panel->addChild(frame, -201);
  }
}

void installActionMenu(Client& client) {
  client.install<ActionMenu>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ChakanMenuScreen>(kMenu);
  screens.form(kMenuRow);
}

}  // namespace pilgrim::kit
