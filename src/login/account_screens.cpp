// Account management "guanli", registration "zhuce" and the account edit form "bianji".
#include <string>

#include "core/client.h"
#include "framework/widgets/dialogs.h"
#include "login/install.h"
#include "framework/screen_base.h"
#include "framework/widgets/richtext.h"
#include "login/login_handle.h"
#include "login/login_screens.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "layouts/bianji.h"
#include "layouts/denglu_liebiao3.h"
#include "layouts/guanli.h"
#include "layouts/zhuce.h"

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
  // The whole text is compared, so a mask the player changed in any way counts as typed. An
  // emptied input becomes a typed empty password, which is a different state from the placeholder
  // one fillInputs() sets.
  std::string text = field.getString();
  if (text == kSavedPasswordMask) return Password::saved();
  return Password::typed(std::move(text));
}

}  // namespace

// ============================================================================ guanli

class AccountScreen : public ScreenOf<AccountScreen, layouts::guanli> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::denglu_liebiao3;
  // Asked for while open, the screen fills again.
  static constexpr bool kFillOpenInstance = true;

  // The input and list handlers only store what was entered, in `name`, `pwd` and `history_index`.
  // The login button passes the stored values on without reading the inputs again, so code that
  // changes an input's text has to update the matching field too.
  static void bind(Binder<AccountScreen, Layout>& b) {
    b.touch(Layout::KXWidget35, TouchEvent::UpInside, "guanliClose", &AccountScreen::onBack);
    b.touch(Layout::KXWidget37, TouchEvent::UpInside, "loadInTheGame", &AccountScreen::onLogin);
    b.touch(Layout::KXWidget172, TouchEvent::UpInside, "xialaAccount_guanli",
            &AccountScreen::onDropButton);
    b.touch(Layout::KXWidget123, TouchEvent::UpInside, "registAccount",
            &AccountScreen::onRegister);
    b.textField(Layout::ChatInput45, TextEvent::ReturnDetach, "inputAccount",
                &AccountScreen::onAccountReturn);
    b.textField(Layout::ChatInput55, TextEvent::ReturnDetach, "inputPassword",
                &AccountScreen::onPasswordReturn);
    b.listIndex(Layout::ListScroll34, "historyAccountsBeUsed_Selected_guanli",
                &AccountScreen::onListIndex);
  }
  // Bound for each row form by bindList(), so both handlers have to find out from the event which
  // row was tapped; tappedRow() does that.
  static void bindRow(Binder<AccountScreen, Row>& b) {
    b.touch(Row::KXWidget223, TouchEvent::DownUpNoDrag, "useHistoryAccount_Landing",
            &AccountScreen::onRow);
    b.touch(Row::KXWidget35, TouchEvent::UpInside, "deleteHistoryAccounts_guanli",
            &AccountScreen::onDelete);
  }

  auto accountnode() const { return w(Layout::ChatInput45); }
  auto passwordnode() const { return w(Layout::ChatInput55); }
  auto dropButton() const { return w(Layout::KXWidget172); }
  auto panel() const { return w(Layout::KXWidget33); }
  auto list() const { return w(Layout::ListScroll34); }

  // The account to log in with. While no account is shown it holds the placeholder text itself,
  // not an empty string.
  std::string name;
  Password pwd;
  // Counts from 0 in the rows shown, unlike the index of getAccountsByIndex(), whose first account
  // is 1.
  int history_index = 0;
  // `rows` are the accounts the drop list shows. `tempaccounts` is the one kept out of them
  // because the inputs show it; onRow() swaps the two.
  AccountRows Historyaccounts;

  // The flag lives in the state of LoginScreens, not in this object, so it outlasts the screen.
  // setUp() lowers it when there are rows; without rows the end of bindList()'s panel move does.
  bool& listOpen() { return client().get<LoginScreens>().state().dropListOpen; }
  void setPasswordEnabled(bool on) {
    passwordnode()->setEnabled(on);
  }

  void onOpen();
  void setUp();
  void fillInputs();
  void bindList();
  void showAccount(const std::string& account, bool savedPassword);

  void onBack(host::WidgetEvent) {
    // The client is fetched before close(), so opening the next screen needs nothing from this
    // object once it is closed.
    auto& c = client();
    close();
    c.get<LoginScreens>().yunhaiLandIn(true);
  }
  void onLogin(host::WidgetEvent) {
    client().get<LoginHandle>().isLogin(self(), 0, name, pwd);
  }
  void onRegister(host::WidgetEvent) {
    auto& c = client();
    close();
    c.get<LoginScreens>().registzhanghao();
  }
  void onAccountReturn(host::WidgetEvent) {
    auto field = accountnode();
    name = field->getString();
    inputFontSizeSet(*field);
  }
  void onPasswordReturn(host::WidgetEvent) {
    pwd = passwordOf(*passwordnode());
  }
  void onListIndex(host::WidgetEvent ev) { history_index = ev.index; }
  void onDropButton(host::WidgetEvent);
  void onRow(host::WidgetEvent);
  void onDelete(host::WidgetEvent);

 private:
  // The ends of the panel's moves and of the delete question, while the screen is open.
  void emptyListShown() {
    // Runs when the move bindList() starts for an empty list has ended: the panel was hidden for
    // the move and the password input may still be disabled from an open list.
    panel()->setVisible(true);
    setPasswordEnabled(true);
    listOpen() = false;
  }
  void chosenShown() {
    panel()->setVisible(true);
    listOpen() = false;
    setPasswordEnabled(true);
  }
  void accountRemoved(std::string account) {
    // Rows are matched by name, not by position, because the list can have changed between the
    // question and its answer.
    std::erase_if(Historyaccounts.rows,
                  [&](const AccountRow& row) { return row.name == account; });
    // If the removed row was the last one, this also hides the panel and starts its move, whose
    // end lowers the flag that the next line raises.
    bindList();
    listOpen() = true;
  }
  // onDelete() lowers the flag before it asks; this puts it back when the question is closed.
  void deleteAsked() { listOpen() = true; }

  // The row the tapped widget stands in (the list's own report when the widget is not in one).
  int tappedRow(const host::WidgetEvent& ev) {
    // rowOf() gives a negative number for a widget outside the list. The index last stored by
    // onListIndex() then stands, so callers still have to check the range against the rows.
    int row = lists::rowOf(*list(), ev.widget);
    if (row >= 0) history_index = row;
    return history_index;
  }
  void movePanel(double seconds, host::Point to, std::function<void()> after = {}) {
    auto p = panel();
    // `after` runs as the last step of the sequence, so it sees the panel at its destination. It
    // goes through the client's guard, and callers wrap it in whileOpen() so that a screen closed
    // during the move is left alone.
    std::vector<host::ActionPtr> steps{actions::moveTo(seconds, to)};
    if (after) steps.push_back(actions::call(client().guard(), std::move(after)));
    p->runAction(actions::sequence(std::move(steps)));
  }
};

void AccountScreen::onOpen() {
  auto& c = client();
  loinBgAction(c, w(Layout::KXWidget560), false);
  auto& h = c.get<LoginHandle>();
  // The order matters: init() comes before the accounts are read, setUp() looks at the rows to
  // decide on the drop button, and bindList() comes last because with no rows it hides the button
  // and the panel again. The same steps run when the screen is asked for while already open, so
  // each has to replace what an earlier filling left.
  h.init();
  Historyaccounts = h.apateHistoryAccountsListDatasource();
  setUp();
  fillInputs();
  bindList();
}

namespace {
// The drop button's looks: open (68) and closed (69), without the press effect.
void setDropLook(const host::WidgetPtr& b, int picture) {
  lists::setBtnBackground(b.get(), picture, picture, "land", -1);
}
}  // namespace

void AccountScreen::setUp() {
  for (const auto& name : {Layout::KXScrollView32, Layout::ListScroll34}) {
    w(name)->setBounceable(false);
  }
  w(Layout::KXScrollView32)->setTouchEnabled(false);
  auto left = w(Layout::KXWidget122), right = w(Layout::KXWidget123);
  left->setPosition({-156, -151});
  right->setPosition({1436, -151});
  auto accountGroup = w(Layout::KXWidget43);
  accountGroup->setPosition({382, 800});
  // Each side button travels with one input group: the left one with the account, the right one
  // with the password. The start positions above have to be set before these calls.
  inputFieldIn(client().guard(), accountGroup, 355, 375, left, nullptr);
  auto passwordGroup = w(Layout::KXWidget53);
  passwordGroup->setPosition({382, 720});
  inputFieldIn(client().guard(), passwordGroup, 255, 275, nullptr, right);
  downAreaup(w(Layout::KXWidget37));
  // With saved accounts the list starts closed. Without any there is nothing to drop down, so the
  // button goes.
  if (!Historyaccounts.rows.empty()) {
    setDropLook(dropButton(), 69);
    listOpen() = false;
  } else {
    dropButton()->setVisible(false);
  }
}

// Changes only what the inputs display. The caller sets `name` and `pwd` to match, as onRow()
// does.
void AccountScreen::showAccount(const std::string& account, bool savedPassword) {
  auto acc = accountnode(), pass = passwordnode();
  acc->setColor(kWhite);
  acc->setString(account);
  pass->setColor(kWhite);
  pass->setString(savedPassword ? kSavedPasswordMask : std::string());
}

void AccountScreen::fillInputs() {
  auto& h = client().get<LoginHandle>();
  h.getAccounts();
  // The first saved account, or null when there is none. Account and password are then decided
  // separately, so an account saved without a password shows its name above an empty password
  // input with its placeholder.
  const SavedAccount* first = h.getAccountsByIndex(1);
  auto acc = accountnode(), pass = passwordnode();
  acc->setFontSize(kInputFontSize);
  pass->setFontSize(kInputFontSize);
  if (first && !first->name.empty()) {
    acc->setColor(kWhite);
    acc->setString(first->name);
    name = first->name;
  } else {
    acc->setString("");
    acc->setPlaceHolder(std::string(kAccountPlaceholder));
    acc->setColorSpaceHolder(kPlaceholderColor);
    // The placeholder is stored as the name, and the password below gets its own placeholder
    // state, so a login pressed with untouched inputs carries those values rather than empty ones.
    name = std::string(kAccountPlaceholder);
  }
  if (first && first->hasPassword) {
    pass->setColor(kWhite);
    pass->setString(kSavedPasswordMask);
    pwd = Password::saved();
  } else {
    pass->setString("");
    pass->setPlaceHolder(std::string(kPasswordPlaceholder));
    pass->setColorSpaceHolder(kPlaceholderColor);
    pwd = Password::placeholder();
  }
}

void AccountScreen::bindList() {
  auto l = list();
  auto& c = client();
  auto me = self();
  const auto& rows = Historyaccounts.rows;
  // Rebuilds the rows from `Historyaccounts.rows`; every change to that vector has to be followed
  // by this call, or a tapped row would no longer match its entry.
  lists::fillRows<Row>(c, *l, static_cast<int>(rows.size()), [&](const FormOf<Row>& row, int i) {
    bindForm(c, row, me, &AccountScreen::bindRow);
    row.w(Row::KXLabel224)->setString(rows[i].name);
  });
  // With no rows left the button and the panel disappear, and the panel is moved while hidden.
  // emptyListShown() makes it visible again at the end and gives the password input back.
  if (!rows.empty()) return;
  dropButton()->setVisible(false);
  panel()->setVisible(false);
  movePanel(0.3, {15, 180}, whileOpen(&AccountScreen::emptyListShown));
}

void AccountScreen::onDropButton(host::WidgetEvent) {
  if (Historyaccounts.rows.empty()) {
    setPasswordEnabled(true);
    return;
  }
  // Filled again on both opening and closing, so the rows shown match the current accounts before
  // the panel moves.
  bindList();
  auto b = dropButton();
  if (!listOpen()) {
    setDropLook(b, 68);
    // Opening brings the panel to y 0 in 0.2 seconds; closing takes it back up to y 170 in 0.3.
    // The password input is disabled exactly while the list is open here, so flag, picture and
    // input change together.
    movePanel(0.2, {0, 0});
    listOpen() = true;
    setPasswordEnabled(false);
  } else {
    setDropLook(b, 69);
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
  // A copy, because the erase and insert below would leave a reference into the vector dangling.
  AccountRow chosen = rows[static_cast<std::size_t>(index)];
  // `chosen.index` is the account's place in the library's list, not the row number. The name is
  // compared as well, so an index that now points at another account does not lend this one its
  // saved password.
  const SavedAccount* account = client().get<LoginHandle>().getAccountsByIndex(chosen.index);
  const bool saved = account && account->name == chosen.name && account->hasPassword;
  showAccount(chosen.name, saved);
  panel()->setVisible(false);
  setDropLook(dropButton(), 69);
  listOpen() = false;
  name = chosen.name;
  // Without a saved password the input is left empty and counts as typed, so the player has to
  // enter one.
  pwd = saved ? Password::saved() : Password::typed("");
  // The list holds every saved account but the one in the inputs, the one shown last first.
  rows.erase(rows.begin() + index);
  // The account that was in the inputs returns to the top of the list, and only then does the
  // chosen one take its place in `tempaccounts`. With rows B, C and A in the inputs, tapping C
  // leaves A, B in the list and C in `tempaccounts`. With no earlier account the list just becomes
  // one row shorter.
  if (Historyaccounts.tempaccounts) rows.insert(rows.begin(), *Historyaccounts.tempaccounts);
  Historyaccounts.tempaccounts = chosen;
  bindList();
  // The panel was hidden above and stays so during the move; chosenShown() brings it back.
  movePanel(0.3, {15, 180}, whileOpen(&AccountScreen::chosenShown));
}

void AccountScreen::onDelete(host::WidgetEvent ev) {
  const int index = tappedRow(ev);
  auto& rows = Historyaccounts.rows;
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  // Copied by value, since the answer comes later and the rows may be rebuilt by then.
  const std::string account = rows[static_cast<std::size_t>(index)].name;
  // The list counts as closed while the question is up; both accountRemoved() and deleteAsked()
  // raise the flag again.
  listOpen() = false;
  auto& c = client();
  std::optional<std::string> markup = richtext::text({"确定删除该账号的登陆信息吗？", 25});
  Client* cp = &c;
  // The library forgets the account whether or not the screen is still open.
  std::function<void()> onOk = [cp, account,
                                removed = whileOpen(&AccountScreen::accountRemoved, account)] {
    cp->host().scriptLib().removeAccount(account);
    removed();
  };
  std::function<void()> onClose = whileOpen(&AccountScreen::deleteAsked);
  c.get<Dialogs>().popMakeSureForm(markup.value_or(""), std::move(onOk), 0, std::nullopt,
                                   std::move(onClose));
}

void LoginScreens::acountManage() { AccountScreen::open(client_); }

// ============================================================================ zhuce

class RegisterScreen : public ScreenOf<RegisterScreen, layouts::zhuce> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<RegisterScreen, Layout>& b) {
    b.touch(Layout::KXWidget5, TouchEvent::UpInside, "registBackEvent", &RegisterScreen::onBack);
    b.touch(Layout::KXWidget6, TouchEvent::UpInside, "quickRgistms", &RegisterScreen::onQuick);
    b.touch(Layout::KXWidget19, TouchEvent::UpInside, "loadInTheGameregister",
            &RegisterScreen::onRegister);
    b.textField(Layout::ChatInput9, TextEvent::ReturnDetach, "inputAccount",
                &RegisterScreen::onAccountReturn);
    b.textField(Layout::ChatInput28, TextEvent::ReturnDetach, "inputPassword",
                &RegisterScreen::onPasswordReturn);
    b.textField(Layout::ChatInput29, TextEvent::ReturnDetach, "inputPasswordTwo",
                &RegisterScreen::onSureReturn);
  }

  auto filed1() const { return w(Layout::ChatInput9); }
  auto filed2() const { return w(Layout::ChatInput28); }
  auto filed3() const { return w(Layout::ChatInput29); }

  Credentials typed;

  void onOpen();

  void onBack(host::WidgetEvent) {
    auto& c = client();
    close();
    c.get<LoginScreens>().acountManage();
  }
  void onQuick(host::WidgetEvent) {
    // The handle gets a closer for this screen, so the quick registration can close it without
    // knowing its type.
    auto& h = client().get<LoginHandle>();
    h.qucikRegist(h.closerOf(self()));
  }
  void onRegister(host::WidgetEvent) {
    // The fields are read again: what they hold now is what registers.
    typed.name = filed1()->getString();
    typed.pwd = Password::typed(filed2()->getString());
    typed.surePwd = Password::typed(filed3()->getString());
    // The first argument tells the shared check which form is asking: 0 for a new account here, 1
    // for a password change in EditScreen.
    client().get<LoginHandle>().registOrAltercheckAccount(0, self(), typed);
  }
  void onAccountReturn(host::WidgetEvent) {
    typed.name = filed1()->getString();
    inputFontSizeSet(*filed1());
  }
  void onPasswordReturn(host::WidgetEvent) {
    typed.pwd = Password::typed(filed2()->getString());
  }
  void onSureReturn(host::WidgetEvent) {
    typed.surePwd = Password::typed(filed3()->getString());
    inputFontSizeSet(*filed3());
  }
};

void LoginScreens::registzhanghao() { RegisterScreen::open(client_); }

void RegisterScreen::onOpen() {
  auto& c = client();
  auto quick = w(Layout::KXWidget6);
  quick->setPosition({1436, -151});
  downAreaup(w(Layout::KXWidget19));
  struct Row {
    Layout::W group;
    float startY, y1, y2;
  };
  // The groups start 100 apart (920, 820, 720) and their two target heights keep the same spacing,
  // so the order of the inputs holds throughout.
  for (const Row& r : {Row{Layout::KXWidget7, 920, 425, 475}, Row{Layout::KXWidget13, 820, 325, 375},
                       Row{Layout::KXWidget16, 720, 225, 275}}) {
    auto g = w(r.group);
    g->setPosition({382, r.startY});
    // The quick registration button is handed over with the last group only, so it is moved once
    // and not once per row.
    inputFieldIn(c.guard(), g, r.y1, r.y2, nullptr, r.group.tag == Layout::KXWidget16.tag ? quick : nullptr);
  }
  loinBgAction(c, w(Layout::KXWidget74), false);
  struct Field {
    host::WidgetPtr node;
    const char* placeholder;
  };
  for (const Field& f : {Field{filed1(), "点击输入账号"}, Field{filed2(), "点击输入密码"},
                         Field{filed3(), "请再次输入密码"}}) {
    f.node->setFontSize(kInputFontSize);
    // The account name stays readable; the password and its repetition are hidden.
    if (f.node != filed1()) f.node->enablePassword(true);
    f.node->setColorSpaceHolder(kPlaceholderColor);
    f.node->setPlaceHolder(f.placeholder);
    f.node->setMaxCharCount(kInputMaxChars);
    f.node->setString("");
  }
  // The screen can be filled again while open, so what an earlier filling stored is dropped along
  // with the texts.
  typed = Credentials{};
}

// ============================================================================ bianji

class EditScreen : public ScreenOf<EditScreen, layouts::bianji> {
 public:
  using ScreenOf::ScreenOf;
  // Asked for while open, the form fills again for the account asked for.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<EditScreen, Layout>& b) {
    b.touch(Layout::KXWidget3, TouchEvent::UpInside, "bianjiBackEvent", &EditScreen::onBack);
    b.touch(Layout::KXWidget10, TouchEvent::UpInside, "loadInTheGameregister",
            &EditScreen::onConfirm);
  }

  auto passwordField() const { return w(Layout::ChatInput6); }
  auto sureField() const { return w(Layout::ChatInput9); }

  Credentials typed;

  // Empty password inputs for the saved account `account`.
  void onOpen(const std::string& account);

  void onBack(host::WidgetEvent) {
    auto& c = client();
    close();
    c.get<LoginScreens>().acountManage();
  }
  // The account keeps its name; the library is asked to change the password it keeps for it.
  void onConfirm(host::WidgetEvent) {
    // `old_name` was set by onOpen() and there is no input for the name, so both names are equal
    // and only the password can differ. The two inputs are read here, at confirmation, since this
    // form has no handlers that follow the typing.
    typed.name = typed.old_name;
    typed.pwd = Password::typed(passwordField()->getString());
    typed.surePwd = Password::typed(sureField()->getString());
    client().get<LoginHandle>().registOrAltercheckAccount(1, self(), typed);
  }
};

void EditScreen::onOpen(const std::string& account) {
  loinBgAction(client(), w(Layout::KXWidget2), false);
  // Cleared first, so nothing of a previously edited account survives; the old name and password
  // are filled in after that.
  typed = Credentials{};
  typed.old_name = account;
  // The old password is given as the saved one, without its text, because the form does not ask
  // the player for it.
  typed.old_pwd = Password::saved();
  struct Field {
    host::WidgetPtr node;
    const char* placeholder;
  };
  for (const Field& f : {Field{passwordField(), "点击输入密码"}, Field{sureField(), "请再次输入密码"}}) {
    f.node->setFontSize(kInputFontSize);
    f.node->enablePassword(true);
    f.node->setColorSpaceHolder(kPlaceholderColor);
    f.node->setPlaceHolder(f.placeholder);
    f.node->setMaxCharCount(kInputMaxChars);
    f.node->setString("");
  }
}

void LoginScreens::editAccounts(const std::string& name) {
  auto& h = client_.get<LoginHandle>();
  // Comes before the lookup, as in AccountScreen::onOpen(). An empty name stands for the first
  // saved account, and with no saved account the form does not open.
  h.init();
  std::string account = name;
  if (account.empty()) {
    const SavedAccount* first = h.getAccountsByIndex(1);
    if (!first) return;
    account = first->name;
  }
  EditScreen::open(client_, account);
}

void installAccountScreen(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<AccountScreen>();
  // The row layout bindList() fills its list with is registered beside the screen that uses it.
  screens.form("denglu_liebiao3");
  screens.install<EditScreen>();
  client.ops().bind("editAccounts", &LoginScreens::editAccounts);
}

void installRegistration(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RegisterScreen>();
}

}  // namespace pilgrim::login
