// Account management "guanli" and registration "zhuce".
#include <string>

#include "core/client.h"
#include "login/install.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "framework/widgets/richtext.h"
#include "login/login_handle.h"
#include "login/login_screens.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "login/ui_util.h"

namespace pilgrim::login {

void loinBgAction(Client& c, const host::WidgetPtr& bg, bool fullOpening);
void downAreaup(const host::WidgetPtr& w);
void inputFieldIn(const Guard& guard, const host::WidgetPtr& group, float y1, float y2, const host::WidgetPtr& left,
                  const host::WidgetPtr& right);

namespace {

constexpr host::Color3 kWhite{255, 255, 255};
constexpr host::Color3 kPlaceholderColor{200, 200, 200};
constexpr int kInputFontSize = 20;
constexpr int kInputMaxChars = 12;
// What a password input holds for a saved account: the library keeps the password itself and
// gives this mask in its place, which no password the checks accept can equal.
const std::string kSavedPasswordMask = host::kSavedPasswordMask;

// inputFontSizeSet
void inputFontSizeSet(host::Widget& field) {
  field.setFontSize(kInputFontSize);
  field.setMaxCharCount(kInputMaxChars);
}

// A password input's text as what the player gave.
Password passwordOf(const host::Widget& field) {
  std::string text = field.getString();
  if (text == kSavedPasswordMask) return Password::saved();
  return Password::typed(std::move(text));
}

}  // namespace

// ============================================================================ guanli

class AccountScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<AccountScreen>& b) {
    b.touch("KXWidget35", TouchEvent::UpInside, "guanliClose", &AccountScreen::onBack);
    b.touch("KXWidget37", TouchEvent::UpInside, "loadInTheGame", &AccountScreen::onLogin);
    b.touch("KXWidget172", TouchEvent::UpInside, "xialaAccount_guanli",
            &AccountScreen::onDropButton);
    b.touch("KXWidget123", TouchEvent::UpInside, "registAccount", &AccountScreen::onRegister);
    b.textField("ChatInput45", TextEvent::ReturnDetach, "inputAccount",
                &AccountScreen::onAccountReturn);
    b.textField("ChatInput55", TextEvent::ReturnDetach, "inputPassword",
                &AccountScreen::onPasswordReturn);
    b.listIndex("ListScroll34", "historyAccountsBeUsed_Selected_guanli",
                &AccountScreen::onListIndex);
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }
  host::WidgetPtr accountnode() const { return at(7); }
  host::WidgetPtr passwordnode() const { return at(12); }
  host::WidgetPtr dropButton() const { return at(9); }
  host::WidgetPtr panel() const { return at(17); }
  host::WidgetPtr list() const { return at(18); }

  std::string name;
  Password pwd;
  int history_index = 0;
  AccountRows Historyaccounts;

  bool& listOpen() { return client().get<LoginScreens>().state().dropListOpen; }
  std::shared_ptr<AccountScreen> self() {
    return std::static_pointer_cast<AccountScreen>(shared_from_this());
  }
  void setPasswordEnabled(bool on) {
    if (auto p = passwordnode()) p->setEnabled(on);
  }

  void setUp();
  void fillInputs();
  void bindList();
  void showAccount(const std::string& account, bool savedPassword);

  void onBack(host::WidgetEvent) {
    auto& c = client();
    c.get<Screens>().close(self());
    c.get<LoginScreens>().yunhaiLandIn(true);
  }
  void onLogin(host::WidgetEvent) {
    client().get<LoginHandle>().isLogin(self(), 0, name, pwd);
  }
  void onRegister(host::WidgetEvent) {
    auto& c = client();
    c.get<Screens>().close(self());
    c.get<LoginScreens>().registzhanghao();
  }
  void onAccountReturn(host::WidgetEvent) {
    auto field = accountnode();
    if (!field) return;
    name = field->getString();
    inputFontSizeSet(*field);
  }
  void onPasswordReturn(host::WidgetEvent) {
    if (auto field = passwordnode()) pwd = passwordOf(*field);
  }
  void onListIndex(host::WidgetEvent ev) { history_index = ev.index; }
  void onDropButton(host::WidgetEvent);
  void onRow(host::WidgetEvent);
  void onDelete(host::WidgetEvent);

 private:
  // The row the tapped widget stands in (the list's own report when the widget is not in one).
  int tappedRow(const host::WidgetEvent& ev) {
    if (auto l = list()) {
      int row = ui::rowOf(*l, ev.widget);
      if (row >= 0) history_index = row;
    }
    return history_index;
  }
  void movePanel(double seconds, host::Point to, std::function<void()> after = {}) {
    auto p = panel();
    if (!p) return;
    std::vector<host::ActionPtr> steps{actions::moveTo(seconds, to)};
    if (after) steps.push_back(actions::call(client().guard(), std::move(after)));
    p->runAction(actions::sequence(std::move(steps)));
  }
};

void AccountScreen::setUp() {
  for (int tag : {16, 18}) {
    if (auto w = at(tag)) w->setBounceable(false);
  }
  if (auto w = at(16)) w->setTouchEnabled(false);
  if (auto w = at(14)) w->setPosition({-156, -151});
  if (auto w = at(15)) w->setPosition({1436, -151});
  if (auto g = at(5)) {
    g->setPosition({382, 800});
    inputFieldIn(client().guard(), g, 355, 375, at(14), nullptr);
  }
  if (auto g = at(10)) {
    g->setPosition({382, 720});
    inputFieldIn(client().guard(), g, 255, 275, nullptr, at(15));
  }
  downAreaup(at(4));
  if (auto b = dropButton()) {
    if (!Historyaccounts.rows.empty()) {
      ui::setBtnBackground(*b, "land", 69);
      listOpen() = false;
    } else {
      b->setVisible(false);
    }
  }
}

void AccountScreen::showAccount(const std::string& account, bool savedPassword) {
  if (auto f = accountnode()) {
    f->setColor(kWhite);
    f->setString(account);
  }
  if (auto f = passwordnode()) {
    f->setColor(kWhite);
    f->setString(savedPassword ? kSavedPasswordMask : std::string());
  }
}

void AccountScreen::fillInputs() {
  auto& h = client().get<LoginHandle>();
  h.getAccounts();
  const SavedAccount* first = h.getAccountsByIndex(1);
  auto acc = accountnode(), pass = passwordnode();
  for (const auto& f : {acc, pass}) {
    if (f) f->setFontSize(kInputFontSize);
  }
  if (first && !first->name.empty()) {
    if (acc) {
      acc->setColor(kWhite);
      acc->setString(first->name);
    }
    name = first->name;
  } else {
    if (acc) {
      acc->setString("");
      acc->setPlaceHolder(std::string(kAccountPlaceholder));
      acc->setColorSpaceHolder(kPlaceholderColor);
    }
    name = std::string(kAccountPlaceholder);
  }
  if (first && first->hasPassword) {
    if (pass) {
      pass->setColor(kWhite);
      pass->setString(kSavedPasswordMask);
    }
    pwd = Password::saved();
  } else {
    if (pass) {
      pass->setString("");
      pass->setPlaceHolder(std::string(kPasswordPlaceholder));
      pass->setColorSpaceHolder(kPlaceholderColor);
    }
    pwd = Password::placeholder();
  }
}

void AccountScreen::bindList() {
  auto l = list();
  if (!l) return;
  auto& c = client();
  auto me = self();
  const auto& rows = Historyaccounts.rows;
  ui::fillRows(c, *l, "denglu_liebiao3", static_cast<int>(rows.size()),
               [&](const host::WidgetPtr& row, int i) {
                 bindForm(c, "denglu_liebiao3", row, me, [](Binder<AccountScreen>& b) {
                   b.touch("KXWidget223", TouchEvent::DownUpNoDrag, "useHistoryAccount_Landing",
                           &AccountScreen::onRow);
                   b.touch("KXWidget35", TouchEvent::UpInside, "deleteHistoryAccounts_guanli",
                           &AccountScreen::onDelete);
                 });
                 if (auto label = row->getNodeByTag(3)) label->setString(rows[i].name);
               });
  if (!rows.empty()) return;
  if (auto b = dropButton()) b->setVisible(false);
  if (auto p = panel()) p->setVisible(false);
  std::weak_ptr<AccountScreen> weak = me;
  movePanel(0.3, {15, 180}, [weak] {
    auto s = weak.lock();
    if (!s || !s->alive()) return;
    if (auto p = s->panel()) p->setVisible(true);
    s->setPasswordEnabled(true);
    s->listOpen() = false;
  });
}

void AccountScreen::onDropButton(host::WidgetEvent) {
  if (Historyaccounts.rows.empty()) {
    setPasswordEnabled(true);
    return;
  }
  bindList();
  auto b = dropButton();
  if (!listOpen()) {
    if (b) ui::setBtnBackground(*b, "land", 68);
    movePanel(0.2, {0, 0});
    listOpen() = true;
    setPasswordEnabled(false);
  } else {
    if (b) ui::setBtnBackground(*b, "land", 69);
    movePanel(0.3, {0, 170});
    setPasswordEnabled(true);
    listOpen() = false;
  }
}

void AccountScreen::onRow(host::WidgetEvent ev) {
  const int index = tappedRow(ev);
  if (!listOpen()) {
    setPasswordEnabled(false);
    return;
  }
  auto& rows = Historyaccounts.rows;
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  AccountRow chosen = rows[static_cast<std::size_t>(index)];
  const SavedAccount* account = client().get<LoginHandle>().getAccountsByIndex(chosen.index);
  const bool saved = account && account->name == chosen.name && account->hasPassword;
  showAccount(chosen.name, saved);
  if (auto p = panel()) p->setVisible(false);
  if (auto b = dropButton()) ui::setBtnBackground(*b, "land", 69);
  listOpen() = false;
  name = chosen.name;
  pwd = saved ? Password::saved() : Password::typed("");
  // The list holds every saved account but the one in the inputs, the one shown last first.
  rows.erase(rows.begin() + index);
  if (Historyaccounts.tempaccounts) rows.insert(rows.begin(), *Historyaccounts.tempaccounts);
  Historyaccounts.tempaccounts = chosen;
  bindList();
  std::weak_ptr<AccountScreen> weak = self();
  movePanel(0.3, {15, 180}, [weak] {
    auto s = weak.lock();
    if (!s || !s->alive()) return;
    if (auto p = s->panel()) p->setVisible(true);
    s->listOpen() = false;
    s->setPasswordEnabled(true);
  });
}

void AccountScreen::onDelete(host::WidgetEvent ev) {
  const int index = tappedRow(ev);
  auto& rows = Historyaccounts.rows;
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  const std::string account = rows[static_cast<std::size_t>(index)].name;
  listOpen() = false;
  auto& c = client();
  auto markup = richtext::text(Value("st"), {Value(25), Value("确定删除该账号的登陆信息吗？")});
  std::weak_ptr<AccountScreen> weak = self();
  Client* cp = &c;
  Function onOk = [cp, weak, account](const List&) -> Value {
    cp->host().scriptLib().removeAccount(account);
    if (auto s = weak.lock(); s && s->alive()) {
      auto& r = s->Historyaccounts.rows;
      std::erase_if(r, [&](const AccountRow& row) { return row.name == account; });
      s->bindList();
      s->listOpen() = true;
    }
    return {};
  };
  Function onClose = [weak](const List&) -> Value {
    if (auto s = weak.lock(); s && s->alive()) s->listOpen() = true;
    return {};
  };
  c.ops().call("tool.popMakeSureForm", {Value(std::static_pointer_cast<Proxy>(self())),
                                        Value(markup.value_or("")), Value(onOk), Value(0),
                                        Value(), Value(onClose)});
}

void LoginScreens::acountManage() {
  auto& c = client_;
  auto screen = c.get<Screens>().openAs<AccountScreen>("guanli");
  if (!screen) return;
  loinBgAction(c, screen->at(2), false);
  auto& h = c.get<LoginHandle>();
  h.init();
  screen->Historyaccounts = h.apateHistoryAccountsListDatasource();
  screen->setUp();
  screen->fillInputs();
  screen->bindList();
}

// ============================================================================ zhuce

class RegisterScreen : public Screen {
 public:
  using Screen::Screen;

  static void bind(Binder<RegisterScreen>& b) {
    b.touch("KXWidget5", TouchEvent::UpInside, "registBackEvent", &RegisterScreen::onBack);
    b.touch("KXWidget6", TouchEvent::UpInside, "quickRgistms", &RegisterScreen::onQuick);
    b.touch("KXWidget19", TouchEvent::UpInside, "loadInTheGameregister",
            &RegisterScreen::onRegister);
    b.textField("ChatInput9", TextEvent::ReturnDetach, "inputAccount",
                &RegisterScreen::onAccountReturn);
    b.textField("ChatInput28", TextEvent::ReturnDetach, "inputPassword",
                &RegisterScreen::onPasswordReturn);
    b.textField("ChatInput29", TextEvent::ReturnDetach, "inputPasswordTwo",
                &RegisterScreen::onSureReturn);
  }

  host::WidgetPtr at(int tag) const { return ui::byTag(form, tag); }
  host::WidgetPtr filed1() const { return at(7); }
  host::WidgetPtr filed2() const { return at(11); }
  host::WidgetPtr filed3() const { return at(15); }

  Credentials typed;

  std::shared_ptr<Proxy> self() { return std::static_pointer_cast<Proxy>(shared_from_this()); }

  void onBack(host::WidgetEvent) {
    auto& c = client();
    c.get<Screens>().close(self());
    c.get<LoginScreens>().acountManage();
  }
  void onQuick(host::WidgetEvent) {
    auto& h = client().get<LoginHandle>();
    h.qucikRegist(h.closerOf(self()));
  }
  void onRegister(host::WidgetEvent) {
    // The fields are read again: what they hold now is what registers.
    if (auto f = filed1()) typed.name = f->getString();
    if (auto f = filed2()) typed.pwd = Password::typed(f->getString());
    if (auto f = filed3()) typed.surePwd = Password::typed(f->getString());
    client().get<LoginHandle>().registOrAltercheckAccount(0, self(), typed);
  }
  void onAccountReturn(host::WidgetEvent) {
    if (auto f = filed1()) {
      typed.name = f->getString();
      inputFontSizeSet(*f);
    }
  }
  void onPasswordReturn(host::WidgetEvent) {
    if (auto f = filed2()) typed.pwd = Password::typed(f->getString());
  }
  void onSureReturn(host::WidgetEvent) {
    if (auto f = filed3()) {
      typed.surePwd = Password::typed(f->getString());
      inputFontSizeSet(*f);
    }
  }
};

void LoginScreens::registzhanghao() {
  auto& c = client_;
  auto screen = c.get<Screens>().openAs<RegisterScreen>("zhuce");
  if (!screen) return;
  auto quick = screen->at(4);
  if (quick) quick->setPosition({1436, -151});
  downAreaup(screen->at(17));
  struct Row {
    int tag;
    float startY, y1, y2;
  };
  for (const Row& r : {Row{5, 920, 425, 475}, Row{9, 820, 325, 375}, Row{13, 720, 225, 275}}) {
    auto g = screen->at(r.tag);
    if (!g) continue;
    g->setPosition({382, r.startY});
    inputFieldIn(c.guard(), g, r.y1, r.y2, nullptr, r.tag == 13 ? quick : nullptr);
  }
  loinBgAction(c, screen->at(2), false);
  struct Field {
    host::WidgetPtr node;
    const char* placeholder;
  };
  for (const Field& f : {Field{screen->filed1(), "点击输入账号"}, Field{screen->filed2(), "点击输入密码"},
                         Field{screen->filed3(), "请再次输入密码"}}) {
    if (!f.node) continue;
    f.node->setFontSize(kInputFontSize);
    if (f.node != screen->filed1()) f.node->enablePassword(true);
    f.node->setColorSpaceHolder(kPlaceholderColor);
    f.node->setPlaceHolder(f.placeholder);
    f.node->setMaxCharCount(kInputMaxChars);
    f.node->setString("");
  }
  screen->typed = Credentials{};
}

void installAccountScreen(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<AccountScreen>("guanli");
  screens.form("denglu_liebiao3");
  Client* c = &client;
  client.ops().refer("login", "tool.popMakeSureForm");
  client.ops().define("acountManage", [c](const List&) -> Value {
    c->get<LoginScreens>().acountManage();
    return {};
  });
}

void installRegistration(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RegisterScreen>("zhuce");
  Client* c = &client;
  client.ops().define("registzhanghao", [c](const List&) -> Value {
    c->get<LoginScreens>().registzhanghao();
    return {};
  });
}

}  // namespace pilgrim::login
