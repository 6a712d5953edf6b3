// The headless host's account library keeps the rules the layer relies on: which names it
// accepts, renaming a saved account, and the saved accounts in order with their last servers.
#include <gtest/gtest.h>

#include "sim/sim_host.h"

namespace pilgrim::sim {
namespace {

TEST(AccountLibrary, NamesAndPasswordsByTheLibrarysRules) {
  Host host;
  auto& lib = host.accounts();
  struct Case {
    const char* name;
    int verdict;  // 0 refused characters, 2 a leading "_", 1 acceptable
  };
  const Case cases[] = {
      {"wukong", 1}, {"Wu_Kong88", 1}, {"_wukong", 2}, {"_", 2},      {"_wu-kong", 2},
      {"wu-kong", 0}, {"wu@kong", 0}, {"wu.kong", 0},  {"悟空", 0},   {"wu kong", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lib.isaccountname(c.name), c.verdict) << c.name;
  EXPECT_TRUE(lib.numAndchar("abc123"));
  for (const char* bad : {"", "abc_123", "abc,1", "密码1"}) EXPECT_FALSE(lib.numAndchar(bad)) << bad;
}

TEST(AccountLibrary, SavedAccountsInOrderWithTheirLastServersUpToTen) {
  Host host;
  auto& lib = host.accounts();
  lib.add("aaaaaa", "pw1", 1002);
  lib.add("bbbbbb", "", 0);
  lib.add("cccccc", "pw3", 17);
  EXPECT_EQ(lib.getAccount(1, 0), "") << "nothing is read before getAllAcount";
  lib.getAllAcount();
  struct Row {
    int i;
    const char *name, *password, *server;
  };
  const Row rows[] = {{1, "aaaaaa", host::kSavedPasswordMask, "1002"},
                      {2, "bbbbbb", "", ""},
                      {3, "cccccc", host::kSavedPasswordMask, "17"},
                      {4, "", "", ""},
                      {0, "", "", ""},
                      {11, "", "", ""}};
  for (const auto& r : rows) {
    EXPECT_EQ(lib.getAccount(r.i, 0), r.name) << r.i;
    EXPECT_EQ(lib.getAccount(r.i, 1), r.password) << r.i << ": a mask, never the password";
    EXPECT_EQ(lib.getAccount(r.i, 3), r.server) << r.i;
  }
  for (int i = 4; i <= 12; ++i) lib.add("acct" + std::to_string(i), "p", 0);
  lib.getAllAcount();
  EXPECT_EQ(lib.getAccount(10, 0), "acct10");
  EXPECT_EQ(lib.getAccount(11, 0), "") << "at most 10";
  // Logging in with a new account keeps it last, with the server it entered.
  for (const char* n : {"acct10", "acct11", "acct12"}) lib.removeAccount(n);
  lib.setInstGameSvr(5, 0);
  lib.login("zhubajie", host::AccountPassword::typed("abcdef"), 1);
  lib.getAllAcount();
  EXPECT_EQ(lib.getAccount(9, 0), "acct9");
  EXPECT_EQ(lib.getAccount(10, 0), "zhubajie");
  EXPECT_EQ(lib.getAccount(10, 3), "5");
  EXPECT_TRUE(lib.holds("zhubajie", "abcdef"));
}

TEST(AccountLibrary, EditAccountRenamesByTheOldNameAndPassword) {
  Host host;
  auto& lib = host.accounts();
  lib.add("wukong", "old123", 7);
  lib.add("bajie8", "pig123", 0);
  using P = host::AccountPassword;
  struct Case {
    const char* oldName;
    P oldPwd;
    const char* name;
    P pwd;
    bool changes;
  };
  const Case cases[] = {
      {"wukong", P::typed("wrong1"), "dasheng", P::typed("new456"), false},
      {"nobody", P::saved(), "dasheng", P::typed("new456"), false},
      {"wukong", P::saved(), "bajie8", P::typed("new456"), false},  // the name is taken
      {"wukong", P::saved(), "dasheng", P::typed("new456"), true},
  };
  for (const auto& c : cases) {
    lib.editAccount(c.oldName, c.oldPwd, c.name, c.pwd);
    EXPECT_EQ(lib.holds("dasheng", "new456"), c.changes) << c.oldName << " -> " << c.name;
  }
  lib.getAllAcount();
  // The renamed account keeps its place and its last server; the old name is gone.
  EXPECT_EQ(lib.getAccount(1, 0), "dasheng");
  EXPECT_EQ(lib.getAccount(1, 3), "7");
  EXPECT_EQ(lib.getAccount(2, 0), "bajie8");
  EXPECT_FALSE(lib.holds("wukong", "old123"));
  // The journal never holds a password: the typed ones are secrets, the kept one is named.
  for (const auto& e : host.journal().entries()) {
    if (e.what != "ScriptLib.editAccount") continue;
    EXPECT_EQ(Journal::describe(e).find("new456"), std::string::npos);
    EXPECT_EQ(Journal::describe(e).find("old123"), std::string::npos);
  }
}

}  // namespace
}  // namespace pilgrim::sim
