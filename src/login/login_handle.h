// The login handler (`loginHandle`): between the login screens and the host. It reads the saved
// accounts, checks what the player typed before the account library logs in or registers, turns
// the host's server list into the chosen server and the server pages, starts the game on the
// chosen server, sends the create-role request and reads the two pushes of the login road.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "framework/changes.h"
#include "login/login_data.h"

namespace pilgrim {

class Client;

namespace login {

// A saved account as the login road sees it: the name, and whether the library keeps a
// password for it (the password itself stays in the library).
struct SavedAccount {
  std::string name;
  bool hasPassword = false;
  std::int64_t lastServer = 0;  // 0: none
};

// A row of the saved-account drop list: the account's name and its place in the saved list.
struct AccountRow {
  std::string name;
  int index = 0;  // 1-based position in the saved list
};
struct AccountRows {
  std::vector<AccountRow> rows;         // accounts 2..n
  std::optional<AccountRow> tempaccounts;  // account 1, shown in the inputs
};

// What the player typed into a login, registration or edit form. Editing names the saved
// account it changes (`old_name`, `old_pwd`).
struct Credentials {
  std::string name;
  Password pwd;
  Password surePwd;
  std::string old_name;
  Password old_pwd;
};

// What changed in the login road's state, for the screens that show it.
enum class LoginChange {
  ServerList,    // a new server list (the chosen server and the pages with it)
  ChosenServer,  // another server chosen
};

class LoginHandle {
 public:
  // The function run when the enter-server request completes.
  using EntryCallback = std::function<void()>;

  explicit LoginHandle(Client& client);

  // ----- saved accounts
  void init();
  const std::vector<SavedAccount>& getAccounts();
  const std::vector<SavedAccount>& accounts() const { return accounts_; }
  // The id in the account library's last-server text of saved account 1, or nothing.
  std::optional<std::int64_t> lastServerOfFirstAccount();
  // Saved account i (1-based), loading the list first when there is none.
  const SavedAccount* getAccountsByIndex(int i);
  AccountRows apateHistoryAccountsListDatasource();

  // ----- checks and starts. Each refusal floats its text and starts nothing.
  // Mode 0 logs in; true when the login was started.
  bool isLogin(const ProxyPtr& screen, int mode, const std::string& account,
               const Password& password);
  // Mode 0 registers; mode 1 changes the saved account `old_name` to the new name and password.
  bool registOrAltercheckAccount(int mode, const ProxyPtr& screen, const Credentials& typed);
  void qucikRegist(EntryCallback onEntered);
  void startGame(EntryCallback onEntered, std::int64_t roleId);

  // ----- servers
  void reqSeverlist();
  void reqSuccess();
  // The chosen server, or null (no list yet, or the chosen server is in maintenance: then its
  // notice shows).
  const ServerRecord* getCurServer();
  const std::optional<ServerData>& serverdata() const { return serverdata_; }
  std::optional<ServerData>& serverdata() { return serverdata_; }
  const ServerPages& fuwuqis_data() const { return pages_; }
  // denglu_updateTargetSever: makes the 0-based position the chosen server; false when the
  // position lies outside the list.
  bool chooseServer(int position);

  // ----- roles
  void loginByRole(const std::string& name, int school);
  void getNamesData();
  void getHerosData();
  RoleNames& Rolename() { return names_; }
  const std::vector<RoleRecord>& xzjsChangeHero() const { return roles_; }
  // `xzjsFun`: the entry callback kept for the role choice.
  const EntryCallback& xzjsFun() const { return entryCallback_; }

  // A callback that closes `screen` when the screen is still open.
  EntryCallback closerOf(const ProxyPtr& screen);

  // The screens that show this state follow it.
  Changes<LoginChange> changes;

 private:
  void refuse(std::string_view text);
  // Puts the callback into the completion slot of the enter-server request and keeps it.
  void keepEntryCallback(EntryCallback cb);

  Client& client_;
  std::vector<SavedAccount> accounts_;
  bool accountsLoaded_ = false;
  std::optional<ServerData> serverdata_;
  ServerPages pages_;
  std::weak_ptr<Proxy> curself_;
  EntryCallback entryCallback_;
  std::vector<RoleRecord> roles_;
  RoleNames names_;
};

}  // namespace login
}  // namespace pilgrim
