// Role choice "xzjs" and role creation "denglu_xuanjiang".
#include <string>

#include "core/client.h"
#include "login/install.h"
#include "framework/effects/picture_service.h"
#include "framework/screen_base.h"
#include "login/login_handle.h"
#include "login/login_screens.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "layouts/denglu_xuanjiang.h"
#include "layouts/xzjs.h"
#include "layouts/xzjs_liebiao.h"
#include "login/requests.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim::login {

// Runs two login screens: one lists the roles on a server and starts the game with the tapped one,
// the other creates a role from a school and a name. The choice screen takes its records from
// `LoginHandle` and hands the picked `heroid` back to `startGame`. The creation screen keeps the
// current school in `selected`, and the buttons, plate, figure, particles and name list all follow
// from it, so it must be set before any of the drawing methods run. The two install functions at
// the end register the screens with the catalogue.
void loinBgAction(Client& c, const host::WidgetPtr& bg, bool fullOpening);

namespace {
// The two tags let `placeParticles` find the effects of the previous school on the figure and
// remove each one separately.
constexpr int kParticleTag = 100;
constexpr int kSecondParticleTag = -123;
constexpr int kNameInputTag = 20;  // the name input made at opening, in the form's tag map
constexpr int kNameMaxChars = 6;
}  // namespace

// ============================================================================ xzjs

class RoleChoiceScreen : public ScreenOf<RoleChoiceScreen, layouts::xzjs> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::xzjs_liebiao;

  static void bind(Binder<RoleChoiceScreen, Layout>& b) {
    b.touch(Layout::form, TouchEvent::DownUpNoDrag, "xzjs_close", &RoleChoiceScreen::onOutside);
    b.listIndex(Layout::ListScroll322, "xzjs_ListScroll322_Event_IndexSelected",
                &RoleChoiceScreen::onListIndex);
  }
  static void bindRow(Binder<RoleChoiceScreen, Row>& b) {
    b.touch(Row::KXWidget321, TouchEvent::DownUpNoDrag,
            "xzjs_KXWidget321_Event_TouchDownUp_NoDrag", &RoleChoiceScreen::onRow);
  }

  // The row last reported by the list or worked out from a tap; `index_selected` below is the row
  // the last tap acted on.
  int ls_index_selected = 0;
  int index_selected = 0;

  // An open role choice is not drawn again.
  void onOpen() {
    widget = w(Layout::KXWidget303);
    fill();
  }
  void fill();
  void onOutside(host::WidgetEvent ev) {
    client().get<Screens>().ClickOutSide_CloseForm(shared_from_this(), ev.x, ev.y);
  }
  void onListIndex(host::WidgetEvent ev) { ls_index_selected = ev.index; }
  void onRow(host::WidgetEvent ev) {
    // The row of the touched widget wins. A negative result leaves the index the list reported
    // last in use.
    int row = lists::rowOf(*w(Layout::ListScroll322), ev.widget);
    if (row >= 0) ls_index_selected = row;
    index_selected = ls_index_selected;
    auto& h = client().get<LoginHandle>();
    const auto& roles = h.xzjsChangeHero();
    // The roles are read again at the tap, not kept from `fill`, so the index may lie outside a
    // list that has changed since the rows were drawn. Such a tap does nothing.
    if (index_selected < 0 || index_selected >= static_cast<int>(roles.size())) return;
    h.startGame(h.xzjsFun(), roles[static_cast<std::size_t>(index_selected)].heroid);
  }
};

void RoleChoiceScreen::fill() {
  auto& c = client();
  w(Layout::KXLabel304)->setString("请选择在该服务器登录的角色");
  auto list = w(Layout::ListScroll322);
  const auto roles = c.get<LoginHandle>().xzjsChangeHero();
  auto me = self();
  // The row callback captures the locals of `fill` by reference, so it may run only while `fill`
  // is still on the stack.
  lists::fillRows<Row>(c, *list, static_cast<int>(roles.size()), [&](const FormOf<Row>& row, int k) {
    // Rows have no class of their own: their touches are bound to this screen, and `onRow` works
    // out which row was meant.
    bindForm(c, row, me, &RoleChoiceScreen::bindRow);
    const RoleRecord& r = roles[static_cast<std::size_t>(k)];
    auto name = row.w(Row::KXLabel575);
    name->setString(r.heroName);
    name->setColor(formats::ConvertRGB(r.namecolor));
    row.w(Row::KXLabel573)->setString(r.heroSchool);
    row.w(Row::KXLabel571)->setString(std::to_string(r.heroLevel) + "级");
    c.get<UpLoadManager>().addNodePic(r.heroPic, row.w(Row::KXWidget425), "xzjs");
    // VIP 0 gets picture 126 and an empty label; any other level gets 125 and its number, so level
    // 3 shows 125 with "3".
    lists::setPicture(row.w(Row::KXWidget426).get(), "ui", r.heroVIP == 0 ? 126 : 125);
    row.w(Row::KXBMPLabel528)->setString(r.heroVIP == 0 ? std::string()
                                                        : std::to_string(r.heroVIP));
  });
}

void LoginScreens::xzjs_Main() { RoleChoiceScreen::open(client_); }

// ============================================================================ denglu_xuanjiang

class RoleCreateScreen : public ScreenOf<RoleCreateScreen, layouts::denglu_xuanjiang> {
 public:
  using ScreenOf::ScreenOf;
  // The school buttons, school 1 first.
  static constexpr Layout::W kSchoolButtons[4] = {Layout::KXWidget61, Layout::KXWidget65,
                                                  Layout::KXWidget67, Layout::KXWidget69};

  static void bind(Binder<RoleCreateScreen, Layout>& b) {
    b.touch(Layout::KXWidget108, TouchEvent::UpInside,
            "denglu_xuanjiang_KXWidget108_Event_TouchUpInside", &RoleCreateScreen::onBack);
    b.touch(Layout::KXWidget110, TouchEvent::UpInside, "game_RoleLanding_Event_TouchUpInside",
            &RoleCreateScreen::onEnter);
    b.touch(Layout::KXWidget116, TouchEvent::UpInside, "getNameRandom",
            &RoleCreateScreen::onRandomName);
    b.touchEach(kSchoolButtons, TouchEvent::UpInside,
                "denglu_xuanjiang_KXWidget61_Event_TouchUpInside", &RoleCreateScreen::onSchool);
  }

  // Schools count from 1 and the array from 0. The clamp keeps the index within 0 to 3: school 0
  // gives the first button, school 7 the fourth.
  auto schoolButton(int school) const {
    return w(kSchoolButtons[static_cast<std::size_t>(std::clamp(school, 1, 4) - 1)]);
  }
  auto plate() const { return w(Layout::KXWidget19); }
  auto figure() const { return w(Layout::KXWidget141); }

  // The current school, 1 to 4. `onOpen` replaces this default with a random one.
  int selected = 1;
  // The school left by the last change, whose button has to go back to its normal picture. Empty
  // until the first change.
  std::optional<int> last_selected;
  // Stays null when the holder widget is missing or the input can't be made, so each use checks it
  // first.
  host::WidgetPtr minput;

  void onOpen();
  void drawButtons();
  void setPlateAndFigure();
  void placeParticles();
  void getNameRandom();

  void onBack(host::WidgetEvent) {
    // The client is fetched before `close`, so nothing of this screen is needed afterwards.
    auto& c = client();
    close();
    c.get<LoginScreens>().yunhaiLandIn(true);
  }
  void onEnter(host::WidgetEvent) {
    std::string name = minput ? minput->getString() : std::string();
    // The login handler takes the school counted from 0, so schools 1 to 4 go out as 0 to 3.
    // Without an input the name is empty.
    client().get<LoginHandle>().loginByRole(name, selected - 1);
  }
  void onRandomName(host::WidgetEvent) { getNameRandom(); }
  void onSchool(int button, host::WidgetEvent ev);  // school button + 1 is the school

 private:
  // The two steps of a school change, while the screen is open: the new plate and figure fade
  // in, then the plate shows.
  void schoolFigureIn();
  void schoolPlateIn();
  // Picks the female or male list by the current school, so after a school change it must be
  // called once `selected` is updated.
  NameList& names() {
    auto& n = client().get<LoginHandle>().Rolename();
    return schoolChoice(selected).female ? n.femaleName : n.maleName;
  }
};

// Touches at most two buttons: going from school 1 to 3 resets button 1 and highlights button 3.
// With no previous school only the current button is drawn.
void RoleCreateScreen::drawButtons() {
  if (last_selected) {
    lists::setPicture(schoolButton(*last_selected).get(), "land",
                      schoolChoice(*last_selected).normalPicture);
  }
  lists::setPicture(schoolButton(selected).get(), "land", schoolChoice(selected).selectedPicture);
}

void RoleCreateScreen::setPlateAndFigure() {
  const auto& s = schoolChoice(selected);
  lists::setPicture(plate().get(), "xrjm", s.plate);
  // If the skeleton can't be created, the figure keeps the node it had, although the plate has
  // already changed.
  if (auto skel = client().host().skeletonPlayer().createInUI(std::string(s.skeleton), "animation", 0, 0, true)) {
    skel->setPosition({0, static_cast<float>(s.figureY)});
    figure()->setWidgetStateNode(0, skel);
  }
}

void RoleCreateScreen::placeParticles() {
  auto figure = this->figure();
  auto& c = client();
  const auto& s = schoolChoice(selected);
  lists::removeChildrenByTag(*figure, kParticleTag);
  if (auto p = actions::playParticle(c, *figure, s.particle, figure->getContentSize().width / 2, 0))
    p->setTag(kParticleTag);
  // Removed before the check below, so changing to a school without a second effect (a negative
  // id) still clears the old one.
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
    c.get<ResponseService>().send(requests::RandomName{});
  }
  // A step that asks for more still carries a name, so one call can both send the request and fill
  // the input.
  if (step && minput) minput->setString(step->name);
}

void RoleCreateScreen::onSchool(int button, host::WidgetEvent) {
  const int index = button + 1;
  // Tapping the current school neither restarts the fades nor draws another name.
  if (index == selected) return;
  last_selected = selected;
  selected = index;
  drawButtons();
  // Needs the new `selected`, since the name list depends on it. The drawn name replaces whatever
  // the player had typed.
  getNameRandom();
  auto first = actions::call(client().guard(), whileOpen(&RoleCreateScreen::schoolFigureIn));
  auto second = actions::call(client().guard(), whileOpen(&RoleCreateScreen::schoolPlateIn));
  // The figure fades in over 0.2 s and the plate starts at 0.3 s, so it appears about 0.1 s after
  // the figure is complete. Both steps read `selected` when they run, so after quick taps they
  // draw the latest school.
  form->runAction(actions::sequence({first, actions::delay(0.3), second}));
  placeParticles();
}

void RoleCreateScreen::schoolFigureIn() {
  setPlateAndFigure();
  // The plate already has its new picture here and stays hidden until `schoolPlateIn`.
  plate()->setVisible(false);
  auto f = figure();
  f->setOpacity(0);
  f->runAction(actions::fadeTo(0.2, 255));
}

void RoleCreateScreen::schoolPlateIn() {
  auto p = plate();
  p->setVisible(true);
  // Set to zero in the same step that makes the plate visible, so it doesn't flash at full opacity
  // before the fade.
  p->setOpacity(0);
  p->runAction(actions::fadeTo(0.2, 255));
}

void RoleCreateScreen::onOpen() {
  auto& c = client();
  lists::setPicture(w(Layout::KXWidget18).get(), "xrjm", 6);
  auto holder = w(Layout::KXWidget239);
  if (holder) minput = c.host().factory().createMultiLineTextInput("", "Arial", 26);
  if (holder && minput) {
    auto size = holder->getContentSize();
    minput->setContentSize(size);
    minput->setInputArea(size);
    minput->setCharLimit(kNameMaxChars);
    // the inner text field, centred
    minput->setHorizontalAlignment(1);
    // With the anchor in the middle, half the holder's size centres the input: a 200 by 40 holder
    // puts it at (100, 20).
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
  // Without a previous school, `drawButtons` below changes only the button of the school just
  // picked.
  last_selected.reset();
  loinBgAction(c, w(Layout::KXWidget73), false);
  drawButtons();
  setPlateAndFigure();
  if (minput) {
    // Must follow the random pick, which decides the list. If the list is empty the input stays
    // blank, and unlike `getNameRandom` no request is sent here.
    if (auto first = names().first()) minput->setString(*first);
  }
  placeParticles();
  form->setOpacity(actions::opacity(0.5));
  form->runAction(actions::fadeTo(0.5, 255));
}

void LoginScreens::loadRoleMain() {
  // Asked for again while it stands, the creation screen stays as it is.
  if (RoleCreateScreen::find(client_)) return;
  RoleCreateScreen::open(client_);
}

void installRoleChoice(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoleChoiceScreen>();
  // The row layout is registered as a plain form because it is only built into the list and has no
  // screen class.
  screens.form("xzjs_liebiao");
}

void installRoleCreation(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoleCreateScreen>();
}

}  // namespace pilgrim::login
