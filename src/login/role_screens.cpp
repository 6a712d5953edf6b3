// Role choice "xzjs" and role creation "denglu_xuanjiang".
#include <string>

#include "core/client.h"
#include "login/install.h"
#include "framework/effects/picture_service.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "login/login_handle.h"
#include "login/login_screens.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "login/ui_util.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim::login {

void loinBgAction(Client& c, const host::WidgetPtr& bg, bool fullOpening);

namespace {
constexpr int kParticleTag = 100;
constexpr int kSecondParticleTag = -123;
constexpr int kNameInputTag = 20;  // the name input made at opening, in the form's tag map
constexpr int kNameMaxChars = 6;
}  // namespace

// ============================================================================ xzjs

class RoleChoiceScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<RoleChoiceScreen>& b) {
    b.touch("xzjs", TouchEvent::DownUpNoDrag, "xzjs_close", &RoleChoiceScreen::onOutside);
    b.listIndex("ListScroll322", "xzjs_ListScroll322_Event_IndexSelected",
                &RoleChoiceScreen::onListIndex);
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }

  int ls_index_selected = 0;
  int index_selected = 0;

  void fill();
  void onOutside(host::WidgetEvent ev) {
    client().get<Screens>().ClickOutSide_CloseForm(
        std::static_pointer_cast<Proxy>(shared_from_this()), ev.x, ev.y);
  }
  void onListIndex(host::WidgetEvent ev) { ls_index_selected = ev.index; }
  void onRow(host::WidgetEvent ev) {
    if (auto list = at(4)) {
      int row = ui::rowOf(*list, ev.widget);
      if (row >= 0) ls_index_selected = row;
    }
    index_selected = ls_index_selected;
    auto& h = client().get<LoginHandle>();
    const auto& roles = h.xzjsChangeHero();
    if (index_selected < 0 || index_selected >= static_cast<int>(roles.size())) return;
    h.startGame(h.xzjsFun(), roles[static_cast<std::size_t>(index_selected)].heroid);
  }
};

void RoleChoiceScreen::fill() {
  auto& c = client();
  if (auto title = at(3)) title->setString("请选择在该服务器登录的角色");
  auto list = at(4);
  if (!list) return;
  const auto roles = c.get<LoginHandle>().xzjsChangeHero();
  auto self = std::static_pointer_cast<RoleChoiceScreen>(shared_from_this());
  ui::fillRows(c, *list, "xzjs_liebiao", static_cast<int>(roles.size()),
               [&](const host::WidgetPtr& row, int k) {
                 bindForm(c, "xzjs_liebiao", row, self, [](Binder<RoleChoiceScreen>& b) {
                   b.touch("KXWidget321", TouchEvent::DownUpNoDrag,
                           "xzjs_KXWidget321_Event_TouchDownUp_NoDrag", &RoleChoiceScreen::onRow);
                 });
                 const RoleRecord& r = roles[static_cast<std::size_t>(k)];
                 if (auto l = row->getNodeByTag(8)) {
                   l->setString(r.heroName);
                   l->setColor(formats::ConvertRGB(r.namecolor));
                 }
                 if (auto l = row->getNodeByTag(7)) l->setString(r.heroSchool);
                 if (auto l = row->getNodeByTag(6)) l->setString(std::to_string(r.heroLevel) + "级");
                 if (auto portrait = row->getNodeByTag(3)) {
                   c.get<UpLoadManager>().addNodePic(Value(r.heroPic), portrait, "xzjs");
                 }
                 auto badge = row->getNodeByTag(4);
                 auto vip = row->getNodeByTag(5);
                 if (badge) ui::setPicture(*badge, "ui", r.heroVIP == 0 ? 126 : 125);
                 if (vip) vip->setString(r.heroVIP == 0 ? std::string() : std::to_string(r.heroVIP));
               });
}

void LoginScreens::xzjs_Main() {
  auto opened = client_.get<Screens>().openForm("xzjs");
  if (!opened || !opened.created) return;  // an open role choice is not redrawn
  auto screen = std::dynamic_pointer_cast<RoleChoiceScreen>(opened.proxy);
  if (!screen) return;
  screen->widget = screen->at(2);
  screen->fill();
}

// ============================================================================ denglu_xuanjiang

class RoleCreateScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<RoleCreateScreen>& b) {
    b.touch("KXWidget108", TouchEvent::UpInside,
            "denglu_xuanjiang_KXWidget108_Event_TouchUpInside", &RoleCreateScreen::onBack);
    b.touch("KXWidget110", TouchEvent::UpInside, "game_RoleLanding_Event_TouchUpInside",
            &RoleCreateScreen::onEnter);
    b.touch("KXWidget116", TouchEvent::UpInside, "getNameRandom",
            &RoleCreateScreen::onRandomName);
    for (const char* button : {"KXWidget61", "KXWidget65", "KXWidget67", "KXWidget69"}) {
      b.touch(button, TouchEvent::UpInside, "denglu_xuanjiang_KXWidget61_Event_TouchUpInside",
              &RoleCreateScreen::onSchool);
    }
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }
  host::WidgetPtr schoolButton(int school) const {
    return at(kSchoolButtonTags[static_cast<std::size_t>(std::clamp(school, 1, 4) - 1)]);
  }

  int selected = 1;
  std::optional<int> last_selected;
  host::WidgetPtr minput;

  void setUp();
  void drawButtons();
  void setPlateAndFigure();
  void placeParticles();
  void getNameRandom();

  void onBack(host::WidgetEvent) {
    auto& c = client();
    c.get<Screens>().close(std::static_pointer_cast<Proxy>(shared_from_this()));
    c.get<LoginScreens>().yunhaiLandIn(true);
  }
  void onEnter(host::WidgetEvent) {
    std::string name = minput ? minput->getString() : std::string();
    client().get<LoginHandle>().loginByRole(name, selected - 1);
  }
  void onRandomName(host::WidgetEvent) { getNameRandom(); }
  void onSchool(host::WidgetEvent ev);

 private:
  NameList& names() {
    auto& n = client().get<LoginHandle>().Rolename();
    return schoolChoice(selected).female ? n.femaleName : n.maleName;
  }
};

void RoleCreateScreen::drawButtons() {
  if (last_selected) {
    if (auto b = schoolButton(*last_selected))
      ui::setPicture(*b, "land", schoolChoice(*last_selected).normalPicture);
  }
  if (auto b = schoolButton(selected)) ui::setPicture(*b, "land", schoolChoice(selected).selectedPicture);
}

void RoleCreateScreen::setPlateAndFigure() {
  const auto& s = schoolChoice(selected);
  if (auto plate = at(19)) ui::setPicture(*plate, "xrjm", s.plate);
  if (auto figure = at(7)) {
    if (auto skel = client().host().skeletonPlayer().createInUI(std::string(s.skeleton), "animation", 0, 0, true)) {
      skel->setPosition({0, static_cast<float>(s.figureY)});
      figure->setWidgetStateNode(0, skel);
    }
  }
}

void RoleCreateScreen::placeParticles() {
  auto figure = at(7);
  if (!figure) return;
  auto& c = client();
  const auto& s = schoolChoice(selected);
  lists::removeChildrenByTag(*figure, kParticleTag);
  if (auto p = actions::playParticle(c, *figure, s.particle, figure->getContentSize().width / 2, 0))
    p->setTag(kParticleTag);
  lists::removeChildrenByTag(*figure, kSecondParticleTag);
  if (s.secondParticle >= 0) {
    if (auto p = actions::playParticle(c, *figure, s.secondParticle, s.secondX, s.secondY))
      p->setTag(kSecondParticleTag);
  }
}

void RoleCreateScreen::getNameRandom() {
  auto step = names().next();
  auto& c = client();
  // An empty list has no name to show: the input keeps its text and a new list is asked for.
  if (!step || step->askForMore) {
    c.get<ResponseService>().send(messagecode::C_UI_RANDOM_NAME, {});
  }
  if (step && minput) minput->setString(step->name);
}

void RoleCreateScreen::onSchool(host::WidgetEvent ev) {
  int index = 1;
  const int tag = ev.widget ? ev.widget->getTag() : 0;
  for (int k = 0; k < 4; ++k) {
    if (kSchoolButtonTags[k] == tag) index = k + 1;
  }
  if (index == selected) return;
  last_selected = selected;
  selected = index;
  drawButtons();
  getNameRandom();
  std::weak_ptr<RoleCreateScreen> weak =
      std::static_pointer_cast<RoleCreateScreen>(shared_from_this());
  auto first = actions::call(client().guard(), [weak] {
    auto s = weak.lock();
    if (!s || !s->alive()) return;
    s->setPlateAndFigure();
    if (auto plate = s->at(19)) plate->setVisible(false);
    if (auto figure = s->at(7)) {
      figure->setOpacity(0);
      figure->runAction(actions::fadeTo(0.2, 255));
    }
  });
  auto second = actions::call(client().guard(), [weak] {
    auto s = weak.lock();
    if (!s || !s->alive()) return;
    if (auto plate = s->at(19)) {
      plate->setVisible(true);
      plate->setOpacity(0);
      plate->runAction(actions::fadeTo(0.2, 255));
    }
  });
  form->runAction(actions::sequence({first, actions::delay(0.3), second}));
  placeParticles();
}

void RoleCreateScreen::setUp() {
  auto& c = client();
  if (auto w = at(4)) ui::setPicture(*w, "xrjm", 6);
  if (auto holder = at(10)) minput = c.host().factory().createMultiLineTextInput("", "Arial", 26);
  if (auto holder = at(10); holder && minput) {
    auto size = holder->getContentSize();
    minput->setContentSize(size);
    minput->setInputArea(size);
    minput->setCharLimit(kNameMaxChars);
    // the inner text field, centred
    minput->setHorizontalAlignment(1);
    minput->setAnchorPoint({0.5f, 0.5f});
    minput->setPosition({size.width * 0.5f, size.height * 0.5f});
    minput->setTag(kNameInputTag);
    holder->addChild(minput);
    form->updateTagMap(kNameInputTag, minput);
  }
  // The first draw of the generator is thrown away; the second picks the school.
  auto& rng = c.host().random();
  rng.next(1, 4);
  selected = static_cast<int>(rng.next(1, 4));
  last_selected.reset();
  loinBgAction(c, at(2), false);
  drawButtons();
  setPlateAndFigure();
  if (minput) {
    if (auto first = names().first()) minput->setString(*first);
  }
  placeParticles();
  form->setOpacity(actions::opacity(0.5));
  form->runAction(actions::fadeTo(0.5, 255));
}

void LoginScreens::loadRoleMain() {
  auto& screens = client_.get<Screens>();
  if (auto open = screens.getselfByxml("denglu_xuanjiang"); open && open->alive()) return;
  auto screen = screens.openAs<RoleCreateScreen>("denglu_xuanjiang");
  if (!screen) return;
  screen->setUp();
}

void installRoleChoice(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoleChoiceScreen>("xzjs");
  screens.form("xzjs_liebiao");
  Client* c = &client;
  client.ops().define("xzjs_Main", [c](const List&) -> Value {
    c->get<LoginScreens>().xzjs_Main();
    return {};
  });
}

void installRoleCreation(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoleCreateScreen>("denglu_xuanjiang");
  Client* c = &client;
  client.ops().define("loadRoleMain", [c](const List&) -> Value {
    c->get<LoginScreens>().loadRoleMain();
    return {};
  });
}

}  // namespace pilgrim::login
