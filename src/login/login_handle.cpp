/*
 * Holds the login road's state and drives the host's account library, server list and network from
 * it. Screens call in to check input, pick a server and start; each start first asks getCurServer,
 * which can refuse. Host answers and pushes come back through the entries bound in
 * installLoginHandle, are built in local values, and replace the held state only when complete.
 * After that the listeners are notified or the next screen is opened, so these always find the new
 * data. The entry callback, kept here and given to the enter-server request, is what runs once the
 * server is entered.
 */
#include "login/login_handle.h"
#include "login/install.h"

#include <charconv>

#include "core/startup.h"
#include "core/client.h"
#include "framework/widgets/dialogs.h"
#include "framework/feature_hooks.h"
#include "framework/effects/dump_tools.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "login/login_screens.h"
#include "login/requests.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/request_catalogue.h"
#include "network/response_service.h"

namespace pilgrim::login {

namespace {
constexpr int kMaxSavedAccounts = 10;
}

LoginHandle::LoginHandle(Client& client) : client_(client) {}

// ---------------------------------------------------------------- saved accounts

void LoginHandle::init() { getAccounts(); }

namespace {

// A last-server text of the account library: a server id, or nothing ("" or not a number).
std::optional<std::int64_t> serverIdOf(const std::string& text, Client& client) {
  // An empty text just means no last server, so it is not logged, unlike one that cannot be
  // parsed.
  if (text.empty()) return std::nullopt;
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text has to be a number: "12x" stops at the x and is refused instead of becoming 12.
  if (ec != std::errc() || end != text.data() + text.size()) {
    client.log().formatLog("account library: last server %s is not a server id", text);
    return std::nullopt;
  }
  return id;
}

}  // namespace

// Rereads the library on every call and rebuilds the vector, so pointers from getAccountsByIndex
// and references to its elements do not survive another call.
const std::vector<SavedAccount>& LoginHandle::getAccounts() {
  auto& lib = client_.host().scriptLib();
  lib.getAllAcount();
  accounts_.clear();
  for (int i = 1; i <= kMaxSavedAccounts; ++i) {
    std::string name = lib.getAccount(i, 0);
    // The list ends at the first gap.
    if (name.empty()) break;
    SavedAccount a;
    a.name = std::move(name);
    // Only whether the library returned some text is kept; the text itself is dropped at once.
    a.hasPassword = !lib.getAccount(i, 1).empty();
    a.lastServer = serverIdOf(lib.getAccount(i, 3), client_).value_or(0);
    accounts_.push_back(std::move(a));
  }
  // Set even when no account was found, so an empty list counts as loaded and getAccountsByIndex
  // does not read it again.
  accountsLoaded_ = true;
  return accounts_;
}

// Asks the library directly, so it needs no loaded list and keeps "none" apart from an id of 0,
// which SavedAccount cannot do.
std::optional<std::int64_t> LoginHandle::lastServerOfFirstAccount() {
  return serverIdOf(client_.host().scriptLib().getAccount(1, 3), client_);
}

const SavedAccount* LoginHandle::getAccountsByIndex(int i) {
  if (!accountsLoaded_) getAccounts();
  if (i < 1 || i > static_cast<int>(accounts_.size())) return nullptr;
  return &accounts_[static_cast<std::size_t>(i - 1)];
}

AccountRows LoginHandle::apateHistoryAccountsListDatasource() {
  AccountRows out;
  for (int i = 1; i <= kMaxSavedAccounts; ++i) {
    const SavedAccount* a = getAccountsByIndex(i);
    if (!a) break;
    out.rows.push_back({a->name, i});
  }
  if (!out.rows.empty()) {
    // The first account moves out of the rows but the others keep their saved positions: three
    // accounts give index 1 here and rows with 2 and 3. Those indexes, not the places in rows, fit
    // getAccountsByIndex.
    out.tempaccounts = out.rows.front();
    out.rows.erase(out.rows.begin());
  }
  return out;
}

// ---------------------------------------------------------------- checks and starts

void LoginHandle::refuse(std::string_view text) {
  client_.get<FeatureHooks>().showFloat(std::string(text));
}

LoginHandle::EntryCallback LoginHandle::closerOf(const ProxyPtr& screen) {
  // The callback may be stored for a long time, so it holds the screen weakly and does not keep it
  // alive.
  std::weak_ptr<Proxy> weak = screen;
  Client* c = &client_;
  return [c, weak] {
    auto p = weak.lock();
    // The screen may have gone, been wiped or died before the callback runs; then there is nothing
    // left to close.
    if (!p || p->wiped() || !p->alive()) return;
    // Only the instance that is still the open one of its name is closed.
    if (c->get<ScreenRegistry>().find(p->xmlName) != p) return;
    c->get<Screens>().close(p);
  };
}

void LoginHandle::keepEntryCallback(EntryCallback cb) {
  // The copy has to come before the move below, which empties cb. xzjsFun hands out this copy.
  entryCallback_ = cb;
  client_.get<ResponseService>().setCompletion(messagecode::C_UI_ENTER_SERVER, std::move(cb));
}

bool LoginHandle::isLogin(const ProxyPtr& screen, int mode, const std::string& account,
                          const Password& password) {
  auto& lib = client_.host().scriptLib();
  if (auto refusal = loginRefusal(account, password, lib)) {
    refuse(*refusal);
    return false;
  }
  // Any other mode ends after the input checks and returns false even when they pass.
  if (mode != 0) return false;
  // Asked only after the input has passed, because this call can open the maintenance notice.
  const ServerRecord* server = getCurServer();
  if (!server) return false;
  // The library is told the server before the login starts. No role is picked yet, so the place
  // where startGame passes a role id holds 0.
  lib.setInstGameSvr(server->svrid, 0);
  lib.login(account, password.forLibrary(), 0);
  curself_ = screen;
  // Once the server is entered, this closes the login screen, provided it is still the open one.
  keepEntryCallback(closerOf(screen));
  return true;
}

bool LoginHandle::registOrAltercheckAccount(int mode, const ProxyPtr& screen,
                                            const Credentials& typed) {
  auto& lib = client_.host().scriptLib();
  if (auto refusal = registrationRefusal(typed.name, typed.pwd, typed.surePwd, lib)) {
    refuse(*refusal);
    return false;
  }
  const ServerRecord* server = getCurServer();
  if (!server) return false;
  lib.setInstGameSvr(server->svrid, 0);
  // Registration uses the same library call as isLogin, with 1 instead of 0 as the last argument.
  // Every mode other than 0 edits the account.
  if (mode == 0) {
    lib.login(typed.name, typed.pwd.forLibrary(), 1);
  } else {
    // forLibrary lets the old password be the one the library keeps, so an account can be edited
    // without its password being typed again. The checks above cover only the new name and
    // passwords.
    lib.editAccount(typed.old_name, typed.old_pwd.forLibrary(), typed.name,
                    typed.pwd.forLibrary());
  }
  keepEntryCallback(closerOf(screen));
  return true;
}

void LoginHandle::qucikRegist(EntryCallback onEntered) {
  // Kept before the server check, so xzjsFun has the new callback even if no server can be used
  // and nothing is sent.
  entryCallback_ = onEntered;
  const ServerRecord* server = getCurServer();
  if (!server) return;
  auto& lib = client_.host().scriptLib();
  lib.setInstGameSvr(server->svrid, 0);
  lib.quicklyRegist();
  // Here the completion travels with the request itself, so keepEntryCallback is not needed.
  client_.get<ResponseService>().send(requests::EnterServer{}, std::move(onEntered));
}

void LoginHandle::startGame(EntryCallback onEntered, std::int64_t roleId) {
  auto& lib = client_.host().scriptLib();
  const bool own = client_.host().extension().isUseKXSDK();
  // getAccounts rereads the library, so the branch depends on the accounts saved now, not on an
  // earlier load. An empty list leads to quick registration, which takes no role id because there
  // is no role yet.
  if (own && !getAccounts().empty()) {
    const ServerRecord* server = getCurServer();
    if (!server) return;
    lib.setInstGameSvr(server->svrid, roleId);
    lib.doStartgame();
    keepEntryCallback(std::move(onEntered));
  } else if (own) {
    qucikRegist(std::move(onEntered));
  } else {
    const ServerRecord* server = getCurServer();
    if (!server) return;
    lib.setInstGameSvr(server->svrid, roleId);
    lib.doStartgameInSDK();
  }
}

// ---------------------------------------------------------------- servers

void LoginHandle::reqSeverlist() { client_.host().serverList().refreshServerList(); }

void LoginHandle::reqSuccess() {
  std::optional<std::int64_t> comsvrid = lastServerOfFirstAccount();
  // The old data is passed in so that the player's choice can carry over. The result is built
  // apart from it, so the pointer stays good until the assignment below.
  auto data = buildServerData(client_.host().serverList().getMServerList(), comsvrid,
                              serverdata_ ? &*serverdata_ : nullptr);
  if (!data) {
    client_.log().line("server list: the host reported no servers; the last list stays");
    return;
  }
  serverdata_ = std::move(*data);
  // Pages are cut from the stored data before the notification, so a listener sees a list and
  // pages that match.
  pages_ = buildPages(*serverdata_);
  changes.notify(LoginChange::ServerList);
}

// The pointer leads into serverdata_ and is good only until the next list replaces it. Every call
// on a server in maintenance opens the notice again, so this is not a plain getter.
const ServerRecord* LoginHandle::getCurServer() {
  if (!serverdata_) return nullptr;
  const ServerRecord* r = serverdata_->chosen();
  if (!r) return nullptr;
  if (r->state == 5) {
    // An absent and an empty maintenance text both fall back to the fixed sentence.
    std::string text = r->expire && !r->expire->empty() ? *r->expire : "服务器正在维护或关闭";
    client_.get<Dialogs>().localMsgTipsMakeSure(Value(text));
    return nullptr;
  }
  return r;
}

bool LoginHandle::chooseServer(int position) {
  if (!serverdata_ || position < 0 ||
      position >= static_cast<int>(serverdata_->servers.size())) {
    return false;
  }
  // Callers count from 0 and the data from 1, so position 0 becomes 1. A server in maintenance can
  // be chosen; getCurServer turns it down at the start.
  serverdata_->recommendindex = position + 1;
  changes.notify(LoginChange::ChosenServer);
  return true;
}

// ---------------------------------------------------------------- roles

void LoginHandle::loginByRole(const std::string& name, int school) {
  auto& ext = client_.host().extension();
  client_.get<ResponseService>().send(
      requests::CreateRole{.name = name,
                           .flag = 1,
                           .school = static_cast<std::uint8_t>(school),
                           .imei = ext.getIMEI(),
                           .androidId = ext.getAndroidId(),
                           .channelId = ext.getChannelId(),
                           .memory = static_cast<std::int32_t>(ext.getMemory())});
}

void LoginHandle::getNamesData() {
  PushReader r(client_.host().network());
  RoleNames fresh;
  // The push carries the male list, then the female one, each as a count byte followed by that
  // many strings, so this order must match the sender's.
  for (NameList* list : {&fresh.maleName, &fresh.femaleName}) {
    const auto count = PushReader::count(r.b());
    // The exhausted test stops a count larger than the data, so a push announcing 200 names but
    // holding 3 does not loop on.
    for (std::int64_t k = 0; k < count && !r.exhausted(); ++k) list->names.push_back(r.s());
  }
  if (r.exhausted()) {
    client_.log().line("random names push is short; the names stay as they were");
    return;
  }
  // Stored before the screen opens, which can then read the names through Rolename.
  names_ = std::move(fresh);
  client_.get<LoginScreens>().loadRoleMain();
}

void LoginHandle::getHerosData() {
  PushReader r(client_.host().network());
  const auto count = PushReader::count(r.b());
  std::vector<RoleRecord> roles;
  for (std::int64_t k = 0; k < count && !r.exhausted(); ++k) {
    RoleRecord role;
    role.heroid = r.i();
    // School and realm count from 0 in the push and from 1 here: a byte of 0 becomes 1, the first
    // row deriveRoleFields accepts.
    role.school = static_cast<int>(r.b()) + 1;
    role.heroName = r.s();
    role.jingjie = static_cast<int>(r.b()) + 1;
    role.heroVIP = static_cast<int>(r.b());
    role.heroLevel = static_cast<int>(r.h());
    role.heroPic = r.s();
    // Has to follow the reads of school and jingjie, since the school name and the name colour
    // come from them.
    deriveRoleFields(role);
    roles.push_back(std::move(role));
  }
  // Checked after the loop so that a push cut off in its last role is dropped whole, along with
  // the roles already read.
  if (r.exhausted()) {
    client_.log().line("roles push is short; the role list stays as it was");
    return;
  }
  roles_ = std::move(roles);
  client_.get<LoginScreens>().xzjs_Main();
}

// ---------------------------------------------------------------- module

void installLoginHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<LoginHandle>();
  Client* c = &client;
  auto& ops = client.ops();
  // Looks the handler up when a dump is taken, so the dump shows the state of that moment.
  auto h = [c]() -> LoginHandle& { return c->get<LoginHandle>(); };
  // The host's answer to the server-list request.
  client.get<HostEntries>().bind("callbackServerList", &LoginHandle::reqSuccess);
  ops.bind("loginHandle.getNamesData", &LoginHandle::getNamesData);
  ops.bind("loginHandle.getHerosData", &LoginHandle::getHerosData);
  // What the developer dumps see of the login road: the handler's whole state. Passwords are
  // not part of it: the library keeps them.
  client.get<DumpTools>().addRoot("loginHandle", [h] {
    auto& lh = h();
    List accounts;
    for (const auto& a : lh.accounts()) {
      accounts.push_back(Value::table({{"name", Value(a.name)},
                                       {"hasPassword", Value(a.hasPassword)},
                                       {"lastServer", Value(a.lastServer)}}));
    }
    List servers;
    // Before the first list arrives, the dump shows an empty server list.
    if (const auto& d = lh.serverdata()) {
      for (const auto& r : d->servers) {
        servers.push_back(Value::table({{"svrid", Value(r.svrid)},
                                        {"name", Value(r.name)},
                                        {"state", Value(r.state)},
                                        {"type", Value(r.type)},
                                        {"expire", r.expire ? Value(*r.expire) : Value()}}));
      }
    }
    List roles;
    for (const auto& r : lh.xzjsChangeHero()) {
      roles.push_back(Value::table({{"heroid", Value(r.heroid)},
                                    {"heroName", Value(r.heroName)},
                                    {"school", Value(r.school)},
                                    {"heroLevel", Value(r.heroLevel)}}));
    }
    // A callback cannot be printed, so xzjsFun shows only whether one is kept.
    return Value::table({{"accounts", Value(std::move(accounts))},
                         {"serverdata", Value(std::move(servers))},
                         {"xzjsChangeHero", Value(std::move(roles))},
                         {"xzjsFun", Value(static_cast<bool>(lh.xzjsFun()))}});
  });
}

}  // namespace pilgrim::login
