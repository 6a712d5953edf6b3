#include "login/login_screens.h"
#include "login/install.h"

#include <cmath>
#include <string>

#include "framework/audio_player.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "framework/widgets/richtext.h"
#include "login/login_handle.h"
#include "login/ui_util.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim::login {

namespace {

constexpr int kFetchingTextTag = 100;
constexpr int kLoginMusic = 23;
constexpr double kServerListInterval = 30;

LoginHandle& handle(Client& c) { return c.get<LoginHandle>(); }
bool ownAccounts(Client& c) { return c.host().extension().isUseKXSDK(); }

}  // namespace

// ============================================================================ shared animations

namespace {

// The ten particles of the login background, placed at (640 + dx, 360 - dy).
void playBackgroundParticles(Client& c, host::Widget& bg) {
  struct P {
    int id, dx, dy;
  };
  static constexpr P kParticles[] = {{352, -542, 123}, {386, -444, 143}, {368, -334, 328},
                                     {388, -127, 98},  {52, -117, 323},  {406, -79, -209},
                                     {346, 38, 51},    {404, 213, -184}, {14, 293, 56},
                                     {520, 478, 71}};
  for (const auto& p : kParticles) {
    ui::playParticle(c, bg, p.id, static_cast<float>(640 + p.dx), static_cast<float>(360 - p.dy));
  }
}

// State 0 of the background shows the login picture, cut to 1512 x 924.
void setBackgroundPicture(Client& c, host::Widget& bg) {
  std::string path = c.host().extension().getFilePath("img/fmdenglu.jpg");
  if (auto sprite = c.host().factory().createSprite(path)) {
    sprite->setContentSize({1512, 924});
    bg.setWidgetStateNode(0, sprite);
  }
}

// Sets the anchor to the centre without moving what the widget shows.
void anchorAtCentre(host::Widget& w) {
  auto a = w.getAnchorPoint();
  auto s = w.getContentSize();
  auto p = w.getPosition();
  w.setAnchorPoint({0.5f, 0.5f});
  w.setPosition({p.x + (0.5f - a.x) * s.width * w.getScaleX(),
                 p.y + (0.5f - a.y) * s.height * w.getScaleY()});
}

}  // namespace

// loinBgAction: the background zoom of the login road, with its particles.
void loinBgAction(Client& c, const host::WidgetPtr& bg, bool fullOpening) {
  if (!bg) return;
  if (fullOpening) {
    anchorAtCentre(*bg);
    bg->setScale(1280.0f / 1512.0f);
    std::weak_ptr<host::Widget> weak = bg;
    Client* cp = &c;
    bg->runAction(ui::sequence({ui::scaleTo(3, 1.1f), ui::call(c.guard(), [cp, weak] {
                                  auto b = weak.lock();
                                  if (!b || !b->isLive()) return;
                                  // The login music went quiet meanwhile (another app, a call):
                                  // it comes back with the picture.
                                  auto& audio = cp->host().audio();
                                  if (!audio.isMusicPlay()) audio.resumeMusic();
                                  playBackgroundParticles(*cp, *b);
                                })}));
    return;
  }
  setBackgroundPicture(c, *bg);
  anchorAtCentre(*bg);
  bg->setScale(1.1f);
  playBackgroundParticles(c, *bg);
}

// downAreaup: the bounce-in of a main button.
void downAreaup(const host::WidgetPtr& w) {
  if (!w) return;
  w->setPosition({509, -70});
  w->setScale(1.2f);
  w->runAction(ui::sequence({ui::moveTo(0.3, {509, 125}),
                             ui::spawn({ui::moveTo(0.2, {553, 105}), ui::scaleTo(0.2, 0.8f)}),
                             ui::spawn({ui::moveTo(0.2, {531, 95}), ui::scaleTo(0.2, 1.0f)})}));
}

// inputFieldIn: an input group slides in, then the corner widgets come in.
void inputFieldIn(const Guard& guard, const host::WidgetPtr& group, float y1, float y2, const host::WidgetPtr& left,
                  const host::WidgetPtr& right) {
  if (!group) return;
  std::weak_ptr<host::Widget> l = left, r = right;
  group->runAction(ui::sequence({ui::moveTo(0.3, {443, y1}), ui::moveTo(0.2, {443, y2}),
                                 ui::call(guard, [l, r] {
                                   if (auto w = l.lock()) w->runAction(ui::moveTo(0.15, {30, 30}));
                                   if (auto w = r.lock())
                                     w->runAction(ui::moveTo(0.15, {1160, 30}));
                                 })}));
}

// ============================================================================ denglu2

class LoginScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<LoginScreen>& b) {
    b.touch("KXWidget155", TouchEvent::UpInside, "SeversSelected_Event_TouchUpInside",
            &LoginScreen::onServerArea);
    b.touch("KXWidget54", TouchEvent::UpInside, "landInGame_Widget_Event_TouchUpInside",
            &LoginScreen::onEnter);
    b.touch("KXWidget55", TouchEvent::UpInside, "setAcount", &LoginScreen::onAccount);
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }
  host::WidgetPtr background() const { return at(2); }
  host::WidgetPtr serverArea() const { return at(3); }
  host::WidgetPtr accountButton() const { return at(13); }

  bool isbgaction = false;

  void setRecommmendContent();
  void startOrnament();
  void startLogo();

  void onServerArea(host::WidgetEvent) {
    if (handle(client()).serverdata()) client().get<LoginScreens>().yunhaiSeversList(true);
  }
  void onEnter(host::WidgetEvent) {
    auto& c = client();
    c.host().scriptLib().closeSockConn();
    auto self = std::static_pointer_cast<Proxy>(shared_from_this());
    handle(c).startGame(handle(c).closerOf(self), 0);
  }
  void onAccount(host::WidgetEvent) {
    auto& c = client();
    c.get<Screens>().close(std::static_pointer_cast<Proxy>(shared_from_this()));
    c.host().scriptLib().closeSockConn();
    c.get<LoginScreens>().acountManage();
  }
};

void LoginScreen::setRecommmendContent() {
  auto area = serverArea();
  if (!area) return;
  auto& c = client();
  auto l1 = at(4), l2 = at(5), l3 = at(6);
  for (const auto& l : {l1, l2, l3}) {
    if (l) l->setString("");
  }
  ui::removeChildByTag(*area, kFetchingTextTag);
  const auto& data = handle(c).serverdata();
  const ServerRecord* chosen = data ? data->chosen() : nullptr;
  if (!chosen) {
    auto r = richtext::creatTextPicInNode(c, *area, richtext::plainSpan("正在获取服务器列表...", 22));
    if (r && r->node) r->node->setTag(kFetchingTextTag);
    handle(c).reqSeverlist();
    return;
  }
  auto write = [](const host::WidgetPtr& l, const std::string& text, int color) {
    if (!l) return;
    l->setString(text);
    l->setColor(ui::rgb(color));
    l->setFontSize(20);
  };
  write(l1, "点击换区", 0xFFFFFF);
  write(l2, chosen->name, 0xFFFFFF);
  if (auto s = stateLabel(chosen->state)) {
    write(l3, std::string(s->text), s->color);
  } else if (l3) {
    l3->setFontSize(20);
  }
}

// The flying ornament: pass A from P3 to P4, then pass B from P1 to P2, for ever.
void LoginScreen::startOrnament() {
  auto orn = at(7);
  if (!orn) return;
  std::weak_ptr<host::Widget> weak = orn;
  const Guard& guard = client().guard();
  auto pass = [weak, guard](host::Point from, host::Point to, bool tilted) {
    auto place = ui::call(guard, [weak, from, tilted] {
      auto w = weak.lock();
      if (!w) return;
      anchorAtCentre(*w);
      w->setPosition(from);
      if (tilted) w->setRotation(-30);
    });
    std::vector<ui::ActionPtr> path{place, ui::moveTo(10, to)};
    if (tilted) path.push_back(ui::rotateTo(0, 0));
    path.push_back(ui::delay(5));
    auto fade = ui::sequence({ui::fadeTo(0, 0), ui::fadeTo(2, 255), ui::delay(6), ui::fadeTo(2, 0)});
    return ui::spawn({ui::sequence(std::move(path)), fade});
  };
  orn->runAction(ui::repeatForever(ui::sequence({pass({1247, 261}, {27, 627}, false),
                                                 pass({1247, 642}, {-50, 321}, true)})));
}

void LoginScreen::startLogo() {
  auto holder = at(11);
  if (!holder) return;
  auto& c = client();
  auto logo = c.host().skeletonPlayer().createInUI("denglulogo", "animation", 0, 0, false);
  if (!logo) return;
  auto s = holder->getContentSize();
  logo->setPosition({s.width / 2, s.height / 2 - 60});
  holder->addChild(logo);
  std::weak_ptr<host::Widget> weak = holder;
  Client* cp = &c;
  holder->runAction(ui::sequence({ui::delay(c.host().skeletonPlayer().getDuration(*logo)),
                                  ui::call(c.guard(), [cp, weak] {
                                    auto h = weak.lock();
                                    if (!h || !h->isLive()) return;
                                    auto sz = h->getContentSize();
                                    float y = 2 * sz.height / 3 - 10;
                                    ui::playParticle(*cp, *h, 618, sz.width / 2 - 72, y);
                                    ui::playParticle(*cp, *h, 618, 2 * sz.width / 3, y);
                                  })}));
}

// ============================================================================ fuwuqi2

class ServerSelectScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<ServerSelectScreen>& b) {
    b.listIndex("ListScroll74", "fuwuqi2_ListScroll74_Event_IndexSelected",
                &ServerSelectScreen::onGridIndex);
    b.listIndex("ListScroll77", "fuwuqi2_ListScroll77_Event_IndexSelected",
                &ServerSelectScreen::onPageIndex);
    b.touch("KXWidget80", TouchEvent::UpInside, "fuwuqi2_KXWidget80_Event_TouchUpInside",
            &ServerSelectScreen::onLastLogin);
    b.touch("KXWidget70", TouchEvent::UpInside, "fuwuqi2_KXWidget70_Event_TouchUpInside",
            &ServerSelectScreen::onClose);
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }

  std::optional<int> qujian_selected;
  int zu_selected = 0, ge_selected = 0;
  int ls_qujian_selected = 0, ls_zu_selected = 0;

  void fuwuqi_init();
  void fillPages();
  void fillGrid();
  void writeLastLogin();

  void onGridIndex(host::WidgetEvent ev) { ls_zu_selected = ev.index; }
  void onPageIndex(host::WidgetEvent ev) { ls_qujian_selected = ev.index; }
  void onPageRow(host::WidgetEvent ev) {
    if (auto list = at(15)) {
      int row = ui::rowOf(*list, ev.widget);
      if (row >= 0) ls_qujian_selected = row;
    }
    if (qujian_selected && ls_qujian_selected == *qujian_selected) return;
    const auto& pages = handle(client()).fuwuqis_data().pages;
    if (ls_qujian_selected < 0 || ls_qujian_selected >= static_cast<int>(pages.size())) return;
    qujian_selected = ls_qujian_selected;
    fillPages();
    fillGrid();
  }
  void onCell(host::WidgetEvent ev) {
    if (auto list = at(6)) {
      int row = ui::rowOf(*list, ev.widget);
      if (row >= 0) ls_zu_selected = row;
    }
    zu_selected = ls_zu_selected;
    int tag = ev.widget ? ev.widget->getTag() : 0;
    if (tag != 2 && tag != 5 && tag != 8 && tag != 11) return;
    ge_selected = (tag - 2) / 3;
    choose(kServersPerPage * qujian_selected.value_or(0) + kServersPerRow * zu_selected +
           ge_selected);
  }
  void onLastLogin(host::WidgetEvent) {
    const auto& p = handle(client()).fuwuqis_data();
    if (!p.index1 || !p.index2) return;
    choose(kServersPerPage * *p.index1 + *p.index2);
  }
  void onClose(host::WidgetEvent) {
    client().get<Screens>().close(std::static_pointer_cast<Proxy>(shared_from_this()));
  }

 private:
  void choose(int position) {
    auto& c = client();
    c.get<Screens>().close(std::static_pointer_cast<Proxy>(shared_from_this()));
    c.get<LoginScreens>().chooseServer(position);
  }
};

namespace {
// Writes one server into a cell (button, name label, state picture).
void writeCell(const host::WidgetPtr& button, const host::WidgetPtr& label,
               const host::WidgetPtr& statePic, const ServerRecord& r) {
  if (button) {
    button->setVisible(true);
    ui::setPicture(*button, "land", r.state == 5 ? 27 : 25);
  }
  if (label) label->setString(r.name);
  if (statePic) {
    int pic = statePicture(r.state);
    statePic->setVisible(pic >= 0);
    if (pic >= 0) ui::setPicture(*statePic, "land", pic);
  }
}
}  // namespace

void ServerSelectScreen::fuwuqi_init() {
  const auto& pages = handle(client()).fuwuqis_data();
  if (!qujian_selected) {
    int q = pages.recommend.value_or(1);
    qujian_selected = (q + kServersPerPage - 1) / kServersPerPage - 1;
  }
  // A refreshed list with fewer pages cannot show the page kept before.
  const int count = static_cast<int>(pages.pages.size());
  if (*qujian_selected >= count) qujian_selected = std::max(count - 1, 0);
  fillPages();
  fillGrid();
  writeLastLogin();
}

void ServerSelectScreen::fillPages() {
  auto list = at(15);
  if (!list) return;
  auto& c = client();
  const auto& pages = handle(c).fuwuqis_data().pages;
  auto self = std::static_pointer_cast<ServerSelectScreen>(shared_from_this());
  ui::fillRows(c, *list, "denglu_liebiao1", static_cast<int>(pages.size()),
               [&](const host::WidgetPtr& row, int i) {
                 bindForm(c, "denglu_liebiao1", row, self, [](Binder<ServerSelectScreen>& b) {
                   b.touch("KXWidget92", TouchEvent::UpInside, "territorySelectedButton_Event",
                           &ServerSelectScreen::onPageRow);
                 });
                 if (auto name = row->getNodeByTag(3)) name->setString(pages[i].name);
                 if (auto button = row->getNodeByTag(2))
                   ui::setPicture(*button, "land", i == qujian_selected.value_or(0) ? 39 : 38);
               });
}

void ServerSelectScreen::fillGrid() {
  auto list = at(6);
  if (!list) return;
  auto& c = client();
  const auto& pages = handle(c).fuwuqis_data().pages;
  const int page = qujian_selected.value_or(0);
  if (page < 0 || page >= static_cast<int>(pages.size())) {
    list->removeListNodeAll();
    return;
  }
  const auto& items = pages[page].items;
  const int rows = (static_cast<int>(items.size()) + kServersPerRow - 1) / kServersPerRow;
  auto self = std::static_pointer_cast<ServerSelectScreen>(shared_from_this());
  ui::fillRows(c, *list, "denglu_liebiao2", rows, [&](const host::WidgetPtr& row, int r) {
    bindForm(c, "denglu_liebiao2", row, self, [](Binder<ServerSelectScreen>& b) {
      for (const char* cell : {"KXWidget101", "KXWidget365", "KXWidget375", "KXWidget370"}) {
        b.touch(cell, TouchEvent::DownUpNoDrag,
                "denglu_liebiao2_KXWidget101_Event_TouchDownUp_NoDrag",
                &ServerSelectScreen::onCell);
      }
    });
    for (int k = 0; k < kServersPerRow; ++k) {
      const int base = 2 + 3 * k;
      auto button = row->getNodeByTag(base);
      const std::size_t at = static_cast<std::size_t>(r * kServersPerRow + k);
      if (at < items.size()) {
        writeCell(button, row->getNodeByTag(base + 1), row->getNodeByTag(base + 2), items[at]);
      } else if (button) {
        button->setVisible(false);
      }
    }
  });
}

void ServerSelectScreen::writeLastLogin() {
  auto button = at(10), name = at(11), statePic = at(12);
  const auto& p = handle(client()).fuwuqis_data();
  const ServerRecord* last = nullptr;
  if (p.index1 && p.index2 && *p.index1 < static_cast<int>(p.pages.size())) {
    const auto& items = p.pages[*p.index1].items;
    if (*p.index2 >= 0 && *p.index2 < static_cast<int>(items.size())) last = &items[*p.index2];
  }
  if (last) {
    if (button) {
      button->setVisibleSelf(true);
      button->setTouchEnabled(true);
    }
    writeCell(button, name, statePic, *last);
    return;
  }
  // No last login: the button's own picture hides and it takes no touches, while its name
  // label (a child) shows "无".
  if (button) {
    button->setVisibleSelf(false);
    button->setTouchEnabled(false);
    ui::setPicture(*button, "land", 25);
  }
  if (name) name->setString("无");
  if (statePic) statePic->setVisible(false);
}

// ============================================================================ LoginScreens

LoginScreens::LoginScreens(Client& client) : client_(client), state_(std::make_unique<State>()) {}
LoginScreens::~LoginScreens() = default;

namespace {
std::shared_ptr<LoginScreen> openLoginScreen(Client& c, const std::weak_ptr<Proxy>& weak) {
  auto p = std::dynamic_pointer_cast<LoginScreen>(weak.lock());
  if (!p || p->wiped() || !p->alive()) return nullptr;
  return p;
}
}  // namespace

void LoginScreens::yunhaiLandIn(bool keep) {
  auto& c = client_;
  if (!keep) {
    c.ops().call("AppDelegate_clearAllScriptTable");
    c.get<AudioPlayer>().playId(kLoginMusic);
  }
  handle(c).init();
  if (auto old = openLoginScreen(c, state_->loginScreen)) c.get<Screens>().close(old);
  auto screen = c.get<Screens>().openAs<LoginScreen>("denglu2");
  if (!screen) return;
  state_->loginScreen = screen;
  if (auto b = screen->accountButton()) b->setVisible(ownAccounts(c));
  if (!keep) {
    screen->isbgaction = true;
    if (!state_->firstOpening) handle(c).reqSeverlist();
  }
  state_->firstOpening = false;

  auto bg = screen->background();
  if (bg) setBackgroundPicture(c, *bg);
  loinBgAction(c, bg, screen->isbgaction);
  if (screen->isbgaction) {
    if (auto clouds = screen->at(14)) {
      if (auto anim = c.host().skeletonPlayer().createInUI("dengluyun", "kai", 0, 0, false)) {
        auto s = clouds->getContentSize();
        anim->setPosition({s.width / 2, s.height / 2});
        clouds->addChild(anim);
      }
    }
  }
  if (auto orn = screen->at(7)) orn->stopAllActions();
  for (int tag : {8, 9, 10}) {
    if (auto w = screen->at(tag)) w->setWidgetStateNode(0, c.host().aniBridger().create(0, "cjdtxh"));
  }
  screen->startLogo();
  screen->startOrnament();
  screen->setRecommmendContent();

  // While the screen is open the server list is asked for again every 30 s; the countdown is
  // the screen's, so its teardown ends it.
  Client* cp = &c;
  int id = c.get<Countdowns>().countDownStart(
      [cp](double) { cp->get<LoginHandle>().reqSeverlist(); }, kServerListInterval);
  screen->countdownIds["serverlist"] = id;
}

void LoginScreens::serverListChanged() {
  auto& c = client_;
  if (auto select = c.get<Screens>().getselfAs<ServerSelectScreen>("fuwuqi2");
      select && select->alive()) {
    select->fuwuqi_init();
  }
  if (auto login = c.get<Screens>().getselfAs<LoginScreen>("denglu2"); login && login->alive()) {
    login->setRecommmendContent();
  }
}

void LoginScreens::chooseServer(int position) {
  if (!handle(client_).chooseServer(position)) return;
  if (auto login = openLoginScreen(client_, state_->loginScreen)) login->setRecommmendContent();
}

void LoginScreens::showLoginWidgets(bool visible) {
  auto login = openLoginScreen(client_, state_->loginScreen);
  if (!login) return;
  for (const auto& child : login->form->getChildren()) {
    if (child->getTag() != 2) child->setVisible(visible);
  }
  if (auto area = login->serverArea()) area->setVisible(visible);
  if (auto b = login->accountButton()) b->setVisible(visible && ownAccounts(client_));
}

void LoginScreens::yunhaiSeversList(bool withPanelEffect) {
  auto& c = client_;
  showLoginWidgets(false);
  Screens::OpenOptions options;
  LoginScreens* self = this;
  options.onClose = [self] { self->showLoginWidgets(true); };
  auto screen = c.get<Screens>().openAs<ServerSelectScreen>("fuwuqi2", std::move(options));
  if (!screen) {
    showLoginWidgets(true);
    return;
  }
  if (auto grid = screen->at(6)) grid->setBounceable(false);
  screen->fuwuqi_init();
  if (!withPanelEffect) return;
  auto panel = screen->at(3);
  if (!panel) return;
  // The panel leaves the form while the form fades in, then pops in.
  int z = panel->getZOrder();
  panel->removeFromParent();
  auto form = screen->form;
  form->setOpacity(0);
  std::weak_ptr<host::Widget> weakForm = form;
  Client* cp = &c;
  std::weak_ptr<Proxy> weakScreen = std::static_pointer_cast<Proxy>(screen);
  form->runAction(ui::sequence({ui::fadeTo(0.3, 255), ui::call(c.guard(), [cp, weakForm, weakScreen, panel, z] {
                                  auto f = weakForm.lock();
                                  auto s = weakScreen.lock();
                                  if (!f || !f->isLive() || !s) return;
                                  f->addChild(panel, z);
                                  cp->ops().call("effect.SmallFormAppear",
                                                 {Value(s), Value("fuwuqi2"), Value(panel)});
                                })}));
}

// acountManage, registzhanghao, xzjs_Main and loadRoleMain live with their screens.

// ============================================================================ module

void installLoginScreens(Client& client) {
  client.install<LoginScreens>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<LoginScreen>("denglu2");
  screens.install<ServerSelectScreen>("fuwuqi2");
  screens.form("denglu_liebiao1");
  screens.form("denglu_liebiao2");
  Client* c = &client;
  for (const char* name : {"AppDelegate_clearAllScriptTable", "effect.SmallFormAppear"}) {
    client.ops().refer("login", name);
  }
  client.ops().define("yunhaiLandIn", [c](const List& a) -> Value {
    c->get<LoginScreens>().yunhaiLandIn(!a.empty() && a[0].truthy());
    return {};
  });
  client.ops().define("denglu_updateTargetSever", [c](const List& a) -> Value {
    if (!a.empty() && a[0].is_number()) c->get<LoginScreens>().chooseServer(static_cast<int>(a[0].as_int()));
    return {};
  });
  client.ops().define("showLoginWidgets", [c](const List& a) -> Value {
    c->get<LoginScreens>().showLoginWidgets(!a.empty() && a[0].truthy());
    return {};
  });
}

}  // namespace pilgrim::login
