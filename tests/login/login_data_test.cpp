/*
 * Pins down the rules of the login data without any screen: which text refuses a login or
 * registration, which server a list recommends, how servers fall into pages, and how role fields
 * and random names come about. The refusal tests run tables through the two check functions with
 * the account rules of a fresh sim::Host. The server tests feed made-up lists to buildServerData,
 * partly with an earlier result as the previous state, and pass its result on to buildPages. A
 * recommended position counts from 1, while the vectors and the page places count from 0.
 */
#include "login/login_data.h"

#include <gtest/gtest.h>

#include "sim/sim_host.h"

namespace pilgrim::login {
namespace {

using P = Password;

struct Case {
  const char* account;
  Password password;
  const char* refusal;  // nullptr: passes
};

// Rows with two faults fix the order. "_wu-kong" has a leading underscore and a hyphen, and the
// underscore is reported; with both fields empty the account comes first. The account field's own
// placeholder text counts as nothing entered, just like a placeholder password.
TEST(LoginChecks, LoginRefusesInTheFixedOrder) {
  sim::Host host;
  const Case cases[] = {
      {"点击此处输入账号", P::typed("abc123"), "账号和密码不能为空"},
      {"wukong", P::placeholder(), "账号和密码不能为空"},
      {"", P::typed("abc123"), "账号不能为空"},
      {"", P::typed(""), "账号不能为空"},
      {"wukong", P::typed(""), "密码不能为空"},
      {"_wukong", P::typed("abc123"), "账号不能以下划线开始"},
      {"_wu-kong", P::typed("abc"), "账号不能以下划线开始"},
      {"wu-kong", P::typed("abc123"), "账号只能是数字、字母、下划线组合"},
      {"wukong", P::typed("abc,123"), "密码只能使用数字或字母"},
      // Logging in checks no length.
      {"abcdefghijklmnopqrst", P::typed("a"), nullptr},
      {"wu_kong", P::typed("abc123"), nullptr},
      // A saved password stays in the library and is not judged again.
      {"wukong", P::saved(), nullptr},
  };
  for (const auto& c : cases) {
    auto r = loginRefusal(c.account, c.password, host.accounts());
    if (c.refusal) {
      // A missing refusal ends the test here, because the next line dereferences it.
      ASSERT_TRUE(r) << c.account;
      EXPECT_EQ(*r, c.refusal) << c.account;
    } else {
      EXPECT_FALSE(r) << c.account << " " << *r;
    }
  }
}

// The account's characters are judged before the empty passwords: "wu-kong" with no password gets
// the character text. Lengths run from 6 to 12 with both ends allowed, so 5 and 13 are refused.
// The comparison comes last: a 13-letter repetition also differs from the password, yet gets the
// length text.
TEST(LoginChecks, RegistrationRefusesInTheFixedOrder) {
  sim::Host host;
  struct R {
    const char* name;
    const char* pwd;
    const char* sure;
    const char* refusal;
  };
  const R cases[] = {
      {"", "", "", "账号不能为空"},
      {"wu-kong", "", "", "账号只能是数字、字母、下划线组合"},
      {"wukong", "", "abcdef", "密码不能为空"},
      {"wukong", "abcdef", "", "密码不能为空"},
      {"_wukong", "abcdef", "abcdef", "账号不能以下划线开始"},
      {"wukong", "abc,def", "abcdef", "密码只能使用数字或字母"},
      {"wukong", "abcdef", "abc!ef", "密码只能使用数字或字母"},
      {"wukon", "abcdef", "abcdef", "账号和密码不能少于6位"},
      {"wukong", "abcde", "abcde", "账号和密码不能少于6位"},
      {"wukongwukongw", "abcdef", "abcdef", "账号和密码不能多于12位"},
      {"wukong", "abcdef", "abcdefghijklm", "账号和密码不能多于12位"},
      {"wukong", "abcdef", "abcdeg", "两次设置的密码不一致，请重新输入"},
      {"wukong", "abcdef", "abcdef", nullptr},
      {"wukongwukong", "abcdefabcdef", "abcdefabcdef", nullptr},
  };
  for (const auto& c : cases) {
    auto r = registrationRefusal(c.name, P::typed(c.pwd), P::typed(c.sure), host.accounts());
    if (c.refusal) {
      ASSERT_TRUE(r) << c.name << "/" << c.pwd;
      EXPECT_EQ(*r, c.refusal) << c.name << "/" << c.pwd;
    } else {
      EXPECT_FALSE(r) << c.name;
    }
  }
}

// The defaults describe a server that no rule prefers, so a test sets just the field it is about.
host::Server srv(std::int64_t id, int state = 2, int type = 0, std::string notice = {}) {
  return host::Server{id, "服务器" + std::to_string(id), state, type, std::move(notice)};
}

// The id is 100 plus the position, so last login 103 means position 3.
std::vector<host::Server> servers(int n) {
  std::vector<host::Server> out;
  for (int i = 1; i <= n; ++i) out.push_back(srv(100 + i));
  return out;
}

TEST(ServerChoice, EmptyListGivesNothing) {
  EXPECT_FALSE(buildServerData({}, std::nullopt, nullptr));
}

// Each step takes away the strongest reason and expects the next one to win. Of the two type-one
// servers, at positions 3 and 7, the later is expected.
TEST(ServerChoice, FirstListPrefersLastLoginThenTypeOneThenNewThenFirst) {
  auto list = servers(10);
  list[2].type = 1;   // position 3
  list[6].type = 1;   // position 7
  list[4].status = 1;  // position 5
  EXPECT_EQ(buildServerData(list, std::nullopt, nullptr)->recommendindex, 7);
  EXPECT_EQ(buildServerData(list, 109, nullptr)->recommendindex, 9);
  // A last-login server that the list lacks counts as none.
  EXPECT_EQ(buildServerData(list, 999, nullptr)->recommendindex, 7);
  // Without type-one servers the new one at position 5 decides, and recommend is filled as well.
  list[2].type = list[6].type = 0;
  auto d = buildServerData(list, std::nullopt, nullptr);
  EXPECT_EQ(d->recommendindex, 5);
  EXPECT_EQ(d->recommend, 5);
  list[4].status = 2;
  d = buildServerData(list, std::nullopt, nullptr);
  EXPECT_EQ(d->recommendindex, 1);
  // Position 1 is a mere fallback here; the empty recommend tells it apart from a real
  // recommendation.
  EXPECT_FALSE(d->recommend);
}

TEST(ServerChoice, MaintenanceTextIsKeptOnlyForStateFive) {
  auto d = buildServerData({srv(1, 5, 0, "停机维护到十点"), srv(2, 3, 0, "x")}, std::nullopt, nullptr);
  EXPECT_EQ(d->servers[0].expire, "停机维护到十点");
  EXPECT_FALSE(d->servers[1].expire);
}

// A refresh keeps the position and not the server: once position 9 holds server 555, that server
// is the chosen one.
TEST(ServerChoice, RefreshKeepsThePositionOrStartsOverOnAShorterList) {
  auto first = buildServerData(servers(20), 103, nullptr);
  ASSERT_EQ(first->recommendindex, 3);
  first->recommendindex = 9;  // the player chose position 9
  auto list = servers(20);
  list[8] = srv(555);
  auto again = buildServerData(list, 103, &*first);
  EXPECT_EQ(again->recommendindex, 9);
  EXPECT_EQ(again->chosen()->svrid, 555);
  // Five servers cannot hold position 9: the choice starts over (the last login, position 3).
  auto shorter = buildServerData(servers(5), 103, &*again);
  EXPECT_EQ(shorter->recommendindex, 3);
  ASSERT_TRUE(shorter->chosen());
  EXPECT_EQ(shorter->chosen()->svrid, 103);
  // Two servers hold neither position 9 nor the last login 103, so the first one is taken.
  shorter = buildServerData(servers(2), 103, &*again);
  EXPECT_EQ(shorter->recommendindex, 1);
}

// Seventeen servers make a full page and a page of one. Without a last login neither place is set.
TEST(ServerPagesTest, SixteenAPageWithNamesAndTheLastLoginPlace) {
  auto d = buildServerData(servers(17), std::nullopt, nullptr);
  auto p = buildPages(*d);
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_EQ(p.pages[0].name, "推  荐  ");
  EXPECT_EQ(p.pages[1].name, "第2页  ");
  EXPECT_EQ(p.pages[0].startnum, 1);
  EXPECT_EQ(p.pages[0].endnum, 16);
  EXPECT_EQ(p.pages[0].items.size(), 16u);
  EXPECT_EQ(p.pages[1].startnum, 17);
  EXPECT_EQ(p.pages[1].endnum, 17);
  EXPECT_EQ(p.pages[1].items.size(), 1u);
  EXPECT_FALSE(p.index1);
  EXPECT_FALSE(p.index2);

  // Exactly 32 servers must not leave an empty third page. Server 120 is at position 20: (20 - 1)
  // / 16 gives page 1 and the remainder gives place 3.
  auto full = buildPages(*buildServerData(servers(32), 120, nullptr));
  ASSERT_EQ(full.pages.size(), 2u);
  EXPECT_EQ(full.pages[1].endnum, 32);
  EXPECT_EQ(full.index1, 1);
  EXPECT_EQ(full.index2, 3);
}

TEST(ServerPagesTest, AShorterListDropsThePagesItNoLongerHas) {
  auto d = buildServerData(servers(40), std::nullopt, nullptr);
  EXPECT_EQ(buildPages(*d).pages.size(), 3u);
  auto shorter = buildServerData(servers(10), std::nullopt, &*d);
  EXPECT_EQ(buildPages(*shorter).pages.size(), 1u);
}

TEST(ServerStates, TextsColoursAndPictures) {
  EXPECT_EQ(stateLabel(1)->text, "新区");
  EXPECT_EQ(stateLabel(4)->text, "预留");
  EXPECT_EQ(stateLabel(4)->color, 0xFD8CEC);
  EXPECT_EQ(stateLabel(5)->color, 0x808080);
  EXPECT_FALSE(stateLabel(0));
  EXPECT_FALSE(stateLabel(6));
  EXPECT_EQ(statePicture(3), 31);
  EXPECT_EQ(statePicture(4), 30);
  EXPECT_EQ(statePicture(7), -1);
}

// An unknown school gives an empty name, and an unknown jingjie takes the colour of jingjie 1.
TEST(Roles, DerivedFieldsFallBackForMissingRows) {
  RoleRecord r;
  r.school = 4;
  r.jingjie = 1;
  deriveRoleFields(r);
  EXPECT_EQ(r.heroSchool, "羽林卫");
  RoleRecord odd;
  odd.school = 9;
  odd.jingjie = 40;
  deriveRoleFields(odd);
  EXPECT_EQ(odd.heroSchool, "");
  RoleRecord one;
  one.jingjie = 1;
  deriveRoleFields(one);
  EXPECT_EQ(odd.namecolor, one.namecolor);
}

// next() steps first and reads afterwards, so it begins with the second name. Reaching the last
// name sets askForMore, and the following call wraps round to the first.
TEST(RandomNames, RunThroughTheListAndAskOnTheLastName) {
  NameList l{{"甲", "乙", "丙"}};
  EXPECT_EQ(l.first(), "甲");
  std::vector<std::pair<std::string, bool>> seen;
  for (int i = 0; i < 6; ++i) {
    auto s = l.next();
    ASSERT_TRUE(s);
    seen.emplace_back(s->name, s->askForMore);
  }
  std::vector<std::pair<std::string, bool>> want{{"乙", false}, {"丙", true}, {"甲", false},
                                                 {"乙", false}, {"丙", true}, {"甲", false}};
  EXPECT_EQ(seen, want);

  // A single name is also the last one, so every call asks for more.
  NameList one{{"独"}};
  for (int i = 0; i < 3; ++i) {
    auto s = one.next();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "独");
    EXPECT_TRUE(s->askForMore);
  }
}

TEST(RandomNames, AnEmptyListGivesNoName) {
  NameList empty;
  EXPECT_FALSE(empty.first());
  EXPECT_FALSE(empty.next());
  // The failed next() must leave the position where it was.
  EXPECT_EQ(empty.curnum, 1);
}

}  // namespace
}  // namespace pilgrim::login
