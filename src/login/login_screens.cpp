/*
 * Opens the login screen and the server select, and moves the player between them. LoginScreens
 * opens both, remembers the login screen weakly in its State, and hides that screen's widgets
 * while the server select lies over it. Both screens follow the login handle's changes and redraw
 * from its data, so they need no direct call when a new server list comes in. A server picked in
 * the select becomes one flat position counted over the pages and goes back through LoginScreens
 * to the handle. Delayed animation steps hold their widgets weakly and check them again, because a
 * screen can close while its actions are still waiting.
 */
#include "login/login_screens.h"
#include "login/install.h"

#include <cmath>
#include <string>

#include "framework/audio_player.h"
#include "core/startup.h"
#include "core/client.h"
#include "framework/effects/app_delegate.h"
#include "framework/effects/effects.h"
#include "framework/countdown.h"
#include "framework/formats.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "layouts/denglu2.h"
#include "layouts/denglu_liebiao1.h"
#include "layouts/denglu_liebiao2.h"
#include "layouts/fuwuqi2.h"
#include "framework/widgets/richtext.h"
#include "login/login_handle.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim::login {

namespace {

// Marks the waiting text in the server area, so that the next redraw can find it and take it away.
constexpr int kFetchingTextTag = 100;
constexpr int kLoginMusic = 23;
constexpr double kServerListInterval = 30;

LoginHandle& handle(Client& c) { return c.get<LoginHandle>(); }
// Decides whether the account button shows. onOpen and showWidgets both ask it, so the button
// stays hidden when the other widgets come back.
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
  // dx is added and dy is subtracted: the first entry, (-542, 123), lands at x = 640 - 542 = 98
  // and y = 360 - 123 = 237.
  for (const auto& p : kParticles) {
    actions::playParticle(c, bg, p.id, static_cast<float>(640 + p.dx), static_cast<float>(360 - p.dy));
  }
}

// State 0 of the background shows the login picture, cut to 1512 x 924.
void setBackgroundPicture(Client& c, host::Widget& bg) {
  std::string path = c.host().extension().getFilePath("img/fmdenglu.jpg");
  // When no sprite comes back, state 0 keeps whatever it had.
  if (auto sprite = c.host().factory().createSprite(path)) {
    sprite->setContentSize({1512, 924});
    bg.setWidgetStateNode(0, sprite);
  }
}

// Sets the anchor to the centre without moving what the widget shows.
void anchorAtCentre(host::Widget& w) {
  // Anchor, size and position are read before the anchor changes. A widget 200 wide at scale 1
  // with anchor x 0 moves by 0.5 * 200 = 100, while one that is already centred moves by 0, so a
  // second call changes nothing.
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
    // The anchor goes to the centre first, so that the scale below and the zoom work around the
    // middle of the picture and not around a corner.
    anchorAtCentre(*bg);
    // About 0.847: the picture, 1512 wide, starts at a width of 1280, and its height of 924
    // becomes about 782.
    bg->setScale(1280.0f / 1512.0f);
    std::weak_ptr<host::Widget> weak = bg;
    Client* cp = &c;
    // The particles wait for the three seconds of the zoom. The step holds the background weakly
    // and gives up if it has gone or is no longer live by then.
    bg->runAction(actions::sequence({actions::scaleTo(3, 1.1f), actions::call(c.guard(), [cp, weak] {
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
  // The scale at which the zoom of the full opening ends, so both ways lead to the same picture.
  bg->setScale(1.1f);
  playBackgroundParticles(c, *bg);
}

// downAreaup: the bounce-in of a main button.
void downAreaup(const host::WidgetPtr& w) {
  if (!w) return;
  // Starts at y -70 and size 1.2, rises past its place to y 125, then settles in two steps that
  // move and scale together. The whole bounce takes 0.3 + 0.2 + 0.2 = 0.7 s.
  w->setPosition({509, -70});
  w->setScale(1.2f);
  w->runAction(actions::sequence({actions::moveTo(0.3, {509, 125}),
                             actions::spawn({actions::moveTo(0.2, {553, 105}), actions::scaleTo(0.2, 0.8f)}),
                             actions::spawn({actions::moveTo(0.2, {531, 95}), actions::scaleTo(0.2, 1.0f)})}));
}

// inputFieldIn: an input group slides in, then the corner widgets come in.
void inputFieldIn(const Guard& guard, const host::WidgetPtr& group, float y1, float y2, const host::WidgetPtr& left,
                  const host::WidgetPtr& right) {
  if (!group) return;
  // Either corner widget may be null: its weak pointer is then empty and that corner is skipped.
  // Without the group nothing runs, since the corners hang on its sequence.
  std::weak_ptr<host::Widget> l = left, r = right;
  // The group passes y1 after 0.3 s and rests at y2 after 0.5 s; the corner widgets start after
  // that.
  group->runAction(actions::sequence({actions::moveTo(0.3, {443, y1}), actions::moveTo(0.2, {443, y2}),
                                 actions::call(guard, [l, r] {
                                   if (auto w = l.lock()) w->runAction(actions::moveTo(0.15, {30, 30}));
                                   if (auto w = r.lock())
                                     w->runAction(actions::moveTo(0.15, {1160, 30}));
                                 })}));
}

// ============================================================================ denglu2

class LoginScreen : public ScreenOf<LoginScreen, layouts::denglu2> {
 public:
  using ScreenOf::ScreenOf;
  // A way back to the login screen fills the open one again.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<LoginScreen, Layout>& b) {
    b.touch(Layout::KXWidget155, TouchEvent::UpInside, "SeversSelected_Event_TouchUpInside",
            &LoginScreen::onServerArea);
    b.touch(Layout::KXWidget54, TouchEvent::UpInside, "landInGame_Widget_Event_TouchUpInside",
            &LoginScreen::onEnter);
    b.touch(Layout::KXWidget55, TouchEvent::UpInside, "setAcount", &LoginScreen::onAccount);
  }

  auto background() const { return w(Layout::KXWidget52); }
  auto serverArea() const { return w(Layout::KXWidget155); }
  auto accountButton() const { return w(Layout::KXWidget55); }

  // Turns true on an opening without `keep`. It selects the zoom and the cloud animation in
  // onOpen.
  bool isbgaction = false;

  // `keep`: a way back from another login screen (no full opening).
  void onOpen(bool keep);
  void redraw(const LoginChange&) { setRecommmendContent(); }
  // Everything but the background shows or hides (while the server select is open).
  void showWidgets(bool visible);

  void setRecommmendContent();
  void startOrnament();
  void startLogo();

  void onServerArea(host::WidgetEvent) {
    // Before the server data has arrived there is nothing to choose from, so the tap does nothing.
    if (handle(client()).serverdata()) client().get<LoginScreens>().yunhaiSeversList(true);
  }
  void onEnter(host::WidgetEvent) {
    auto& c = client();
    // The socket connection is closed before startGame runs. Unlike onAccount, this handler does
    // not close the screen itself but hands startGame what closerOf makes for it.
    c.host().scriptLib().closeSockConn();
    handle(c).startGame(handle(c).closerOf(self()), 0);
  }
  void onAccount(host::WidgetEvent) {
    // The client is fetched before close(), so the steps after it no longer need the screen.
    auto& c = client();
    close();
    c.host().scriptLib().closeSockConn();
    c.get<LoginScreens>().acountManage();
  }

 private:
  // Asks for the server list again every 30 s while the screen is open; a fill of the open
  // screen restarts it, never runs a second one.
  kit::Timer serverListTimer_{*this};
};
void LoginScreen::onOpen(bool keep) {
  auto& c = client();
  auto& state = c.get<LoginScreens>().state();
  // yunhaiLandIn and showLoginWidgets find the open screen through this pointer. It is weak, so it
  // does not keep a closed screen alive.
  state.loginScreen = self();
  follow(handle(c).changes);
  accountButton()->setVisible(ownAccounts(c));
  if (!keep) {
    isbgaction = true;
    // The first opening sends no request here; setRecommmendContent below still sends one when no
    // server is chosen yet.
    if (!state.firstOpening) handle(c).reqSeverlist();
  }
  state.firstOpening = false;

  auto bg = background();
  // The full opening of loinBgAction only moves and scales, so the picture has to be in place
  // before it.
  setBackgroundPicture(c, *bg);
  loinBgAction(c, bg, isbgaction);
  if (isbgaction) {
    if (auto anim = c.host().skeletonPlayer().createInUI("dengluyun", "kai", 0, 0, false)) {
      auto clouds = w(Layout::KXWidget56);
      auto s = clouds->getContentSize();
      anim->setPosition({s.width / 2, s.height / 2});
      clouds->addChild(anim);
    }
  }
  // The ornament's action repeats for ever. When the open screen is filled again, the old run must
  // stop here, or startOrnament would lay a second one over it.
  w(Layout::KXWidget57)->stopAllActions();
  for (const auto& name : {Layout::KXWidget41, Layout::KXWidget48, Layout::KXWidget50}) {
    w(name)->setWidgetStateNode(0, c.host().aniBridger().create(0, "cjdtxh"));
  }
  startLogo();
  startOrnament();
  setRecommmendContent();

  // While the screen is open the server list is asked for again every 30 s; the countdown is
  // the screen's, so its teardown ends it.
  Client* cp = &c;
  serverListTimer_.start(kServerListInterval,
                         [cp](double) { cp->get<LoginHandle>().reqSeverlist(); });
}

void LoginScreen::showWidgets(bool visible) {
  // The background is spared by its tag and stays visible behind the server select.
  for (const auto& child : form->getChildren()) {
    if (child->getTag() != Layout::KXWidget52.tag) child->setVisible(visible);
  }
  serverArea()->setVisible(visible);
  // Comes after the loop on purpose: the loop can show the button as a child of the form, and this
  // hides it again where ownAccounts is false.
  accountButton()->setVisible(visible && ownAccounts(client()));
}

// Writes the server area from nothing on each redraw. The labels and the waiting text are both
// cleared first, so neither a former server's name nor the waiting text is left beside the new
// content.
void LoginScreen::setRecommmendContent() {
  auto area = serverArea();
  auto& c = client();
  auto l1 = w(Layout::KXLabel156), l2 = w(Layout::KXLabel157), l3 = w(Layout::KXLabel158);
  for (const auto& l : {l1, l2, l3}) l->setString("");
  lists::removeChildrenByTag(*area, kFetchingTextTag);
  const auto& data = handle(c).serverdata();
  // Null in two cases, no data yet and data without a chosen server; both show the waiting text
  // and ask for the list.
  const ServerRecord* chosen = data ? data->chosen() : nullptr;
  if (!chosen) {
    auto r = richtext::creatTextPicInNode(c, *area, richtext::plainSpan("正在获取服务器列表...", 22));
    if (r && r->node) r->node->setTag(kFetchingTextTag);
    handle(c).reqSeverlist();
    return;
  }
  auto write = [](const host::WidgetPtr& l, const std::string& text, int color) {
    l->setString(text);
    l->setColor(formats::ConvertRGB(color));
    l->setFontSize(20);
  };
  write(l1, "点击换区", 0xFFFFFF);
  write(l2, chosen->name, 0xFFFFFF);
  // A state without a label leaves l3 empty, as it was cleared above.
  if (auto s = stateLabel(chosen->state)) {
    write(l3, std::string(s->text), s->color);
  } else {
    l3->setFontSize(20);
  }
}

// The flying ornament: pass A from P3 to P4, then pass B from P1 to P2, for ever.
void LoginScreen::startOrnament() {
  // One pass moves for 10 s and rests for 5 s, while its fade takes 2 + 6 + 2 = 10 s. The ornament
  // is therefore invisible once it arrives and stays so during the rest, which hides the jump to
  // the start of the next pass. Two passes make a round of 30 s.
  auto orn = w(Layout::KXWidget57);
  std::weak_ptr<host::Widget> weak = orn;
  const Guard& guard = client().guard();
  auto pass = [weak, guard](host::Point from, host::Point to, bool tilted) {
    auto place = actions::call(guard, [weak, from, tilted] {
      auto w = weak.lock();
      if (!w) return;
      // Centres the anchor so that the tilt turns the ornament about its middle; the position this
      // call computes is replaced on the next line.
      anchorAtCentre(*w);
      w->setPosition(from);
      if (tilted) w->setRotation(-30);
    });
    std::vector<host::ActionPtr> path{place, actions::moveTo(10, to)};
    // Undoes the -30 degrees after the move, when the fade has ended; the untilted pass that
    // follows sets no rotation of its own.
    if (tilted) path.push_back(actions::rotateTo(0, 0));
    path.push_back(actions::delay(5));
    auto fade = actions::sequence({actions::fadeTo(0, 0), actions::fadeTo(2, 255),
                                   actions::delay(6), actions::fadeTo(2, 0)});
    return actions::spawn({actions::sequence(std::move(path)), fade});
  };
  orn->runAction(actions::repeatForever(actions::sequence(
      {pass({1247, 261}, {27, 627}, false), pass({1247, 642}, {-50, 321}, true)})));
}

void LoginScreen::startLogo() {
  auto holder = w(Layout::KXWidget53);
  auto& c = client();
  auto logo = c.host().skeletonPlayer().createInUI("denglulogo", "animation", 0, 0, false);
  // Without the logo there is no duration to wait for, so the particles are left out as well.
  if (!logo) return;
  auto s = holder->getContentSize();
  logo->setPosition({s.width / 2, s.height / 2 - 60});
  holder->addChild(logo);
  std::weak_ptr<host::Widget> weak = holder;
  Client* cp = &c;
  // The two particles wait until the logo animation has run for its own length.
  holder->runAction(actions::sequence({actions::delay(c.host().skeletonPlayer().getDuration(*logo)),
                                  actions::call(c.guard(), [cp, weak] {
                                    auto h = weak.lock();
                                    if (!h || !h->isLive()) return;
                                    auto sz = h->getContentSize();
                                    // For a holder of 600 x 300 this gives y = 200 - 10 = 190,
                                    // with the particles at x = 300 - 72 = 228 and x = 400.
                                    float y = 2 * sz.height / 3 - 10;
                                    actions::playParticle(*cp, *h, 618, sz.width / 2 - 72, y);
                                    actions::playParticle(*cp, *h, 618, 2 * sz.width / 3, y);
                                  })}));
}

// ============================================================================ fuwuqi2

class ServerSelectScreen : public ScreenOf<ServerSelectScreen, layouts::fuwuqi2> {
 public:
  using ScreenOf::ScreenOf;
  using PageRow = layouts::denglu_liebiao1;
  using GridRow = layouts::denglu_liebiao2;

  static void bind(Binder<ServerSelectScreen, Layout>& b) {
    b.listIndex(Layout::ListScroll74, "fuwuqi2_ListScroll74_Event_IndexSelected",
                &ServerSelectScreen::onGridIndex);
    b.listIndex(Layout::ListScroll77, "fuwuqi2_ListScroll77_Event_IndexSelected",
                &ServerSelectScreen::onPageIndex);
    b.touch(Layout::KXWidget80, TouchEvent::UpInside, "fuwuqi2_KXWidget80_Event_TouchUpInside",
            &ServerSelectScreen::onLastLogin);
    b.touch(Layout::KXWidget70, TouchEvent::UpInside, "fuwuqi2_KXWidget70_Event_TouchUpInside",
            &ServerSelectScreen::onClose);
  }
  static void bindPageRow(Binder<ServerSelectScreen, PageRow>& b) {
    b.touch(PageRow::KXWidget92, TouchEvent::UpInside, "territorySelectedButton_Event",
            &ServerSelectScreen::onPageRow);
  }
  static void bindGridRow(Binder<ServerSelectScreen, GridRow>& b) {
    // One call binds the button of each entry of kCells; onCell receives the entry's index as
    // `cell`.
    b.touchEach(kCells, &Cell::button, TouchEvent::DownUpNoDrag,
                "denglu_liebiao2_KXWidget101_Event_TouchDownUp_NoDrag", &ServerSelectScreen::onCell);
  }

  // The page on show, counted from 0. It is empty until fuwuqi_init picks the first page, and a
  // refresh of the list then keeps the player's page.
  std::optional<int> qujian_selected;
  // Row and cell of the last tapped server, both counted from 0 within the page.
  int zu_selected = 0, ge_selected = 0;
  // Rows noted by the lists' index events. They change nothing on screen; a tap falls back on them
  // when lists::rowOf finds no row.
  int ls_qujian_selected = 0, ls_zu_selected = 0;

  // `withPanelEffect`: the panel pops in once the form has faded in.
  void onOpen(bool withPanelEffect);
  void redraw(const LoginChange& what) {
    // Other kinds of change leave the lists alone, so they are not rebuilt for nothing.
    if (what == LoginChange::ServerList) fuwuqi_init();
  }

  void fuwuqi_init();
  void fillPages();
  void fillGrid();
  void writeLastLogin();

  void onGridIndex(host::WidgetEvent ev) { ls_zu_selected = ev.index; }
  void onPageIndex(host::WidgetEvent ev) { ls_qujian_selected = ev.index; }
  void onPageRow(host::WidgetEvent ev) {
    int row = lists::rowOf(*w(Layout::ListScroll77), ev.widget);
    if (row >= 0) ls_qujian_selected = row;
    // A tap on the page already shown rebuilds nothing.
    if (qujian_selected && ls_qujian_selected == *qujian_selected) return;
    const auto& pages = handle(client()).fuwuqis_data().pages;
    // A row outside the present pages leaves the selection as it is, so fillPages and fillGrid go
    // on with the old page.
    if (ls_qujian_selected < 0 || ls_qujian_selected >= static_cast<int>(pages.size())) return;
    qujian_selected = ls_qujian_selected;
    // The page list is filled again too, because the picture that marks the selected page has to
    // move.
    fillPages();
    fillGrid();
  }
  void onCell(int cell, host::WidgetEvent ev) {
    int row = lists::rowOf(*w(Layout::ListScroll74), ev.widget);
    if (row >= 0) ls_zu_selected = row;
    zu_selected = ls_zu_selected;
    ge_selected = cell;
    // Flattens page, row and cell into one position counted from 0. With four cells to a row, row
    // 2 and cell 3 of page 0 give 2 * 4 + 3 = 11; a later page adds kServersPerPage for each page
    // before it.
    choose(kServersPerPage * qujian_selected.value_or(0) + kServersPerRow * zu_selected +
           ge_selected);
  }
  void onLastLogin(host::WidgetEvent) {
    const auto& p = handle(client()).fuwuqis_data();
    // Both indices are needed. index2 counts within the page, so adding the pages before it gives
    // the same kind of position as onCell.
    if (!p.index1 || !p.index2) return;
    choose(kServersPerPage * *p.index1 + *p.index2);
  }
  void onClose(host::WidgetEvent) { close(); }

 private:
  // The four server cells of a grid row: button, name label, state picture.
  struct Cell {
    layouts::denglu_liebiao2::W button, name, state;
  };
  // The place in this table is the cell number. fillGrid and onCell both go by it, so a server
  // written into entry 2 is also the one chosen by a tap there.
  static constexpr Cell kCells[kServersPerRow] = {
      {GridRow::KXWidget101, GridRow::KXLabel103, GridRow::KXWidget105},
      {GridRow::KXWidget365, GridRow::KXLabel367, GridRow::KXWidget369},
      {GridRow::KXWidget375, GridRow::KXLabel377, GridRow::KXWidget379},
      {GridRow::KXWidget370, GridRow::KXLabel372, GridRow::KXWidget374},
  };

  void choose(int position) {
    // The client is taken before close(), because the call after it must not depend on this
    // screen.
    auto& c = client();
    close();
    c.get<LoginScreens>().chooseServer(position);
  }
};

namespace {
// Writes one server into a cell (button, name label, state picture).
void writeCell(host::Widget& button, host::Widget& label, host::Widget& statePic,
               const ServerRecord& r) {
  // Used for grid cells and for the last login. The button is made visible because fillGrid may
  // have hidden it.
  button.setVisible(true);
  lists::setPicture(&button, "land", r.state == 5 ? 27 : 25);
  label.setString(r.name);
  int pic = statePicture(r.state);
  // A negative picture number means that the state has no picture, so the widget hides and keeps
  // its old one.
  statePic.setVisible(pic >= 0);
  if (pic >= 0) lists::setPicture(&statePic, "land", pic);
}
}  // namespace

void ServerSelectScreen::onOpen(bool withPanelEffect) {
  auto& c = client();
  follow(handle(c).changes);
  w(Layout::ListScroll74)->setBounceable(false);
  // The lists are filled while the panel still hangs in the form.
  fuwuqi_init();
  if (!withPanelEffect) return;
  auto panel = w(Layout::KXWidget74);
  // The panel leaves the form while the form fades in, then pops in.
  int z = panel->getZOrder();
  // The callback below holds the panel strongly, since its parent no longer does. Form and screen
  // are held weakly: if either is gone after the fade, the panel is not put back.
  panel->removeFromParent();
  form->setOpacity(0);
  std::weak_ptr<host::Widget> weakForm = form;
  Client* cp = &c;
  std::weak_ptr<Proxy> weakScreen = shared_from_this();
  form->runAction(actions::sequence(
      {actions::fadeTo(0.3, 255), actions::call(c.guard(), [cp, weakForm, weakScreen, panel, z] {
         auto f = weakForm.lock();
         auto s = weakScreen.lock();
         if (!f || !f->isLive() || !s) return;
         // The old z order puts the panel back at its former depth among the form's children.
         f->addChild(panel, z);
         cp->get<Effects>().SmallFormAppear(s, "fuwuqi2", panel, Effects::kDefaultOpacity);
       })}));
}

void ServerSelectScreen::fuwuqi_init() {
  const auto& pages = handle(client()).fuwuqis_data();
  if (!qujian_selected) {
    int q = pages.recommend.value_or(1);
    // Turns a server number counted from 1 into a page counted from 0, rounding up. If a page held
    // 20, servers 1 to 20 would give page 0, and 21 would give (21 + 19) / 20 - 1 = 1. Without a
    // recommendation, server 1 leads to page 0.
    qujian_selected = (q + kServersPerPage - 1) / kServersPerPage - 1;
  }
  // A refreshed list with fewer pages cannot show the page kept before.
  const int count = static_cast<int>(pages.pages.size());
  // With an empty list the page becomes 0, which fillGrid finds out of range and answers by
  // emptying the grid.
  if (*qujian_selected >= count) qujian_selected = std::max(count - 1, 0);
  fillPages();
  fillGrid();
  writeLastLogin();
}

void ServerSelectScreen::fillPages() {
  auto list = w(Layout::ListScroll77);
  auto& c = client();
  const auto& pages = handle(c).fuwuqis_data().pages;
  auto me = self();
  lists::fillRows<PageRow>(c, *list, static_cast<int>(pages.size()),
                           [&](const FormOf<PageRow>& row, int i) {
                             // A row is a form of its own, so its touches have to be bound to this
                             // screen as it is filled.
                             bindForm(c, row, me, &ServerSelectScreen::bindPageRow);
                             row.w(PageRow::KXLabel94)->setString(pages[i].name);
                             lists::setPicture(row.w(PageRow::KXWidget92).get(), "land",
                                               i == qujian_selected.value_or(0) ? 39 : 38);
                           });
}

void ServerSelectScreen::fillGrid() {
  auto list = w(Layout::ListScroll74);
  auto& c = client();
  const auto& pages = handle(c).fuwuqis_data().pages;
  const int page = qujian_selected.value_or(0);
  if (page < 0 || page >= static_cast<int>(pages.size())) {
    list->removeListNodeAll();
    return;
  }
  const auto& items = pages[page].items;
  // Rounds up so that a partly filled row still shows: nine servers at four to a row give (9 + 3)
  // / 4 = 3 rows, the last with one cell in use.
  const int rows = (static_cast<int>(items.size()) + kServersPerRow - 1) / kServersPerRow;
  auto me = self();
  lists::fillRows<GridRow>(c, *list, rows, [&](const FormOf<GridRow>& row, int r) {
    bindForm(c, row, me, &ServerSelectScreen::bindGridRow);
    for (int k = 0; k < kServersPerRow; ++k) {
      const Cell& cell = kCells[k];
      auto button = row.w(cell.button);
      const std::size_t at = static_cast<std::size_t>(r * kServersPerRow + k);
      if (at < items.size()) {
        writeCell(*button, *row.w(cell.name), *row.w(cell.state), items[at]);
      } else {
        // Cells past the last server hide, so the final row shows no leftovers from the layout.
        button->setVisible(false);
      }
    }
  });
}

void ServerSelectScreen::writeLastLogin() {
  auto button = w(Layout::KXWidget80), name = w(Layout::KXLabel82), statePic = w(Layout::KXWidget84);
  const auto& p = handle(client()).fuwuqis_data();
  // Stays null when an index is missing or points past the end of the present list, and the "无"
  // case below then applies.
  const ServerRecord* last = nullptr;
  if (p.index1 && p.index2 && *p.index1 < static_cast<int>(p.pages.size())) {
    const auto& items = p.pages[*p.index1].items;
    if (*p.index2 >= 0 && *p.index2 < static_cast<int>(items.size())) last = &items[*p.index2];
  }
  if (last) {
    // Takes back what the empty case below does, since a refreshed list can bring a last login
    // where there was none.
    button->setVisibleSelf(true);
    button->setTouchEnabled(true);
    writeCell(*button, *name, *statePic, *last);
    return;
  }
  // No last login: the button's own picture hides and it takes no touches, while its name
  // label (a child) shows "无".
  button->setVisibleSelf(false);
  button->setTouchEnabled(false);
  lists::setPicture(button.get(), "land", 25);
  name->setString("无");
  statePic->setVisible(false);
}

// ============================================================================ LoginScreens

LoginScreens::LoginScreens(Client& client) : client_(client), state_(std::make_unique<State>()) {}
LoginScreens::~LoginScreens() = default;

namespace {
// Gives the login screen while it can still be used. A pointer that has expired, another type, a
// wiped screen and one no longer alive all give null, which callers treat as no open login screen.
std::shared_ptr<LoginScreen> openLoginScreen(const std::weak_ptr<Proxy>& weak) {
  auto p = std::dynamic_pointer_cast<LoginScreen>(weak.lock());
  if (!p || p->wiped() || !p->alive()) return nullptr;
  return p;
}
}  // namespace

void LoginScreens::yunhaiLandIn(std::optional<bool> keepGiven) {
  const bool keep = keepGiven.value_or(false);
  auto& c = client_;
  if (!keep) {
    c.get<AppDelegate>().clearAllScriptTable();
    c.get<AudioPlayer>().playId(kLoginMusic);
  }
  // Must come before the screen opens, because onOpen reads the handle's data straight away.
  handle(c).init();
  // Closing the old screen makes open() build a new one. Left open, it would be filled again, as
  // kFillOpenInstance asks, and keep its old isbgaction.
  if (auto old = openLoginScreen(state_->loginScreen)) old->close();
  LoginScreen::open(c, keep);
}

void LoginScreens::chooseServer(int position) { handle(client_).chooseServer(position); }

void LoginScreens::showLoginWidgets(bool visible) {
  if (auto login = openLoginScreen(state_->loginScreen)) login->showWidgets(visible);
}

void LoginScreens::yunhaiSeversList(bool withPanelEffect) {
  showLoginWidgets(false);
  Screens::OpenOptions options;
  LoginScreens* self = this;
  // The login widgets come back when the select closes, whether by its close button or by a
  // choice.
  options.onClose = [self] { self->showLoginWidgets(true); };
  if (!ServerSelectScreen::openWith(client_, std::move(options), withPanelEffect)) {
    // No select opened, so there is no closing to bring the widgets back; they are shown again
    // here.
    showLoginWidgets(true);
  }
}

// acountManage, registzhanghao, xzjs_Main and loadRoleMain live with their screens.

// ============================================================================ module

void installLoginScreens(Client& client) {
  client.install<LoginScreens>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<LoginScreen>();
  screens.install<ServerSelectScreen>();
  // The two row layouts have no screen class; the server select fills and binds them row by row.
  screens.form("denglu_liebiao1");
  screens.form("denglu_liebiao2");
  // The host may leave the argument out: yunhaiLandIn takes an empty `keep` as false and does the
  // full opening.
  client.get<HostEntries>().bind("fm_MainOpen", &LoginScreens::yunhaiLandIn);
}

}  // namespace pilgrim::login
