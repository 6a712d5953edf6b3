// The screens of the login road: the login screen "denglu2", the server select "fuwuqi2", account
// management "guanli", registration "zhuce", the role choice "xzjs" and role creation
// "denglu_xuanjiang", with the animations they share.
#pragma once

#include <memory>
#include <optional>

#include "core/proxy.h"

namespace pilgrim {

class Client;

namespace login {

class LoginScreens {
 public:
  explicit LoginScreens(Client& client);
  ~LoginScreens();

  // yunhaiLandIn: opens the login screen; `keep` (a way back from another login screen) skips
  // the data reset, the music and the full opening.
  void yunhaiLandIn(std::optional<bool> keep);
  // denglu_updateTargetSever
  void chooseServer(int position);
  void showLoginWidgets(bool visible);
  void yunhaiSeversList(bool withPanelEffect);
  void acountManage();
  void registzhanghao();
  // The account edit form "bianji": a new password, typed twice, for the saved account `name`
  // (saved account 1 when none is given). Nothing in the login road opens it.
  void editAccounts(const std::string& name = {});
  void xzjs_Main();
  void loadRoleMain();

  // What the login road keeps between the openings of its screens.
  struct State {
    std::weak_ptr<Proxy> loginScreen;  // the login screen opened last
    bool firstOpening = true;
    bool dropListOpen = false;  // account management's drop list
  };
  State& state() { return *state_; }

 private:
  Client& client_;
  std::unique_ptr<State> state_;
};

}  // namespace login
}  // namespace pilgrim
